#!/usr/bin/env python3
"""Writes a 1-bit picture shaped like a scanned drawing as a PBM (P4):
make_tiff_scan.py WIDTH HEIGHT out.pbm. A grid of lines two pixels wide every
60 pixels, a border eight pixels wide, and two diagonals; 1 = black."""
import sys


def main():
    w, h, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    stride = (w + 7) // 8

    def row_of(cols):
        row = bytearray(stride)
        for c in cols:
            row[c >> 3] |= 0x80 >> (c & 7)
        return row

    lines = [c for c in range(w) if c % 60 < 2 or c < 8 or c >= w - 8]
    plain = row_of(lines)
    full = row_of(range(w))
    with open(out, "wb") as f:
        f.write(b"P4\n%d %d\n" % (w, h))
        for r in range(h):
            row = full if (r % 60 < 2 or r < 8 or r >= h - 8) else bytearray(plain)
            if row is not full:
                for c in (r * w // h, (h - 1 - r) * w // h):
                    for d in (c, min(c + 1, w - 1)):
                        row[d >> 3] |= 0x80 >> (d & 7)
            f.write(row)


if __name__ == "__main__":
    main()
