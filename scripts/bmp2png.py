#!/usr/bin/env python3
"""Turns a BMP picture (as the game's --screenshot writes it) into a PNG, with zlib only.

    bmp2png.py IN.bmp OUT.png    uncompressed 24- or 32-bit BMP (BI_RGB or BI_BITFIELDS, rows up or down) to an
                                 8-bit RGB PNG; each row takes the PNG filter that leaves it smallest
    bmp2png.py --self-test       converts a small known picture and reads it back
"""

import struct
import sys
import zlib


def read_bmp(data):
    """(width, height, rows): rows top first, each as bytes R G B per pixel."""
    if data[:2] != b"BM":
        raise ValueError("not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    header_size = struct.unpack_from("<I", data, 14)[0]
    if header_size < 40:
        raise ValueError("BMP core headers are not read")
    width, height, planes, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if bits not in (24, 32) or compression not in (0, 3):
        raise ValueError(f"only uncompressed 24- and 32-bit BMPs are read (this one: {bits} bits, "
                         f"compression {compression})")
    masks = (0xFF0000, 0xFF00, 0xFF)  # BI_RGB: B G R (X) in memory
    if compression == 3:
        masks = struct.unpack_from("<III", data, 54 if header_size == 40 else 14 + 40)
    shifts = [(m & -m).bit_length() - 1 for m in masks]
    top_down = height < 0
    height = abs(height)
    if width <= 0 or height == 0:
        raise ValueError(f"the BMP has no pixels ({width}x{height})")
    pixel_bytes = bits // 8
    stride = (width * pixel_bytes + 3) & ~3
    if offset + stride * height > len(data):
        raise ValueError("the BMP file is shorter than its pixels")
    rows = []
    for y in range(height):
        source = y if top_down else height - 1 - y
        start = offset + source * stride
        row = data[start:start + width * pixel_bytes]
        if bits == 24 and compression == 0:
            out = bytearray(width * 3)
            out[0::3] = row[2::3]
            out[1::3] = row[1::3]
            out[2::3] = row[0::3]
        elif masks == (0xFF0000, 0xFF00, 0xFF):
            out = bytearray(width * 3)
            out[0::3] = row[2::4]
            out[1::3] = row[1::4]
            out[2::3] = row[0::4]
        elif bits == 32:
            out = bytearray()
            for (value,) in struct.iter_unpack("<I", row):
                out += bytes(((value & m) >> s) & 0xFF for m, s in zip(masks, shifts))
        else:
            raise ValueError("a 24-bit BMP has no bit fields")
        rows.append(bytes(out))
    return width, height, rows


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filtered(row, prior):
    """The row filtered the way that leaves the smallest sum of bytes (as signed), with its filter type first."""
    n = len(row)
    left = bytes(3) + row[:-3]
    upper_left = bytes(3) + prior[:-3]
    candidates = [
        bytes(row),
        bytes((row[i] - left[i]) & 0xFF for i in range(n)),
        bytes((row[i] - prior[i]) & 0xFF for i in range(n)),
        bytes((row[i] - ((left[i] + prior[i]) >> 1)) & 0xFF for i in range(n)),
        bytes((row[i] - paeth(left[i], prior[i], upper_left[i])) & 0xFF for i in range(n)),
    ]

    def cost(line):
        return sum(v if v < 128 else 256 - v for v in line)

    best = min(range(len(candidates)), key=lambda k: cost(candidates[k]))
    return bytes([best]) + candidates[best]


def png_bytes(width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    prior = bytes(width * 3)
    raw = bytearray()
    for row in rows:
        raw += filtered(row, prior)
        prior = row
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def unfilter_png(data):
    """Rows of an 8-bit RGB PNG this module wrote (for the self-test)."""
    width, height = struct.unpack_from(">II", data, 16)
    position, idat = 8, b""
    while position < len(data):
        length, kind = struct.unpack_from(">I4s", data, position)
        if kind == b"IDAT":
            idat += data[position + 8:position + 8 + length]
        position += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, prior = [], bytes(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = prior[i]
            c = prior[i - 3] if i >= 3 else 0
            line[i] = (line[i] + (0, a, b, (a + b) >> 1, paeth(a, b, c))[kind]) & 0xFF
        rows.append(bytes(line))
        prior = rows[-1]
    return width, height, rows


def self_test():
    width, height = 5, 3
    pixels = [[((x * 50) & 0xFF, (y * 90) & 0xFF, (x * y * 30) & 0xFF) for x in range(width)] for y in range(height)]
    # 24-bit rows up, 32-bit rows down, and 32-bit with bit fields in a V4 header (red in the lowest byte).
    for bits, top_down, fields in ((24, False, False), (32, True, False), (32, False, True)):
        stride = (width * bits // 8 + 3) & ~3
        body = bytearray()
        order = range(height) if top_down else range(height - 1, -1, -1)
        for y in order:
            line = bytearray()
            for r, g, b in pixels[y]:
                if fields:
                    line += bytes((r, g, b, 0xFF))
                else:
                    line += bytes((b, g, r)) + (b"\xff" if bits == 32 else b"")
            body += line + bytes(stride - len(line))
        info = struct.pack("<IiiHHIIiiII", 108 if fields else 40, width, -height if top_down else height, 1, bits,
                           3 if fields else 0, len(body), 0, 0, 0, 0)
        if fields:
            info += struct.pack("<IIII", 0xFF, 0xFF00, 0xFF0000, 0xFF000000) + bytes(108 - 40 - 16)
        bmp = b"BM" + struct.pack("<IHHI", 14 + len(info) + len(body), 0, 0, 14 + len(info)) + info + bytes(body)
        w, h, rows = read_bmp(bmp)
        expected = [bytes(v for pixel in row for v in pixel) for row in pixels]
        kind = f"{bits}-bit{' bit-field' if fields else ''}"
        assert (w, h, rows) == (width, height, expected), f"{kind} BMP read wrongly"
        assert unfilter_png(png_bytes(w, h, rows)) == (width, height, expected), f"{kind} PNG does not read back"
    for broken, why in ((b"PK" + bytes(60), "not a BMP"), (b"BM" + bytes(12) + struct.pack("<I", 12) + bytes(40),
                                                            "core header")):
        try:
            read_bmp(broken)
        except ValueError:
            continue
        raise AssertionError(f"a broken BMP ({why}) was read")
    print("bmp2png self-test: ok")


def main(argv):
    if argv == ["--self-test"]:
        self_test()
        return 0
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[0], "rb") as source:
        width, height, rows = read_bmp(source.read())
    with open(argv[1], "wb") as target:
        target.write(png_bytes(width, height, rows))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
