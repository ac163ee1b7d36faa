#!/usr/bin/python3
# Opens the real zelqorin's about box under a real Wayland desktop shell, GNOME Shell or KWin, headless on buses of its own: the box stands over the game's window as its dialog, in its middle, framed by the shell with no minimise or maximise button and its caption whole, and Return and Escape close it; screenshots of each step are kept.
#
#   wayland-shells.py gnome-shell|kwin_wayland EXECUTABLE FOLDER
#
# The game starts as a desktop session starts it: WAYLAND_DISPLAY and DISPLAY (the shell's
# Xwayland) set, XDG_SESSION_TYPE=wayland, XDG_CURRENT_DESKTOP naming the desktop, and no
# QT_QPA_PLATFORM, so the game picks its platform itself. The shell's own word is taken for
# where windows stand and what their frames offer; the caption is read off the screenshot.
import json
import os
import re
import shutil
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402
from PIL import Image  # noqa: E402
from zelqorin_session.checks import Checks  # noqa: E402
from zelqorin_session.design import Design  # noqa: E402
from zelqorin_session.mark import Mark  # noqa: E402
from zelqorin_session.parts import Parts  # noqa: E402
from zelqorin_session.waiting import TimedOut, wait_for  # noqa: E402

shell, exe, folder = sys.argv[1], sys.argv[2], sys.argv[3]
design = Design()
FORM, CAPTION = design.caption, design.about_caption
# The caption as OCR reads it off a title bar: its words in capitals, however far apart it sees them.
CAPTION_READ = re.compile(r"\s*".join(re.escape(word) for word in CAPTION.upper().split()))
TOLERANCE = 4  # pixels the box's middle may stand off the window's
started = time.monotonic()


def say(*words):
    print(f"{shell} [{time.monotonic() - started:5.1f}s]:", *words, file=sys.stderr, flush=True)


checks = Checks(shell, say=say)


def wait_for_shell(what, predicate, seconds=20, last=None):
    """predicate()'s first true value, the test's D-Bus object served meanwhile; a shell still
    starting does not answer yet. The test ends (telling what last() says it saw) if it never
    comes, or if what the test started ends first."""
    return wait_for(what, predicate, seconds, between=lambda _: pump(0.02), ignoring=(GLib.Error,),
                    watching=parts.processes, seen=last, fail=True)


def pump(seconds):
    """Serves the test's own D-Bus object (KWin's scripts report through it) for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.005)


# Everything started here, and whatever the buses and shells start in turn, carries this mark in
# its environment; what still carries it at the end is ended by its process id.
mark = Mark("ZELQORIN_SHELL_TEST")
home = tempfile.mkdtemp(prefix=f"zelqorin-{shell}-")
run_dir = os.path.join(home, "run")
os.makedirs(run_dir, mode=0o700)
os.makedirs(folder, exist_ok=True)
base_env = {key: value for key, value in os.environ.items()
            if key not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS",
                           "DBUS_SYSTEM_BUS_ADDRESS", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "SESSION_MANAGER")}
base_env.update({"HOME": home, "XDG_RUNTIME_DIR": run_dir, "XDG_CONFIG_HOME": os.path.join(home, "config"),
                 "XDG_DATA_HOME": os.path.join(home, "data"), "XDG_CACHE_HOME": os.path.join(home, "cache"),
                 "LC_ALL": "C.UTF-8", **mark.environ()})
parts = Parts(home, base_env)


def gist(text, limit=6000):
    """A log as a person reads it: each run of a line or pair of lines that comes again and again
    (but for its times) told once, with how often; its beginning and end if still long. A shell's
    own words on why it fails come first, and its thousand warnings after."""
    lines = text.splitlines()
    alike = [re.sub(r"\d+", "#", line) for line in lines]
    told, i = [], 0
    while i < len(lines):
        for period in (1, 2):
            again = 1
            while alike[i + again * period:i + (again + 1) * period] == alike[i:i + period]:
                again += 1
            if again >= 3:
                told += lines[i:i + period] + [f"  (the {'line' if period == 1 else 'two lines'} above {again} times in all)"]
                i += again * period
                break
        else:
            told.append(lines[i])
            i += 1
    text = "\n".join(told)
    return text if len(text) <= limit else f"{text[:limit // 2]}\n  [...]\n{text[-limit // 2:]}"


def start(command, env, log):
    return parts.start(os.path.basename(command[0]), command, log, env=env)


def bus_daemon(kind, config=None):
    """A D-Bus daemon of the test's own: its address."""
    command = ["dbus-daemon", "--nofork", "--print-address=1"] + ([f"--config-file={config}"] if config else ["--session"])
    with open(os.path.join(home, f"{kind}-bus.log"), "w") as log:
        process = parts.start(f"the {kind} bus", command, stdout=subprocess.PIPE, stderr=log, text=True)
    address = process.stdout.readline().strip()
    if not address:
        raise RuntimeError(f"the {kind} bus did not start")
    return address


