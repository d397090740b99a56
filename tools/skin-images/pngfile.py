"""The PNG writer the image scripts share: 8-bit RGBA, no filter, best compression. Only the
standard library is used, so the scripts run on any machine with Python."""
import os
import struct
import zlib


def encode_png(width, height, raw_rows):
    """The bytes of a PNG file; raw_rows holds each row as a 0 filter byte and its RGBA pixels."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw_rows), 9))
            + chunk(b"IEND", b""))


def write_png(path, width, height, pixel):
    """Writes the image whose pixel(x, y) gives an (r, g, b, a) tuple; creates the folder."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(pixel(x, y))
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    with open(path, "wb") as f:
        f.write(encode_png(width, height, rows))
