#!/usr/bin/env python3
"""Draws Dabrelle's artwork from code and writes the resource files.

    python3 tools/make_art.py [OUTDIR]            write the files (default: resources/)
    python3 tools/make_art.py --check [OUTDIR]    re-read and validate the files
    python3 tools/make_art.py --check --preview DIR [OUTDIR]
                                                  also render PNG previews into DIR

Everything is drawn here from shapes and gradients, and every file format is
written by hand, so the output is the same bytes on every run:

    Dabrelle.ico     application icon: a monitor whose top-left corner glows,
                     with a pointer heading into that corner (32 x 32, 16 colours)
    About.ico        about box icon: a crescent moon rising over a screen
    Picture1.wmf     splash / main window picture: a desktop monitor showing a
                     night sky, the top-left corner of its screen lit up
    Picture2.wmf     a mouse pointer with a soft glow at its tip, drawn over the
                     top-left part of Picture1
    ProgramIcon.bmp  about box picture (100 x 92, 24 bits per pixel)

Only the Python standard library is used.
"""

import math
import os
import struct
import sys
import zlib

# --------------------------------------------------------------------------
# Colours

def hexrgb(s):
    s = s.lstrip('#')
    return (int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16))


def mix(a, b, t):
    """Blends colour a towards colour b by t (0..1)."""
    t = 0.0 if t < 0 else 1.0 if t > 1 else t
    return (a[0] + (b[0] - a[0]) * t,
            a[1] + (b[1] - a[1]) * t,
            a[2] + (b[2] - a[2]) * t)


def ramp(stops, t):
    """Colour at t on a gradient given as [(t0, colour), (t1, colour), ...]."""
    if t <= stops[0][0]:
        return stops[0][1]
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0))
    return stops[-1][1]


def ibyte(v):
    v = int(math.floor(v + 0.5))
    return 0 if v < 0 else 255 if v > 255 else v


def smooth(t):
    t = 0.0 if t < 0 else 1.0 if t > 1 else t
    return t * t * (3 - 2 * t)


# The calm palette shared by the pictures.
NAVY_INK = hexrgb('0A1428')
NIGHT_TOP = hexrgb('08173A')
NIGHT_MID = hexrgb('123A6E')
NIGHT_LOW = hexrgb('1F6A8E')
HORIZON = hexrgb('3FA3AE')
HILL_FAR = hexrgb('0F4656')
HILL_NEAR = hexrgb('0A2E3C')
GLOW_TEAL = hexrgb('3CC7BA')
GLOW_AQUA = hexrgb('A6F2E8')
GLOW_WHITE = hexrgb('F4FFFD')
MOON = hexrgb('F3E6A6')
MOON_PALE = hexrgb('FFF7D6')
STAR = hexrgb('DDEBFF')
BEZEL = hexrgb('2C3848')
BEZEL_DARK = hexrgb('161E2A')
BEZEL_RIM = hexrgb('4A5A70')
STAND = hexrgb('5D6B80')
STAND_LIGHT = hexrgb('8A98AC')
LED = hexrgb('4FE0C8')

# --------------------------------------------------------------------------
# Geometry helpers (y grows downwards everywhere)

def rect_pts(l, t, r, b):
    return [(l, t), (r, t), (r, b), (l, b)]


