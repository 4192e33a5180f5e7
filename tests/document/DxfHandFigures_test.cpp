// DXF drawings whose figures are worked out by hand: the cases that the DXF judge
// (tools/dxfjudge) cannot judge because its reader, ezdxf 0.18, reads them wrongly or
// by another convention.
#define NOMINMAX
#include "document/DxfHostFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "document/OpenDrawing.h"

namespace {

// A value to six decimals; a hair beside 0 is 0.
std::string Num(double v) {
    char text[40];
    const double r = std::round(v * 1e6) / 1e6;
    snprintf(text, sizeof text, "%.10g", r == 0 ? 0.0 : r);
    return text;
}

// The elements of a drawing in order. An ellipse by its centre, half major axis, the
// direction of the major axis in degrees (0 to 180: either end of the axis) and its ratio.
std::string Figures(DrawingDb* db) {
    std::string s;
    ElementRecord buf;
    for (ElementRecord* e = MZioReadElement(nullptr, 0, &buf, db); e; e = MZioReadElement(e, 1, &buf, db)) {
        switch (buf.type) {
        case ELT_LINE:
            s += "L " + Num(buf.line.x1) + "," + Num(buf.line.y1) + " " + Num(buf.line.x2) + "," + Num(buf.line.y2);
            break;
        case ELT_CIRCLE:
            s += "C " + Num(buf.circle.cx) + "," + Num(buf.circle.cy) + " r" + Num(buf.circle.radius);
            break;
        case ELT_ELLIPSE: {
            const double ux = buf.ellipse.ax - buf.ellipse.cx, uy = buf.ellipse.ay - buf.ellipse.cy;
            double angle = std::atan2(uy, ux) * 180 / 3.14159265358979323846;
            if (angle < 0) angle += 180;
            if (angle >= 180 - 1e-9) angle -= 180;
            s += "E " + Num(buf.ellipse.cx) + "," + Num(buf.ellipse.cy) + " a" + Num(std::hypot(ux, uy)) + "@" +
                 Num(angle) + " q" + Num(buf.ellipse.ratio);
            break;
        }
        case ELT_TEXT:
            s += "T " + Num(buf.text.x) + "," + Num(buf.text.y) + " [" + (buf.text.string ? buf.text.string : "") + "]";
            break;
        default:
            s += "?" + std::to_string(buf.type);
        }
        s += ";";
    }
    return s;
}

std::string Block(const std::string& name, const std::string& entities) {
    return "  0\nBLOCK\n  8\n0\n  2\n" + name + "\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n  3\n" + name + "\n" + entities +
           "  0\nENDBLK\n  8\n0\n";
}

std::string Insert(const std::string& name, const std::string& groups) {
    return "  0\nINSERT\n  8\n0\n  2\n" + name + "\n" + groups;
}

// A SPLINE of degree 3 by its flags, knots and control points.
std::string Spline(int flags, const std::vector<double>& knots, const std::vector<std::array<double, 2>>& control) {
    std::string s = "  0\nSPLINE\n  8\n0\n 70\n" + std::to_string(flags) + "\n 71\n3\n 72\n" +
                    std::to_string(knots.size()) + "\n 73\n" + std::to_string(control.size()) + "\n 74\n0\n";
    for (double k : knots) s += " 40\n" + Num(k) + "\n";
    for (const auto& p : control) s += " 10\n" + Num(p[0]) + "\n 20\n" + Num(p[1]) + "\n 30\n0\n";
    return s;
}

// The lines of a drawing that holds lines only, each (x1, y1, x2, y2); false when it holds another kind.
bool Lines(DrawingDb* db, std::vector<std::array<double, 4>>& lines) {
    ElementRecord buf;
    for (ElementRecord* e = MZioReadElement(nullptr, 0, &buf, db); e; e = MZioReadElement(e, 1, &buf, db)) {
        if (buf.type != ELT_LINE) return false;
        lines.push_back({buf.line.x1, buf.line.y1, buf.line.x2, buf.line.y2});
    }
    return !lines.empty();
}

// The distance from (x, y) to the nearest of the lines.
double Distance(const std::vector<std::array<double, 4>>& lines, double x, double y) {
    double nearest = 1e300;
    for (const auto& l : lines) {
        const double ux = l[2] - l[0], uy = l[3] - l[1], ll = ux * ux + uy * uy;
        const double t = ll == 0 ? 0 : std::clamp(((x - l[0]) * ux + (y - l[1]) * uy) / ll, 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(l[0] + ux * t - x, l[1] + uy * t - y));
    }
    return nearest;
}

std::string Text(const std::string& string, double y) {
    return "  0\nTEXT\n  8\n0\n 10\n0\n 20\n" + Num(y) + "\n 40\n1\n  1\n" + string + "\n";
}

// Each drawing opens through the whole road behind a real main frame.
class DxfHandFiguresTest : public DxfThroughHostTest {
protected:
    void SetUp() override {
        SetMDIClientWnd(s_frame->m_hWndClient);
        ClearViewList();
        LoadProgramCommandTable();
    }
    // The drawing the import made of the file, or null.
    DrawingDb* Open(const std::string& name, const std::string& dxf) {
        const std::string path = m_dir.File(name);
        if (!testutil::WriteFileBytes(path, dxf) || OpenDrawingFile(s_frame->m_hWnd, path.c_str()) != 1) return nullptr;
        HWND view = GetActiveView();
        return view ? GetViewDb(view) : nullptr;
    }

