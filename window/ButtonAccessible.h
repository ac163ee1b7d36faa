// How the window's buttons show to a screen reader: their actions click as the player's click does, and not while a box is open over the window.
#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

namespace zelqorin {

// The toolkit's own interfaces toggle an option's mark without a click, so the game would never
// hear of the choice, and press a button even under an open about box. These click, and only
// when the player could click too.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(QAbstractButton* button);

    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

    // For QAccessible::installFactory: this interface for every push button and option button.
    static QAccessibleInterface* factory(const QString& className, QObject* object);
    // The caption as a screen reader speaks it, without the mark of its access key.
    static QString withoutMnemonic(const QString& caption);

private:
    QAbstractButton* button() const;
};

} // namespace zelqorin
