"""The main window as the user sees it: its place and frame, its controls, its menu, and its
pointer rows."""

import re
import time

from harness import (SCREEN_HEIGHT, SCREEN_WIDTH, WS_MAXIMIZEBOX, DabrelleTestCase,
                     run_standalone, wait_until)
import pictures

MAIN_WIDTH, MAIN_HEIGHT = 254, 537

# Where the pointer rests while the window's controls are read: off the window, so that the
# web address is not drawn hovered, and at a place that the pointer rows then show.
POINTER = (100, 700)
LINE_HEIGHT = 13  # of the window's font, a label's text line
# A label that sizes itself is as wide and high as its text: the text's ink lies inside it and
# reaches to within this many pixels of its left and right edges.
SELF_SIZED_SLACK = 2
HOLDS_ITS_TEXT = "sized to its text"

# The window's controls in layout order: component name, text, left and top in the client
# area, and the size of those of fixed size (None: a label that sizes itself to its text).
CONTROLS = [
    ("Label4", "Freeware from Morrowfield, makers of small desktop tools", (44, 440), (153, 26)),
    ("acURLLabel1", "www.morrowfield.example", (44, 468), (153, 13)),
    ("Label1", str(SCREEN_WIDTH), (120, 56), None),
    ("Label2", str(SCREEN_HEIGHT), (164, 56), None),
    ("Label3", "Screen Resolution", (28, 56), None),
    ("Label5", "x", (152, 56), None),
    ("Label6", str(POINTER[0]), (140, 12), None),
    ("Label7", str(POINTER[1]), (140, 32), None),
    ("Label8", "Mouse X Position", (48, 12), None),
    ("Label9", "Mouse Y Position", (48, 32), None),
    ("Label10", "Corner Sensitivity", (28, 104), None),
    ("Label11", "Screensaver Delay", (24, 132), None),
    ("Label12", "Seconds", (172, 132), None),
    ("Label13", "Pixels", (172, 104), None),
    ("Label14", "Delay Timer", (60, 152), None),
    ("Label15", "0", (128, 152), None),
    ("Label16", "Seconds", (144, 152), None),
    ("Label17", "The Dabrelle is located\r\n at the top left of the screen.", (56, 336), None),
    ("Label18", "Move your mouse into\r\nthe Dabrelle to discretely\r\nstart your Screen Saver.",
     (52, 368), None),
    ("Label19", "Screensaver is Enabled.", (24, 176), (201, 13)),
    ("rmSpinEdit1", "20", (120, 96), (49, 21)),
    ("rmSpinEdit2", "2", (120, 124), (49, 21)),
]
# The frames, painted by the window itself: left, top, width, height in the client area.
BEVELS = [("Bevel1", (4, 4, 237, 77)), ("Bevel2", (4, 88, 237, 109)),
          ("Bevel3", (4, 204, 237, 217))]
# How the labels whose alignment shows place their lines: each line centred in the label, or
# starting at its left edge (a line's leading space aside).
ALIGNMENT = {"Label4": "centred", "acURLLabel1": "centred", "Label19": "centred",
             "Label18": "centred", "Label17": "left"}

# The menu bar: each menu's caption and the captions of the items it shows.
MENU_BAR = [
    ("&File", ["E&xit"]),
    ("&Utilities", ["Control Panel - &Desktop Setup", "&Start Automatically with Windows"]),
    ("&Help", ["&About..."]),
]
MF_GRAYED, MF_DISABLED, MF_POPUP, MF_SEPARATOR = 0x1, 0x2, 0x10, 0x800
_CREATE_MENU = re.compile(r":create_menu return 0x([0-9a-f]+)")
_INSERT_ITEM = re.compile(r":InsertMenuW hMenu ([0-9A-F]+), pos -?\d+, flags ([0-9a-f]+), "
                          r"id ([0-9a-f]+), str (?:L\"(.*)\"|.*)$")
_SET_WINDOW_MENU = re.compile(r":set_window_menu \(0x([0-9a-f]+), 0x([0-9a-f]+)\)")


