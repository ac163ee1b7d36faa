"""Waiting for something to become so, for a while: the one way every test waits."""
import subprocess
import sys
import time


class TimedOut(Exception):
    """What was waited for never came, or something it needed ended first."""


def wait_for(what, predicate, seconds=5, *, between=None, ignoring=(), watching=(), seen=None, fail=False):
    """predicate()'s first true value, tried until seconds have passed.

    between(seconds) passes the time between tries (a test that serves a main loop pumps it);
    exceptions of the kinds in ignoring count as not yet (a server still starting does not answer);
    once a process in watching has ended, nothing more will come. Where it never comes, fail=True
    raises TimedOut, telling what seen() says it saw; otherwise it is told on stderr and the value
    is None, for the caller to decide."""
    end = time.monotonic() + seconds
    pause = between or time.sleep
    while True:
        try:
            value = predicate()
        except ignoring:
            value = None
        if value:
            return value
        ended = next((process for process in watching if process.poll() is not None), None)
        if ended is not None:
            problem = f"{ended.args[0]} ended, status {ended.returncode}, while waiting for {what}"
        elif time.monotonic() > end:
            saw = seen() if seen is not None else None
            problem = f"timed out waiting for {what}" + (f", having seen {saw}" if saw else "")
        else:
            pause(0.01)
            continue
        if fail:
            raise TimedOut(problem)
        print(problem, file=sys.stderr)
        return None


def succeeds(command, env=None):
    """Whether the command succeeds, its output unseen."""
    return subprocess.run(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


def wait_until_succeeds(what, command, seconds=10, env=None):
    """Until the command succeeds, tried each tenth of a second; TimedOut, saying what, if it never does."""
    try:
        wait_for(what, lambda: succeeds(command, env), seconds, between=lambda _: time.sleep(0.1), fail=True)
    except TimedOut:
        raise TimedOut(what) from None
