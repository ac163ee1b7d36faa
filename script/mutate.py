#!/usr/bin/python3
"""Mutation testing of game/ and window/: each row of script/mutations.tsv applied in turn to a copy of the tree, the quick loop built and run on it, the survivors listed.

script/mutate [--copies N] [--jobs N] [FILTER]   runs the mutants whose id FILTER (a regular
                                                 expression) finds, all of them if none is given
script/mutate --check                            only checks that every row applies to the tree

A row's mutant is run through the quick loop, and through the tests its "also:" names.
"""

import argparse
import os
import queue
import re
import shutil
import subprocess
import sys
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TABLE = ROOT / "script" / "mutations.tsv"
WORK = ROOT / "build" / "mutate"
# The table's own check looks for the unmutated texts: in a mutant's tree it fails by design.
QUICK = ["ctest", "--preset", "quick", "--exclude-regex", "^MutationTable$", "--stop-on-failure"]
EQUIVALENT = "equivalent: "
# A mutant that only tests beyond the quick loop can see (a screen reader's bus, a window
# manager) names them: "also: <ctest regular expression> <why>".
ALSO = "also: "


class Row:
    def __init__(self, line_number, fields):
        self.line = line_number
        self.id, self.file, self.find, self.replace = fields[0], fields[1], unescape(fields[2]), unescape(fields[3])
        self.note = fields[4] if len(fields) > 4 else ""

    @property
    def equivalent(self):
        return self.note.startswith(EQUIVALENT)

    @property
    def also(self):
        words = self.note[len(ALSO):].split(maxsplit=1) if self.note.startswith(ALSO) else []
        return words[0] if len(words) == 2 else None


def unescape(text):
    # \n, \t and \\ stand for a line break, a tab and a backslash; nothing else is escaped.
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t", "\\": "\\"}.get(m.group(1), m.group(0)), text)


def read_table():
    rows, errors = [], []
    for number, line in enumerate(TABLE.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) not in (4, 5):
            errors.append(f"{TABLE.name}:{number}: {len(fields)} fields, not 4 or 5")
            continue
        rows.append(Row(number, fields))
    return rows, errors


def check(rows, tree):
    """Every row names a file of game/ or window/ in which its text occurs exactly once."""
    errors, seen = [], set()
    for row in rows:
        where = f"{TABLE.name}:{row.line}: {row.id}"
        if not re.fullmatch(r"[a-z0-9][a-z0-9.-]*", row.id):
            errors.append(f"{where}: an id is lower-case letters, digits, dots and dashes")
        if row.id in seen:
            errors.append(f"{where}: the id is used twice")
        seen.add(row.id)
        if not row.file.startswith(("game/", "window/")) or "/tests/" in row.file:
            errors.append(f"{where}: {row.file} is not code of game/ or window/")
        if row.note and not (row.equivalent and len(row.note) > len(EQUIVALENT)) and not row.also:
            errors.append(f"{where}: the last field is empty, \"{EQUIVALENT}<reason>\" or \"{ALSO}<tests> <reason>\"")
        if row.find == row.replace:
            errors.append(f"{where}: the replacement is the text itself")
        path = tree / row.file
        if not path.is_file():
            errors.append(f"{where}: no file {row.file}")
            continue
        count = path.read_text(encoding="utf-8").count(row.find)
        if count != 1:
            errors.append(f"{where}: the text to find occurs {count} times in {row.file}, not once")
    return errors


