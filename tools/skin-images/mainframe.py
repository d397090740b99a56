#!/usr/bin/python3
"""Draws the main window's skin images (title bar buttons, logo, connection state) into skin/MainFrm/.

Run from anywhere: tools/skin-images/mainframe.py. The PNGs are kept in the repository; run this again
after changing a drawing. Needs Debian's python3-pil.
"""
import os

from PIL import Image, ImageDraw

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "skin", "MainFrm", "title")

INK = (235, 235, 235, 255)
HOT_BACK = (58, 66, 88, 255)
CLOSE_HOT = (210, 48, 48, 255)
SIZE = 30


def save(image, name):
    os.makedirs(OUT, exist_ok=True)
    image.save(os.path.join(OUT, name), optimize=True)


def button(name, glyph, hot_back):
    for state, back in (("normal", (0, 0, 0, 0)), ("hot", hot_back)):
        image = Image.new("RGBA", (SIZE, SIZE), back)
        glyph(ImageDraw.Draw(image))
        save(image, "%s_%s.png" % (name, state))


def glyph_min(d):
    d.line((10, 19, 20, 19), fill=INK, width=2)


def glyph_max(d):
    d.rectangle((10, 10, 20, 20), outline=INK, width=2)


def glyph_restore(d):
    d.rectangle((12, 9, 21, 18), outline=INK, width=1)
    d.rectangle((9, 12, 18, 21), outline=INK, width=2)


def glyph_close(d):
    d.line((10, 10, 20, 20), fill=INK, width=2)
    d.line((20, 10, 10, 20), fill=INK, width=2)


def glyph_set(d):
    d.ellipse((9, 9, 21, 21), outline=INK, width=2)
    d.ellipse((13, 13, 17, 17), fill=INK)
    for x0, y0, x1, y1 in ((14, 6, 16, 10), (14, 20, 16, 24), (6, 14, 10, 16), (20, 14, 24, 16)):
        d.rectangle((x0, y0, x1, y1), fill=INK)


def logo():
    image = Image.new("RGBA", (35, 35), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.rounded_rectangle((4, 4, 30, 30), radius=6, fill=(196, 40, 52, 255))
    d.line((12, 10, 12, 25), fill=INK, width=3)
    d.line((13, 18, 22, 10), fill=INK, width=3)
    d.line((14, 17, 23, 25), fill=INK, width=3)
    save(image, "logo.png")


def signal(name, colour, bars):
    image = Image.new("RGBA", (20, 20), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    for i in range(4):
        top = 16 - 4 * i
        fill = colour if i < bars else (90, 96, 110, 255)
        d.rectangle((2 + 4 * i, top, 4 + 4 * i, 18), fill=fill)
    save(image, name)


def main():
    button("min", glyph_min, HOT_BACK)
    button("max", glyph_max, HOT_BACK)
    button("restore", glyph_restore, HOT_BACK)
    button("close", glyph_close, CLOSE_HOT)
    button("set", glyph_set, HOT_BACK)
    logo()
    signal("connect.png", (63, 193, 85, 255), 4)
    signal("connecting.png", (230, 180, 40, 255), 2)
    signal("noconnect.png", (255, 50, 50, 255), 0)


if __name__ == "__main__":
    main()