def connect(address):
    return Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)


def call(bus, name, path, interface, method, args=None, reply=None, fds=None):
    if fds is None:
        return bus.call_sync(name, path, interface, method, args, reply, Gio.DBusCallFlags.NONE, 10000, None).unpack()
    result, _ = bus.call_with_unix_fd_list_sync(name, path, interface, method, args, reply, Gio.DBusCallFlags.NONE,
                                                10000, fds, None)
    return result.unpack()


def has_owner(bus, name):
    return call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                GLib.Variant("(s)", (name,)))[0]


class NoScreenshots(Exception):
    """The compositor takes none here."""


class GnomeShell:
    """GNOME Shell as a headless Wayland compositor with its Xwayland, on private session and
    system buses. A test-only extension turns on the shell's unsafe mode, in which its Eval
    answers: geometry and frames from mutter's own windows, input through Clutter's virtual
    devices, screenshots through org.gnome.Shell.Screenshot."""

    desktop = "GNOME"

    def __init__(self):
        version = subprocess.run(["gnome-shell", "--version"], capture_output=True, text=True).stdout
        major = int(re.search(r"(\d+)\.", version).group(1))
        uuid = "zelqorin-test@zelqorin"
        extension = os.path.join(home, "data", "gnome-shell", "extensions", uuid)
        os.makedirs(extension)
        with open(os.path.join(extension, "metadata.json"), "w") as metadata:
            json.dump({"uuid": uuid, "name": "zelqorin test", "description": "Lets the test ask the shell",
                       "shell-version": [str(major)]}, metadata)
        with open(os.path.join(extension, "extension.js"), "w") as code:
            # Unsafe mode, and with it Eval, only once the shell has started: asked again and
            # again while it still started, GNOME Shell 48 once crashed on a loaded machine.
            enable = ("const on = () => { global.context.unsafe_mode = true; };\n"
                      "if (Main.layoutManager._startingUp) Main.layoutManager.connect('startup-complete', on);\n"
                      "else on();\n")
            if major >= 45:  # extensions are modules from GNOME 45 on
                code.write("import * as Main from 'resource:///org/gnome/shell/ui/main.js';\n"
                           f"export default class {{ enable() {{ {enable} }} disable() {{}} }}\n")
            else:
                code.write("const Main = imports.ui.main;\nfunction init() {}\n"
                           f"function enable() {{ {enable} }}\nfunction disable() {{}}\n")
        settings = os.path.join(home, "config", "glib-2.0", "settings")
        os.makedirs(settings)
        with open(os.path.join(settings, "keyfile"), "w") as keyfile:
            # Every button a frame can have, so that one missing is the window's own doing; no
            # welcome tour and no notification banners over the windows.
            keyfile.write(f"[org/gnome/shell]\nenabled-extensions=['{uuid}']\nwelcome-dialog-last-shown-version='999'\n"
                          "[org/gnome/desktop/wm/preferences]\nbutton-layout='appmenu:minimize,maximize,close'\n"
                          "[org/gnome/desktop/notifications]\nshow-banners=false\n")
        system_config = os.path.join(home, "system-bus.conf")
        with open(system_config, "w") as config:
            config.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>system</type><listen>unix:path={home}/system_bus_socket</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
