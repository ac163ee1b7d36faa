// Holds back the player's input from a window while a dialog of its own is open over it; its close requests still go through.
#pragma once

#include <QObject>

class QDialog;
class QWidget;

namespace zelqorin {

// What a window-modal dialog does, short of the toolkit's own modality, which also drops the
// window manager's close requests to the window underneath, so the game could not be ended
// while its about box is open. Mouse, keys, wheel, touch, input-method commits and drops are
// held back here; accessible actions ask isBlocked themselves. And as a modal dialog does, the
// dialog keeps the keyboard: whatever activates the window underneath (a click, the window
// manager, Alt+Tab), the dialog is activated again, and a key that reaches the window before it
// is goes to the dialog.
class InputBlocker : public QObject {
    Q_OBJECT

public:
    // Watches every event of the application for as long as the dialog lives, and no longer:
    // the countdown's thousand ticks a second would each pass through the watch.
    explicit InputBlocker(QDialog* dialog);
    ~InputBlocker() override;

    // True while a dialog that belongs to the widget's window is shown.
    static bool isBlocked(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog* dialog_;
};

} // namespace zelqorin
