"""A private desktop session of real components from Debian, for one command: script/session's.

Its own X server and session bus, and as asked a window manager, a global-menu registrar, a
Japanese input method, the accessibility bus, a PulseAudio server and the screen reader Orca;
everything it started, or that its session bus started, is ended when the command ends. The
command line and what the command finds in its environment are script/session's (see there)."""
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

from zelqorin_session.mark import Mark
from zelqorin_session.parts import Parts, exit_status
from zelqorin_session.waiting import TimedOut, succeeds, wait_for, wait_until_succeeds
from zelqorin_session.window_manager import start_window_manager, WINDOW_MANAGERS
from zelqorin_session.xserver import XServer

INPUT_METHODS = ("ibus-anthy", "ibus-mozc", "fcitx5-mozc")
HERE = os.path.dirname(os.path.abspath(__file__))
TREE = os.path.dirname(os.path.dirname(HERE))


class Refused(Exception):
    """The command line asks for something the session cannot be."""


class Failed(Exception):
    """A part of the session did not come up: the session ends, telling what each part said."""


def parse(arguments):
    """The options asked for and the command, as script/session takes them."""
    asked = {"wm": "", "registrar": False, "im": "", "sound": False, "a11y": False, "orca": False}
    rest = list(arguments)
    while rest:
        option = rest.pop(0)
        if option in ("--wm", "--im"):
            if not rest:
                raise Refused(f"{option} needs a value")
            asked[option[2:]] = rest.pop(0)
        elif option in ("--registrar", "--sound", "--a11y"):
            asked[option[2:]] = True
        elif option == "--orca":
            asked.update(orca=True, a11y=True, sound=True)
        elif option == "--":
            break
        else:
            raise Refused(f"unknown option {option}")
    if not rest:
        raise Refused("no command given")
    if asked["im"] not in ("",) + INPUT_METHODS:
        raise Refused(f"no input method named {asked['im']}")
    return asked, rest


# Mozc's server will not run as root, and Orca misbehaves as root: a root caller's session runs
# as nobody, as a player's session runs as the player. nobody must reach the tree, the build and
# what the command names, which may lie in a private home (mode 0700): in a mount namespace of
# the session's own, each folder on the way that others may not enter is covered with one that
# they may, holding only the entries on the way, so the home stays closed to everyone else. The
# session has its processes to itself too, as a login has: Orca, which allows one a user, looks
# for another among the processes it sees, and the nobody of another session (a fresh Debian's
# tests in a chroot beside these, say) is the same user.
def needs_nobody(asked):
    return os.getuid() == 0 and (asked["im"].endswith("mozc") or asked["orca"])


def reopen_as_nobody(arguments, command):
    """Never returns: the session again, in namespaces of its own, then as nobody; its status."""
    again = [sys.executable, "-m", "zelqorin_session.session"] + list(arguments)
    if not os.environ.get("SESSION_OPENED"):
        os.execvpe("unshare", ["unshare", "--mount", "--propagation", "private", "--pid", "--fork", "--kill-child",
                               "--mount-proc", "--"] + again, dict(os.environ, SESSION_OPENED="1"))
    reach = [TREE, os.getcwd()] + [argument for argument in command if argument.startswith("/")]
    on_the_way = {}
    for path in reach:
        try:
            path = os.path.realpath(path, strict=True)
        except OSError:
            continue
        folder = "/"
        for name in filter(None, path.split("/")):
            # Others may enter a folder whose mode has their x bit.
            if not os.stat(folder).st_mode & stat.S_IXOTH:
                on_the_way.setdefault(folder, set()).add(name)
            folder = os.path.join(folder, name)
    # Outermost first: a cover hides what lies below it but for the entries moved back onto it.
    for folder in sorted(on_the_way, key=len):
        stage = tempfile.mkdtemp()
        entries = sorted(on_the_way[folder])
        for name in entries:
            make_like(os.path.join(folder, name), os.path.join(stage, name))
            run_checked(["mount", "--bind", os.path.join(folder, name), os.path.join(stage, name)])
        run_checked(["mount", "-t", "tmpfs", "-o", "mode=0755,size=1m", "zelqorin-session", folder])
        for name in entries:
            make_like(os.path.join(stage, name), os.path.join(folder, name))
            run_checked(["mount", "--move", os.path.join(stage, name), os.path.join(folder, name)])
            if os.path.isdir(os.path.join(stage, name)):
                os.rmdir(os.path.join(stage, name))
            else:
                os.remove(os.path.join(stage, name))
        os.rmdir(stage)
    env = {key: value for key, value in os.environ.items() if key != "SESSION_OPENED"}
    env.update(USER="nobody", LOGNAME="nobody")
    # This is the first process of the namespace, which its orphans go to, and some parts (IBus's
    # daemon among them) take a parent of process id 1 for a sign that theirs has gone, and end:
    # the session runs as a child, and this one waits for every process that comes to it.
    session = os.fork()
    if session == 0:
        os.execvpe("setpriv", ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--inh-caps=-all",
                               "--"] + again, env)
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, lambda number, _: os.kill(session, number))
    while True:
        try:
            pid, status = os.wait()
        except ChildProcessError:
            os._exit(1)
        if pid == session:
            os._exit(exit_status(os.waitstatus_to_exitcode(status)))


