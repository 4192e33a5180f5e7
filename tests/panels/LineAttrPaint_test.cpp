#include "common/TestCommon.h"

#include <cstring>

#include "engine/DrawingRecords.h"
#include "panels/LineAttrPaint.h"
#include "panels/LineAttrTables.h"
#include "panels/RecordingDc.h"
#include "pbox/PointPicker.h"

using paneltest::Drawing;
using paneltest::RecordingDc;
using paneltest::Segment;

namespace {

LineTypeEntry Entry(std::initializer_list<double> dashes)
{
    LineTypeEntry e;
    e.dashCount = static_cast<int>(dashes.size());
    int k = 0;
    for (double d : dashes) e.dashes[k++] = d;
    return e;
}

Drawing Dashes(const LineTypeEntry& e, int left, int right)
{
    RecordingDc rec;
    DrawDashPattern(rec.Dc(), e, RGB(0, 0, 0), left, right, 10);
    return rec.Finish();
}

}  // namespace

// Dash samples: no dashes is one line; every dash and gap is at least one pixel; a huge
// length is held to the sample; the pattern repeats at most 500 times; nothing leaves the sample.
TEST(LineAttrPaint, DashPatternStaysInsideItsSample)
{
    Drawing plain = Dashes(Entry({}), 0, 100);
    ASSERT_EQ(1u, plain.segments.size());
    EXPECT_EQ((Segment{0, 10, 100, 10}), plain.segments[0]);

    // (2 + 0.4) * 2 = 4.8 -> 4 pixels on, (1 + 0.4) * 2 = 2.8 -> 2 off: dashes at 0, 6, 12, ...
    Drawing d = Dashes(Entry({2.0, 1.0}), 0, 30);
    ASSERT_EQ(5u, d.segments.size());
    EXPECT_EQ((Segment{0, 10, 4, 10}), d.segments[0]);
    EXPECT_EQ((Segment{6, 10, 10, 10}), d.segments[1]);
    EXPECT_EQ((Segment{24, 10, 28, 10}), d.segments[4]);

    // Tiny values still advance one pixel each, and at most 500 repetitions are drawn.
    Drawing tiny = Dashes(Entry({-0.4, -0.4}), 0, 5000);
    EXPECT_EQ(500u, tiny.segments.size());
    EXPECT_EQ((Segment{998, 10, 999, 10}), tiny.segments.back());

    for (double huge : {1e100, 1e300, -1e300}) {
        Drawing h = Dashes(Entry({huge, 1.0}), 10, 60);
        ASSERT_FALSE(h.segments.empty());
        for (const Segment& s : h.segments) {
            EXPECT_GE(s.x1, 10);
            EXPECT_LE(s.x2, 60);
        }
    }
    // A dash count outside 0..16 in an entry handed in directly reads no further than 16.
    LineTypeEntry wild = Entry({1.0, 1.0});
    wild.dashCount = 40;
    EXPECT_FALSE(Dashes(wild, 0, 100).segments.empty());
    wild.dashCount = -1;
    EXPECT_EQ(1u, Dashes(wild, 0, 100).segments.size());
}

