#!/usr/bin/python3
"""The DXF judge: does the drawing Kelvora makes of a DXF file draw what the file draws?

    tools/dxfjudge/dxfjudge.py [--list FILE] [--strict] [--out DIR] [DXF ...]

Run it with Debian's own /usr/bin/python3 and its python3-ezdxf. Our side is
build/dxfjudge.exe, which imports each file through the open road into the
import module and writes what the drawing holds; the judge's side reads the same
file with ezdxf, takes block references and dimensions apart (as
ezdxf.disassemble.recursive_decompose does, with the colours by layer and by
block resolved) and flattens every curve (ezdxf.path).
Per file the two must agree in what draws (entities on layers that are on and
thawed): the extents of the curves (within 0.1 % of their diagonal), the total
curve length (0.5 %), the number of points, the texts (count, string, lower left
corner within 0.1 % of the diagonal, angle within 0.1 degree, height within
0.5 %), the point sets (every sample of either side within 0.2 % of the diagonal
of the other side's curves) and the colours (every sample near a curve of its
own colour). The box the view was fitted to must hold what draws, texts
included, and exceed it by no more than the import's margin. What the layers
hide must be held hidden: the hidden entities' texts, points and point sets
agree the same way. Entities of a kind the import does not read (HATCH, IMAGE,
...) are taken out of the judge's side when the import's message names them; a
file ezdxf cannot read is listed apart.

Without files it judges every DXF of Debian's librecad-data; --list names a file
of paths (relative to /usr/share/librecad/ or absolute, one a line, # comments).
The exit code is 1 when a file differs, a listed file is missing or the import
crashed, and with --strict (the CI test) also when ezdxf cannot read a file.
Each differing file and a summary go to stdout; the summary is kept in
OUT/summary.txt (default build/dxfjudge-out), every difference, one line a
criterion, in OUT/differences.tsv. The README's table gives the reason of every
difference the last corpus run found.
"""
import argparse
import math
import os
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "fuzz"))
import fuzz  # noqa: E402  the fuzz drivers' Wine environment, display and child protocol

import ezdxf  # noqa: E402
from ezdxf import path as ezpath  # noqa: E402
from ezdxf.colors import aci2rgb  # noqa: E402
from ezdxf.entities import Insert  # noqa: E402
from ezdxf.lldxf.const import DXFTableEntryError  # noqa: E402
from ezdxf.math import Vec3  # noqa: E402
from ezdxf.protocols import SupportsVirtualEntities, virtual_entities  # noqa: E402

LIBRARY = "/usr/share/librecad/"
# The entities the import reads: a kind of these that its message names was left out one by
# one (a circle of radius 0, say), not as a kind, and stays on the judge's side.
IMPORTED = {"LINE", "POINT", "CIRCLE", "ARC", "ELLIPSE", "TEXT", "MTEXT", "LWPOLYLINE", "POLYLINE", "SPLINE",
            "INSERT", "ATTRIB", "DIMENSION"}
EXTENTS_TOL = 0.001
LENGTH_TOL = 0.005
TEXT_TOL = 0.001
TEXT_ANGLE_TOL = math.radians(0.1)
TEXT_HEIGHT_TOL = 0.005
# The import fits the view to its elements' box grown on every side by this part of
# the box's larger side (and by at least FIT_MARGIN_MIN).
FIT_MARGIN = 0.02
FIT_MARGIN_MIN = 1e-6
POINT_SET_TOL = 0.002
FLATTEN_TOL = 1e-5      # curves are flattened within this part of the diagonal
MAX_SAMPLES = 200000    # samples of one side; more make the sample step longer


# ---- what a drawing holds -----------------------------------------------------------------

