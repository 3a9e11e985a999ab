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
