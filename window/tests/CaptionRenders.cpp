// Draws every captioned control of the window, and its menu bar, into PNG files, one per control, for comparing one locale's drawing with another's.
#include "window/AppSetup.h"
#include "game/tests/FakeClock.h"
#include "game/tests/FakeRandom.h"
#include "window/tests/FakeSound.h"
#include "window/Form1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>

#include <cstdio>

using namespace zelqorin;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    AppSetup::apply(app);
    FakeClock clock;
    FakeRandom random;
    FakeSound sound;
    Form1 window(clock, random, sound);

    // The captions that change in play, in the widest forms they take.
    window.setLabel1Caption("888888888888888888888");
    window.setLabel3Caption("20.99");
    window.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("888888888888888888888"));

    const QDir out(QString::fromLocal8Bit(argv[1]));
    QList<QWidget*> drawn{window.menuBar()};
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control)) {
            drawn << control;
        }
    }
    for (QWidget* control : drawn) {
        const QString name = control == window.menuBar() ? QStringLiteral("menu bar") : control->objectName();
        if (!control->grab().save(out.filePath(name + QStringLiteral(".png")))) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
