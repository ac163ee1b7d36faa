#!/usr/bin/python3
# Maps a window the moment it starts, on the X server in DISPLAY, and tells how long the window manager took to take it in and show it (session-first-window.sh).
import sys
import time

from Xlib import X, display

from zelqorin_session.waiting import wait_for

d = display.Display()
screen = d.screen()
window = screen.root.create_window(0, 0, 64, 64, 0, screen.root_depth)
window.set_wm_name("first window")
window.map()
d.sync()
state = d.intern_atom("WM_STATE")
asked = time.monotonic()
if not wait_for("the window manager to show the first window",
                lambda: window.get_attributes().map_state == X.IsViewable
                and window.get_full_property(state, X.AnyPropertyType) is not None, 5):
    print("not shown within 5 s")
    sys.exit(1)
print(f"shown after {(time.monotonic() - asked) * 1000:.0f} ms")
