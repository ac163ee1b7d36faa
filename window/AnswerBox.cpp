// The answer box, deaf to input methods and to a screen reader's edits under a dialog.
#include "window/AnswerBox.h"

#include "window/InputBlocker.h"

namespace zelqorin {

AnswerBox::AnswerBox(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &AnswerBox::keepOrUndo);
}

void AnswerBox::keepOrUndo(const QString& text)
{
    if (InputBlocker::isBlocked(this)) {
        // Back once: the kept text, set again, changes nothing and says nothing.
        setText(kept_);
        return;
    }
    kept_ = text;
}

QVariant AnswerBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // IBus's and fcitx5's clients and Wayland's text input ask this, not the widget's
    // WA_InputMethodEnabled attribute, which QLineEdit does not consult.
    if (query == Qt::ImEnabled) {
        return false;
    }
    return QLineEdit::inputMethodQuery(query);
}

} // namespace zelqorin