class Figures:
    """The figures of one side: curves as polylines, points, texts, counts and lengths,
    each curve, point and text with its colour number (of the host's colour table).
    What draws is in the figures themselves, what hidden layers hold in `hidden`."""

    def __init__(self, hidden=True):
        self.kinds = {}
        self.lengths = {}
        self.curves = []     # [(x, y), ...]
        self.curve_colors = []
        self.points = []     # (x, y)
        self.point_colors = []
        self.texts = []      # (x, y, height, angle, string, colour, width or None)
        self.extents = None  # (min x, min y, max x, max y) of curves and points
        self.hidden = Figures(hidden=False) if hidden else None
        self.table = None    # our side: the host's colour table (COLORREF values 1..256)
        self.aci = None      # our side: the (r, g, b) 0..1 of DXF colour numbers 1..255 the import maps
        self.fit = None      # our side: the box the view was fitted to

    def length(self):
        return sum(self.lengths.values())

    def add_curve(self, pts, color):
        """Both sides add every curve here, one of no length too (a LINE from a point to
        itself, a closed polyline of equal vertices, a spline of equal control points): it
        is a point, which counts in the extents, the fitted box and the samples and adds no
        length, as it does in the drawing's extents and fit."""
        self.curves.append(pts)
        self.curve_colors.append(color)

    def add_point(self, x, y, color):
        self.points.append((x, y))
        self.point_colors.append(color)

    def grow(self, pts):
        for x, y in pts:
            if self.extents is None:
                self.extents = (x, y, x, y)
            else:
                a, b, c, d = self.extents
                self.extents = (min(a, x), min(b, y), max(c, x), max(d, y))


def read_ours(path):
    f = Figures()
    part, color = f, None
    with open(path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            line = line.rstrip("\n")
            tag, _, rest = line.partition(" ")
            if tag == "H":
                f.table = [int(v) for v in rest.split()]
            elif tag == "D":
                v = [float(t) for t in rest.split()]
                f.aci = list(zip(v[0::3], v[1::3], v[2::3]))
            elif tag == "F":
                f.fit = tuple(float(v) for v in rest.split())
            elif tag == "A":
                shown, n = rest.split()
                part, color = (f if shown == "1" else f.hidden), int(n)
            elif tag == "K":
                kind, n = rest.split()
                f.kinds[kind] = int(n)
            elif tag == "L":
                kind, n = rest.split()
                f.lengths[kind] = float(n)
            elif tag == "E":
                f.extents = tuple(float(v) for v in rest.split())
            elif tag == "C":
                v = [float(t) for t in rest.split()]
                part.add_curve(list(zip(v[0::2], v[1::2])), color)
            elif tag == "P":
                x, y = rest.split()
                part.add_point(float(x), float(y), color)
            elif tag == "T":
                numbers, _, text = rest.partition("\t")
                x, y, h, a = (float(v) for v in numbers.split())
                part.texts.append((x, y, h, a, text, color, None))
    for pts in f.hidden.curves:
        f.hidden.grow(pts)
    f.hidden.grow(f.hidden.points)
    return f


def left_out(message):
    """The entity names the import's message lists ("NAME n個", one a line), and whether it
    says that more kinds were left out than it names."""
    names = set(re.findall(r"(\S+) \d+個", message))
    return names, "種類" in message


# ---- the judge's side -----------------------------------------------------------------------

# ezdxf 0.18 leaves "\U+XXXX" escapes in the plain text of DXF R2000 and later, and its own
# decoder (ezdxf.lldxf.encoding.decode_dxf_unicode) takes capital hex digits only, while
# files written by LibreCAD (librecad-data's sheets) write small ones.
UNICODE_ESCAPE = re.compile(r"\\U\+([0-9A-Fa-f]{4})")


# Code page 932 has no diameter sign; drawings in Japanese write phi for it, as the import does
# with %%c (which ezdxf's plain text gives as one of these) and the signs written as characters.
DIAMETER_SIGNS = str.maketrans({"\u00d8": "\u03c6", "\u00f8": "\u03c6", "\u2300": "\u03c6", "\u2205": "\u03c6"})


def in_cp932(c):
    """The character as code page 932 holds it, or "?" where the code page lacks it.
    Python's codec takes six characters to look-alikes one way (U+00A2 to the full-width
    cent sign U+FFE0, and likewise U+00A3, U+00AC, U+2016, U+2212, U+301C): code page
    932 has none of the six, so they are "?" too, as every other character it lacks."""
    try:
        return c if c.encode("cp932").decode("cp932") == c else "?"
    except UnicodeEncodeError:
        return "?"


def cp932(text):
    """The text with its \\U+XXXX escapes decoded, as the drawing can hold it: code page
    932, the diameter sign as phi, "?" for the rest."""
    text = UNICODE_ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), text).translate(DIAMETER_SIGNS)
    return "".join(in_cp932(c) for c in text)


def text_width(text, height, aspect):
    """The drawing's text model: half the height for each byte of code page 932."""
    return height * aspect * len(text.encode("cp932", errors="replace")) / 2


