"""The X server of a session: Xvfb, on a display it picks itself.

As a command, for shell scripts (python3 -m zelqorin_session.xserver FILE): starts one, writes
its display's number to FILE once it takes clients, and runs until told to end (SIGTERM or
SIGINT), when the server ends with it; the server's output goes where the command's goes."""
import ctypes
import os
import select
import signal
import subprocess
import sys
import time

PR_SET_PDEATHSIG = 1


def _end_with_parent():
    # A server whose starter was killed outright would run on, holding its display.
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class XServer:
    """Xvfb at 1024 × 768 in 24 bits, listening on no TCP port. It picks a free display itself and
    writes its number to a descriptor as it starts taking clients; it does not reset as its last
    client leaves, which would turn the next one away."""

    def __init__(self, start, seconds=10):
        """start(command, **popen) starts the server's process (a session's parts start it, to end
        it in turn, with its log)."""
        readable, writable = os.pipe()
        try:
            command = ["Xvfb", "-displayfd", str(writable), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"]
            self.process = start(command, pass_fds=(writable,))
        finally:
            os.close(writable)
        number = b""
        end = time.monotonic() + seconds
        with os.fdopen(readable, "rb", buffering=0) as told:
            while not number.endswith(b"\n") and time.monotonic() < end:
                if not select.select([told], [], [], 0.1)[0]:
                    continue
                chunk = told.read(16)
                if not chunk:
                    break  # the server ended, or closed the descriptor without a word
                number += chunk
        if not number.strip().isdigit():
            self.process.kill()
            self.process.wait()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number.decode().strip()


def serve(ready):
    def start(command, **popen):
        return subprocess.Popen(command, stdin=subprocess.DEVNULL, preexec_fn=_end_with_parent, **popen)
    try:
        server = XServer(start)
    except RuntimeError as problem:
        print(problem, file=sys.stderr)
        return 1
    signal.signal(signal.SIGTERM, lambda *_: server.process.terminate())
    signal.signal(signal.SIGINT, lambda *_: server.process.terminate())
    with open(ready + ".new", "w") as file:
        file.write(server.display[1:] + "\n")
    os.replace(ready + ".new", ready)
    server.process.wait()
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: python3 -m zelqorin_session.xserver FILE")
    sys.exit(serve(sys.argv[1]))
