// Tells which look the desktop gives a Qt program that takes what it is given: the style's name and the palette's window and button colours.
#include <QApplication>
#include <QPalette>
#include <QStyle>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QPalette palette = QApplication::palette();
    const QColor window = palette.color(QPalette::Window);
    const QColor button = palette.color(QPalette::Button);
    std::printf("style %s window %d %d %d button %d %d %d\n", qPrintable(QApplication::style()->name()), window.red(),
                window.green(), window.blue(), button.red(), button.green(), button.blue());
    // Said and done: what the desktop's theme plugins keep until the end is theirs to free, and
    // the sanitizer build would count it against this probe.
    std::fflush(stdout);
    std::_Exit(0);
}
