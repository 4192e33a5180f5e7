#!/usr/bin/python3
"""Writes the DXF judge's corpus of writer patterns: drawings made with Debian's ezdxf (0.18)
that show every entity kind the import reads the ways writers write them.

    tools/dxfjudge/writers.py OUT

Each pattern is written once for each file family it exists in (R12, R2000, R2018) as
OUT/<family>/<pattern>.dxf; OUT/files.txt lists every file written, one absolute path a
line, for `dxfjudge.py --list`. The files are the same bytes on every run (ezdxf's fixed
metadata, no clock, no random handles). Where ezdxf cannot write what writers write, it is
done here: a drawing without $DWGCODEPAGE is mended after ezdxf wrote it, and a character
that the code page lacks is written as \\U+XXXX.

Beside them, OUT/pstoedit holds the drawings of a PostScript-to-DXF converter, Debian's
pstoedit, written from small PostScript programs of our own (converted.py), and files.txt
lists them too.

The cases that ezdxf 0.18 itself reads wrongly are not written here (the judge would judge
by a wrong figure); their figures are worked out by hand in
tests/document/DxfHandFigures_test.cpp, and tools/dxfjudge/README.md names them.
"""
import math
import os
import sys

import ezdxf
from ezdxf.enums import TextEntityAlignment

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import converted  # noqa: E402  the converter's drawings

FAMILIES = ("R12", "R2000", "R2018")
DOWN = (0, 0, -1)  # the extrusion of a drawing seen from below: x runs to the left

# The codes MTEXT writes inside its text, each once.
MTEXT_CODES = ("\\LUnder\\l \\OOver\\o \\KStrike\\k\\P"
               "\\A1;Mid \\H2.5;High \\W0.8;Narrow {\\fArial|b1|i0;Bold} {\\C1;Red}\\P"
               "\\S1/2; \\U+00D8 50 \\~wide%%c %%d %%p Ø\\N"
               "Column \\\\ \\{braces\\}")


def poly(layout, doc, points, close=False, attribs=None):
    """A polyline with bulges, (x, y, bulge) each point: LWPOLYLINE, or POLYLINE in R12."""
    attribs = dict(attribs or {})
    if doc.dxfversion == "AC1009":
        return layout.add_polyline2d(points, format="xyb", close=close, dxfattribs=attribs)
    return layout.add_lwpolyline(points, format="xyb", close=close, dxfattribs=attribs)


def sample(layout, doc, texts=True, mirrored=False):
    """One of each kind the family holds, within (0, 0) to (10, 12). A sample for mirrored
    references holds an MTEXT of one line on its base line (attachment point 7): the drawing
    cannot hold mirrored letters, and where the mirror puts the other lines and attachment
    points is a question of the typography, which a DXF file does not fix."""
    layout.add_line((0, 0), (10, 0))
    layout.add_point((1, 9))
    layout.add_circle((2, 5), 1.5)
    layout.add_arc((6, 5), 2, 30, 250)
    poly(layout, doc, [(0, 6, 0.5), (3, 7, 0), (4, 9, -1), (1, 10, 0)], close=True)
    if doc.dxfversion > "AC1009":
        layout.add_ellipse((5, 2), major_axis=(3, 1), ratio=0.4)
        layout.add_ellipse((8, 9), major_axis=(0, 1.5), ratio=0.5, start_param=0.3, end_param=4.0)
        layout.add_open_spline([(0, 11), (2, 12), (4, 10), (6, 12), (9, 11)])
    if texts:
        layout.add_text("AB-1", dxfattribs={"height": 0.8}).set_placement((7, 7))
        if doc.dxfversion > "AC1009":
            if mirrored:
                layout.add_mtext("M1", dxfattribs={"char_height": 0.6, "insert": (3, 4), "attachment_point": 7})
            else:
                layout.add_mtext("M1\\Pline2", dxfattribs={"char_height": 0.6, "insert": (3, 4)})


def sample_block(doc, name="SAMPLE", texts=True, mirrored=False):
    block = doc.blocks.new(name, base_point=(1, 1))
    sample(block, doc, texts, mirrored)
    return block