def ellipse_pts(l, t, r, b, n=64):
    cx, cy, rx, ry = (l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2
    return [(cx + rx * math.cos(2 * math.pi * i / n),
             cy + ry * math.sin(2 * math.pi * i / n)) for i in range(n)]


def circle_pts(cx, cy, r, n=64):
    return ellipse_pts(cx - r, cy - r, cx + r, cy + r, n)


def roundrect_pts(l, t, r, b, rx, ry=None, n=8):
    ry = rx if ry is None else ry
    pts = []
    corners = [(r - rx, t + ry, -90), (r - rx, b - ry, 0),
               (l + rx, b - ry, 90), (l + rx, t + ry, 180)]
    for cx, cy, a0 in corners:
        for i in range(n + 1):
            a = math.radians(a0 + 90.0 * i / n)
            pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return pts


def arc_pts(cx, cy, r, a0, a1, n):
    """n+1 points on a circle from angle a0 to a1 (radians, clockwise on screen)."""
    return [(cx + r * math.cos(a0 + (a1 - a0) * i / n),
             cy + r * math.sin(a0 + (a1 - a0) * i / n)) for i in range(n + 1)]


def quarter_pts(cx, cy, r, n=16):
    """A quarter disc whose corner is (cx, cy), opening right and down."""
    return [(cx, cy)] + arc_pts(cx, cy, r, 0.0, math.pi / 2, n)


def crescent_pts(cx, cy, r, cx2, cy2, r2, n=24):
    """The part of circle (cx, cy, r) left over when circle (cx2, cy2, r2) bites it."""
    dx, dy = cx2 - cx, cy2 - cy
    d = math.hypot(dx, dy)
    a = (r * r - r2 * r2 + d * d) / (2 * d)
    h = math.sqrt(max(r * r - a * a, 0.0))
    mx, my = cx + a * dx / d, cy + a * dy / d
    p1 = (mx - h * dy / d, my + h * dx / d)
    p2 = (mx + h * dy / d, my - h * dx / d)
    # the outer arc runs round the side away from the bite; the inner arc,
    # on the biting circle, bulges the same way (into the outer circle)
    away = math.atan2(-dy, -dx)

    def arc(ocx, ocy, orad, pa, pb, through):
        s = math.atan2(pa[1] - ocy, pa[0] - ocx)
        e = math.atan2(pb[1] - ocy, pb[0] - ocx)
        span = (e - s) % (2 * math.pi)
        if (through - s) % (2 * math.pi) > span:
            span -= 2 * math.pi
        return arc_pts(ocx, ocy, orad, s, s + span, n)

    outer = arc(cx, cy, r, p1, p2, away)
    inner = arc(cx2, cy2, r2, p2, p1, away)
    return outer + inner[1:-1]


def star_pts(cx, cy, r, inner=0.28):
    """A four-pointed sparkle."""
    pts = []
    for i in range(8):
        a = math.pi / 4 * i - math.pi / 2
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def hills_pts(l, r, base, crests, n=40):
    """A soft hill line from l to r, closed down to y = base.
    crests: [(x, height, width), ...] summed as smooth bumps above `base`."""
    pts = []
    for i in range(n + 1):
        x = l + (r - l) * i / n
        y = base
        for cx, hgt, wid in crests:
            u = (x - cx) / wid
            y -= hgt * math.exp(-u * u)
        pts.append((x, y))
    pts.append((r, base))
    pts.append((l, base))
    return pts


def offset(pts, dx, dy, s=1.0):
    return [(dx + x * s, dy + y * s) for x, y in pts]


# The pointer arrow, tip at (0, 0), in units of one arrow "pixel".
ARROW = [(0.0, 0.0), (0.0, 16.0), (3.9, 12.4), (6.6, 18.5),
         (9.1, 17.4), (6.5, 11.5), (11.5, 11.5)]

# --------------------------------------------------------------------------
# A small supersampling rasteriser

class Canvas:
    """A picture of w x h pixels sampled ss x ss times per pixel.
    Coordinates are in pixels; samples start out transparent (None)."""

    def __init__(self, w, h, ss=4, background=None):
        self.w, self.h, self.ss = w, h, ss
        self.sw, self.sh = w * ss, h * ss
        self.px = [background] * (self.sw * self.sh)

    def fill(self, pts, paint, evenodd=False):
        """Fills a polygon with a colour or with paint(x, y) -> colour."""
        ss, sw = self.ss, self.sw
        edges = []
        n = len(pts)
        for i in range(n):
            x0, y0 = pts[i]
            x1, y1 = pts[(i + 1) % n]
            if y0 == y1:
                continue
            wind = 1
            if y0 > y1:
                x0, y0, x1, y1 = x1, y1, x0, y0
                wind = -1
            edges.append((y0, y1, x0, (x1 - x0) / (y1 - y0), wind))
        if not edges:
            return
        ymin = min(p[1] for p in pts)
        ymax = max(p[1] for p in pts)
        j0 = max(0, int(math.floor(ymin * ss - 0.5)))
        j1 = min(self.sh - 1, int(math.ceil(ymax * ss)))
        func = paint if callable(paint) else None
        px = self.px
        for j in range(j0, j1 + 1):
            y = (j + 0.5) / ss
            xs = [(xa + (y - ya) * k, wd) for ya, yb, xa, k, wd in edges
                  if ya <= y < yb]
            if len(xs) < 2:
                continue
            xs.sort()
            wind = 0
            row = j * sw
            for idx in range(len(xs) - 1):
                wind = (wind ^ 1) if evenodd else wind + xs[idx][1]
                if wind == 0:
                    continue
                i0 = max(0, int(math.ceil(xs[idx][0] * ss - 0.5)))
                i1 = min(sw - 1, int(math.ceil(xs[idx + 1][0] * ss - 0.5)) - 1)
                if func is None:
                    for i in range(i0, i1 + 1):
                        px[row + i] = paint
                else:
                    for i in range(i0, i1 + 1):
                        px[row + i] = func((i + 0.5) / ss, y)

    def stroke(self, pts, width, colour, closed=True):
        """Draws a line of the given width along the points, with round joins."""
        hw = width / 2.0
        n = len(pts)
        segs = n if closed else n - 1
        for i in range(segs):
            (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
            dx, dy = x1 - x0, y1 - y0
            ln = math.hypot(dx, dy)
            if ln == 0:
                continue
            nx, ny = -dy / ln * hw, dx / ln * hw
            self.fill([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny),
                       (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], colour)
        if width * self.ss >= 2:
            for x, y in pts:
                self.fill(circle_pts(x, y, hw, 12), colour)

    def pixels(self):
        """Averages the samples: rows of (r, g, b, alpha 0..1) per pixel."""
        ss, sw = self.ss, self.sw
        total = ss * ss
        out = []
        for y in range(self.h):
            row = []
            for x in range(self.w):
                r = g = b = 0.0
                cnt = 0
                for j in range(ss):
                    base = (y * ss + j) * sw + x * ss
                    for c in self.px[base:base + ss]:
                        if c is not None:
                            r += c[0]
                            g += c[1]
                            b += c[2]
                            cnt += 1
                if cnt:
                    row.append((r / cnt, g / cnt, b / cnt, cnt / total))
                else:
                    row.append((0.0, 0.0, 0.0, 0.0))
            out.append(row)
        return out


# --------------------------------------------------------------------------
# File writers

def ico_bytes(palette, indices, transparent):
    """A one-image 32 x 32 icon with 16 colours and its AND mask.
    indices and transparent are rows from the top."""
    size = 32
    xor = bytearray()
    andm = bytearray()
    for y in range(size - 1, -1, -1):        # bitmaps are stored bottom-up
        row = indices[y]
        for x in range(0, size, 2):
            xor.append((row[x] << 4) | row[x + 1])
        bits = 0
        for x in range(size):
            bits = (bits << 1) | (1 if transparent[y][x] else 0)
        andm += struct.pack('>I', bits)       # 4 bytes a row, already aligned
    pal = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    image_size = len(xor) + len(andm)
    info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 4, 0,
                       image_size, 0, 0, 16, 0)
    body = info + pal + bytes(xor) + bytes(andm)
    head = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', size, size, 16, 0, 1, 4, len(body), 6 + 16)
    return head + entry + body


def bmp_bytes(rows):
    """A 24-bit uncompressed bottom-up bitmap file from rows of (r, g, b)."""
    h = len(rows)
    w = len(rows[0])
    stride = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for r, g, b in rows[y]:
            line += bytes((ibyte(b), ibyte(g), ibyte(r)))
        line += b'\0' * (stride - len(line))
        data += line
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data),
                       2835, 2835, 0, 0)
    head = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(data), 0, 0, 14 + 40)
    return head + info + bytes(data)


def png_bytes(rows):
    """An RGBA PNG (for previews) from rows of (r, g, b, a) with a in 0..255."""
    h = len(rows)
    w = len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((ibyte(r), ibyte(g), ibyte(b), ibyte(a)))

    def chunk(kind, data):
        c = struct.pack('>I', len(data)) + kind + data
        return c + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b'\x89PNG\r\n\x1a\n'
            + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(bytes(raw), 9))
            + chunk(b'IEND', b''))


