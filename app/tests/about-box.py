#!/usr/bin/python3
# Opens the real zelqorin's about box on the X server in DISPLAY, with or without a window manager: it has the keyboard at once, so Return, Space or Escape close it with no click first, and it stays above the window.
import subprocess
import sys
import time

from Xlib import display

exe = sys.argv[1]
ABOUT = "WEZOTA COMPUTER CLUB"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("about box: FAIL:", message, file=sys.stderr)


def run(*command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def window_exists(name):
    return subprocess.run(["xwininfo", "-name", name], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


def wait_for(what, predicate, seconds=5):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.01)
    check(False, f"timed out waiting for {what}")
    return False


def stacking_order():
    """The names of the top-level windows that hold Form1 and the box, bottom first."""
    d = display.Display()

    def holds(window):
        name = window.get_wm_name()
        if name in ("Form1", ABOUT):
            return name
        for child in window.query_tree().children:
            found = holds(child)
            if found:
                return found
        return None

    order = [holds(child) for child in d.screen().root.query_tree().children]
    d.close()
    return [name for name in order if name]


def open_box():
    game = subprocess.Popen([exe])
    wait_for("the window", lambda: window_exists("Form1"))
    info = subprocess.run(["xwininfo", "-name", "Form1"], capture_output=True, text=True).stdout
    top = int(next(line.split(":")[1] for line in info.splitlines() if "Absolute upper-left Y" in line))
    time.sleep(0.2)
    run("xdotool", "mousemove", str(76 + 40), str((top + 121) // 2), "click", "1")  # このソフトは
    wait_for("the about box", lambda: window_exists(ABOUT))
    return game


def close(game):
    game.terminate()
    game.wait(5)


def focused_window():
    return subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], capture_output=True, text=True).stdout.strip()


for key in ["Return", "space", "Escape"]:
    game = open_box()
    check(wait_for("the box to have the keyboard", lambda: focused_window() == ABOUT, 3), "the box has the keyboard")
    run("xdotool", "key", key)  # to whichever window has the keyboard
    check(wait_for(f"{key} to close the box", lambda: not window_exists(ABOUT), 2), f"{key} closes the box")
    check(game.poll() is None and window_exists("Form1"), f"{key} leaves the game running")
    close(game)

game = open_box()
run("xdotool", "mousemove", str(76 + 216), str(121 + 152), "click", "1")  # START, under the box
time.sleep(0.3)
order = stacking_order()
check(order.index(ABOUT) > order.index("Form1"), f"the box stays above the window, stacked {order}")
close(game)

if failures:
    sys.exit(1)
print("about box: it has the keyboard as it opens, and stays above the window")
