"""Footprint of the real Dabrelle.exe beside a floor program, measured under Wine.

The floor program (FloorPoller.cpp) is a bare message loop with one 500 ms timer that asks
for the pointer position: the least that any program looking at the pointer twice a second
can cost. Both run in one Wine prefix and one X display (a Wine desktop with taskbar on an
Xvfb of their own, made by the end-to-end harness), are left to settle, and are then measured
over the same windows of time:

  rest   Dabrelle hidden in the tray, the pointer still
  shown  Dabrelle's main window up (through the tray callback, as a user's double click
         brings it), the pointer moved every 240 ms along the line between two points on
         the desktop, so that the pointer labels change at every tick; the floor keeps
         polling all the same

Figures read from Linux, for the Wine process of each program (the one whose command line
names its .exe):
  memory  /proc/PID/smaps_rollup: "Anonymous" (private anonymous memory), and also
          Private_Clean + Private_Dirty
  CPU     /proc/PID/task/*/schedstat, first field (nanoseconds on a CPU), summed over the
          threads, at the start and at the end of the window
  handles the system's handle table, read by bench_handle_count.exe inside the prefix

With --before, an older build of Dabrelle.exe is measured in the same run, so that a change
is seen before and after in one desktop, one prefix and beside one floor. Only one copy of
Dabrelle runs at a time (a second copy would hand over to the first and end), so the two
builds take turns: the older one first, from a folder of its own (C:\dabrelle-before), with
its rest and shown windows; then it is ended with File > Exit, and the build under test
follows with windows of the same kind. The floor runs throughout, and each build's figures
are set against the floor's over the same windows.

Before Dabrelle, reference programs are measured in the same way, one at a time beside the
same floor: ForcedFloor.exe (ForcedFloor.cpp), which is the floor linked with the system
libraries that Dabrelle imports, plus what Dabrelle must do and nothing else, chosen by words
of its command line: COM initialised and the start sound played (com, sound), screen saving
asked about at each tick (ask), a shown window whose edit field has the focus (caret) and two
labels in it that follow the pointer (labels). Each is measured in the kind of window where
Dabrelle does the same: at rest, or shown with the pointer moving. A second table gives their
figures beside the floor's over the same window, and Dabrelle's (the build under test) beside
them: what is left between Dabrelle and a reference is Dabrelle's own cost, and a reference
already far from the floor shows a cost that no Dabrelle can shed under Wine. --no-references
leaves them out.

It prints the figures and asserts nothing about time or size. It fails only on a leak: when
the private anonymous memory of the build under test grows by more than a clear margin
within a window, or its kernel handle count grows within a window (an older build's leaks
are noted, not counted).

    python3 tests/bench/footprint.py [--seconds N] [--settle N] [--before OLDER_DABRELLE_EXE]
                                     [--no-references]

    DABRELLE_BENCH_SECONDS   length of each measuring window (default 30 s; 60 to 180 s
                             by hand give steadier figures)
    DABRELLE_BENCH_SETTLE    time left to a program after its start (after the splash screen
                             for Dabrelle) before it is measured (default 6 s)
    DABRELLE_BENCH_FLOOR, DABRELLE_BENCH_FORCED_FLOOR, DABRELLE_BENCH_HANDLE_COUNT
                             the programs of this folder (default: in BUILD/tests/bench)
    DABRELLE_STRIP           the cross strip tool (default: i686-w64-mingw32-strip when found)
and the variables of tests/e2e/harness.py for the program, the driver and the build tree.
The work folder BUILD/e2e-work/footprint keeps the logs and the stripped copies.
"""

import argparse
import os
import shutil
import subprocess
import sys
import textwrap
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
import harness  # noqa: E402  (found through the path set just above)

BENCH_BUILD_DIR = harness.BUILD_DIR / "tests" / "bench"
FLOOR = Path(os.environ.get("DABRELLE_BENCH_FLOOR", BENCH_BUILD_DIR / "FloorPoller.exe"))
FORCED_FLOOR = Path(os.environ.get("DABRELLE_BENCH_FORCED_FLOOR",
                                   BENCH_BUILD_DIR / "ForcedFloor.exe"))
HANDLE_COUNT = Path(os.environ.get("DABRELLE_BENCH_HANDLE_COUNT",
                                   BENCH_BUILD_DIR / "bench_handle_count.exe"))

# The reference programs, in the order they run: a name for file names, the words of
# ForcedFloor's command line, the window they are measured in (that of Dabrelle's which does
# the same), and the row heading. Each adds to one above it, so that the rows can be told
# apart by what the words add.
REFERENCES = (
    ("libraries", (), "rest", "floor + libraries"),
    ("com-sound", ("com", "sound"), "rest", "floor + libraries + COM + start sound"),
    ("rest", ("com", "sound", "ask"), "rest",
     "floor + libraries + COM + start sound + SPI question"),
    ("ask", ("ask",), "shown", "floor + libraries + SPI question"),
    ("ask-caret", ("ask", "caret"), "shown", "floor + libraries + SPI question + focused edit"),
    ("shown", ("com", "sound", "ask", "caret", "labels"), "shown",
     "floor + libraries + COM + start sound + SPI question + focused edit + two labels"),
)
# ForcedFloor's window, when its words ask for one.
REFERENCE_WINDOW = "ForcedFloor"

