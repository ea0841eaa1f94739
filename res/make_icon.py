#!/usr/bin/env python3
"""Draws Tvix's icon (a window under a magnifying glass) as a 32x32, 8-bit .ico: res/tvix.ico."""
import math
import struct
import sys

SIZE = 32
PALETTE = [
    (0, 0, 0),        # 0 black
    (255, 255, 255),  # 1 white
    (0, 0, 128),      # 2 navy title bar
    (128, 128, 128),  # 3 grey border
    (192, 224, 255),  # 4 lens tint
    (96, 64, 32),     # 5 handle
    (255, 255, 0),    # 6 title text dots
    (224, 224, 224),  # 7 window body shade
]
TRANSPARENT = None


def draw():
    px = [[TRANSPARENT] * SIZE for _ in range(SIZE)]
    # A window: grey border, navy caption with dots, white client area.
    for y in range(2, 24):
        for x in range(1, 26):
            edge = x in (1, 25) or y in (2, 23)
            px[y][x] = 3 if edge else (2 if y < 7 else 7 if x < 6 else 1)
    for x in (4, 6, 8):
        px[4][x] = 6
    # A magnifying glass over its lower right corner.
    cx, cy, r = 18.5, 17.5, 7.0
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x - cx, y - cy)
            if d <= r - 2:
                px[y][x] = 4
            elif d <= r:
                px[y][x] = 0
    for i in range(8):
        for t in (-1, 0, 1):
            x, y = 23 + i + t, 22 + i
            if 0 <= x < SIZE and 0 <= y < SIZE:
                px[y][x] = 5 if t == 0 else 0
    return px


def ico(px):
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 8, 0, 0, 0, 0, 256, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    palette += b"\0" * (4 * (256 - len(PALETTE)))
    rows = []
    masks = []
    for y in reversed(range(SIZE)):  # bitmaps are stored bottom-up
        rows.append(bytes(0 if c is None else c for c in px[y]))
        bits = 0
        for x in range(SIZE):
            bits = (bits << 1) | (1 if px[y][x] is None else 0)
        masks.append(struct.pack(">I", bits))
    image = header + palette + b"".join(rows) + b"".join(masks)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "tvix.ico"
    with open(out, "wb") as f:
        f.write(ico(draw()))
