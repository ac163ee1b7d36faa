"""The mark that every process of a session carries in its environment, and the end of whatever still carries it."""
import os
import signal
import time


class Mark:
    """NAME=value, a value no other session has. What a session starts carries it, and so does what
    those start in turn (what a bus starts on demand, what forks into the background), though none
    of them may be a child of the session's: whatever still carries it at the end is ended."""

    def __init__(self, name, value=None):
        self.name = name
        self.value = value if value is not None else os.urandom(12).hex()

    def environ(self):
        return {self.name: self.value}

    def carried_by(self, pid):
        try:
            with open(f"/proc/{pid}/environ", "rb") as environ:
                return f"{self.name}={self.value}".encode() in environ.read().split(b"\0")
        except OSError:
            return False  # gone, or another user's

    def carriers(self):
        """The processes that carry it, but for this one."""
        return [int(entry) for entry in os.listdir("/proc")
                if entry.isdigit() and int(entry) != os.getpid() and self.carried_by(entry)]

    def end_carriers(self, seconds=5):
        """Asks each carrier to end, and kills those that have not within seconds."""
        for sig in (signal.SIGTERM, signal.SIGKILL):
            left = self.carriers()
            for pid in left:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            end = time.monotonic() + seconds
            while left and time.monotonic() < end:
                time.sleep(0.05)
                left = self.carriers()
            if not left:
                return
