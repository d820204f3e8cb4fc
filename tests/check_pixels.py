#!/usr/bin/env python3
"""Checks pixels of a PNG file (8-bit RGB or RGBA, not interlaced) against expected colours.

    check_pixels.py picture.png "x,y=r,g,b[~tolerance][:label]" "x0,y0,x1,y1=r,g,b[~tolerance][:label]" ...

x, y count from the top-left corner. A channel may differ by up to 3 from the expected value (the
picture went through texture filtering and blending), or by the tolerance given (pictures that went
through JPEG). The rectangle form (x1, y1 excluded) is for drawn text, whose glyph edges are blended:
it asks for at least REGION_COUNT pixels whose channels are each within REGION_TOLERANCE of the
colour, or of the tolerance given. Prints every check; exit status 1 when any fails, 2 when the file
cannot be read.
"""
import struct
import sys
import zlib

TOLERANCE = 3
REGION_TOLERANCE = 40
REGION_COUNT = 20


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    offset, idat, header = 8, bytearray(), None
    while offset + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        body = data[offset + 8:offset + 8 + length]
        if len(body) != length:
            raise ValueError("truncated chunk")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.extend(body)
        elif kind == b"IEND":
            break
        offset += 12 + length
    if header is None:
        raise ValueError("no IHDR")
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace != 0:
        raise ValueError("only 8-bit RGB or RGBA without interlacing is read")
    channels = 3 if colour_type == 2 else 4
    stride = width * channels
    raw = zlib.decompress(bytes(idat))
    if len(raw) != height * (stride + 1):
        raise ValueError("wrong amount of pixel data")
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 0:  # the game's screenshots: rows stored as they are
            rows.append(line)
            previous = line
            continue
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + predictor) & 0xFF
            elif kind != 0:
                raise ValueError("unknown filter %d" % kind)
        rows.append(line)
        previous = line
    return width, height, channels, rows


def check_region(width, height, channels, rows, box, expected, label, tolerance=REGION_TOLERANCE):
    x0, y0, x1, y1 = box
    if not (0 <= x0 < x1 <= width and 0 <= y0 < y1 <= height):
        print("%s: %s lies outside the %dx%d picture" % (label, box, width, height))
        return False
    count = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            actual = rows[y][x * channels:x * channels + 3]
            if all(abs(a - e) <= tolerance for a, e in zip(actual, expected)):
                count += 1
    good = count >= REGION_COUNT
    print("%-4s %-18s %s: %d pixels near %s, at least %d wanted" % ("ok" if good else "BAD", label, box, count,
                                                                   expected, REGION_COUNT))
    return good


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    try:
        width, height, channels, rows = read_png(argv[1])
    except (OSError, ValueError, zlib.error) as error:
        print("%s: %s" % (argv[1], error))
        return 2
    failed = False
    for expectation in argv[2:]:
        place, _, rest = expectation.partition("=")
        colour, _, label = rest.partition(":")
        colour, _, given = colour.partition("~")
        tolerance = int(given) if given else TOLERANCE
        coordinates = [int(v) for v in place.split(",")]
        expected = tuple(int(v) for v in colour.split(","))
        if len(coordinates) == 4:
            good = check_region(width, height, channels, rows, coordinates, expected, label or expectation,
                                int(given) if given else REGION_TOLERANCE)
            failed = failed or not good
            continue
        x, y = coordinates
        if not (0 <= x < width and 0 <= y < height):
            print("%s: (%d, %d) lies outside the %dx%d picture" % (label or expectation, x, y, width, height))
            failed = True
            continue
        actual = tuple(rows[y][x * channels:x * channels + 3])
        good = all(abs(a - e) <= tolerance for a, e in zip(actual, expected))
        print("%-4s %-18s (%3d, %3d): %s, expected %s" % ("ok" if good else "BAD", label, x, y, actual, expected))
        failed = failed or not good
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