# Growth within one window that counts as a leak: a rate, so that the short windows of the
# test run catch a loss at each tick as well as long ones do. Wine's heaps grow in steps of
# 64 kB and more, so a few steps are not a leak however short the window.
MEMORY_LEAK_KB_PER_MINUTE = 768
MEMORY_LEAK_KB_AT_LEAST = 256
# A handle or two may come and go with the system's own caches.
HANDLE_LEAK = 4
# Where the pointer rests, and the line along which it moves while the window is shown: on
# the desktop, clear of the top-left corner and of the main window, which comes up in the
# middle of the screen. The pointer steps along the line and starts again at its first end,
# so that it never stands where it stood a tick (two or three moves) before: going to and fro
# between the two ends would show the 500 ms timer the same end at every tick.
# The moves are not in step with the ticks: Wine answers GetCursorPos without asking the X
# server when the pointer has moved shortly before, so with a move every 250 ms each
# program's ticks fell for a whole window at one distance from the last move, and its figure
# came out high or low by chance (the floor's at 24 or at 40 ms per minute from one window to
# the next). At 240 ms the distance sweeps through every value many times in a window, the
# same way for every program.
REST_POINT = (200, 300)
MOVE_FROM, MOVE_TO = (60, 160), (340, 620)
MOVE_STEPS = 16
MOVE_INTERVAL = 0.24
MEMORY_SAMPLE_INTERVAL = 5.0

_started = time.monotonic()


def progress(what):
    print(f"[{time.monotonic() - _started:6.1f} s] {what}", flush=True)


# --- what Linux tells of a process ----------------------------------------------------------

def read_smaps_rollup(pid):
    """The kB figures of /proc/PID/smaps_rollup, by field name."""
    fields = {}
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            words = line.split()
            if len(words) == 3 and words[2] == "kB":
                fields[words[0].rstrip(":")] = int(words[1])
    return fields


def memory(pid):
    fields = read_smaps_rollup(pid)
    return {"anonymous": fields.get("Anonymous", 0),
            "private": fields.get("Private_Clean", 0) + fields.get("Private_Dirty", 0),
            "rss": fields.get("Rss", 0)}


def cpu_by_thread(pid):
    """Nanoseconds on a CPU of each thread of the process, by thread id."""
    times = {}
    task_dir = Path(f"/proc/{pid}/task")
    for task in task_dir.iterdir():
        try:
            times[task.name] = int((task / "schedstat").read_text().split()[0])
        except (OSError, IndexError, ValueError):
            pass  # the thread ended meanwhile
    return times


def cpu_delta(start, end):
    """Nanoseconds spent between two readings, and how many threads ended in between (their
    time since the first reading is lost: the kernel drops a thread's figures when it ends)."""
    total = 0
    for tid, ns in end.items():
        total += ns - start.get(tid, 0)
    return total, sum(1 for tid in start if tid not in end)


def command_line(pid):
    with open(f"/proc/{pid}/cmdline", "rb") as f:
        return f.read().replace(b"\0", b" ").decode("latin-1").strip()


def wine_process(prefix, exe_name, also=None, required=True):
    """The Linux id of the Wine process of this prefix whose command line names exe_name
    (wine runs a program in the process that the wine command started, under the loader's
    name, with the program's path as its command line); None when not required and there
    is not exactly one."""
    prefix_entry = b"WINEPREFIX=" + str(prefix).encode() + b"\0"
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                environment = f.read() + b"\0"
            words = command_line(entry).split()
            loader = os.path.basename(os.readlink(f"/proc/{entry}/exe"))
        except OSError:
            continue
        if prefix_entry not in b"\0" + environment or not words or loader.startswith("wineserver"):
            continue
        if words[0].replace("\\", "/").rsplit("/", 1)[-1].lower() == exe_name.lower():
            found.append(int(entry))
    if len(found) != 1:
        if not required:
            return None
        raise harness.HarnessError(f"expected one Wine process of {exe_name}, found {found}")
    if also is not None and found[0] != also:
        print(f"note: the Wine process of {exe_name} is {found[0]}, not the started {also}")
    return found[0]


def wineserver_process(prefix):
    prefix_entry = b"WINEPREFIX=" + str(prefix).encode() + b"\0"
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            loader = os.path.basename(os.readlink(f"/proc/{entry}/exe"))
            with open(f"/proc/{entry}/environ", "rb") as f:
                environment = b"\0" + f.read() + b"\0"
        except OSError:
            continue
        if loader.startswith("wineserver") and prefix_entry in environment:
            return int(entry)
    return None