def make_like(original, place):
    """An empty folder or file at place, for original to be mounted on."""
    if os.path.isdir(original):
        os.mkdir(place)
    else:
        open(place, "w").close()


def run_checked(command):
    subprocess.run(command, check=True)


class Session:
    """The session's parts as they start, in its folder, and the command's environment."""

    def __init__(self, folder, env):
        self.folder = folder
        self.env = env
        self.parts = Parts(folder, env)
        self.orca = None

    def path(self, name):
        return os.path.join(self.folder, name)

    def wait_until(self, what, *command, seconds=10):
        wait_until_succeeds(what, command, seconds, self.env)

    def shell(self, script):
        """A command for wait_until: a line of sh, run in the session's environment."""
        return ("sh", "-c", script)

    def on_bus(self, name):
        return self.shell("dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
                          f'org.freedesktop.DBus.ListNames | grep -q \'"{name}"\'')

    def start_x(self):
        xvfb = XServer(lambda command, **popen: self.parts.start("Xvfb", command, "xvfb.log", **popen))
        self.env.update(DISPLAY=xvfb.display, SESSION_X_PID=str(xvfb.process.pid))
        self.wait_until("the X server does not answer", "xprop", "-root")
        # What the bus starts from here on finds the display and the session's own home, as in a
        # desktop session.
        succeeds(["dbus-update-activation-environment", "DISPLAY", "QT_QPA_PLATFORM", "HOME", "XDG_RUNTIME_DIR",
                  "XDG_CONFIG_HOME", "XDG_CACHE_HOME"], self.env)

    def start_registrar(self):
        # Held by a reference of its own: with none, the current registrar quits when idle.
        self.parts.start("the registrar", ["/usr/libexec/vala-panel/appmenu-registrar", "--reference"], "registrar.log")
        self.wait_until("the global-menu registrar did not come on the bus", *self.on_bus("com.canonical.AppMenu.Registrar"))

    # No panel: the input method's daemon and engine, and nothing of a desktop's. Each Japanese engine is in hiragana, where a player types
    # Japanese: digits typed there are composed full-width. The command finds SESSION_IM_READY, a
    # command that succeeds once a text field has the input method's focus with the engine on.
    def start_input_method(self, im):
        config = self.env["XDG_CONFIG_HOME"]
        if im.startswith("ibus-"):
            if im == "ibus-anthy":
                # Anthy's own default is Latin, which passes keys through.
                run_checked_in(["gsettings", "set", "org.freedesktop.ibus.engine.anthy.common", "input-mode", "0"], self.env)
                engine = "anthy"
            else:
                # Mozc's default is direct input until the player turns it on.
                os.makedirs(os.path.join(config, "mozc"), exist_ok=True)
                with open(os.path.join(config, "mozc", "ibus_config.textproto"), "w") as textproto:
                    textproto.write('engines { name: "mozc-jp" longname: "Mozc" layout: "default" layout_variant: "" '
                                    'layout_option: "" rank: 80 }\nactive_on_launch: True\n')
                engine = "mozc-jp"
            # Without it, choosing an engine fails on an X server with no layout of a desktop's.
            run_checked_in(["gsettings", "set", "org.freedesktop.ibus.general", "use-system-keyboard-layout", "true"], self.env)
            # Its engines and tools are Debian's Python programs: they want Debian's python3,
            # whatever comes first on PATH.
            daemon_env = dict(self.env, PATH="/usr/bin:/bin:" + self.env.get("PATH", ""))
            self.parts.start("ibus-daemon", ["ibus-daemon", "--replace", "--panel=disable", "--xim"], "ibus.log",
                             env=daemon_env)
            self.wait_until("ibus-daemon did not come on the bus", *self.on_bus("org.freedesktop.IBus"))
            self.wait_until("ibus-daemon did not start", "ibus", "address")
            self.wait_until(f"the IBus engine {engine} is not known", *self.shell(f"ibus list-engine | grep -qw {engine}"))
            self.wait_until(f"IBus did not take the engine {engine}",
                            *self.shell(f'ibus engine {engine}; [ "$(ibus engine)" = {engine} ]'))
            # With no client yet, the focused context is the daemon's own: a client's is another.
            self.env["SESSION_IBUS_IDLE"] = subprocess.run(
                [os.path.join(HERE, "im-ready"), "--context"], env=self.env, capture_output=True, text=True,
                check=True).stdout.strip()
            self.env["QT_IM_MODULE"] = "ibus"
        else:
            # One group, Mozc first, on in every new text field, each with its own state:
            # fcitx5-mozc turns on in hiragana.
            os.makedirs(os.path.join(config, "fcitx5"), exist_ok=True)
            with open(os.path.join(config, "fcitx5", "profile"), "w") as profile:
                profile.write("[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=mozc\n[Groups/0/Items/0]\n"
                              "Name=keyboard-us\nLayout=\n[Groups/0/Items/1]\nName=mozc\nLayout=\n[GroupOrder]\n0=Default\n")
            with open(os.path.join(config, "fcitx5", "config"), "w") as behaviour:
                behaviour.write("[Behavior]\nActiveByDefault=True\nShareInputState=No\n")
            self.parts.start("fcitx5", ["fcitx5", "--disable=all", "--enable=dbus,dbusfrontend,xcb,keyboard,mozc,classicui"],
                             "fcitx5.log")
            # On the bus before it is asked anything: a question to a name nobody owns yet would
            # have the bus start another fcitx5, with a desktop's settings.
            self.wait_until("fcitx5 did not come on the bus", *self.on_bus("org.fcitx.Fcitx5"))
            self.wait_until("fcitx5 does not answer", "fcitx5-remote")
            self.wait_until("fcitx5 has no Mozc", *self.shell(
                "dbus-send --session --print-reply --dest=org.fcitx.Fcitx5 /controller "
                'org.fcitx.Fcitx.Controller1.InputMethodGroupInfo string:Default | grep -q \'string "mozc"\''))
            self.env["QT_IM_MODULE"] = "fcitx"
        self.env.update(SESSION_IM=im, SESSION_IM_READY=os.path.join(HERE, "im-ready"))

    def start_accessibility_bus(self):
        # The accessibility bus that screen readers listen on, and programs told to speak to it always.
        self.parts.start("the accessibility bus", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], "a11y.log")
        self.wait_until("the accessibility bus did not start", *self.shell(
            "dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | grep -q unix"))
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"

    def start_sound(self):
        socket = self.path("pulse.sock")
        pulse = self.parts.start("PulseAudio", [
            "pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n", "--use-pid-file=no",
            "-F", os.path.join(HERE, "null-sink.pa"),
            f"--load=module-native-protocol-unix socket={socket} auth-anonymous=1"], "pulse.log")
        self.env.update(SESSION_PULSE_PID=str(pulse.pid), PULSE_SERVER=f"unix:{socket}")
        self.wait_until("PulseAudio did not start", "pactl", "info")

    def start_orca(self):
        # One Orca a user: a second one refuses to start, and Orca's --replace would end the player's.
        if succeeds(["pgrep", "-u", str(os.getuid()), "-x", "orca"], self.env):
            raise Failed("an Orca of this user is running already; Orca allows one a user")
        # speech-dispatcher with a configuration of the session's own, where speech-dispatcher
        # looks for a user's (so that a client's start of one on demand would find it too, and be
        # turned away): espeak-ng alone, into the sound server's null sink, on a socket of the
        # session's own.
        speechd = os.path.join(self.env["XDG_CONFIG_HOME"], "speech-dispatcher")
        os.makedirs(os.path.join(speechd, "modules"), exist_ok=True)
        shutil.copy("/etc/speech-dispatcher/modules/espeak-ng.conf", os.path.join(speechd, "modules"))
        with open(os.path.join(speechd, "speechd.conf"), "w") as conf:
            conf.write('AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\nDefaultModule espeak-ng\n'
                       'AudioOutputMethod "pulse"\nDisableAutoSpawn\n')
        socket = self.path("speechd.sock")
        self.env["SPEECHD_ADDRESS"] = f"unix_socket:{socket}"
        self.parts.start("speech-dispatcher", [
            "speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", speechd, "--communication-method",
            "unix_socket", "--socket-path", socket, "--log-dir", self.folder, "--log-level", "2"], "speechd.out")
        self.wait_until("speech-dispatcher did not start", "test", "-S", socket)
        # It has spoken once espeak-ng has played the text into the sink.
        self.wait_until("speech-dispatcher did not speak", "timeout", "10", "spd-say", "--wait", "ready", seconds=30)

        # Orca writes each utterance to its debug log as it speaks it, a line "SPEECH OUTPUT:
        # '...'", and Orca loads a user's customizations from its settings' folder as it starts:
        # these (orca-customizations.py) make that log line-buffered, so that a copy of its lines
        # of speech is the record of what Orca has spoken so far, and give its signal handlers a
        # turn.
        speech, log = self.path("orca-speech.txt"), self.path("orca-debug.txt")
        self.env.update(SESSION_ORCA_SPEECH=speech, SESSION_ORCA_LOG=log)
        open(speech, "w").close()
        open(log, "w").close()
        orca_settings = os.path.join(self.env["HOME"], ".local", "share", "orca")
        os.makedirs(orca_settings, exist_ok=True)
        shutil.copy(os.path.join(HERE, "orca-customizations.py"), orca_settings)
        follow = self.parts.start("Orca's debug log", ["tail", "-n", "+1", "-F", log], stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL)
        with open(speech, "w") as record:
            self.parts.start("Orca's speech log", ["grep", "--line-buffered", "-o", "SPEECH OUTPUT: .*"],
                             stdin=follow.stdout, stdout=record)
        follow.stdout.close()
        self.orca = self.parts.start("Orca", ["orca", f"--debug-file={log}"], "orca.log")

        # Orca listens once it has said it is on and gone into its event loop (Orca 43 and 47
        # name that loop differently).
        def orca_ready():
            if self.orca.poll() is not None:
                return False
            with open(speech, errors="replace") as spoken, open(log, errors="replace") as debug:
                return (any(line.startswith("SPEECH OUTPUT: ") for line in spoken)
                        and any("ORCA: Starting ATSPI registry" in line or "ORCA: Starting Atspi main event loop" in line
                                for line in debug))
        try:
            wait_for("Orca", orca_ready, 60, between=lambda _: time.sleep(0.1), fail=True)
        except TimedOut:
            raise Failed("Orca did not start") from None

    def stop(self):
        # Orca's first SIGTERM begins an orderly shutdown, and a second one makes it quit should
        # that hang. Where the program it last spoke for is gone, Orca's shutdown stumbles over it
        # and Orca ends itself with SIGKILL.
        if self.orca is not None and self.orca.poll() is None:
            self.orca.terminate()
            try:
                self.orca.wait(3)
            except subprocess.TimeoutExpired:
                self.orca.terminate()
        self.parts.stop()

    def tell_logs(self):
        for name in sorted(os.listdir(self.folder)):
            log = self.path(name)
            if name.endswith(".log") and os.path.getsize(log) > 0:
                print(f"--- {log}", file=sys.stderr)
                with open(log, errors="replace") as text:
                    sys.stderr.write(text.read())

    def tell_ended(self):
        """A failed command is told which parts of its session had ended under it, how, and what
        each said: a desktop taken from under a test is not the game's fault."""
        for name, status, log in self.parts.ended():
            print(f"session: {name} had ended, status {status}", file=sys.stderr)
            if log is not None and os.path.getsize(log) > 0:
                with open(log, errors="replace") as text:
                    sys.stderr.write("".join(text.readlines()[-20:]))