# Metafile record functions
META_EOF = 0x0000
META_SETWINDOWORG = 0x020B
META_SETWINDOWEXT = 0x020C
META_SELECTOBJECT = 0x012D
META_DELETEOBJECT = 0x01F0
META_CREATEPENINDIRECT = 0x02FA
META_CREATEBRUSHINDIRECT = 0x02FC
META_POLYGON = 0x0324
META_RECTANGLE = 0x041B
META_ELLIPSE = 0x0418
META_ROUNDRECT = 0x061C

PS_SOLID, PS_NULL, PS_INSIDEFRAME = 0, 5, 6
BS_SOLID, BS_NULL = 0, 1
PLACEABLE_KEY = 0x9AC6CDD7


class Metafile:
    """Builds a placeable Windows metafile record by record.

    It keeps one pen and one brush selected; changing either creates the new
    object, selects it and only then deletes the old one, so the handle table
    never loses a selected object."""

    def __init__(self, width, height, inch):
        self.width, self.height, self.inch = width, height, inch
        self.records = []
        self.table = []            # handle table slots: True when in use
        self.most_objects = 0
        self.pen = None            # (key, slot)
        self.brush = None
        self.record(META_SETWINDOWORG, 'hh', 0, 0)
        self.record(META_SETWINDOWEXT, 'hh', height, width)

    def record(self, function, fmt, *args):
        data = struct.pack('<' + fmt, *args)
        self.records.append(struct.pack('<IH', 3 + len(data) // 2, function) + data)

    def _new_slot(self):
        for i, used in enumerate(self.table):
            if not used:
                self.table[i] = True
                break
        else:
            self.table.append(True)
            i = len(self.table) - 1
        self.most_objects = max(self.most_objects, sum(self.table))
        return i

    def _swap(self, current, key, create):
        if current is not None and current[0] == key:
            return current
        create()
        slot = self._new_slot()
        self.record(META_SELECTOBJECT, 'H', slot)
        if current is not None:
            self.record(META_DELETEOBJECT, 'H', current[1])
            self.table[current[1]] = False
        return (key, slot)

    def use_brush(self, colour):
        """colour None selects a hollow brush."""
        def create():
            if colour is None:
                self.record(META_CREATEBRUSHINDIRECT, 'HBBBBH', BS_NULL, 0, 0, 0, 0, 0)
            else:
                r, g, b = (ibyte(c) for c in colour)
                self.record(META_CREATEBRUSHINDIRECT, 'HBBBBH', BS_SOLID, r, g, b, 0, 0)
        key = None if colour is None else tuple(ibyte(c) for c in colour)
        self.brush = self._swap(self.brush, ('brush', key), create)

    def use_pen(self, colour, width=0, style=PS_SOLID):
        """colour None selects the null pen."""
        def create():
            if colour is None:
                self.record(META_CREATEPENINDIRECT, 'HhhBBBB', PS_NULL, 0, 0, 0, 0, 0, 0)
            else:
                r, g, b = (ibyte(c) for c in colour)
                self.record(META_CREATEPENINDIRECT, 'HhhBBBB', style, width, 0, r, g, b, 0)
        key = None if colour is None else (tuple(ibyte(c) for c in colour), width, style)
        self.pen = self._swap(self.pen, ('pen', key), create)

    def paint(self, fill, line=None, width=0, style=PS_SOLID):
        self.use_pen(line, width, style)
        self.use_brush(fill)

    def polygon(self, pts):
        flat = []
        for x, y in pts:
            flat += [int(round(x)), int(round(y))]
        # drop repeated points left over after rounding
        clean = []
        for i in range(0, len(flat), 2):
            p = (flat[i], flat[i + 1])
            if not clean or clean[-1] != p:
                clean.append(p)
        if len(clean) > 1 and clean[0] == clean[-1]:
            clean.pop()
        args = [len(clean)]
        for p in clean:
            args += list(p)
        self.record(META_POLYGON, 'H' + 'hh' * len(clean), *args)

    def rectangle(self, l, t, r, b):
        self.record(META_RECTANGLE, 'hhhh', *(int(round(v)) for v in (b, r, t, l)))

    def ellipse(self, l, t, r, b):
        self.record(META_ELLIPSE, 'hhhh', *(int(round(v)) for v in (b, r, t, l)))

    def roundrect(self, l, t, r, b, cw, ch):
        self.record(META_ROUNDRECT, 'hhhhhh',
                    *(int(round(v)) for v in (ch, cw, b, r, t, l)))

    def data(self):
        body = b''.join(self.records) + struct.pack('<IH', 3, META_EOF)
        sizes = [len(r) // 2 for r in self.records] + [3]
        header = struct.pack('<HHHIHIH', 1, 9, 0x0300, 9 + sum(sizes),
                             self.most_objects, max(sizes), 0)
        words = struct.pack('<IHhhhhHI', PLACEABLE_KEY, 0, 0, 0,
                            self.width, self.height, self.inch, 0)
        check = 0
        for (w,) in struct.iter_unpack('<H', words):
            check ^= w
        return words + struct.pack('<H', check) + header + body


# --------------------------------------------------------------------------
# The icons

ICON_PALETTE = [
    hexrgb('000000'),   # 0  black (behind transparent pixels)
    hexrgb('0A1428'),   # 1  ink
    hexrgb('13284E'),   # 2  night
    hexrgb('1D4478'),   # 3  evening blue
    hexrgb('2D67A8'),   # 4  blue
    hexrgb('4A93D2'),   # 5  sky
    hexrgb('0F5A62'),   # 6  deep teal
    hexrgb('1E9590'),   # 7  teal
    hexrgb('45CDBF'),   # 8  light teal
    hexrgb('A8F0E6'),   # 9  aqua glow
    hexrgb('FFFFFF'),   # 10 white
    hexrgb('34404F'),   # 11 slate
    hexrgb('667689'),   # 12 grey
    hexrgb('AEBBCB'),   # 13 light grey
    hexrgb('E8CF6E'),   # 14 moon gold
    hexrgb('FFF3C4'),   # 15 pale moon
]
P = ICON_PALETTE

# The pointer as pixel art: X outline, W fill.
ICON_ARROW = [
    "X.........",
    "XX........",
    "XWX.......",
    "XWWX......",
    "XWWWX.....",
    "XWWWWX....",
    "XWWWWWX...",
    "XWWWWWWX..",
    "XWWWWXXXX.",
    "XWXWWX....",
    "XX.XWWX...",
    "X...XWWX..",
    "....XWWX..",
    ".....XX...",
]


def nearest(colour, allowed):
    best, bestd = allowed[0], None
    for i in allowed:
        c = ICON_PALETTE[i]
        d = ((c[0] - colour[0]) ** 2 * 3 + (c[1] - colour[1]) ** 2 * 4
             + (c[2] - colour[2]) ** 2 * 2)
        if bestd is None or d < bestd:
            best, bestd = i, d
    return best


def icon_from(canvas, allowed=range(1, 16)):
    pix = canvas.pixels()
    allowed = list(allowed)
    idx = [[0] * 32 for _ in range(32)]
    clear = [[True] * 32 for _ in range(32)]
    for y in range(32):
        for x in range(32):
            r, g, b, a = pix[y][x]
            if a >= 0.5:
                idx[y][x] = nearest((r, g, b), allowed)
                clear[y][x] = False
    return idx, clear


def stamp(idx, clear, art, x0, y0, codes):
    for j, line in enumerate(art):
        for i, ch in enumerate(line):
            if ch in codes:
                idx[y0 + j][x0 + i] = codes[ch]
                clear[y0 + j][x0 + i] = False


def draw_app_icon():
    """A monitor whose top-left screen corner glows, a pointer heading there."""
    c = Canvas(32, 32, 4)
    # stand
    c.fill(rect_pts(12, 23, 20, 28), P[1])
    c.fill(rect_pts(13, 23, 19, 28), P[12])
    c.fill(roundrect_pts(7, 27, 25, 31, 1.5), P[1])
    c.fill(roundrect_pts(8, 28, 24, 30, 0.8), P[13])
    # bezel
    c.fill(roundrect_pts(0, 2, 32, 25, 2.5), P[1])
    c.fill(roundrect_pts(1, 3, 31, 24, 1.6), P[11])
    # screen: night gradient with the lit corner
    sl, st, sr, sb = 3, 5, 29, 22

    def screen(x, y):
        base = P[2] if y < st + 0.62 * (sb - st) else P[3]
        d = math.hypot(x - sl, y - st)
        t = 1.0 - d / 12.0
        if t <= 0:
            return base
        return ramp([(0.0, base), (0.2, P[6]), (0.4, P[7]), (0.6, P[8]), (0.78, P[9]),
                     (0.9, P[10]), (1.0, P[10])], t)
    c.fill(rect_pts(sl, st, sr, sb), screen)
    # a small moon up on the right
    c.fill(crescent_pts(24.0, 9.5, 3.2, 25.8, 8.2, 2.7, 16), P[15])
    idx, clear = icon_from(c)
    # stars and a light on the bezel
    for x, y in ((19, 7), (27, 16), (22, 19), (15, 17)):
        idx[y][x] = 13
    idx[23][27] = 8
    # the pointer, heading for the corner
    stamp(idx, clear, ICON_ARROW, 11, 10, {'X': 1, 'W': 10})
    return idx, clear


def draw_about_icon():
    """A crescent moon rising over a screen with a starry sky."""
    c = Canvas(32, 32, 4)
    sl, st, sr, sb = 2, 12, 30, 30

    def sky(x, y):
        return ramp([(0.0, P[2]), (0.6, P[3]), (1.0, P[4])], (y - st) / (sb - st))
    c.fill(roundrect_pts(0, 10, 32, 32, 2.5), P[1])
    c.fill(roundrect_pts(1, 11, 31, 31, 1.6), P[11])
    c.fill(rect_pts(sl, st + 1, sr, sb - 1), sky)
    c.fill(hills_pts(sl, sr, sb - 1, [(8, 5.0, 5.0), (20, 3.0, 6.0)], 24), P[6])
    c.fill(hills_pts(sl, sr, sb - 1, [(26, 3.5, 4.0), (2, 2.0, 3.0)], 24), P[1])
    # the moon with a thin dark rim
    mx, my, mr = 18.0, 10.0, 8.6
    bite = (22.4, 6.6, 7.4)
    c.fill(crescent_pts(mx, my, mr + 1.0, bite[0], bite[1], bite[2] - 1.0, 32), P[1])

    def moon(x, y):
        t = math.hypot(x - (mx - 4), y - (my + 3)) / (mr + 2)
        return ramp([(0.0, P[15]), (0.55, P[15]), (0.8, P[14])], t)
    c.fill(crescent_pts(mx, my, mr, bite[0], bite[1], bite[2], 32), moon)
    idx, clear = icon_from(c)
    # stars
    for x, y in [(6, 16), (14, 20), (25, 22), (9, 22)]:
        if not clear[y][x]:
            idx[y][x] = 10
    for x, y in [(27, 17)]:
        idx[y][x] = 10
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            idx[y + dy][x + dx] = 13
    return idx, clear


# --------------------------------------------------------------------------
# The about box picture

def draw_program_bmp():
    W, H = 100, 92

    def background(x, y):
        t = (x * 0.55 + y) / (W * 0.55 + H)
        c = ramp([(0.0, hexrgb('EAF8F6')), (0.5, hexrgb('B9E0EA')),
                  (1.0, hexrgb('6FA6D6'))], t)
        # a faint light from the lit corner of the screen
        g = max(0.0, 1.0 - math.hypot(x - 18, y - 15) / 40.0)
        return mix(c, hexrgb('F6FFFE'), 0.6 * g * g)

    c = Canvas(W, H, 4, None)
    c.fill(rect_pts(0, 0, W, H), background)
    # shadow under the stand
    def shadow(x, y):
        d = math.hypot((x - 50) / 30.0, (y - 85.5) / 4.5)
        return mix(background(x, y), hexrgb('3D6E96'), 0.45 * (1 - smooth(d)))
    c.fill(ellipse_pts(19, 80, 81, 91), shadow)
    # stand
    def stand(x, y):
        return mix(STAND_LIGHT, STAND, (x - 42) / 16.0)
    c.fill([(44, 64), (56, 64), (58.5, 79), (41.5, 79)], BEZEL_DARK)
    c.fill([(45, 64), (55, 64), (57.2, 78.5), (42.8, 78.5)], stand)
    c.fill(roundrect_pts(29, 77, 71, 85, 3.5), BEZEL_DARK)

    def base(x, y):
        return mix(STAND_LIGHT, STAND, (y - 78) / 6.0)
    c.fill(roundrect_pts(30, 78, 70, 84, 2.8), base)
    c.fill(rect_pts(33, 78.2, 67, 79.0), hexrgb('B6C2D2'))

    # bezel, lit from its top-left corner
    bl, bt, br, bb = 9, 9, 91, 67
    sl, st, sr, sb = 14, 14, 86, 60
    c.fill(roundrect_pts(bl - 1, bt - 1, br + 1, bb + 1, 6.5), BEZEL_DARK)

    def bezel(x, y):
        base = mix(BEZEL_RIM, BEZEL, (y - bt) / (bb - bt) * 0.8 + (x - bl) / (br - bl) * 0.2)
        g = max(0.0, 1.0 - math.hypot(x - sl, y - st) / 22.0)
        return mix(base, GLOW_AQUA, 0.85 * g ** 1.8)
    c.fill(roundrect_pts(bl, bt, br, bb, 5.5), bezel)
    c.fill(roundrect_pts(sl - 1, st - 1, sr + 1, sb + 1, 1.5), BEZEL_DARK)

    # screen: night sky, a lit corner
    def sky(x, y):
        t = (y - st) / (sb - st)
        base = ramp([(0.0, NIGHT_TOP), (0.5, NIGHT_MID), (0.85, NIGHT_LOW),
                     (1.0, HORIZON)], t)
        d = math.hypot(x - sl, (y - st) * 1.1)
        g = max(0.0, 1.0 - d / 34.0)
        return ramp([(0.0, base), (0.3, mix(base, GLOW_TEAL, 0.55)),
                     (0.62, GLOW_AQUA), (0.85, GLOW_WHITE), (1.0, GLOW_WHITE)], g ** 1.25)
    c.fill(rect_pts(sl, st, sr, sb), sky)

    # stars
    for x, y, r in [(44, 21, 2.4), (58, 32, 1.7), (36, 34, 1.5), (79, 45, 1.6),
                    (53, 19, 1.2), (66, 48, 1.2)]:
        c.fill(star_pts(x, y, r, 0.3), STAR)
    for x, y in [(48, 27), (62, 24), (40, 43), (82, 20), (72, 37), (30, 45)]:
        c.fill(circle_pts(x, y, 0.55, 10), STAR)

    # the moon
    mx, my, mr = 71.5, 26.0, 7.5

    def moon(x, y):
        t = math.hypot(x - (mx - 3), y - (my + 2)) / mr
        return ramp([(0.0, MOON_PALE), (0.6, MOON_PALE), (1.1, MOON)], t)
    c.fill(circle_pts(mx, my, mr + 2.5, 48),
           lambda x, y: mix(sky(x, y), MOON, 0.18 * (1 - smooth(math.hypot(x - mx, y - my) / (mr + 2.5)))))
    c.fill(crescent_pts(mx, my, mr, mx + 3.6, my - 2.6, mr * 0.88, 32), moon)

    # hills
    c.fill(hills_pts(sl, sr, sb, [(40, 7.0, 14.0), (70, 5.0, 9.0), (86, 6.0, 7.0)], 60), HILL_FAR)
    c.fill(hills_pts(sl, sr, sb, [(24, 5.0, 10.0), (58, 3.5, 12.0), (88, 2.0, 5.0)], 60), HILL_NEAR)

    # power light
    c.fill(circle_pts(84.5, 63.5, 1.2, 12), LED)

    # the pointer, resting near the corner
    k = 0.95
    arrow = offset(ARROW, 23.5, 22.0, k)
    c.stroke(arrow, 1.6, NAVY_INK)
    c.fill(arrow, hexrgb('FFFFFF'))

    pix = c.pixels()
    return [[(r, g, b) for r, g, b, a in row] for row in pix]


# --------------------------------------------------------------------------
# The metafiles

PIC1_W, PIC1_H, PIC1_INCH = 1280, 1000, 480
PIC2_W, PIC2_H, PIC2_INCH = 400, 400, 960

# Where things sit in Picture1 (logical units)
SCREEN = (104, 80, 1176, 736)
BEZEL_BOX = (40, 20, 1240, 800)


def draw_picture1():
    m = Metafile(PIC1_W, PIC1_H, PIC1_INCH)
    sl, st, sr, sb = SCREEN

    # stand: a neck and a foot
    m.paint(STAND, BEZEL_DARK, 10)
    m.polygon([(560, 790), (720, 790), (752, 902), (528, 902)])
    m.paint(STAND_LIGHT, BEZEL_DARK, 10)
    m.roundrect(360, 890, 920, 962, 60, 50)
    m.paint(hexrgb('B6C2D2'), None)
    m.rectangle(400, 898, 880, 910)

    # bezel with a lighter rim and the lit corner spilling on it
    m.paint(BEZEL, BEZEL_DARK, 14)
    m.roundrect(*BEZEL_BOX, 110, 110)
    m.paint(None, BEZEL_RIM, 8)
    m.roundrect(62, 42, 1218, 778, 80, 80)
    # light from the lit corner spilling onto the bezel round it
    bl, bt = BEZEL_BOX[0] + 14, BEZEL_BOX[1] + 14
    corner = 110 / 2 - 14
    spill = [(0.0, mix(BEZEL, GLOW_TEAL, 0.14)), (1.0, mix(BEZEL, GLOW_AQUA, 0.8))]
    for i, r in enumerate((320, 250, 190, 140, 95)):
        m.paint(ramp(spill, i / 4.0), None)
        pts = []
        for x, y in circle_pts(sl, st, r, 40):
            x, y = max(x, bl), max(y, bt)
            cx, cy = bl + corner, bt + corner
            if x < cx and y < cy and math.hypot(x - cx, y - cy) > corner:
                a = math.atan2(y - cy, x - cx)
                x, y = cx + corner * math.cos(a), cy + corner * math.sin(a)
            pts.append((x, y))
        m.polygon(pts)
    m.paint(BEZEL_DARK, None)
    m.rectangle(sl - 14, st - 14, sr + 14, sb + 14)

    # the night sky in bands
    bands = 12
    for i in range(bands):
        t = (i + 0.5) / bands
        col = ramp([(0.0, NIGHT_TOP), (0.5, NIGHT_MID), (0.82, NIGHT_LOW), (1.0, HORIZON)], t)
        y0 = st + (sb - st) * i / bands
        m.paint(col, None)
        # each band reaches down to the bottom and the next one covers it, so
        # no seam shows between bands however small the picture is drawn
        m.rectangle(sl, y0, sr, sb)

    # stars
    m.paint(STAR, None)
    for x, y, r in [(520, 190, 30), (700, 350, 24), (1060, 470, 24), (300, 560, 20)]:
        m.polygon(star_pts(x, y, r, 0.34))
    for x, y in [(560, 280), (760, 230), (470, 480), (1100, 170), (980, 390),
                 (410, 380), (660, 450), (880, 130), (1130, 330), (610, 140), (860, 530)]:
        m.ellipse(x - 7, y - 7, x + 7, y + 7)

    # the moon
    mx, my, mr = 940, 250, 86
    m.paint(MOON, None)
    m.polygon(crescent_pts(mx, my, mr, mx + 40, my - 30, mr * 0.88, 30))
    m.paint(MOON_PALE, None)
    m.polygon(crescent_pts(mx - 8, my + 6, mr * 0.78, mx + 40, my - 30, mr * 0.88, 24))

    # the corner of the screen, lit up
    glow = [(0.0, mix(NIGHT_MID, GLOW_TEAL, 0.2)), (0.4, mix(NIGHT_MID, GLOW_TEAL, 0.7)),
            (0.7, GLOW_AQUA), (1.0, GLOW_WHITE)]
    radii = [350, 300, 255, 215, 178, 144, 113, 85, 60, 36]
    for i, r in enumerate(radii):
        m.paint(ramp(glow, i / (len(radii) - 1.0)), None)
        m.polygon(quarter_pts(sl, st, r, 6 + int(r / 14)))

    # hills over the lower sky
    m.paint(HILL_FAR, None)
    m.polygon(hills_pts(sl, sr, sb, [(480, 95, 190), (900, 70, 130), (1180, 85, 100)], 64))
    m.paint(HILL_NEAR, None)
    m.polygon(hills_pts(sl, sr, sb, [(260, 70, 150), (760, 45, 170), (1200, 30, 70)], 64))

    # the edge of the glass
    m.paint(None, BEZEL_DARK, 10)
    m.rectangle(sl, st, sr, sb)

    # power light
    m.paint(LED, BEZEL_DARK, 4)
    m.ellipse(1150, 756, 1176, 782)
    return m


# In Picture2 the arrow tip sits here (logical units)
PIC2_TIP = (64, 56)


def draw_picture2():
    m = Metafile(PIC2_W, PIC2_H, PIC2_INCH)
    tx, ty = PIC2_TIP
    # glow round the tip
    rings = [(70, mix(GLOW_TEAL, GLOW_AQUA, 0.1)), (56, mix(GLOW_TEAL, GLOW_AQUA, 0.5)),
             (42, GLOW_AQUA), (28, mix(GLOW_AQUA, GLOW_WHITE, 0.6)), (15, hexrgb('FFFFFF'))]
    for r, col in rings:
        m.paint(col, None)
        m.ellipse(tx - r, ty - r, tx + r, ty + r)
    # the arrow itself
    k = 17.0
    arrow = offset(ARROW, tx, ty, k)
    m.paint(hexrgb('FFFFFF'), NAVY_INK, 18)
    m.polygon(arrow)
    return m


# --------------------------------------------------------------------------
# Writing

def build():
    files = {}
    idx, clear = draw_app_icon()
    files['Dabrelle.ico'] = ico_bytes(ICON_PALETTE, idx, clear)
    idx, clear = draw_about_icon()
    files['About.ico'] = ico_bytes(ICON_PALETTE, idx, clear)
    files['Picture1.wmf'] = draw_picture1().data()
    files['Picture2.wmf'] = draw_picture2().data()
    files['ProgramIcon.bmp'] = bmp_bytes(draw_program_bmp())
    return files


def default_outdir():
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.join(os.path.dirname(here), 'resources')


# --------------------------------------------------------------------------
# Checking: re-read every file, validate it, optionally render previews

class CheckError(Exception):
    pass


def need(cond, what):
    if not cond:
        raise CheckError(what)


def read_ico(data):
    need(len(data) >= 22, 'icon too short')
    reserved, kind, count = struct.unpack_from('<HHH', data, 0)
    need((reserved, kind, count) == (0, 1, 1), 'ICONDIR must hold one icon')
    w, h, colours, res, planes, bits, size, off = struct.unpack_from('<BBBBHHII', data, 6)
    need((w, h, colours, res) == (32, 32, 16, 0), 'ICONDIRENTRY size/colours')
    need(off == 22 and off + size == len(data), 'ICONDIRENTRY offset/size')
    (bsize, bw, bh, bplanes, bbits, comp, simg, _, _, used, _) = \
        struct.unpack_from('<IiiHHIIiiII', data, off)
    need(bsize == 40 and bw == 32 and bh == 64, 'BITMAPINFOHEADER size/height')
    need(bplanes == 1 and bbits == 4 and comp == 0, 'BITMAPINFOHEADER format')
    pal_off = off + 40
    ncol = used or 16
    need(ncol == 16, '16 palette entries')
    palette = [struct.unpack_from('<BBBB', data, pal_off + 4 * i) for i in range(16)]
    xor_off = pal_off + 64
    xor_len = 16 * 32
    and_off = xor_off + xor_len
    and_len = 4 * 32
    need(simg in (0, xor_len + and_len), 'biSizeImage')
    need(and_off + and_len == len(data), 'XOR + AND bitmap sizes')
    rows = []
    opaque = 0
    for y in range(32):
        sy = 31 - y
        row = []
        for x in range(32):
            byte = data[xor_off + sy * 16 + x // 2]
            i = (byte >> 4) if x % 2 == 0 else (byte & 15)
            m = data[and_off + sy * 4 + x // 8] >> (7 - x % 8) & 1
            b, g, r, _ = palette[i]
            if m:
                need(i == 0, 'transparent pixels must be black in the XOR bitmap')
                row.append((0, 0, 0, 0))
            else:
                opaque += 1
                row.append((r, g, b, 255))
        rows.append(row)
    need(rows[0][0][3] == 0 and rows[0][31][3] == 0 and
         rows[31][0][3] == 0 and rows[31][31][3] == 0, 'corners transparent')
    need(opaque > 300, 'icon mostly empty')
    return rows


def read_bmp(data):
    need(len(data) == 54 + 300 * 92 == 27654, 'bitmap must be 27,654 bytes')
    magic, fsize, r1, r2, offbits = struct.unpack_from('<2sIHHI', data, 0)
    need(magic == b'BM' and fsize == len(data) and offbits == 54, 'BITMAPFILEHEADER')
    (bsize, w, h, planes, bits, comp, simg, _, _, used, _) = \
        struct.unpack_from('<IiiHHIIiiII', data, 14)
    need(bsize == 40 and (w, h) == (100, 92) and h > 0, 'BITMAPINFOHEADER size (bottom-up)')
    need(planes == 1 and bits == 24 and comp == 0 and used == 0, 'BITMAPINFOHEADER format')
    need(simg in (0, 300 * 92), 'biSizeImage')
    rows = []
    for y in range(92):
        base = 54 + (91 - y) * 300
        rows.append([(data[base + 3 * x + 2], data[base + 3 * x + 1], data[base + 3 * x], 255)
                     for x in range(100)])
    return rows


RECORD_PARAMS = {   # function: parameter words (None: variable)
    META_SETWINDOWORG: 2, META_SETWINDOWEXT: 2, META_SELECTOBJECT: 1,
    META_DELETEOBJECT: 1, META_CREATEPENINDIRECT: 5, META_CREATEBRUSHINDIRECT: 4,
    META_POLYGON: None, META_RECTANGLE: 4, META_ELLIPSE: 4, META_ROUNDRECT: 6,
    META_EOF: 0,
}


def read_wmf(data, width, height):
    """Validates a placeable metafile and returns (bbox, inch, records)."""
    need(len(data) >= 22 + 18 + 6, 'metafile too short')
    words = struct.unpack_from('<10H', data, 0)
    check = 0
    for w in words:
        check ^= w
    key, hmf, l, t, r, b, inch, res, checksum = struct.unpack_from('<IHhhhhHIH', data, 0)
    need(key == PLACEABLE_KEY and hmf == 0 and res == 0, 'placeable header key')
    need(checksum == check, 'placeable header checksum')
    need((l, t, r, b) == (0, 0, width, height), 'bounding box')
    need(inch > 0, 'inch')
    mt_type, hsize, version, mt_size, nobj, maxrec, nparams = \
        struct.unpack_from('<HHHIHIH', data, 22)
    need((mt_type, hsize, version, nparams) == (1, 9, 0x0300, 0), 'METAHEADER fields')
    need(22 + mt_size * 2 == len(data), 'mtSize matches the file length')
    pos = 22 + 18
    records = []
    total = 9
    biggest = 0
    table = {}
    alive = 0
    most = 0
    while pos < len(data):
        need(pos + 6 <= len(data), 'truncated record')
        size, func = struct.unpack_from('<IH', data, pos)
        need(size >= 3 and pos + size * 2 <= len(data), 'record size')
        need(func in RECORD_PARAMS, 'unknown record 0x%04X' % func)
        params = list(struct.unpack_from('<%dh' % (size - 3), data, pos + 6))
        expect = RECORD_PARAMS[func]
        if func == META_POLYGON:
            need(params and size == 4 + 2 * params[0] and params[0] >= 3, 'polygon size')
        else:
            need(size - 3 == expect, 'record 0x%04X size' % func)
        if func in (META_CREATEPENINDIRECT, META_CREATEBRUSHINDIRECT):
            slot = 0
            while slot in table:
                slot += 1
            table[slot] = func
            most = max(most, len(table))
        elif func == META_SELECTOBJECT:
            need(params[0] in table, 'select of an empty handle slot')
        elif func == META_DELETEOBJECT:
            need(params[0] in table, 'delete of an empty handle slot')
            del table[params[0]]
        records.append((func, params))
        total += size
        biggest = max(biggest, size)
        pos += size * 2
        if func == META_EOF:
            break
    need(pos == len(data), 'bytes after META_EOF')
    need(records and records[-1][0] == META_EOF and struct.unpack_from('<I', data, pos - 6)[0] == 3,
         'META_EOF last')
    need(total == mt_size, 'record sizes sum to mtSize')
    need(maxrec == biggest, 'mtMaxRecord is the largest record')
    need(nobj >= most, 'mtNoObjects covers the objects alive at once')
    need(records[0] == (META_SETWINDOWORG, [0, 0]), 'window origin first')
    need(records[1] == (META_SETWINDOWEXT, [height, width]), 'window extent second')
    return (l, t, r, b), inch, records


def render_wmf(records, width, height, out_w, out_h, canvas=None, ox=0, oy=0, ss=3):
    """Plays the records onto a canvas stretched to out_w x out_h at (ox, oy)."""
    c = canvas or Canvas(out_w, out_h, ss)
    org, ext = (0, 0), (width, height)
    table = {}
    pen = brush = None
    sx = sy = None

    def tr(x, y):
        return (ox + (x - org[0]) * out_w / ext[0], oy + (y - org[1]) * out_h / ext[1])

    def draw(pts):
        if brush is not None and brush[0] == BS_SOLID:
            c.fill([tr(*p) for p in pts], brush[1], evenodd=True)
        if pen is not None and pen[0] != PS_NULL:
            wdt = max(1.0, pen[1] * out_w / ext[0])
            c.stroke([tr(*p) for p in pts], wdt, pen[2])

    for func, p in records:
        if func == META_SETWINDOWORG:
            org = (p[1], p[0])
        elif func == META_SETWINDOWEXT:
            ext = (p[1], p[0])
        elif func in (META_CREATEPENINDIRECT, META_CREATEBRUSHINDIRECT):
            slot = 0
            while slot in table:
                slot += 1
            raw = struct.pack('<%dh' % len(p), *p)
            if func == META_CREATEPENINDIRECT:
                style, wd, _, r, g, b, _ = struct.unpack('<HhhBBBB', raw)
                table[slot] = ('pen', (style, wd, (r, g, b)))
            else:
                style, r, g, b, _, _ = struct.unpack('<HBBBBH', raw)
                table[slot] = ('brush', (style, (r, g, b)))
        elif func == META_SELECTOBJECT:
            kind, obj = table[p[0]]
            if kind == 'pen':
                pen = obj
            else:
                brush = obj
        elif func == META_DELETEOBJECT:
            del table[p[0]]
        elif func == META_POLYGON:
            n = p[0]
            draw([(p[1 + 2 * i], p[2 + 2 * i]) for i in range(n)])
        elif func in (META_RECTANGLE, META_ELLIPSE):
            b, r, t, l = p
            draw(rect_pts(l, t, r, b) if func == META_RECTANGLE else ellipse_pts(l, t, r, b, 48))
        elif func == META_ROUNDRECT:
            h, w, b, r, t, l = p
            draw(roundrect_pts(l, t, r, b, w / 2.0, h / 2.0, 8))
    return c


def scale_up(rows, k):
    out = []
    for row in rows:
        big = []
        for px in row:
            big += [px] * k
        for _ in range(k):
            out.append(big)
    return out


def on_backdrop(rows, colour=(212, 208, 200)):
    """Composites RGBA rows over a plain window colour."""
    out = []
    for row in rows:
        line = []
        for r, g, b, a in row:
            a = a / 255.0
            line.append((r * a + colour[0] * (1 - a), g * a + colour[1] * (1 - a),
                         b * a + colour[2] * (1 - a), 255))
        out.append(line)
    return out


def canvas_rgba(c):
    return [[(r, g, b, a * 255) for r, g, b, a in row] for row in c.pixels()]


def check(outdir, preview=None):
    files = {}
    for name in ('Dabrelle.ico', 'About.ico', 'Picture1.wmf', 'Picture2.wmf', 'ProgramIcon.bmp'):
        with open(os.path.join(outdir, name), 'rb') as f:
            files[name] = f.read()
    icons = {n: read_ico(files[n]) for n in ('Dabrelle.ico', 'About.ico')}
    need(files['Dabrelle.ico'] != files['About.ico'], 'the two icons must differ')
    bmp = read_bmp(files['ProgramIcon.bmp'])
    box1, inch1, rec1 = read_wmf(files['Picture1.wmf'], PIC1_W, PIC1_H)
    box2, inch2, rec2 = read_wmf(files['Picture2.wmf'], PIC2_W, PIC2_H)
    expected = build()
    for name, data in sorted(files.items()):
        need(data == expected[name], '%s differs from what the generator draws now' % name)
        print('%-16s %6d bytes' % (name, len(data)))
    print('Picture1.wmf     bbox %s inch %d, %d records' % (box1, inch1, len(rec1)))
    print('Picture2.wmf     bbox %s inch %d, %d records' % (box2, inch2, len(rec2)))

    if preview:
        os.makedirs(preview, exist_ok=True)

        def save(name, rows):
            with open(os.path.join(preview, name), 'wb') as f:
                f.write(png_bytes(rows))
        for n, rows in icons.items():
            base = n.split('.')[0]
            save(base + '_x1.png', on_backdrop(rows))
            save(base + '_x8.png', scale_up(on_backdrop(rows), 8))
        save('ProgramIcon_x1.png', bmp)
        save('ProgramIcon_x4.png', scale_up(bmp, 4))
        for w, h, tag in ((221, 173, 'splash'), (145, 117, 'main'), (640, 500, 'big')):
            c = render_wmf(rec1, PIC1_W, PIC1_H, w, h, ss=2 if tag == 'big' else 4)
            save('Picture1_%s.png' % tag, on_backdrop(canvas_rgba(c)))
        for s, tag in ((25, 'splash'), (17, 'main'), (400, 'big')):
            c = render_wmf(rec2, PIC2_W, PIC2_H, s, s, ss=1 if tag == 'big' else 4)
            save('Picture2_%s.png' % tag, on_backdrop(canvas_rgba(c)))
        # Picture2 over the top-left part of Picture1, as on the two forms
        for w, h, s, tag in ((221, 173, 25, 'splash'), (145, 117, 17, 'main')):
            c = render_wmf(rec1, PIC1_W, PIC1_H, w, h, ss=4)
            cx = SCREEN[0] * w / PIC1_W - PIC2_TIP[0] * s / PIC2_W
            cy = SCREEN[1] * h / PIC1_H - PIC2_TIP[1] * s / PIC2_H
            render_wmf(rec2, PIC2_W, PIC2_H, s, s, canvas=c, ox=cx, oy=cy)
            save('Together_%s.png' % tag, on_backdrop(canvas_rgba(c)))
            save('Together_%s_x3.png' % tag, scale_up(on_backdrop(canvas_rgba(c)), 3))
        print('previews in', preview)
    print('all files check out')


def main(argv):
    args = list(argv)
    do_check = '--check' in args
    if do_check:
        args.remove('--check')
    preview = None
    if '--preview' in args:
        i = args.index('--preview')
        preview = args[i + 1]
        del args[i:i + 2]
    outdir = args[0] if args else default_outdir()
    if do_check:
        try:
            check(outdir, preview)
        except CheckError as e:
            print('check failed:', e)
            return 1
        return 0
    os.makedirs(outdir, exist_ok=True)
    for name, data in sorted(build().items()):
        with open(os.path.join(outdir, name), 'wb') as f:
            f.write(data)
        print('wrote %s (%d bytes)' % (os.path.join(outdir, name), len(data)))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
