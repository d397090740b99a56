#!/usr/bin/env python3
"""Draws the program's icon (resource 128: the window and the tray): three rising candles and a trend
line on a dark blue rounded square. Run it from this folder after changing the drawing; the PNG is
committed. Only the standard library is used: shapes are sampled 4x4 per pixel for smooth edges."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "skin-images"))
from pngfile import write_png  # noqa: E402

SIZE = 64
SAMPLES = 4
BACK_TOP = (36, 86, 150)
BACK_BOTTOM = (18, 44, 86)
RED = (232, 62, 62)      # a rising candle (the market's own colours: red up, green down)
GREEN = (38, 190, 110)
GOLD = (255, 200, 60)


def rounded_square(x, y, inset=1.0, radius=12.0):
    lo, hi = inset, SIZE - inset
    if not (lo <= x <= hi and lo <= y <= hi):
        return False
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


# Candles: (centre x, body top, body bottom, wick top, wick bottom, colour).
CANDLES = [
    (17.0, 36.0, 48.0, 32.0, 53.0, RED),
    (32.0, 30.0, 40.0, 25.0, 45.0, GREEN),
    (47.0, 15.0, 33.0, 10.0, 38.0, RED),
]
BODY_HALF = 5.0
WICK_HALF = 1.0
LINE = [(8.0, 50.0), (24.0, 38.0), (38.0, 42.0), (56.0, 16.0)]
LINE_HALF = 1.6


def candle_colour(x, y):
    for cx, top, bottom, wtop, wbottom, colour in CANDLES:
        if abs(x - cx) <= BODY_HALF and top <= y <= bottom:
            return colour
        if abs(x - cx) <= WICK_HALF and wtop <= y <= wbottom:
            return colour
    return None


def near_line(x, y):
    for (x0, y0), (x1, y1) in zip(LINE, LINE[1:]):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        px, py = x0 + t * dx, y0 + t * dy
        if (x - px) ** 2 + (y - py) ** 2 <= LINE_HALF ** 2:
            return True
    return False


def sample(x, y):
    """The colour at a point, or None outside the icon."""
    if not rounded_square(x, y):
        return None
    if near_line(x, y):
        return GOLD
    colour = candle_colour(x, y)
    if colour:
        return colour
    share = y / SIZE
    return tuple(round(a + (b - a) * share) for a, b in zip(BACK_TOP, BACK_BOTTOM))


def pixel(px, py):
    total = [0, 0, 0]
    hits = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            colour = sample(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
            if colour is None:
                continue
            hits += 1
            for i in range(3):
                total[i] += colour[i]
    if hits == 0:
        return (0, 0, 0, 0)
    return (round(total[0] / hits), round(total[1] / hits), round(total[2] / hits),
            round(255 * hits / (SAMPLES * SAMPLES)))


if __name__ == "__main__":
    write_png("korvane.png", SIZE, SIZE, pixel)
