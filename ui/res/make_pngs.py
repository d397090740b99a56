#!/usr/bin/env python3
"""Draws the three PNG resources of the painted charts (the price tags of the five-tick chart and
its time-share marker). Run it from this folder after changing a shape; the PNGs are committed.
Only the standard library is used: shapes are sampled 4x4 per pixel for smooth edges."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "skin-images"))
from pngfile import write_png  # noqa: E402

SAMPLES = 4


def sampled(inside, colour):
    """A pixel function: colour with the share of the pixel's samples for which inside(x, y) holds."""
    def pixel(px, py):
        hits = 0
        for sy in range(SAMPLES):
            for sx in range(SAMPLES):
                if inside(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES):
                    hits += 1
        r, g, b = colour
        return (r, g, b, round(255 * hits / (SAMPLES * SAMPLES)))
    return pixel


def tag(width, height, point_left):
    """A price tag: a body with rounded far corners and a point towards the chart."""
    tip = 7.0
    radius = 3.0
    def inside(x, y):
        if point_left:
            x = width - x  # mirror: the point is at x = 0
        mid = height / 2.0
        # Point on the right edge (before mirroring), body on the left.
        body_right = width - tip
        if x >= body_right:
            return abs(y - mid) <= (width - x) * (mid / tip)
        if x < radius and y < radius:
            return (x - radius) ** 2 + (y - radius) ** 2 <= radius ** 2
        if x < radius and y > height - radius:
            return (x - radius) ** 2 + (y - height + radius) ** 2 <= radius ** 2
        return 0 <= y <= height
    return inside


def marker(size):
    centre = size / 2.0
    outer = size / 2.0 - 0.5
    inner = 2.2
    def pixel(px, py):
        ring = hits_white = 0
        for sy in range(SAMPLES):
            for sx in range(SAMPLES):
                x = px + (sx + 0.5) / SAMPLES
                y = py + (sy + 0.5) / SAMPLES
                d2 = (x - centre) ** 2 + (y - centre) ** 2
                if d2 <= inner ** 2:
                    hits_white += 1
                elif d2 <= outer ** 2:
                    ring += 1
        total = SAMPLES * SAMPLES
        if ring + hits_white == 0:
            return (0, 0, 0, 0)
        share_white = hits_white / (ring + hits_white)
        r = round(255 * share_white + 255 * (1 - share_white))
        g = round(255 * share_white + 140 * (1 - share_white))
        b = round(255 * share_white + 0 * (1 - share_white))
        return (r, g, b, round(255 * (ring + hits_white) / total))
    return pixel


if __name__ == "__main__":
    blue = (41, 117, 173)
    write_png("tick_back_left.png", 51, 18, sampled(tag(51, 18, True), blue))
    write_png("tick_back_right.png", 51, 18, sampled(tag(51, 18, False), blue))
    write_png("point.png", 12, 12, marker(12))
