// The answer box: a line edit that takes keys as they are, never through an input method.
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
};

} // namespace zelqorin