def wcs_angle(ocs, degrees):
    d = ocs.to_wcs(Vec3.from_deg_angle(degrees)) - ocs.to_wcs(Vec3())
    return math.atan2(d.y, d.x)


def single_text(e, color, out):
    text = cp932(e.plain_text())
    h = e.dxf.get("height", 2.5)
    if not text or not h > 0:
        return
    ocs = e.ocs()
    aspect = e.dxf.get("width", 1.0)
    aspect = aspect if aspect > 0 else 1.0
    angle = wcs_angle(ocs, e.dxf.get("rotation", 0.0))
    hj, vj = e.dxf.get("halign", 0), e.dxf.get("valign", 0)
    p = e.dxf.insert
    if (hj not in (0, 3, 5)) or vj != 0:
        w = text_width(text, h, aspect)
        dx = w / 2 if hj in (1, 4) else w if hj == 2 else 0
        dy = h / 2 if (vj == 2 or hj == 4) else h if vj == 3 else 0
        a = e.dxf.get("align_point", p)
        # Offsets in the text's own plane, turned by its rotation.
        r = math.radians(e.dxf.get("rotation", 0.0))
        p = Vec3(a.x - (dx * math.cos(r) - dy * math.sin(r)), a.y - (dx * math.sin(r) + dy * math.cos(r)), a.z)
    w = ocs.to_wcs(p)
    out.texts.append((w.x, w.y, h, angle, text, color, text_width(text, h, aspect)))


def mtext(e, color, out):
    h = e.dxf.get("char_height", 2.5)
    if not h > 0:
        return
    lines = [cp932(t) for t in e.plain_text(split=True, fast=False)]
    factor = e.dxf.get("line_spacing_factor", 1.0)
    step = h * 5 / 3 * (factor if factor > 0 else 1)
    total = h + step * (len(lines) - 1)
    ap = e.dxf.get("attachment_point", 1)
    ap = ap if 1 <= ap <= 9 else 1
    col, row = (ap - 1) % 3, (ap - 1) // 3
    top = 0 if row == 0 else total / 2 if row == 1 else total
    r = math.radians(e.get_rotation())
    c, s = math.cos(r), math.sin(r)
    p = e.dxf.insert
    for i, line in enumerate(lines):
        if not line:
            continue
        dx = -text_width(line, h, 1.0) * col / 2
        dy = top - h - step * i
        out.texts.append((p.x + dx * c - dy * s, p.y + dx * s + dy * c, h, r, line, color,
                          text_width(line, h, 1.0)))


def flatten(p, distance):
    polylines = []
    for sub in (p.sub_paths() if p.has_sub_paths else [p]):
        pts = [(v.x, v.y) for v in sub.flattening(distance, segments=4)]
        if len(pts) >= 2:
            polylines.append(pts)
    return polylines


def curve_kind(e):
    kind = e.dxftype()
    if kind == "ELLIPSE":
        sweep = (e.dxf.end_param - e.dxf.start_param) % math.tau
        return "ELLIPSE" if min(sweep, math.tau - sweep) < 1e-9 else "ELLIPTIC_ARC"
    return kind


def whole_turns_in_blocks(doc):
    """ezdxf 0.18 draws an ELLIPSE whose end parameter lies a hair above start + 2 pi (as
    6.28318530718 does) as the full ellipse it is in model space, but moving one out of a
    block (ConstructionEllipse.transform) takes both parameters modulo 2 pi and compares
    them without an absolute tolerance: the full ellipse becomes an empty arc. Such a sweep
    is written as an exact turn before the blocks are taken apart."""
    for block in doc.blocks:
        for e in block.query("ELLIPSE"):
            if abs(e.dxf.end_param - e.dxf.start_param - math.tau) <= 1e-9 * math.tau:
                e.dxf.end_param = e.dxf.start_param + math.tau


