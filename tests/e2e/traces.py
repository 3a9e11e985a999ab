"""Reading a relay trace of the program (see Desktop.launch): what it asked of Windows, and
which of its windows got which message, in the order it happened.

With WINEDEBUG=+relay Wine writes, beside the calls of the functions named in RelayInclude,
every call of a window procedure with its message, for example
    0118:Call window proc 00413170 (hwnd=000100BA,msg=WM_TIMER,wp=00000001,lp=00000000)
    0118:Call user32.ShowWindow(000100ee,00000003) ret=0040e149
so the ticks of each timer (WM_TIMER to the timer's own window) and the clicks that reach a
window can be lined up with the calls they lead to.
"""

import re

from harness import SC_SCREENSAVE, WM_SYSCOMMAND

SW_HIDE, SW_SHOWMAXIMIZED = 0, 3

_WINDOW_MESSAGE = re.compile(
    r":Call window proc [0-9A-Fa-f]{8} \(hwnd=([0-9A-Fa-f]{8}),msg=(WM_[A-Z]+),")
_SET_TEXT = re.compile(r':Call user32\.SetWindowTextA\(([0-9a-f]{8}),[0-9a-f]{8} "(.*)"\)')
_SHOW_WINDOW = re.compile(r":Call user32\.ShowWindow\(([0-9a-f]{8}),([0-9a-f]{8})\)")
_DEF_WINDOW_PROC = re.compile(
    r":Call user32\.DefWindowProcA\(([0-9a-f]{8}),([0-9a-f]{8}),([0-9a-f]{8}),([0-9a-f]{8})\)")

# The functions a trace needs for events(): the texts set, the windows shown and hidden, and
# the default window procedure (which the screen-saver command goes through).
EVENT_CALLS = "user32.SetWindowTextA;user32.ShowWindow;user32.DefWindowProcA"


class Event:
    """One thing that happened: kind "message" (a window got msg), "text" (a window's text
    was set), "show" (ShowWindow with a show command) or "screen-saver" (the screen-saver
    command reached the default window procedure of hwnd)."""

    def __init__(self, index, kind, hwnd, detail):
        self.index = index  # the line of the trace
        self.kind = kind
        self.hwnd = hwnd
        self.detail = detail

    def __repr__(self):
        return f"Event({self.index}, {self.kind}, {self.hwnd:#x}, {self.detail!r})"


def events(path, start=0):
    """The events of the trace at path, from its line `start` on."""
    found = []
    with open(path, encoding="latin-1", errors="replace") as trace:
        for index, line in enumerate(trace):
            if index < start:
                continue
            message = _WINDOW_MESSAGE.search(line)
            if message:
                found.append(Event(index, "message", int(message.group(1), 16), message.group(2)))
                continue
            text = _SET_TEXT.search(line)
            if text:
                found.append(Event(index, "text", int(text.group(1), 16), text.group(2)))
                continue
            show = _SHOW_WINDOW.search(line)
            if show:
                found.append(Event(index, "show", int(show.group(1), 16), int(show.group(2), 16)))
                continue
            call = _DEF_WINDOW_PROC.search(line)
            if call and tuple(int(call.group(i), 16) for i in (2, 3, 4)) == (
                    WM_SYSCOMMAND, SC_SCREENSAVE, 0):
                found.append(Event(index, "screen-saver", int(call.group(1), 16), None))
    return found


def line_count(path):
    """How many lines the trace holds so far: a mark for events(path, start=...)."""
    with open(path, "rb") as trace:
        return sum(1 for _ in trace)


def timer_of(all_events, row, text):
    """The window of the timer whose tick set the row's text to text: the timer window whose
    WM_TIMER came last before that."""
    timer = None
    for event in all_events:
        if event.kind == "message" and event.detail == "WM_TIMER":
            timer = event.hwnd
        elif event.kind == "text" and event.hwnd == row and event.detail == text:
            return timer
    return None