# ---- the patterns: each fills one drawing -----------------------------------------------------

def kinds(doc, msp):
    """Every kind in model space, a block with an attribute, and a linear dimension."""
    sample(msp, doc)
    block = doc.blocks.new("TAG", base_point=(0, 0))
    block.add_circle((0, 0), 1)
    block.add_attdef("NO", (1.2, -0.3), dxfattribs={"height": 0.5})
    ref = msp.add_blockref("TAG", (15, 5), dxfattribs={"rotation": 20})
    ref.add_auto_attribs({"NO": "P-12"})
    poly(msp, doc, [(12, 0, 0), (16, 0, 1), (16, 2, 0), (12, 2, -0.4)])
    dim = msp.add_linear_dim(base=(12, -3), p1=(12, 0), p2=(16, 0))
    dim.render()


def extrusion(doc, msp):
    """Curves, a polyline with bulges, texts and a block reference seen from below. An MTEXT
    seen from below is placed by its direction vector (its point and its direction are in
    drawing coordinates; its angle is in its object system, which ezdxf 0.18 reads wrongly) and
    holds one line on its base line, as the sample for mirrored references does."""
    down = {"extrusion": DOWN}
    msp.add_circle((2, 3), 1.5, dxfattribs=down)
    msp.add_arc((6, 3), 2, 10, 120, dxfattribs=down)
    poly(msp, doc, [(0, 8, 0.5), (4, 8, 0), (4, 10, -0.7), (0, 11, 0)], attribs=down)
    msp.add_text("DOWN", dxfattribs={**down, "height": 0.8, "rotation": 15}).set_placement((3, -2))
    msp.add_text("DOWN-R", dxfattribs={**down, "height": 0.8}).set_placement(
        (-8, -4), align=TextEntityAlignment.RIGHT)
    if doc.dxfversion > "AC1009":
        msp.add_ellipse((-5, 2), major_axis=(2, 1), ratio=0.5, start_param=0.5, end_param=3.5,
                        dxfattribs=down)
        for insert, direction in (((8, -6), (2, 0, 0)), ((14, 2), (1, 1, 0))):
            msp.add_mtext("M-DOWN", dxfattribs={**down, "char_height": 0.8, "insert": insert,
                                                "text_direction": direction, "attachment_point": 7})
    sample_block(doc, texts=False)
    msp.add_blockref("SAMPLE", (-20, 0), dxfattribs={**down, "rotation": 30})


def blocks_mirrored(doc, msp):
    sample_block(doc, mirrored=True)
    msp.add_blockref("SAMPLE", (0, 0), dxfattribs={"xscale": -1})
    msp.add_blockref("SAMPLE", (15, 0), dxfattribs={"yscale": -1})
    msp.add_blockref("SAMPLE", (30, 0), dxfattribs={"xscale": -2, "yscale": 2, "rotation": 40})


def blocks_turned(doc, msp):
    sample_block(doc)
    for i, angle in enumerate((30, 90, 135, 200, 300)):
        msp.add_blockref("SAMPLE", (20 * i, 0), dxfattribs={"rotation": angle})


def blocks_uneven(doc, msp):
    """Uneven scales turn circles and arcs into ellipses; texts stay out (their shape under a
    shear is the typography's, which a DXF file does not fix)."""
    sample_block(doc, texts=False)
    msp.add_blockref("SAMPLE", (0, 0), dxfattribs={"xscale": 2, "yscale": 0.5})
    msp.add_blockref("SAMPLE", (30, 0), dxfattribs={"xscale": 0.5, "yscale": 1.5, "rotation": 25})
    msp.add_blockref("SAMPLE", (50, 0), dxfattribs={"xscale": -1.5, "yscale": 3, "rotation": 70})