class DefinedSpan:
    """A SPLINE by control points whose knots are not clamped (a closed periodic one, or
    the cubic ones with evenly spaced knots that converters write) drawn as CAD programs
    draw it: over the span it is defined on, from knot t(p) to knot t(n+1) (degree p,
    control points P0..Pn). ezdxf 0.18 makes its path over the whole knot vector
    (path.tools.add_spline starts at t = 0 and approximates up to the last knot), out
    beyond the curve's ends; its BSpline.flattening keeps to the defined span."""

    has_sub_paths = False

    def __init__(self, spline):
        self.spline = spline

    @staticmethod
    def of(e):
        """The defined span of an entity that needs it, else None."""
        if e.dxftype() != "SPLINE" or not e.control_point_count():
            return None
        spline = e.construction_tool()
        return None if spline.is_clamped else DefinedSpan(spline)

    def control_vertices(self):
        return self.spline.control_points

    def flattening(self, distance, segments):
        return self.spline.flattening(distance, segments=segments)


def make_path(e):
    """The entity's path; none for a SPLINE through fit points that are all one point,
    which defines no curve (ezdxf divides by zero on it; the import leaves it out and
    names it, as it does an ARC of radius 0)."""
    if e.dxftype() == "SPLINE" and not e.control_point_count() and len(set(map(tuple, e.fit_points))) < 2:
        return ezpath.Path()
    return DefinedSpan.of(e) or ezpath.make_path(e)


class Palette:
    """DXF colour numbers onto the host's colour table as the import maps them: the
    table's nearest entry (the first of equals) to the number's colour, from the import's
    own table of those colours (`aci`, (r, g, b) 0..1 for numbers 1..255; ezdxf's when
    not given: the two differ a little, enough to move 30 numbers to other entries).
    Without a table (every entry black) the numbers stay as they are."""

    _maps = {}

    def __init__(self, table, aci=None):
        key = (tuple(table or ()), tuple(aci or ()))
        if key not in Palette._maps:
            Palette._maps[key] = self._nearest(*key) if any(key[0]) else None
        self.map = Palette._maps[key]

    @staticmethod
    def _nearest(table, aci):
        entries = [(n, ref & 255, ref >> 8 & 255, ref >> 16 & 255) for n, ref in enumerate(table, 1)]
        out = [0] * 256
        for number in range(1, 256):
            r, g, b = [c * 255 for c in aci[number - 1]] if aci else aci2rgb(number)
            out[number] = min(entries, key=lambda e: (r - e[1]) ** 2 + (g - e[2]) ** 2 + (b - e[3]) ** 2)[0]
        return out

    def __call__(self, aci):
        return self.map[aci] if self.map else aci


class Inherited:
    """What the entities of a block reference or dimension take from it: the layer of
    those on layer "0", the colour number of those coloured by block, and whether a
    reference on the way lies on a frozen layer (which hides all it holds)."""

    def __init__(self, layer, color, frozen):
        self.layer, self.color, self.frozen = layer, color, frozen


class Layers:
    """The layer table: a layer's colour number and whether it is off or frozen. A name
    the table lacks is an ordinary layer of colour 7."""

    def __init__(self, doc):
        self.doc = doc
        self.known = {}

    def __call__(self, name):
        if name not in self.known:
            try:
                layer = self.doc.layers.get(name)
                self.known[name] = (abs(layer.dxf.color), layer.is_off(), layer.is_frozen())
            except DXFTableEntryError:
                self.known[name] = (7, False, False)
        return self.known[name]


def styled(layers, entities, outer=None):
    """(entity, colour number, draws) of every entity, block references and dimensions
    taken apart (as ezdxf.disassemble.recursive_decompose does) with the colours by
    layer and by block resolved. An entity draws when its layer is on and thawed and
    no reference on the way lies on a frozen layer."""
    for e in entities:
        layer = e.dxf.get("layer", "0")
        if outer is not None and layer == "0":
            layer = outer.layer
        layer_color, off, frozen = layers(layer)
        color = e.dxf.get("color", 256)
        if color == 0:
            color = outer.color if outer is not None else 7
        elif color == 256:
            color = layer_color
        if not 1 <= color <= 255:
            color = 7
        frozen_outside = outer is not None and outer.frozen
        if isinstance(e, Insert):
            if e.mcount > 1:
                yield from styled(layers, e.multi_insert(), outer)
            else:
                yield from styled(layers, e.attribs, outer)
                yield from styled(layers, virtual_entities(e), Inherited(layer, color, frozen_outside or frozen))
        elif isinstance(e, SupportsVirtualEntities):
            yield from styled(layers, virtual_entities(e), Inherited(layer, color, frozen_outside or frozen))
        else:
            yield e, color, not (off or frozen or frozen_outside)