# --- the programs and their desktop ---------------------------------------------------------

def stripped_size(exe, work, copy_name=None):
    """The size of the exe once stripped of its symbols (a stripped copy is kept in work),
    and the size as built."""
    built = exe.stat().st_size
    strip = os.environ.get("DABRELLE_STRIP") or shutil.which("i686-w64-mingw32-strip")
    copy = work / f"stripped-{copy_name or exe.name}"
    shutil.copy2(exe, copy)
    if strip and shutil.which(strip):
        subprocess.run([strip, "--strip-all", str(copy)], check=True)
    else:
        print(f"note: no strip tool; {exe.name} is measured as built")
    return copy.stat().st_size, built


class LockedDriver:
    """The desktop's driver, answering one command at a time: the pointer mover's thread and
    the main thread both talk to it, and two commands written at once would get each other's
    answers."""

    def __init__(self, driver):
        self._driver = driver
        self._lock = threading.Lock()

    def __call__(self, *words, **options):
        with self._lock:
            return self._driver(*words, **options)

    def numbers(self, *words):
        with self._lock:
            return self._driver.numbers(*words)

    def close(self):
        with self._lock:
            self._driver.close()


class Sample:
    """Memory and CPU of several processes, read one right after the other."""

    def __init__(self, pids):
        self.time = time.monotonic()
        self.cpu = {name: cpu_by_thread(pid) for name, pid in pids.items()}
        self.memory = {name: memory(pid) for name, pid in pids.items() if name in MEASURED}


# In the figures of one window, "program" is the one measured in it beside the floor: a build
# of Dabrelle or a reference program.
MEASURED = ("program", "floor")


class Window:
    """One measuring window: the readings at its start and end, memory samples within it,
    and the handle counts just outside it."""

    def __init__(self, name):
        self.name = name
        self.start = self.end = None
        self.handles_start = self.handles_end = None
        self.memory_trace = []  # (seconds from the start, the program's anonymous kB)
        self.moves = 0  # pointer moves made within the window

    @property
    def seconds(self):
        return self.end.time - self.start.time

    def cpu_ms_per_minute(self, who):
        ns, _ = cpu_delta(self.start.cpu[who], self.end.cpu[who])
        return ns / 1e6 / (self.seconds / 60)


class Build:
    """One Dabrelle.exe measured beside the floor, from a folder of its own in the prefix."""

    def __init__(self, key, title, exe, folder):
        self.key = key  # "before" or "this", for file names
        self.title = title  # the column heading
        self.who = title  # in progress lines and notes
        self.exe = exe
        self.folder = folder  # under C:\
        self.size = None
        self.process = None
        self.linux_pids = {}  # "program", "floor" and the shared processes, by name
        self.windows_pids = {}
        self.windows = []  # rest, shown
        self.label_changes = 0
        self.ending = "left running until the desktop stopped"

    def window(self, name):
        return next(w for w in self.windows if w.name == name)


class Reference(Build):
    """ForcedFloor.exe with some of its words, measured beside the floor in one window."""

    def __init__(self, key, words, window_name, title):
        super().__init__(f"reference-{key}", title, FORCED_FLOOR, "reference")
        self.name = key
        self.words = words
        self.window_name = window_name  # "rest" or "shown"
        self.who = f"reference {key}"
        self.ending = "ended after its window"

    @property
    def shows_window(self):
        return "caret" in self.words or "labels" in self.words


