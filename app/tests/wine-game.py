#!/usr/bin/python3
# Plays the Windows zelqorin.exe under Wine as a person would, through the X server in DISPLAY: a whole round, its digits read off the screen and answered, a wrong one, the about box, then おしまい and the close button each ending it at once; leaves a screenshot of the first round's end.
import os
import sys
import tempfile
import time

from PIL import Image

from xgame import Game, run, window_exists
from zelqorin_session.checks import Checks
from zelqorin_session.design import Design
from zelqorin_session.waiting import wait_for

exe, screenshot = sys.argv[1], sys.argv[2]
design = Design()
ABOUT = design.about_caption
checks = Checks("wine-game")


def grab(game, box=None):
    """The screen, or the box (x, y, width, height) of the client area, as an image."""
    with tempfile.NamedTemporaryFile(suffix=".png") as f:
        run("import", "-window", "root", f.name)
        image = Image.open(f.name).convert("RGB")
        image.load()
    if box is None:
        return image
    x, y, w, h = box
    return image.crop((game.origin[0] + x, game.origin[1] + y, game.origin[0] + x + w, game.origin[1] + y + h))


def ink(image):
    """The box that holds every light pixel (white text on black), or None."""
    grey = image.convert("L")
    return grey.point(lambda v: 255 if v > 128 else 0).getbbox()


# What the number display and the answer box show, within their borders; the message line has none.
LABEL1, LABEL2, TEXT1 = design["Label1"].inside(2), design["Label2"].rect, design["Text1"].inside(2)


def blobs(image):
    """The light pixels of white text on black, one set of points for each connected mark, left
    to right, each moved to its own box's corner: one digit each, as none of 0 to 8 has two parts."""
    grey = image.convert("L").point(lambda v: 255 if v > 128 else 0)
    width, height = grey.size
    pixels = grey.load()
    seen, found = set(), []
    for x in range(width):
        for y in range(height):
            if pixels[x, y] and (x, y) not in seen:
                mark, todo = set(), [(x, y)]
                seen.add((x, y))
                while todo:
                    px, py = todo.pop()
                    mark.add((px, py))
                    for nx, ny in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
                        if 0 <= nx < width and 0 <= ny < height and pixels[nx, ny] and (nx, ny) not in seen:
                            seen.add((nx, ny))
                            todo.append((nx, ny))
                found.append(mark)
    # Specks of antialiasing are no marks.
    found = [mark for mark in found if len(mark) > 8]
    found.sort(key=lambda mark: min(px for px, _ in mark))
    return [{(px - min(x for x, _ in mark), py - min(y for _, y in mark)) for px, py in mark} for mark in found]


def difference(a, b):
    """How far two drawings differ: the share of their light pixels that only one of them has."""
    return len(a ^ b) / max(len(a), len(b), 1)


def type_answer(game, text):
    game.click_on("Text1")
    run("xdotool", "key", "ctrl+a", "BackSpace")
    run("xdotool", "type", text)


def answer_as_shown(game, shown):
    """Types into the answer box the digits Label1 showed, read by looking: the box draws in
    Label1's face, so 0 to 8 typed there (the focus moved on, so that no caret is in the way)
    give each digit's picture, and each mark in Label1 is the digit it is drawn most like.
    Returns the answer typed, or None."""
    type_answer(game, "012345678")
    run("xdotool", "key", "Tab")
    pictures = []
    if not wait_for("the digits 0 to 8 in the answer box",
                    lambda: len(pictures.append(blobs(grab(game, TEXT1))) or pictures[-1]) == 9, 2):
        return None
    templates = pictures[-1]
    marks = blobs(shown)
    if len(marks) != 3:
        return None
    answer = "".join(str(min(range(9), key=lambda d: difference(mark, templates[d]))) for mark in marks)
    type_answer(game, answer)
    return answer


def play_round(game, answer):
    """A round of three digits at やさしい: answer is what to type, or None for the digits shown.
    Returns the digits typed and the verdict's image, or None and None."""
    game.click_on("Option2(0)")  # easy
    game.click_on("Option1(6)")  # 3 digits: three seconds
    game.click_on("Command1")
    if not wait_for("the digits", lambda: ink(grab(game, LABEL1)) is not None):
        return None, None
    time.sleep(0.2)  # the digits' first frame may be half drawn
    shown = grab(game, LABEL1)
    # The time is up at 0.00 and the answer box opens; the answer can take its time.
    time.sleep(3.2)
    if answer is None:
        answer = answer_as_shown(game, shown)
        if answer is None:
            grab(game).save(screenshot)
            return None, None
    else:
        game.click_on("Text1")
        run("xdotool", "type", answer)
    game.click_on("Command2")
    time.sleep(0.3)
    return answer, grab(game, LABEL2)


def ended(game, what):
    asked = time.monotonic()
    while game.process.poll() is None and time.monotonic() - asked < 5:
        time.sleep(0.01)
    took = time.monotonic() - asked
    if game.process.poll() is None:
        checks.fail(f"{what}: the game still runs 5 s on")
    elif took > 1.0:
        checks.fail(f"{what}: the game took {took:.2f} s to end")
    game.end()


def start():
    """The game under Wine, which on a loaded machine takes some seconds to start a program."""
    return Game(exe, design, ["wine", exe], start_seconds=30)


# A whole round, answered right from what the screen shows, then one answered wrong (the game
# never shows a 9). Each verdict is drawn alike every time, in the same place: two that differ,
# the second one 間違え, make the first 正解！！.
game = start()
prompt = grab(game, LABEL2)
shown, right = play_round(game, None)
# The window where it stands, with room for its frame's title bar above.
left, top = game.origin
grab(game).crop((left - 16, top - game.menu_height - 40, left + design.width + 16, top + design.height + 16)).save(screenshot)
if shown is None or len(shown) != 3:
    checks.fail("the three digits shown were not read off the screen")
else:
    _, wrong = play_round(game, "999")
    if wrong is None or ink(right) is None or ink(wrong) is None or prompt.tobytes() in (right.tobytes(), wrong.tobytes()):
        checks.fail("no verdict was shown")
    elif right.tobytes() == wrong.tobytes():
        checks.fail(f"the digits read off the screen, {shown}, were judged wrong")

# The about box over the window, closed by Return.
game.menu("SOFT(0)")
if not wait_for("the about box", lambda: window_exists(ABOUT)):
    checks.fail("the about box did not open")
else:
    run("xdotool", "key", "Return")
    if not wait_for("the about box to close", lambda: not window_exists(ABOUT)):
        checks.fail("Return did not close the about box")

# おしまい during a countdown ends the game at once.
game.click_on("Option1(0)")  # 21 digits
game.click_on("Command1")
game.menu("ENDD")
ended(game, f"{design.menu['ENDD']} during a countdown")

# So does the window's close button, under the about box too.
game = start()
game.menu("SOFT(0)")
wait_for("the about box", lambda: window_exists(ABOUT))
run(os.path.join(os.path.dirname(__file__), "close-window.py"), design.caption)
ended(game, "the close button under the about box")

checks.finish("a round read off the screen and answered right, a wrong one, the about box, and both ways of ending it at once")
