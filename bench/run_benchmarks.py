#!/usr/bin/env python3
"""Whole-program benchmarks of tallybox beside the sqlite3 shell.

Every program runs in an 80x25 pseudo-terminal, the way a user meets it.
The runs of tallybox, the sqlite3 shell and a static C program that only
prints one line and waits (the floor any terminal program stands on) are
interleaved, so that a change in the machine's load touches all of them
alike; each figure is the median of the runs.

A program counts as waiting for the user when it sleeps in a read, poll or
select, every typed byte has been taken from the terminal and its output has
been read: that moment ends each timed step.

Measured: start-up to the first prompt, also in a terminal that answers no
question; the echo of one key typed in line input; a session on a full
file (301 records of 255 characters in 21 fields): load, sort numeric and
alphabetic, search, sum, count, save, end; the same work in the sqlite3
shell, both in wall time and in the CPU time the kernel charged to the
process; peak resident memory (/usr/bin/time -v);
the write() calls per painted frame (strace); the bytes that LIST of all
records sends, beside the text of the screen it leaves. The sqlite3 shell's
start-up and session run twice: on a database in memory, and on a new file
database with sqlite3's defaults, which keeps its data durable as tallybox
does.

    python3 bench/run_benchmarks.py [--binary build/tallybox] [--runs 20]
"""

import argparse
import fcntl
import os
import random
import re
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROWS, COLS = 25, 80
RECORDS, FIELDS, RECORD_LENGTH = 301, 21, 255
SEARCH_TEXT = "QX"  # in field 3 of a few records
COUNT_TEXT = "ZQ"   # somewhere in a few records

# x86-64 system calls a program waiting for a key sleeps in.
WAITING_CALLS = {0, 7, 23, 270, 271}  # read, poll, select, pselect6, ppoll


# ---------------------------------------------------------------- the files

def full_file_values():
    """301 records of 21 values, 255 characters each with the separators:
    field 1 an amount, field 2 a name, the rest text."""
    rng = random.Random(12)
    letters = "ABCDEFGHIJKLMNOPRSTUVWY"
    records = []
    for i in range(RECORDS):
        values = ["%d.%02d" % (rng.randrange(100000), rng.randrange(100)),
                  "%s %s" % ("".join(rng.choice(letters) for _ in range(5)),
                             "".join(rng.choice(letters) for _ in range(7)))]
        for j in range(3, FIELDS + 1):
            values.append("".join(rng.choice(letters) for _ in range(10)))
        if i % 30 == 7:
            values[2] = values[2][:4] + SEARCH_TEXT + values[2][6:]
        if i % 40 == 11:
            values[10] = values[10][:3] + COUNT_TEXT + values[10][5:]
        used = sum(len(v) + 1 for v in values)
        values[-1] += "".join(rng.choice(letters) for _ in range(RECORD_LENGTH - used))
        assert sum(len(v) + 1 for v in values) == RECORD_LENGTH
        records.append(values)
    return records


def field_names():
    return ["AMOUNT", "NAME"] + ["TEXT%d" % j for j in range(3, FIELDS + 1)]


