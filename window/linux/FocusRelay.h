// Passes the X window manager's offer of the keyboard to a window on to the dialog open over it.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QDialog;

namespace zelqorin {

// A window manager that gives a window the keyboard (a click into it, Alt+Tab) also sends it
// WM_TAKE_FOCUS, and the toolkit answers by taking the keyboard for that window itself, with the
// newest time it knows. For a window under a dialog that is not modal in the toolkit's sense
// (see InputBlocker), that answer can come after the dialog was given the keyboard back, and
// wins: mutter 48, seeing its own older request lose, gave up, and the keyboard stayed with the
// window, where nothing takes it. So the offer is taken for the dialog instead, as the toolkit
// does for its own modal dialogs: the keyboard goes straight to the dialog.
class FocusRelay : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Relays for the dialog's parent window while the dialog is shown, for as long as it lives.
    explicit FocusRelay(QDialog* dialog);
    ~FocusRelay() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QDialog* dialog_;
    unsigned int protocols_ = 0;
    unsigned int takeFocus_ = 0;
};

} // namespace zelqorin
