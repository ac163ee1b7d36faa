// The program's entry: creates the real clock, random source and beep, and the window, and runs the event loop.
#include "window/AppSetup.h"
#include "game/DayClock.h"
#include "window/Form1.h"
#include "window/PlatformSound.h"
#include "game/SeededRandom.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    zelqorin::AppSetup::choosePlatform();
    QApplication app(argc, argv);
    zelqorin::AppSetup::apply(app);

    zelqorin::DayClock clock;
    zelqorin::SeededRandom random;
    zelqorin::PlatformSound sound;
    zelqorin::Form1 window(clock, random, sound);
    window.show();
    // The window is on the screen once show() returns; its icon follows, the desktop's panels
    // and switchers taking it from there.
    QApplication::setWindowIcon(zelqorin::AppSetup::icon());
    const int status = QApplication::exec();

    // The game keeps nothing, so there is nothing to tear down: leave at once, rather than wait
    // for a sound server, the session bus or the toolkit's clean-up, any of which can hang.
    std::fflush(nullptr);
    std::_Exit(status);
}