def read_judge(path, names, palette):
    """The judge's figures of the file, without the entities named in `names` that the
    import does not read at all; colour numbers mapped by `palette`. A curve of no length
    is a point (Figures.add_curve); an ARC or CIRCLE of radius 0, or a SPLINE through one
    point, defines no curve: it has no path here and none in the drawing (the import names
    it in its message)."""
    doc = ezdxf.readfile(path)
    whole_turns_in_blocks(doc)
    f = Figures()
    paths = []
    # A kind left out whole goes before the rest is taken apart (ezdxf takes a LEADER apart
    # into lines and a SOLID).
    drawn = (e for e in doc.modelspace() if e.dxftype() not in names or e.dxftype() in IMPORTED)
    for e, aci, draws in styled(Layers(doc), drawn):
        kind = e.dxftype()
        if kind in names and kind not in IMPORTED:
            continue
        part, color = (f if draws else f.hidden), palette(aci)
        if kind in ("TEXT", "ATTRIB"):
            single_text(e, color, part)
        elif kind == "MTEXT":
            mtext(e, color, part)
        elif kind == "POINT":
            p = e.dxf.location
            part.add_point(p.x, p.y, color)
        else:
            try:
                p = make_path(e)
            except (TypeError, ValueError):
                part.kinds["NO PATH " + kind] = part.kinds.get("NO PATH " + kind, 0) + 1
                continue
            paths.append((part, curve_kind(e), p, color))
            continue
        part.kinds[kind] = part.kinds.get(kind, 0) + 1
    # Flatten within a part of the diagonal of the control points' box.
    box = Figures(hidden=False)
    for _, _, p, _ in paths:
        box.grow((v.x, v.y) for v in p.control_vertices())
    box.grow(f.points + f.hidden.points)
    diag = diagonal(box.extents) or 1.0
    for part, kind, p, color in paths:
        part.kinds[kind] = part.kinds.get(kind, 0) + 1
        for pts in flatten(p, diag * FLATTEN_TOL):
            part.add_curve(pts, color)
            part.lengths[kind] = part.lengths.get(kind, 0.0) + polyline_length(pts)
            part.grow(pts)
    for part in (f, f.hidden):
        part.grow(part.points)
    return f


# ---- the comparison ---------------------------------------------------------------------------

def diagonal(extents):
    if extents is None:
        return 0.0
    return math.hypot(extents[2] - extents[0], extents[3] - extents[1])


def polyline_length(pts):
    return sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(pts, pts[1:]))


def samples(curves, colors, step):
    """(x, y, colour) along every curve, at most `step` apart, the vertices among them."""
    for pts, color in zip(curves, colors):
        yield pts[0] + (color,)
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            n = int(math.hypot(bx - ax, by - ay) / step)
            for i in range(1, n + 1):
                t = i / (n + 1)
                yield ax + (bx - ax) * t, ay + (by - ay) * t, color
            yield bx, by, color


class SegmentIndex:
    """The segments of curves, cut into pieces no longer than a cell and kept, with the
    colour of their curve, in the cell of each piece's middle: a point within `tol` (at
    most half a cell) of a piece finds it in its own cell or a neighbour."""

    def __init__(self, curves, colors, tol):
        self.tol = tol
        self.cell = 2 * tol
        self.cells = {}
        for pts, color in zip(curves, colors):
            for (ax, ay), (bx, by) in zip(pts, pts[1:]):
                n = max(1, math.ceil(math.hypot(bx - ax, by - ay) / self.cell))
                for i in range(n):
                    x0, y0 = ax + (bx - ax) * i / n, ay + (by - ay) * i / n
                    x1, y1 = ax + (bx - ax) * (i + 1) / n, ay + (by - ay) * (i + 1) / n
                    key = (math.floor((x0 + x1) / 2 / self.cell), math.floor((y0 + y1) / 2 / self.cell))
                    self.cells.setdefault(key, []).append((x0, y0, x1, y1, color))

    def near(self, x, y, color):
        """None when no piece lies within tol of (x, y), else `color` when a piece of that
        colour does, else the colour of a piece that does."""
        cx, cy = math.floor(x / self.cell), math.floor(y / self.cell)
        tol2 = self.tol * self.tol
        other = None
        for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (-1, -1), (1, -1), (-1, 1)):
            for x0, y0, x1, y1, c in self.cells.get((cx + dx, cy + dy), ()):
                if other is not None and c != color:
                    continue
                ux, uy = x1 - x0, y1 - y0
                ll = ux * ux + uy * uy
                t = 0.0 if ll == 0 else max(0.0, min(1.0, ((x - x0) * ux + (y - y0) * uy) / ll))
                ex, ey = x0 + ux * t - x, y0 + uy * t - y
                if ex * ex + ey * ey <= tol2:
                    if c == color:
                        return c
                    other = c
        return other