def run_checked_in(command, env):
    subprocess.run(command, env=env, check=True, stdin=subprocess.DEVNULL)


def run_session(asked, command, folder, env):
    """The command's exit status, in a session started in folder with env as its start."""
    # A home of its own: IBus keeps its address there, and nothing touches the real one.
    home = os.path.join(folder, "home")
    env.update(HOME=home, XDG_RUNTIME_DIR=os.path.join(folder, "run"), XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"), QT_QPA_PLATFORM="xcb")
    env.pop("WAYLAND_DISPLAY", None)
    os.makedirs(home, exist_ok=True)
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
    os.chmod(env["XDG_RUNTIME_DIR"], 0o700)
    session = Session(folder, env)
    try:
        try:
            session.start_x()
            if asked["wm"]:
                start_window_manager(asked["wm"], session.parts, folder, env)
            if asked["registrar"]:
                session.start_registrar()
            # What is started from here on keeps its settings in files of the session's own.
            env["GSETTINGS_BACKEND"] = "keyfile"
            if asked["im"]:
                session.start_input_method(asked["im"])
            if asked["a11y"]:
                session.start_accessibility_bus()
            if asked["sound"]:
                session.start_sound()
            if asked["orca"]:
                session.start_orca()
        except (Failed, TimedOut, RuntimeError, subprocess.CalledProcessError) as problem:
            print(f"session: {problem}", file=sys.stderr)
            session.tell_ended()
            session.tell_logs()
            return 1
        try:
            status = exit_status(subprocess.run(command, env=env).returncode)
        except OSError as problem:
            print(f"session: {command[0]}: {problem.strerror}", file=sys.stderr)
            status = 127 if isinstance(problem, FileNotFoundError) else 126
        if status != 0:
            session.tell_ended()
        return status
    finally:
        session.stop()


def bus_daemon(parts):
    """A session bus of the session's own, started as a part: its address."""
    bus = parts.start("the session bus", ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                      stdout=subprocess.PIPE, stderr=None, text=True)
    address = bus.stdout.readline().strip()
    bus.stdout.close()
    if not address:
        raise Failed("the session bus did not start")
    return address


def main(arguments):
    try:
        asked, command = parse(arguments)
        if asked["wm"] and asked["wm"] not in WINDOW_MANAGERS:
            # As the session would have found once its X server was up.
            raise Failed(f"no window manager named {asked['wm']}")
    except Refused as problem:
        print(f"session: {problem}", file=sys.stderr)
        return 2
    except Failed as problem:
        print(f"session: {problem}", file=sys.stderr)
        return 1
    if needs_nobody(asked):
        reopen_as_nobody(arguments, command)
    # A session bus of its own, so that nothing on it belongs to another test. What the bus starts
    # on demand (a portal, a keyring, a desktop's helpers, an engine's server) is no child of the
    # session's and may outlive the bus, holding the caller's output open: everything started
    # here carries a mark in its environment, and whatever still carries it when the session is
    # over is ended.
    mark = Mark("SESSION_MARK")
    folder = tempfile.mkdtemp()
    env = dict(os.environ, SESSION_DIR=folder, **mark.environ())
    for left in ("DBUS_SESSION_BUS_PID", "DBUS_SESSION_BUS_WINDOWID", "DBUS_STARTER_ADDRESS", "DBUS_STARTER_BUS_TYPE"):
        env.pop(left, None)
    # Ended from outside, the session still ends whole.
    signal.signal(signal.SIGTERM, lambda number, _: sys.exit(128 + number))
    bus = Parts(folder, env)
    try:
        try:
            env["DBUS_SESSION_BUS_ADDRESS"] = bus_daemon(bus)
        except Failed as problem:
            print(f"session: {problem}", file=sys.stderr)
            return 1
        return run_session(asked, command, folder, env)
    finally:
        bus.stop()
        mark.end_carriers()
        # The document portal mounts a file system in the session's runtime folder.
        portal = os.path.join(folder, "run", "doc")
        if os.path.ismount(portal):
            if not succeeds(["fusermount3", "-u", "-z", portal], env):
                succeeds(["umount", "-l", portal], env)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
