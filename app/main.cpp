// The program's entry: creates the real clock, random source and beep, and the window, and runs the event loop.
#include "AppSetup.h"
#include "DayClock.h"
#include "DesktopSound.h"
#include "Form1.h"
#include "SeededRandom.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    zelqorin::AppSetup::apply(app);

    zelqorin::DayClock clock;
    zelqorin::SeededRandom random;
    zelqorin::DesktopSound sound;
    zelqorin::Form1 window(clock, random, sound);
    window.show();
    return QApplication::exec();
}