def menu_bar(trace_path, window):
    """The menu bar that Wine's +menu trace shows set on the window: for each menu its caption
    and its items' captions ("-" for a separator), an item shown greyed marked with "(greyed)"."""
    inserted, bar = {}, None
    with open(trace_path, encoding="latin-1", errors="replace") as trace:
        for line in trace:
            made = _CREATE_MENU.search(line)
            if made:
                inserted[int(made.group(1), 16)] = []  # a handle may be used again
                continue
            item = _INSERT_ITEM.search(line)
            if item:
                menu, flags, ident = (int(item.group(i), 16) for i in (1, 2, 3))
                inserted.setdefault(menu, []).append((flags, ident, item.group(4)))
                continue
            attached = _SET_WINDOW_MENU.search(line)
            if attached and int(attached.group(1), 16) == window:
                bar = int(attached.group(2), 16)
                # The items as they were when the bar was set on the window.
                snapshot = {menu: list(items) for menu, items in inserted.items()}
    if bar is None:
        return None

    def caption(flags, text):
        if flags & MF_SEPARATOR:
            return "-"
        return text + (" (greyed)" if flags & (MF_GRAYED | MF_DISABLED) else "")

    return [(caption(flags, text),
             [caption(f, t) for f, _, t in snapshot.get(ident, [])] if flags & MF_POPUP else None)
            for flags, ident, text in snapshot[bar]]


def alignment(picture, box, text):
    """How the label at box (screen coordinates) places its text lines: "centred", "left", or
    the lines' left and right margins when neither."""
    left, top, right, bottom = box
    lines = (bottom - top) // LINE_HEIGHT
    inks = [pictures.ink_box(picture, (left, top + i * LINE_HEIGHT, right,
                                       top + (i + 1) * LINE_HEIGHT)) for i in range(lines)]
    if None in inks:
        return f"lines without ink: {inks}"
    margins = [(ink[0] - left, right - ink[2]) for ink in inks]
    if all(abs(lm - rm) <= 2 for lm, rm in margins):
        return "centred"
    texts = text.split("\r\n")
    if len(texts) == lines and all(lm <= 1 for (lm, _), t in zip(margins, texts)
                                   if not t.startswith(" ")):
        return "left"
    return f"margins {margins}"


