"""The window managers a session may run, each started as its desktop starts it, and waited for until it has the screen."""
import os
import time

from Xlib import X, display
from Xlib.ext import xtest

from zelqorin_session.waiting import TimedOut, wait_for, wait_until_succeeds

WINDOW_MANAGERS = ("openbox", "xfwm4", "mutter", "kwin_x11")


def start_window_manager(name, parts, folder, env):
    """Starts the manager named (one of WINDOW_MANAGERS) as one of parts, its log wm.log in folder;
    returns once it manages windows."""
    if name == "openbox":
        # openbox names itself on the root window well before it has finished starting, and it
        # reads a window's request to be shown made in between into a queue of its own, which its
        # event loop looks at only once the connection brings something new: the window stays
        # unshown until then, for good if nothing comes. It runs its --startup command just
        # before that loop, and the session waits for it.
        ready = os.path.join(folder, "wm-ready")
        parts.start(name, ["openbox", "--sm-disable", "--startup", f"touch {ready}"], "wm.log", env=env)
        wait_until_succeeds("openbox did not finish starting", ["test", "-e", ready], 30, env)
        wait_until_clicks_pass(name, env)
        return
    command = {
        # Without its compositor, as on the many machines where it is off.
        "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
        # GNOME's window manager on X11, compositing as it always does there.
        "mutter": ["mutter", "--x11", "--replace", "--sm-disable"],
        # Plasma's, with its own compositor.
        "kwin_x11": ["kwin_x11", "--replace"],
    }[name]
    parts.start(name, command, "wm.log", env=env)
    # A manager that runs says so on the root window.
    wait_until_succeeds(f"{name} did not take the screen",
                        ["sh", "-c", 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'], 10, env)
    wait_until_clicks_pass(name, env)


def wait_until_clicks_pass(name, env, seconds=20):
    """Returns once a click into a window of the manager's reaches that window, as a player's
    clicks reach theirs: a window of the session's own is shown, taken in, and clicked until one
    click arrives. A manager that has only just started may not pass them yet: mutter 48, on a
    loaded machine, swallowed the first click into the first window it framed for up to a second,
    while its frames client still started, though it had handed that window the keyboard."""
    d = display.Display(env["DISPLAY"])
    try:
        screen = d.screen()
        probe = screen.root.create_window(0, 0, 200, 200, 0, screen.root_depth,
                                          background_pixel=screen.white_pixel, event_mask=X.ButtonPressMask)
        probe.set_wm_name("zelqorin session probe")
        probe.set_wm_class("probe", "zelqorin-session")
        probe.map()
        d.sync()
        wm_state = d.intern_atom("WM_STATE")

        def clicked():
            if probe.get_full_property(wm_state, X.AnyPropertyType) is None \
                    or probe.get_attributes().map_state != X.IsViewable:
                time.sleep(0.05)
                return False
            where = screen.root.translate_coords(probe, 100, 100)
            xtest.fake_input(d, X.MotionNotify, x=where.x, y=where.y)
            xtest.fake_input(d, X.ButtonPress, 1)
            xtest.fake_input(d, X.ButtonRelease, 1)
            d.sync()
            end = time.monotonic() + 0.2
            while time.monotonic() < end:
                while d.pending_events():
                    if d.next_event().type == X.ButtonPress:
                        return True
                time.sleep(0.01)
            return False
        if not wait_for(f"{name} to pass a click to a window", clicked, seconds, between=lambda _: None):
            raise TimedOut(f"{name} passed no click to a window")
        probe.destroy()
        d.sync()
    finally:
        d.close()
