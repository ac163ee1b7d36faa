// The accessible interface of push and option buttons: names, states and the actions that click.
#include "window/ButtonAccessible.h"

#include "window/InputBlocker.h"

#include <QRadioButton>

namespace zelqorin {

// The role is settled once, here: a button that casts to QRadioButton is an option button, and
// whatever else comes in counts as a push button.
ButtonAccessible::ButtonAccessible(QAbstractButton* button)
    : QAccessibleWidget(button, qobject_cast<QRadioButton*>(button) != nullptr ? QAccessible::RadioButton
                                                                               : QAccessible::Button)
{
}

QString ButtonAccessible::withoutMnemonic(const QString& caption)
{
    // A caption's access key is marked with '&', in Japanese as a letter after the text: "OK(&O)".
    // A screen reader speaks the caption without the mark; "&&" is an ampersand.
    QString name;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // In "OK(&O)", six characters long, this holds at i = 2: i jumps to 5, the loop steps to
        // 6, and "OK" is left.
        if (caption[i] == u'(' && i + 3 < caption.size() && caption[i + 1] == u'&' && caption[i + 3] == u')') {
            i += 3;
        } else if (caption[i] == u'&' && i + 1 < caption.size()) {
            // Taking the next character unread keeps the second '&' of "&&" from counting as a
            // mark; a lone '&' at the very end has no next one and stays.
            name += caption[++i];
        } else {
            name += caption[i];
        }
    }
    return name;
}

QAbstractButton* ButtonAccessible::button() const
{
    return static_cast<QAbstractButton*>(widget());
}

QString ButtonAccessible::text(QAccessible::Text kind) const
{
    // An accessible name set on the button wins over its caption.
    if (kind == QAccessible::Name && button()->accessibleName().isEmpty()) {
        return withoutMnemonic(button()->text());
    }
    return QAccessibleWidget::text(kind);
}

QAccessible::State ButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (button()->isCheckable()) {
        state.checkable = true;
        state.checked = button()->isChecked();
    }
    state.pressed = button()->isDown();
    return state;
}

QStringList ButtonAccessible::actionNames() const
{
    QStringList names{pressAction()};
    if (button()->isCheckable()) {
        names.prepend(toggleAction());
    }
    return names + QAccessibleWidget::actionNames();
}

void ButtonAccessible::doAction(const QString& action)
{
    // Toggle on a button that can't be checked goes on to the base class.
    if (action == pressAction() || (action == toggleAction() && button()->isCheckable())) {
        // The action arrives as a direct call, not as a key or mouse event, so the block has to be
        // asked about here; a refused press is dropped without a word.
        if (button()->isEnabled() && !InputBlocker::isBlocked(button())) {
            button()->click();
        }
        return;
    }
    QAccessibleWidget::doAction(action);
}

QAccessibleInterface* ButtonAccessible::factory(const QString& className, QObject* object)
{
    // The names are checked before the cast below, which relies on them; a null result leaves the
    // object to the toolkit's other factories.
    if ((className == QLatin1String("QRadioButton") || className == QLatin1String("QPushButton"))
        && object != nullptr && object->isWidgetType()) {
        return new ButtonAccessible(static_cast<QAbstractButton*>(object));
    }
    return nullptr;
}

} // namespace zelqorin
