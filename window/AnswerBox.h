// The answer box: a line edit that takes keys as they are, never through an input method, and nothing from a screen reader while a box is open over the window.
#pragma once

#include <QLineEdit>

namespace zelqorin {

// The question shows half-width digits and the answer is compared exactly. A Japanese input
// method in its usual hiragana mode composes typed digits into full-width ones, which look the
// same and are judged wrong; Mozc and Anthy ignore the hint to offer digits. So the box tells the
// input method it takes no input from it, as a password box does: each key press arrives as the
// character its key gives. Text pasted or put in by a screen reader still arrives as it stands.
class AnswerBox : public QLineEdit {
    Q_OBJECT

public:
    explicit AnswerBox(QWidget* parent = nullptr);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    // A screen reader edits the text through the toolkit's accessible line edit, which sets it
    // outright: no event passes that the window's InputBlocker could hold back. Such a change
    // while a dialog is open over the window is undone at once, back to the text kept here. The
    // game itself changes the text only as a round starts, which no dialog is open for.
    void keepOrUndo(const QString& text);

    QString kept_;
};

} // namespace zelqorin
