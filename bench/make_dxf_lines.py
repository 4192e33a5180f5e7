#!/usr/bin/env python3
"""Writes an ASCII DXF (R12) of N random lines: make_dxf_lines.py N out.dxf [seed]."""
import random
import sys

def main():
    n = int(sys.argv[1])
    out = sys.argv[2]
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    with open(out, "w", newline="\n") as f:
        f.write("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n")
        f.write("  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n"
                "  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n")
        f.write("  0\nSECTION\n  2\nENTITIES\n")
        for _ in range(n):
            x1, y1 = rng.uniform(1000, 9000), rng.uniform(2000, 8000)
            x2, y2 = x1 + rng.uniform(-200, 200), y1 + rng.uniform(-200, 200)
            f.write("  0\nLINE\n  8\n0\n 62\n%d\n 10\n%.4f\n 20\n%.4f\n 30\n0.0\n 11\n%.4f\n 21\n%.4f\n 31\n0.0\n"
                    % (rng.randint(1, 7), x1, y1, x2, y2))
        f.write("  0\nENDSEC\n  0\nEOF\n")

if __name__ == "__main__":
    main()