class Footprint:
    def __init__(self, seconds, settle, before=None, references=True):
        self.seconds = seconds
        self.settle = settle
        self.desktop = harness.Desktop("footprint")
        self.references = [Reference(*r) for r in REFERENCES] if references else []
        self.builds = []
        if before is not None:
            self.builds.append(Build("before", "before", before, "dabrelle-before"))
        # The build under test runs from the folder that the harness fills.
        self.tested = Build("this", "this build" if before is not None else "Dabrelle",
                            harness.PROGRAM, "dabrelle")
        self.builds.append(self.tested)
        self.floor_size = None
        self.notes = []

    def run(self):
        desktop = self.desktop
        progress(f"desktop on {harness.WORK_DIR / desktop.name}")
        desktop.start()
        desktop.driver = LockedDriver(desktop.driver)
        progress(f"desktop up on display {desktop.display}")
        work = desktop.work
        for build in self.builds:
            build.size = stripped_size(build.exe, work, f"{build.key}-{build.exe.name}")
        self.floor_size = stripped_size(FLOOR, work)
        if self.references:
            size = stripped_size(FORCED_FLOOR, work)
            for reference in self.references:
                reference.size = size
        floor_dir = desktop.prefix / "drive_c" / "floor"
        floor_dir.mkdir()
        floor_path = floor_dir / FLOOR.name
        shutil.copy2(FLOOR, floor_path)

        desktop.move_pointer(*REST_POINT)
        floor_log = open(work / "floor.log", "wb")
        floor = subprocess.Popen(["wine", str(floor_path)], cwd=floor_dir, env=desktop.env(),
                                 stdin=subprocess.DEVNULL, stdout=floor_log, stderr=floor_log)
        try:
            # The references first, so that the build under test still comes last and is
            # left running, as without them.
            for reference in self.references:
                self._measure_reference(reference, floor)
            for number, build in enumerate(self.builds):
                last = number == len(self.builds) - 1
                self._measure(build, floor, end_after=not last)
        finally:
            for build in self.references + self.builds:
                if build.process and build.process.poll() is None:
                    build.process.kill()
                    build.process.wait()
            if floor.poll() is None:
                floor.kill()
                floor.wait()
            floor_log.close()

    def _start(self, build):
        """Starts the build from its folder in the prefix, as the harness starts a copy."""
        desktop = self.desktop
        folder = desktop.prefix / "drive_c" / build.folder
        folder.mkdir(exist_ok=True)
        path = folder / harness.PROGRAM.name
        if not path.exists():
            shutil.copy2(build.exe, path)
        log = desktop._log(f"program-{build.key}.log")
        build.process = subprocess.Popen(["wine", str(path)], cwd=folder, env=desktop.env(),
                                         stdin=subprocess.DEVNULL, stdout=log, stderr=log)

    def _find_processes(self, build, windows_pid, exe_name, floor):
        """Finds the Windows and Linux ids of the program (whose Windows id is known), of the
        floor and of the processes they share."""
        desktop = self.desktop
        build.windows_pids["program"] = windows_pid
        build.windows_pids["floor"] = desktop.driver("wait-process", FLOOR.name, 10000)
        if not build.windows_pids["floor"]:
            raise harness.HarnessError("the floor program is not running")
        build.linux_pids["program"] = wine_process(desktop.prefix, exe_name,
                                                   also=build.process.pid)
        build.linux_pids["floor"] = wine_process(desktop.prefix, FLOOR.name, also=floor.pid)
        # What the two share and cannot be told apart in: the wineserver, the desktop's
        # process (which owns the X window that the pointer moves over) and the X server.
        shared = {"wineserver": wineserver_process(desktop.prefix),
                  "explorer": wine_process(desktop.prefix, "explorer.exe", required=False),
                  "Xvfb": desktop._xvfb.pid}
        build.linux_pids.update({name: pid for name, pid in shared.items() if pid})

    def _measure_reference(self, reference, floor):
        """Starts the reference program with its words, measures it in its one window and
        ends it, so that the next program has the desktop to itself and the floor."""
        desktop = self.desktop
        desktop.move_pointer(*REST_POINT)
        progress(f"{reference.who}: starting {FORCED_FLOOR.name} "
                 f"{' '.join(reference.words)}")
        folder = desktop.prefix / "drive_c" / reference.folder
        folder.mkdir(exist_ok=True)
        path = folder / FORCED_FLOOR.name
        if not path.exists():
            shutil.copy2(FORCED_FLOOR, path)
        log = desktop._log(f"{reference.key}.log")
        reference.process = subprocess.Popen(["wine", str(path), *reference.words], cwd=folder,
                                             env=desktop.env(), stdin=subprocess.DEVNULL,
                                             stdout=log, stderr=log)
        try:
            window = None
            if reference.shows_window:
                window = desktop.wait_window(REFERENCE_WINDOW, REFERENCE_WINDOW, timeout=30)
                windows_pid = desktop.driver("pid", window)
            else:
                windows_pid = desktop.driver("wait-process", FORCED_FLOOR.name, 10000)
            if not windows_pid:
                raise harness.HarnessError(f"{FORCED_FLOOR.name} {reference.words} is not running")
            self._find_processes(reference, windows_pid, FORCED_FLOOR.name, floor)
            progress(f"{reference.who} and the floor running; settling for "
                     f"{self.settle:.0f} s")
            time.sleep(self.settle)
            if reference.window_name == "rest":
                reference.windows.append(
                    self._window(reference, "rest", floor, window))
                return
            if window and "caret" in reference.words and desktop.driver("foreground") != window:
                # Only the foreground window's focused edit field shows a caret.
                self.notes.append(f"{reference.who}: its window is not in the "
                                  "foreground: its edit field shows no caret")
            self._shown_window(
                reference, floor, window,
                (lambda: self._check_reference_labels(reference, window))
                if "labels" in reference.words else None)
        finally:
            desktop.kill(reference.process)
            # The next reference is found by the same file name.
            harness.wait_until(
                lambda: not any(p["exe"].lower() == FORCED_FLOOR.name.lower()
                                for p in desktop.driver("processes")),
                30, what=f"{FORCED_FLOOR.name} to end")
            progress(f"{reference.who}: {reference.ending}")

    def _check_reference_labels(self, reference, window):
        # The two labels are the window's static controls; read before the window, as
        # Dabrelle's are.
        reference.label_changes = self._label_changes(
            reference.who, lambda: tuple(c["text"] for c in self.desktop.driver("children", window)
                                         if c["class"].lower() == "static"))

    def _measure(self, build, floor, end_after):
        desktop = self.desktop
        desktop.move_pointer(*REST_POINT)
        progress(f"{build.title}: starting {build.exe}")
        self._start(build)
        # The splash screen stays 4 s; then the program lives in the tray, window hidden.
        desktop.wait_window("TSplash", timeout=30)
        desktop.wait_window_gone("TSplash", timeout=30)
        main = harness.wait_until(lambda: desktop.driver("find", "TForm1", "Dabrelle"), 30,
                                  what="the main window to be made")
        if desktop.driver("visible", main):
            raise harness.HarnessError("the main window is shown after the splash screen")
        self._find_processes(build, desktop.driver("pid", main), harness.PROGRAM.name, floor)
        progress(f"{build.title} and the floor running; settling for {self.settle:.0f} s")
        time.sleep(self.settle)

        build.windows.append(self._window(build, "rest", floor, main))

        desktop.main_window()
        progress(f"{build.title}: main window shown; pointer moving")
        self._shown_window(build, floor, main, lambda: self._check_labels_follow(build, main))
        if end_after:
            self._end(build, main)

    def _shown_window(self, build, floor, window, check_labels=None):
        """Measures the shown window of a build or a reference whose window is up, with the
        pointer moving; check_labels, when given, first sees that its labels follow."""
        mover = PointerMover(self.desktop)
        mover.start()
        try:
            # The first showing paints everything and may grow the heaps: left out.
            time.sleep(3)
            if check_labels:
                check_labels()
            shown = self._window(build, "shown", floor, window, mover)
        finally:
            mover.stop()
        build.windows.append(shown)
        if mover.failure:
            raise harness.HarnessError(f"the pointer stopped moving: {mover.failure}")

    def _end(self, build, main):
        """Ends the build as the user does, with File > Exit, so that the next one starts in a
        desktop with no window or tray icon of it left; killed when that does not end it."""
        desktop = self.desktop
        try:
            desktop.open_menu(main, "alt+f")
            desktop.choose_menu_item("x")
            code = build.process.wait(timeout=30)
            build.ending = f"ended with File > Exit, exit code {code}"
        except (TimeoutError, subprocess.TimeoutExpired, harness.HarnessError) as e:
            desktop.kill(build.process)
            build.ending = f"killed: File > Exit did not end it ({e})"
            self.notes.append(f"{build.title}: {build.ending}")
        progress(f"{build.title}: {build.ending}")

    def _check_labels_follow(self, build, main):
        # Read before the window, not in it: each reading is a message that Dabrelle answers.
        labels = [self.desktop.child(main, name) for name in ("Label6", "Label7")]
        build.label_changes = self._label_changes(
            build.title, lambda: tuple(self.desktop.text(label) for label in labels))

    def _label_changes(self, who, read_texts):
        """How often the texts that read_texts() returns changed in 3 s of a moving pointer;
        a note when they did not follow the ticks."""
        shown = []
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            texts = read_texts()
            if not shown or shown[-1] != texts:
                shown.append(texts)
            time.sleep(0.1)
        # Six ticks in 3 s: the first reading and a change at each of them.
        changes = len(shown) - 1
        if changes < 4:
            self.notes.append(f"{who}: the pointer labels showed only {shown} in 3 s "
                              "while the pointer moved: they did not follow every tick")
        return changes

    def _window(self, build, name, floor, main, mover=None):
        """Measures one window; the main window is to be shown in it when the pointer moves."""
        shown = mover is not None
        window = Window(name)
        window.handles_start = self._handles(build)
        progress(f"{build.who}: {name} window, {self.seconds:.0f} s")
        moves_before = mover.moves if shown else 0
        window.start = Sample(build.linux_pids)
        deadline = window.start.time + self.seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                break
            time.sleep(min(MEMORY_SAMPLE_INTERVAL, left))
            for process, who in ((build.process, build.who), (floor, "the floor")):
                if process.poll() is not None:
                    raise harness.HarnessError(f"{who} ended during the {name} window "
                                               f"(exit code {process.returncode})")
            window.memory_trace.append(
                (time.monotonic() - window.start.time,
                 memory(build.linux_pids["program"])["anonymous"]))
        window.end = Sample(build.linux_pids)
        window.moves = (mover.moves if shown else 0) - moves_before
        window.handles_end = self._handles(build)
        progress(f"{build.who}: {name} window done")
        if main is not None and bool(self.desktop.driver("visible", main)) != shown:
            self.notes.append(f"{build.who}: the main window was "
                              f"{'hidden' if shown else 'shown'} at the end of the {name} window")
        return window

    def _handles(self, build):
        """Kernel handle counts of the program and the floor, by name; -1 where the system lists
        none. Read between the CPU readings, never within a window: it starts a Wine process."""
        pids = [build.windows_pids[who] for who in MEASURED]
        answer = subprocess.run(["wine", str(HANDLE_COUNT), *map(str, pids)],
                                env=self.desktop.env(), capture_output=True, text=True,
                                timeout=60)
        counts = {}
        for line in answer.stdout.splitlines():
            words = line.split()
            if len(words) == 2:
                counts[int(words[0])] = int(words[1])
        return {who: counts.get(build.windows_pids[who], -1) for who in MEASURED}

    # --- the report ---------------------------------------------------------------------------

    def _leaks_of(self, build):
        found = []
        for window in build.windows:
            if window.handles_start["program"] < 0 or window.handles_end["program"] < 0:
                self.notes.append(f"{build.who}: no handle counts for the {window.name} "
                                  "window: its handles are not checked")
            grown = (window.end.memory["program"]["anonymous"]
                     - window.start.memory["program"]["anonymous"])
            allowed = max(MEMORY_LEAK_KB_AT_LEAST,
                          round(MEMORY_LEAK_KB_PER_MINUTE * window.seconds / 60))
            if grown > allowed:
                found.append(f"the private anonymous memory of {build.who} grew by {grown} kB "
                             f"over the {window.name} window (more than {allowed} kB)")
            start, end = window.handles_start["program"], window.handles_end["program"]
            if start >= 0 and end - start > HANDLE_LEAK:
                found.append(f"the kernel handle count of {build.who} grew from {start} to "
                             f"{end} over the {window.name} window (more than {HANDLE_LEAK})")
        return found

    def leaks(self):
        """The leaks of the build under test; an older build's or a reference's are only
        noted."""
        for build in self.references + self.builds:
            if build is not self.tested:
                for leak in self._leaks_of(build):
                    self.notes.append(f"not counted as a failure: {leak}")
        return self._leaks_of(self.tested)

    def report(self):
        def rows_of(build):
            rest, shown = build.window("rest"), build.window("shown")
            return [
                ("stripped exe size (bytes)", build.size[0], self.floor_size[0], "{:d}"),
                ("private (anonymous) memory at rest (kB)",
                 rest.end.memory["program"]["anonymous"], rest.end.memory["floor"]["anonymous"],
                 "{:d}"),
                ("private memory at rest, Private_Clean + Private_Dirty (kB)",
                 rest.end.memory["program"]["private"], rest.end.memory["floor"]["private"],
                 "{:d}"),
                ("CPU at rest, window hidden (ms per minute)",
                 rest.cpu_ms_per_minute("program"), rest.cpu_ms_per_minute("floor"),
                 "{:.1f}"),
                ("CPU with the main window shown and the pointer labels updating "
                 "(ms per minute)",
                 shown.cpu_ms_per_minute("program"), shown.cpu_ms_per_minute("floor"),
                 "{:.1f}"),
            ]

        columns = [rows_of(build) for build in self.builds]
        heading = ["measure"]
        for build in self.builds:
            heading += [build.title, "floor", "ratio"]
        table = [tuple(heading)]
        for i, (measure, *_rest) in enumerate(columns[0]):
            row = [measure]
            for rows in columns:
                _, ours, theirs, form = rows[i]
                row += [form.format(ours), form.format(theirs), ratio(ours, theirs)]
            table.append(tuple(row))

        print()
        spans = ", ".join(f"{build.title}: rest {build.window('rest').seconds:.1f} s, shown "
                          f"{build.window('shown').seconds:.1f} s" for build in self.builds)
        print(f"Footprint under Wine, {self.seconds:.0f} s windows ({spans}):")
        if len(self.builds) > 1:
            print("each Dabrelle in turn, the older build first, in the same prefix and display, "
                  "beside the floor, which runs")
            print("throughout; each floor column is the floor over the windows of the Dabrelle "
                  "to its left.")
        print()
        print_table(table)
        print()
        print("ratio = Dabrelle / floor. Memory: /proc/PID/smaps_rollup of each program's Wine "
              "process at the end of the rest window,")
        print("  \"Anonymous\" for the private anonymous row, Private_Clean + Private_Dirty for "
              "the other (its clean pages")
        print("  move whenever another process maps the same DLL pages). CPU: "
              "/proc/PID/task/*/schedstat, first field,")
        print("  summed over the process's threads; what the wineserver and the X server do for "
              "both is in the raw figures.")
        if len(self.builds) > 1:
            before, this = self.builds[0], self.tested
            changes = []
            for name, what in (("rest", "at rest"), ("shown", "shown")):
                old = before.window(name).cpu_ms_per_minute("program")
                new = this.window(name).cpu_ms_per_minute("program")
                if old:
                    changes.append(f"CPU {what} {new:.1f} / {old:.1f} = {new / old:.2f}")
            print(f"this build / before: {'; '.join(changes)}")
        if self.references:
            self.reference_report()
        self.raw()

    def reference_report(self):
        """The reference programs' figures beside the floor's over the same window, and the
        build under test's beside each."""
        tested = self.tested
        rest, shown = tested.window("rest"), tested.window("shown")
        measures = {
            "rest": [
                ("private (anonymous) memory at rest (kB)",
                 lambda w, who: w.end.memory[who]["anonymous"], rest, "{:d}"),
                ("Private_Clean + Private_Dirty at rest (kB)",
                 lambda w, who: w.end.memory[who]["private"], rest, "{:d}"),
                ("CPU at rest (ms per minute)",
                 lambda w, who: w.cpu_ms_per_minute(who), rest, "{:.1f}"),
            ],
            "shown": [
                ("CPU shown, pointer moving (ms per minute)",
                 lambda w, who: w.cpu_ms_per_minute(who), shown, "{:.1f}"),
            ],
        }
        table = [("reference: measure", "reference", "floor", "ratio", tested.title,
                  f"{tested.title} / reference", f"{tested.title} - reference")]
        for reference in self.references:
            window = reference.window(reference.window_name)
            for measure, figure, ours_window, form in measures[reference.window_name]:
                theirs, floor = figure(window, "program"), figure(window, "floor")
                ours = figure(ours_window, "program")
                table.append((f"{reference.title}: {measure}", form.format(theirs),
                              form.format(floor), ratio(theirs, floor), form.format(ours),
                              ratio(ours, theirs), form.format(ours - theirs)))
        print()
        print(f"Reference programs under Wine, {self.seconds:.0f} s windows: {FORCED_FLOOR.name}, "
              "the floor linked with the system libraries that")
        print("Dabrelle imports (\"libraries\") plus what Dabrelle must do, each alone beside the "
              f"floor, one after the other before {tested.title},")
        print("each in a window of the kind where Dabrelle does the same (at rest, or with a "
              "window shown and the pointer moving):")
        print()
        print_table(table)
        print()
        words = "; ".join(f"{r.name}: {' '.join(r.words) or '(none)'}" for r in self.references)
        print(textwrap.fill(
            f"ratio = reference / floor, the floor over the reference's own window. "
            f"{tested.title}: its figure of the same kind from the first table; {tested.title} - "
            "reference: what it costs beyond the reference. SPI question = "
            "SPI_GETSCREENSAVEACTIVE at each tick; focused edit = a shown window whose edit "
            "field has the focus (its caret blinks); two labels = two labels in it set to the "
            "pointer's X and Y at each tick when they change. The words of "
            f"{FORCED_FLOOR.name}'s command line, by reference: {words}.",
            width=115, subsequent_indent="  "))

    def raw(self):
        programs = self.references + self.builds
        print()
        print("raw figures")
        stripped, built = self.floor_size
        print(f"  floor    {FLOOR.name}: {stripped} bytes stripped, {built} bytes as built")
        if self.references:
            stripped, built = self.references[0].size
            print(f"  references {FORCED_FLOOR}: {stripped} bytes stripped, {built} bytes as built")
        for build in programs:
            stripped, built = build.size
            what = (f"{FORCED_FLOOR.name} {' '.join(build.words)}" if build in self.references
                    else f"{build.exe}: {stripped} bytes stripped, {built} bytes as built")
            print(f"  {build.who}: {what}; Linux pid {build.linux_pids['program']}, Windows pid "
                  f"{build.windows_pids['program']}; floor Linux pid {build.linux_pids['floor']}; "
                  f"{build.ending}")
        print("  memory, kB from /proc/PID/smaps_rollup: anonymous = Anonymous, "
              "private = Private_Clean + Private_Dirty, rss = Rss")
        for build in programs:
            for window in build.windows:
                for when, sample in (("start", window.start), ("end", window.end)):
                    for who in MEASURED:
                        m = sample.memory[who]
                        name = build.who if who == "program" else who
                        print(f"    {window.name:5} {when:5} {name:19} anonymous "
                              f"{m['anonymous']:6d}  private {m['private']:6d}  "
                              f"rss {m['rss']:6d}")
                values = {kb for _, kb in window.memory_trace}
                if len(values) == 1:
                    trace = (f"{values.pop()} at all {len(window.memory_trace)} samples, every "
                             f"{MEMORY_SAMPLE_INTERVAL:.0f} s")
                else:
                    trace = ", ".join(f"{t:.0f} s {kb}" for t, kb in window.memory_trace)
                print(f"    {window.name:5} {build.who} anonymous kB within the window: {trace}")
        print("  CPU, ns on a CPU from /proc/PID/task/*/schedstat (first field, summed over "
              "threads)")
        for build in programs:
            for window in build.windows:
                print(f"    {build.who}, {window.name} window, {window.seconds:.3f} s")
                for who in build.linux_pids:
                    if who not in window.start.cpu or who not in window.end.cpu:
                        continue
                    ns, ended = cpu_delta(window.start.cpu[who], window.end.cpu[who])
                    share = "" if who in MEASURED else "  (shared by both)"
                    lost = f", {ended} thread(s) ended in the window" if ended else ""
                    name = build.who if who == "program" else who
                    print(f"      {name:19} {ns:14d} ns = "
                          f"{ns / 1e6 / (window.seconds / 60):8.1f} ms per minute, "
                          f"{len(window.end.cpu[who])} threads{lost}{share}")
        print("  kernel handles (system handle table), before and after each window")
        for build in programs:
            for window in build.windows:
                counts = "  ".join(
                    f"{build.who if who == 'program' else who} {window.handles_start[who]} -> "
                    f"{window.handles_end[who]}" for who in MEASURED)
                print(f"    {window.name:5} {counts}")
        for build in programs:
            moves = ", ".join(f"{w.moves} moves in the {w.name} window" for w in build.windows
                              if w.name == "shown")
            labels = (f"; the pointer labels changed {build.label_changes} times in the 3 s before "
                      "the window" if build not in self.references or "labels" in build.words
                      else "")
            print(f"  pointer, {build.who}: at rest at {REST_POINT}"
                  + (f"; {moves}, every {MOVE_INTERVAL * 1000:.0f} ms through {MOVE_STEPS} "
                     f"points on the line {MOVE_FROM}-{MOVE_TO}" if moves else "")
                  + labels)
        for note in self.notes:
            print(f"  note: {note}")


