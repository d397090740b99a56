#!/usr/bin/env python3
# Writes the seed frames of fuzz_frame into seeds/: run from this folder after a protocol change.
import struct, zlib, os

def varint(n):
    out = bytearray()
    while True:
        b = n & 0x7f
        n >>= 7
        out.append(b | (0x80 if n else 0))
        if not n:
            return bytes(out)

def field(num, wire, payload):
    tag = varint(num << 3 | wire)
    return tag + (varint(len(payload)) + payload if wire == 2 else payload)

def head(ask, seq, msgtype=0, result=0):
    h = field(1, 0, varint(ask)) + field(3, 0, varint(seq)) + field(4, 0, varint(1)) + field(5, 0, varint(msgtype))
    h += field(6, 0, varint(1))
    if result:
        h += field(9, 0, varint(result))
    return h

def entry(key, ask, seq, msg=b"", msgtype=0, result=0):
    net_pack = (field(1, 2, msg) if msg else b"") + field(2, 2, head(ask, seq, msgtype, result))
    return field(1, 2, field(1, 0, varint(key)) + field(2, 2, net_pack))

def frame(body, flag=0, uncompressed=None):
    wire = body
    if flag == 1:
        wire = zlib.compress(body)
    if uncompressed is None:
        uncompressed = len(body)
    header = b"vxn2015\0" + struct.pack("<HHHB", 1000, 5, 32, flag) + struct.pack("<IB", 0, 0x30)
    header += struct.pack("<III", len(wire), uncompressed, 0x30)
    return header + wire

seeds = {
    "heartbeat": frame(entry(0, 10006, 7, msgtype=3)),
    "reply_zlib": frame(entry(0, 30006, 8, b"kline" * 100), flag=1),
    "two_entries": frame(entry(5, 30002, 9, b"b") + entry(1, 30001, 9, b"a")),
    "failed_reply": frame(entry(0, 1050001, 10, "登录失败".encode(), result=3)),
    "push_then_flag2": frame(entry(0, 10008, 0, b"\x0a\x08SH600519", msgtype=11)) + frame(b"zzzz", flag=2),
    "short_inflate": frame(entry(0, 30008, 11, b"tick" * 80), flag=1, uncompressed=40),
}
os.makedirs("seeds", exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join("seeds", name), "wb") as f:
        f.write(data)
