// What the system under the toolkit adds to the program: its beep, and its own ways with the program's windows.
#pragma once

#include "game/SoundInterface.h"

#include <chrono>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace zelqorin {

// Each system's parts are in a folder of their own, linux/ or windows/, under the same names;
// CMake builds the one the program is built for, and these make them. What a system has no need
// of, it makes nothing for.
class PlatformParts {
public:
    // The system beep, for MergingSound to time.
    static std::unique_ptr<SoundInterface> sound();

    // Calls whenGone if another program destroys the widget's window, which the toolkit does not
    // notice; the watch ends with the widget.
    static void watchWindow(QWidget* window, std::function<void()> whenGone);

    // Has the keyboard the window manager offers to the window under the dialog go to the dialog
    // while it is shown; for as long as the dialog lives.
    static void relayFocus(QDialog* dialog);

    // Leaves what the player copied on the system's clipboard as the program leaves, waiting for
    // at most the limit; the window must still have its native window.
    static void handOverClipboard(QWidget& window, std::chrono::milliseconds limit);
};

} // namespace zelqorin
