// The program's entry: creates the real clock, random source and beep, and the window, and runs the event loop.
#include "game/MergingSound.h"
#include "game/SeededRandom.h"
#include "platform/SystemDayClock.h"
#include "window/AppSetup.h"
#include "window/Form1.h"
#include "window/PlatformParts.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char* argv[])
{
    zelqorin::AppSetup::choosePlatform();
    QApplication app(argc, argv);
    zelqorin::AppSetup::apply(app);

    zelqorin::SystemDayClock clock;
    zelqorin::SeededRandom random;
    const std::unique_ptr<zelqorin::SoundInterface> beep = zelqorin::PlatformParts::sound();
    zelqorin::MergingSound sound(clock, *beep);
    zelqorin::Form1 window(clock, random, sound);
    window.show();
    // The window is on the screen once show() returns; its icon follows, the desktop's panels
    // and switchers taking it from there.
    QApplication::setWindowIcon(zelqorin::AppSetup::icon());
    const int status = QApplication::exec();

    // The game keeps nothing, so there is nothing to tear down: leave at once, rather than wait
    // for a sound server, the session bus or the toolkit's clean-up, any of which can hang. Only
    // what the player copied outlives the program, handed to the desktop's clipboard manager
    // while the window is already gone from the screen; a manager that answers does so within
    // tens of milliseconds.
    window.hide();
    zelqorin::PlatformParts::handOverClipboard(window, std::chrono::milliseconds(250));
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer build's check for leaks, which an exit like this one would skip.
    __lsan_do_leak_check();
#endif
    std::fflush(nullptr);
    std::_Exit(status);
}