    testutil::TempDir m_dir;
};

// Block A holds a line from its base point along x and a circle at the line's end; block B
// holds A turned 90 degrees at (1,0) and turned 45 degrees at (-3,0); the drawing holds B at
// (10,20) scaled 2 along x and 3 along y. Each point p of A lands at
// (10 + 2 (B's x), 20 + 3 (B's y)) with B's point = the turn of p plus A's place in B:
//   90 degrees: (0,0) -> (1,0) -> (12,20); (2,0) -> (1,2) -> (12,26)
//   45 degrees: (0,0) -> (-3,0) -> (4,20); (2,0) -> (-3+sqrt2, sqrt2) -> (4+2 sqrt2, 20+3 sqrt2)
// A circle of radius 1 turned and then scaled (2,3) is an ellipse of half axes 2 along x and
// 3 along y whatever the turn: major 3 at 90 degrees, ratio 2/3. (ezdxf 0.18 takes the inner
// reference's scale along the axes of its object system instead of its turned axes: it draws
// the first line up to (12,24).)
TEST_F(DxfHandFiguresTest, BlockTurnedInsideAnUnevenlyScaledBlock) {
    const std::string a = Block("A", "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n2\n 21\n0\n"
                                     "  0\nCIRCLE\n  8\n0\n 10\n2\n 20\n0\n 40\n1\n");
    const std::string b = Block("B", Insert("A", " 10\n1\n 20\n0\n 50\n90\n") + Insert("A", " 10\n-3\n 20\n0\n 50\n45\n"));
    DrawingDb* db = Open("nested uneven.dxf", DxfFile(Insert("B", " 10\n10\n 20\n20\n 41\n2\n 42\n3\n"), a + b));
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(Figures(db),
              "L 12,20 12,26;E 12,26 a3@90 q0.666667;"
              "L 4,20 6.828427,24.242641;E 6.828427,24.242641 a3@90 q0.666667;");
}

// "%%%" is one percent sign, read once from the left: "%%%%%d" is a percent sign and a
// degree sign, "A%%%%B" keeps the fourth percent sign. (ezdxf 0.18 leaves "%%%" as it is.)
TEST_F(DxfHandFiguresTest, ThreePercentSignsAreOne) {
    DrawingDb* db =
        Open("percent.dxf", DxfFile(Text("50%%% OFF", 0) + Text("%%%%%d", 2) + Text("A%%%%B", 4) + Text("%%%", 6)));
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(Figures(db), "T 0,0 [50% OFF];T 0,2 [%°];T 0,4 [A%%B];T 0,6 [%];");
}

// A stacked fraction with the diagonal divider "#" reads as "3/4" like one with "/".
// (ezdxf 0.18 keeps the "#".)
TEST_F(DxfHandFiguresTest, DiagonalFractionOfAnMText) {
    DrawingDb* db = Open("fraction.dxf",
                         DxfFile("  0\nMTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n 71\n7\n  1\n\\S3#4;\" and \\S1/2;\"\n"));
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(Figures(db), "T 0,0 [3/4\" and 1/2\"];");
}

// A file that names no code page and whose texts read as Japanese is read in code page 932,
// as the Japanese writers that leave $DWGCODEPAGE out mean it. (ezdxf takes ANSI_1252, the
// default of the format.)
TEST_F(DxfHandFiguresTest, NoCodePageIsCodePage932) {
    DrawingDb* db = Open("no code page.dxf", DxfFile(Text("配管 A-1", 0), "", "  9\n$ACADVER\n  1\nAC1009\n"));
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(Figures(db), "T 0,0 [配管 A-1];");
}

// An MTEXT whose extrusion (0,0,-1) points down lies in a plane seen from below, at (30,10)
// in drawing coordinates, 2 high, hanging from its top left. Its angle (group 50) is in its
// object system, whose x runs the other way: 30 degrees reads along (-cos 30, sin 30), at 150
// degrees. Its up is the extrusion times its direction: (sin 30, cos 30), so the line's lower
// left corner lies 2 below the point along it, at (29, 10 - sqrt 3). Along a direction vector
// (1,0) up is (0,-1): the lines hang toward +y, their corners at (30,12) and (30,12 + 10/3).
// (ezdxf 0.18 gives the angle as 30 degrees, and the judge hangs the lines along the up of a
// plane seen from above, (-sin 30, cos 30) and (0,1): (31, 8.27) and (30,8).)
TEST_F(DxfHandFiguresTest, MTextUnderAnExtrusionDown) {
    const std::string mtext = "  0\nMTEXT\n  8\n0\n 10\n30\n 20\n10\n 30\n0\n 40\n2\n 71\n1\n"
                              "210\n0\n220\n0\n230\n-1\n";
    DrawingDb* db = Open("mtext down.dxf",
                         DxfFile(mtext + "  1\nAB\n 50\n30\n" + mtext + "  1\nA\\PB\n 11\n1\n 21\n0\n 31\n0\n"));
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(DescribeElements(db), "T0 29,8.26795 h2 a2.61799 [AB];T0 30,12 h2 a0 [A];T0 30,15.3333 h2 a0 [B];");
}

// A closed periodic cubic spline as writers write it: flags 11, the five points of its
// control polygon followed by its first three again, twelve uniform knots. It is drawn over
// the span of its knots that the curve is defined on, 3 to 8 (ezdxf 0.18 draws it over
// 0 to 11 and swings out to (-16.7, 39.2)). With the control points P0..P7, the uniform
// cubic pieces start at (P[i] + 4 P[i+1] + P[i+2]) / 6 and pass their middles at
// (P[i] + 23 P[i+1] + 23 P[i+2] + P[i+3]) / 48.
TEST_F(DxfHandFiguresTest, ClosedPeriodicSpline) {
    std::vector<double> knots;
    for (int k = 0; k < 12; ++k) knots.push_back(k);
    DrawingDb* db = Open("periodic.dxf", DxfFile(Spline(11, knots, {{20, 20}, {26, 22}, {28, 28}, {22, 30}, {18, 25},
                                                                     {20, 20}, {26, 22}, {28, 28}})));
    ASSERT_NE(db, nullptr);
    std::vector<std::array<double, 4>> lines;
    ASSERT_TRUE(Lines(db, lines));
    ASSERT_GE(lines.size(), 10u);
    // Closed, from the start of the first piece.
    EXPECT_NEAR(lines.front()[0], 152.0 / 6, 1e-9);
    EXPECT_NEAR(lines.front()[1], 136.0 / 6, 1e-9);
    EXPECT_NEAR(lines.back()[2], lines.front()[0], 1e-9);
    EXPECT_NEAR(lines.back()[3], lines.front()[1], 1e-9);
    // Inside the box of the control polygon.
    for (const auto& l : lines)
        for (int i : {0, 2}) {
            EXPECT_TRUE(l[i] >= 18 && l[i] <= 28 && l[i + 1] >= 20 && l[i + 1] <= 30) << l[i] << "," << l[i + 1];
        }
    // Through the starts and middles of the five pieces, within a thousandth of the size.
    const double starts[5][2] = {{152.0 / 6, 136.0 / 6}, {160.0 / 6, 164.0 / 6}, {134.0 / 6, 173.0 / 6},
                                 {19, 25}, {124.0 / 6, 127.0 / 6}};
    const double middles[5][2] = {{26.75, 25}, {1194.0 / 48, 1381.0 / 48}, {968.0 / 48, 1313.0 / 48},
                                  {922.0 / 48, 1087.0 / 48}, {23, 1019.0 / 48}};
    for (const auto* points : {starts, middles})
        for (int i = 0; i < 5; ++i)
            EXPECT_LT(Distance(lines, points[i][0], points[i][1]), 0.01) << points[i][0] << "," << points[i][1];
}

// A cubic spline as a PostScript converter writes it: flag 4 without weights, evenly spaced
// knots 0 to 8, five control points P0..P4 = (0,0), (10,30), (20,-30), (30,0), (40,30). It is
// defined from knot 3 to knot 5 (t(p) to t(n+1)): two pieces, the first from
// (P0 + 4 P1 + P2) / 6 = (10,15) through its middle (P0 + 23 P1 + 23 P2 + P3) / 48 = (15,0) to
// (P1 + 4 P2 + P3) / 6 = (20,-15), the second through (P1 + 23 P2 + 23 P3 + P4) / 48 =
// (25,-13.125) to (P2 + 4 P3 + P4) / 6 = (30,0). Its x runs evenly from 10 to 30; the second
// piece, y(u) = 5 (-3u^3 + 9u^2 - 3u - 3), is lowest at u = 1 - sqrt(2/3): y = -20 sqrt(2/3).
// (ezdxf 0.18 draws it over the whole knot vector, from (20,-30) out to (60,-315).)
TEST_F(DxfHandFiguresTest, UnclampedSplineOfEvenKnots) {
    DrawingDb* db = Open("even knots.dxf", DxfFile(Spline(4, {0, 1, 2, 3, 4, 5, 6, 7, 8},
                                                          {{0, 0}, {10, 30}, {20, -30}, {30, 0}, {40, 30}})));
    ASSERT_NE(db, nullptr);
    std::vector<std::array<double, 4>> lines;
    ASSERT_TRUE(Lines(db, lines));
    EXPECT_NEAR(lines.front()[0], 10, 1e-9);
    EXPECT_NEAR(lines.front()[1], 15, 1e-9);
    EXPECT_NEAR(lines.back()[2], 30, 1e-9);
    EXPECT_NEAR(lines.back()[3], 0, 1e-9);
    const double low = -20 * std::sqrt(2.0 / 3);
    for (const auto& l : lines)
        for (int i : {0, 2}) {
            EXPECT_TRUE(l[i] > 10 - 1e-9 && l[i] < 30 + 1e-9 && l[i + 1] > low - 1e-9 && l[i + 1] < 15 + 1e-9)
                << l[i] << "," << l[i + 1];
        }
    // Within a thousandth of the size of the control polygon (its box's diagonal, 72).
    const double through[4][2] = {{15, 0}, {20, -15}, {25, -13.125}, {30 - 10 * std::sqrt(2.0 / 3), low}};
    for (const auto& p : through) EXPECT_LT(Distance(lines, p[0], p[1]), 0.072) << p[0] << "," << p[1];
}

}  // namespace
