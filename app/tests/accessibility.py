#!/usr/bin/python3
# Reads the real zelqorin through AT-SPI, as a screen reader does, and plays a right answer through accessible actions alone.
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from zelqorin_session.checks import Checks
from zelqorin_session.design import Design
from zelqorin_session.waiting import TimedOut, wait_for

exe = sys.argv[1]
design = Design()
checks = Checks("accessibility")


def pump(seconds):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.005)


def wait_on_bus(what, predicate, seconds=8):
    """predicate()'s first true value, the accessibility bus's events served meanwhile; what the
    bus cannot tell yet (a node still being built) is not yet. The test ends if it never comes."""
    return wait_for(what, predicate, seconds, between=lambda _: pump(0.05), ignoring=(Exception,),
                    watching=[game], fail=True)


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "zelqorin":
            return app
    return None


names_heard = []


def on_name(event):
    try:
        if event.source is not None and event.source.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_NOTIFICATION):
            names_heard.append(event.source.name)
    except Exception:
        pass  # a label of another application, gone before it could be asked


pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
game = subprocess.Popen([exe], env=env)
try:
    # The accessibility bus starts on demand with the first client: slow on a busy machine.
    app = wait_on_bus("the game on the accessibility bus", find_app, 30)
    nodes = wait_on_bus("the window's controls",
                        lambda: [n for n in walk(app) if n.name == design["Command2"].caption] and list(walk(app)))

    def one(role, name):
        found = [n for n in nodes if n.getRole() in (role if isinstance(role, tuple) else (role,)) and n.name == name]
        checks.check(len(found) == 1, f"one {role} named {name!r}, found {len(found)}")
        return found[0] if found else None

    start = one(pyatspi.ROLE_PUSH_BUTTON, design["Command1"].caption)
    judge = one(pyatspi.ROLE_PUSH_BUTTON, design["Command2"].caption)
    options = {option.name: one(pyatspi.ROLE_RADIO_BUTTON, option.caption) for option in design.of_kind("option")}
    # The labels whose texts are announced are notifications where the toolkit has no announcements.
    spoken = (pyatspi.ROLE_LABEL, pyatspi.ROLE_NOTIFICATION)
    message = one(spoken, design["Label2"].caption)
    time_display = one(pyatspi.ROLE_LABEL, design["Label3"].caption)
    boxes = [n for n in nodes if n.getRole() in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT)]
    answer_name = design["Text1"].accessible_name
    checks.check(len(boxes) == 1 and boxes[0].name == answer_name, f"the answer box is named {answer_name}")
    answer = boxes[0]
    number = [n for n in nodes if n.getRole() in spoken and n.description == design["Label1"].description]
    checks.check(len(number) == 1, "the number display is described")

    for node in [start, judge, message, time_display, answer] + list(options.values()):
        checks.check(node is not None and node.description != "", f"{node.name if node else '?'} has a description")
    normal = design["Option2(1)"].caption
    checks.check(options["Option2(1)"].getState().contains(pyatspi.STATE_CHECKED), f"{normal} is checked at start")
    checks.check(not answer.getState().contains(pyatspi.STATE_ENABLED), "the answer box is disabled at start")
    # With no window manager on the test's X server, give the window the input focus by hand.
    subprocess.run(["xdotool", "search", "--name", f"^{design.caption}$", "windowfocus"], check=True)
    wait_on_bus("START to have the focus", lambda: start.getState().contains(pyatspi.STATE_FOCUSED), 3)

    # A right answer, through accessible actions alone: easy, 3 digits (three seconds), START.
    for control in [options["Option2(0)"], options["Option1(6)"], start]:
        control.queryAction().doAction(0)
        pump(0.05)
    digits = wait_on_bus("the digits", lambda: number[0].name if len(number[0].name) == 3 else None, 3)
    wait_on_bus("the answer box to open", lambda: answer.getState().contains(pyatspi.STATE_ENABLED))
    answer.queryEditableText().setTextContents(digits)
    judge.queryAction().doAction(0)
    wait_on_bus("the verdict", lambda: message.name == "正解！！")
    pump(0.3)
    for heard in ["数字を覚えて！！", "下の枠に数字を入れたら「答え合わせ」", "正解！！"]:
        checks.check(heard in names_heard, f"a screen reader hears the message line change to {heard}")
except TimedOut as problem:
    sys.exit(f"accessibility: {problem}")
finally:
    game.terminate()
    game.wait(5)

checks.finish("names, descriptions, states and a right answer through AT-SPI")
