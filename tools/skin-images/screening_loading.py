#!/usr/bin/env python3
"""Draws the screening run window's spinner, skin/SelectStockMng/loading.gif (run from anywhere; no
packages beyond Python): twelve dots on a ring, the brightest one stepping round clockwise with a
fading tail, 48 x 48 over the window's background, shown while a run goes on. Dots are sampled as
the other skin images' shapes are; every colour lies between the background and the window's blue, so a table of 64 shades
of that line holds them exactly enough."""
import math
import os

from giffile import write_gif
from make_skin_images import coverage, disc

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "skin", "SelectStockMng", "loading.gif")
SIZE = 48
DOTS = 12
RING = 17.0
DOT_RADIUS = 3.4
BACK = (0xF8, 0xFA, 0xF9)  # the run window's background
BLUE = (0x37, 0x93, 0xFF)  # the window's progress text
SHADES = 64
DELAY_MS = 80


def palette():
    return [tuple(round(b + (f - b) * i / (SHADES - 1)) for b, f in zip(BACK, BLUE)) for i in range(SHADES)]


def dot_strength(frame, dot):
    """The head dot is full blue; the dots behind it fade to a faint ring."""
    behind = (frame - dot) % DOTS
    return 0.15 + 0.85 * ((DOTS - behind) / DOTS) ** 2


def draw(frame):
    centres = [(SIZE / 2 + RING * math.sin(2 * math.pi * k / DOTS), SIZE / 2 - RING * math.cos(2 * math.pi * k / DOTS))
               for k in range(DOTS)]
    pixels = []
    for y in range(SIZE):
        for x in range(SIZE):
            value = 0.0
            for k, (cx, cy) in enumerate(centres):
                if abs(x + 0.5 - cx) > DOT_RADIUS + 1 or abs(y + 0.5 - cy) > DOT_RADIUS + 1:
                    continue
                value = max(value, dot_strength(frame, k) * coverage(disc(cx, cy, DOT_RADIUS), x, y))
            pixels.append(round(value * (SHADES - 1)))
    return pixels


def main():
    write_gif(OUT, SIZE, SIZE, palette(), [draw(f) for f in range(DOTS)], DELAY_MS)


if __name__ == "__main__":
    main()
