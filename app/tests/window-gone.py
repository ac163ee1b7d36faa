#!/usr/bin/python3
# Takes the real zelqorin's window away from outside, each way a desktop can: the program must end within a second rather than run on with no window.
import os
import subprocess
import sys
import tempfile
import threading
import time

from Xlib import display

from xgame import Game, find_window, window_id
from zelqorin_session.checks import Checks
from zelqorin_session.design import Design
from zelqorin_session.waiting import wait_for

exe = sys.argv[1]
design = Design()
checks = Checks("window gone", tell_passes=True)


def destroy_from_another_client():
    d = display.Display()
    find_window(d.screen().root, design.caption).destroy()
    d.sync()
    d.close()


def expect_end(what, process):
    asked = time.monotonic()
    ended = wait_for(f"the program to end after {what}", lambda: process.poll() is not None, 1.0)
    checks.check(ended, f"{what}: " + (f"ended in {(time.monotonic() - asked) * 1000:.0f} ms, status {process.returncode}"
                                        if ended else "runs on"))
    if not ended:
        process.kill()
    process.wait()


game = Game(exe, design)
destroy_from_another_client()
expect_end("another client destroyed the window", game.process)

game = Game(exe, design)
subprocess.run(["xdotool", "windowkill", str(window_id(design.caption))], check=True)
expect_end("the X server closed its connection", game.process)

# A Wayland compositor of this test's own, which it then stops.
with tempfile.TemporaryDirectory() as runtime:
    os.chmod(runtime, 0o700)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="wayland-gone", QT_QPA_PLATFORM="wayland")
    weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--socket=wayland-gone", "--idle-time=0"],
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for("weston", lambda: os.path.exists(os.path.join(runtime, "wayland-gone")))
    # A headless compositor has no seat: see Form1OnWayland.
    # Its window is up once it has answered the compositor's first configure: the client's own
    # protocol log says so.
    game = subprocess.Popen([exe], env=dict(env, QT_IM_MODULE="none", WAYLAND_DEBUG="client"),
                            stderr=subprocess.PIPE, text=True, errors="replace")
    up = threading.Event()

    def read_log():
        for line in game.stderr:
            if "xdg_surface" in line and "ack_configure" in line:
                up.set()
    threading.Thread(target=read_log, daemon=True).start()
    if not wait_for("the game's window on Wayland", up.is_set, 10) or game.poll() is not None:
        sys.exit("window gone: the game did not start on Wayland")
    weston.terminate()
    weston.wait()
    expect_end("the Wayland compositor went away", game)

checks.finish("the program ends whichever way its window goes")
