// Notices when another client destroys one of the program's windows on the X server, which the toolkit does not.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <functional>

class QWidget;

namespace zelqorin {

// The toolkit ends the program itself when its connection to the display breaks (X or Wayland),
// but after a client such as a window manager or a script destroys a window, the widget goes on
// as if shown: the game would run on with no window, or count a vanished about box as open and
// hold back the player's every click. That shows on X as a DestroyNotify for the window.
class WindowWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Watches the window's native window, and calls whenGone if another client destroys it;
    // the watch ends with the widget.
    WindowWatch(QWidget* window, std::function<void()> whenGone);
    ~WindowWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWidget* window_;
    std::function<void()> whenGone_;
};

} // namespace zelqorin
