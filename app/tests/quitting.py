#!/usr/bin/python3
# Ends the real zelqorin every way a player or the desktop can, in every phase of a round, while its sound server hangs and after it died: each must end the program within 100 ms.
import os
import signal
import sys
import time

from xgame import Game, run, window_exists
from zelqorin_session.checks import Checks
from zelqorin_session.design import Design
from zelqorin_session.waiting import wait_for

exe = sys.argv[1]
design = Design()
ABOUT_ITEM, END_ITEM = design.menu["SOFT(0)"], design.menu["ENDD"]
pulse = int(os.environ["SESSION_PULSE_PID"])  # script/session --sound starts it
# The sanitizer build checks the whole heap for leaks as it ends, which takes its time.
LIMIT = 0.100 + float(os.environ.get("ZELQORIN_LEAK_CHECK_SECONDS", "0"))
checks = Checks("quitting", tell_passes=True)


def one_second_round(game):
    # The difficulty first: a digit count fixes the limit by the difficulty then in force.
    game.click_on("Option2(2)")  # hard
    game.click_on("Option1(6)")  # 3 digits: one second, beeping from the first tick
    game.click_on("Command1")


def countdown(game):
    one_second_round(game)
    time.sleep(0.2)


def answering(game):
    one_second_round(game)
    time.sleep(1.3)


def judged(game):
    answering(game)
    game.click_on("Text1")
    run("xdotool", "type", "000")
    game.click_on("Command2")


def about_box_opening(game):
    one_second_round(game)
    game.menu("SOFT(0)")  # and at once the next request


def about_box_open(game):
    about_box_opening(game)
    if not wait_for("the about box", lambda: window_exists(design.about_caption)):
        checks.fail(f"{ABOUT_ITEM} did not open the about box")


PHASES = {"opened": lambda game: None, "countdown": countdown, "answering": answering, "judged": judged,
          "about box opening": about_box_opening, "about box open": about_box_open}

# Each way, what it does, and the exit status it ends with (None: killed by that signal).
WAYS = {
    END_ITEM: (lambda game: game.menu("ENDD"), 0),
    "the window manager's close button": (lambda game: run("wmctrl", "-c", design.caption), 0),
    "SIGTERM": (lambda game: game.process.send_signal(signal.SIGTERM), -signal.SIGTERM),
    "SIGINT": (lambda game: game.process.send_signal(signal.SIGINT), -signal.SIGINT),
    "SIGHUP": (lambda game: game.process.send_signal(signal.SIGHUP), -signal.SIGHUP),
}


def end(phase, way, server):
    game = Game(exe, design)
    if server == "hangs":
        os.kill(pulse, signal.SIGSTOP)
    try:
        PHASES[phase](game)
        act, status = WAYS[way]
        act(game)
        took = game.time_to_end(5)
    finally:
        if server == "hangs":
            os.kill(pulse, signal.SIGCONT)
        game.end()
    result = game.process.returncode
    checks.check(took <= LIMIT and result == status,
                 f"{way} in phase {phase}, sound server {server}: {took * 1000:.0f} ms, status {result}")
    wait_for("the window to go", lambda: not window_exists(design.caption))


for phase in PHASES:
    for way in WAYS:
        # The box is modal: the menu bar under it takes no click, as the player sees.
        if not (phase.startswith("about box") and way == END_ITEM):
            end(phase, way, "hangs")

os.kill(pulse, signal.SIGKILL)
for way in WAYS:
    end("countdown", way, "died")

checks.finish(f"every way ends the program at once (within {LIMIT * 1000:.0f} ms), in every phase, "
              "whatever the sound server does")
