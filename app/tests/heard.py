#!/usr/bin/python3
# Plays a round of the real zelqorin by mouse and keyboard with the screen reader Orca listening (script/session --orca), then checks what Orca spoke: each message, the digits and the verdict once, the countdown never, the about box's button as "OK".
import os
import re
import sys
import time

from xgame import Game, run, window_exists
from zelqorin_session.checks import Checks
from zelqorin_session.design import Design
from zelqorin_session.waiting import wait_for

exe = sys.argv[1]
record = os.environ["SESSION_ORCA_SPEECH"]
design = Design()
ABOUT, ABOUT_ITEM = design.about_caption, design.menu["SOFT(0)"]
# The message line's first text is the design's; the round's are the game's.
WELCOME = design["Label2"].caption
MEMORISE = "数字を覚えて！！"
PROMPT = "下の枠に数字を入れたら「答え合わせ」"
RIGHT, WRONG = "正解！！", "間違え"
# Three digits at the start-up difficulty: two seconds, a few thousand ticks of the countdown.
LIMIT = 2
checks = Checks("heard")


# A line of the record: the utterance in quotes, and after them, as Orca 43 or 47 writes it, the
# name of a voice other than the default and the voice's settings.
LINE = re.compile(r"SPEECH OUTPUT: '(.*)'( voice=\S+)?\s*(\{.*\})?")


def heard():
    """What Orca has spoken so far, an utterance each, as written, without the full stop that Orca
    puts after an utterance that ends in none."""
    with open(record, encoding="utf-8") as lines:
        spoken = [LINE.fullmatch(line.rstrip("\n")) for line in lines]
    return [m.group(1).strip().removesuffix(".") for m in spoken if m is not None]


def wait_heard(what, predicate, since, seconds):
    """Waits until an utterance after the first `since` ones satisfies predicate; its index, or None."""
    found = []

    def said():
        found[:] = [i for i, text in enumerate(heard()) if i >= since and predicate(text)]
        return bool(found)
    return found[0] if wait_for(f"Orca to speak {what}", said, seconds) else None


def said(text):
    return lambda spoken: spoken == text


# The number the round shows: as many digits as chosen, 0 to 8.
DIGITS = re.compile(r"[0-8]{3}")
# What the time display shows during a round: whole seconds, or seconds and hundredths.
COUNTDOWN = re.compile(r"\d{1,2}(\.\d{1,2})?")
HUNDREDTHS = re.compile(r"\d\.\d{1,2}\b")

# As on GNOME, whose platform theme gives the about box's button an access key: "&OK".
os.environ["XDG_CURRENT_DESKTOP"] = "GNOME"
game = Game(exe, design)
try:
    # The window is up: its message is spoken once the window is, the focus staying on START.
    wait_heard("the first message", said(WELCOME), 0, 10)
    # The digit count "3", then START. Orca speaks in turn: what it says of the option, if
    # anything, comes before the round's call to memorise, which begins what it says of the round.
    game.click_on("Option1(6)")
    clicked = len(heard())
    game.click_on("Command1")
    memorise = wait_heard("the call to memorise", said(MEMORISE), clicked, 10)
    round_start = clicked if memorise is None else memorise
    shown = wait_heard("the digits", DIGITS.fullmatch, round_start, 10)
    digits = heard()[shown] if shown is not None else None
    prompt = wait_heard("the call to answer", said(PROMPT), round_start, LIMIT + 10)
    round_end = len(heard()) if prompt is None else prompt
    # The answer, typed into the box, the digits as heard or a wrong answer where none were; then
    # Tab to 答え合わせ and Space, as a player who hears the game does. With a screen reader
    # listening, each key goes to it before the window has it, and a click would overtake them:
    # keys keep their order.
    game.click_on("Text1")
    verdict_expected, verdict_other = (RIGHT, WRONG) if digits else (WRONG, RIGHT)
    answered = len(heard())
    run("xdotool", "type", "--delay", "50", digits or "9")
    run("xdotool", "key", "Tab", "space")
    verdict = wait_heard("the verdict", said(verdict_expected), answered, 10)
    # The number shows again after the verdict. Orca may speak the typed answer too, as it
    # presents the box it had the focus in.
    if digits and verdict is not None:
        wait_heard("the digits again", said(digits), verdict + 1, 10)

    # The about box, opened from the menu bar: its button is spoken as it takes the keyboard.
    # Orca speaks in turn, so all that the round made it say is in the record before this.
    before_box = len(heard())
    game.menu("SOFT(0)")
    checks.check(wait_for("the about box", lambda: window_exists(ABOUT)), f"{ABOUT_ITEM} opens the about box")
    button = wait_heard("the about box's button", lambda text: "OK" in text, before_box, 10)
    run("xdotool", "key", "Escape")
    checks.check(wait_for("Escape to close the box", lambda: not window_exists(ABOUT), 5), "Escape closes the about box")
finally:
    game.end()

spoken = heard()
during = spoken[round_start:round_end]
checks.check(spoken.count(WELCOME) == 1, f"the first message is spoken once as the window shows: {spoken.count(WELCOME)} times")
checks.check(spoken.count(MEMORISE) == 1, f"the call to memorise is spoken once: {spoken.count(MEMORISE)} times")
checks.check(digits is not None and during.count(digits) == 1,
      f"the digits are spoken once as the round shows them: {digits!r}, {during.count(digits) if digits else 0} times")
checks.check(spoken.count(PROMPT) == 1, f"the call to answer is spoken once at time-up: {spoken.count(PROMPT)} times")
checks.check(spoken.count(verdict_expected) == 1 and spoken.count(verdict_other) == 0,
      f"the verdict {verdict_expected} is spoken once: {spoken.count(verdict_expected)} times, and {verdict_other} "
      f"{spoken.count(verdict_other)} times")
if digits and verdict is not None:
    after = spoken[verdict:before_box]
    checks.check(after.count(digits) == 1, f"the digits are spoken once more with the verdict: {after.count(digits)} times")
# Nothing Orca says of its own during the round is a number: no value of the time display is.
counted = [text for text in during if COUNTDOWN.fullmatch(text)]
checks.check(counted == [], f"the countdown is not spoken during the round: {len(counted)} times, {counted[:5]}")
# Nor is it before or after, up to the about box (whose version number has hundredths).
hundredths = [text for text in spoken[:before_box] if HUNDREDTHS.search(text)]
checks.check(hundredths == [], f"no time with hundredths is spoken: {len(hundredths)} times, {hundredths[:5]}")
checks.check(button is not None and re.search(r"(?<![&\w])OK\b", spoken[button]) is not None,
      f"the about box's button is spoken as OK: {spoken[button] if button is not None else None!r}")
marked = [text for text in spoken if "&OK" in text]
checks.check(marked == [], f"the access key's mark is never spoken: {marked}")

if checks.failures:
    print("heard: what Orca spoke:", file=sys.stderr)
    for text in spoken:
        print("  ", repr(text), file=sys.stderr)
    sys.exit(1)
print(f"heard: Orca spoke the first message, the round's digits {digits}, its two calls and the verdict "
      f"{verdict_expected} once each, no value of the countdown, and the about box's button as OK")
