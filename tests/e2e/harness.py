"""The world of one end-to-end test: an X display, a Wine desktop and a fresh Dabrelle.

Each test gets an Xvfb of its own, its own copy of a prepared Wine prefix (so its own
wineserver and virtual desktop with taskbar) and its own copy of Dabrelle.exe in
C:\\dabrelle, so that settings files and shortcuts never leak between tests and tests can run
in parallel. The program is driven from outside as a user would: the pointer and the keyboard
through xdotool, pictures through ImageMagick's import, and the windows read by a small Win32
driver program that runs in the same desktop (see driver/driver.cpp).

Paths come from the environment that CTest sets; when a variable is missing the usual place in
the build tree is taken, so a test file can also be run by hand, whole or one scenario:

    python3 tests/e2e/test_startup.py [SplashScreen.test_splash_screen_is_centred_without_frame]

    DABRELLE_SOURCE_DIR   the repository (default: two folders above this file)
    DABRELLE_BUILD_DIR    the win32 build tree (default: SOURCE/build/win32)
    DABRELLE_EXE          the program (default: SOURCE/build/program/bin/Dabrelle.exe, the
                          shipped one, else BUILD/bin/Dabrelle.exe)
    DABRELLE_E2E_DRIVER   the driver (default: BUILD/tests/e2e/dabrelle_e2e_driver.exe)
    DABRELLE_E2E_INSTANCE_HOLDER, DABRELLE_E2E_URL_RECORDER, DABRELLE_E2E_LAUNCHER
                          the helper programs (default: beside the driver)
    DABRELLE_E2E_KEEP     when set, the test's prefix copy is kept after the test

Each test leaves BUILD/e2e-work/CLASS.TEST/ behind: the logs of Xvfb, the driver and the
program (or its relay trace, relay.txt) and last-screen.png, the screen as the test ended.

Screen saving under Wine, as seen with Wine 8.0 and Xvfb:
  * Before a process has loaded the display driver, SPI_GETSCREENSAVEACTIVE answers from the
    registry (HKCU\\Control Panel\\Desktop ScreenSaveActive); once it has (a window, a DC,
    GetCursorPos), it answers from the X server's screen-saver setting.
  * Xvfb starts with its screen saver on. With the registry at "0" a program still sees
    "enabled" once its display driver is loaded. Only Xvfb's "-s 0" (time-out off) together
    with the registry at "0" makes every process see "disabled" from the start; with the
    registry at "1" a program sees "enabled" even under "-s 0".
  * At run time, SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, v, 0,
    SPIF_UPDATEINIFILE | SPIF_SENDCHANGE) from a process that has loaded its display driver
    switches both the X server and the registry, so a running program follows at once: the
    driver's "screensaver on|off" does this.
So a test that needs screen saving off from the start asks for screen_saving=False, which
starts Xvfb with "-s 0" and writes "0" in the registry before anything runs.

The program lives in the tray (the right end of the taskbar): main_window() brings its
window up with the tray callback of a double click. Keys typed with xdotool reach the
program only while the pointer lies over one of its windows: over the taskbar (where it is
after a click on the tray icon) or where a window has just gone (a dialog closed under it)
they are lost. So the tray menu's items are clicked, found in a picture of the open menu
(pictures.py), which is also where the marks and bold items of every menu are read, since
another process cannot read them; bring_to_front() leaves the pointer over the window.
"""

import json
import os
import select
import shutil
import subprocess
import sys
import time
import unittest
from pathlib import Path

import pictures

SOURCE_DIR = Path(os.environ.get("DABRELLE_SOURCE_DIR", Path(__file__).resolve().parents[2]))
BUILD_DIR = Path(os.environ.get("DABRELLE_BUILD_DIR", SOURCE_DIR / "build" / "win32"))
# The shipped program, built by the program preset; the win32 tree's own copy otherwise.
_SHIPPED = SOURCE_DIR / "build" / "program" / "bin" / "Dabrelle.exe"
PROGRAM = Path(os.environ.get("DABRELLE_EXE",
                              _SHIPPED if _SHIPPED.exists() else BUILD_DIR / "bin" / "Dabrelle.exe"))
DRIVER = Path(os.environ.get("DABRELLE_E2E_DRIVER",
                             BUILD_DIR / "tests" / "e2e" / "dabrelle_e2e_driver.exe"))
