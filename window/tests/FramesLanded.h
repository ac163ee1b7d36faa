// Waiting until every shown window's last frame has come back from the compositor, before a test hides or destroys one.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <vector>

// Qt 6.4's Wayland client takes the compositor's "frame done" on a thread of its own and
// destroys the frame's callback there, while hiding a window destroys the same callback on the
// main thread with no lock between them: a window hidden just as a frame lands makes
// libwayland-client abort (wl_proxy_unref). An update asked for is delivered only once the
// frame in flight has landed, so each window's delivered update request is the moment none is
// in flight; nothing repaints before the caller goes on, so none leaves after it.
inline void waitForFramesToLand()
{
    if (QGuiApplication::platformName() != u"wayland") {
        return;
    }
    struct Landing : QObject {
        bool landed = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            landed = landed || event->type() == QEvent::UpdateRequest;
            return false;
        }
    };
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QWindow* window = widget->windowHandle();
        if (!widget->isVisible() || window == nullptr) {
            continue;
        }
        Landing landing;
        window->installEventFilter(&landing);
        window->requestUpdate();
        QTRY_VERIFY(landing.landed);
        window->removeEventFilter(&landing);
    }
}
