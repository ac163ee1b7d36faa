# Loaded by Orca as it starts, from a session's own settings: its debug log line-buffered, and its signal handlers given a turn.
# Orca writes each utterance to that log as it speaks it, a block at a time; line by line, the
# log's lines of speech are the record of what Orca has spoken so far. And Orca waits for events
# in the toolkit's main loop, where a signal's handler in Python, its SIGTERM's among them, runs
# only when the next event comes, and after the session's command none may come: a tick a
# tenth of a second gives the handler its turn.
from gi.repository import GLib
from orca import debug

if debug.debugFile is not None:
    debug.debugFile.reconfigure(line_buffering=True)
GLib.timeout_add(100, lambda: True)