INSTANCE_HOLDER = Path(os.environ.get("DABRELLE_E2E_INSTANCE_HOLDER",
                                      DRIVER.parent / "dabrelle_e2e_instance_holder.exe"))
URL_RECORDER = Path(os.environ.get("DABRELLE_E2E_URL_RECORDER",
                                   DRIVER.parent / "dabrelle_e2e_url_recorder.exe"))
LAUNCHER = Path(os.environ.get("DABRELLE_E2E_LAUNCHER",
                               DRIVER.parent / "dabrelle_e2e_launcher.exe"))
PICTURES_DIR = BUILD_DIR / "e2e-pictures"
WORK_DIR = BUILD_DIR / "e2e-work"
# Made once by wineboot for every test of every build tree, then copied for each test.
TEMPLATE_PREFIX = SOURCE_DIR / "build" / "wineprefix-e2e"
WINE_FONTS_DIR = Path("/usr/share/wine/fonts")
# The file type that the stand-in for the web browser is registered for.
HTML_PROGRAM_ID = "DabrelleTestPage.html"

SCREEN_WIDTH, SCREEN_HEIGHT = 1024, 768

# Messages and style bits the tests compare with.
WM_CLOSE = 0x0010
WM_SYSCOMMAND = 0x0112
SC_SCREENSAVE = 0xF140
SC_MINIMIZE = 0xF020
WM_NCHITTEST = 0x0084
WM_LBUTTONDBLCLK = 0x0203
WM_RBUTTONUP = 0x0205
HTCAPTION, HTMINBUTTON = 2, 8
SW_SHOWMAXIMIZED, SW_SHOWMINNOACTIVE = 3, 7
# The message that the shell sends to the tray component's window, the mouse event in lParam.
TRAY_CALLBACK = 0x3A64
TRAY_WINDOW_CLASS = "TacTrayIcon"
# The tray menu's items, counted without the separators between them.
TRAY_START_SCREEN_SAVER, TRAY_RESTORE_MAIN_FORM, TRAY_EXIT = 0, 1, 2
WS_CAPTION = 0x00C00000
WS_THICKFRAME = 0x00040000
WS_MAXIMIZEBOX = 0x00010000
WS_EX_TOPMOST = 0x00000008


class HarnessError(Exception):
    pass


