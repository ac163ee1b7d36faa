// Which events count as the player's input, and when a window counts as blocked.
#include "window/InputBlocker.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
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
    return isBlocked(widget);
}

} // namespace zelqorin
