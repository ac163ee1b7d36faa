// The focus relay on Windows, which has nothing to relay: the offer of the keyboard it passes on is X's.
#include "window/FocusRelay.h"

#include <QDialog>

namespace zelqorin {

// Windows activates the window the player clicks, with no offer to answer (WM_TAKE_FOCUS is X's
// window managers'); the about box takes the keyboard back from the window under it as on every
// platform (InputBlocker).
FocusRelay::FocusRelay(QDialog* dialog) : QObject(dialog), dialog_(dialog)
{
}

FocusRelay::~FocusRelay() = default;

bool FocusRelay::nativeEventFilter(const QByteArray&, void*, qintptr*)
{
    return false;
}

} // namespace zelqorin
