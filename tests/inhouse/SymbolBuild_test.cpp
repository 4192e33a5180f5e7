/*
 * Tests building symbol elements from parsed symbol text and drawing them into a memory bitmap.
 * BuildSymbolElements takes a parsed definition, a mode that picks which figures to keep, a
 * default colour and a box, then writes fitted elements into the caller's array and returns their
 * count. ShortenWithDots cuts names for display. The drawing fixture selects a 200 by 200 32-bit
 * DIB section into a memory DC, fills it white and sets colour 1 to red. The drawing tests then
 * read pixels to see where DrawSymbolElements puts lines, points, circles and ellipses, and what
 * pens SelectElementPen makes.
 */
#include <cmath>
#include <cstring>
#include <vector>

#include "tests/inhouse/SymbolTestSupport.h"

#include "inhouse/FigureOps.h"
#include "inhouse/SymbolBuild.h"
#include "inhouse/SymbolDraw.h"


namespace {

using symboltest::ParseText;

constexpr double kPi = 3.14159265358979323846;

// A symbol that reaches 48.5 to each side and 43 up and down, so that it fits
// the 97 x 86 box at exactly 0.8; a K-form text, an arc, a frame figure.
const char kSymbol[] =
    "NAME,テスト\n"
    "A,48.5\nB,43\n"
    "LINE,1,0,0,0,-A,-B,A,B\n"
    "ARC,2,0,0,0,0,0,10,0,90\n"
    "KCHAR,3,0,0,0,0,0,5,2,1,\"K\"\n"
    "CHAR,3,0,0,0,0,0,5,2,1,\"C\"\n"
    "LINE,4,0,0,9999,-A,B,A,B\n"
    "KLINE,5,0,0,0,0,0,1,1\n";

class SymbolBuildTest : public ::testing::Test {
protected:
    void SetUp() override { InitFigureOpCommon(1e-6); }
    void TearDown() override { ResetFigureOpCommon(); }
    testutil::TempDir m_dir;
    // The output array has room for the largest number of figures a symbol can build.
    ElementRecord m_out[kSymbolMaxFigures];
};

TEST_F(SymbolBuildTest, ModesChooseFiguresAndTheFitScalesIntoTheBox) {
    auto p = ParseText(m_dir, kSymbol);
    struct Case {
        int mode;
        std::vector<int> colors;   // the colours of the elements left, in order
    } cases[] = {
        {0, {1, 2, 3, 3, 4, 5}},
        {2, {1, 2, 3}},
        {3, {4}},
    };
    // Mode 0 keeps every figure, mode 2 keeps colours 1 to 3 only, and mode 3 keeps only the LINE
    // with 9999 in its fourth field; the colours identify which elements were built.
    for (const Case& c : cases) {
        const int n = BuildSymbolElements(*p->def, c.mode, 7, 0, 0, 97, 86, m_out);
        ASSERT_EQ(static_cast<int>(c.colors.size()), n) << c.mode;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(c.colors[i], m_out[i].style.color) << c.mode << " " << i;
    }
    BuildSymbolElements(*p->def, 0, 7, 0, 0, 97, 86, m_out);
    // At the fit scale of 0.8, the first line's end at (A, B) = (48.5, 43) becomes (38.8, 34.4).
    EXPECT_NEAR(0.8 * 48.5, m_out[0].line.x2, 1e-9);
    EXPECT_NEAR(0.8 * 43, m_out[0].line.y2, 1e-9);
    // The arc keeps its angles in radians.
    EXPECT_EQ(ELT_ARC, m_out[1].type);
    EXPECT_NEAR(0, m_out[1].arc.startAngle, 1e-12);
    EXPECT_NEAR(kPi / 2, m_out[1].arc.endAngle, 1e-12);
    // The arc's radius of 10 scales by 0.8 to 8.
    EXPECT_NEAR(8, m_out[1].arc.radius, 1e-9);
    // A K-form text keeps its size; a plain one is scaled.
    EXPECT_EQ(ELT_TEXT, m_out[2].type);
    // The K-form text keeps height 5 and spacing 1 unscaled, while the plain text's height of 5
    // becomes 5 × 0.8 = 4.
    EXPECT_DOUBLE_EQ(5, m_out[2].text.height);
    EXPECT_DOUBLE_EQ(1, m_out[2].text.spacing);
    EXPECT_NEAR(4, m_out[3].text.height, 1e-9);
    // Plain text also gets the vector font, aspect 0.4, and a flag byte with bit 0x80 set and bit
    // 0x20 clear.
    EXPECT_STREQ("VectorFont", m_out[3].text.fontName);
    EXPECT_DOUBLE_EQ(0.4, m_out[3].text.aspect);
    EXPECT_EQ(0x80, m_out[3].text.r102[0] & 0xA0);
    EXPECT_STREQ("C", m_out[3].text.string);
}

TEST_F(SymbolBuildTest, DefaultAndOutOfTableColours) {
    // The first line leaves colour, line type and width empty; the other two give colours -5 and
    // 30000, outside the table. All three take the default colour 7.
    auto p = ParseText(m_dir, "LINE,,,,,0,0,10,10\nLINE,-5,1,1,0,0,0,1,1\nLINE,30000,1,1,0,0,0,1,1\n");
    ASSERT_EQ(3, BuildSymbolElements(*p->def, 0, 7, 0, 0, 97, 86, m_out));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(7, m_out[i].style.color) << i;
    EXPECT_EQ(0, m_out[0].style.lineType);
    EXPECT_EQ(0, m_out[0].style.lineWidth);
}

TEST_F(SymbolBuildTest, EllipseKeepsItsSecondPointAndFourCopiesStayOneSize) {
    auto p = ParseText(m_dir, "ELLIPSE,1,0,0,0,0,0,0.5,20,0\n");
    ASSERT_EQ(1, BuildSymbolElements(*p->def, 0, 7, 0, 0, 97, 86, m_out));
    const ElementRecord& e = m_out[0];
    // The ellipse's size is measured as the distance from its centre to its second point (ax, ay).
    const double radius = std::hypot(e.ellipse.ax - e.ellipse.cx, e.ellipse.ay - e.ellipse.cy);
    EXPECT_NEAR(0.8 * 43, radius, 1e-9);   // the reach is 20 each way: height decides
    std::vector<double> radii;
    for (double dx : {-10.0, 10.0}) {
        ElementRecord copy = e;
        // An offset moves the centre and the second point together, so each copy keeps the same
        // radius.
        ASSERT_EQ(1, EsElemOffset(&copy, dx, dx));
        radii.push_back(std::hypot(copy.ellipse.ax - copy.ellipse.cx, copy.ellipse.ay - copy.ellipse.cy));
    }
    EXPECT_NEAR(radius, radii[0], 1e-9);
    EXPECT_NEAR(radius, radii[1], 1e-9);
}

TEST(SymbolName, ShortenWithDots) {
    EXPECT_EQ("abcdefghijklmn", ShortenWithDots("abcdefghijklmn"));
    // Fourteen characters are kept whole; a longer name is cut to 13 characters plus "..".
    EXPECT_EQ("abcdefghijklm..", ShortenWithDots("abcdefghijklmnopqrst"));
    // "あ" at bytes 12-13 spans byte 13 and stays whole.
    EXPECT_EQ("abcdefghijklあ..", ShortenWithDots("abcdefghijklあxyzuvw"));
}

// Drawing into a memory bitmap and reading pixels back.
class SymbolDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitFigureOpCommon(1e-6);
        m_dc = CreateCompatibleDC(nullptr);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = 200;
        // A negative height makes the DIB top-down, so row y of the bitmap is pixel y for
        // GetPixel.
        bi.bmiHeader.biHeight = -200;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        m_bitmap = CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, nullptr, nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        RECT r{0, 0, 200, 200};
        FillRect(m_dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        for (COLORREF& c : m_colors)
            c = RGB(0, 0, 0);
        // Colour 0 is white, colour 1 red, and every other colour black.
        m_colors[0] = RGB(255, 255, 255);
        m_colors[1] = RGB(255, 0, 0);
        m_item.hDC = m_dc;
    }
    void TearDown() override {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
        ResetFigureOpCommon();
    }
    COLORREF Pixel(int x, int y) const { return GetPixel(m_dc, x, y); }
    // Counts pixels of colour c in the half-open rectangle [x1, x2) by [y1, y2).
    int CountColored(int x1, int y1, int x2, int y2, COLORREF c) const {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                n += Pixel(x, y) == c;
        return n;
    }

    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    COLORREF m_colors[kSymbolColorCount];
    DRAWITEMSTRUCT m_item{};
    ElementRecord m_e[4];
};

