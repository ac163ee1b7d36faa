// Which events count as the player's input, and when a window counts as blocked.
#include "window/InputBlocker.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace zelqorin {

namespace {

bool isPlayerInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Not yet activated, a dialog may have no focus of its own: then it is where activation puts it,
// the first control in its tab order.
QWidget* dialogFocus(QDialog* dialog)
{
    if (dialog->focusWidget() != nullptr) {
        return dialog->focusWidget();
    }
    for (QWidget* widget = dialog->nextInFocusChain(); widget != dialog; widget = widget->nextInFocusChain()) {
        if (widget->window() == dialog && widget->isVisible() && widget->isEnabled()
            && (widget->focusPolicy() & Qt::TabFocus) != 0) {
            widget->setFocus(Qt::OtherFocusReason);
            return widget;
        }
    }
    return dialog;
}

} // namespace

InputBlocker::InputBlocker(QDialog* dialog) : QObject(dialog), dialog_(dialog)
{
    qApp->installEventFilter(this);
}

InputBlocker::~InputBlocker()
{
    qApp->removeEventFilter(this);
}

bool InputBlocker::isBlocked(const QWidget* widget)
{
    if (widget == nullptr) {
        return false;
    }
    const QWidget* window = widget->window();
    const auto dialogs = window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly);
    return std::any_of(dialogs.begin(), dialogs.end(), [](const QDialog* dialog) { return dialog->isVisible(); });
}

bool InputBlocker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && dialog_->isVisible() && dialog_->parentWidget() != nullptr
        && watched == dialog_->parentWidget()->window()) {
        // Handed back once the activation is through: the window manager is still finishing it.
        QTimer::singleShot(0, dialog_, [dialog = dialog_] {
            if (dialog->isVisible()) {
                dialog->raise();
                dialog->activateWindow();
            }
        });
        return false;
    }
    if (!isPlayerInput(event->type()) || !watched->isWidgetType()) {
        return false;
    }
    const auto* widget = static_cast<QWidget*>(watched);
    // The dialog itself is a window of its own, and takes its input as usual.
    if (!isBlocked(widget)) {
        return false;
    }
    // A key that reaches the window underneath was meant for the dialog, which has the keyboard
    // or is about to: pressed as the dialog opened, or before the dialog took the keyboard back.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && dialog_->isVisible()
        && dialog_->parentWidget() != nullptr && dialog_->parentWidget()->window() == widget->window()) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        QKeyEvent forwarded(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                            key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(dialogFocus(dialog_), &forwarded);
    }
    return true;
}

} // namespace zelqorin