def wait_until(condition, timeout, interval=0.1, what="condition"):
    """Calls condition() until it returns something true; returns that, or raises on time-out."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise TimeoutError(f"gave up after {timeout} s waiting for {what}")
        time.sleep(interval)


def centre(rect):
    """The middle of a rectangle (left, top, right, bottom)."""
    left, top, right, bottom = rect
    return (left + right) // 2, (top + bottom) // 2


def template_prefix():
    """The prepared prefix (virtual desktop with taskbar), made once under a lock, and made
    anew when it is older than the installed Wine (see copy_prefix)."""
    TEMPLATE_PREFIX.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["bash", "-c", '. "$1/tools/wine-env.sh"; wine_prefix_ready "$2"', "_",
                    str(SOURCE_DIR), str(TEMPLATE_PREFIX)],
                   check=True, env=dict(os.environ, WINEDEBUG="-all"),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return TEMPLATE_PREFIX


# Wine's own programs and libraries in a prefix: 1.2 GB of the prefix's 1.3, and only ever
# read once wineboot has written them (it rewrites them in place only to bring a prefix up to
# a newer Wine, and the template is kept up to date, so a copy never needs that).
SHARED_SUFFIXES = {".dll", ".exe"}


def copy_prefix(template, prefix):
    """Copies the template prefix for one test. The programs and libraries are hard links to
    the template's: with the tests side by side, writing 1.3 GB for each took the disk most
    of a minute per test. Everything else is copied, the registry hives and the .ini files
    above all, which Wine and the tests write."""
    def link_or_copy(source, destination):
        if Path(source).suffix.lower() in SHARED_SUFFIXES:
            try:
                os.link(source, destination)
                return destination
            except OSError:
                pass  # another file system: a copy then
        return shutil.copy2(source, destination)
    shutil.copytree(template, prefix, symlinks=True, copy_function=link_or_copy)


def _quote(word):
    word = str(word)
    if word and all(c not in word for c in ' \t"\\'):
        return word
    return '"' + word.replace("\\", "\\\\").replace('"', '\\"') + '"'


class Driver:
    """One session of the driver program: one command line in, one answer line out."""

    def __init__(self, env, log):
        self._process = subprocess.Popen(["wine", str(DRIVER)], env=env, stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, stderr=log)
        self._buffer = b""

    def raw(self, *words, timeout=30):
        line = " ".join(_quote(w) for w in words) + "\n"
        self._process.stdin.write(line.encode("latin-1"))
        self._process.stdin.flush()
        return self._read_line(timeout, words[0])

    def _read_line(self, timeout, command):
        deadline = time.monotonic() + timeout
        fd = self._process.stdout.fileno()
        while b"\n" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise HarnessError(f"the driver gave no answer to {command!r} in {timeout} s")
            chunk = os.read(fd, 65536)
            if not chunk:
                raise HarnessError(f"the driver ended while answering {command!r}")
            self._buffer += chunk
        line, self._buffer = self._buffer.split(b"\n", 1)
        answer = line.decode("latin-1").rstrip("\r")
        if answer.startswith("error:"):
            raise HarnessError(f"driver: {command}: {answer}")
        return answer

    def __call__(self, *words, timeout=30):
        """Runs a command and decodes its answer: JSON, a number, or words."""
        answer = self.raw(*words, timeout=timeout)
        if answer[:1] in '"[{':
            return json.loads(answer)
        if answer.startswith("0x"):
            return int(answer, 16)
        try:
            return int(answer)
        except ValueError:
            return answer

    def numbers(self, *words):
        return [int(n) for n in self.raw(*words).split()]

    def close(self):
        if self._process.poll() is None:
            try:
                self._process.stdin.write(b"quit\n")
                self._process.stdin.flush()
                self._process.wait(timeout=5)
            except (OSError, subprocess.TimeoutExpired):
                self._process.kill()
                self._process.wait()
        for pipe in (self._process.stdin, self._process.stdout):
            try:
                pipe.close()
            except OSError:
                pass


class Desktop:
    """An Xvfb, a Wine prefix copy with its desktop, the driver, and Dabrelle once launched."""

    def __init__(self, name, screen_saving=True, screen_saver_chosen=True):
        self.name = name
        self.screen_saving = screen_saving
        self.screen_saver_chosen = screen_saver_chosen
        self.work = WORK_DIR / name
        self.prefix = self.work / "prefix"
        self.program_dir = self.prefix / "drive_c" / "dabrelle"
        self.program_path = self.program_dir / "Dabrelle.exe"
        self.display = None
        self._xvfb = None
        self._program = None
        self._programs = []  # every copy of Dabrelle started
        self._helpers = []  # the other programs started
        self._logs = []
        self.driver = None
        self.trace_path = None
        self.debug_path = None

    # --- setting up and tearing down -------------------------------------------------------

    def start(self):
        for path, what in ((PROGRAM, "the program"), (DRIVER, "the driver")):
            if not path.exists():
                raise HarnessError(f"{what} is not built: {path}")
        shutil.rmtree(self.work, ignore_errors=True)
        self.work.mkdir(parents=True)
        self._start_xvfb()
        template = template_prefix()
        copy_prefix(template, self.prefix)
        self._add_wine_fonts()
        desktop = {"ScreenSaveActive": "1" if self.screen_saving else "0"}
        if self.screen_saver_chosen:
            # Screen saving counts as on only with a screen saver chosen; it is only read,
            # never run.
            desktop["SCRNSAVE.EXE"] = "C:\\windows\\system32\\scrnsave.scr"
        self._write_registry("Control Panel\\Desktop", desktop)
        self.program_dir.mkdir()
        shutil.copy2(PROGRAM, self.program_path)
        # The driver comes first: it brings up the wineserver, the desktop and its taskbar, so
        # that a relay trace of the program holds the program's calls only.
        self.driver = Driver(self.env(), self._log("driver.log"))
        self.driver("foreground")
        wait_until(lambda: self.driver("find-visible", "Shell_TrayWnd"), 30, what="the taskbar")

    def stop(self):
        """Ends everything this desktop started; safe to call after a partial start.

        The screen as it was at the end is kept as last-screen.png in the test's work folder,
        beside the logs, to look at when a test has failed."""
        if self._xvfb and self._xvfb.poll() is None:
            subprocess.run(["import", "-window", "root", str(self.work / "last-screen.png")],
                           env=self.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if self.driver:
            self.driver.close()
        for program in self._programs + self._helpers:
            if program.poll() is None:
                program.kill()
                program.wait()
        if self.prefix.exists():
            # Ends every process of this prefix (the desktop, rundll32...) and its wineserver.
            subprocess.run(["wineserver", "-k"], env=self.env(), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            try:
                subprocess.run(["wineserver", "-w"], env=self.env(), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, timeout=30)
            except subprocess.TimeoutExpired:
                pass
        if self._xvfb and self._xvfb.poll() is None:
            self._xvfb.terminate()
            try:
                self._xvfb.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self._xvfb.kill()
                self._xvfb.wait()
        for log in self._logs:
            log.close()
        if not os.environ.get("DABRELLE_E2E_KEEP"):
            shutil.rmtree(self.prefix, ignore_errors=True)

    def _start_xvfb(self):
        # Xvfb picks a free display itself and writes its number when it is ready, so that
        # parallel tests never race for a display number.
        read_end, write_end = os.pipe()
        command = ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                   f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24", "-nolisten", "tcp"]
        if not self.screen_saving:
            command += ["-s", "0"]
        self._xvfb = subprocess.Popen(command, pass_fds=(write_end,),
                                      stdout=self._log("xvfb.log"), stderr=subprocess.STDOUT)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or not select.select([read_end], [], [], 1)[0]:
                if time.monotonic() > deadline or self._xvfb.poll() is not None:
                    os.close(read_end)
                    raise HarnessError("Xvfb did not start")
                continue
            chunk = os.read(read_end, 16)
            if not chunk:
                os.close(read_end)
                raise HarnessError("Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()

    def _add_wine_fonts(self):
        # Wine as packaged here does not find its own fonts (Marlett for the caption buttons,
        # MS Sans Serif, Tahoma), so windows would be drawn with substitutes; a prefix picks up
        # every font in its Fonts folder, so the pictures show what Windows would show.
        fonts = self.prefix / "drive_c" / "windows" / "Fonts"
        for font in WINE_FONTS_DIR.glob("*"):
            if not (fonts / font.name).exists():
                shutil.copy2(font, fonts / font.name)

    def _log(self, name):
        log = open(self.work / name, "wb")
        self._logs.append(log)
        return log

    def _write_registry(self, key, values):
        # The prefix's wineserver is not running yet, so the user hive can be extended as a
        # file: a key section added at the end is merged into the key when the hive is loaded.
        escaped_key = key.replace("\\", "\\\\")
        lines = [f"\n[{escaped_key}] {int(time.time())}"]
        for value_name, data in values.items():
            escaped = data.replace("\\", "\\\\").replace('"', '\\"')
            lines.append(f'"{value_name}"="{escaped}"')
        with open(self.prefix / "user.reg", "a", encoding="ascii") as hive:
            hive.write("\n".join(lines) + "\n")

    def env(self, winedebug="-all"):
        env = dict(os.environ)
        env.update(WINEPREFIX=str(self.prefix), DISPLAY=self.display or "", WINEDEBUG=winedebug,
                   WINEDLLOVERRIDES="mscoree,mshtml=")
        env.pop("WINESERVER", None)
        return env

    # --- the program -----------------------------------------------------------------------

    def launch(self, relay=None, show=None, file_name=None, channels=None):
        """Starts Dabrelle.exe from its own folder; this is the copy that exit_code() and
        running() speak of.

        relay: None, or the functions to trace as "dll.Function;dll.Function" (Wine's
        RelayInclude); every call of them by the program and the processes it starts is
        written to self.trace_path.
        show: None, or the show state the program is started with (SW_SHOWMINNOACTIVE...),
        as a shortcut set to run minimized or maximized passes it.
        file_name: None, or another name for the program in its folder, as a user may rename
        it: the test's copy is copied to that name first, and its settings file follows it.
        channels: None, or more of Wine's debug channels, for example "+winmm" (it names the
        sound each PlaySound plays) or "+menu" (it lists every menu item the program inserts,
        since another process cannot read its menus). What they print goes into the relay
        trace, or without one into self.debug_path.
        """
        self._program = self.start_copy(relay=relay, show=show, file_name=file_name,
                                        channels=channels)
        if relay:
            self.trace_path = self.work / "relay.txt"
        elif channels:
            self.debug_path = self.work / "debug.txt"
        return self._program

    def start_copy(self, relay=None, log_name=None, show=None, file_name=None, channels=None):
        """Starts one more copy of Dabrelle.exe from the same folder, as a user starting it
        again would; returns its process. Its output (or relay trace) goes to log_name in the
        work folder: by default relay.txt, debug.txt or program.log for the first copy, and
        copy-N.log for the next ones. The other arguments are launch()'s."""
        number = len(self._programs)
        path = self.program_path
        if file_name:
            path = self.program_dir / file_name
            shutil.copy2(self.program_path, path)
        if relay:
            subprocess.run(["wine", "reg", "add", "HKCU\\Software\\Wine\\Debug", "/v",
                            "RelayInclude", "/d", relay, "/f"], env=self.env(), check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if log_name is None:
            first = "relay.txt" if relay else "debug.txt" if channels else "program.log"
            log_name = first if number == 0 else f"copy-{number + 1}.log"
        output = self._log(log_name)
        command = ["wine", str(path)]
        if show is not None:
            # The launcher waits for the program and ends with its exit code.
            launcher = self.work / "launcher.exe"
            if not launcher.exists():
                shutil.copy2(LAUNCHER, launcher)
            command = ["wine", str(launcher), str(show), "C:\\dabrelle\\" + path.name]
        winedebug = ",".join(c for c in ("+relay" if relay else "", channels or "") if c)
        program = subprocess.Popen(command, cwd=self.program_dir, env=self.env(winedebug or "-all"),
                                   stdin=subprocess.DEVNULL, stdout=output, stderr=output)
        self._programs.append(program)
        return program

    def exit_code(self, timeout=30):
        """The program's exit code once it has ended; raises when it is still running."""
        try:
            return self._program.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise TimeoutError(f"the program was still running after {timeout} s") from None

    def running(self):
        return self._program is not None and self._program.poll() is None

    def calls(self, function, trace=None):
        """The calls of a traced function so far, as Wine writes them, for example
        '0024:Call KERNEL32.WinExec(00404050 "rundll32.exe ...",00000001) ret=004026f7'.
        trace: the trace file to read, by default that of the first copy."""
        path = self.work / trace if trace else self.trace_path
        text = path.read_text(encoding="latin-1", errors="replace")
        return [line for line in text.splitlines() if f":Call {function}(" in line]

    def wait_call(self, function, timeout=10):
        """Waits for the first traced call of the function; returns its line."""
        return wait_until(lambda: self.calls(function)[:1], timeout, what=f"a call of {function}")[0]

    # --- windows, through the driver -------------------------------------------------------

    def wait_window(self, cls, title=None, timeout=20):
        """Waits for a visible top-level window of that class (and caption)."""
        words = ["wait", cls] + ([title] if title is not None else []) + [int(timeout * 1000)]
        hwnd = self.driver(*words, timeout=timeout + 10)
        if not hwnd:
            raise TimeoutError(f"no visible {cls} window {title or ''} within {timeout} s\n"
                               + self.describe_windows())
        return hwnd

    def wait_window_gone(self, cls, title=None, timeout=20):
        words = ["wait-gone", cls] + ([title] if title is not None else []) + [int(timeout * 1000)]
        if not self.driver(*words, timeout=timeout + 10):
            raise TimeoutError(f"the {cls} window was still visible after {timeout} s")

    def visible_window(self, cls, title=None):
        return self.driver("find-visible", cls, *([title] if title is not None else []))

    def child(self, hwnd, name):
        found = self.driver("child", hwnd, name)
        if not found:
            raise HarnessError(f"no control named {name} in window {hwnd:#x}\n"
                               + json.dumps(self.driver("children", hwnd), indent=1))
        return found

    def text(self, hwnd):
        return self.driver("text", hwnd)

    def rect(self, hwnd):
        """Outer rectangle on the screen: left, top, right, bottom."""
        return tuple(self.driver.numbers("rect", hwnd))

    def wait_text(self, hwnd, expected, timeout=10):
        try:
            return wait_until(lambda: self.text(hwnd) == expected, timeout, interval=0.05)
        except TimeoutError:
            raise TimeoutError(f"the text stayed {self.text(hwnd)!r}, not {expected!r}") from None

    def main_window(self, timeout=30):
        """The main window, shown; returns it.

        After its splash screen the program lives in the tray with its main window hidden:
        the window is then brought up as the user does it, by a double click on the tray
        icon, that is the tray callback with WM_LBUTTONDBLCLK posted to the tray component's
        window. A double click on a shown window would hide it, so it is asked for only while
        the window is hidden."""
        deadline = time.monotonic() + timeout
        main = wait_until(lambda: self.driver("find", "TForm1", "Dabrelle"), timeout,
                          what="the main window to be made")
        if not self.driver("visible", main):
            tray = wait_until(lambda: self.tray_window(self.driver("pid", main)),
                              max(deadline - time.monotonic(), 1), what="the tray icon's window")
            self.driver("post", tray, TRAY_CALLBACK, 0, WM_LBUTTONDBLCLK)
        return self.wait_window("TForm1", "Dabrelle", max(deadline - time.monotonic(), 1))

    def tray_window(self, pid=None):
        """The hidden window that the tray component made for the shell's callbacks (of the
        process pid, when given), or 0."""
        for window in self.windows():
            if window["class"] == TRAY_WINDOW_CLASS and pid in (None, window["pid"]):
                return int(window["hwnd"], 16)
        return 0

    def program_windows(self, pid, visible_only=True):
        """The top-level windows of the process pid, as the driver's list gives them."""
        return [w for w in self.windows()
                if w["pid"] == pid and (w["visible"] or not visible_only)]

    def kill(self, process):
        """Kills a copy of the program as a crash would: its process dies at once, without
        ending normally (the wineserver and the other programs of the desktop stay)."""
        process.kill()
        process.wait()

    def start_instance_holder(self, *arguments):
        """Starts the helper that holds named mutexes and windows as another program would
        (see helpers/instance_holder.cpp); returns once they are in place."""
        holder = subprocess.Popen(["wine", str(INSTANCE_HOLDER), *map(str, arguments)],
                                  env=self.env(), stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=self._log("holder.log"))
        self._helpers.append(holder)
        ready = select.select([holder.stdout], [], [], 30)[0]
        line = holder.stdout.readline().decode(errors="replace").strip() if ready else ""
        if line != "ready":
            raise HarnessError(f"the instance holder did not get ready: {line!r}")
        return holder

    def register_html_program(self):
        """Registers a stand-in for the web browser (helpers/url_recorder.cpp) as the program
        that opens ".html" files in the test's prefix; returns the file where it writes the
        arguments it is started with, one a line."""
        recorder_dir = self.prefix / "drive_c" / "recorder"
        recorder_dir.mkdir(exist_ok=True)
        shutil.copy2(URL_RECORDER, recorder_dir / "url_recorder.exe")
        self.set_registry_value("HKCR\\.html", None, HTML_PROGRAM_ID)
        self.set_registry_value(f"HKCR\\{HTML_PROGRAM_ID}\\shell\\open\\command", None,
                                '"C:\\recorder\\url_recorder.exe" "%1"')
        return recorder_dir / "arguments.txt"

    def patch_program(self, old, new):
        """Replaces bytes of the test's copy of Dabrelle.exe, as a way to give it a stored
        layout that differs from the shipped one. The two must be of one length, and old must
        occur in the program exactly once."""
        if len(old) != len(new):
            raise HarnessError("a patch must keep the program's length")
        image = self.program_path.read_bytes()
        if image.count(old) != 1:
            raise HarnessError(f"{old!r} occurs {image.count(old)} times in the program")
        self.program_path.write_bytes(image.replace(old, new))

    @property
    def settings_file(self):
        """The program's settings file: beside the executable, named after it."""
        return self.program_dir / "Dabrelle.ini"

    # --- the prefix's registry and folders -------------------------------------------------

    def registry_value(self, key, name):
        """A value of the prefix's registry, read with `wine reg query`; None when missing."""
        found = subprocess.run(["wine", "reg", "query", key, "/v", name], env=self.env(),
                               capture_output=True, text=True, errors="replace")
        for line in found.stdout.splitlines():
            words = line.strip().split(None, 2)
            if len(words) == 3 and words[0].lower() == name.lower() and words[1].startswith("REG_"):
                return words[2]
        return None

    def set_registry_value(self, key, name, data):
        """Writes a string value into the prefix's registry; name None is the key's default."""
        value = ["/ve"] if name is None else ["/v", name]
        subprocess.run(["wine", "reg", "add", key, *value, "/d", data, "/f"], env=self.env(),
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def unix_path(self, windows_path):
        """Where a path of the prefix lies in the file system here."""
        found = subprocess.run(["winepath", "-u", windows_path], env=self.env(),
                               capture_output=True, text=True, check=True)
        return Path(found.stdout.strip())

    def startup_folder(self):
        """The current user's Startup folder as the registry records it (Windows path)."""
        return self.registry_value(
            "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
            "Startup")

    def label(self, window, name):
        """The text that the window's control of that component name shows."""
        return self.text(self.child(window, name))

    def windows(self):
        return self.driver("list")

    def describe_windows(self):
        return "visible windows: " + "; ".join(
            f"{w['class']} {w['caption']!r} {w['rect']}" for w in self.windows() if w["visible"])

    def set_screen_saving(self, on):
        return self.driver("screensaver", "on" if on else "off")

    # --- the user at the X display ---------------------------------------------------------

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env(), check=True)

    def move_pointer(self, x, y):
        """Moves the pointer and returns once Wine's programs see it there."""
        # A move makes the X server send crossing events to the Wine desktop's own process,
        # which can hand the system the pointer's old position a moment later: the programs
        # then see the pointer where it was, for good, though X has it at the new place. So
        # the move is checked as a program sees it (the driver's GetCursorPos), and made
        # again until it holds.
        for attempt in range(1, 11):
            self.xdotool("mousemove", x, y)
            seen = []
            for _ in range(3):
                time.sleep(0.03)
                seen.append(tuple(self.driver.numbers("getcursor")))
                if seen[-1] != (x, y):
                    break
            else:
                return
            self.note(f"pointer move to {x}, {y} seen as {seen} (try {attempt})")
        raise HarnessError(f"the pointer does not stay at {x}, {y}: Wine sees it at {seen[-1]}")

    def click(self, x, y, button=1):
        self.move_pointer(x, y)
        self.xdotool("click", button)

    def note(self, text):
        """Writes something the harness had to do again into harness.log of the work folder
        and onto the test's output."""
        with open(self.work / "harness.log", "a", encoding="utf-8") as log:
            log.write(text + "\n")
        print(f"harness: {text}", file=sys.stderr)

    def keys(self, *keys):
        """Presses keys as the user would, for example keys("alt+f", "x")."""
        self._keyboard_to_desktop()
        for key in keys:
            self.xdotool("key", key)
            time.sleep(0.3)

    def _keyboard_to_desktop(self):
        # With no window manager the X keyboard focus stays on whatever X window had it last:
        # once the splash screen's window is gone it can be left on a window of no use, and
        # keys are lost. Wine hands the keys that reach its desktop window to the foreground
        # window, so the keyboard is given to the desktop window, as a window manager would.
        found = subprocess.run(["xdotool", "search", "--name", "Wine desktop$"], env=self.env(),
                               capture_output=True, text=True).stdout.split()
        if found:
            self.xdotool("windowfocus", "--sync", found[0])

    def bring_to_front(self, hwnd):
        """Clicks the window's caption, as the user does to bring it to the foreground, and
        leaves the pointer over it."""
        left, top, right, bottom = self.rect(hwnd)
        if self.driver("foreground") == hwnd:
            # Keys pressed while the pointer lies elsewhere may be lost (see the top).
            x, y = self.driver.numbers("getcursor")
            if not (left <= x < right and top <= y < bottom):
                self.move_pointer((left + right) // 2, top + 10)
                time.sleep(0.3)
            return
        self.click((left + right) // 2, top + 10)
        wait_until(lambda: self.driver("foreground") == hwnd, 10, what="the window in front")
        # A click on the caption runs the system's move loop until the button is up; keys
        # pressed before that loop has ended are lost.
        time.sleep(0.5)

    def open_menu(self, hwnd, keys):
        """Opens a menu of the window's menu bar from the keyboard, e.g. "alt+f" for File;
        returns the menu's window once it is shown."""
        self.bring_to_front(hwnd)
        self.keys(keys)
        return self.wait_window("#32768", timeout=5)

    def choose_menu_item(self, key):
        """Chooses an item of the open menu by its access key, e.g. "x" for E&xit."""
        self.keys(key)

    def click_menu_item(self, menu, index, picture_name, button=1):
        """Clicks the index-th item (separators not counted) of an open menu, found in a
        picture of it, with the mouse button given; the picture is kept as picture_name."""
        items = pictures.menu_items(self.picture(picture_name), self.rect(menu))
        left, _, right, _ = self.rect(menu)
        item = items[index]
        self.click((left + right) // 2, (item.top + item.bottom) // 2, button=button)

    def open_tray_menu(self, picture_name):
        """Right-clicks the program's tray icon, found in a picture of the taskbar (kept as
        picture_name), as the user does; returns the menu's window."""
        icon = self.tray_icon_box(self.picture(picture_name))
        if icon is None:
            raise HarnessError("the notification area shows no icon")
        self.click(*centre(icon), button=3)
        return self.wait_window("#32768", timeout=10)

    def taskbar(self):
        """The taskbar's rectangle: left, top, right, bottom."""
        return self.rect(self.wait_window("Shell_TrayWnd"))

    def tray_icon_box(self, picture):
        """Where the picture shows icons in the notification area, the right end of the
        taskbar (left, top, right, bottom), or None when it shows none there."""
        left, top, right, bottom = self.taskbar()
        return pictures.ink_box(picture, (right - 200, top + 1, right, bottom))

    def taskbar_buttons_box(self, picture):
        """Where the picture shows window buttons on the taskbar, between its Start button and
        its notification area, or None when it shows none."""
        left, top, right, bottom = self.taskbar()
        return pictures.ink_box(picture, (left + 60, top + 1, right - 200, bottom))

    def caption_button(self, hwnd, hit):
        """The centre of the caption button of the window that answers WM_NCHITTEST with hit
        (HTMINBUTTON...), found by asking the window along its caption."""
        left, top, right, _ = self.rect(hwnd)
        middle = (left + right) // 2
        caption_rows = [y for y in range(top, top + 40)
                        if self.driver("send", hwnd, WM_NCHITTEST, 0, (y << 16) | middle) == HTCAPTION]
        if not caption_rows:
            raise HarnessError(f"window {hwnd:#x} shows no caption")
        y = (caption_rows[0] + caption_rows[-1]) // 2
        xs = [x for x in range(right - 1, right - 100, -1)
              if self.driver("send", hwnd, WM_NCHITTEST, 0, (y << 16) | x) == hit]
        if not xs:
            raise HarnessError(f"window {hwnd:#x} has no caption button {hit}")
        return (xs[0] + xs[-1]) // 2, y

    def drag(self, start, end):
        """Presses the left button at start, moves to end in steps and lets go there."""
        self.move_pointer(*start)
        self.xdotool("mousedown", 1)
        time.sleep(0.3)
        steps = 10
        for i in range(1, steps + 1):
            self.move_pointer(start[0] + (end[0] - start[0]) * i // steps,
                              start[1] + (end[1] - start[1]) * i // steps)
            time.sleep(0.05)
        time.sleep(0.3)
        self.xdotool("mouseup", 1)
        time.sleep(0.5)

    def picture(self, name):
        """Takes a picture of the whole screen to build/win32/e2e-pictures/NAME.png."""
        PICTURES_DIR.mkdir(parents=True, exist_ok=True)
        path = PICTURES_DIR / f"{name}.png"
        subprocess.run(["import", "-window", "root", str(path)], env=self.env(), check=True)
        return path


class DabrelleTestCase(unittest.TestCase):
    """Gives each test a desktop of its own, torn down even when the test fails."""

    screen_saving = True
    screen_saver_chosen = True

    def setUp(self):
        name = f"{type(self).__name__}.{self._testMethodName}"
        self.desktop = Desktop(name, screen_saving=self.screen_saving,
                               screen_saver_chosen=self.screen_saver_chosen)
        self.addCleanup(self.desktop.stop)
        self.desktop.start()
        self.driver = self.desktop.driver


def run_standalone():
    """Runs the test file's scenarios, or those named on the command line (Class.test_name)."""
    unittest.main(verbosity=2)
