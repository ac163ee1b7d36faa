// The floor program of script/bench: the bare window, started as the game starts.
#include "bench/FloorWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9));
    zelqorin::bench::FloorWindow window;
    window.show();
    return QApplication::exec();
}
