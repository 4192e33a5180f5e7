#!/usr/bin/python3
"""The judge's own criteria, without the import: colours and layer visibility read
from small drawings made in memory with ezdxf, the judge's reading of curves of no
length, of splines whose knots are not clamped and of texts narrowed to code page 932,
and the comparisons of texts, colours and the fitted box on figures written by hand.

    /usr/bin/python3 tools/dxfjudge/dxfjudge_test.py
"""
import math
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dxfjudge  # noqa: E402

import ezdxf  # noqa: E402


def figures(curves=(), points=(), texts=()):
    """Figures of (polyline, colour) curves, (x, y, colour) points and texts."""
    f = dxfjudge.Figures()
    for pts, color in curves:
        f.add_curve(list(pts), color)
        f.grow(pts)
    for x, y, color in points:
        f.add_point(x, y, color)
    f.grow(f.points)
    f.texts = list(texts)
    return f


def criteria(found):
    return sorted(set(c for c, _ in found))


class StyledTest(unittest.TestCase):
    """Colours by layer and by block, and what the layers hide, through block references."""

    def test_colour_and_visibility_of_each_entity(self):
        doc = ezdxf.new("R2000")
        doc.layers.add("RED", color=1)
        doc.layers.add("OFF", color=2).off()
        doc.layers.add("FROZEN", color=3).freeze()
        doc.layers.add("BLUE", color=5)
        msp = doc.modelspace()
        block = doc.blocks.new("B")
        block.add_line((0, 0), (1, 0), dxfattribs={"color": 0})                          # x 0
        block.add_line((0, 1), (1, 1), dxfattribs={"layer": "0"})                          # x 1
        block.add_line((0, 2), (1, 2), dxfattribs={"layer": "RED", "color": 0})            # x 2
        inner = doc.blocks.new("INNER")
        inner.add_line((0, 3), (1, 3), dxfattribs={"color": 0})                            # x 3
        block.add_blockref("INNER", (0, 0), dxfattribs={"layer": "0", "color": 0})
        # (insert y, layer, colour of the reference) -> per line x: (colour, draws)
        cases = [
            (0, "BLUE", 6, {0: (6, True), 1: (5, True), 2: (6, True), 3: (6, True)}),
            (10, "BLUE", 256, {0: (5, True), 1: (5, True), 2: (5, True), 3: (5, True)}),
            # An off layer hides what takes its layer; the rest of the block still draws.
            (20, "OFF", 256, {0: (2, False), 1: (2, False), 2: (2, True), 3: (2, False)}),
            # A frozen layer hides the whole reference.
            (30, "FROZEN", 4, {0: (4, False), 1: (3, False), 2: (4, False), 3: (4, False)}),
        ]
        for y, layer, color, _ in cases:
            msp.add_blockref("B", (0, y), dxfattribs={"layer": layer, "color": color})
        msp.add_line((0, 100), (1, 100), dxfattribs={"layer": "OFF", "color": 1})
        msp.add_line((0, 101), (1, 101), dxfattribs={"layer": "NOT IN THE TABLE"})
        msp.add_line((0, 102), (1, 102), dxfattribs={"color": 0})
        seen = {}
        for e, color, draws in dxfjudge.styled(dxfjudge.Layers(doc), msp):
            start = e.dxf.start
            seen[round(start.y)] = (color, draws)
        for y, layer, color, lines in cases:
            for x, expected in lines.items():
                self.assertEqual(expected, seen[y + x], "line %d of the reference on %s" % (x, layer))
        self.assertEqual((1, False), seen[100])
        self.assertEqual((7, True), seen[101])
        self.assertEqual((7, True), seen[102])

    def test_palette_maps_onto_the_nearest_entry(self):
        red, green, white, also_red = 0x0000FF, 0x00FF00, 0xFFFFFF, 0x0000FE
        palette = dxfjudge.Palette([white, also_red, red, green] + [white] * 252)
        self.assertEqual(3, palette(1))   # red: the exact entry
        self.assertEqual(4, palette(3))   # green
        self.assertEqual(1, palette(7))   # white: the first of equals
        self.assertEqual(5, dxfjudge.Palette([0] * 256)(5), "without a table the numbers stay")
        # The import's own colours of the numbers, where given, decide.
        aci = [(254 / 255, 0, 0)] + [(1, 1, 1)] * 254
        self.assertEqual(2, dxfjudge.Palette([white, also_red, red, green] + [white] * 252, aci)(1))


