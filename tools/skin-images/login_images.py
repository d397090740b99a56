#!/usr/bin/env python3
"""Draws the login window's images into skin/login/ (run from anywhere; no packages beyond Python).

The images are plain shapes: the window background with its caption band, the sign-in button in its
four states, the close button, the edit frames and the check box. Text is drawn by the controls.
"""
import math
import os

from pngfile import encode_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "skin", "login")


class Image:
    def __init__(self, width, height, rgba=(0, 0, 0, 0)):
        self.w, self.h = width, height
        self.px = [list(rgba) for _ in range(width * height)]

    def blend(self, x, y, rgba, coverage=1.0):
        if not (0 <= x < self.w and 0 <= y < self.h) or coverage <= 0:
            return
        a = rgba[3] / 255.0 * min(coverage, 1.0)
        dst = self.px[y * self.w + x]
        da = dst[3] / 255.0
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        for i in range(3):
            dst[i] = round((rgba[i] * a + dst[i] * da * (1 - a)) / oa)
        dst[3] = round(oa * 255)

    def rounded_rect(self, x0, y0, x1, y1, radius, colour_at):
        """Fills [x0,x1) x [y0,y1) with rounded corners; colour_at(y) gives the colour of a row."""
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            colour = colour_at(y)
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                self.blend(x, y, colour, _coverage(x, y, x0, y0, x1, y1, radius))

    def line(self, xa, ya, xb, yb, width, rgba):
        for y in range(self.h):
            for x in range(self.w):
                d = _distance_to_segment(x + 0.5, y + 0.5, xa, ya, xb, yb)
                self.blend(x, y, rgba, width / 2 + 0.5 - d)

    def save(self, name):
        raw = b"".join(b"\0" + bytes(c for p in self.px[y * self.w:(y + 1) * self.w] for c in p)
                       for y in range(self.h))
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(encode_png(self.w, self.h, raw))


def _coverage(x, y, x0, y0, x1, y1, r):
    """How much of pixel (x, y) lies inside the rounded rectangle, sampled 4 x 4."""
    inside = 0
    for sy in range(4):
        for sx in range(4):
            px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
            if not (x0 <= px < x1 and y0 <= py < y1):
                continue
            cx = min(max(px, x0 + r), x1 - r)
            cy = min(max(py, y0 + r), y1 - r)
            if (px - cx) ** 2 + (py - cy) ** 2 <= r * r:
                inside += 1
    return inside / 16.0


def _distance_to_segment(px, py, xa, ya, xb, yb):
    dx, dy = xb - xa, yb - ya
    t = max(0.0, min(1.0, ((px - xa) * dx + (py - ya) * dy) / float(dx * dx + dy * dy)))
    return math.hypot(px - (xa + t * dx), py - (ya + t * dy))


def gradient(top, bottom, y0, y1):
    def colour_at(y):
        t = 0.0 if y1 <= y0 + 1 else min(max((y - y0) / float(y1 - y0 - 1), 0.0), 1.0)
        return tuple(round(top[i] + (bottom[i] - top[i]) * t) for i in range(4))
    return colour_at


def solid(rgba):
    return lambda y: rgba


def background():
    img = Image(620, 400, (255, 255, 255, 255))
    # The caption band: a deep blue gradient with a few soft rising lines, the terminal's own motif.
    img.rounded_rect(0, 0, 620, 160, 0, gradient((18, 52, 112, 255), (33, 98, 186, 255), 0, 160))
    for i, (base, amp) in enumerate(((120, 22), (100, 30), (80, 18))):
        points = [(x, base - amp * math.sin(x / 90.0 + i) - x * 0.08) for x in range(0, 621, 10)]
        for (xa, ya), (xb, yb) in zip(points, points[1:]):
            for x in range(int(xa), int(xb)):
                y = ya + (yb - ya) * (x - xa) / (xb - xa)
                for dy in (-1, 0, 1):
                    img.blend(x, int(y) + dy, (255, 255, 255, 60), 1.0 - abs(dy) * 0.5)
    img.rounded_rect(0, 399, 620, 400, 0, solid((200, 208, 220, 255)))
    img.save("bg.png")


def login_button():
    # Four states side by side (normal, hot, pushed, disabled), each 300 x 40, picked with source=''.
    states = (((47, 128, 237, 255), (31, 105, 214, 255)), ((72, 148, 245, 255), (47, 128, 237, 255)),
              ((25, 90, 190, 255), (20, 78, 170, 255)), ((170, 180, 195, 255), (160, 170, 185, 255)))
    img = Image(1200, 40)
    for i, (top, bottom) in enumerate(states):
        img.rounded_rect(i * 300, 0, i * 300 + 300, 40, 4, gradient(top, bottom, 0, 40))
    img.save("btn_login.png")


def close_button():
    # Normal and hot, each 30 x 30.
    img = Image(60, 30)
    img.rounded_rect(30, 0, 60, 30, 0, solid((232, 17, 35, 255)))
    for offset in (0, 30):
        img.line(offset + 10, 10, offset + 20, 20, 1.6, (255, 255, 255, 255))
        img.line(offset + 20, 10, offset + 10, 20, 1.6, (255, 255, 255, 255))
    img.save("btn_close.png")


def edit_frame():
    # Normal and focused frames, each 300 x 38, drawn with corner='4,4,4,4'.
    img = Image(600, 38)
    for i, border in enumerate(((200, 208, 220, 255), (47, 128, 237, 255))):
        img.rounded_rect(i * 300, 0, i * 300 + 300, 38, 4, solid(border))
        img.rounded_rect(i * 300 + 1, 1, i * 300 + 299, 37, 3, solid((255, 255, 255, 255)))
    img.save("edit_frame.png")


def check_box():
    # Unticked and ticked, each 16 x 16.
    img = Image(32, 16)
    img.rounded_rect(0, 0, 16, 16, 2, solid((150, 160, 175, 255)))
    img.rounded_rect(1, 1, 15, 15, 1.5, solid((255, 255, 255, 255)))
    img.rounded_rect(16, 0, 32, 16, 2, solid((47, 128, 237, 255)))
    img.line(16 + 3.5, 8, 16 + 6.5, 11.5, 1.8, (255, 255, 255, 255))
    img.line(16 + 6.5, 11.5, 16 + 12.5, 4.5, 1.8, (255, 255, 255, 255))
    img.save("checkbox.png")


def progress():
    # Track and fill of the progress bar, each 300 x 4.
    track = Image(300, 4)
    track.rounded_rect(0, 0, 300, 4, 2, solid((225, 230, 238, 255)))
    track.save("progress_bk.png")
    fill = Image(300, 4)
    fill.rounded_rect(0, 0, 300, 4, 2, solid((47, 128, 237, 255)))
    fill.save("progress_fore.png")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    background()
    login_button()
    close_button()
    edit_frame()
    check_box()
    progress()
