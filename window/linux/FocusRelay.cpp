// Reading WM_TAKE_FOCUS for the window under the dialog, and giving the keyboard to the dialog.
#include "window/linux/FocusRelay.h"

#include "window/linux/XcbAtom.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>

#include <xcb/xcb.h>

namespace zelqorin {

FocusRelay::FocusRelay(QDialog* dialog) : QObject(dialog), dialog_(dialog)
{
    // Qt's offscreen platform answers as X11 too, with no connection.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr || dialog->parentWidget() == nullptr) {
        return;
    }
    protocols_ = internAtom(x11->connection(), "WM_PROTOCOLS");
    takeFocus_ = internAtom(x11->connection(), "WM_TAKE_FOCUS");
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FocusRelay::~FocusRelay()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool FocusRelay::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE || !dialog_->isVisible()) {
        return false;
    }
    const auto* offer = static_cast<const xcb_client_message_event_t*>(message);
    const QWidget* window = dialog_->parentWidget()->window();
    if (offer->type != protocols_ || offer->format != 32 || offer->data.data32[0] != takeFocus_
        || !window->testAttribute(Qt::WA_WState_Created) || offer->window != static_cast<xcb_window_t>(window->winId())) {
        return false;
    }
    // With the offer's own time, which no later request of the window manager's loses to.
    auto* connection = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(dialog_->winId()),
                        offer->data.data32[1]);
    xcb_flush(connection);
    return true;
}

} // namespace zelqorin
