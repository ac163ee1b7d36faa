// The window watch on Windows, which has nothing to watch: only the thread that made a window can destroy it.
#include "window/WindowWatch.h"

#include <QWidget>

#include <utility>

namespace zelqorin {

// Another program can ask a window to close, which the toolkit hears as the player's close
// button, but not destroy it: DestroyWindow refuses a window of another thread. So the toolkit
// always knows when the game's windows go, and nothing is filtered.
WindowWatch::WindowWatch(QWidget* window, std::function<void()> whenGone)
    : QObject(window), window_(window), whenGone_(std::move(whenGone))
{
}

WindowWatch::~WindowWatch() = default;

bool WindowWatch::nativeEventFilter(const QByteArray&, void*, qintptr*)
{
    return false;
}

} // namespace zelqorin
