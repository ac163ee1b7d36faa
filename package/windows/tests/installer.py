#!/usr/bin/python3
# Runs the Windows installer silently under Wine, for the user and then for all users: the game's files, its Start-menu entry (which starts the game) and its entry in the installed programs are there; the uninstaller then leaves none of them behind, and this machine's own menus gain nothing.
import os
import subprocess
import sys
import tempfile

from zelqorin_session.checks import Checks
from zelqorin_session.design import Design
from zelqorin_session.waiting import wait_for

sys.path.insert(0, sys.argv[2])  # app/tests, for xgame
from xgame import run, window_exists  # noqa: E402

setup = sys.argv[1]
FORM = Design().caption
KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\jp.wezota.zelqorin"
NAME = "記憶ゲーム"
checks = Checks("installer")


def wine(*command, check=True, starts=False):
    """Runs a Windows program; one that starts another (starts) gets no pipe for it to hold open."""
    if starts:
        result = subprocess.run(["wine", *command], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
    else:
        result = subprocess.run(["wine", *command], capture_output=True, text=True, errors="replace")
    if check and result.returncode != 0:
        checks.fail(f"wine {' '.join(command)} failed ({result.returncode}): {(result.stderr or '').strip()[-300:]}")
    return result


def registry(root, value):
    """The text of a value of the game's uninstall entry under root, or None if the entry is
    missing. It is read from an export of the key, in UTF-16, as reg's console output is in the
    console's code page."""
    with tempfile.TemporaryDirectory() as folder:
        export = os.path.join(folder, "key.reg")
        if wine("reg", "export", f"{root}\\{KEY}", "Z:" + export, "/y", check=False).returncode != 0:
            return None
        text = open(export, encoding="utf-16").read()
    for line in text.splitlines():
        if line.startswith(f'"{value}"='):
            data = line.split("=", 1)[1]
            if data.startswith('"'):
                return data[1:-1].replace('\\"', '"').replace("\\\\", "\\")
            return data
    return None


def unix(path):
    return subprocess.run(["winepath", "-u", path], capture_output=True, text=True, check=True).stdout.strip()


def folder(name):
    """A shell folder of the user's or of all users', as a Unix path."""
    return unix(wine("cmd", "/c", "echo", f"%{name}%").stdout.strip())


def own_menus():
    """The entries of this machine's own menus and icons in the home folder, where Wine's menu
    builder would copy a Windows program's Start-menu entry."""
    data = os.environ.get("XDG_DATA_HOME") or os.path.expanduser("~/.local/share")
    return {os.path.join(d, f) for part in ("applications", "desktop-directories", "icons")
            for d, _, files in os.walk(os.path.join(data, part)) for f in files}


menus_before = own_menus()
for mode, root, menu in (("/CurrentUser", "HKCU", folder("APPDATA")), ("/AllUsers", "HKLM", folder("ProgramData"))):
    shortcut = os.path.join(menu, "Microsoft", "Windows", "Start Menu", "Programs", NAME + ".lnk")
    wine(setup, "/S", mode, starts=True)
    where = registry(root, "InstallLocation")
    if where is None:
        checks.fail(f"{mode}: no entry in the installed programs under {root}")
        continue
    installed = unix(where)
    for field, wanted in (("DisplayName", NAME), ("DisplayVersion", "1.00"), ("Publisher", "WEZOTA COMPUTER CLUB")):
        if registry(root, field) != wanted:
            checks.fail(f"{mode}: the entry's {field} is {registry(root, field)!r}, not {wanted!r}")
    for part in ("zelqorin.exe", "uninstall.exe", "Qt6Widgets.dll", "plugins/platforms/qwindows.dll",
                 "translations/qtbase_ja.qm", "fonts/ipagp.ttf", "fonts/LICENSE.txt"):
        if not os.path.isfile(os.path.join(installed, part)):
            checks.fail(f"{mode}: {part} is not in {installed}")
    if not os.path.isfile(shortcut):
        checks.fail(f"{mode}: no Start-menu entry {shortcut}")
    else:
        # The entry starts the game as a click on it would.
        wine("start", "/unix", shortcut, starts=True)
        if not wait_for("the game from its Start-menu entry", lambda: window_exists(FORM), 30):
            checks.fail(f"{mode}: the Start-menu entry did not start the game")
        else:
            run(os.path.join(sys.argv[2], "close-window.py"), FORM)
            if not wait_for("the game to end", lambda: not window_exists(FORM), 10):
                checks.fail(f"{mode}: the game did not end when its window was closed")
    # The uninstaller copies itself away and returns at once; what it removes goes in its time.
    uninstall = registry(root, "QuietUninstallString")
    if uninstall is None:
        checks.fail(f"{mode}: the entry names no quiet uninstaller")
        continue
    program, arguments = uninstall.split('" ', 1)
    wine(program.strip('"'), *arguments.split(), starts=True)
    if not wait_for("the uninstaller", lambda: not os.path.exists(installed) and registry(root, "DisplayName") is None, 60):
        left = [os.path.join(d, f) for d, _, files in os.walk(installed) for f in files]
        checks.fail(f"{mode}: the uninstaller left {left or installed} and the entry "
                        f"{'in place' if registry(root, 'DisplayName') else 'gone'}")
    if os.path.exists(shortcut):
        checks.fail(f"{mode}: the uninstaller left the Start-menu entry")

gained = own_menus() - menus_before
if gained:
    checks.fail(f"this machine's own menus gained {sorted(gained)}")
checks.finish("installed for the user and for all users, started from the Start menu, and uninstalled without a trace, "
              "here as in Wine")