def strays(a, b, tol):
    """Samples of a's curves and points farther than tol from b's, and samples near b's
    curves and points of other colours only: ((count, first), (count, first, a's colour,
    b's colour))."""
    length = sum(polyline_length(p) for p in a.curves)
    step = max(tol, length / MAX_SAMPLES)
    index = SegmentIndex(b.curves + [[p, p] for p in b.points], b.curve_colors + b.point_colors, tol)
    away, first = 0, None
    recolored, recolored_first = 0, None
    points = [p + (c,) for p, c in zip(a.points, a.point_colors)]
    for x, y, color in list(samples(a.curves, a.curve_colors, step)) + points:
        found = index.near(x, y, color)
        if found is None:
            away += 1
            first = first or (x, y)
        elif found != color:
            recolored += 1
            recolored_first = recolored_first or ((x, y), color, found)
    return (away, first), (recolored, recolored_first)


def compare(ours, judge):
    """The differences, each (criterion, detail)."""
    found = []
    diag = (diagonal(judge.extents) or diagonal(ours.extents) or diagonal(judge.hidden.extents) or
            diagonal(ours.hidden.extents))
    if diag == 0:
        texts = judge.texts + ours.texts + judge.hidden.texts + ours.hidden.texts
        xs = [t[0] for t in texts] or [0]
        ys = [t[1] for t in texts] or [0]
        diag = math.hypot(max(xs) - min(xs), max(ys) - min(ys)) or 1.0
    if (ours.extents is None) != (judge.extents is None):
        found.append(("extents", "ours %s, judge %s" % (ours.extents, judge.extents)))
    elif ours.extents and max(abs(a - b) for a, b in zip(ours.extents, judge.extents)) > EXTENTS_TOL * diag:
        found.append(("extents", "ours %s, judge %s" % (fmt(ours.extents), fmt(judge.extents))))
    lo, lj = ours.length(), judge.length()
    if abs(lo - lj) > LENGTH_TOL * max(lj, 1e-300):
        found.append(("length", "ours %.6g %s, judge %.6g %s" % (lo, fmt(ours.lengths), lj, fmt(judge.lengths))))
    found += compare_drawn(ours, judge, diag)
    found += compare_fit(ours.fit, drawn_box(judge), diag)
    found += [("hidden " + c, d) for c, d in compare_drawn(ours.hidden, judge.hidden, diag)]
    return found


def compare_drawn(ours, judge, diag):
    """The points, texts, point sets and colours of two sides' figures."""
    found = []
    if len(ours.points) != len(judge.points):
        found.append(("points", "ours %d, judge %d" % (len(ours.points), len(judge.points))))
    found += compare_texts(ours.texts, judge.texts, TEXT_TOL * diag)
    tol = POINT_SET_TOL * diag
    for side, a, b in (("ours", ours, judge), ("judge", judge, ours)):
        (n, first), (m, other) = strays(a, b, tol)
        if n:
            found.append(("shape", "%d samples of %s away from the other side, first at %s" % (n, side, fmt(first))))
        if m:
            found.append(("colour", "%d samples of %s near the other side's curves of other colours only, first "
                          "at %s: colour %d, the other side's %d" % (m, side, fmt(other[0]), other[1], other[2])))
    return found


def angle_apart(a, b):
    d = (a - b) % math.tau
    return min(d, math.tau - d)