def blocks_nested(doc, msp):
    """References of references, turned, mirrored and scaled evenly at every depth."""
    sample_block(doc, mirrored=True)
    inner = doc.blocks.new("INNER", base_point=(0, 0))
    inner.add_blockref("SAMPLE", (2, 0), dxfattribs={"rotation": 30, "xscale": 1.5, "yscale": 1.5})
    inner.add_blockref("SAMPLE", (-12, 0), dxfattribs={"xscale": -1})
    inner.add_line((-12, -2), (12, -2))
    outer = doc.blocks.new("OUTER", base_point=(0, 0))
    outer.add_blockref("INNER", (0, 0), dxfattribs={"rotation": -20, "xscale": 0.5, "yscale": 0.5})
    outer.add_circle((0, 0), 12)
    msp.add_blockref("INNER", (0, 0), dxfattribs={"rotation": 45, "xscale": 2, "yscale": 2})
    msp.add_blockref("OUTER", (60, 0), dxfattribs={"rotation": 10, "xscale": -3, "yscale": 3})


def blocks_array(doc, msp):
    """Arrayed references (MINSERT), plain and turned."""
    sample_block(doc)
    msp.add_blockref("SAMPLE", (0, 0), dxfattribs={
        "column_count": 3, "row_count": 2, "column_spacing": 14, "row_spacing": 16})
    msp.add_blockref("SAMPLE", (0, 50), dxfattribs={
        "column_count": 2, "row_count": 3, "column_spacing": -15, "row_spacing": 18, "rotation": 30,
        "xscale": 0.8, "yscale": 0.8})


