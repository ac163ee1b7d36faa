// Keeps the player's input from one window while it lives, and nothing else: its close requests still go through.
#include "InputBlocker.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace zelqorin {

InputBlocker::InputBlocker(QWidget* blocked, QObject* parent) : QObject(parent), blocked_(blocked)
{
    qApp->installEventFilter(this);
}

InputBlocker::~InputBlocker()
{
    qApp->removeEventFilter(this);
}

bool InputBlocker::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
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
        break;
    default:
        return false;
    }
    const auto* widget = qobject_cast<QWidget*>(watched);
    return widget != nullptr && blocked_ != nullptr && widget->window() == blocked_;
}

} // namespace zelqorin