class MainWindow(DabrelleTestCase):

    def test_main_window_is_centred_with_its_fixed_size(self):
        desktop = self.desktop
        desktop.launch()
        main = desktop.main_window()
        left = (SCREEN_WIDTH - MAIN_WIDTH) // 2
        top = (SCREEN_HEIGHT - MAIN_HEIGHT) // 2
        self.assertEqual(desktop.rect(main), (left, top, left + MAIN_WIDTH, top + MAIN_HEIGHT))

    def test_main_window_offers_no_maximize_box(self):
        desktop = self.desktop
        desktop.launch()
        main = desktop.main_window()
        self.assertFalse(self.driver("style", main) & WS_MAXIMIZEBOX)

    def test_pointer_rows_follow_the_pointer(self):
        desktop = self.desktop
        desktop.launch()
        main = desktop.main_window()
        x_label, y_label = desktop.child(main, "Label6"), desktop.child(main, "Label7")
        for x, y in ((300, 400), (700, 90), (1023, 767)):
            desktop.move_pointer(x, y)
            desktop.wait_text(x_label, str(x))
            desktop.wait_text(y_label, str(y))

    def test_status_line_follows_screen_saving_switched_while_running(self):
        desktop = self.desktop
        desktop.launch()
        main = desktop.main_window()
        status = desktop.child(main, "Label19")
        desktop.wait_text(status, "Screensaver is Enabled.")
        self.assertEqual(desktop.set_screen_saving(False), 0)
        desktop.wait_text(status, "Screensaver is Disabled.")
        self.assertEqual(desktop.set_screen_saving(True), 1)
        desktop.wait_text(status, "Screensaver is Enabled.")

    def test_file_exit_ends_the_program_with_exit_code_0(self):
        desktop = self.desktop
        desktop.launch()
        main = desktop.main_window()
        desktop.open_menu(main, "alt+f")
        time.sleep(0.3)  # the menu paints itself
        desktop.picture("main-window-file-menu")
        desktop.choose_menu_item("x")
        self.assertEqual(desktop.exit_code(timeout=20), 0)
        self.assertFalse(desktop.visible_window("TForm1"))
        self.assertFalse(self.driver("find", "TApplication", "Dabrelle"))

    def test_a_web_address_holding_quotes_reaches_the_browser_as_one_argument(self):
        # The program's own copy, its main window's address patched to one of the same length.
        desktop = self.desktop
        desktop.patch_program(b"\n    URL = 'www.morrowfield.example'",
                              b"\n    URL = 'www.quote.example/\"a b\"'")
        recorded = desktop.register_html_program()
        desktop.launch()
        main = desktop.main_window()
        left, top, right, bottom = desktop.rect(desktop.child(main, "acURLLabel1"))
        desktop.click((left + right) // 2, (top + bottom) // 2)
        wait_until(recorded.exists, 20, what="the .html program to be started")
        self.assertEqual(recorded.read_text(encoding="latin-1").splitlines(),
                         ["http://www.quote.example/%22a b%22"],
                         "one argument: the address, its quotes percent-encoded")


class MainWindowLayout(DabrelleTestCase):
    maxDiff = None

    def test_controls_show_their_texts_where_the_layout_places_them(self):
        desktop = self.desktop
        desktop.launch()
        desktop.move_pointer(*POINTER)
        main = desktop.main_window()
        desktop.wait_text(desktop.child(main, "Label6"), str(POINTER[0]))
        desktop.wait_text(desktop.child(main, "Label7"), str(POINTER[1]))
        desktop.wait_text(desktop.child(main, "Label19"), "Screensaver is Enabled.")
        time.sleep(1)  # the window paints the texts just set
        picture = desktop.picture("main-window-layout")
        client_left, client_top, _, _ = desktop.driver.numbers("client", main)

        controls = {c["name"]: c for c in self.driver("children", main)
                    if self.driver("parent", int(c["hwnd"], 16)) == main}
        self.assertEqual(sorted(controls), sorted(name for name, *_ in CONTROLS),
                         "the window's controls, by the name each carries")

        def text_of(control):
            if control["class"] == "TrmSpinEdit":  # the text shows in the box's edit field
                (edit,) = [c["text"] for c in self.driver("children", int(control["hwnd"], 16))
                           if c["class"] == "Edit"]
                return edit
            return control["text"]

        def as_seen(name, text, fixed_size):
            control = controls[name]
            left, top, right, bottom = control["rect"]
            at = (left - client_left, top - client_top)
            if fixed_size:
                return name, text_of(control), at, (right - left, bottom - top)
            lines = len(text.split("\r\n"))
            ink = pictures.ink_box(picture, (left - 3, top - 1, right + 3, bottom + 1))
            sized = (bottom - top == lines * LINE_HEIGHT and ink is not None
                     and left <= ink[0] <= left + SELF_SIZED_SLACK
                     and right - SELF_SIZED_SLACK <= ink[2] <= right
                     and top <= ink[1] and ink[3] <= bottom)
            return (name, text_of(control), at,
                    HOLDS_ITS_TEXT if sized else f"{right - left}x{bottom - top}, its ink {ink}")

        def frame_seen(left, top, width, height):
            # A frame is a shadow line along its top and left edges and one pixel inside its
            # right and bottom ones, with a highlight line one pixel right and below it that
            # may be drawn in the window's own colour.
            x, y = client_left + left, client_top + top
            ink = pictures.ink_box(picture, (x - 2, y - 2, x + width + 2, y + height + 2))
            if ink is None:
                return "no frame"
            ink_left, ink_top, ink_right, ink_bottom = (ink[0] - client_left, ink[1] - client_top,
                                                        ink[2] - client_left, ink[3] - client_top)
            if (ink_left, ink_top) == (left, top) and ink_right - left in (width - 1, width) \
                    and ink_bottom - top in (height - 1, height):
                return left, top, width, height
            return f"ink from {ink_left}, {ink_top} to {ink_right}, {ink_bottom}"

        # All in one comparison, so that a failure shows everything that differs.
        self.assertEqual(
            {"controls": [as_seen(name, text, size) for name, text, _, size in CONTROLS],
             "alignment": {name: alignment(picture, controls[name]["rect"], controls[name]["text"])
                           for name in ALIGNMENT},
             "frames": [(name, frame_seen(*box)) for name, box in BEVELS]},
            {"controls": [(name, text, at, size or HOLDS_ITS_TEXT)
                          for name, text, at, size in CONTROLS],
             "alignment": ALIGNMENT,
             "frames": BEVELS})

    def test_menu_bar_shows_file_utilities_and_help_with_their_commands(self):
        desktop = self.desktop
        desktop.launch(channels="+menu")
        main = desktop.main_window()
        self.assertEqual(menu_bar(desktop.debug_path, main), MENU_BAR)


if __name__ == "__main__":
    run_standalone()
