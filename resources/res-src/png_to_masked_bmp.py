#!/usr/bin/env python3
"""Turns an RGBA or RGB PNG (as rsvg-convert writes it) into a 24-bit BMP whose transparent
pixels are exact magenta (255, 0, 255), the key colour of the program's BMP icons.
Pixels at least half opaque keep their colour, the rest become the key: no blended
fringe. Standard library only."""
import struct
import sys
import zlib


def read_png_rgba(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            # Cairo writes fully opaque pictures as RGB without alpha.
            if depth != 8 or colour not in (2, 6) or interlace != 0:
                sys.exit(f"{path}: expected 8-bit RGB or RGBA without interlace")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = prev[i]
            corner = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 255
        prev = line
        if channels == 3:
            line = bytearray(b"".join(bytes(line[x * 3:x * 3 + 3]) + b"\xff" for x in range(width)))
        rows.append(line)
    return width, height, rows


def write_masked_bmp(path, width, height, rows):
    pad = (4 - (width * 3) % 4) % 4
    pixels = bytearray()
    for line in reversed(rows):
        for x in range(width):
            r, g, b, a = line[x * 4:x * 4 + 4]
            if a < 128:
                r, g, b = 255, 0, 255
            elif (r, g, b) == (255, 0, 255):
                r = 254  # a drawn pixel must never read as the key
            pixels += bytes((b, g, r))
        pixels += b"\0" * pad
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    open(path, "wb").write(header + info + pixels)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: png_to_masked_bmp.py input.png output.bmp")
    write_masked_bmp(sys.argv[2], *read_png_rgba(sys.argv[1]))
