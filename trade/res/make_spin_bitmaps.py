#!/usr/bin/env python3
"""Draws the order panel's number-field bitmaps 134, 135 and 136: 96 x 20 pixels each, four frames of
24 pixels side by side (normal, hover, pressed, disabled) for the decrement button, the text area and
the increment button. Run it from this folder after changing a look; the PNGs are committed."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "skin-images"))
from pngfile import write_png  # noqa: E402

FRAME, HEIGHT, FRAMES = 24, 20, 4
BORDER = (0x3A, 0x42, 0x58)
BUTTON_BACK = [(0x1B, 0x1F, 0x2A), (0x2A, 0x30, 0x40), (0x3A, 0x42, 0x58), (0x15, 0x18, 0x1F)]
SIGN = [(0xEB, 0xEB, 0xEB), (0xFF, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF), (0x50, 0x55, 0x60)]
TEXT_BACK = [(0x0F, 0x12, 0x18), (0x12, 0x16, 0x1E), (0x12, 0x16, 0x1E), (0x15, 0x18, 0x1F)]
TEXT_EDGE = [BORDER, (0x4A, 0x90, 0xE2), (0x4A, 0x90, 0xE2), BORDER]


def button(plus):
    def pixel(x, y):
        frame, fx = divmod(x, FRAME)
        if fx == 0 or fx == FRAME - 1 or y == 0 or y == HEIGHT - 1:
            return BORDER + (255,)
        cx, cy = FRAME // 2, HEIGHT // 2
        horizontal = cy - 1 <= y <= cy and cx - 5 <= fx < cx + 5
        vertical = plus and cx - 1 <= fx <= cx and cy - 5 <= y < cy + 4
        colour = SIGN[frame] if horizontal or vertical else BUTTON_BACK[frame]
        return colour + (255,)
    return pixel


def text_area(x, y):
    frame, _ = divmod(x, FRAME)
    if y == 0 or y == HEIGHT - 1:
        return TEXT_EDGE[frame] + (255,)
    return TEXT_BACK[frame] + (255,)


here = os.path.dirname(os.path.abspath(__file__))
write_png(os.path.join(here, "spin_decrement.png"), FRAME * FRAMES, HEIGHT, button(False))
write_png(os.path.join(here, "spin_text.png"), FRAME * FRAMES, HEIGHT, text_area)
write_png(os.path.join(here, "spin_increment.png"), FRAME * FRAMES, HEIGHT, button(True))
