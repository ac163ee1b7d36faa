"""A command (the Windows build's tests) beside a private Xvfb with openbox and a fresh Wine prefix: script/wine-session's.

A Windows desktop always has a window manager, and without one Wine hands a new window the
keyboard only after a second or more. The command finds DISPLAY and WINEPREFIX; the Wine server
is started first, and everything started, the Wine server's programs among them, is ended after."""
import os
import shutil
import subprocess
import sys
import tempfile

from zelqorin_session.mark import Mark
from zelqorin_session.parts import Parts, exit_status
from zelqorin_session.waiting import TimedOut
from zelqorin_session.window_manager import start_window_manager
from zelqorin_session.xserver import XServer


def quiet(command, env, log=None):
    """Runs the command with nothing to read; its output into log, or nowhere. Its status."""
    with open(log, "w") if log else open(os.devnull, "w") as output:
        return subprocess.run(command, env=env, stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT).returncode


def run(command, folder, env):
    parts = Parts(folder, env)
    try:
        try:
            xvfb = XServer(lambda line, **popen: parts.start("Xvfb", line, "xvfb.log", **popen))
            env["DISPLAY"] = xvfb.display
            start_window_manager("openbox", parts, folder, env)
        except (RuntimeError, TimedOut) as problem:
            print(f"wine-session: {problem}", file=sys.stderr)
            for name in sorted(os.listdir(folder)):
                if name.endswith(".log"):
                    with open(os.path.join(folder, name), errors="replace") as log:
                        sys.stderr.write(log.read())
            return 1
        env.update(WINEPREFIX=os.path.join(folder, "prefix"), WINEARCH="win64", WINEDEBUG="-all",
                   # No Mono or Gecko to offer to download, and no menu builder: it would copy the
                   # installer's Start-menu entry into this machine's own menus, in the home
                   # folder, where it outlives the prefix.
                   WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        # No sound server of the caller's to find.
        for left in ("PULSE_SERVER", "WAYLAND_DISPLAY"):
            env.pop(left, None)
        # The prefix made first, and waited for until its Wine server has ended: wineboot returns
        # while the programs it started still set the prefix up, and a program started meanwhile
        # set it up again, with a second service manager beside the first. Between the two the RPC
        # service that OLE asks for never started, and each Qt program waited 20 s for it (on two
        # processors, every time).
        os.makedirs(env["WINEPREFIX"])
        booted = os.path.join(folder, "wineboot.log")
        if quiet(["wineboot", "-i"], env, booted) != 0:
            with open(booted, errors="replace") as log:
                sys.stderr.write(log.read())
            return 1
        if quiet(["timeout", "120", "wineserver", "-w"], env) != 0:
            print("wine-session: the Wine server that made the prefix did not end within 120 s", file=sys.stderr)
            return 1
        # Then every Windows program of the tests talks to one Wine server, started here, before
        # them: one started by the first program would inherit, and hold open, the output pipe of
        # whatever ran it.
        quiet(["wineserver", "-p"], env)
        # Wine keeps no QT_* variable of the Unix environment from a Windows program; those the
        # tests want are set in the prefix's own environment. On Windows, Qt writes a program's
        # messages and its tests' results to the debugger unless it has a console or is told to
        # use stderr.
        quiet(["wine", "reg", "add", "HKCU\\Environment", "/v", "QT_FORCE_STDERR_LOGGING", "/t", "REG_SZ", "/d", "1", "/f"],
              env)
        try:
            return exit_status(subprocess.run(command, env=env).returncode)
        except OSError as problem:
            print(f"wine-session: {command[0]}: {problem.strerror}", file=sys.stderr)
            return 127 if isinstance(problem, FileNotFoundError) else 126
    finally:
        if "WINEPREFIX" in env:
            quiet(["wineserver", "-k"], env)
        parts.stop()


def main(arguments):
    if arguments[:1] == ["--"]:
        arguments = arguments[1:]
    if not arguments:
        print("usage: script/wine-session -- COMMAND...", file=sys.stderr)
        return 2
    mark = Mark("SESSION_MARK")
    folder = tempfile.mkdtemp()
    try:
        return run(arguments, folder, dict(os.environ, **mark.environ()))
    finally:
        mark.end_carriers()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
