// Windows' parts: the system's default sound, and the clipboard rendered before the program leaves; its windows need nothing beyond the toolkit.
#include "window/PlatformParts.h"

#include "window/windows/SystemSound.h"

#include <ole2.h>

namespace zelqorin {

std::unique_ptr<SoundInterface> PlatformParts::sound()
{
    return std::make_unique<SystemSound>();
}

// Another program can ask a window to close, which the toolkit hears as the player's close
// button, but not destroy it: DestroyWindow refuses a window of another thread. So the toolkit
// always knows when the game's windows go, and there is nothing to watch.
void PlatformParts::watchWindow(QWidget*, std::function<void()>)
{
}

// Windows activates the window the player clicks, with no offer to answer (WM_TAKE_FOCUS is X's
// window managers'); the about box takes the keyboard back from the window under it as on every
// platform (InputBlocker).
void PlatformParts::relayFocus(QDialog*)
{
}

// The toolkit puts a copy on the clipboard as an OLE data object of its own, rendered only when
// another program asks, which goes with the program. OleFlushClipboard renders it into the
// clipboard at once, with no other program to wait for, so the limit is never reached; where the
// program owns no clipboard it does nothing.
void PlatformParts::handOverClipboard(QWidget&, std::chrono::milliseconds)
{
    OleFlushClipboard();
}

} // namespace zelqorin
