// The clipboard manager protocol on X: asking the manager to save the targets of the clipboard.
#include "window/linux/ClipboardHandOver.h"

#include "window/linux/XcbAtom.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace zelqorin {

ClipboardHandOver::ClipboardHandOver(QWidget& window) : window_(window)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ClipboardHandOver::~ClipboardHandOver()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

void ClipboardHandOver::handOver(std::chrono::milliseconds limit)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr || !QGuiApplication::clipboard()->ownsClipboard()) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    managerAtom_ = internAtom(connection, "CLIPBOARD_MANAGER");
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, managerAtom_), nullptr),
        &std::free);
    if (!owner || owner->owner == XCB_WINDOW_NONE) {
        return;
    }
    // While the event loop runs, the toolkit answers the manager's requests for the targets and
    // their data as the clipboard's owner; the manager's SelectionNotify says it is done.
    xcb_convert_selection(connection, static_cast<xcb_window_t>(window_.winId()), managerAtom_,
        internAtom(connection, "SAVE_TARGETS"), internAtom(connection, "_ZELQORIN_SAVED"), XCB_CURRENT_TIME);
    xcb_flush(connection);
    QEventLoop loop;
    waiting_ = &loop;
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    waiting_ = nullptr;
}

bool ClipboardHandOver::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY) {
        const auto* notify = static_cast<const xcb_selection_notify_event_t*>(message);
        if (waiting_ != nullptr && notify->selection == managerAtom_
            && notify->requestor == static_cast<xcb_window_t>(window_.winId())) {
            waiting_->quit();
        }
    }
    return false;
}

} // namespace zelqorin
