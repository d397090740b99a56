"""The GIF writer of the image scripts: an animation of equal frames over one colour table, looped
for ever, LZW-compressed as the format asks. Only the standard library is used, as for the PNGs."""
import os
import struct


def _lzw(indices, min_code_size):
    """The image data of one frame: the LZW codes of its colour indices, packed low bit first, in
    sub-blocks of at most 255 bytes and the empty block that ends them."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bits = 0
    nbits = 0

    def emit(code, size):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    def fresh():
        return {(i,): i for i in range(clear)}, end + 1, min_code_size + 1

    table, next_code, size = fresh()
    emit(clear, size)
    word = ()
    for index in indices:
        longer = word + (index,)
        if longer in table:
            word = longer
            continue
        emit(table[word], size)
        if next_code < 4096:
            table[longer] = next_code
            next_code += 1
            # The reader adds its entry one code later than the writer: it widens its codes when its
            # table reaches the next power of two, which is when this one has passed it.
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear, size)
            table, next_code, size = fresh()
        word = (index,)
    if word:
        emit(table[word], size)
        # The reader adds an entry for that last code too, and may widen its codes before it reads
        # the end code.
        if next_code == (1 << size) and size < 12:
            size += 1
    emit(end, size)
    if nbits:
        out.append(bits & 0xFF)
    blocks = bytearray([min_code_size])
    for start in range(0, len(out), 255):
        chunk = out[start:start + 255]
        blocks.append(len(chunk))
        blocks.extend(chunk)
    blocks.append(0)
    return bytes(blocks)


def write_gif(path, width, height, palette, frames, delay_ms):
    """Writes the looping animation whose frames are each a list of width x height colour indices
    into palette (a list of (r, g, b), at most 256); each frame stays delay_ms. Creates the folder."""
    table_bits = max(1, (len(palette) - 1).bit_length())
    colours = list(palette) + [(0, 0, 0)] * ((1 << table_bits) - len(palette))
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", width, height, 0x80 | 0x70 | (table_bits - 1), 0, 0)
    for r, g, b in colours:
        data += bytes((r, g, b))
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for frame in frames:
        assert len(frame) == width * height
        data += b"\x21\xF9\x04\x00" + struct.pack("<H", max(1, round(delay_ms / 10))) + b"\x00\x00"
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        data += _lzw(frame, max(2, table_bits))
    data += b"\x3B"
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    with open(path, "wb") as f:
        f.write(bytes(data))