def read_judge(doc, names=()):
    """The judge's figures of a drawing made with ezdxf, read back from a file."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "drawing.dxf")
        doc.saveas(path)
        return dxfjudge.read_judge(path, set(names), dxfjudge.Palette(None))


def read_ours(records):
    """Our side's figures from the records the driver writes."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "figures.txt")
        with open(path, "w") as f:
            f.write("".join(r + "\n" for r in records))
        return dxfjudge.read_ours(path)


class ReadTest(unittest.TestCase):
    """What the judge reads from a file, against figures worked out by hand."""

    def test_curves_of_no_length_are_points_on_both_sides(self):
        doc = ezdxf.new("R2000")
        msp = doc.modelspace()
        msp.add_lwpolyline([(0, 0), (100, 0), (100, 100), (0, 100)], close=True)
        # (what, how it is written, the point it is)
        cases = [
            ("a LINE from a point to itself", lambda: msp.add_line((150, 150), (150, 150)), (150, 150)),
            ("a closed polyline of equal vertices", lambda: msp.add_lwpolyline([(-30, 50)] * 3, close=True), (-30, 50)),
            ("an R12 polyline of equal vertices", lambda: msp.add_polyline2d([(50, 120)] * 4, close=True), (50, 120)),
            ("a spline of equal control points", lambda: msp.add_open_spline([(50, -40)] * 4), (50, -40)),
        ]
        for _, add, _ in cases:
            add()
        # An ARC of radius 0 and a SPLINE through fit points that are all one point define
        # no curve: no point either; the import leaves them out and names them.
        msp.add_arc((500, 500), 0, 0, 90)
        msp.add_spline([(600, 600)] * 5)
        judge = read_judge(doc, ["ARC", "SPLINE"])
        self.assertEqual((-30, -40, 150, 150), judge.extents)
        for what, _, (x, y) in cases:
            self.assertIn([(x, y)], [sorted(set(c)) for c in judge.curves], what)
        # Our side writes such an element as a curve from the point to itself and counts it
        # in its extents and fit: the two agree.
        ours = read_ours(["F -33.6 -43.6 153.6 153.6", "E -30 -40 150 150", "L LINE 400", "A 1 7",
                          "C 0 0 100 0 100 100 0 100 0 0", "C 150 150 150 150", "C -30 50 -30 50",
                          "C 50 120 50 120", "C 50 -40 50 -40"])
        self.assertEqual([], dxfjudge.compare(ours, judge))

    def test_unclamped_spline_over_its_defined_span(self):
        # A cubic spline with evenly spaced knots 0..8 (flag 4, as converters write it)
        # and control points P0..P4 is defined from knot 3 to knot 5: two pieces, the
        # first from (P0 + 4 P1 + P2) / 6 = (10, 15) through its middle (P0 + 23 P1 +
        # 23 P2 + P3) / 48 = (15, 0) to (20, -15), the second through (25, -13.125) to
        # (30, 0). Over its whole knot vector it would run from (20, -30) to (60, -315).
        doc = ezdxf.new("R2000")
        spline = doc.modelspace().add_spline()
        spline.control_points = [(0, 0), (10, 30), (20, -30), (30, 0), (40, 30)]
        spline.knots = list(range(9))
        spline.dxf.flags = 4
        judge = read_judge(doc)
        self.assertEqual(1, len(judge.curves))
        curve = judge.curves[0]
        for at, point in ((0, (10, 15)), (-1, (30, 0))):
            self.assertAlmostEqual(point[0], curve[at][0], places=9)
            self.assertAlmostEqual(point[1], curve[at][1], places=9)
        x0, y0, x1, y1 = judge.extents
        self.assertAlmostEqual(10, x0, places=9)
        self.assertAlmostEqual(30, x1, places=9)
        self.assertTrue(-20 < y0 < -15 and 15 <= y1 < 16, judge.extents)
        for x, y in ((15, 0), (20, -15), (25, -13.125)):
            self.assertLess(min(math.hypot(x - u, y - v) for u, v in curve), 0.05, (x, y))

    def test_texts_narrowed_to_code_page_932(self):
        # (the text as the file gives it, as the drawing holds it): a character the code
        # page lacks is "?", the six that Python's codec takes to look-alikes one way too.
        cases = [
            ("f\u00fcr Handbuch", "f?r Handbuch"),
            ("validit\u00e9 d'un", "validit? d'un"),
            ("20 \u00b0C \u00b10,5 \u00a73 2\u00d73", "20 \u00b0C \u00b10,5 \u00a73 2\u00d73"),
            ("\u00a2\u00a3\u00ac\u2016\u2212\u301c", "??????"),
            ("\uffe0\uffe1\uffe2\u2225\uff0d\uff5e", "\uffe0\uffe1\uffe2\u2225\uff0d\uff5e"),
            ("\u914d\u7ba1 \\U+00D8 \u00f8", "\u914d\u7ba1 \u03c6 \u03c6"),
        ]
        for given, held in cases:
            self.assertEqual(held, dxfjudge.cp932(given), given)


