"""Reading what a picture of the screen shows, for what no window can tell from outside: the
icons of the notification area, and the bold items and check marks of an open menu (menus of
another process cannot be read under Wine).

A picture is read through ImageMagick as grey levels, 0 black to 255 white. Menus are drawn
in the classic style: black text on white, a one-pixel grey frame, separators as grey lines
across, greyed (disabled) items in grey, check marks in the margin left of the text.
"""

import subprocess
from collections import Counter

DARK = 80  # at most this: black ink (text, check marks)
LIGHT = 200  # below this and above DARK: grey ink (frames, separators, greyed text)
# Check marks are drawn left of this column of a menu, the items' texts right of it.
MENU_TEXT_LEFT = 16


def grey_levels(path, box):
    """The grey level of every pixel of the box (left, top, right, bottom) of the picture, as a
    list of rows."""
    left, top, right, bottom = box
    width, height = right - left, bottom - top
    raw = subprocess.run(["convert", str(path), "-crop", f"{width}x{height}+{left}+{top}",
                          "+repage", "-colorspace", "gray", "-depth", "8", "gray:-"],
                         capture_output=True, check=True).stdout
    if len(raw) != width * height:
        raise ValueError(f"the box {box} does not lie inside the picture {path}")
    return [list(raw[y * width:(y + 1) * width]) for y in range(height)]


def ink_box(path, box):
    """The smallest box, in screen coordinates, holding every pixel of the box that differs
    from the box's most common level (its background); None when there is none."""
    rows = grey_levels(path, box)
    background = Counter(p for row in rows for p in row).most_common(1)[0][0]
    xs = [x for row in rows for x, p in enumerate(row) if p != background]
    ys = [y for y, row in enumerate(rows) if any(p != background for p in row)]
    if not xs:
        return None
    left, top = box[0], box[1]
    return (left + min(xs), top + min(ys), left + max(xs) + 1, top + max(ys) + 1)


class MenuItem:
    """What a picture shows of one item of an open menu."""

    def __init__(self, rows, top):
        self.top = top  # on the screen
        self.bottom = top + len(rows)
        text = [row[MENU_TEXT_LEFT:-2] for row in rows]
        margin = [row[2:MENU_TEXT_LEFT] for row in rows]
        self.black_ink = sum(p < DARK for row in text for p in row)
        self.grey_ink = sum(DARK <= p < LIGHT for row in text for p in row)
        self.mark_ink = sum(p < DARK for row in margin for p in row)
        area = sum(len(row) for row in text)
        # The item under the pointer or chosen by the keyboard lies on a coloured bar.
        self.highlighted = self.grey_ink > area // 2
        # A bold face draws every stroke at least two pixels wide; the regular face of a menu
        # draws most of its upright strokes one pixel wide.
        runs = _dark_runs(text)
        self.wide_strokes = sum(n >= 2 for n in runs) / len(runs) if runs else 0.0

    @property
    def enabled(self):
        """Drawn in black: a greyed item is drawn in grey only."""
        return not self.highlighted and self.black_ink > 0

    @property
    def greyed(self):
        return not self.highlighted and self.black_ink == 0 and self.grey_ink > 0

    @property
    def bold(self):
        return self.enabled and self.wide_strokes > 0.6

    @property
    def checked(self):
        return self.mark_ink >= 5

    def __repr__(self):
        return (f"MenuItem(top={self.top}, highlighted={self.highlighted}, "
                f"enabled={self.enabled}, greyed={self.greyed}, "
                f"bold={self.bold}, checked={self.checked}, wide_strokes={self.wide_strokes:.2f})")


def _dark_runs(rows):
    runs = []
    for row in rows:
        length = 0
        for p in row + [255]:
            if p < DARK:
                length += 1
            elif length:
                runs.append(length)
                length = 0
    return runs


def menu_items(path, menu_rect):
    """The items of the menu whose window has that rectangle, top to bottom, separators left
    out. A highlighted item (under the pointer, or the first one of a menu opened from the
    keyboard) reads as neither enabled nor greyed nor bold."""
    rows = grey_levels(path, menu_rect)
    width = len(rows[0])

    def grey_line(row):
        inner = row[4:width - 4]
        return sum(DARK <= p < LIGHT for p in inner) > 0.8 * len(inner)

    # A separator is a grey line one or two pixels high; a highlighted item is a block of
    # such rows, as high as an item.
    lines = [grey_line(row) for row in rows]
    separator = [False] * len(rows)
    y = 1
    while y < len(rows) - 1:
        if lines[y]:
            end = y
            while end < len(rows) - 1 and lines[end]:
                end += 1
            if end - y <= 2:
                for i in range(y, end):
                    separator[i] = True
            y = end
        else:
            y += 1
    items, start = [], None
    for y in range(1, len(rows) - 1):  # inside the frame
        if separator[y]:
            if start is not None:
                items.append(MenuItem(rows[start:y], menu_rect[1] + start))
                start = None
        elif start is None:
            start = y
    if start is not None:
        items.append(MenuItem(rows[start:len(rows) - 1], menu_rect[1] + start))
    return items
