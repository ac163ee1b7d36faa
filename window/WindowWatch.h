// Ends the program when another client destroys its window on the X server: with no window left, there is no game.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

namespace zelqorin {

// The toolkit ends the program itself when its connection to the display breaks (X or Wayland),
// but it would run on, with no window, after a client such as a window manager or a script
// destroys the window. That shows on X as a DestroyNotify for the window.
class WindowWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Watches the window until either goes.
    explicit WindowWatch(QWidget* window);
    ~WindowWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWidget* window_;
};

} // namespace zelqorin
