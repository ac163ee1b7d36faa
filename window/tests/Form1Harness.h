// A fresh Form1 on fakes of the clock, random source and sound, shown with the keyboard, and the ways a test reaches into it.
#pragma once

#include "game/tests/FakeClock.h"
#include "game/tests/FakeRandom.h"
#include "window/Form1.h"
#include "window/tests/FakeSound.h"
#include "window/tests/FramesLanded.h"
#include "window/tests/ShowActive.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace zelqorin {

// One for each test function.
struct Form1Harness {
    FakeClock clock;
    FakeRandom random;
    FakeSound sound;
    Form1 window{clock, random, sound};

    Form1Harness() { showActive(window); }

    // A box still open goes before its window, each once no frame of theirs is in flight.
    ~Form1Harness()
    {
        waitForFramesToLand();
        delete window.findChild<QMessageBox*>();
        waitForFramesToLand();
    }

    template <typename T = QWidget>
    T* control(const char* name)
    {
        auto* found = window.findChild<T*>(QLatin1String(name));
        if (found == nullptr) {
            qFatal("no control %s", name);
        }
        return found;
    }
    QLabel* label(const char* name) { return control<QLabel>(name); }
    QPushButton* button(const char* name) { return control<QPushButton>(name); }
    QRadioButton* option(const char* name) { return control<QRadioButton>(name); }
    QLineEdit* text1() { return control<QLineEdit>("Text1"); }

    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    void queueDigits(const QString& digits)
    {
        for (const QChar digit : digits) {
            random.queued.push_back((digit.digitValue() + 0.5) / 9.0);
        }
    }

    // Chooses a digit count by clicking its option, then clicks START with these digits to come.
    void startRound(const char* option, const QString& digits)
    {
        click(this->option(option));
        queueDigits(digits);
        click(button("Command1"));
    }

    // A round of three digits in its answering phase, where START, the options and the answer box
    // all take input, and the about box opened over it. A failure ends the test function only
    // once the caller checks QTest::currentTestFailed().
    void answerUnderTheAboutBox()
    {
        startRound("Option1(6)", QStringLiteral("123"));
        clock.now += 5.0;
        QTRY_VERIFY(text1()->isEnabled());
        clickMenu("SOFT(0)");
        QTRY_VERIFY(aboutBox() != nullptr && aboutBox()->isVisible());
    }

    QAction* menuItem(const char* name) { return window.findChild<QAction*>(QLatin1String(name)); }
    QMessageBox* aboutBox() { return window.findChild<QMessageBox*>(); }
    void clickMenu(const char* name)
    {
        QMenuBar* bar = window.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menuItem(name)).center());
    }
};

} // namespace zelqorin