def compare_texts(ours, judge, tol):
    """Each of the judge's texts paired with one of ours of the same string: the one that
    agrees best (corner within tol, angle, height, colour), the nearest of equals."""
    if len(ours) != len(judge):
        missing = sorted(set(t[4] for t in judge) - set(t[4] for t in ours))[:3]
        extra = sorted(set(t[4] for t in ours) - set(t[4] for t in judge))[:3]
        return [("texts", "ours %d, judge %d; judge only %r, ours only %r" % (len(ours), len(judge), missing, extra))]
    criteria = ("texts", "text angle", "text height", "text colour")
    faults = {}
    left = list(ours)
    for x, y, h, a, s, color, _ in judge:
        best = None
        for i, o in enumerate(left):
            if o[4] != s:
                continue
            d = math.hypot(o[0] - x, o[1] - y)
            wrong = (d > tol, angle_apart(o[3], a) > TEXT_ANGLE_TOL, abs(o[2] - h) > TEXT_HEIGHT_TOL * h,
                     o[5] != color)
            if best is None or (sum(wrong), d) < (sum(best[0]), best[1]):
                best = (wrong, d, i)
        if best is None:
            return [("texts", "judge's %r not among ours" % s)]
        wrong, _, i = best
        o = left.pop(i)
        details = ("%r at %s, judge %s" % (s, fmt(o[:2]), fmt((x, y))),
                   "%r turned %.4g degrees, judge %.4g" % (s, math.degrees(o[3]), math.degrees(a)),
                   "%r %.6g high, judge %.6g" % (s, o[2], h),
                   "%r colour %d, judge %d" % (s, o[5], color))
        for criterion, fault, detail in zip(criteria, wrong, details):
            if fault:
                n, first = faults.get(criterion, (0, detail))
                faults[criterion] = (n + 1, first)
    return [(c, "%d texts, first %s" % faults[c]) for c in criteria if c in faults]


def drawn_box(f):
    """The box of what draws: curves, points and texts (in the drawing's text model)."""
    box = Figures(hidden=False)
    box.extents = f.extents
    for x, y, h, a, _, _, w in f.texts:
        c, s = math.cos(a), math.sin(a)
        box.grow([(x, y), (x + w * c, y + w * s), (x - h * s, y + h * c), (x + w * c - h * s, y + w * s + h * c)])
    return box.extents


def at_aspect(box, aspect):
    """The box widened, about its centre, to the aspect (width over height)."""
    x0, y0, x1, y1 = box
    cx, cy, w, h = (x0 + x1) / 2, (y0 + y1) / 2, x1 - x0, y1 - y0
    if w < h * aspect:
        w = h * aspect
    else:
        h = w / aspect
    return cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2


def compare_fit(fit, drawn, diag):
    """Does the box the view was fitted to (at the view's aspect) hold what draws and
    exceed it by no more than the import's margin?"""
    if drawn is None:
        return []
    if fit is None or not fit[2] > fit[0] or not fit[3] > fit[1]:
        return [("fit", "the view has no fitted box %s, judge's drawing %s" % (fit, fmt(drawn)))]
    w, h = drawn[2] - drawn[0], drawn[3] - drawn[1]
    m = max(max(w, h) * FIT_MARGIN, FIT_MARGIN_MIN)
    aspect = (fit[2] - fit[0]) / (fit[3] - fit[1])
    inner = at_aspect(drawn, aspect)
    outer = at_aspect((drawn[0] - m, drawn[1] - m, drawn[2] + m, drawn[3] + m), aspect)
    tol = EXTENTS_TOL * max(diag, diagonal(drawn))
    if (all(outer[i] - tol <= fit[i] <= inner[i] + tol for i in (0, 1)) and
            all(inner[i] - tol <= fit[i] <= outer[i] + tol for i in (2, 3))):
        return []
    return [("fit", "ours %s, judge's drawing %s, fitted with the margin at the view's aspect between %s and %s" %
             (fmt(fit), fmt(drawn), fmt(inner), fmt(outer)))]


def fmt(v):
    if isinstance(v, dict):
        return "{" + ", ".join("%s %.6g" % kv for kv in sorted(v.items())) + "}"
    return "(" + ", ".join("%.6g" % x for x in v) + ")"


# ---- running ----------------------------------------------------------------------------------

def corpus(list_file, files):
    if files:
        return [os.path.abspath(f) for f in files]
    if list_file:
        out = []
        with open(list_file) as f:
            for line in f:
                line = line.split("#")[0].strip()
                if line:
                    out.append(line if line.startswith("/") else os.path.join(LIBRARY, line))
        return out
    listed = subprocess.run(["dpkg", "-L", "librecad-data"], capture_output=True, text=True)
    if listed.returncode != 0:
        sys.exit("librecad-data is not installed (scripts/setup.sh installs it)")
    return sorted(p for p in listed.stdout.split("\n") if p.lower().endswith(".dxf") and os.path.isfile(p))


