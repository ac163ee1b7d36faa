#!/usr/bin/python3
# What the player copied from the real zelqorin outlives it, kept by the desktop's clipboard manager, and the game still ends at once.
import os
import shutil
import subprocess
import sys
import tempfile

from Xlib import display

from xgame import Game, run
from zelqorin_session.checks import Checks
from zelqorin_session.design import Design
from zelqorin_session.waiting import wait_for

exe = sys.argv[1]
design = Design()
COPIED = "123"
# The sanitizer build checks the whole heap for leaks as it ends, which takes its time.
LEAK_CHECK = float(os.environ.get("ZELQORIN_LEAK_CHECK_SECONDS", "0"))
checks = Checks("clipboard", tell_passes=True)


def clipboard():
    """What the CLIPBOARD selection gives as text now, or None if nobody gives anything."""
    try:
        got = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True, timeout=5)
    except subprocess.TimeoutExpired:
        return None
    return got.stdout if got.returncode == 0 else None


def manager_runs():
    d = display.Display()
    try:
        return bool(d.get_selection_owner(d.intern_atom("CLIPBOARD_MANAGER")))
    finally:
        d.close()


def mate_settings_daemon():
    # MATE's settings daemon with its clipboard plugin alone (the others would restyle the
    # session): a manager that takes the clipboard when asked, and answers when it has it.
    env = dict(os.environ, XDG_CONFIG_HOME=tempfile.mkdtemp(), GSETTINGS_BACKEND="keyfile")
    schemas = subprocess.run(["gsettings", "list-schemas"], env=env, capture_output=True, text=True, check=True).stdout
    for schema in schemas.split():
        if schema.startswith("org.mate.SettingsDaemon.plugins.") and not schema.endswith(".clipboard"):
            subprocess.run(["gsettings", "set", schema, "active", "false"], env=env, check=True)
    # On the PATH up to Debian 12, among the helpers from Debian 13 on.
    daemon = shutil.which("mate-settings-daemon") or "/usr/libexec/mate-settings-daemon"
    return subprocess.Popen([daemon], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def xfce4_clipman():
    # Xfce's clipboard history: it owns CLIPBOARD_MANAGER but never answers a request to save,
    # keeping the text it copied for itself as the player copied it.
    return subprocess.Popen(["xfce4-clipman"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


# Each manager, how it is started, and how long the game may take to end with text copied:
# at once where the manager answers, and not much longer than the game waits for one that never does.
MANAGERS = {
    "no clipboard manager": (None, 0.100),
    "mate-settings-daemon's clipboard plugin": (mate_settings_daemon, 0.100),
    "xfce4-clipman": (xfce4_clipman, 0.400),
}
WAYS = {design.menu["ENDD"]: lambda game: game.menu("ENDD"),
        "the window manager's close button": lambda game: run("wmctrl", "-c", design.caption)}


def copy_and_quit(name, start, limit, way_name, way):
    manager = start() if start else None
    try:
        if manager and not wait_for(f"{name} to run", manager_runs, 20):
            checks.fail(f"{name} never took CLIPBOARD_MANAGER")
            return
        game = Game(exe, design)
        try:
            # A one-second round, then the answer typed, selected and copied.
            game.click_on("Option2(2)")  # hard
            game.click_on("Option1(6)")  # 3 digits: one second
            game.click_on("Command1")

            def typed_and_copied():
                # The answer box takes input once time is up; until then each try is lost whole.
                game.click_on("Text1")
                run("xdotool", "key", "ctrl+a")
                run("xdotool", "type", COPIED)
                run("xdotool", "key", "ctrl+a", "ctrl+c")
                return clipboard() == COPIED
            if not wait_for("the answer box to take the digits", typed_and_copied, 10):
                checks.fail(f"{name}: the answer could not be copied")
                return
            way(game)
            took = game.time_to_end(10)
        finally:
            game.end()
        want = None if manager is None else COPIED
        # A manager that copied the text for itself takes the clipboard over once the game has
        # let go of it, a moment later: as a player would paste it.
        if want is not None:
            wait_for("the manager to give the text", lambda: clipboard() == want, 2)
        kept = clipboard()
        limit += LEAK_CHECK
        checks.check(took <= limit and game.process.returncode == 0 and kept == want,
                     f"{name}, ended by {way_name}: {took * 1000:.0f} ms (at most {limit * 1000:.0f}), "
                     f"status {game.process.returncode}, the clipboard then gives {kept!r}")
    finally:
        if manager:
            manager.kill()
            manager.wait()
        wait_for("the manager to let go", lambda: not manager_runs())


for name, (start, limit) in MANAGERS.items():
    for way_name, way in WAYS.items():
        copy_and_quit(name, start, limit, way_name, way)

checks.finish("what the player copied is kept wherever a manager keeps it, and the game still ends at once")
