#!/usr/bin/python3
# Shows the real zelqorin under a desktop theme (Breeze Dark, Adwaita-dark, HighContrast) and measures its controls on a screenshot: every option circle, the mark, the frames, the buttons and the menu bar stand out at least 3:1 (WCAG's contrast for non-text parts).
import os
import shutil
import subprocess
import sys

from Xlib import X, display, error

from xgame import Game
from zelqorin_session.checks import Checks
from zelqorin_session.design import Design
from zelqorin_session.waiting import wait_for

theme, exe, probe, out = sys.argv[1:5]
design = Design()
checks = Checks(f"look under {theme}", tell_passes=True)


# The desktop, set up as each one does it for its programs.
home = os.environ["HOME"]
if theme == "breeze-dark":
    # Plasma keeps the scheme in kdeglobals; Qt reads it there, through Plasma's own platform
    # theme where it is installed and through its own otherwise.
    os.makedirs(f"{home}/.config", exist_ok=True)
    shutil.copy("/usr/share/color-schemes/BreezeDark.colors", f"{home}/.config/kdeglobals")
    os.environ.update(XDG_CURRENT_DESKTOP="KDE", KDE_SESSION_VERSION="6" if os.path.exists(
        "/usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/KDEPlasmaPlatformTheme6.so") else "5")
else:
    # GNOME keeps it in dconf, and its settings daemon hands it to the X clients as XSETTINGS.
    gtk_theme = {"adwaita-dark": "Adwaita-dark", "high-contrast": "HighContrast"}[theme]
    os.environ.update(XDG_CURRENT_DESKTOP="GNOME", GSETTINGS_BACKEND="dconf")
    for schema, key, value in [("org.gnome.desktop.interface", "gtk-theme", gtk_theme),
                               ("org.gnome.desktop.interface", "color-scheme",
                                "prefer-dark" if theme == "adwaita-dark" else "default"),
                               ("org.gnome.desktop.a11y.interface", "high-contrast",
                                "true" if theme == "high-contrast" else "false")]:
        subprocess.run(["gsettings", "set", schema, key, value], check=True)
    settings_daemon = subprocess.Popen(["/usr/libexec/gsd-xsettings"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def announced():
        d = display.Display()
        try:
            owner = d.get_selection_owner(d.intern_atom("_XSETTINGS_S0"))
            if owner == X.NONE:
                return False
            settings = owner.get_full_property(d.intern_atom("_XSETTINGS_SETTINGS"), X.AnyPropertyType)
            return settings is not None and gtk_theme.encode() in bytes(settings.value)
        except error.BadWindow:
            return False
        finally:
            d.close()
    if not wait_for(f"the settings daemon to hand out {gtk_theme}", announced, 20):
        sys.exit(1)

# The desktop's look reaches a Qt program that takes it: else this proves nothing.
given = subprocess.run([probe], capture_output=True, text=True, check=True).stdout.split()
print(f"look under {theme}: a plain Qt program gets {' '.join(given)}")
if given[3:6] == ["239", "239", "239"]:
    if theme == "high-contrast":
        # Qt before 6.5 takes no colours from a GTK theme but a dark one's: there is nothing to undo.
        print(f"look under {theme}: this Qt takes no colours from the theme; skipped")
        sys.exit(77)
    checks.check(False, "the desktop's palette reaches a plain Qt program")


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def median(colours):
    return sorted(colours, key=luminance)[len(colours) // 2]


game = Game(exe, design)
shot = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
subprocess.run(["convert", "ppm:-", f"{out}/look-{theme}.png"], input=shot, check=True)
header = shot.split(b"\n", 3)
width, height = (int(v) for v in header[1].split())
pixels = header[3]
ox, oy = game.origin
game.end()
if theme != "breeze-dark":
    settings_daemon.kill()


def at(x, y):
    """The colour at (x, y) in the client area."""
    i = ((oy + y) * width + ox + x) * 3
    return tuple(pixels[i:i + 3])


BLACK = (0, 0, 0)
for option in design.of_kind("option"):
    name, (left, top, w, h) = option.name, option.rect
    indicator = [(x, y) for x in range(left, left + 16) for y in range(top, top + h)]
    if name != "Option2(1)":
        brightest = max((at(x, y) for x, y in indicator), key=luminance)
        checks.check(contrast(brightest, BLACK) >= 3, f"{name}'s circle {brightest} against black: {contrast(brightest, BLACK):.2f}")
        continue
    # The marked one: its dot against the face around it, found about the indicator's centre.
    drawn = [(x, y) for x, y in indicator if contrast(at(x, y), BLACK) > 1.2]
    cx = sum(x for x, _ in drawn) / len(drawn)
    cy = sum(y for _, y in drawn) / len(drawn)
    dot = median([at(x, y) for x, y in indicator if (x - cx) ** 2 + (y - cy) ** 2 <= 2 ** 2])
    face = median([at(x, y) for x, y in indicator if 4.2 ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= 5.5 ** 2])
    checks.check(contrast(dot, face) >= 3, f"{name}'s mark {dot} against its face {face}: {contrast(dot, face):.2f}")
    checks.check(contrast(face, BLACK) >= 3, f"{name}'s face {face} against black: {contrast(face, BLACK):.2f}")

# Each side of a frame: the brighter of its two outer pixel rows, the median along the side.
for name in ("Label1", "Label3", "Text1"):
    left, top, w, h = design[name].rect
    sides = {"top": [max((at(x, top), at(x, top + 1)), key=luminance) for x in range(left + 3, left + w - 3)],
             "bottom": [max((at(x, top + h - 1), at(x, top + h - 2)), key=luminance) for x in range(left + 3, left + w - 3)],
             "left": [max((at(left, y), at(left + 1, y)), key=luminance) for y in range(top + 3, top + h - 3)],
             "right": [max((at(left + w - 1, y), at(left + w - 2, y)), key=luminance) for y in range(top + 3, top + h - 3)]}
    for side, colours in sides.items():
        colour = median(colours)
        checks.check(contrast(colour, BLACK) >= 3, f"{name}'s {side} border {colour} against black: {contrast(colour, BLACK):.2f}")

for name in ("Command1", "Command2"):
    left, top, w, h = design[name].rect
    face = median([at(x, y) for x in range(left + 4, left + w - 4) for y in range(top + 4, top + h - 4)])
    checks.check(contrast(face, BLACK) >= 3, f"{name}'s face {face} against black: {contrast(face, BLACK):.2f}")

bar = median([at(x, y) for x in range(0, design.width) for y in range(-game.menu_height, 0)])
checks.check(contrast(bar, BLACK) >= 3, f"the menu bar {bar} against black: {contrast(bar, BLACK):.2f}")

# What was designed black and white stays so.
checks.check(at(5, 5) == BLACK, f"the window's background is black: {at(5, 5)}")

print(f"look under {theme}: screenshot in {out}/look-{theme}.png")
sys.exit(checks.status)