class CompareTest(unittest.TestCase):
    SQUARE = [(0, 0), (100, 0), (100, 100), (0, 100), (0, 0)]

    def test_texts(self):
        judge = (10, 10, 5, math.radians(45), "R10", 7, 7.5)
        # (our text, the criteria that differ)
        cases = [
            ((10, 10, 5, math.radians(45.05), "R10", 7, None), []),
            ((10, 10, 5, math.radians(45 - 360), "R10", 7, None), []),
            ((10, 10, 5, math.radians(58.3), "R10", 7, None), ["text angle"]),
            ((10, 10, 5.02, math.radians(45), "R10", 7, None), []),
            ((10, 10, 5.05, math.radians(45), "R10", 7, None), ["text height"]),
            ((10, 10, 5, math.radians(45), "R10", 1, None), ["text colour"]),
            ((12, 10, 5, math.radians(45), "R10", 7, None), ["texts"]),
            ((10, 10, 5, 0.0, "R10", 1, None), ["text angle", "text colour"]),
        ]
        for ours, expected in cases:
            found = dxfjudge.compare_texts([ours], [judge], 0.1)
            self.assertEqual(expected, criteria(found), ours)

    def test_texts_pair_by_angle_where_corners_agree(self):
        judge = [(0, 0, 1, 0.0, "A", 7, 0.5), (0, 0, 1, math.pi / 2, "A", 7, 0.5)]
        ours = [(0, 0, 1, math.pi / 2, "A", 7, None), (0, 0, 1, 0.0, "A", 7, None)]
        self.assertEqual([], dxfjudge.compare_texts(ours, judge, 0.1))

    def test_colours_of_curves(self):
        red, blue = 1, 5
        line = [(0, 50), (100, 50)]
        cases = [
            ([(self.SQUARE, red)], [(self.SQUARE, red)], []),
            ([(self.SQUARE, blue)], [(self.SQUARE, red)], ["colour"]),
            # Two curves on one another, in two colours, on both sides.
            ([(self.SQUARE, red), (self.SQUARE, blue)], [(self.SQUARE, blue), (self.SQUARE, red)], []),
            ([(self.SQUARE, red), (line, red)], [(self.SQUARE, red), (line, blue)], ["colour"]),
        ]
        for ours, judge, expected in cases:
            found = dxfjudge.compare_drawn(figures(ours), figures(judge), 141.4)
            self.assertEqual(expected, criteria(found), (ours, judge))
        found = dxfjudge.compare_drawn(figures(points=[(5, 5, red)]), figures(points=[(5, 5, blue)]), 141.4)
        self.assertEqual(["colour"], criteria(found))

    def test_fitted_box(self):
        drawn = (0, 0, 100, 50)
        # (the box the view was fitted to, whether it differs)
        cases = [
            ((-2, -2, 102, 52), False),          # with the import's margin
            ((0, 0, 100, 50), False),            # without one
            ((-2, -27, 102, 77), False),         # a square view: centred, widened in y
            ((-2, -2, 102, 40), True),           # a part of the drawing out of the view
            ((-10, -10, 110, 60), True),         # a wider box (the full circle of an arc, say)
            ((-10, -2, 102, 52), True),          # grown on one side
            ((-2, 48, 102, 152), True),          # fitted elsewhere
            (None, True),
        ]
        for fit, differs in cases:
            found = dxfjudge.compare_fit(fit, drawn, 111.8)
            self.assertEqual(differs, bool(found), fit)
            self.assertTrue(all(c == "fit" for c, _ in found))

    def test_fitted_box_holds_the_texts(self):
        f = figures([(self.SQUARE, 7)], texts=[(100, 100, 10, 0.0, "ABCD", 7, 20.0)])
        self.assertEqual((0, 0, 120, 110), dxfjudge.drawn_box(f))

    def test_hidden_figures_compare_apart(self):
        ours, judge = figures([(self.SQUARE, 1)]), figures([(self.SQUARE, 1)])
        ours.fit = (-2, -2, 102, 102)
        judge.hidden.add_curve([(0, 50), (100, 50)], 2)
        self.assertEqual(["hidden shape"], criteria(dxfjudge.compare(ours, judge)))


if __name__ == "__main__":
    unittest.main()