def mtext_attachments(doc, msp):
    """Every attachment point, then turned by its angle, by its direction vector and by both
    (the vector counts)."""
    for ap in range(1, 10):
        x, y = (ap - 1) % 3 * 30, -((ap - 1) // 3) * 20
        msp.add_point((x, y))
        msp.add_mtext("Attach %d\\Psecond line" % ap,
                      dxfattribs={"insert": (x, y), "char_height": 2, "attachment_point": ap})
    turned = [({"rotation": 30}, 1), ({"text_direction": (math.cos(1), math.sin(1), 0)}, 5),
              ({"rotation": 80, "text_direction": (0, -1, 0)}, 9), ({"rotation": 200}, 3)]
    for i, (how, ap) in enumerate(turned):
        msp.add_mtext("Turned %d\\Pnext" % i,
                      dxfattribs={"insert": (100, -25 * i), "char_height": 2, "attachment_point": ap,
                                  **how})
    msp.add_mtext("Spaced\\Plines", dxfattribs={"insert": (100, 30), "char_height": 2,
                                                 "line_spacing_factor": 2.0})


def mtext_codes(doc, msp):
    msp.add_line((0, 0), (40, 0))
    msp.add_mtext(MTEXT_CODES, dxfattribs={"insert": (0, 20), "char_height": 1.5})
    msp.add_mtext("%%c20 %%d45 %%p0.1 ØØ", dxfattribs={"insert": (0, -5), "char_height": 1,
                                                       "attachment_point": 5, "rotation": 15})


ALIGNMENTS = list(TextEntityAlignment)


def text_alignments(doc, msp):
    """Every alignment, plain and turned; ALIGNED and FIT between two points."""
    for row, angle in enumerate((0, 30)):
        for i, align in enumerate(ALIGNMENTS):
            x, y = (i % 5) * 25, -(i // 5) * 10 - row * 40
            msp.add_point((x, y))
            text = msp.add_text(align.name, dxfattribs={"height": 2, "rotation": angle})
            if align in (TextEntityAlignment.ALIGNED, TextEntityAlignment.FIT):
                c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
                text.set_placement((x, y), (x + 20 * c, y + 20 * s), align=align)
            else:
                text.set_placement((x, y), align=align)
    msp.add_text("WIDE", dxfattribs={"height": 2, "width": 1.8}).set_placement(
        (130, 0), align=TextEntityAlignment.TOP_RIGHT)


def text_codes(doc, msp):
    msp.add_line((0, 0), (30, 0))
    for i, s in enumerate(("%%c50 %%d90 %%p0.5", "Ø20 ±1 45°", "%%uUnder%%u %%oOver%%o", "%%C12 %%D %%P")):
        msp.add_text(s, dxfattribs={"height": 2}).set_placement((0, 5 * i))


def paper_space(doc, msp):
    """Model space beside entities of paper space, which the import leaves out."""
    msp.add_line((0, 0), (10, 10))
    msp.add_circle((5, 5), 3)
    msp.add_text("MODEL", dxfattribs={"height": 1}).set_placement((0, 12))
    sample_block(doc)
    paper = doc.layout("Layout1")
    paper.add_line((100, 100), (300, 200))
    paper.add_circle((-50, -50), 40)
    paper.add_text("PAPER", dxfattribs={"height": 5}).set_placement((200, 0))
    paper.add_blockref("SAMPLE", (500, 500))
    if doc.dxfversion > "AC1009":
        second = doc.layouts.new("Second")
        second.add_line((-400, 0), (-300, 50))
        second.add_mtext("SECOND", dxfattribs={"insert": (-350, 80), "char_height": 5})


def layers(doc, msp):
    """Entities on a layer that is off (negative colour), one frozen (flag 1), one both, and
    a block reference on a frozen layer."""
    doc.layers.add("SHOWN", color=3)
    doc.layers.add("OFF", color=5).off()
    doc.layers.add("FROZEN", color=1).freeze()
    both = doc.layers.add("OFF-FROZEN", color=2)
    both.off()
    both.freeze()
    sample_block(doc)
    for i, name in enumerate(("SHOWN", "OFF", "FROZEN", "OFF-FROZEN")):
        msp.add_line((0, 10 * i), (20, 10 * i + 5), dxfattribs={"layer": name})
        msp.add_circle((25, 10 * i), 2, dxfattribs={"layer": name})
        msp.add_text(name, dxfattribs={"layer": name, "height": 1.5}).set_placement((30, 10 * i))
    msp.add_blockref("SAMPLE", (50, 0), dxfattribs={"layer": "FROZEN"})


def splines(doc, msp):
    """Splines through fit points (with and without end tangents, back to their start) and by
    control points: open, rational and of degree 2. (A closed periodic spline is among the
    figures worked out by hand: ezdxf 0.18 draws it over its whole knot vector.)"""
    msp.add_spline([(0, 0), (3, 4), (7, 3), (10, 8), (14, 6)])
    tangents = msp.add_spline([(0, 10), (4, 14), (9, 12), (12, 16)])
    tangents.dxf.start_tangent = (0, 1, 0)
    tangents.dxf.end_tangent = (1, 0, 0)
    msp.add_spline([(20, 0), (25, 5), (30, 0), (25, -5), (20, 0)])  # back to its start
    msp.add_open_spline([(0, 20), (3, 26), (6, 20), (9, 26), (12, 20)], degree=2)
    msp.add_rational_spline([(0, 30), (5, 36), (10, 30), (15, 36)], weights=[1, 3, 0.5, 1])
    msp.add_spline([(40, 0), (40.001, 20), (40, 40)], degree=2)  # nearly straight


def dimensions(doc, msp):
    """Linear (turned), aligned, radius and diameter dimensions, each drawn by its block."""
    msp.add_line((0, 0), (20, 0))
    msp.add_line((30, 0), (40, 12))
    msp.add_circle((60, 5), 8)
    msp.add_linear_dim(base=(0, -5), p1=(0, 0), p2=(20, 0)).render()
    msp.add_linear_dim(base=(0, 20), p1=(0, 0), p2=(20, 0), angle=30).render()
    msp.add_aligned_dim(p1=(30, 0), p2=(40, 12), distance=4).render()
    msp.add_radius_dim((60, 5), radius=8, angle=45).render()
    msp.add_diameter_dim((60, 5), radius=8, angle=-60,
                         override={"dimblk": ezdxf.ARROWS.oblique}).render()


JAPANESE = "配管図 Ａ－１ 東京"


def japanese(doc, msp):
    """Japanese texts, and a character the code page lacks: a file of a code page writes it as
    \\U+XXXX (ezdxf itself would write \\xd8, which no reader takes), UTF-8 as it is."""
    msp.add_line((0, 0), (30, 0))
    msp.add_text(JAPANESE, dxfattribs={"height": 2}).set_placement((0, 3))
    diameter = "Ø" if doc.dxfversion >= "AC1021" else "\\U+00D8"
    msp.add_text("径%s20 ±0.1" % diameter, dxfattribs={"height": 2}).set_placement((0, 8))
    if doc.dxfversion > "AC1009":
        msp.add_mtext("日本語\\P二行目 %s" % diameter, dxfattribs={"insert": (0, 20), "char_height": 2})


def codepage_932(doc, msp):
    doc.encoding = "cp932"
    japanese(doc, msp)


def codepage_none(doc, msp):
    """As writers that leave the code page out: plain ASCII texts with escapes and codes."""
    msp.add_line((0, 0), (30, 0))
    msp.add_text("NO CODE PAGE %%c10", dxfattribs={"height": 2}).set_placement((0, 3))
    if doc.dxfversion > "AC1009":
        msp.add_mtext("Line\\P\\U+00D8 5", dxfattribs={"insert": (0, 20), "char_height": 2})


def far_arcs(doc, msp):
    """Arcs of large radius around far centres: only their short sweeps near the origin draw."""
    msp.add_arc((1e6, 0), 1e6 - 10, 179.999, 180.001)
    msp.add_arc((0, -2e6), 2e6 + 5, 89.9995, 90.0005)
    msp.add_arc((-3e5, 4e5), 5e5, -53.14, -53.12)
    msp.add_line((-10, -10), (10, 10))
    msp.add_circle((0, 0), 2)


# name: (function, families, a hand edit of the file written or None)
PATTERNS = {
    "kinds": (kinds, FAMILIES, None),
    "extrusion": (extrusion, FAMILIES, None),
    "blocks-mirrored": (blocks_mirrored, FAMILIES, None),
    "blocks-turned": (blocks_turned, FAMILIES, None),
    "blocks-uneven": (blocks_uneven, FAMILIES, None),
    "blocks-nested": (blocks_nested, FAMILIES, None),
    "blocks-array": (blocks_array, FAMILIES, None),
    "mtext-attachments": (mtext_attachments, ("R2000", "R2018"), None),
    "mtext-codes": (mtext_codes, ("R2000", "R2018"), None),
    "text-alignments": (text_alignments, FAMILIES, None),
    "text-codes": (text_codes, FAMILIES, None),
    "paper-space": (paper_space, FAMILIES, None),
    "layers": (layers, FAMILIES, None),
    "splines": (splines, ("R2000", "R2018"), None),
    "dimensions": (dimensions, FAMILIES, None),
    "codepage-932": (codepage_932, ("R12", "R2000"), None),
    "codepage-utf8": (japanese, ("R2018",), None),
    "codepage-none": (codepage_none, ("R12", "R2000"), "no code page"),
    "far-arcs": (far_arcs, FAMILIES, None),
}


def without_code_page(path):
    """Takes the $DWGCODEPAGE variable out of the header, which ezdxf always writes."""
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    out, i = [], 0
    while i < len(lines):
        if lines[i].strip() == b"9" and i + 1 < len(lines) and lines[i + 1].strip() == b"$DWGCODEPAGE":
            i += 4  # the name's group and the value's
            continue
        out.append(lines[i])
        i += 1
    with open(path, "wb") as f:
        f.write(b"\n".join(out))


EDITS = {"no code page": without_code_page}


def write_all(out):
    ezdxf.options.write_fixed_meta_data_for_testing = True
    written = []
    for family in FAMILIES:
        os.makedirs(os.path.join(out, family), exist_ok=True)
        for name, (fill, families, edit) in PATTERNS.items():
            if family not in families:
                continue
            doc = ezdxf.new(family)
            fill(doc, doc.modelspace())
            path = os.path.join(out, family, name + ".dxf")
            doc.saveas(path)
            if edit:
                EDITS[edit](path)
            written.append(path)
    written += converted.write_all(os.path.join(out, "pstoedit"))
    with open(os.path.join(out, "files.txt"), "w") as f:
        f.write("".join(p + "\n" for p in written))
    return written


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: writers.py OUT")
    written = write_all(os.path.abspath(sys.argv[1]))
    print("%d drawings in %s" % (len(written), os.path.abspath(sys.argv[1])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