// Width bars: n + 1 rows starting at y - n / 2 - 1, one row for 0.
TEST(LineAttrPaint, WidthBarRows)
{
    const struct {
        int n;
        std::vector<int> rows;
    } cases[] = {{0, {20}}, {1, {19, 20}}, {2, {18, 19, 20}}, {5, {17, 18, 19, 20, 21, 22}}, {-3, {20}}};
    for (const auto& c : cases) {
        RecordingDc rec;
        DrawWidthBar(RGB(0, 0, 0), 20, c.n, rec.Dc(), 5, 50);
        Drawing d = rec.Finish();
        ASSERT_EQ(c.rows.size(), d.segments.size()) << c.n;
        for (size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ((Segment{5, c.rows[i], 50, c.rows[i]}), d.segments[i]) << c.n;
    }
}

// Line-end symbols on both sides: the line and the symbol's parts at the right end.
TEST(LineAttrPaint, LineEndSymbolsOnBothSides)
{
    // Rectangle (0, 0)..(100, 20): c = 10.
    auto draw = [](int type, int side) {
        RecordingDc rec;
        DrawLineEndSymbol(type, rec.Dc(), side, 0, 0, 100, 20);
        return rec.Finish();
    };
    for (int type : {0, 14, 99, -1}) {
        for (int side : {0, 1}) {
            Drawing d = draw(type, side);
            ASSERT_EQ(1u, d.segments.size()) << type;
            EXPECT_EQ((Segment{0, 10, 100, 10}), d.segments[0]) << type;
        }
    }
    Drawing arrowStart = draw(1, 0);
    ASSERT_EQ(3u, arrowStart.segments.size());
    EXPECT_EQ((Segment{0, 10, 18, 13}), arrowStart.segments[1]);
    EXPECT_EQ((Segment{0, 10, 18, 7}), arrowStart.segments[2]);
    Drawing arrowEnd = draw(1, 1);
    EXPECT_EQ((Segment{100, 10, 82, 7}), arrowEnd.segments[1]);
    EXPECT_EQ((Segment{100, 10, 82, 13}), arrowEnd.segments[2]);

    Drawing filledStart = draw(5, 0), filledEnd = draw(5, 1);
    EXPECT_EQ((Segment{9, 10, 100, 10}), filledStart.segments[0]);
    ASSERT_EQ(1u, filledStart.polygons.size());
    EXPECT_EQ(0, filledStart.polygons[0][0].x);
    EXPECT_EQ((Segment{0, 10, 91, 10}), filledEnd.segments[0]);
    EXPECT_EQ(100, filledEnd.polygons[0][0].x);

    Drawing circleStart = draw(6, 0), circleEnd = draw(6, 1);
    EXPECT_EQ((Segment{8, 10, 100, 10}), circleStart.segments[0]);
    ASSERT_EQ(1u, circleStart.arcCentres.size());
    EXPECT_EQ(4, circleStart.arcCentres[0].x);
    EXPECT_EQ((Segment{0, 10, 92, 10}), circleEnd.segments[0]);
    EXPECT_EQ(96, circleEnd.arcCentres[0].x);

    Drawing waveStart = draw(13, 0), waveEnd = draw(13, 1);
    EXPECT_EQ((Segment{4, 10, 100, 10}), waveStart.segments[0]);
    EXPECT_EQ(10u, waveStart.segments.size());  // the line and nine sides of the wave
    EXPECT_EQ((Segment{0, 14, 3, 13}), waveStart.segments[1]);
    EXPECT_EQ((Segment{0, 10, 96, 10}), waveEnd.segments[0]);
    EXPECT_EQ((Segment{92, 14, 95, 13}), waveEnd.segments[1]);
    EXPECT_EQ(101, waveEnd.segments.back().x2);
}

// The seven point markers, and a kind outside 0..6 drawn as the first.
TEST(LineAttrPaint, PointMarkers)
{
    auto draw = [](int kind) {
        RecordingDc rec;
        DrawPointMarker(rec.Dc(), kind, RECT{0, 0, 20, 20});  // centre (10, 10)
        return rec.Finish();
    };
    Drawing x = draw(0);
    ASSERT_EQ(2u, x.segments.size());
    EXPECT_EQ((Segment{6, 6, 15, 15}), x.segments[0]);
    EXPECT_EQ((Segment{14, 6, 5, 15}), x.segments[1]);
    EXPECT_EQ(3u, draw(1).segments.size());
    EXPECT_EQ(1u, draw(2).arcCentres.size());
    ASSERT_EQ(1u, draw(3).ellipses.size());
    const RECT dot = draw(3).ellipses[0];
    EXPECT_EQ(8, dot.left);  // Ellipse(cx - 2, cy - 2, cx + 2, cy + 2)
    EXPECT_EQ(8, dot.top);
    EXPECT_EQ(2u, draw(4).segments.size());
    EXPECT_EQ(4u, draw(5).segments.size());
    EXPECT_EQ(3u, draw(6).segments.size());
    for (int other : {7, -1, 1000}) EXPECT_EQ(x.segments, draw(other).segments) << other;
    EXPECT_STREQ("X", PointMarkerName(7));
    EXPECT_STREQ("triangle", PointMarkerName(6));
}

// Table loading: width lines need exactly three fields; line-end and line-type lines at least
// three; without lines the built-in tables.
TEST(LineAttrTables, LoadingLines)
{
    LineWidthTable w;
    w.Load(nullptr);
    ASSERT_EQ(16u, w.entries.size());
    EXPECT_EQ("0.13", w.entries[0].name);
    EXPECT_DOUBLE_EQ(1.7, w.entries[15].width);
    const std::vector<std::string> widths = {"0,thin,0.1", "1,a,0.2,extra", "2,b", "3,c,0.5"};
    w.Load(&widths);
    ASSERT_EQ(2u, w.entries.size());
    EXPECT_EQ(3, w.entries[1].number);

    LineEndTypeTable e;
    e.Load(nullptr);
    ASSERT_EQ(15u, e.entries.size());
    EXPECT_EQ(0, e.entries[14].symbolType);
    EXPECT_EQ("波線", e.entries[13].name);
    const std::vector<std::string> ends = {"1,x,5,more", "2,y"};
    e.Load(&ends);
    ASSERT_EQ(1u, e.entries.size());
    EXPECT_EQ(5, e.entries[0].symbolType);

    LineTypeTable t;
    const std::vector<std::string> types = {"0,solid,0", "1,dash,2,3.5,1.5", "2,many,99,1,1", "3,neg,-4,1"};
    t.Load(&types);
    ASSERT_EQ(4u, t.entries.size());
    EXPECT_EQ(2, t.entries[1].dashCount);
    EXPECT_DOUBLE_EQ(3.5, t.entries[1].dashes[0]);
    EXPECT_EQ(16, t.entries[2].dashCount);
    EXPECT_EQ(0, t.entries[3].dashCount);
}

// Pen-width names come from the pen widths; an index outside 0..15 has no name and the width of
// index 0.
TEST(LineAttrTables, WidthNamesAndIndexes)
{
    LineWidthTable w;
    EXPECT_EQ("0.13", w.GetName(0));
    EXPECT_EQ("", w.GetName(16));
    EXPECT_EQ("", w.GetName(-1));
    EXPECT_DOUBLE_EQ(w.GetWidth(0), w.GetWidth(16));
    EXPECT_DOUBLE_EQ(w.GetWidth(0), w.GetWidth(-7));
}

// Line styles from a drawing with a dash count of 40 or -1, or a name without its zero, are
// held to the record.
TEST(LineAttrTables, DamagedLineStyles)
{
    std::vector<LineStyleRecord> styles(kLineStyleCount);
    std::memset(styles.data(), 0, styles.size() * sizeof(LineStyleRecord));
    styles[1].dashCount = 40;
    for (int k = 0; k < 16; ++k) styles[1].dashes[k] = 1.0;
    styles[2].dashCount = -1;
    std::memset(styles[3].name, 'A', sizeof styles[3].name);
    styles[3].dashCount = 2;
    LineTypeTable t;
    t.LoadStyles(styles.data());
    ASSERT_EQ(32u, t.entries.size());
    EXPECT_EQ(16, t.entries[1].dashCount);
    EXPECT_EQ(0, t.entries[2].dashCount);
    EXPECT_EQ(257u, t.entries[3].name.size());
    EXPECT_EQ(2, t.entries[3].dashCount);
    EXPECT_EQ(&t.entries[0], t.EntryOrFirst(-5));
    EXPECT_EQ(&t.entries[0], t.EntryOrFirst(300));
}
