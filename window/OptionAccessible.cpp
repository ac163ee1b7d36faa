// How an option button shows to a screen reader: its Toggle and Press actions choose it as the player's click does.
#include "OptionAccessible.h"

#include <QRadioButton>

namespace zelqorin {

// Reads the live button through option() on each query and keeps no copy of its caption or mark.
// What these methods don't answer themselves goes on to QAccessibleWidget.
OptionAccessible::OptionAccessible(QRadioButton* option) : QAccessibleWidget(option, QAccessible::RadioButton)
{
}

QRadioButton* OptionAccessible::option() const
{
    // The cast holds because the constructor accepts nothing but a QRadioButton.
    return static_cast<QRadioButton*>(widget());
}

QString OptionAccessible::text(QAccessible::Text kind) const
{
    // An accessible name set on the button wins; without one the caption serves as the name, which
    // the base class would not supply.
    if (kind == QAccessible::Name && option()->accessibleName().isEmpty()) {
        return option()->text();
    }
    return QAccessibleWidget::text(kind);
}

QAccessible::State OptionAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = option()->isChecked();
    return state;
}

QStringList OptionAccessible::actionNames() const
{
    return QStringList{toggleAction(), pressAction()} + QAccessibleWidget::actionNames();
}

void OptionAccessible::doAction(const QString& action)
{
    if (action == toggleAction() || action == pressAction()) {
        if (option()->isEnabled()) {
            option()->click();
        }
        return;
    }
    QAccessibleWidget::doAction(action);
}

QAccessibleInterface* OptionAccessible::factory(const QString& className, QObject* object)
{
    // Returning nullptr lets the toolkit ask its other factories, so widgets of other classes keep
    // their usual interface.
    if (className == QLatin1String("QRadioButton") && object != nullptr && object->isWidgetType()) {
        return new OptionAccessible(static_cast<QRadioButton*>(object));
    }
    return nullptr;
}

} // namespace zelqorin
