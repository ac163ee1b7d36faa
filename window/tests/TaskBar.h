// Activating a window from outside the program, as the desktop's task bar does when it is clicked.
#pragma once

class QWidget;

// Asks the desktop to give the window the keyboard as its task bar would, which a window
// manager grants where it may turn the program's own request down. Each system's way is a
// source file of its own, linux/ or windows/, under the same name.
void activateAsATaskBarDoes(QWidget& window);
