#!/usr/bin/python3
# script/bench's measurements: the game and the floor, started in turns on the X server in DISPLAY,
# timed by what reaches that server, and one table of the figures with the ratios of the two.
import json
import math
import os
import random
import select
import statistics
import struct
import subprocess
import sys
import time

from Xlib import X, XK, display
from Xlib.ext import damage, xtest

# The beeps sound while the time left is in these spans of a 4 s countdown, given as seconds gone.
BEEPS = [(1.0, 1.1), (2.0, 2.1), (3.0, 3.1)]
# A beep that holds up the loop shows in the gap that starts in its span or just after.
BEEP_REACH = 0.02
LONGEST_ANSWER = ("0123456789" * 3277)[:32767]
# Launches a round gives each program for its start-up alone, without the clock tracer, which is
# the bench's and not the program's: its loading and its file are on every traced start-up path.
# One start-up swings by a third from the next, so a round takes several.
STARTUPS = 10
COUNTDOWNS = 3
RESAMPLINGS = 1000


def boot_seconds():
    return time.clock_gettime(time.CLOCK_BOOTTIME)


def f32(x):
    """x rounded to single precision, as the game keeps its times."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def day_offset():
    """Seconds since local midnight less the boot-time clock, as the game's clock adds them."""
    wall, boot = time.time(), boot_seconds()
    local = time.localtime(wall)
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + wall % 1 - boot


def game_time_up(start, limit, offset):
    """The boot-time instant at which the game's own arithmetic first finds less than a hundredth
    left: start truncated to hundredths and kept in single precision as TI, each reading in single
    precision, time up once trunc(SEIGEN - (now - TI) x 100) reaches 0."""
    ti = f32(math.trunc((start + offset) * 100) / 100)
    seigen = f32(limit * 100)

    def up(t):
        elapsed = f32(f32(t + offset) - ti)
        return math.trunc(f32(seigen - f32(elapsed * 100))) <= 0
    low, high = start, start + limit + 0.1
    while high - low > 1e-6:
        middle = (low + high) / 2
        low, high = (low, middle) if up(middle) else (middle, high)
    return high


