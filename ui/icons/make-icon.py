#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the program's 32 x 32 icon into morvane.png: a small landscape cut
into 4 x 4 tiles, two of them swapped, the one out of place framed in yellow as
the game frames the chosen cell. The same pixels go into morvane.rgb, row by
row, three bytes (red, green, blue) each: the window icon the program carries,
which it can show without an image decoder. Uses only the standard library;
rerun it after changing the drawing and commit both files."""

import math
import struct
import zlib
from pathlib import Path

SIZE = 32
TILE = 8
SAMPLES = 4  # per axis, for smooth edges
SWAPPED = ((3, 0), (0, 3))  # (column, row) of the two exchanged tiles
SELECTED = (0, 3)


def scene(x, y):
    """The whole picture at a point, as (r, g, b)."""
    if math.hypot(x - 23.5, y - 8.5) <= 5.0:
        return (255, 205, 50)
    if y >= 22 + ((x - 24) / 10) ** 2 * 5:
        return (40, 115, 45)
    if y >= 17 + ((x - 9) / 9) ** 2 * 6:
        return (80, 160, 75)
    t = min(y / 20, 1.0)
    return (round(70 + 90 * t), round(130 + 75 * t), round(220 + 25 * t))


def source_point(x, y):
    """Where in the picture the tile lying at (x, y) comes from."""
    cell = (int(x) // TILE, int(y) // TILE)
    if cell in SWAPPED:
        other = SWAPPED[1 - SWAPPED.index(cell)]
        return x + (other[0] - cell[0]) * TILE, y + (other[1] - cell[1]) * TILE
    return x, y


def pixel(px, py):
    total = [0, 0, 0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = px + (sx + 0.5) / SAMPLES
            y = py + (sy + 0.5) / SAMPLES
            for channel, value in enumerate(scene(*source_point(x, y))):
                total[channel] += value
    r, g, b = (round(v / SAMPLES ** 2) for v in total)
    if px in (0, SIZE - 1) or py in (0, SIZE - 1):
        return (30, 40, 56)
    if px % TILE == 0 or py % TILE == 0:  # the cuts between tiles
        return (r * 3 // 5, g * 3 // 5, b * 3 // 5)
    left, top = SELECTED[0] * TILE, SELECTED[1] * TILE
    if left <= px < left + TILE and top <= py < top + TILE and (
            px in (left + 1, left + TILE - 1) or py in (top + 1, top + TILE - 1)):
        return (255, 255, 0)
    return (r, g, b)


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\0" + bytes(value for rgb in row for value in rgb) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
Path(__file__).with_name("morvane.png").write_bytes(png(SIZE, SIZE, rows))
Path(__file__).with_name("morvane.rgb").write_bytes(bytes(value for row in rows for rgb in row for value in rgb))
