#!/usr/bin/env python3
"""Draws the game's app icon: a block on dark ground under the curved blade of a sickle, with a
fingertip pressing the block. Writes square PNGs of the given sizes.

Usage: make_icon.py OUTPUT_FOLDER SIZE...   (writes icon-SIZE.png for each size)
"""
import math
import struct
import sys
import zlib
from pathlib import Path

GROUND = (32, 48, 31)
GROUND_EDGE = (52, 74, 44)
BLOCK_TOP = (214, 178, 112)
BLOCK_FRONT = (170, 128, 70)
BLOCK_SIDE = (130, 94, 50)
STEEL = (222, 228, 232)
STEEL_EDGE = (150, 160, 170)
FINGER = (240, 196, 170)


def inside_polygon(x, y, points):
    hit = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def colour_at(u, v):
    """The icon's colour at (u, v) in 0..1 from the top left; one pixel is sampled several times."""
    # Rounded square ground with a lighter rim, so the icon reads on any home screen.
    corner = 0.18
    du = max(abs(u - 0.5) - (0.5 - corner), 0.0)
    dv = max(abs(v - 0.5) - (0.5 - corner), 0.0)
    if math.hypot(du, dv) > corner:
        return None
    colour = GROUND_EDGE if math.hypot(du, dv) > corner - 0.025 else GROUND
    # The block: a cube seen from above and to the side.
    top = [(0.28, 0.52), (0.50, 0.42), (0.72, 0.52), (0.50, 0.62)]
    front = [(0.28, 0.52), (0.50, 0.62), (0.50, 0.86), (0.28, 0.76)]
    side = [(0.50, 0.62), (0.72, 0.52), (0.72, 0.76), (0.50, 0.86)]
    for face, shade in ((top, BLOCK_TOP), (front, BLOCK_FRONT), (side, BLOCK_SIDE)):
        if inside_polygon(u, v, face):
            colour = shade
    # The fingertip on the block's top face.
    if math.hypot((u - 0.50) / 0.075, (v - 0.50) / 0.05) <= 1.0:
        colour = FINGER
    # The sickle: a crescent sweeping over the block.
    outer = math.hypot(u - 0.50, v - 0.62) <= 0.44
    inner = math.hypot(u - 0.56, v - 0.70) <= 0.42
    if outer and not inner and v < 0.40:
        colour = STEEL if math.hypot(u - 0.50, v - 0.62) <= 0.425 else STEEL_EDGE
    return colour


def render(size, samples=3):
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            total = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((x + (sx + 0.5) / samples) / size, (y + (sy + 0.5) / samples) / size)
                    if c is not None:
                        total[0] += c[0]
                        total[1] += c[1]
                        total[2] += c[2]
                        total[3] += 255
            n = samples * samples
            alpha = total[3] // n
            if alpha:
                coverage = total[3] / 255
                row += bytes([int(total[0] / coverage), int(total[1] / coverage), int(total[2] / coverage), alpha])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for size in (int(s) for s in sys.argv[2:]):
        (folder / f"icon-{size}.png").write_bytes(png(size, render(size)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