class Tick:
    """One tick of a timer and everything up to that timer's next tick."""

    def __init__(self, index):
        self.index = index
        self.events = []

    def texts(self, hwnd):
        return [e.detail for e in self.events if e.kind == "text" and e.hwnd == hwnd]

    def shows(self, hwnd):
        return [e.detail for e in self.events if e.kind == "show" and e.hwnd == hwnd]

    def screen_saver(self):
        return any(e.kind == "screen-saver" for e in self.events)

    def __repr__(self):
        return f"Tick({self.index}, {self.events})"


def ticks(all_events, timer):
    """The ticks of the timer window, each with the events that followed it until the next;
    the events before its first tick are left out."""
    found = []
    for event in all_events:
        if event.kind == "message" and event.detail == "WM_TIMER" and event.hwnd == timer:
            found.append(Tick(event.index))
        elif found:
            found[-1].events.append(event)
    return found


def corner_watch_ticks(all_events, delay_row):
    """The corner watch's ticks, each knowing what it set the delay row to: the row's text
    is set only when it changes, so a tick that set nothing left it as it was."""
    watch = timer_of(all_events, delay_row, "1")
    if watch is None:
        return []
    found = ticks(all_events, watch)
    row = "0"
    for tick in found:
        texts = tick.texts(delay_row)
        if texts:
            row = texts[0]
        tick.row = row
    return found


def in_corner_from_first_second(watch_ticks, count):
    """The first count corner-watch ticks from the last one that set the row to "1" after a
    "0" (the first tick of the pointer's latest rest in the corner), or None when there are
    not yet that many complete ones (the last tick may still be running)."""
    complete = watch_ticks[:-1]
    starts = [i for i, t in enumerate(complete)
              if t.row == "1" and (i == 0 or complete[i - 1].row == "0")]
    if not starts:
        return None
    first = starts[-1]
    selected = complete[first:first + count]
    return selected if len(selected) == count else None


# ---- a whole run, call by call -------------------------------------------------------------
#
# Besides the events above, a trace can be read as what each thread asked of Windows, nested
# as it happened: every "Call" line of a traced function or of a window procedure is matched
# with its "Ret" line, so that the calls a window procedure made itself can be told from those
# made inside the messages that the system sent meanwhile. With Wine's +winmm channel the
# trace also names the sound that each PlaySound plays.

_THREAD = re.compile(r"^([0-9a-f]{4}):")
_PROC_CALL = re.compile(
    r":(Call|Ret ) window proc [0-9A-Fa-f]{8} "
    r"\(hwnd=([0-9A-Fa-f]{8}),msg=([^,]+),wp=([0-9A-Fa-f]{8}),lp=([0-9A-Fa-f]{8})\)")
_FUNCTION_CALL = re.compile(r":Call ([A-Za-z0-9_]+\.[A-Za-z0-9_]+)\((.*)\) ret=[0-9a-f]{8}$")
_FUNCTION_RETURN = re.compile(r":Ret  ([A-Za-z0-9_]+\.[A-Za-z0-9_]+)\(\) retval=([0-9a-f]{8})")
_ARGUMENT = re.compile(r'([0-9a-f]{8})(?: L?"((?:[^"\\]|\\.)*)")?')
_SOUND_NAME = re.compile(r':trace:winmm:proc_PlaySound SoundName=L"((?:[^"\\]|\\.)*)"')
_ESCAPES = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\"}


def _unescape(text):
    """A string as Wine's trace writes it (\\r, \\n, \\", \\\\, \\xNN), back as it was."""
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            following = text[i + 1]
            if following in _ESCAPES:
                out.append(_ESCAPES[following])
                i += 2
                continue
            if following in "xu" and i + 3 < len(text):
                width = 2 if following == "x" else 4
                out.append(chr(int(text[i + 2:i + 2 + width], 16)))
                i += 2 + width
                continue
        out.append(c)
        i += 1
    return "".join(out)


