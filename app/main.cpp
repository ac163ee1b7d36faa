// The program's entry: creates the real clock, random source and beep, and the window, and runs the event loop.
#include "DayClock.h"
#include "DesktopSound.h"
#include "Form1.h"
#include "JapaneseFonts.h"
#include "SeededRandom.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zelqorin"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zelqorin.xpm")));
    // The menu bar and the about box speak Japanese too; give them a face made for it.
    QApplication::setFont(zelqorin::JapaneseFonts::font(zelqorin::JapaneseFonts::gothicFamily(), 9, false));

    zelqorin::DayClock clock;
    zelqorin::SeededRandom random;
    zelqorin::DesktopSound sound;
    zelqorin::Form1 window(clock, random, sound);
    window.show();
    return QApplication::exec();
}
