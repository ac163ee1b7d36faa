// Showing a test's window and waiting until it is up and has the keyboard, on every platform the tests run on.
#pragma once

#include "window/tests/TaskBar.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

// Where a window stands and which window has the keyboard are a Wayland compositor's to decide,
// not the program's: the tests of those have nothing to check there.
#define SKIP_WHERE_THE_COMPOSITOR_DECIDES()                                                                     \
    if (QGuiApplication::platformName() == u"wayland")                                                           \
    QSKIP("on Wayland the compositor places windows and hands out the keyboard")

// Fails the calling test (QVERIFY) if the window never comes up or never gets the keyboard.
inline void showActive(QWidget& window)
{
    window.show();
    // A Wayland compositor, not the program, decides which window is active.
    if (QGuiApplication::platformName() == u"wayland") {
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        return;
    }
    // The first window of a run on a fresh system under load takes its time to come up: the
    // faces are found and fitted as it is first exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&window, 30000));
    // Which window has the keyboard is the window manager's to grant, and it may turn a
    // program's request down for the time the request carries, older than its last change of
    // focus. A player would click on the window; the test asks as a task bar does, which no
    // manager refuses, and as a program does, for a server without one.
    QDeadlineTimer deadline(10000);
    do {
        activateAsATaskBarDoes(window);
        window.activateWindow();
    } while (!QTest::qWaitForWindowActive(&window, 1000) && !deadline.hasExpired());
    QVERIFY(window.isActiveWindow());
}