def _arguments(text):
    """The arguments of a traced call: numbers, each with the string it points to when Wine
    shows one (functions it declares as taking strings)."""
    numbers, strings, position = [], {}, 0
    while position < len(text):
        found = _ARGUMENT.match(text, position)
        if not found:
            break
        if found.group(2) is not None:
            strings[len(numbers)] = _unescape(found.group(2))
        numbers.append(int(found.group(1), 16))
        position = found.end() + 1  # the comma
    return numbers, strings


class Record:
    """One call in a trace: kind "call" (the program called function name with args),
    "message" (the window procedure of hwnd was called with message name, wp, lp) or "sound"
    (the sound system began playing the sound called name).

    index and end are the lines of the call and of its return (None while it runs, and for
    a sound); parent is the record of the call it was made inside, on its thread."""

    def __init__(self, index, thread, kind, name, parent):
        self.index = index
        self.end = None
        self.thread = thread
        self.kind = kind
        self.name = name
        self.parent = parent
        self.hwnd = None
        self.args = []
        self.strings = {}
        self.result = None

    def arg(self, i):
        return self.args[i]

    def string(self, i):
        """The string argument i as Wine showed it, or None."""
        return self.strings.get(i)

    def __repr__(self):
        if self.kind == "message":
            return f"Record({self.index}, {self.name} to {self.hwnd:#x}, wp={self.args[0]:#x}, " \
                   f"lp={self.args[1]:#x})"
        shown = [repr(self.strings[i]) if i in self.strings else f"{a:#x}"
                 for i, a in enumerate(self.args)]
        return f"Record({self.index}, {self.name}({', '.join(shown)}))"


class Run:
    """The calls of a trace, in the order of its lines. The program's GUI thread is the one
    whose calls come first; sounds are played on threads of their own."""

    def __init__(self, path):
        self.records = []
        stacks = {}
        with open(path, encoding="latin-1", errors="replace") as trace:
            for index, line in enumerate(trace):
                line = line.rstrip("\n")
                thread = _THREAD.match(line)
                if not thread:
                    continue
                thread = thread.group(1)
                stack = stacks.setdefault(thread, [])
                proc = _PROC_CALL.search(line)
                if proc:
                    hwnd, message = int(proc.group(2), 16), proc.group(3)
                    if proc.group(1) == "Call":
                        record = Record(index, thread, "message", message,
                                        stack[-1] if stack else None)
                        record.hwnd = hwnd
                        record.args = [int(proc.group(4), 16), int(proc.group(5), 16)]
                        self.records.append(record)
                        stack.append(record)
                    else:
                        self._close(stack, index, lambda r: r.kind == "message" and
                                    r.hwnd == hwnd and r.name == message)
                    continue
                call = _FUNCTION_CALL.search(line)
                if call:
                    record = Record(index, thread, "call", call.group(1),
                                    stack[-1] if stack else None)
                    record.args, record.strings = _arguments(call.group(2))
                    self.records.append(record)
                    stack.append(record)
                    continue
                returned = _FUNCTION_RETURN.search(line)
                if returned:
                    name = returned.group(1)
                    closed = self._close(stack, index,
                                         lambda r: r.kind == "call" and r.name == name)
                    if closed:
                        closed.result = int(returned.group(2), 16)
                    continue
                sound = _SOUND_NAME.search(line)
                if sound:
                    self.records.append(Record(index, thread, "sound", _unescape(sound.group(1)),
                                               stack[-1] if stack else None))
        self.main_thread = next((r.thread for r in self.records if r.kind != "sound"), None)

    @staticmethod
    def _close(stack, index, matches):
        """Ends the innermost running call that matches; those inside it that never wrote a
        return line end with it."""
        for depth in range(len(stack) - 1, -1, -1):
            if matches(stack[depth]):
                record = stack[depth]
                for inner in stack[depth:]:
                    if inner.end is None:
                        inner.end = index
                del stack[depth:]
                return record
        return None

    def calls(self, function, start=0, end=None, thread=None):
        """The calls of the function (as "user32.ShowWindow") on the thread (by default the
        GUI thread) between the lines start and end."""
        thread = thread or self.main_thread
        return [r for r in self.records
                if r.kind == "call" and r.name == function and r.thread == thread
                and r.index >= start and (end is None or r.index < end)]

    def messages(self, name=None, hwnd=None, start=0, end=None):
        """The calls of window procedures on the GUI thread: of the message name, to the
        window hwnd, between the lines start and end."""
        return [r for r in self.records
                if r.kind == "message" and r.thread == self.main_thread
                and (name is None or r.name == name) and (hwnd is None or r.hwnd == hwnd)
                and r.index >= start and (end is None or r.index < end)]

    def made_by(self, record):
        """The calls that were made directly inside record: not those made inside a message
        that the system sent to some window meanwhile, nor inside another traced call."""
        return [r for r in self.records if r.parent is record and r.kind == "call"]

    def enclosing(self, record, kind, name=None):
        """The innermost call of that kind (and name) that record was made inside, or None."""
        parent = record.parent
        while parent is not None:
            if parent.kind == kind and (name is None or parent.name == name):
                return parent
            parent = parent.parent
        return None

    def sounds(self):
        """Each PlaySoundA call of the GUI thread, as (sound name, the call): the sounds named
        by the sound system, in the order the calls were made. A call that named no sound
        there (the name is only known to the sound system) pairs with None."""
        played = [r for r in self.records if r.kind == "sound"]
        return [(played[i].name if i < len(played) else None, call)
                for i, call in enumerate(self.calls("winmm.PlaySoundA"))]


