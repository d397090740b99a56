#!/usr/bin/env python3
"""Draws the images of the index and industry pages into skin/MainFrm/: the rank boards' rise and
fall arrows (up.png, down.png), the industry column's heading icon (classification.png) and the
industry strip's scroll arrows (btn/left_*.png, btn/right_*.png). Run it from anywhere after changing
a shape; the PNGs are committed. Only the standard library is used."""
import os

from make_skin_images import layers
from pngfile import write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "skin", "MainFrm")

RISE = (0xFF, 0x32, 0x32)
FALL = (0x3F, 0xC1, 0x55)


def triangle(ax, ay, bx, by, cx, cy):
    def side(px, py, x0, y0, x1, y1):
        return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0)

    def inside(x, y):
        d1 = side(x, y, ax, ay, bx, by)
        d2 = side(x, y, bx, by, cx, cy)
        d3 = side(x, y, cx, cy, ax, ay)
        return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)
    return inside


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def arrow(up, colour):
    """An 18 x 18 arrow: a head and a stem."""
    if up:
        shapes = [(triangle(9, 2, 2.5, 9.5, 15.5, 9.5), colour), (box(6.5, 9, 11.5, 16), colour)]
    else:
        shapes = [(triangle(9, 16, 2.5, 8.5, 15.5, 8.5), colour), (box(6.5, 2, 11.5, 9), colour)]
    return layers(*shapes)


def classification():
    """13 x 11: three list lines with a bullet each."""
    ink = (0x85, 0xA5, 0xB2)
    shapes = []
    for row in (1, 5, 9):
        shapes.append((box(0, row, 2, row + 1.6), ink))
        shapes.append((box(4, row, 13, row + 1.6), ink))
    return layers(*shapes)


def chevron(left, colour):
    """14 x 14 scroll arrow of the industry strip."""
    if left:
        return layers((triangle(3, 7, 10, 1.5, 10, 12.5), colour))
    return layers((triangle(11, 7, 4, 1.5, 4, 12.5), colour))


def main():
    write_png(os.path.join(OUT, "up.png"), 18, 18, arrow(True, RISE))
    write_png(os.path.join(OUT, "down.png"), 18, 18, arrow(False, FALL))
    write_png(os.path.join(OUT, "classification.png"), 13, 11, classification())
    for state, colour in (("normal", (0x85, 0xA5, 0xB2)), ("hover", (0xEB, 0xEB, 0xEB)), ("active", (0xFF, 0xFF, 0xFF))):
        write_png(os.path.join(OUT, "btn", "left_%s.png" % state), 14, 14, chevron(True, colour))
        write_png(os.path.join(OUT, "btn", "right_%s.png" % state), 14, 14, chevron(False, colour))


if __name__ == "__main__":
    main()
