// The Linux desktop's parts: the bell through the sound server, and what the X server tells and is asked about the program's windows.
#include "window/PlatformParts.h"

#include "window/linux/ClipboardHandOver.h"
#include "window/linux/FocusRelay.h"
#include "window/linux/SystemSound.h"
#include "window/linux/WindowWatch.h"

#include <utility>

namespace zelqorin {

std::unique_ptr<SoundInterface> PlatformParts::sound()
{
    return std::make_unique<SystemSound>();
}

void PlatformParts::watchWindow(QWidget* window, std::function<void()> whenGone)
{
    new WindowWatch(window, std::move(whenGone));
}

void PlatformParts::relayFocus(QDialog* dialog)
{
    new FocusRelay(dialog);
}

void PlatformParts::handOverClipboard(QWidget& window, std::chrono::milliseconds limit)
{
    ClipboardHandOver(window).handOver(limit);
}

} // namespace zelqorin