class Importer:
    """Our side: one dxfjudge.exe for many files, a new one after a crash."""

    def __init__(self, build, env, work, timeout):
        self.program = os.path.join(build, "dxfjudge.exe")
        self.build, self.env, self.timeout = build, env, timeout
        self.figures = os.path.join(work, "figures.txt")
        self.child = fuzz.Child(self.program, env, build, "cp932")

    def run(self, path):
        """(the import's result, its message box text, our figures or None); None after a crash."""
        if os.path.exists(self.figures):
            os.remove(self.figures)
        answer = self.child.ask(fuzz.windows_path(self.figures), path, self.timeout)
        if not answer or not answer.startswith("R "):
            self.child.kill()
            self.child = fuzz.Child(self.program, self.env, self.build, "cp932")
            return None
        _, result, _, _, *text = answer.split(" ", 4)
        ours = read_ours(self.figures) if os.path.isfile(self.figures) else None
        return int(result), (text[0] if text else ""), ours


def judge_file(importer, path):
    """The file's verdict ("agree", "differ", "unreadable by ezdxf", "crashed") and its differences."""
    imported = importer.run(path)
    if imported is None:
        return "crashed", [("import", "no answer")]
    result, message, ours = imported
    names, more = left_out(message)
    try:
        judge = read_judge(path, names, Palette(ours.table, ours.aci) if ours else Palette(None))
    except Exception as e:  # ezdxf's own refusal: listed apart
        return "unreadable by ezdxf", [("ezdxf", str(e))]
    found = []
    if result != 1:
        found.append(("import", "result %d: %s" % (result, message)))
    if more:
        found.append(("import", "more kinds left out than the message names"))
    found += compare(ours or Figures(), judge)
    return ("differ" if found else "agree"), found


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("files", nargs="*")
    ap.add_argument("--list", help="a file of DXF paths")
    ap.add_argument("--out", help="output folder (default: build/dxfjudge-out)")
    ap.add_argument("--timeout", type=float, default=60.0, help="seconds a file may take to import")
    ap.add_argument("--strict", action="store_true", help="fail unless every file agrees")
    args = ap.parse_args()
    build = os.path.abspath(os.environ.get("BUILD_DIR", os.path.join(ROOT, "build")))
    out = os.path.abspath(args.out or os.path.join(build, "dxfjudge-out"))
    os.makedirs(out, exist_ok=True)
    files = corpus(args.list, args.files)
    missing = [f for f in files if not os.path.isfile(f)]
    if missing or not files:
        sys.exit("missing: %s (librecad-data, installed by scripts/setup.sh)" % (missing or "no files"))

    env = fuzz.wine_env(build)
    display = fuzz.start_display(env)
    start = time.monotonic()
    counts = {"agree": 0, "differ": 0, "unreadable by ezdxf": 0, "crashed": 0}
    with tempfile.TemporaryDirectory() as work, open(os.path.join(out, "differences.tsv"), "w") as report:
        importer = Importer(build, env, work, args.timeout)
        try:
            for i, path in enumerate(files):
                if i and i % 100 == 0:
                    print("%d files, %.0f s" % (i, time.monotonic() - start), flush=True)
                name = os.path.relpath(path, LIBRARY) if path.startswith(LIBRARY) else path
                verdict, found = judge_file(importer, path)
                counts[verdict] += 1
                for criterion, detail in found:
                    report.write("%s\t%s\t%s\t%s\n" % (name, verdict, criterion, detail))
                if verdict in ("differ", "crashed"):
                    print("%s: %s" % (name, "; ".join("%s: %s" % d for d in found)), flush=True)
        finally:
            importer.child.kill()
            fuzz.stop_display(display)
    summary = ("%d files: %d agree, %d differ, %d unreadable by ezdxf, %d crashed the import; %.0f s" %
               (len(files), counts["agree"], counts["differ"], counts["unreadable by ezdxf"], counts["crashed"],
                time.monotonic() - start))
    with open(os.path.join(out, "summary.txt"), "w") as f:
        f.write(summary + "\n")
    print(summary)
    if args.strict:
        return 0 if counts["agree"] == len(files) else 1
    return 1 if counts["differ"] or counts["crashed"] else 0


if __name__ == "__main__":
    sys.exit(main())