def cpu_and_switches(pid):
    """Seconds on a processor and context switches, over every thread of the process so far."""
    cpu = switches = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                cpu += int(f.read().split()[0])
            with open(f"/proc/{pid}/task/{task}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return cpu / 1e9, switches


def peak_rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        return next(int(line.split()[1]) for line in f if line.startswith("VmHWM"))


class Design:
    """The window as the build's design.json gives it: where its client area stands on the
    screen, and where the bench clicks in it and watches it draw."""

    # An option is clicked on its mark, which stands this far in from its left.
    MARK = 6

    def __init__(self, path):
        with open(path, encoding="utf-8") as file:
            design = json.load(file)
        area = design["form"]["clientArea"]
        self.client = (area["left"], area["top"])
        self.controls = {control["name"]: control for control in design["controls"]}

    def rect(self, name):
        control = self.controls[name]
        return control["left"], control["top"], control["width"], control["height"]

    def centre(self, name):
        x, y, w, h = self.rect(name)
        return x + w // 2, y + h // 2

    def mark(self, name):
        x, y, _, h = self.rect(name)
        return x + self.MARK, y + h // 2


class Screen:
    """The bench's own connection: it clicks and types through XTEST and watches what is drawn."""

    def __init__(self, design):
        self.design = design
        self.d = display.Display()
        self.root = self.d.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.d.damage_query_version()
        self.d.sync()

    def events(self, until):
        """Yields (arrival time, event) for each event before the monotonic time until."""
        while True:
            while self.d.pending_events():
                yield time.monotonic(), self.d.next_event()
            left = until - time.monotonic()
            if left <= 0:
                return
            select.select([self.d.fileno()], [], [], left)

    def click(self, x, y):
        """Clicks at (x, y) of the client area; the time the button came up."""
        client = self.design.client
        xtest.fake_input(self.d, X.MotionNotify, x=client[0] + x, y=client[1] + y)
        xtest.fake_input(self.d, X.ButtonPress, 1)
        self.d.sync()
        xtest.fake_input(self.d, X.ButtonRelease, 1)
        self.d.sync()
        return time.monotonic()

    def paste(self):
        control = self.d.keysym_to_keycode(XK.XK_Control_L)
        v = self.d.keysym_to_keycode(XK.XK_v)
        for kind, code in ((X.KeyPress, control), (X.KeyPress, v), (X.KeyRelease, v), (X.KeyRelease, control)):
            xtest.fake_input(self.d, kind, code)
        self.d.sync()


def overlaps(area, rect, menu):
    x, y, w, h = rect
    y += menu
    return area.x < x + w and x < area.x + area.width and area.y < y + h and y < area.y + area.height


class Program:
    """One run of the game or the floor, from exec to its window up. With the clock tracer, the run
    is watched further: its clock readings are noted and what it draws is reported."""

    def __init__(self, screen, exe, clock_trace=None, trace=None):
        self.screen = screen
        self.trace = trace
        env = dict(os.environ)
        if clock_trace:
            env.update(LD_PRELOAD=clock_trace, ZELQORIN_BENCH_CLOCK_TRACE=trace)
            # A new file each run: emptying the last one's would cost the start-up its pages.
            if os.path.exists(trace):
                os.remove(trace)
        started = time.monotonic()
        self.process = subprocess.Popen([exe], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = None
        for arrived, event in screen.events(started + 10):
            if event.type == X.MapNotify and self.owns(event.window):
                self.window = event.window
                self.startup = arrived - started
                break
        if self.window is None:
            self.end()
            sys.exit(f"bench: {exe} showed no window")
        if clock_trace:
            self.menu = self.window.get_geometry().height - 274
            self.damage = self.window.damage_create(damage.DamageReportRawRectangles)
            self.damage_event = screen.d.extension_event.DamageNotify

    def owns(self, window):
        pid = window.get_full_property(self.screen.d.intern_atom("_NET_WM_PID"), X.AnyPropertyType)
        return pid is not None and pid.value[0] == self.process.pid

    def drawn(self, rect, after, seconds):
        """The arrival of the first frame that draws into rect after the time given, or None."""
        for arrived, event in self.screen.events(after + seconds):
            if (event.type == self.damage_event and event.drawable.id == self.window.id and arrived >= after
                    and overlaps(event.area, rect, self.menu)):
                return arrived
        return None

    def settle(self, seconds=0.3):
        """Lets what is being drawn be drawn, and drops its events."""
        for _ in self.screen.events(time.monotonic() + seconds):
            pass

    def clock_readings(self):
        with open(self.trace, "rb") as f:
            data = f.read()
        count = min(struct.unpack_from("<Q", data)[0], (len(data) - 8) // 8)
        return [n / 1e9 for n in struct.unpack_from(f"<{count}Q", data, 8)]

    def end(self):
        self.process.kill()
        self.process.wait()


def start_reading(readings, clicked_boot):
    """The reading a round starts from: the last of those the press of START brought, before the
    first tick a millisecond on."""
    after = [t for t in readings if t >= clicked_boot]
    return max(t for t in after if t - after[0] < 0.0008)


def startups(screen, exes, order):
    """Each program's start-ups and its peak RSS, the programs launched in turns, so that both meet
    the machine as it is that minute: its speed wanders from one minute to the next."""
    figures = {name: {"startup": []} for name in order}
    for launch in range(STARTUPS):
        for name in order if launch % 2 == 0 else order[::-1]:
            program = Program(screen, exes[name])
            figures[name]["startup"].append(program.startup * 1000)
            if launch == 0:
                program.settle(1.0)
                figures[name]["rss"] = peak_rss_kb(program.process.pid)
            program.end()
            program.settle(0.2)
    return figures


class Run:
    """One traced run of a program: its clock readings noted and what it draws watched, its
    figures gathered in steps that the two programs' runs take in turns."""

    def __init__(self, screen, exe, time_up_rule, clock_trace, trace, x_pid):
        self.screen = screen
        self.time_up_rule = time_up_rule
        self.x_pid = x_pid
        self.program = Program(screen, exe, clock_trace, trace)
        self.boot_less_monotonic = boot_seconds() - time.monotonic()
        self.figures = {key: [] for key in ("cpu", "x_cpu", "wakeups", "gap_beep", "gap_quiet", "late", "late_own")}
        self.program.settle(1.0)

    def come_forward(self):
        """Raises the window over the other run's, which it covers exactly, and lets it be drawn."""
        self.program.window.configure(stack_mode=X.Above)
        self.screen.d.sync()
        self.program.settle(0.3)

    def countdown(self):
        """A countdown of 4 s: 6 digits at normal, the first in a window new to the round, the
        others after a round judged."""
        screen, program = self.screen, self.program
        design = screen.design
        if self.figures["cpu"]:
            screen.click(*design.centre("Command2"))
        else:
            screen.click(*design.mark("Option1(5)"))
        program.settle(0.3)
        before = cpu_and_switches(program.process.pid), cpu_and_switches(self.x_pid)
        clicked_boot = boot_seconds()
        clicked = screen.click(*design.centre("Command1"))
        ended = program.drawn(design.rect("Label1"), clicked + 3.7, 2)
        after = cpu_and_switches(program.process.pid), cpu_and_switches(self.x_pid)
        if ended is None:
            sys.exit("bench: a program did not end its countdown")
        span = ended - clicked
        self.figures["cpu"].append((after[0][0] - before[0][0]) * 1000 / span * 4)
        self.figures["x_cpu"].append((after[1][0] - before[1][0]) * 1000 / span * 4)
        self.figures["wakeups"].append((after[0][1] - before[0][1]) / span)
        readings = program.clock_readings()
        start = start_reading(readings, clicked_boot)
        ticks = [t for t in readings if start <= t <= start + 4.0]
        gaps = [(b - a, a - start) for a, b in zip(ticks, ticks[1:])]
        beeping = [any(lo <= at < hi + BEEP_REACH for lo, hi in BEEPS) for _, at in gaps]
        self.figures["gap_beep"].append(max(g for (g, _), b in zip(gaps, beeping) if b) * 1000)
        self.figures["gap_quiet"].append(max(g for (g, _), b in zip(gaps, beeping) if not b) * 1000)

    def verdict(self):
        """The longest answer the box takes, pasted in, then judged."""
        screen, program = self.screen, self.program
        design = screen.design
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=LONGEST_ANSWER.encode(), check=True)
        program.settle(0.2)
        screen.click(*design.centre("Text1"))
        program.settle(0.2)
        screen.paste()
        program.settle(1.0)
        pressed = screen.click(*design.centre("Command2"))
        judged = program.drawn(design.rect("Label2"), pressed, 2)
        self.figures["verdict"] = (judged - pressed) * 1000 if judged else float("nan")

    def short_round(self):
        """A round of 1 s, 3 digits at hard: how late the time is up."""
        screen, program = self.screen, self.program
        design = screen.design
        if not self.figures["late"]:
            screen.click(*design.mark("Option2(2)"))
            screen.click(*design.mark("Option1(6)"))
            program.settle(0.2)
        clicked_boot = boot_seconds()
        clicked = screen.click(*design.centre("Command1"))
        # Label1 is emptied in the frame that shows 0.00, and is drawn into by nothing before it.
        zero = program.drawn(design.rect("Label1"), clicked + 0.5, 2)
        if zero is None:
            sys.exit("bench: a program did not end a short round")
        start = start_reading(program.clock_readings(), clicked_boot)
        self.figures["late"].append((zero - (start + 1.0 - self.boot_less_monotonic)) * 1000)
        self.figures["late_own"].append((zero - (self.time_up_rule(start, 1.0) - self.boot_less_monotonic)) * 1000)


def summary(values):
    return statistics.median(values), min(values), max(values)


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def main():
    game, floor, clock_trace, rounds, design = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
    x_pid = int(os.environ["SESSION_X_PID"])
    screen = Screen(Design(design))
    offset = day_offset()
    time_up_rules = {
        "game": lambda start, limit: game_time_up(start, limit, offset),
        # The floor counts in double precision from its exact start.
        "floor": lambda start, limit: start + limit - 0.01,
    }
    # Twenty short rounds or more for each program, spread over its runs.
    short_rounds = -(-20 // rounds)
    steps = [Run.countdown] * COUNTDOWNS + [Run.verdict] + [Run.short_round] * short_rounds
    exes = {"game": game, "floor": floor}
    traces = {name: f"/tmp/zelqorin-bench-{os.getpid()}-{name}.trace" for name in exes}
    runs = {"game": [], "floor": []}
    try:
        for i in range(rounds):
            # Interleaved, each first in turn, so that neither always meets a warmer machine.
            order = ("game", "floor") if i % 2 == 0 else ("floor", "game")
            round_figures = startups(screen, exes, order)
            # Both programs run at once, one window over the other, and take each step in turns:
            # a step's figures from the two are seconds apart, not the length of a whole run.
            traced = {}
            try:
                for name in order:
                    traced[name] = Run(screen, exes[name], time_up_rules[name], clock_trace, traces[name], x_pid)
                for k, step in enumerate(steps):
                    for name in order if k % 2 == 0 else order[::-1]:
                        traced[name].come_forward()
                        step(traced[name])
            finally:
                for run in traced.values():
                    run.program.end()
            for name in order:
                round_figures[name].update(traced[name].figures)
                runs[name].append(round_figures[name])
            print(f"bench: round {i + 1} of {rounds} done", file=sys.stderr)
    finally:
        for trace in traces.values():
            if os.path.exists(trace):
                os.remove(trace)

    rows = [
        ("startup, exec to window mapped (ms)", "startup"),
        ("peak RSS 1 s after (kB)", "rss"),
        ("CPU of the program, 4 s countdown (ms)", "cpu"),
        ("CPU of the X server, same (ms)", "x_cpu"),
        ("wake-ups of the program (per s)", "wakeups"),
        ("longest tick gap, beeping (ms)", "gap_beep"),
        ("longest tick gap, silent (ms)", "gap_quiet"),
        ("longest answer, press to verdict (ms)", "verdict"),
    ]
    def figures(name, key):
        # Start-up and the countdowns come several to a round: all of them count.
        return [v for run in runs[name] for v in (run[key] if isinstance(run[key], list) else [run[key]])]

    print(f"{'':40} {'game: median [min, max]':>28} {'floor: median [min, max]':>28}")
    for title, key in rows:
        cells = []
        for name in ("game", "floor"):
            med, low, high = summary(figures(name, key))
            cells.append(f"{med:10.1f} [{low:.1f}, {high:.1f}]")
        print(f"{title:40} {cells[0]:>28} {cells[1]:>28}")
    # The design's time is up once less than a hundredth is left, so "0.00" is due before the
    # round's start plus its limit; the second row is timed from the instant the program's own
    # arithmetic first finds less than a hundredth left.
    for key, title in (("late", "time-up: 0.00 shown - (start + limit)"), ("late_own", "  the same - its own time-up instant")):
        late = {name: figures(name, key) for name in runs}
        cells = [f"{percentile(late[n], 50):.2f} / {percentile(late[n], 99):.2f} / {max(late[n]):.2f}" for n in ("game", "floor")]
        print(f"{title:40} {cells[0]:>28} {cells[1]:>28}")
    print(f"  (p50 / p99 / max of {len(late['game'])} rounds, ms)")

    # One figure of either program swings by a tenth or more from the next, on this kind of
    # machine, so each ratio comes with the range that resampling the figures gives it.
    resample = random.Random(0)

    def ratio(key):
        game_figures, floor_figures = figures("game", key), figures("floor", key)
        spread = sorted(
            statistics.median(resample.choices(game_figures, k=len(game_figures)))
            / statistics.median(resample.choices(floor_figures, k=len(floor_figures)))
            for _ in range(RESAMPLINGS))
        low, high = spread[int(RESAMPLINGS * 0.025)], spread[int(RESAMPLINGS * 0.975) - 1]
        return f"{statistics.median(game_figures) / statistics.median(floor_figures):.2f} [{low:.2f}, {high:.2f}]"
    keys = (("startup", "startup"), ("RSS", "rss"), ("CPU", "cpu"), ("X CPU", "x_cpu"), ("wake-ups", "wakeups"),
            ("verdict", "verdict"))
    print("game ÷ floor: " + ", ".join(f"{label} {ratio(key)}" for label, key in keys))
    print(f"  (ratio of the medians [the middle 95 % of {RESAMPLINGS} resamplings of the figures])")


if __name__ == "__main__":
    main()
