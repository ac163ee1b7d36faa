// Tells a screen reader what a label now shows, where the player's focus is elsewhere.
#pragma once

class QAccessibleInterface;
class QLabel;
class QObject;
class QString;
class QWidget;

namespace zelqorin {

// The digits, the messages and the verdict appear in labels while the focus stays on a button,
// as the design wants: a screen reader follows the focus, and a label's change of text is not
// spoken. Each new text is announced instead, once. An announced label is a notification in a
// status bar, which Orca speaks without its role; Qt from 6.8 announces its text as such, and
// before that the notification is shown anew for each text. The countdown is never announced: it
// changes a hundred times a second.
class Announcer {
public:
    // The property that marks a label whose texts are announced; the window's design gives it to
    // its labels, so that they carry it before their first text is set: a screen reader asks
    // what a label is then.
    static constexpr const char* kAnnounced = "announced";

    // Marks the label (if any) as one whose texts are announced, and the area of the window that
    // holds such labels; before either joins the window, as a screen reader asks what it is then.
    static void speakFor(QLabel* label, QWidget* area);
    // After the label's text changed: tells the screen reader, unless the label is now empty.
    static void announce(QLabel* label);
    // Gives the marked labels and their area their accessible roles; installed on the application.
    static QAccessibleInterface* factory(const QString& className, QObject* object);
};

} // namespace zelqorin
