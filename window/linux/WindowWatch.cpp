// Reading the X server's DestroyNotify events for the watched window.
#include "window/linux/WindowWatch.h"

#include <QCoreApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <utility>

namespace zelqorin {

WindowWatch::WindowWatch(QWidget* window, std::function<void()> whenGone)
    : QObject(window), window_(window), whenGone_(std::move(whenGone))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowWatch::~WindowWatch()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks an event another client sent; a real destruction comes from the server.
    if (event->response_type != XCB_DESTROY_NOTIFY || !window_->testAttribute(Qt::WA_WState_Created)) {
        return false;
    }
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    if (destroyed->window == static_cast<xcb_window_t>(window_->winId())) {
        whenGone_();
    }
    return false;
}

} // namespace zelqorin
