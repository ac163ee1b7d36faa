// The answer box, deaf to input methods.
#include "window/AnswerBox.h"

namespace zelqorin {

AnswerBox::AnswerBox(QWidget* parent) : QLineEdit(parent) {}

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