def write_data_files(folder, records):
    """FULL.TBX for tallybox and full.tsv for the sqlite3 shell."""
    defs = "".join("%-10s,%s~" % (name, "N" if j == 0 else "A") for j, name in enumerate(field_names()))
    lines = ["FULL.TBX,FULL FILE", " %d  %d  10 " % (RECORDS, FIELDS), '"%s"' % defs]
    lines += ['"%s"' % "".join(v + "~" for v in values) for values in records]
    with open(os.path.join(folder, "FULL.TBX"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode() + b"\x1a")
    with open(os.path.join(folder, "full.tsv"), "w") as f:
        for values in records:
            f.write("\t".join(values) + "\n")


FLOOR_C = r"""
#include <unistd.h>
int main(void) {
    static const char line[] = "ready> ";
    char c;
    write(1, line, sizeof line - 1);
    return read(0, &c, 1) < 0;
}
"""


# The floor of a key echo: a program that raw-reads each key and writes it
# straight back, so that its echo is the pseudo-terminal's round trip and
# the machine's scheduling, and nothing of a program's own work.
ECHO_FLOOR_C = r"""
#include <termios.h>
#include <unistd.h>
int main(void) {
    static const char line[] = "ready> ";
    struct termios t;
    char c;
    tcgetattr(0, &t);
    t.c_lflag &= ~(ICANON | ECHO);
    tcsetattr(0, TCSANOW, &t);
    write(1, line, sizeof line - 1);
    while (read(0, &c, 1) == 1 && c != '\n')
        if (c != 0x7f) write(1, &c, 1);
    return 0;
}
"""


def build_c(folder, name, source_text):
    source = os.path.join(folder, name + ".c")
    binary = os.path.join(folder, name)
    with open(source, "w") as f:
        f.write(source_text)
    subprocess.run(["cc", "-O2", "-static", "-o", binary, source], check=True)
    return binary


def build_floor(folder):
    return build_c(folder, "floor", FLOOR_C)


# ------------------------------------------------------- the screen it shows

ESCAPE = re.compile(r"\x1b(\[[?>]?[0-9;]*[ -/]*[@-~]|[()][0-9A-Za-z]|[=>78DEM]|\]\d*;[^\x07]*\x07)")


class Screen:
    """The 80x25 picture that the bytes a program writes leave on an xterm:
    enough of one for the sequences curses and readline send, the switch to
    the alternate screen and back, and the cursor position reports asked
    for (kept in `reports`)."""

    def __init__(self):
        self.cells = [[" "] * COLS for _ in range(ROWS)]
        self.row = self.col = 0
        self.top, self.bottom = 0, ROWS - 1
        self.last = " "
        self.reports = []
        self.normal = None  # the normal screen and cursor, while the alternate one shows

    def text(self):
        return "\n".join("".join(line).rstrip() for line in self.cells).rstrip("\n")

    def _scroll(self, n, top=None):
        top = self.top if top is None else top
        for _ in range(n):
            del self.cells[top]
            self.cells.insert(self.bottom, [" "] * COLS)

    def _scroll_down(self, n, top=None):
        top = self.top if top is None else top
        for _ in range(n):
            del self.cells[self.bottom]
            self.cells.insert(top, [" "] * COLS)

    def _put(self, ch):
        if self.col >= COLS:
            self.col = 0
            self._line_feed()
        self.cells[self.row][self.col] = ch
        self.col += 1
        self.last = ch

    def _line_feed(self):
        if self.row == self.bottom:
            self._scroll(1)
        elif self.row < ROWS - 1:
            self.row += 1

    def feed(self, data):
        text = data.decode("utf-8", "replace")
        i = 0
        while i < len(text):
            ch = text[i]
            if ch == "\x1b":
                m = ESCAPE.match(text, i)
                if not m:
                    break
                self._escape(m.group(1))
                i = m.end()
                continue
            if ch == "\r":
                self.col = 0
            elif ch == "\n":
                self._line_feed()
            elif ch == "\b":
                self.col = max(0, min(self.col, COLS - 1) - 1)
            elif ch == "\t":
                self.col = min(COLS - 1, (self.col // 8 + 1) * 8)
            elif ch >= " ":
                self._put(ch)
            i += 1

    def _switch(self, alternate):
        if alternate and self.normal is None:
            self.normal = (self.cells, self.row, self.col)
            self.cells = [[" "] * COLS for _ in range(ROWS)]
        elif not alternate and self.normal is not None:
            self.cells, self.row, self.col = self.normal
            self.normal = None

    def _escape(self, seq):
        if seq == "M":
            if self.row == self.top:
                self._scroll_down(1)
            else:
                self.row = max(0, self.row - 1)
            return
        if seq in ("D", "E"):
            self._line_feed()
            if seq == "E":
                self.col = 0
            return
        if seq in ("[?1049h", "[?1049l"):
            self._switch(seq.endswith("h"))
            return
        if seq == "[6n":
            self.reports.append("\x1b[%d;%dR" % (self.row + 1, min(self.col, COLS - 1) + 1))
            return
        if not seq.startswith("[") or seq[1:2] in "?>":
            return
        final, params = seq[-1], seq[1:-1]
        args = [int(p) if p else 0 for p in params.split(";")] if params else []
        n = args[0] if args and args[0] else 1
        if final in "Hf":
            self.row = min(ROWS, max(1, args[0] if args and args[0] else 1)) - 1
            self.col = min(COLS, max(1, args[1] if len(args) > 1 and args[1] else 1)) - 1
        elif final == "d":
            self.row = min(ROWS, n) - 1
        elif final == "G":
            self.col = min(COLS, n) - 1
        elif final == "A":
            self.row = max(0, self.row - n)
        elif final == "B":
            self.row = min(ROWS - 1, self.row + n)
        elif final == "C":
            self.col = min(COLS - 1, self.col + n)
        elif final == "D":
            self.col = max(0, min(self.col, COLS - 1) - n)
        elif final == "K":
            mode = args[0] if args else 0
            line = self.cells[self.row]
            start, end = {0: (self.col, COLS), 1: (0, self.col + 1), 2: (0, COLS)}[mode]
            for c in range(start, min(end, COLS)):
                line[c] = " "
        elif final == "J":
            mode = args[0] if args else 0
            if mode == 0:
                self._escape("[K")
                rows = range(self.row + 1, ROWS)
            elif mode == 1:
                rows = range(0, self.row + 1)
            else:
                rows = range(ROWS)
            for r in rows:
                self.cells[r] = [" "] * COLS
        elif final == "X":
            for c in range(self.col, min(COLS, self.col + n)):
                self.cells[self.row][c] = " "
        elif final == "b":
            for _ in range(n):
                self._put(self.last)
        elif final == "r":
            self.top = (args[0] if args and args[0] else 1) - 1
            self.bottom = (args[1] if len(args) > 1 and args[1] else ROWS) - 1
            self.row = self.col = 0
        elif final == "S":
            self._scroll(n)
        elif final == "T":
            self._scroll_down(n)
        elif final == "L" and self.top <= self.row <= self.bottom:
            self._scroll_down(n, self.row)
        elif final == "M" and self.top <= self.row <= self.bottom:
            self._scroll(n, self.row)
        elif final == "@":
            line = self.cells[self.row]
            line[self.col:] = ([" "] * n + line[self.col:])[:COLS - self.col]
        elif final == "P":
            line = self.cells[self.row]
            line[self.col:] = (line[self.col + n:] + [" "] * n)[:COLS - self.col]


# ------------------------------------------------------------- a pty run

class Run:
    """One program in its own 80x25 pseudo-terminal."""

    def __init__(self, argv, folder, wrapper=(), answering=True):
        self.answering = answering
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": folder,
               "TERM": "xterm-256color", "LANG": "C.UTF-8", "TALLYBOX_PRINTER": os.devnull}
        self.output = bytearray()
        self.started = time.perf_counter()
        # Started without code run between fork and exec, so that the
        # script's own process is not copied (vfork): that copy was charged
        # to the program's CPU time, about 2.5 ms for every program. In a
        # session of its own, without a controlling terminal, which none of
        # the programs measured needs.
        self.proc = subprocess.Popen(list(wrapper) + list(argv), stdin=slave, stdout=slave, stderr=slave,
                                     cwd=folder, env=env, start_new_session=True)
        self.slave = slave
        self.pid = self.proc.pid
        self.last_byte = self.started
        self.status = None
        self.rusage = None
        self.reported = 0
        self.typed = self.read_before_typing = 0

    def _drain(self, timeout):
        r, _, _ = select.select([self.master], [], [], timeout)
        if not r:
            return False
        try:
            chunk = os.read(self.master, 65536)
        except OSError:
            return False
        if chunk:
            self.output += chunk
            self.last_byte = time.perf_counter()
            if b"\x1b[6n" in chunk and self.answering:
                self._report_positions()
        return bool(chunk)

    def _report_positions(self):
        """Answers the cursor position reports asked for, as the terminal
        would; the screen is rebuilt from the start, which is short while
        programs ask (at start-up)."""
        screen = Screen()
        screen.feed(bytes(self.output))
        for answer in screen.reports[self.reported:]:
            os.write(self.master, answer.encode())
        self.reported = len(screen.reports)

    def _target_pids(self):
        """The program itself, or the one a wrapper (time, strace) started."""
        try:
            with open("/proc/%d/task/%d/children" % (self.pid, self.pid)) as f:
                kids = [int(p) for p in f.read().split()]
        except OSError:
            kids = []
        return kids or [self.pid]

    def _bytes_read(self):
        """What the program has read so far, from the kernel's count."""
        total = 0
        for pid in self._target_pids():
            try:
                with open("/proc/%d/io" % pid) as f:
                    total += int(re.search(r"rchar: (\d+)", f.read()).group(1))
            except (OSError, AttributeError):
                pass
        return total

    def _waiting(self):
        unread = struct.unpack("i", fcntl.ioctl(self.slave, termios.FIONREAD, b"\0\0\0\0"))[0]
        if unread:
            return False
        # Typed bytes may not have reached the terminal's side yet (the
        # kernel passes them on later, on a loaded machine many ms later):
        # until the program has read as many, it has not taken them.
        if self._bytes_read() - self.read_before_typing < self.typed:
            return False
        for pid in self._target_pids():
            try:
                with open("/proc/%d/syscall" % pid) as f:
                    call = f.read().split()
            except PermissionError:
                sys.exit("cannot read /proc/%d/syscall: the kernel keeps it from this user" % pid)
            except OSError:
                return False
            if not call or call[0] == "running" or int(call[0]) not in WAITING_CALLS:
                return False
            # Asleep in it, not merely stopped inside it by a busy machine
            # (a poll that returns at once, the read of a file).
            try:
                with open("/proc/%d/stat" % pid) as f:
                    state = f.read().rsplit(")", 1)[1].split()[0]
            except (OSError, IndexError):
                return False
            if state != "S":
                return False
        return True

    def settle(self, limit=30.0):
        """Waits until the program waits for the user; the time of the last
        byte it wrote on the way."""
        deadline = time.perf_counter() + limit
        while time.perf_counter() < deadline:
            if self._drain(0.0002):
                continue
            if self.proc.poll() is not None:
                break
            if self._waiting():
                # Bytes already written may still be on their way through the pty.
                while self._drain(0.003):
                    pass
                if self._waiting():
                    return self.last_byte
        if self.proc.poll() is None:
            raise RuntimeError("no prompt within %.0f s; screen so far:\n%s" % (limit, self.screen_text()))
        return self.last_byte

    def type(self, text):
        self.read_before_typing = self._bytes_read()
        self.typed = len(text.encode())
        self.sent = time.perf_counter()
        os.write(self.master, text.encode())

    def wait_end(self, limit=30.0):
        deadline = time.perf_counter() + limit
        exit_fd = os.pidfd_open(self.pid)
        while time.perf_counter() < deadline:
            r, _, _ = select.select([self.master, exit_fd], [], [], 0.01)
            if self.master in r:
                self._drain(0)
            if exit_fd not in r:
                continue
            ended = time.perf_counter()
            os.close(exit_fd)
            pid, status, usage = os.wait4(self.pid, 0)
            if pid:
                self.proc.returncode = os.waitstatus_to_exitcode(status)
                self.rusage = usage
                while self._drain(0.001):
                    pass
                self.close()
                return ended
        os.close(exit_fd)
        self.proc.kill()
        raise RuntimeError("program did not end")

    def close(self):
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass

    def screen_text(self):
        screen = Screen()
        screen.feed(bytes(self.output))
        return screen.text()


# ------------------------------------------------------------- workloads

TALLYBOX_SESSION = [
    ("2", "ENTER FILE NAME FOR INPUT:"),
    ("FULL\r", "records used."),
    ("SORT\r", "Enter FIELD NUMBER to be SORTED?"),
    ("1\r", "END OF SORT"),
    ("SORT\r", "Enter FIELD NUMBER to be SORTED?"),
    ("2\r", "LAST WORD"),
    ("N\r", "END OF SORT"),
    ("SEARCH\r", "Enter FIELD # to be compared?"),
    ("3\r", "PRINTER?"),
    ("N", "Enter EXPRESSION to be compared"),
    (SEARCH_TEXT + "\r", SEARCH_TEXT),
    ("SUM\r", "Enter FIELD # to be summed?"),
    ("1\r", "ALL RECORDS?"),
    ("Y\r", "SUM OF AMOUNT"),
    ("COUNT\r", "COUNT - ENTER STRING TO SEARCH FOR?"),
    (COUNT_TEXT + "\r", "RECORDS MATCHED."),
    ("SAVE\r", "Enter FILENAME for FILE being SAVED"),
    ("OUT\r", "(COMMAND):"),
    ("END\r", None),
]


def whole_record(columns):
    return "||'~'||".join(columns) + "||'~'"


def sqlite_session():
    cols = ["f%d" % j for j in range(1, FIELDS + 1)]
    create = "CREATE TABLE t(f1 REAL, %s);" % ", ".join(c + " TEXT" for c in cols[1:])
    return [
        (".mode tabs\n", None),
        (create + "\n", None),
        (".import full.tsv t\n", None),
        ("CREATE TABLE by_amount AS SELECT * FROM t ORDER BY f1;\n", None),
        ("CREATE TABLE by_name AS SELECT * FROM t ORDER BY f2;\n", None),
        ("SELECT * FROM t WHERE f3 LIKE '%%%s%%';\n" % SEARCH_TEXT, SEARCH_TEXT),
        ("SELECT sum(f1) FROM t;\n", None),
        ("SELECT count(*) FROM t WHERE %s LIKE '%%%s%%';\n" % (whole_record(cols), COUNT_TEXT), None),
        (".output full.sql\n", None),
        (".dump t\n", None),
        (".output stdout\n", None),
        (".quit\n", None),
    ]


# The sqlite3 shell on a database in memory, and on a file database with
# sqlite3's defaults (its journal, and the disk synced at each commit): a
# peer that keeps its data durable, as tallybox does with its rescue file and
# SAVE. Each run of the file database starts on a new file, removed after it.
SQLITE_DATABASE = "session.db"
SQLITE_PEERS = (("sq", ["sqlite3"], "sqlite3"),
                ("sqf", ["sqlite3", SQLITE_DATABASE], "sqlite3 on a file database"))


def remove_database(folder):
    """Removes the file database and its journal, where a run left them."""
    for suffix in ("", "-journal", "-wal", "-shm"):
        try:
            os.remove(os.path.join(folder, SQLITE_DATABASE + suffix))
        except FileNotFoundError:
            pass


def check(run, expected, step):
    if expected and expected not in run.screen_text():
        raise RuntimeError("after %r the screen lacks %r:\n%s" % (step, expected, run.screen_text()))


def start_up(argv, folder, quit_keys):
    """Seconds from the start to the first prompt drawn."""
    run = Run(argv, folder)
    drawn = run.settle()
    run.type(quit_keys)
    run.wait_end()
    remove_database(folder)
    return drawn - run.started


def silent_start_up(argv, folder, quit_keys, prompt):
    """Seconds from the start to the first prompt drawn, in a terminal that
    answers no question (a serial line, a minimal emulator). A program that
    waits for an answer waits like one waiting for the user: the prompt
    must be on the screen."""
    run = Run(argv, folder, answering=False)
    deadline = time.perf_counter() + 30
    drawn = run.settle()
    while prompt not in run.screen_text():
        if time.perf_counter() > deadline:
            raise RuntimeError("no prompt in a silent terminal; screen so far:\n%s" % run.screen_text())
        drawn = run.settle()
    run.type(quit_keys)
    run.wait_end()
    return drawn - run.started


def cpu_seconds(run):
    """User and system time of the ended program, from the kernel's
    accounting of the process (wait4)."""
    return run.rusage.ru_utime + run.rusage.ru_stime


def against(ratio, goal, at_most=True):
    """A figure's ratio and how it stands against its goal."""
    met = ratio <= goal if at_most else ratio < goal
    return "%.2fx (goal <= %.2gx: %.2f of it, %s)" % (ratio, goal, ratio / goal, "met" if met else "missed")


def echo(argv, folder, prompt_keys, keys=20):
    """Median seconds and bytes of the echo of one key typed in line input."""
    run = Run(argv, folder)
    run.settle()
    for k in prompt_keys:
        run.type(k)
        run.settle()
    times, sizes = [], []
    for _ in range(keys):
        before = len(run.output)
        run.type("X")
        drawn = run.settle()
        times.append(drawn - run.sent)
        sizes.append(len(run.output) - before)
    return run, statistics.median(times), statistics.median(sizes)


def session(argv, folder, steps, wrapper=()):
    """Seconds the program spends on the work: its start-up and every step
    from the keys typed to the last byte drawn (or its end), leaving out
    the waits that tell that it is done."""
    run = Run(argv, folder, wrapper)
    spent = [("start-up", run.settle() - run.started)]
    for keys, expected in steps:
        run.type(keys)
        if keys in ("END\r", ".quit\n"):
            spent.append((keys, run.wait_end() - run.sent))
            remove_database(folder)
            return run, spent
        spent.append((keys, run.settle() - run.sent))
        check(run, expected, keys)
    raise RuntimeError("the session did not end")


def tallybox_echo(binary, folder):
    run, seconds, size = echo([binary], folder, ["2", "FULL\r"])
    run.type("\x7f" * 20 + "END\r")
    run.wait_end()
    return seconds, size


def floor_echo(binary, folder):
    run, seconds, size = echo([binary], folder, [])
    run.type("\n")
    run.wait_end()
    return seconds, size


def sqlite_echo(folder):
    run, seconds, size = echo(["sqlite3"], folder, [])
    run.type("\x7f" * 20 + ".quit\n")
    run.wait_end()
    return seconds, size


def list_bytes(binary, folder):
    """Bytes sent for LIST of all records, and the text of the screen left."""
    run = Run([binary], folder)
    run.settle()
    for keys in ("2", "FULL\r", "LIST\r"):
        run.type(keys)
        run.settle()
    before = len(run.output)
    run.type("A\r")
    run.settle()
    sent = len(run.output) - before
    text = run.screen_text()
    check(run, "( %d )" % RECORDS, "LIST")
    run.type("END\r")
    run.wait_end()
    return sent, len(text.encode())


def history_pages(binary, folder, pages=10):
    """After LIST of all records (a full history of 2,000 lines): the median
    seconds and bytes of one PgUp page, the text of a page, and whether
    PgDn as often brought back the live screen exactly."""
    run = Run([binary], folder)
    run.settle()
    for keys in ("2", "FULL\r", "LIST\r", "A\r"):
        run.type(keys)
        run.settle()
    live = run.screen_text()
    times, sizes, text = [], [], 0
    for _ in range(pages):
        before = len(run.output)
        run.type("\x1b[5~")
        drawn = run.settle()
        check(run, "-- history: lines ", "PgUp")
        times.append(drawn - run.sent)
        sizes.append(len(run.output) - before)
        text = len(run.screen_text().encode())
    for _ in range(pages):
        run.type("\x1b[6~")
        run.settle()
    back = run.screen_text() == live
    run.type("END\r")
    run.wait_end()
    return statistics.median(times), statistics.median(sizes), text, back


def peak_memory(argv, folder, steps):
    """Peak resident set in kB, as /usr/bin/time -v reports it."""
    report = os.path.join(folder, "time.txt")
    run, _ = session(argv, folder, steps, wrapper=["/usr/bin/time", "-v", "-o", report])
    with open(report) as f:
        return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", f.read()).group(1))


def writes_per_frame(binary, folder):
    """Under strace: the write() calls of the start-up screen, of the last
    screen after the end, and the most that any one frame took."""
    trace = os.path.join(folder, "strace.txt")
    run = Run([binary], folder, wrapper=["strace", "-f", "-y", "-s", "65536", "-e", "trace=read,write", "-o", trace])
    run.settle()
    for keys, expected in TALLYBOX_SESSION:
        run.type(keys)
        if keys == "END\r":
            run.wait_end()
            break
        run.settle()
    frames, current = [], 0
    with open(trace) as f:
        for line in f:
            m = re.search(r"\b(read|write)\(\d+</dev/pts/\d+>, \"([^\"]*)", line)
            if not m:
                continue
            call, data = m.groups()
            # A question to the terminal sent on its own and its answers are
            # no frame; one sent inside a frame is part of it.
            if call == "write" and not QUESTION_ALONE.fullmatch(data):
                current += 1
            elif call == "read" and data and not re.match(r"(\\33\[\d+;\d+R)+$", data):
                frames.append(current)
                current = 0
    frames.append(current)
    # frames[0] is start-up to the first key; after the last key comes the end.
    return frames[0], frames[-1], max(frames[1:-1]) if len(frames) > 2 else frames[0]


# A write of nothing but the cursor position question and the switches and
# moves around it, as strace shows it.
QUESTION_ALONE = re.compile(r"(\\33\[[0-9;?]*[hlHn]|\\33\[[0-9;]*t)+")


def strace_summary(binary, folder):
    """strace -c of start-up to the menu and out again."""
    report = os.path.join(folder, "strace-c.txt")
    run = Run([binary], folder, wrapper=["strace", "-f", "-c", "-o", report])
    run.settle()
    run.type("0")
    run.wait_end()
    with open(report) as f:
        return f.read()


# ---------------------------------------------------------------- report

def ms(seconds):
    return "%.2f ms" % (seconds * 1000)


def beside(name, peer, tallybox, other, goal=None, show=ms, ratio=True):
    """A row of a tallybox figure beside a peer's, with their ratio: against
    its goal where it has one."""
    times = tallybox / other if other > 0 else float("inf")
    judged = (against(times, goal) if goal else "%.2fx" % times) if ratio else ""
    return ("%s, tallybox / %s" % (name, peer), "%s / %s" % (show(tallybox), show(other)), judged)


def against_peers(name, tallybox, figure, goal=None, show=ms, ratio=True):
    """A row for each sqlite3 peer, figure(peer) its figure: the goals stand
    against the shell in memory, the file database's ratio beside it plainly."""
    return [beside(name, label, tallybox, figure(peer), goal if peer == "sq" else None, show, ratio)
            for peer, _, label in SQLITE_PEERS]


# ------------------------------------------- ADD of a record (rescue file)
# After every record ADD stores, the next wait for a key first writes the
# whole store to the rescue file (new file, fsync, rename, fsync of the
# folder). Timed: Enter at the last field of a 255-character record that
# fills the file (300 records before it) until the next prompt is drawn;
# beside it, Enter at the field before, which stores and writes nothing.

def write_nearly_full_file(folder, records):
    """NEARLY.TBX: the full file without its last record."""
    with open(os.path.join(folder, "FULL.TBX"), "rb") as f:
        lines = f.read().split(b"\r\n")
    lines[0] = lines[0].replace(b"FULL.TBX", b"NEARLY.TBX")
    lines[1] = (" %d  %d  10 " % (RECORDS - 1, FIELDS)).encode()
    del lines[3 + RECORDS - 1]
    with open(os.path.join(folder, "NEARLY.TBX"), "wb") as f:
        f.write(b"\r\n".join(lines))
    return records[-1]


def add_last_record(binary, folder, values):
    """Seconds from Enter at the field before the last, and at the last
    field, to the next prompt drawn."""
    run = Run([binary], folder)
    run.settle()
    for keys, expected in (("2", "ENTER FILE NAME FOR INPUT:"), ("NEARLY\r", "records used."),
                           ("ADD\r", "( %d )" % RECORDS)):
        run.type(keys)
        run.settle()
        check(run, expected, keys)
    timed = []
    for j, value in enumerate(values):
        run.type(value)
        run.settle()
        run.type("\r")
        drawn = run.settle()
        if j >= len(values) - 2:
            timed.append(drawn - run.sent)
    check(run, "(COMMAND):", "the last field")
    run.type("END\r")
    run.wait_end()
    return timed


def add_record_rows(binary, folder, records, runs):
    values = write_nearly_full_file(folder, records)
    before, last = [], []
    for _ in range(runs):
        field, stored = add_last_record(binary, folder, values)
        before.append(field)
        last.append(stored)
    return [
        ("ADD: Enter at the last field of a 255-character record, file then full",
         ms(statistics.median(last)), "with the rescue file's fsync"),
        ("ADD: Enter at the field before it (nothing stored)", ms(statistics.median(before)), ""),
    ]

# ------------------------------------------- end of ADD of a record


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--binary", default=os.path.join(here, "..", "build", "tallybox"))
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--syscalls", action="store_true", help="print strace -c of start-up")
    parser.add_argument("--steps", action="store_true", help="print the time of each step of the sessions")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    for tool in ("sqlite3", "strace", "cc"):
        if shutil.which(tool) is None:
            sys.exit("needs %s (Debian: apt-get install sqlite3 strace gcc)" % tool)
    if not os.path.exists("/usr/bin/time"):
        sys.exit("needs /usr/bin/time (Debian: apt-get install time)")

    folder = tempfile.mkdtemp(prefix="tallybox-bench-")
    try:
        write_data_files(folder, full_file_values())
        floor = build_floor(folder)
        echo_floor = build_c(folder, "echo_floor", ECHO_FLOOR_C)
        figures = {k: [] for k in ("floor", "tb_start", "sq_start", "sqf_start", "tb_silent_start", "tb_session",
                                    "sq_session", "sqf_session", "tb_cpu", "sq_cpu", "sqf_cpu", "tb_echo",
                                    "tb_echo_bytes", "sq_echo", "sq_echo_bytes", "floor_echo")}
        step_figures = {}
        for _ in range(args.runs):
            figures["floor"].append(start_up([floor], folder, "\n"))
            figures["tb_start"].append(start_up([binary], folder, "0"))
            for name, program, _ in SQLITE_PEERS:
                figures[name + "_start"].append(start_up(program, folder, ".quit\n"))
            figures["tb_silent_start"].append(silent_start_up([binary], folder, "0", "ENTER SELECTION:"))
            for name, program, steps in [("tb", [binary], TALLYBOX_SESSION)] + [
                    (name, program, sqlite_session()) for name, program, _ in SQLITE_PEERS]:
                run, spent = session(program, folder, steps)
                figures[name + "_session"].append(sum(seconds for _, seconds in spent))
                figures[name + "_cpu"].append(cpu_seconds(run))
                for k, (keys, seconds) in enumerate(spent):
                    step_figures.setdefault((name, k, keys), []).append(seconds)
            seconds, size = tallybox_echo(binary, folder)
            figures["tb_echo"].append(seconds)
            figures["tb_echo_bytes"].append(size)
            seconds, size = sqlite_echo(folder)
            figures["sq_echo"].append(seconds)
            figures["sq_echo_bytes"].append(size)
            figures["floor_echo"].append(floor_echo(echo_floor, folder)[0])
        med = {k: statistics.median(v) for k, v in figures.items()}
        tb_rss = peak_memory([binary], folder, TALLYBOX_SESSION)
        rss = {name: peak_memory(program, folder, sqlite_session()) for name, program, _ in SQLITE_PEERS}
        list_sent, list_text = list_bytes(binary, folder)
        start_writes, end_writes, frame_writes = writes_per_frame(binary, folder)
        page_time, page_bytes, page_text, page_back = history_pages(binary, folder)
        add_rows = add_record_rows(binary, folder, full_file_values(), args.runs)

        floor_start = med["floor"]
        rows = [("start-up to the first prompt, floor (static C)", ms(floor_start), "")]
        rows += against_peers("start-up", med["tb_start"], lambda peer: med[peer + "_start"], ratio=False)
        rows += against_peers("start-up above the floor", med["tb_start"] - floor_start,
                              lambda peer: med[peer + "_start"] - floor_start, 0.25)
        rows += [("start-up in a terminal that answers nothing / answering", "%s / %s" % (
            ms(med["tb_silent_start"]), ms(med["tb_start"])), against(med["tb_silent_start"] / med["tb_start"], 2))]
        rows += against_peers("full-file session", med["tb_session"], lambda peer: med[peer + "_session"], 0.75)
        rows += against_peers("CPU time of the session (user + system)", med["tb_cpu"],
                              lambda peer: med[peer + "_cpu"], 0.4)
        rows += against_peers("full-file session above the floor", med["tb_session"] - floor_start,
                              lambda peer: med[peer + "_session"] - floor_start)
        rows += [
            ("key echo in line input, tallybox", "%s, %d bytes" % (ms(med["tb_echo"]), med["tb_echo_bytes"]),
             "goal < 0.20 ms, <= 8 bytes: %s" % (
                 "met" if med["tb_echo"] < 0.0002 and med["tb_echo_bytes"] <= 8 else "missed")),
            ("key echo, sqlite3 (readline)", "%s, %d bytes" % (ms(med["sq_echo"]), med["sq_echo_bytes"]), ""),
            ("key echo, floor (static C, echoes each key at once)", ms(med["floor_echo"]),
             "tallybox above it: %s" % ms(med["tb_echo"] - med["floor_echo"])),
        ]
        rows += against_peers("peak RSS of the session", tb_rss, rss.get, 0.75, show=lambda kb: "%d kB" % kb)
        rows += [
            ("LIST of %d records: bytes sent / text of the final screen" % RECORDS,
             "%d / %d" % (list_sent, list_text), against(list_sent / list_text, 1.2)),
            ("PgUp: a page of history after LIST, time / bytes sent / page text",
             "%s, %d / %d bytes" % (ms(page_time), page_bytes, page_text),
             "PgDn back to the live screen: %s" % ("exact" if page_back else "DIFFERS")),
            ("write() calls: start-up screen / last screen at the end / most in one frame",
             "%d / %d / %d" % (start_writes, end_writes, frame_writes),
             "goal 1 per frame: %s" % ("met" if frame_writes <= 1 else "missed")),
        ] + add_rows
        print("medians of %d interleaved runs, %s" % (args.runs, binary))
        width = max(len(r[0]) for r in rows)
        for name, value, ratio in rows:
            print("%-*s  %-24s %s" % (width, name, value, ratio))
        if args.steps:
            print("\nsteps of the session (medians):")
            labels = dict([("tb", "tallybox")] + [(peer, label) for peer, _, label in SQLITE_PEERS])
            width = max(len(label) for label in labels.values())
            for (name, _, keys), values in sorted(step_figures.items()):
                print("  %-*s %-40r %s" % (width, labels[name], keys[:40], ms(statistics.median(values))))
        if args.syscalls:
            print(strace_summary(binary, folder))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
