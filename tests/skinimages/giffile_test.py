#!/usr/bin/env python3
"""The GIF writer of tools/skin-images: what it writes reads back, code for code, with a reader that
takes the format's rules to the letter (a code read past the data, or a code the table does not have
yet, is an error, not a guess), and the spinner it draws is the file the skin holds."""
import os
import random
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "skin-images")
sys.path.insert(0, TOOLS)
import giffile  # noqa: E402
import screening_loading  # noqa: E402


def read_frame(blob):
    """The colour indices of one frame's image data (minimum code size, sub-blocks, end block)."""
    min_code_size = blob[0]
    data = bytearray()
    at = 1
    while blob[at]:
        data += blob[at + 1:at + 1 + blob[at]]
        at += 1 + blob[at]
    if at + 1 != len(blob):
        raise ValueError("bytes after the end block")
    clear = 1 << min_code_size
    end = clear + 1
    pos = 0

    def read(size):
        nonlocal pos
        if pos + size > len(data) * 8:
            raise ValueError("a code read past the data (%d bits wide)" % size)
        value = 0
        for k in range(size):
            value |= ((data[(pos + k) // 8] >> ((pos + k) % 8)) & 1) << k
        pos += size
        return value

    out, table, size, previous = [], None, min_code_size + 1, None
    while True:
        code = read(size)
        if code == clear:
            table, size, previous = [[i] for i in range(clear)] + [None, None], min_code_size + 1, None
            continue
        if code == end:
            return out
        if table is None:
            raise ValueError("no clear code first")
        if previous is None:
            word = table[code]
        else:
            if code < len(table):
                word = table[code]
                entry = table[previous] + [word[0]]
            elif code == len(table):
                entry = table[previous] + [table[previous][0]]
                word = entry
            else:
                raise ValueError("code %d before its entry (table of %d)" % (code, len(table)))
            if len(table) < 4096:
                table.append(entry)
                if len(table) == (1 << size) and size < 12:
                    size += 1
        out += word
        previous = code


class GifWriterTest(unittest.TestCase):
    def test_frames_read_back_whole(self):
        # Lengths that end the data just as the reader's table reaches a power of two (where the end
        # code must be read one bit wider), random and repetitive pixels, every table size the
        # writer uses, and frames long enough for the table to fill and start again.
        rng = random.Random(1)
        cases = [("one index", 2, [0]), ("empty", 2, []), ("all one colour", 8, [5] * 40000)]
        for bits in (2, 3, 4, 6, 8):
            for length in list(range(0, 64)) + [rng.randrange(100, 6000) for _ in range(60)]:
                colours = rng.choice([2, 1 << bits])
                frame = [rng.randrange(colours) if rng.random() < 0.7 else 0 for _ in range(length)]
                cases.append(("%d bits, %d pixels" % (bits, length), bits, frame))
        for name, bits, frame in cases:
            with self.subTest(name):
                self.assertEqual(read_frame(giffile._lzw(frame, bits)), frame)

    def test_the_skins_spinner_is_what_the_script_draws(self):
        with tempfile.TemporaryDirectory() as folder:
            drawn = os.path.join(folder, "loading.gif")
            screening_loading.OUT = drawn
            screening_loading.main()
            with open(drawn, "rb") as f:
                written = f.read()
        with open(os.path.join(TOOLS, "..", "..", "skin", "SelectStockMng", "loading.gif"), "rb") as f:
            self.assertEqual(written, f.read())


if __name__ == "__main__":
    unittest.main()
