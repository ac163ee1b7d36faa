#!/usr/bin/python3
# Opens the real zelqorin's about box on the X server in DISPLAY, with or without a window manager: it has the keyboard at once, so Return, Space or Escape close it with no click first, it stays above the window, it takes the keyboard back when the window under it is activated, and one destroyed from outside lets the game go on.
import subprocess
import sys
import time

from Xlib import X, display

from xgame import Game, find_window, run, window_exists, window_id
from zelqorin_session.checks import Checks
from zelqorin_session.design import Design
from zelqorin_session.waiting import wait_for

exe = sys.argv[1]
design = Design()
FORM, ABOUT, ABOUT_ITEM = design.caption, design.about_caption, design.menu["SOFT(0)"]
checks = Checks("about box")


def stacking_order():
    """The names of the top-level windows that hold the game's window and the box, bottom first."""
    d = display.Display()
    order = [name for child in d.screen().root.query_tree().children for name in (FORM, ABOUT)
             if find_window(child, name) is not None]
    d.close()
    return order


def open_box():
    game = Game(exe, design)
    game.menu("SOFT(0)")
    checks.check(wait_for("the about box", lambda: window_exists(ABOUT)), f"{ABOUT_ITEM} opens the about box (client area at {game.origin})")
    return game


def focused_window():
    return subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], capture_output=True, text=True).stdout.strip()


for key in ["Return", "space", "Escape"]:
    game = open_box()
    checks.check(wait_for("the box to have the keyboard", lambda: focused_window() == ABOUT, 3), "the box has the keyboard")
    run("xdotool", "key", key)  # to whichever window has the keyboard
    checks.check(wait_for(f"{key} to close the box", lambda: not window_exists(ABOUT), 2), f"{key} closes the box")
    checks.check(game.process.poll() is None and window_exists(FORM), f"{key} leaves the game running")
    game.end()

def after_activation(activate):
    """Does what activates the window under the box, and waits until the window has had the
    keyboard and then the box again: the names of the windows that took it, in turn."""
    d = display.Display()
    windows = {}
    for name in (FORM, ABOUT):
        window = find_window(d.screen().root, name)
        window.change_attributes(event_mask=X.FocusChangeMask)
        windows[window.id] = name
    d.sync()
    activate()
    seen = []
    end = time.monotonic() + 5
    while time.monotonic() < end and not (FORM in seen and seen[-1] == ABOUT):
        while d.pending_events():
            event = d.next_event()
            if event.type == X.FocusIn and event.detail != X.NotifyPointer and event.window.id in windows:
                seen.append(windows[event.window.id])
        time.sleep(0.01)
    d.close()
    return seen


# A click on the window beside the box (near the client area's bottom left corner, left of every
# control and away from the box in the window's middle), and the window manager handing the window
# the keyboard as a task bar or Alt+Tab does: the keyboard is the box's again, and its key closes it.
managed = "window id" in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                        capture_output=True, text=True).stdout
if managed:
    for way, activate in [("a click on the window", lambda: game.click(10, design.height - 9)),
                          ("the window manager's focus", lambda: run("xdotool", "windowactivate", str(window_id(FORM))))]:
        game = open_box()
        checks.check(wait_for("the box to have the keyboard", lambda: focused_window() == ABOUT, 3), "the box has the keyboard")
        seen = after_activation(activate)
        checks.check(FORM in seen and seen[-1] == ABOUT,
              f"after {way} the window was active, then the box again: active in turn {seen}")
        checks.check(wait_for(f"the keyboard with the box after {way}", lambda: focused_window() == ABOUT, 3),
              f"the box has the keyboard after {way}")
        run("xdotool", "key", "Escape")
        checks.check(wait_for("Escape to close the box", lambda: not window_exists(ABOUT), 2), f"Escape closes the box after {way}")
        game.end()

# The box destroyed by another client: it is gone for the game too, whose menu opens a new one.
game = open_box()
d = display.Display()
find_window(d.screen().root, ABOUT).destroy()
d.sync()
d.close()
checks.check(wait_for("the destroyed box to go", lambda: not window_exists(ABOUT), 2), "another client destroyed the box")
game.menu("SOFT(0)")
checks.check(wait_for("a new about box", lambda: window_exists(ABOUT), 3),
      f"after the box was destroyed from outside, {ABOUT_ITEM} opens a new one")
checks.check(game.process.poll() is None, "the game runs on after its box was destroyed from outside")
game.end()

game = open_box()
game.click_on("Command1")  # under the box
time.sleep(0.3)
order = stacking_order()
checks.check(order.index(ABOUT) > order.index(FORM), f"the box stays above the window, stacked {order}")
game.end()

checks.finish("it has the keyboard as it opens and keeps it, and stays above the window")