def ratio(ours, theirs):
    return f"{ours / theirs:.2f}" if theirs else "-"


def print_table(table):
    """Prints rows of text as a Markdown table: the first column to the left, the others,
    figures, to the right."""
    widths = [max(len(row[i]) for row in table) for i in range(len(table[0]))]

    def line(row):
        cells = [row[0].ljust(widths[0])] + [c.rjust(w) for c, w in zip(row[1:], widths[1:])]
        return "| " + " | ".join(cells) + " |"

    print(line(table[0]))
    print("|" + "|".join(["-" * (widths[0] + 2)] + ["-" * (w + 1) + ":" for w in widths[1:]])
          + "|")
    for row in table[1:]:
        print(line(row))


class PointerMover:
    """Moves the X pointer between two points at a steady pace, in a thread of its own."""

    def __init__(self, desktop):
        self._desktop = desktop
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)
        self.moves = 0
        self.failure = None  # what stopped the moves early

    def start(self):
        self._thread.start()

    def stop(self):
        self._stop.set()
        self._thread.join()

    @staticmethod
    def point(i):
        step = i % MOVE_STEPS
        return tuple(a + (b - a) * step // (MOVE_STEPS - 1) for a, b in zip(MOVE_FROM, MOVE_TO))

    def _run(self):
        next_move = time.monotonic()
        try:
            while not self._stop.is_set():
                self._desktop.move_pointer(*self.point(self.moves))
                self.moves += 1
                next_move += MOVE_INTERVAL
                self._stop.wait(max(next_move - time.monotonic(), 0))
        except (harness.HarnessError, subprocess.CalledProcessError) as e:
            # A window measured with a still pointer would pass for one with moving labels.
            self.failure = e


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seconds", type=float,
                        default=float(os.environ.get("DABRELLE_BENCH_SECONDS", 30)),
                        help="length of each measuring window (default 30)")
    parser.add_argument("--settle", type=float,
                        default=float(os.environ.get("DABRELLE_BENCH_SETTLE", 6)),
                        help="seconds left to a program to settle after its start (after the "
                             "splash screen for Dabrelle) (default 6)")
    parser.add_argument("--before", type=Path, metavar="OLDER_DABRELLE_EXE",
                        help="an older build of Dabrelle.exe, measured first in the same desktop "
                             "and beside the same floor, and printed beside this build")
    parser.add_argument("--no-references", action="store_true",
                        help="leave out the reference programs (the floor plus what Dabrelle "
                             "must do), measured before Dabrelle otherwise")
    options = parser.parse_args()
    required = [(FLOOR, "the floor program"), (HANDLE_COUNT, "the handle counter")]
    if not options.no_references:
        required.append((FORCED_FLOOR, "the reference program"))
    if options.before is not None:
        required.append((options.before, "the older build"))
    for path, what in required:
        if not path.exists():
            raise SystemExit(f"{what} is not built: {path}")
    footprint = Footprint(options.seconds, options.settle, options.before,
                          references=not options.no_references)
    try:
        footprint.run()
    finally:
        footprint.desktop.stop()
        progress("desktop stopped")
    leaks = footprint.leaks()
    footprint.report()
    for leak in leaks:
        print(f"LEAK: {leak}")
    if not leaks:
        print(f"no leak: the private memory and kernel handles of {footprint.tested.title} held "
              "steady in both windows")
    return 1 if leaks else 0


if __name__ == "__main__":
    sys.exit(main())