""")
        system = bus_daemon("system", system_config)
        session = bus_daemon("session")
        self.env = dict(base_env, DBUS_SESSION_BUS_ADDRESS=session, DBUS_SYSTEM_BUS_ADDRESS=system,
                        GSETTINGS_BACKEND="keyfile", XDG_CURRENT_DESKTOP="GNOME", XDG_SESSION_TYPE="wayland",
                        PATH=self.path_without_ibus())
        self.bus = connect(session)
        start(["gnome-shell", "--headless", "--wayland", "--virtual-monitor", "1024x768",
               "--wayland-display=wayland-zelqorin"], self.env, "gnome-shell.log")
        # Eval is refused until the shell has started and enabled the extension; it opens in the
        # overview then, as a session does: closed after that.
        wait_for_shell("GNOME Shell to answer in unsafe mode", lambda: self.eval("global.context.unsafe_mode", refused=None), 60)
        self.eval("Main.overview.hide()")
        wait_for_shell("the overview to close", lambda: self.eval("!Main.overview.visible && !Main.overview.animationInProgress"))
        display = wait_for_shell("Xwayland", lambda: self.eval("imports.gi.GLib.getenv('DISPLAY')"))
        self.game_env = dict(self.env, WAYLAND_DISPLAY="wayland-zelqorin", DISPLAY=display,
                             XAUTHORITY=self.eval("imports.gi.GLib.getenv('XAUTHORITY')") or "")
        self.eval("""(() => { const C = imports.gi.Clutter; const seat = C.get_default_backend().get_default_seat();
            global._zelqorinKeys = seat.create_virtual_device(C.InputDeviceType.KEYBOARD_DEVICE); })()""")

    @staticmethod
    def path_without_ibus():
        """A PATH with every program of the system's but ibus-daemon. In a GNOME session systemd
        starts IBus, and the shell leaves it be; with no systemd, as here, the shell starts it
        itself, then at once again for Xwayland, and GNOME Shell 48 on a loaded machine set up
        its IBus panel twice over the two and crashed (SIGSEGV, twice in 200 starts). The input
        methods have sessions of their own."""
        folder = os.path.join(home, "bin")
        os.makedirs(folder)
        for directory in ("/usr/local/bin", "/usr/bin", "/usr/sbin"):
            for name in os.listdir(directory) if os.path.isdir(directory) else ():
                if name != "ibus-daemon" and not os.path.lexists(os.path.join(folder, name)):
                    os.symlink(os.path.join(directory, name), os.path.join(folder, name))
        return folder

    def eval(self, code, refused="raise"):
        ok, result = call(self.bus, "org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval",
                          GLib.Variant("(s)", (code,)))
        if not ok and refused != "raise":
            return refused
        if not ok:
            raise RuntimeError(f"GNOME Shell's Eval: {result or 'refused'}")
        return json.loads(result) if result else None

    def windows(self):
        # Only windows on the screen for good: drawn, and through the shell's opening animation.
        return self.eval("""global.get_window_actors().filter(a => a.visible && !Main.wm._mapping?.has(a))
            .map(a => a.meta_window).filter(w => w.get_wm_class() == 'zelqorin'
            || """ + json.dumps([FORM, CAPTION]) + """.includes(w.get_title())).map(w => {
              const f = w.get_frame_rect(), c = w.frame_rect_to_client_rect(f), p = w.get_transient_for();
              return {title: w.get_title(), frame: [f.x, f.y, f.width, f.height], client: [c.x, c.y, c.width, c.height],
                parent: p ? p.get_title() : null,
                // mutter 48 frames no Wayland window and no longer asks whether one draws its own.
                framedByShell: w.decorated && (w.is_client_decorated ? !w.is_client_decorated()
                  : w.get_client_type() == 1), minimizable: w.can_minimize(),
                maximizable: w.can_maximize(), focused: w.has_focus(), x11: w.get_client_type() == 1}; })""")

    def key(self, name):
        keysym = {"Alt": 0xffe9, "Return": 0xff0d, "Escape": 0xff1b}[name]
        self.eval(f"""(() => {{ const C = imports.gi.Clutter; const t = C.get_current_event_time() * 1000;
            global._zelqorinKeys.notify_keyval(t, {keysym}, C.KeyState.PRESSED);
            global._zelqorinKeys.notify_keyval(t, {keysym}, C.KeyState.RELEASED); }})()""")

    def screenshot(self, path):
        ok, _ = call(self.bus, "org.gnome.Shell", "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot",
                     "Screenshot", GLib.Variant("(bbs)", (False, False, path)))
        if not ok:
            raise RuntimeError("GNOME Shell took no screenshot")


class Wayland:
    """Just enough of the Wayland wire protocol for KWin's org_kde_kwin_fake_input."""

    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.next_id, self.buffer = 2, b""
        registry = self.new_id()
        self.send(1, 1, struct.pack("=I", registry))  # wl_display.get_registry
        offered = {}

        def on_global(obj, opcode, payload):
            if obj == registry and opcode == 0:
                name, length = struct.unpack_from("=II", payload)
                interface = payload[8:8 + length - 1].decode()
                offered[interface] = (name, struct.unpack_from("=I", payload, 8 + length + (-length % 4))[0])
        self.roundtrip(on_global)
        if "org_kde_kwin_fake_input" not in offered:
            raise RuntimeError("KWin offers no org_kde_kwin_fake_input")
        name, version = offered["org_kde_kwin_fake_input"]
        self.fake = self.new_id()
        self.send(registry, 0, struct.pack("=I", name) + self.string("org_kde_kwin_fake_input")
                  + struct.pack("=II", min(version, 4), self.fake))
        self.send(self.fake, 0, self.string("zelqorin test") + self.string("plays the game"))  # authenticate
        self.roundtrip()

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, obj, opcode, payload=b""):
        self.sock.sendall(struct.pack("=II", obj, ((8 + len(payload)) << 16) | opcode) + payload)

    @staticmethod
    def string(text):
        data = text.encode() + b"\0"
        return struct.pack("=I", len(data)) + data + b"\0" * (-len(data) % 4)

    def roundtrip(self, on_event=lambda obj, opcode, payload: None):
        done = self.new_id()
        self.send(1, 0, struct.pack("=I", done))  # wl_display.sync
        while True:
            while len(self.buffer) < 8 or len(self.buffer) < struct.unpack_from("=II", self.buffer)[1] >> 16:
                chunk = self.sock.recv(65536)
                if not chunk:
                    raise RuntimeError("KWin closed the Wayland connection")
                self.buffer += chunk
            obj, word = struct.unpack_from("=II", self.buffer)
            payload, self.buffer = self.buffer[8:word >> 16], self.buffer[word >> 16:]
            if obj == 1 and word & 0xffff == 0:
                raise RuntimeError(f"Wayland error from KWin: {payload!r}")
            if obj == done:
                return
            on_event(obj, word & 0xffff, payload)

    def key(self, code):
        for state in (1, 0):
            self.send(self.fake, 10, struct.pack("=II", code, state))  # keyboard_key
        self.roundtrip()