ElementRecord Drawn(int type, int color) {
    ElementRecord e;
    std::memset(&e, 0, sizeof(e));
    e.type = static_cast<int16_t>(type);
    e.style.color = static_cast<int16_t>(color);
    return e;
}

TEST_F(SymbolDrawTest, LinePointAndCircleLandWhereTheMappingPutsThem) {
    const COLORREF red = RGB(255, 0, 0);
    m_e[0] = Drawn(ELT_LINE, 1);
    m_e[0].line.x1 = -10; m_e[0].line.y1 = 0; m_e[0].line.x2 = 10; m_e[0].line.y2 = 0;
    m_e[1] = Drawn(ELT_POINT, 1);
    m_e[1].point.x = 0; m_e[1].point.y = 30;
    m_e[2] = Drawn(ELT_CIRCLE, 1);
    m_e[2].circle.cx = 0; m_e[2].circle.cy = -20; m_e[2].circle.radius = 10;
    // The symbol origin lands at (50 + 48, 50 + 43) = (98, 93), and y grows upward in symbol
    // space: the point at y = 30 lands on row 93 - 30 = 63, and the circle centred at y = -20
    // lands on row 113.
    DrawSymbolElements(&m_item, 50, 50, m_e, 3, m_colors);
    // The line at y = 50 + 43, from x = 50 + 48 - 10.
    EXPECT_EQ(red, Pixel(90, 93));
    EXPECT_EQ(red, Pixel(105, 93));
    // The point's cross at (98, 63): its centre and a diagonal, not its horizontal neighbour.
    EXPECT_EQ(red, Pixel(98, 63));
    EXPECT_EQ(red, Pixel(97, 62));
    EXPECT_NE(red, Pixel(96, 63));
    // The circle around (98, 113): its rightmost point, not its centre.
    EXPECT_GT(CountColored(106, 111, 109, 116, red), 0);
    EXPECT_NE(red, Pixel(98, 113));
    // Nothing is drawn for 800 elements or more.
    RECT r{0, 0, 200, 200};
    FillRect(m_dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // With the count at kSymbolDrawElements nothing is drawn, although only three elements are
    // set, so the refusal depends on the count alone.
    DrawSymbolElements(&m_item, 50, 50, m_e, kSymbolDrawElements, m_colors);
    EXPECT_EQ(0, CountColored(0, 0, 200, 200, red));
}

TEST_F(SymbolDrawTest, FourCopiesOfAnEllipseAreOneSize) {
    const COLORREF red = RGB(255, 0, 0);
    ElementRecord e = Drawn(ELT_ELLIPSE, 1);
    e.ellipse.ax = 10; e.ellipse.ratio = 0.5;
    const double offsets[4][2] = {{-25, -25}, {-25, 25}, {25, -25}, {25, 25}};
    for (int i = 0; i < 4; ++i) {
        m_e[i] = e;
        ASSERT_EQ(1, EsElemOffset(&m_e[i], offsets[i][0], offsets[i][1]));
    }
    DrawSymbolElements(&m_item, 50, 50, m_e, 4, m_colors);
    // Each centre is (98 + dx, 93 - dy): the copy moved by (-25, -25) is at (73, 118).
    const int centres[4][2] = {{73, 118}, {73, 68}, {123, 118}, {123, 68}};
    int first = -1;
    for (const auto& c : centres) {
        const int n = CountColored(c[0] - 15, c[1] - 15, c[0] + 15, c[1] + 15, red);
        EXPECT_GT(n, 20);
        if (first < 0)
            first = n;
        // Equal red pixel counts around every centre show that the four copies are drawn at one
        // size.
        EXPECT_EQ(first, n);
    }
}

TEST_F(SymbolDrawTest, PenStylesAndWidths) {
    // Line types 1 to 15 map to dotted and dashed styles (2 and 9 dash, 5 and 12 dash-dot, 7 and
    // 15 dash-dot-dot), and 0 and 16 are solid. Widths 1 and 8 give 2 pixels, width 2 gives 4, and
    // width 3 gives 1, but a patterned line with width 2 stays 1 pixel wide.
    struct Case {
        int lineType, width, style, penWidth;
    } cases[] = {
        {0, 0, PS_SOLID, 1}, {1, 0, PS_DOT, 1}, {2, 0, PS_DASH, 1}, {9, 0, PS_DASH, 1},
        {5, 0, PS_DASHDOT, 1}, {12, 0, PS_DASHDOT, 1}, {7, 0, PS_DASHDOTDOT, 1}, {15, 0, PS_DASHDOTDOT, 1},
        {16, 0, PS_SOLID, 1}, {0, 1, PS_SOLID, 2}, {0, 8, PS_SOLID, 2}, {0, 2, PS_SOLID, 4},
        {0, 3, PS_SOLID, 1}, {2, 2, PS_DASH, 1},
    };
    for (const Case& c : cases) {
        ElementRecord e = Drawn(ELT_LINE, 1);
        e.style.lineType = static_cast<uint8_t>(c.lineType);
        e.style.lineWidth = static_cast<uint8_t>(c.width);
        HPEN pen = SelectElementPen(e, m_colors);
        ASSERT_NE(nullptr, pen);
        LOGPEN lp{};
        ASSERT_NE(0, GetObjectA(pen, sizeof(lp), &lp));
        EXPECT_EQ(static_cast<UINT>(c.style), lp.lopnStyle) << c.lineType << "/" << c.width;
        // A pen width of 0 draws one pixel wide, so it is counted as 1.
        EXPECT_EQ(c.penWidth, lp.lopnWidth.x == 0 ? 1 : lp.lopnWidth.x) << c.lineType << "/" << c.width;
        EXPECT_EQ(RGB(255, 0, 0), lp.lopnColor);
        DeleteObject(pen);
    }
}

}  // namespace
