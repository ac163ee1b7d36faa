// Activating a window on Windows as the task bar does: bringing it to the foreground.
#include "window/tests/TaskBar.h"

#include <QWidget>

#include <windows.h>

void activateAsATaskBarDoes(QWidget& window)
{
    SetForegroundWindow(reinterpret_cast<HWND>(window.winId()));
}
