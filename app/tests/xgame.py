# What the tests of the real zelqorin do on the X server in DISPLAY: run tools, wait, find windows, start the game, click into it.
import subprocess
import sys
import time

from Xlib import X, display, error

from zelqorin_session.waiting import wait_for


def run(*command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


# The class the game's windows carry: its name, or under Wine its executable's.
GAME_CLASSES = ("zelqorin", "zelqorin.exe")


def find_window(window, name):
    """The game's own window named so, among window and all below it (an Xlib window), or None.
    Only the game's windows count: a manager's frame may carry the title too (mutter 48 draws its
    frames in a client of its own, whose frame windows are named as the windows they hold)."""
    try:
        if window.get_wm_name() == name and (window.get_wm_class() or ("",))[0] in GAME_CLASSES:
            return window
        children = window.query_tree().children
    except error.BadWindow:
        return None  # gone while the tree was being read: another client's window, closing
    for child in children:
        found = find_window(child, name)
        if found is not None:
            return found
    return None


def window_id(name):
    """The X id of the game's window named so, or None."""
    d = display.Display()
    window = find_window(d.screen().root, name)
    d.close()
    return None if window is None else window.id


def window_exists(name):
    return window_id(name) is not None


class Game:
    """The real executable with its window up, the window as design (a zelqorin_session.design.Design)
    gives it; command, if given, starts it (wine and the .exe), within start_seconds."""

    def __init__(self, exe, design, command=None, start_seconds=5):
        self.design = design
        title = design.caption
        self.process = subprocess.Popen(command or [exe])
        if not wait_for("the window", lambda: window_exists(title), start_seconds):
            self.process.kill()
            sys.exit(1)
        # A window manager takes the window in and places it after the program maps it, which on
        # a busy machine, or with a manager still starting, can take a while: clicks wait until it
        # is managed (the manager has set its WM_STATE), viewable, and has stood still a moment.
        managed_by_wm = "window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True).stdout
        placed = []

        def settled():
            d = display.Display()
            try:
                window = find_window(d.screen().root, title)
                if window is None or window.get_attributes().map_state != X.IsViewable:
                    return False
                if managed_by_wm and window.get_full_property(d.intern_atom("WM_STATE"), X.AnyPropertyType) is None:
                    return False
                where = window.translate_coords(d.screen().root, 0, 0)
                placed.append((-where.x, -where.y, window.get_geometry().height))
            finally:
                d.close()
            time.sleep(0.1)
            return len(placed) >= 2 and placed[-1] == placed[-2]
        if not wait_for("the window in its place", settled, 10):
            self.process.kill()
            sys.exit(1)
        # And a manager hands a new window the keyboard once it has taken it in whole (mutter, for
        # one, still drops clicks into a window it is framing). One that turns the new window's
        # own request down for its time (xfwm4 did, now and then, on a loaded machine) is asked
        # each second as a task bar asks, which it grants: a player would click the window.
        asked = [time.monotonic()]

        def has_the_keyboard():
            if subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], capture_output=True,
                              text=True).stdout.strip() == title:
                return True
            if time.monotonic() - asked[0] > 1:
                asked[0] = time.monotonic()
                subprocess.run(["xdotool", "windowactivate", str(window_id(title))],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            return False
        if managed_by_wm and not wait_for("the window to have the keyboard", has_the_keyboard, 10):
            self.process.kill()
            sys.exit(1)
        # The window asks for its client area, as high as the design's below the menu bar, where the
        # design places it; a manager may put it elsewhere. Clicks go where it stands.
        left, top, height = placed[-1]
        self.menu_height = height - design.height
        self.origin = (left, top + self.menu_height)

    def click(self, x, y):
        """Clicks at (x, y) in the client area."""
        run("xdotool", "mousemove", str(self.origin[0] + x), str(self.origin[1] + y), "click", "1")

    def click_on(self, name):
        """Clicks the control of the design so named ("Command1", "Option1(6)")."""
        self.click(*self.design[name].target)

    def menu(self, name):
        """Clicks the menu item of the design so named ("SOFT(0)", "ENDD")."""
        self.click(self.design.menu_x[name], -self.menu_height // 2)

    def time_to_end(self, seconds):
        """Seconds until the program ends, counted from now; seconds at most, if it runs on."""
        asked = time.monotonic()
        while self.process.poll() is None and time.monotonic() - asked < seconds:
            time.sleep(0.001)
        return time.monotonic() - asked

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
