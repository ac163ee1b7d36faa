"""The window managers a session may run, each started as its desktop starts it, and waited for until it has the screen."""
import os

from zelqorin_session.waiting import wait_until_succeeds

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