def tree_files():
    # The working tree as it stands, edits not yet committed included; build trees left out.
    listed = subprocess.run(["git", "-C", str(ROOT), "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            check=True, capture_output=True).stdout
    return [name for name in listed.decode().split("\0") if name and (ROOT / name).is_file()]


def sync(copy, files):
    """Makes the copy's sources those of the working tree, writing only the files that differ, so
    that its build tree rebuilds no more than it must."""
    wanted = set(files)
    for name in files:
        source, target = ROOT / name, copy / name
        data = source.read_bytes()
        if not target.is_file() or target.read_bytes() != data:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(data)
            shutil.copymode(source, target)
    for top, dirs, names in os.walk(copy):
        here = Path(top)
        if here == copy:
            dirs[:] = [d for d in dirs if d != "build"]
        for name in names:
            if (here / name).relative_to(copy).as_posix() not in wanted:
                (here / name).unlink()


def run(command, cwd, log):
    with open(log, "w", encoding="utf-8") as out:
        return subprocess.run(command, cwd=cwd, stdout=out, stderr=subprocess.STDOUT).returncode == 0


def failed_tests(log):
    text = Path(log).read_text(encoding="utf-8", errors="replace")
    names = re.findall(r"^\s*\d+ - (\S+)", text.split("The following tests FAILED:")[-1], re.M)
    if names:
        return names
    timeouts = re.findall(r"Test\s+#\d+: (\S+) \.+\*+Timeout", text)
    return timeouts or ["the quick loop"]


class Copy:
    def __init__(self, index, jobs, timeout):
        self.dir = WORK / f"copy-{index}"
        self.jobs, self.timeout = jobs, timeout
        self.log = WORK / f"copy-{index}.log"

    def build(self):
        if not (self.dir / "build" / "dev" / "CMakeCache.txt").is_file():
            if not run(["cmake", "--preset", "dev"], self.dir, self.log):
                return False
        return run(["cmake", "--build", "--preset", "dev", "-j", str(self.jobs)], self.dir, self.log)

    def test(self, also=None):
        if not run(QUICK + ["-j", str(self.jobs), "--timeout", str(self.timeout)], self.dir, self.log):
            return False
        return also is None or run(["ctest", "--preset", "dev", "--tests-regex", also, "--timeout", str(self.timeout)],
                                   self.dir, self.log)

    def prepare(self, files, also):
        self.dir.mkdir(parents=True, exist_ok=True)
        sync(self.dir, files)
        if not self.build():
            return f"the unmutated tree does not build: {self.log}"
        for tests in [None] + also:
            if not self.test(tests):
                return f"the unmutated tree fails its tests ({', '.join(failed_tests(self.log))}): {self.log}"
        return None

    def try_mutant(self, row):
        path = self.dir / row.file
        original = path.read_text(encoding="utf-8")
        path.write_text(original.replace(row.find, row.replace, 1), encoding="utf-8")
        try:
            if not self.build():
                shutil.copy(self.log, WORK / f"{row.id}.log")
                return "does not build", []
            if self.test(row.also):
                return "survived", []
            shutil.copy(self.log, WORK / f"{row.id}.log")
            return "killed", failed_tests(self.log)
        finally:
            path.write_text(original, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("filter", nargs="?", default="", help="a regular expression over the ids of the rows to run")
    parser.add_argument("--check", action="store_true", help="only check that every row applies to the tree")
    parser.add_argument("--copies", type=int, default=2, help="copies of the tree run side by side (2)")
    parser.add_argument("--jobs", type=int, default=2, help="build and test jobs in each copy (2)")
    parser.add_argument("--timeout", type=int, default=60, help="seconds a test of a mutant may take (60)")
    args = parser.parse_args()

    rows, errors = read_table()
    errors += check(rows, ROOT)
    if errors:
        print("\n".join(errors), file=sys.stderr)
        print(f"mutate: {TABLE.relative_to(ROOT)} does not apply to the tree: {len(errors)} errors", file=sys.stderr)
        return 1
    if args.check:
        print(f"mutate: all {len(rows)} mutations of {TABLE.relative_to(ROOT)} apply to the tree")
        return 0
    chosen = [row for row in rows if re.search(args.filter, row.id)]
    if not chosen:
        print(f"mutate: no id matches {args.filter!r}", file=sys.stderr)
        return 1

    started = time.monotonic()
    WORK.mkdir(parents=True, exist_ok=True)
    files = tree_files()
    copies = [Copy(i + 1, args.jobs, args.timeout) for i in range(max(1, min(args.copies, len(chosen))))]
    print(f"mutate: {len(chosen)} mutants, {len(copies)} copies of the tree in {WORK.relative_to(ROOT)}, "
          f"{args.jobs} jobs each", flush=True)
    problems = [None] * len(copies)

    def prepare(i):
        problems[i] = copies[i].prepare(files, sorted({row.also for row in chosen if row.also}))

    threads = [threading.Thread(target=prepare, args=(i,)) for i in range(len(copies))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    if any(problems):
        print("\n".join(f"mutate: {p}" for p in problems if p), file=sys.stderr)
        return 1
    print(f"mutate: the unmutated tree passes its quick loop ({time.monotonic() - started:.0f} s)", flush=True)

    todo = queue.Queue()
    for row in chosen:
        todo.put(row)
    results, lock = {}, threading.Lock()

    def work(copy):
        while True:
            try:
                row = todo.get_nowait()
            except queue.Empty:
                return
            began = time.monotonic()
            outcome, by = copy.try_mutant(row)
            with lock:
                results[row.id] = (outcome, by)
                what = f"killed by {', '.join(by)}" if outcome == "killed" else outcome
                print(f"[{len(results)}/{len(chosen)}] {row.id}: {what} ({time.monotonic() - began:.0f} s)", flush=True)

    threads = [threading.Thread(target=work, args=(copy,)) for copy in copies]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()

    # The table of every mutant run, in the table's order.
    killed = [r for r in chosen if results[r.id][0] == "killed" and not r.equivalent]
    survivors = [r for r in chosen if results[r.id][0] == "survived" and not r.equivalent]
    equivalent = [r for r in chosen if r.equivalent and results[r.id][0] == "survived"]
    wrongly_equivalent = [r for r in chosen if r.equivalent and results[r.id][0] == "killed"]
    stillborn = [r for r in chosen if results[r.id][0] == "does not build"]
    width = max(len(r.id) for r in chosen)
    print()
    print(f"{'mutant':<{width}}  {'file':<24}  outcome")
    for row in chosen:
        outcome, by = results[row.id]
        if outcome == "killed":
            outcome = "killed by " + ", ".join(by)
        if row.equivalent:
            outcome += f" ({row.note})" if outcome == "survived" else " but marked equivalent"
        print(f"{row.id:<{width}}  {row.file:<24}  {outcome}")
    scored = len(killed) + len(survivors)
    score = f"{len(killed)}/{scored} killed ({100 * len(killed) / scored:.0f} %)" if scored else "nothing scored"
    print(f"\nmutate: {score}, {len(equivalent)} equivalent, {len(stillborn)} that do not build; "
          f"{len(chosen)} mutants in {time.monotonic() - started:.0f} s")
    if survivors:
        print("survivors: " + " ".join(r.id for r in survivors))
    for row in wrongly_equivalent:
        print(f"mutate: {row.id} is marked equivalent but a test tells it apart", file=sys.stderr)
    for row in stillborn:
        print(f"mutate: {row.id} does not build: {WORK.relative_to(ROOT)}/{row.id}.log", file=sys.stderr)
    return 1 if survivors or wrongly_equivalent or stillborn else 0


if __name__ == "__main__":
    sys.exit(main())
