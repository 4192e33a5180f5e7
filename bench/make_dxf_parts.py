#!/usr/bin/env python3
"""Writes an ASCII DXF (R12) shaped like real work: the entities of the part
drawings of Debian's librecad-data (lines, arcs, circles, polylines with their
bulges, texts) copied again and again with a move, a turn and a scale each, as
plain entities without block references, until the file holds about N entities.

    make_dxf_parts.py N out.dxf [seed]
"""
import math
import random
import re
import subprocess
import sys

KINDS = ("LINE", "ARC", "CIRCLE", "LWPOLYLINE", "TEXT", "MTEXT")


def part_files():
    listing = subprocess.check_output(["dpkg", "-L", "librecad-data"], text=True)
    return sorted(p for p in listing.splitlines() if p.lower().endswith(".dxf"))


def entities(path):
    """The ENTITIES section of one file: a list of (kind, [(code, value)...])."""
    with open(path, "rb") as f:
        lines = f.read().decode("utf-8", "replace").replace("\r", "").split("\n")
    pairs = [(lines[i].strip(), lines[i + 1].strip()) for i in range(0, len(lines) - 1, 2)]
    out, section, current = [], None, None
    for i, (code, value) in enumerate(pairs):
        if code == "0":
            if current and current[0] in KINDS:
                out.append(current)
            current = None
            if value == "SECTION" and i + 1 < len(pairs):
                section = pairs[i + 1][1]
            elif value == "ENDSEC":
                section = None
            elif section == "ENTITIES":
                current = (value, [])
        elif current is not None:
            current[1].append((code, value))
    return out


def ascii_text(s):
    s = re.sub(r"\\[A-Za-z][^;\\]*;", "", s)      # MTEXT formatting codes
    s = s.replace("\\P", " ").replace("{", "").replace("}", "")
    return "".join(c if 32 <= ord(c) < 127 else "?" for c in s)[:200]


class Part:
    """The entities of one file, read into plain values."""

    def __init__(self, path):
        self.items = []
        for kind, codes in entities(path):
            get = {}
            vertices = []
            for code, value in codes:
                if kind == "LWPOLYLINE" and code == "10":
                    vertices.append([float(value), 0.0, 0.0])
                elif kind == "LWPOLYLINE" and code == "20" and vertices:
                    vertices[-1][1] = float(value)
                elif kind == "LWPOLYLINE" and code == "42" and vertices:
                    vertices[-1][2] = float(value)
                else:
                    get.setdefault(code, value)
            if get.get("230", "1").startswith("-"):
                continue
            try:
                self.items.append(self.read(kind, get, vertices))
            except (KeyError, ValueError):
                pass

    @staticmethod
    def read(kind, g, vertices):
        f = lambda c, d=None: float(g[c]) if d is None or c in g else d
        head = (g.get("8", "0"), int(g.get("62", "256")))
        if kind == "LINE":
            return ("LINE", head, (f("10"), f("20"), f("11"), f("21")))
        if kind == "CIRCLE":
            return ("CIRCLE", head, (f("10"), f("20"), f("40")))
        if kind == "ARC":
            return ("ARC", head, (f("10"), f("20"), f("40"), f("50"), f("51")))
        if kind == "LWPOLYLINE":
            if len(vertices) < 2:
                raise ValueError
            return ("POLYLINE", head, (int(g.get("70", "0")) & 1, vertices))
        text = ascii_text(g["1"])
        if not text.strip():
            raise ValueError
        return ("TEXT", head, (f("10"), f("20"), f("40"), f("50", 0.0), text))


def write_copy(out, part, dx, dy, turn, scale):
    c, s = math.cos(math.radians(turn)), math.sin(math.radians(turn))
    at = lambda x, y: (dx + scale * (c * x - s * y), dy + scale * (s * x + c * y))
    count = 0
    for kind, (layer, color), v in part.items:
        out.append("  0\n%s\n  8\n%s\n" % (kind, layer))
        if color != 256:
            out.append(" 62\n%d\n" % color)
        if kind == "LINE":
            (x1, y1), (x2, y2) = at(v[0], v[1]), at(v[2], v[3])
            out.append(" 10\n%.6f\n 20\n%.6f\n 11\n%.6f\n 21\n%.6f\n" % (x1, y1, x2, y2))
        elif kind == "CIRCLE":
            x, y = at(v[0], v[1])
            out.append(" 10\n%.6f\n 20\n%.6f\n 40\n%.6f\n" % (x, y, v[2] * scale))
        elif kind == "ARC":
            x, y = at(v[0], v[1])
            out.append(" 10\n%.6f\n 20\n%.6f\n 40\n%.6f\n 50\n%.6f\n 51\n%.6f\n"
                       % (x, y, v[2] * scale, (v[3] + turn) % 360, (v[4] + turn) % 360))
        elif kind == "POLYLINE":
            closed, vertices = v
            out.append(" 66\n1\n 10\n0.0\n 20\n0.0\n 70\n%d\n" % closed)
            for vx, vy, bulge in vertices:
                x, y = at(vx, vy)
                out.append("  0\nVERTEX\n  8\n%s\n 10\n%.6f\n 20\n%.6f\n" % (layer, x, y))
                if bulge:
                    out.append(" 42\n%.6f\n" % bulge)
            out.append("  0\nSEQEND\n  8\n%s\n" % layer)
        else:
            x, y = at(v[0], v[1])
            out.append(" 10\n%.6f\n 20\n%.6f\n 40\n%.6f\n 50\n%.6f\n  1\n%s\n"
                       % (x, y, v[2] * scale, (v[3] + turn) % 360, v[4]))
        count += 1
    return count


def main():
    want = int(sys.argv[1])
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    parts = [p for p in (Part(path) for path in part_files()) if p.items]
    layers = sorted({item[1][0] for p in parts for item in p.items})
    body, written, cell = [], 0, 0
    while written < want:
        part = rng.choice(parts)
        dx, dy = (cell % 100) * 500.0, (cell // 100) * 500.0
        written += write_copy(body, part, dx + rng.uniform(0, 100), dy + rng.uniform(0, 100),
                              rng.uniform(0, 360), rng.uniform(0.5, 2.0))
        cell += 1
    with open(sys.argv[2], "w", newline="\n") as f:
        f.write("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n")
        f.write("  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n%d\n" % len(layers))
        for name in layers:
            f.write("  0\nLAYER\n  2\n%s\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n" % name)
        f.write("  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n")
        f.write("".join(body))
        f.write("  0\nENDSEC\n  0\nEOF\n")
    print("%s: %d entities in %d copies of %d parts" % (sys.argv[2], written, cell, len(parts)), file=sys.stderr)


if __name__ == "__main__":
    main()