class WatchTick:
    """One tick of the corner watch in a Run: the delay row's text after it (set only when it
    changes, so a tick that set nothing left it as it was), how often it asked whether screen
    saving is enabled, and whether it passed the screen-saver command."""

    def __init__(self, message, row):
        self.message = message
        self.row = row
        self.queries = 0
        self.screen_saver = False

    def __repr__(self):
        return f"WatchTick({self.message.index}, row={self.row!r}, queries={self.queries}, " \
               f"screen_saver={self.screen_saver})"


SPI_GETSCREENSAVEACTIVE = 0x0010


def watch_ticks(run, delay_row, main):
    """The complete ticks of the corner watch in the run, the timer being the one whose tick
    set the delay row to "1"; main is the main window, through whose default procedure the
    screen-saver command goes. Empty until the row has shown "1". The run needs
    user32.SetWindowTextA, user32.SystemParametersInfoA and user32.DefWindowProcA traced."""
    texts = [c for c in run.calls("user32.SetWindowTextA") if c.arg(0) == delay_row]
    first = next((c for c in texts if c.string(1) == "1"), None)
    tick_message = first and run.enclosing(first, "message", "WM_TIMER")
    if tick_message is None:
        return []
    found = {m.index: WatchTick(m, None)
             for m in run.messages("WM_TIMER", hwnd=tick_message.hwnd) if m.end is not None}

    def tick_of(call):
        message = run.enclosing(call, "message", "WM_TIMER")
        return found.get(message.index) if message is not None else None

    for call in texts:
        tick = tick_of(call)
        if tick:
            tick.row = call.string(1)
    for call in run.calls("user32.SystemParametersInfoA"):
        tick = tick_of(call)
        if tick and call.arg(0) == SPI_GETSCREENSAVEACTIVE:
            tick.queries += 1
    for call in run.calls("user32.DefWindowProcA"):
        tick = tick_of(call)
        if tick and call.args[:4] == [main, WM_SYSCOMMAND, SC_SCREENSAVE, 0]:
            tick.screen_saver = True
    ticks_in_order = [found[i] for i in sorted(found)]
    row = "0"
    for tick in ticks_in_order:
        row = tick.row if tick.row is not None else row
        tick.row = row
    return ticks_in_order
