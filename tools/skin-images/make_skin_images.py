#!/usr/bin/env python3
"""Draws the images of the message box skin (skin/MainFrm/...). Run it from this folder after
changing a shape; the PNGs are committed. Only the standard library is used: shapes are sampled
4x4 per pixel for smooth edges."""
import math
import os

from pngfile import write_png

SAMPLES = 4
SKIN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "skin")


def coverage(inside, px, py):
    hits = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            if inside(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES):
                hits += 1
    return hits / (SAMPLES * SAMPLES)


def layers(*parts):
    """A pixel function painting (inside, (r, g, b)) shapes over each other on a transparent ground."""
    def pixel(px, py):
        r = g = b = 0.0
        a = 0.0
        for inside, colour in parts:
            c = coverage(inside, px, py)
            if c == 0:
                continue
            # "over" compositing of a straight colour with coverage c
            na = c + a * (1 - c)
            r = (colour[0] * c + r * a * (1 - c)) / na
            g = (colour[1] * c + g * a * (1 - c)) / na
            b = (colour[2] * c + b * a * (1 - c)) / na
            a = na
        return (round(r), round(g), round(b), round(255 * a))
    return pixel


def cross(cx, cy, half, width):
    """An x of two strokes through (cx, cy)."""
    def inside(x, y):
        dx, dy = x - cx, y - cy
        if abs(dx) > half or abs(dy) > half:
            return False
        return abs(dx - dy) / math.sqrt(2) <= width / 2 or abs(dx + dy) / math.sqrt(2) <= width / 2
    return inside


def disc(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def close_strip():
    """The title bar's close box: normal, hot and pushed side by side, 18 x 18 each."""
    normal = layers((cross(9, 9, 4.5, 1.6), (0x66, 0x66, 0x66)))
    hot = layers((disc(9, 9, 8.5), (0xE8, 0x4B, 0x3C)), (cross(9, 9, 4.5, 1.6), (0xFF, 0xFF, 0xFF)))
    pushed = layers((disc(9, 9, 8.5), (0xB8, 0x32, 0x27)), (cross(9, 9, 4.5, 1.6), (0xFF, 0xFF, 0xFF)))
    states = [normal, hot, pushed]
    return lambda x, y: states[x // 18](x % 18, y)


def tip_icon():
    """The box's 46 x 46 notice icon: a blue disc with a white exclamation mark."""
    def bar(x, y):
        return abs(x - 23) <= 2.4 and 10 <= y <= 28 and (y >= 10 + 2.4 or (x - 23) ** 2 + (y - 12.4) ** 2 <= 2.4 ** 2)
    return layers((disc(23, 23, 22.5), (0x37, 0x93, 0xFF)), (bar, (0xFF, 0xFF, 0xFF)),
                  (disc(23, 34, 2.8), (0xFF, 0xFF, 0xFF)))


def shadow():
    """A 24 x 24 soft shadow whose 8-px corners frame the window in a nine-part grid."""
    def pixel(x, y):
        # distance from the inner 8..16 square, fading over 8 px
        dx = max(8 - (x + 0.5), 0, (x + 0.5) - 16)
        dy = max(8 - (y + 0.5), 0, (y + 0.5) - 16)
        d = math.hypot(dx, dy)
        alpha = max(0.0, 1 - d / 8) ** 2 * 0.35
        return (0, 0, 0, round(255 * alpha))
    return pixel


def main():
    write_png(os.path.join(SKIN, "MainFrm", "title", "close1.png"), 54, 18, close_strip())
    write_png(os.path.join(SKIN, "MainFrm", "Tip.png"), 46, 46, tip_icon())
    write_png(os.path.join(SKIN, "MainFrm", "shadow.png"), 24, 24, shadow())


if __name__ == "__main__":
    main()
