#!/usr/bin/python3
# Opens the real zelqorin's about box on the X server in DISPLAY, with or without a window manager: it has the keyboard at once, so Return, Space or Escape close it with no click first, and it stays above the window.
import subprocess
import sys
import time

from Xlib import display

from xgame import Game, click, find_window, run, wait_for, window_exists

exe = sys.argv[1]
ABOUT = "WEZOTA COMPUTER CLUB"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("about box: FAIL:", message, file=sys.stderr)


def stacking_order():
    """The names of the top-level windows that hold Form1 and the box, bottom first."""
    d = display.Display()
    order = [name for child in d.screen().root.query_tree().children for name in ("Form1", ABOUT)
             if find_window(child, name) is not None]
    d.close()
    return order


def open_box():
    game = Game(exe)
    game.menu(40)  # このソフトは
    check(wait_for("the about box", lambda: window_exists(ABOUT)), "このソフトは opens the about box")
    return game


def focused_window():
    return subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], capture_output=True, text=True).stdout.strip()


for key in ["Return", "space", "Escape"]:
    game = open_box()
    check(wait_for("the box to have the keyboard", lambda: focused_window() == ABOUT, 3), "the box has the keyboard")
    run("xdotool", "key", key)  # to whichever window has the keyboard
    check(wait_for(f"{key} to close the box", lambda: not window_exists(ABOUT), 2), f"{key} closes the box")
    check(game.process.poll() is None and window_exists("Form1"), f"{key} leaves the game running")
    game.end()

game = open_box()
click(216, 152)  # START, under the box
time.sleep(0.3)
order = stacking_order()
check(order.index(ABOUT) > order.index("Form1"), f"the box stays above the window, stacked {order}")
game.end()

if failures:
    sys.exit(1)
print("about box: it has the keyboard as it opens, and stays above the window")
