"""The processes a session has started, each with its name and log, and their end in the reverse order."""
import os
import signal
import subprocess


def exit_status(returncode):
    """A shell's number for how a process ended: a signal's as 128 and its number."""
    return 128 - returncode if returncode < 0 else returncode


class Parts:
    """What a session started, in order. Each part's log is a file in folder; each runs with env.
    A part is a child of the session's until the session has waited for it, so its process id is
    its own for as long as the session may signal it."""

    def __init__(self, folder, env):
        self.folder = folder
        self.env = env
        self.started = []  # (name, process, log)

    def start(self, name, command, log=None, env=None, **popen):
        """The command as a part: its output into the log named (in folder), or nowhere."""
        own_log = None
        if "stdout" not in popen:
            own_log = open(os.path.join(self.folder, log), "w") if log else None
            popen["stdout"] = own_log or subprocess.DEVNULL
            popen.setdefault("stderr", subprocess.STDOUT)
        popen.setdefault("stdin", subprocess.DEVNULL)
        try:
            process = subprocess.Popen(command, env=self.env if env is None else env, **popen)
        finally:
            if own_log is not None:
                own_log.close()  # the part's own copy is the one that counts
        self.started.append((name, process, log))
        return process

    @property
    def processes(self):
        return [process for _, process, _ in self.started]

    def forget(self, process):
        """A part the caller has ended and waited for itself."""
        self.started = [part for part in self.started if part[1] is not process]

    def stop(self, seconds=10):
        """Asks each part still running to end, the last started first (a stopped one is let go on
        first, to hear it), and kills any that has not within seconds."""
        for _, process, _ in reversed(self.started):
            if process.poll() is None:
                process.send_signal(signal.SIGCONT)
                process.terminate()
        for _, process, _ in reversed(self.started):
            try:
                process.wait(seconds)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def ended(self):
        """The parts that ended before the session was over: name, how, and the log's path or None."""
        return [(name, exit_status(process.returncode), os.path.join(self.folder, log) if log else None)
                for name, process, log in self.started if process.poll() is not None]
