// Curves of DXF files as other CAD programs write them: ellipses under an
// extrusion that points down, splines written with fit points only, and the
// view after an import, which fits the arcs themselves, not their whole circles.
#define NOMINMAX
#include "document/DxfHostFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "document/OpenDrawing.h"

namespace {

const double kPi = 3.14159265358979323846;

struct Point {
    double x, y;
};

struct Box {
    double x0, y0, x1, y1;
};

// Opens the DXF text as a user does and returns the new drawing's view.
HWND OpenDxf(testutil::TempDir& dir, const std::string& dxf) {
    const std::string path = dir.File("curves.dxf");
    if (!testutil::WriteFileBytes(path, dxf) || OpenDrawingFile(GetMainWnd(), path.c_str()) != 1) return nullptr;
    return GetActiveView();
}

std::string Number(double v) {
    char text[40];
    snprintf(text, sizeof text, "%.12g", v);
    return text;
}

// Groups "code\nvalue\n" for each pair.
std::string Groups(std::initializer_list<std::pair<int, std::string>> groups) {
    std::string s;
    for (const auto& [code, value] : groups) s += std::to_string(code) + "\n" + value + "\n";
    return s;
}

// The lines of a drawing, every other element refused.
std::vector<std::pair<Point, Point>> Lines(DrawingDb* db, std::string& others) {
    std::vector<std::pair<Point, Point>> lines;
    ElementRecord buf;
    for (ElementRecord* e = MZioReadElement(nullptr, 0, &buf, db); e; e = MZioReadElement(e, 1, &buf, db)) {
        if (buf.type == ELT_LINE)
            lines.push_back({{buf.line.x1, buf.line.y1}, {buf.line.x2, buf.line.y2}});
        else
            others += std::to_string(buf.type) + " ";
    }
    return lines;
}

double DistanceToLines(const std::vector<std::pair<Point, Point>>& lines, Point p) {
    double best = HUGE_VAL;
    for (const auto& [a, b] : lines) {
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
    }
    return best;
}

// An ELLIPSE whose elliptic arc from (10,0) around (0,0) ends a quarter turn on,
// at (0,-5) under an extrusion pointing down; in block "E".
const char kMirroredQuarter[] =
    "  0\nELLIPSE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n10\n 21\n0\n 31\n0\n210\n0\n220\n0\n230\n-1\n"
    " 40\n0.5\n 41\n0\n 42\n1.5707963267948966\n";

// An ellipse written with the extrusion (0,0,-1), as CAD programs write one
// after a mirror, runs its parameter clockwise seen from above; placed by a
// block reference, the reference's own turn and mirror apply to it as well.
TEST_F(DxfThroughHostTest, MirroredEllipsesRunClockwise) {
    SetMDIClientWnd(s_frame->m_hWndClient);
    ClearViewList();
    LoadProgramCommandTable();
    testutil::TempDir dir;
    const std::string block = "  0\nBLOCK\n  8\n0\n  2\nE\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n  3\nE\n" +
                              std::string(kMirroredQuarter) + "  0\nENDBLK\n  8\n0\n";
    struct Case {
        const char* name;
        std::string dxf;
        const char* expected;
    } cases[] = {
        // From (10,0) clockwise to (0,-5).
        {"in the drawing", DxfFile(kMirroredQuarter), "e0 0,0 a10,0 q0.5 0.0000--1.5708 d1;"},
        // Turned a quarter: from (100,10) clockwise to (105,0).
        {"in a block turned a quarter", DxfFile("  0\nINSERT\n  8\n0\n  2\nE\n 10\n100\n 20\n0\n 50\n90\n", block),
         "e0 100,0 a100,10 q0.5 1.5708-0.0000 d1;"},
        // The reference mirrors it back: (100,0) of the reference's object system is
        // (-100,0), and the arc runs counterclockwise from (-110,0) to (-100,-5).
        {"in a mirrored reference", DxfFile("  0\nINSERT\n  8\n0\n  2\nE\n 10\n100\n 20\n0\n210\n0\n220\n0\n230\n-1\n", block),
         "e0 -100,0 a-110,0 q0.5 3.1416--1.5708 d0;"},
        // Mirrored back by a negative scale: counterclockwise from (-10,0) to (0,-5).
        {"in a reference scaled by -1", DxfFile("  0\nINSERT\n  8\n0\n  2\nE\n 10\n0\n 20\n0\n 41\n-1\n 42\n1\n", block),
         "e0 0,0 a-10,0 q0.5 3.1416--1.5708 d0;"},
    };
    for (const Case& c : cases) {
        HWND view = OpenDxf(dir, c.dxf);
        ASSERT_NE(view, nullptr) << c.name;
        EXPECT_EQ(DescribeElements(GetViewDb(view)), c.expected) << c.name;
        TearDown();
    }
}

// A SPLINE written with fit points only is the cubic through them that CAD
// programs draw: parameters by chord length, the end directions of groups 12
// and 13 (their length does not count) or else estimated from the points near
// each end, closed and periodic ones running on smoothly through their first
// point. Each case gives points of that curve worked out by hand (the spans
// as Bezier curves of the derivatives the curve has at the fit points).
TEST_F(DxfThroughHostTest, FitPointSplinesAreTheCubicThroughThem) {
    SetMDIClientWnd(s_frame->m_hWndClient);
    ClearViewList();
    LoadProgramCommandTable();
    testutil::TempDir dir;
    auto spline = [](int flags, int degree, const std::vector<Point>& fit, const std::string& tangents = "") {
        std::string s = "  0\nSPLINE\n  8\n0\n" + Groups({{70, std::to_string(flags)}, {71, std::to_string(degree)},
                                                          {72, "0"}, {73, "0"}, {74, std::to_string(fit.size())}});
        s += tangents;
        for (const Point& p : fit) s += Groups({{11, Number(p.x)}, {21, Number(p.y)}, {31, "0"}});
        return s;
    };
    const std::vector<Point> peak = {{0, 0}, {1, 1}, {2, 0}};
    const std::string up = Groups({{12, "1"}, {22, "1"}, {32, "0"}, {13, "1"}, {23, "-1"}, {33, "0"}});
    const std::vector<Point> diamond = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    // Each side of the diamond: from (1,0) with derivative (0, 3/4 sqrt 2) along its
    // chord of sqrt 2 to (0,1), i.e. the Bezier curve (1,0) (1,1/2) (1/2,1) (0,1).
    const std::vector<Point> round = {{0.6875, 0.6875}, {-0.6875, 0.6875}, {-0.6875, -0.6875}, {0.6875, -0.6875},
                                      {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    struct Case {
        const char* name;
        std::string entity;
        Point first, last;
        std::vector<Point> on;  // points of the curve
    } cases[] = {
        // Derivatives (1,1)/sqrt 2, (1,0)/sqrt 2, (1,-1)/sqrt 2: the first span is the Bezier
        // curve (0,0) (1/3,1/3) (2/3,1) (1,1).
        {"directions given", spline(8, 3, peak, up), {0, 0}, {2, 0}, {{0.5, 0.625}, {1, 1}, {1.5, 0.625}}},
        {"directions given at another length",
         spline(8, 3, peak, Groups({{12, "3"}, {22, "3"}, {32, "0"}, {13, "0.01"}, {23, "-0.01"}, {33, "0"}})),
         {0, 0}, {2, 0}, {{0.5, 0.625}, {1, 1}, {1.5, 0.625}}},
        {"degree 2 written with fit points", spline(8, 2, peak, up), {0, 0}, {2, 0},
         {{0.5, 0.625}, {1, 1}, {1.5, 0.625}}},
        // Estimated start direction (1,2): the chord (1,1) and the one before it as the
        // chords bend, (1,3), weighed alike; the first span is the Bezier curve
        // (0,0) (0.21082,0.42164) (0.60540,1) (1,1).
        {"directions estimated", spline(8, 3, peak), {0, 0}, {2, 0},
         {{0.43109, 0.65811}, {1, 1}, {1.56891, 0.65811}}},
        // Two points, leaving upwards and arriving downwards: the Bezier curve
        // (0,0) (0,2/3) (2,2/3) (2,0).
        {"two points and directions",
         spline(8, 3, {{0, 0}, {2, 0}}, Groups({{12, "0"}, {22, "7"}, {32, "0"}, {13, "0"}, {23, "-0.1"}, {33, "0"}})),
         {0, 0}, {2, 0}, {{1, 0.5}, {0.3125, 0.375}, {1.6875, 0.375}}},
        {"closed", spline(9, 3, diamond), {1, 0}, {1, 0}, round},
        {"periodic", spline(10, 3, diamond), {1, 0}, {1, 0}, round},
        {"closed, its first point again at its end", spline(9, 3, {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}}),
         {1, 0}, {1, 0}, round},
    };
    for (const Case& c : cases) {
        HWND view = OpenDxf(dir, DxfFile(c.entity));
        ASSERT_NE(view, nullptr) << c.name;
        std::string others;
        const auto lines = Lines(GetViewDb(view), others);
        EXPECT_EQ(others, "") << c.name;
        ASSERT_GE(lines.size(), 8u) << c.name;
        EXPECT_NEAR(lines.front().first.x, c.first.x, 1e-9) << c.name;
        EXPECT_NEAR(lines.front().first.y, c.first.y, 1e-9) << c.name;
        EXPECT_NEAR(lines.back().second.x, c.last.x, 1e-9) << c.name;
        EXPECT_NEAR(lines.back().second.y, c.last.y, 1e-9) << c.name;
        for (size_t i = 1; i < lines.size(); ++i)
            ASSERT_TRUE(lines[i].first.x == lines[i - 1].second.x && lines[i].first.y == lines[i - 1].second.y)
                << c.name << ": a gap after line " << i;
        for (const Point& p : c.on)
            EXPECT_LT(DistanceToLines(lines, p), 0.01) << c.name << ": " << p.x << "," << p.y;
        TearDown();
    }
}

// An outline about 100 by 70 units whose sides are arcs of radius 1470.85
// bulging out, their centres far away: corners (0,0) (100,0) (100,70) (0,70).
const double kRadius = 1470.85;
const Point kCorners[] = {{0, 0}, {100, 0}, {100, 70}, {0, 70}};

// The arc of a side from corner a to corner b (counterclockwise around the outline).
struct Side {
    Point a, b, centre;
    double sagitta, bulge;
};
Side OutlineSide(int i) {
    const Point a = kCorners[i], b = kCorners[(i + 1) % 4];
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    const double inward = std::sqrt(kRadius * kRadius - chord * chord / 4);
    // Left of a to b is inside the outline, where the centre lies.
    const Point centre = {(a.x + b.x) / 2 - (b.y - a.y) / chord * inward, (a.y + b.y) / 2 + (b.x - a.x) / chord * inward};
    const double sweep = 2 * std::asin(chord / 2 / kRadius);
    return {a, b, centre, kRadius - inward, -std::tan(sweep / 4)};
}

std::string OutlineArcs() {
    std::string s;
    for (int i = 0; i < 4; ++i) {
        const Side side = OutlineSide(i);
        const double a0 = std::atan2(side.a.y - side.centre.y, side.a.x - side.centre.x) * 180 / kPi;
        const double a1 = std::atan2(side.b.y - side.centre.y, side.b.x - side.centre.x) * 180 / kPi;
        s += "  0\nARC\n  8\n0\n" + Groups({{10, Number(side.centre.x)}, {20, Number(side.centre.y)},
                                            {40, Number(kRadius)}, {50, Number(a0)}, {51, Number(a1)}});
    }
    return s;
}

std::string OutlinePolyline() {
    std::string s = "  0\nLWPOLYLINE\n  8\n0\n 90\n4\n 70\n1\n";
    for (int i = 0; i < 4; ++i)
        s += Groups({{10, Number(kCorners[i].x)}, {20, Number(kCorners[i].y)}, {42, Number(OutlineSide(i).bulge)}});
    return s;
}

// Its box: each side's arc bulges out by its sagitta.
Box OutlineBox() {
    return {-OutlineSide(3).sagitta, -OutlineSide(0).sagitta, 100 + OutlineSide(1).sagitta, 70 + OutlineSide(2).sagitta};
}

// Where the box of the drawing lies in the view: inside it, and filling its
// width or its height but for the margin.
std::string FitOfView(HWND view, const Box& box) {
    RECT rc;
    GetClientRect(view, &rc);
    const int w = rc.right, h = rc.bottom;
    if (w < 100 || h < 100) return "the view is too small";
    const ViewSlot& s = CurrentViewSlot(GetViewInfo(view));
    int left, top, right, bottom;
    DrawingToPixel(s, w, h, box.x0, box.y1, &left, &top);
    DrawingToPixel(s, w, h, box.x1, box.y0, &right, &bottom);
    const std::string where = "the box at " + std::to_string(left) + "," + std::to_string(top) + "-" +
                              std::to_string(right) + "," + std::to_string(bottom) + " of " + std::to_string(w) +
                              "x" + std::to_string(h);
    if (left < 0 || top < 0 || right > w || bottom > h) return where + ": not inside the view";
    if (right - left < w * 9 / 10 && bottom - top < h * 9 / 10) return where + ": not filling the view";
    return "";
}

// After an import the view fits the drawing's own extent: an arc counts by its
// ends and the points of least and greatest x and y that it passes, not by its
// whole circle or ellipse, so a drawing of large arcs around far centres fills
// the view; in blocks too, where an uneven scale makes arcs elliptic.
TEST_F(DxfThroughHostTest, TheViewFitsArcsNotTheirWholeCircles) {
    SetMDIClientWnd(s_frame->m_hWndClient);
    ClearViewList();
    LoadProgramCommandTable();
    ShowWindow(s_frame->m_hWnd, SW_SHOW);
    testutil::TempDir dir;
    const Box outline = OutlineBox();
    // The outline in a block, placed at (1000,2000), scaled by 2 and 1/2 and
    // turned a quarter: (x, y) becomes (1000 - y/2, 2000 + 2x).
    const std::string block = "  0\nBLOCK\n  8\n0\n  2\nO\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n  3\nO\n" + OutlineArcs() +
                              "  0\nENDBLK\n  8\n0\n";
    const Box placed = {1000 - outline.y1 / 2, 2000 + 2 * outline.x0, 1000 - outline.y0 / 2, 2000 + 2 * outline.x1};
    // Two shallow elliptic arcs: the point at t of the lower one is
    // (50 + 500 sin t, 1500 - 1500 cos t), of the upper one (50 - 500 sin t,
    // -1430 + 1500 cos t), for t from -0.1 to 0.1.
    const std::string ellipses =
        "  0\nELLIPSE\n  8\n0\n" + Groups({{10, "50"}, {20, "1500"}, {11, "0"}, {21, "-1500"}, {40, Number(1.0 / 3)},
                                          {41, "-0.1"}, {42, "0.1"}}) +
        "  0\nELLIPSE\n  8\n0\n" + Groups({{10, "50"}, {20, "-1430"}, {11, "0"}, {21, "1500"}, {40, Number(1.0 / 3)},
                                          {41, "-0.1"}, {42, "0.1"}});
    const double half = 500 * std::sin(0.1);
    struct Case {
        const char* name;
        std::string dxf;
        Box box;
        const char* kinds;  // the kind of each element
    } cases[] = {
        {"arcs", DxfFile(OutlineArcs()), outline, "AAAA"},
        {"polyline bulges", DxfFile(OutlinePolyline()), outline, "AAAA"},
        {"elliptic arcs", DxfFile(ellipses), {50 - half, 0, 50 + half, 70}, "ee"},
        {"arcs in a block scaled unevenly",
         DxfFile("  0\nINSERT\n  8\n0\n  2\nO\n 10\n1000\n 20\n2000\n 41\n2\n 42\n0.5\n 50\n90\n", block), placed,
         "eeee"},
    };
    for (const Case& c : cases) {
        HWND view = OpenDxf(dir, c.dxf);
        ASSERT_NE(view, nullptr) << c.name;
        const std::string elements = DescribeElements(GetViewDb(view));
        std::string kinds;
        for (size_t at = 0; at < elements.size(); at = elements.find(';', at) + 1) kinds += elements[at];
        EXPECT_EQ(kinds, c.kinds) << c.name << ": " << elements;
        Pump();
        EXPECT_EQ(FitOfView(view, c.box), "") << c.name;
        TearDown();
    }
}

}  // namespace
