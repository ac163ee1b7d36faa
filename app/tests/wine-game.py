#!/usr/bin/python3
# Plays the Windows zelqorin.exe under Wine as a person would, through the X server in DISPLAY: a whole round read off the screen and answered, a wrong one, the about box, then おしまい and the close button each ending it at once; leaves a screenshot of the first round's end.
import os
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageOps

from xgame import Game, run, wait_for, window_exists

exe, screenshot = sys.argv[1], sys.argv[2]
failures = []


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


LABEL1, LABEL2 = (34, 82, 381, 29), (112, 40, 217, 17)


def read_digits(game, count):
    """Label1's digits as tesseract reads them as one line, black on white, enlarged, in a margin:
    the reading of count digits that at least two of three sizes agree on, or None."""
    label = ImageOps.invert(grab(game, LABEL1).convert("L")).point(lambda v: 0 if v < 128 else 255)
    votes = {}
    with tempfile.TemporaryDirectory() as folder:
        for scale in (2, 3, 4):
            image = ImageOps.expand(label.resize((label.width * scale, label.height * scale), Image.LANCZOS),
                                    20, fill=255)
            path = os.path.join(folder, f"{scale}.png")
            image.save(path)
            text = subprocess.run(["tesseract", path, "-", "--psm", "7", "-c", "tessedit_char_whitelist=0123456789"],
                                  capture_output=True, text=True).stdout
            digits = "".join(c for c in text if c.isdigit())
            if len(digits) == count:
                votes[digits] = votes.get(digits, 0) + 1
    if not votes:
        return None
    best = max(votes, key=votes.get)
    return best if votes[best] >= 2 else None


def ended(game, what):
    asked = time.monotonic()
    while game.process.poll() is None and time.monotonic() - asked < 5:
        time.sleep(0.01)
    took = time.monotonic() - asked
    if game.process.poll() is None:
        failures.append(f"{what}: the game still runs 5 s on")
    elif took > 1.0:
        failures.append(f"{what}: the game took {took:.2f} s to end")
    game.end()


def command():
    return ["wine", exe]


def play_round(game, answer_of):
    game.click(320, 182)  # やさしい
    game.click(378, 126)  # "3": three seconds, easy
    game.click(216, 152)  # START/RESTART
    if not wait_for("the digits", lambda: ink(grab(game, LABEL1)) is not None):
        return None, None
    time.sleep(0.2)  # the digits' first frame may be half drawn
    shown = read_digits(game, 3)
    if shown is None:
        grab(game).save(screenshot)
        return None, None
    # The time is up at 0.00 and the answer box opens: "0.00" stays in Label3 from then on.
    time.sleep(3.2)
    game.click(200, 220)
    run("xdotool", "type", answer_of(shown))
    game.click(364, 152)  # 答え合わせ
    time.sleep(0.3)
    return shown, grab(game, LABEL2)


# A whole round, answered right from what the screen shows, then one answered wrong (the game
# never shows a 9). Each verdict is drawn alike every time, in the same place: two that differ,
# the second one 間違え, make the first 正解！！.
game = Game(exe, command())
prompt = grab(game, LABEL2)
shown, right = play_round(game, lambda digits: digits)
grab(game).crop((60, 60, 560, 420)).save(screenshot)
if shown is None or len(shown) != 3:
    failures.append(f"the three digits were not read off the screen (read {shown!r})")
else:
    _, wrong = play_round(game, lambda digits: "999")
    if wrong is None or ink(right) is None or ink(wrong) is None or prompt.tobytes() in (right.tobytes(), wrong.tobytes()):
        failures.append("no verdict was shown")
    elif right.tobytes() == wrong.tobytes():
        failures.append(f"the digits read off the screen, {shown}, were judged wrong")

# The about box over the window, closed by Return.
game.menu(40)  # このソフトは
if not wait_for("the about box", lambda: window_exists("WEZOTA COMPUTER CLUB")):
    failures.append("the about box did not open")
else:
    run("xdotool", "key", "Return")
    if not wait_for("the about box to close", lambda: not window_exists("WEZOTA COMPUTER CLUB")):
        failures.append("Return did not close the about box")

# おしまい during a countdown ends the game at once.
game.click(38, 126)  # "21"
game.click(216, 152)  # START/RESTART
game.menu(112)  # おしまい
ended(game, "おしまい during a countdown")

# So does the window's close button, under the about box too.
game = Game(exe, command())
game.menu(40)
wait_for("the about box", lambda: window_exists("WEZOTA COMPUTER CLUB"))
run(os.path.join(os.path.dirname(__file__), "close-window.py"), "Form1")
ended(game, "the close button under the about box")

for failure in failures:
    print("wine-game:", failure, file=sys.stderr)
sys.exit(1 if failures else 0)