class KWin:
    """KWin as a headless Wayland compositor with its Xwayland, on a private session bus: windows
    from its scripting interface (a script reports back over D-Bus to the test), input through its
    fake-input protocol, screenshots through org.kde.KWin.ScreenShot2."""

    desktop = "KDE"
    PROBE = "org.zelqorin.ShellTest"
    REPORT = f"""<node><interface name="{PROBE}"><method name="Report"><arg type="s" direction="in"/></method>
                 </interface></node>"""

    def __init__(self):
        # Debian's binary carries a file capability (cap_sys_resource), for which the loader
        # drops LD_* and the like and ptrace is refused; a copy of the same file carries none.
        binary = os.path.join(home, "bin", "kwin_wayland")
        os.makedirs(os.path.dirname(binary))
        shutil.copy(shutil.which("kwin_wayland"), binary)
        session = bus_daemon("session")
        self.env = dict(base_env, DBUS_SESSION_BUS_ADDRESS=session, XDG_CURRENT_DESKTOP="KDE", XDG_SESSION_TYPE="wayland",
                        KWIN_SCREENSHOT_NO_PERMISSION_CHECKS="1", KWIN_WAYLAND_NO_PERMISSION_CHECKS="1")
        self.bus = connect(session)
        self.reports = []
        self.bus.register_object("/", Gio.DBusNodeInfo.new_for_xml(self.REPORT).interfaces[0], self.on_report)
        call(self.bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
             GLib.Variant("(su)", (self.PROBE, 4)))
        # KWin starts the program it is given once its Xwayland is up, with DISPLAY set: that
        # program writes it down for the test, and waits.
        found = os.path.join(home, "xwayland")
        note = os.path.join(home, "note-xwayland")
        with open(note, "w") as script:
            script.write(f'#!/bin/sh\nprintf "%s\\n%s\\n" "$DISPLAY" "$XAUTHORITY" >{found}.new && mv {found}.new {found}\n'
                         "exec sleep infinity\n")
        os.chmod(note, 0o755)
        start([binary, "--virtual", "--width", "1024", "--height", "768", "--socket", "wayland-zelqorin",
               "--no-lockscreen", "--no-global-shortcuts", "--no-kactivities", "--xwayland", note], self.env, "kwin.log")
        wait_for_shell("KWin's Xwayland", lambda: os.path.exists(found), 60)
        with open(found) as lines:
            display, xauthority = (lines.read().split("\n") + [""])[:2]
        self.game_env = dict(self.env, WAYLAND_DISPLAY="wayland-zelqorin", DISPLAY=display, XAUTHORITY=xauthority)
        wait_for_shell("KWin on the bus", lambda: has_owner(self.bus, "org.kde.KWin"))
        self.input = Wayland(os.path.join(run_dir, "wayland-zelqorin"))
        self.script = os.path.join(home, "windows.js")
        with open(self.script, "w") as script:
            script.write(f"""
// KWin 6 calls the list windowList.
var all = workspace.windowList ? workspace.windowList() : workspace.clientList(), found = [];
for (var i = 0; i < all.length; i++) {{
    var w = all[i], f = w.frameGeometry, b = w.bufferGeometry;
    if (w.resourceClass != "zelqorin" && w.desktopFileName != "jp.wezota.zelqorin" && w.caption != {json.dumps(FORM)}
        && w.caption != {json.dumps(CAPTION)}) {{
        continue;
    }}
    found.push({{title: w.caption, frame: [f.x, f.y, f.width, f.height], buffer: [b.x, b.y, b.width, b.height],
        parent: w.transientFor ? w.transientFor.caption : null,
        framedByShell: !w.noBorder, minimizable: w.minimizable, maximizable: w.maximizable, focused: w.active}});
}}
callDBus("{self.PROBE}", "/", "{self.PROBE}", "Report", JSON.stringify(found));
""")

    def screenshots_offered(self):
        below = call(self.bus, "org.kde.KWin", "/org/kde/KWin", "org.freedesktop.DBus.Introspectable", "Introspect",
                     None, GLib.VariantType("(s)"))[0]
        return 'name="ScreenShot2"' in below

    def on_report(self, connection, sender, path, interface, method, parameters, invocation):
        self.reports.append(json.loads(parameters.unpack()[0]))
        invocation.return_value(None)

    def windows(self):
        self.reports.clear()
        call(self.bus, "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "loadScript",
             GLib.Variant("(ss)", (self.script, "zelqorin-windows")))
        call(self.bus, "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "start")
        try:
            wait_for_shell("KWin's script to report", lambda: self.reports, 10)
            return self.reports[0]
        finally:
            call(self.bus, "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "unloadScript",
                 GLib.Variant("(s)", ("zelqorin-windows",)))

    def key(self, name):
        self.input.key({"Alt": 56, "Return": 28, "Escape": 1}[name])  # evdev codes

    def screenshot(self, path):
        # KWin 6 takes them in its OpenGL compositing only, which needs a GPU's render node; on a
        # machine without one it composites with QPainter and offers no screenshot interface.
        if not self.screenshots_offered():
            raise NoScreenshots("KWin composites without OpenGL here, and takes no screenshots")
        readable, writable = os.pipe()
        # The list holds a copy of the pipe's end for KWin; once it is gone too, KWin's own copy
        # is the last, and the pipe ends when KWin has written the picture.
        handed = Gio.UnixFDList.new()
        handed.append(writable)
        os.close(writable)
        meta = call(self.bus, "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
                    "CaptureWorkspace", GLib.Variant("(a{sv}h)", ({}, 0)), GLib.VariantType("(a{sv})"), handed)[0]
        del handed
        with os.fdopen(readable, "rb") as pipe:
            data = pipe.read()
        # QImage's 32-bit formats, as KWin writes them: blue, green, red, alpha in memory.
        Image.frombuffer("RGBA", (meta["width"], meta["height"]), data, "raw", "BGRA", meta["stride"], 1) \
            .convert("RGB").save(path)


def by_title(windows, title):
    return next((w for w in windows if w["title"] == title), None)


def settled(read):
    """A predicate that holds, with read()'s value, once two reads running agree: a shell may still
    place, frame or focus a window it has just been given."""
    last = []

    def same_twice():
        value = read()
        last.append(value)
        return value if len(last) >= 2 and last[-2] == value else None
    return same_twice


def centre(rect):
    return (rect[0] + rect[2] / 2, rect[1] + rect[3] / 2)


def caption_read(path, frame, client_top):
    """What OCR reads in the title bar of the frame: from its top edge to its client area, or, where
    the window draws its own frame, the band its toolkit draws the title in."""
    top = frame[1]
    bottom = client_top if client_top > top + 8 else top + 30
    # Inside the frame's edges and rounded corners, which OCR takes for letters or gives up on.
    strip = Image.open(path).crop((frame[0] + 8, top + 2, frame[0] + frame[2] - 8, bottom - 1)).convert("L")
    strip = strip.resize((strip.width * 3, strip.height * 3), Image.LANCZOS)
    # Black on white, whatever the theme: the title of a window without the keyboard is drawn
    # faint, grey on grey, where OCR reads nothing at all.
    ground = statistics.median(strip.getdata())
    strip = strip.point(lambda value: 0 if abs(value - ground) > 30 else 255)
    strip_path = path.replace(".png", "-title.png")
    strip.save(strip_path)
    # (Its warnings, which may quote the image's bytes, go nowhere.)
    return subprocess.run(["tesseract", strip_path, "-", "--psm", "7"], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True).stdout.strip()


status = 1
try:
    compositor = GnomeShell() if shell == "gnome-shell" else KWin()
    say("up, the game on DISPLAY", compositor.game_env["DISPLAY"])
    prefix = os.path.join(folder, shell)
    for key in ("Return", "Escape"):
        game = start([exe], compositor.game_env, f"game-{key}.log")
        seen = []

        def window_with_the_keyboard():
            seen[:] = [compositor.windows()]
            return next((w for w in seen[0] if w["title"] == FORM and w["focused"]), None)
        wait_for_shell("the game's window to have the keyboard", window_with_the_keyboard, 30, lambda: seen)
        # The box through the keyboard, as the menu bar offers it: Alt takes the menu bar, its
        # first item このソフトは is the one lit, Return presses it. No frame's size matters.
        compositor.key("Alt")
        compositor.key("Return")
        wait_for_shell("the about box", lambda: by_title(compositor.windows(), CAPTION), 10)
        windows = wait_for_shell("the about box to stand still", settled(compositor.windows))
        window, box = by_title(windows, FORM), by_title(windows, CAPTION)
        shot = f"{prefix}-box-{key}.png"
        try:
            compositor.screenshot(shot)
        except NoScreenshots as why:
            say("no screenshot:", why, "- the caption is checked as the compositor tells it, not as drawn")
            shot = None
        say("window", window)
        say("box", box)
        if key == "Return":
            checks.check(box["parent"] == FORM, f"the box belongs to the game's window (transient for {box['parent']})")
            checks.check(box["focused"], "the box has the keyboard")
            (wx, wy), (bx, by) = centre(window["frame"]), centre(box["frame"])
            checks.check(abs(bx - wx) <= TOLERANCE and abs(by - wy) <= TOLERANCE,
                  f"the box stands in the middle of the window: its middle at ({bx}, {by}), the window's at ({wx}, {wy})")
            checks.check(window["frame"][0] <= box["frame"][0] and box["frame"][0] + box["frame"][2] <= window["frame"][0] + window["frame"][2]
                  and window["frame"][1] <= box["frame"][1] and box["frame"][1] + box["frame"][3] <= window["frame"][1] + window["frame"][3],
                  f"the box lies within the window: {box['frame']} in {window['frame']}")
            checks.check(box["framedByShell"], "the shell frames the box, with the buttons it allows it (not the toolkit, with all of them)")
            # What the shell allows the box. GNOME Shell 48 draws X11 windows' frames from the
            # button layout alone (its frames client copies only whether a window can be closed
            # and resized), so under this test's layout a minimise button shows there, which
            # does nothing; under GNOME's own layout (appmenu:close) no window has one.
            checks.check(not box["minimizable"], "the box has no minimise button")
            checks.check(not box["maximizable"], "the box has no maximise button")
            checks.check(box["title"] == CAPTION, f"the box's caption is {CAPTION!r}, not {box['title']!r}")
            # mutter tells the client area; KWin the surface, which for a Wayland window is the
            # client area, for an X11 one its frame as well.
            client_top = box["client"][1] if "client" in box else box["buffer"][1]
            if shot is not None:
                # The title is drawn apart from the window (mutter 48 draws the frames of X11
                # windows in a client of its own), and may come a moment after it: read until
                # it shows, for a while.
                reads = [caption_read(shot, box["frame"], client_top)]

                def caption_whole():
                    if CAPTION_READ.search(reads[-1].upper()):
                        return True
                    compositor.screenshot(shot)
                    reads.append(caption_read(shot, box["frame"], client_top))
                    return False
                try:
                    wait_for_shell("the box's title bar to show its caption", caption_whole, 5)
                except TimedOut:
                    pass
                say("the title bar reads", repr(reads[-1]))
                checks.check(CAPTION_READ.search(reads[-1].upper()) is not None,
                      f"the box's title bar shows its caption whole: it reads {reads[-1]!r}")
        compositor.key(key)
        try:
            wait_for_shell(f"{key} to close the box", lambda: by_title(compositor.windows(), CAPTION) is None, 5)
            checks.check(game.poll() is None and by_title(compositor.windows(), FORM) is not None, f"{key} leaves the game running")
        except TimedOut:
            checks.check(False, f"{key} closes the box")
        if shot is not None:
            compositor.screenshot(f"{prefix}-after-{key}.png")
        game.terminate()
        game.wait(10)
        parts.forget(game)
        wait_for_shell("the game's window to go", lambda: by_title(compositor.windows(), FORM) is None)
    status = checks.status
except (TimedOut, RuntimeError, GLib.Error) as problem:
    checks.fail(str(problem))
finally:
    parts.stop()
    mark.end_carriers()
    logs = os.path.join(folder, f"{shell}-logs")
    shutil.rmtree(logs, ignore_errors=True)
    os.makedirs(logs)
    for log in os.listdir(home):
        if log.endswith(".log"):
            shutil.copy(os.path.join(home, log), logs)
    if status != 0:
        for log in sorted(os.listdir(home)):
            if log.endswith(".log"):
                with open(os.path.join(home, log), errors="replace") as text:
                    told = gist(text.read())
                if told.strip():
                    print(f"--- {log}\n{told}", file=sys.stderr)
    shutil.rmtree(home, ignore_errors=True)
say("the about box opens over the window as its dialog, and Return and Escape close it" if status == 0
    else f"{len(checks.failures)} checks.check(s) failed; screenshots in {folder}")
sys.exit(status)
