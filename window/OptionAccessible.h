// How an option button shows to a screen reader: its Toggle and Press actions choose it as the player's click does.
#pragma once

#include <QAccessibleWidget>

class QRadioButton;

namespace zelqorin {

// The toolkit's own interface toggles the mark without a click, so the game would never hear
// of the choice; this one clicks.
class OptionAccessible : public QAccessibleWidget {
public:
    explicit OptionAccessible(QRadioButton* option);

    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

    // For QAccessible::installFactory: this interface for every option button.
    static QAccessibleInterface* factory(const QString& className, QObject* object);

private:
    QRadioButton* option() const;
};

} // namespace zelqorin
