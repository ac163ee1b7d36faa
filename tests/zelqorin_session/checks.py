"""The checks of one test: each failure told as it happens, and the test's status at the end."""
import sys


class Checks:
    """Failures of the checks made so far. name starts each line told; with tell_passes, the checks
    that hold are told too, on stdout; say, if given, tells instead (a test that stamps its lines)."""

    def __init__(self, name, *, tell_passes=False, say=None):
        self.name = name
        self.tell_passes = tell_passes
        self.say = say
        self.failures = []

    def check(self, condition, message):
        """condition, as given; a failure unless it holds."""
        if not condition:
            self.failures.append(message)
            if self.say is not None:
                self.say("FAIL:", message)
            else:
                print(f"{self.name}: FAIL: {message}", file=sys.stderr, flush=True)
        elif self.tell_passes:
            print(f"{self.name}: ok: {message}", flush=True)
        return condition

    def fail(self, message):
        self.check(False, message)

    @property
    def status(self):
        return 1 if self.failures else 0

    def finish(self, summary):
        """Ends the test: with summary on stdout where every check held, with status 1 otherwise."""
        if not self.failures:
            print(f"{self.name}: {summary}")
        else:
            print(f"{self.name}: {len(self.failures)} check(s) failed", file=sys.stderr)
        sys.exit(self.status)
