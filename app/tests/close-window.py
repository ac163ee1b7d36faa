#!/usr/bin/python3
# Asks the window named in argv[1] to close, as a window manager's close button does: a WM_DELETE_WINDOW client message.
import sys

from Xlib import X, display
from Xlib.protocol import event

from xgame import find_window


d = display.Display()
target = find_window(d.screen().root, sys.argv[1])
if target is None:
    sys.exit(f"close-window: no window named {sys.argv[1]}")
protocols = d.intern_atom("WM_PROTOCOLS")
message = event.ClientMessage(window=target, client_type=protocols,
                              data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
target.send_event(message, event_mask=X.NoEventMask)
# Only once the server answers has it read the request: the X.Org server drops what a client
# sent but it has not read yet when the client hangs up, and a busy server often has not, so the
# close would never reach the window. A window manager stays connected; this helper must wait.
d.sync()
