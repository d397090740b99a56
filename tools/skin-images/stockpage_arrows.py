#!/usr/bin/env python3
"""Draws the stock page's rise and fall arrows into skin/MainFrm/ (run from anywhere; no packages beyond
Python): an up and a down arrow in the rise red and the fall green, so that either colour convention
finds its pair (redRise/greenFall, greenRise/redFall).
"""
import os

from pngfile import encode_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "skin", "MainFrm")
W, H = 12, 16
RED = (255, 50, 50)
GREEN = (63, 193, 85)


def arrow(up, rgb):
    """A triangle head over a stem, anti-aliased by 4x4 supersampling."""
    rows = []
    for y in range(H):
        row = bytearray(b"\0")
        for x in range(W):
            hits = 0
            for sy in range(4):
                for sx in range(4):
                    px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                    if not up:
                        py = H - py
                    head = 2 <= py <= 9 and abs(px - W / 2) <= (py - 2) * (W / 2 - 0.5) / 7
                    stem = 9 <= py <= 14 and abs(px - W / 2) <= 1.6
                    hits += head or stem
            row += bytes(rgb) + bytes([round(255 * hits / 16)])
        rows.append(bytes(row))
    return encode_png(W, H, b"".join(rows))


def main():
    for name, up, rgb in (("redRise", True, RED), ("greenFall", False, GREEN), ("greenRise", True, GREEN),
                          ("redFall", False, RED)):
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(arrow(up, rgb))


if __name__ == "__main__":
    main()
