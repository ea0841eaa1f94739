#!/usr/bin/env python3
"""Draws Tvix's icon (a window under a magnifying glass) at every size Windows asks for and writes
them into one .ico: res/tvix.ico. Each size is drawn on its own pixel grid (edges on whole pixels,
round parts smoothed by sampling), so none is a scaled copy of another.

    tools/make_icon.py [OUT]        (default: res/tvix.ico beside this tree)
"""
import math
import os
import struct
import sys
import zlib

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
# Sizes from which on the image is stored compressed, as Windows Vista and later read it.
PNG_FROM = 256
SAMPLES = 4  # per pixel and axis, for the round parts

GREY = (128, 128, 128, 255)
NAVY = (0, 0, 128, 255)
SHADE = (224, 224, 224, 255)
WHITE = (255, 255, 255, 255)
DOTS = (255, 255, 0, 255)
BLACK = (0, 0, 0, 255)
LENS = (192, 224, 255, 255)
HANDLE = (120, 80, 40, 255)
CLEAR = (0, 0, 0, 0)


def snap(units, size, least=1):
    """A length given in the 32-pixel design, in whole pixels of this size, never below least."""
    return max(least, int(round(units * size / 32.0)))


class Window:
    """The window of the design on this size's grid: border, caption, shaded strip, client area."""

    def __init__(self, size):
        self.left, self.top = snap(1, size, 0), snap(2, size, 0)
        self.right, self.bottom = snap(26, size), snap(24, size)
        self.border = snap(1, size)
        self.caption = self.top + self.border + snap(4, size, 2)
        self.strip = self.left + self.border + snap(4, size)
        # Three dots with a gap between them at every size.
        dot = snap(1, size)
        step = max(2 * dot, snap(2, size))
        self.dots = [(snap(4, size, 0) + i * step, snap(4, size, 0), dot) for i in range(3)]

    def colour(self, x, y):
        if not (self.left <= x < self.right and self.top <= y < self.bottom):
            return None
        b = self.border
        if x < self.left + b or x >= self.right - b or y < self.top + b or y >= self.bottom - b:
            return GREY
        for dx, dy, d in self.dots:
            if dx <= x < dx + d and dy <= y < dy + d:
                return DOTS
        if y < self.caption:
            return NAVY
        return SHADE if x < self.strip else WHITE


def glass(size, x, y):
    """The magnifying glass at a point of the design scaled to this size: ring, lens, handle."""
    u = size / 32.0
    cx, cy, r = 18.5 * u, 17.5 * u, 7.0 * u
    ring = max(1.0, 2.0 * u)
    d = math.hypot(x - cx, y - cy)
    if d <= r - ring:
        return LENS
    if d <= r:
        return BLACK
    # The handle: a bar from the ring down to the corner, brown inside a black edge.
    ax, ay, bx, by = cx + r * 0.68, cy + r * 0.68, 31.0 * u, 30.0 * u
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
    dist = math.hypot(x - (ax + t * vx), y - (ay + t * vy))
    half = max(1.0, 1.6 * u)
    if dist <= half * 0.55:
        return HANDLE
    if dist <= half:
        return BLACK
    return None


def draw(size):
    window = Window(size)
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            base = window.colour(px, py) or CLEAR
            # The glass is sampled; where it leaves a sample uncovered the window shows.
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    c = glass(size, x, y) or base
                    a = c[3] / 255.0
                    for i in range(3):
                        acc[i] += c[i] * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha == 0:
                row.append(CLEAR)
            else:
                row.append(tuple(int(round(acc[i] / acc[3])) for i in range(3)) +
                           (int(round(alpha * 255)),))
        rows.append(row)
    return rows


def bmp_image(size, rows):
    """A 32-bit image with its alpha, bottom-up, and the mask older systems use."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    masks = b""
    for row in reversed(rows):
        bits = bytearray(mask_row)
        for x, c in enumerate(row):
            if c[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        masks += bytes(bits)
    return header + pixels + masks


def png_image(size, rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
    raw = b"".join(b"\0" + bytes(v for c in row for v in c) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico(images):
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, data = b"", b""
    for size, image in images:
        side = 0 if size >= 256 else size
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
        data += image
    return directory + entries + data


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "res", "tvix.ico")
    images = []
    for size in SIZES:
        rows = draw(size)
        images.append((size, png_image(size, rows) if size >= PNG_FROM else bmp_image(size, rows)))
    with open(out, "wb") as f:
        f.write(ico(images))


if __name__ == "__main__":
    main()
