/*
 * Checks the geometry helpers: scale text, point tests and transforms, rotating and scaling
 * element records of each type, a database's attach record, element bounding boxes, and monitor
 * rectangles. Records are built zeroed by Record, so fields a test does not set are 0 and memcmp
 * comparisons stay stable. Db owns a real engine database for the tests that need groups and
 * figure references. The monitor tests swap g_monitorApi for fake functions describing two
 * monitors in SetUp, and put the system table back in TearDown.
 */
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "common/TestCommon.h"

#include "engine/EngineDb.h"
#include "view/ElementExtent.h"
#include "view/Geometry.h"
#include "view/MonitorRects.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Zeroes the whole record before setting its type, so padding and unset fields compare equal
// later.
ElementRecord Record(int type) {
    ElementRecord r;
    std::memset(&r, 0, sizeof r);
    r.type = static_cast<int16_t>(type);
    return r;
}

ElementRecord Line(double x1, double y1, double x2, double y2) {
    ElementRecord r = Record(ELT_LINE);
    r.line.x1 = x1, r.line.y1 = y1, r.line.x2 = x2, r.line.y2 = y2;
    return r;
}

ElementRecord Arc(double cx, double cy, double radius, double s, double e, int direction) {
    ElementRecord r = Record(ELT_ARC);
    r.arc.cx = cx, r.arc.cy = cy, r.arc.radius = radius;
    r.arc.startAngle = s, r.arc.endAngle = e, r.arc.direction = static_cast<int16_t>(direction);
    return r;
}

// Creates a database on construction and deletes it on destruction, for one test at a time.
struct Db {
    Db() {
        std::memset(&db, 0, sizeof db);
        MZioCreateDB(&db);
    }
    ~Db() { MZioDeleteDB(&db); }
    DrawingDb db;
};

// Scales close to a simple fraction print as that fraction, so 0.6667 prints as 2/3. Zero, whole
// numbers, negatives and tiny values print as plain numbers.
TEST(Geometry, FormatScaleTextTable) {
    const struct {
        double scale;
        const char* text;
    } rows[] = {{0.01, "1/100"}, {0.0125, "1/80"}, {0.6667, "2/3"}, {0.75, "3/4"}, {0.3, "3/10"},
                {0, "0"},        {1, "1"},         {1.5, "1.5"},    {-0.5, "-0.5"}, {1e-12, "1e-012"}};
    for (const auto& row : rows) {
        char out[32];
        FormatScaleText(row.scale, out, sizeof out);
        EXPECT_STREQ(row.text, out) << row.scale;
    }
    // Four bytes hold three characters and the terminator, so "1/80" is cut to three characters.
    char tiny[4];
    FormatScaleText(0.0125, tiny, sizeof tiny);   // cut, never past the buffer
    EXPECT_EQ(3u, strlen(tiny));
}

TEST(Geometry, PointHelpers) {
    // SafeAtan2 returns 0 for (0, 0) and for a NaN argument instead of passing them on.
    EXPECT_EQ(0.0, SafeAtan2(0, 0));
    EXPECT_DOUBLE_EQ(kPi / 2, SafeAtan2(1, 0));
    EXPECT_EQ(0.0, SafeAtan2(std::nan(""), 1));
    const struct {
        double x, y;
        int on;
    } rows[] = {{0, 0, 1}, {10, 0, 1}, {5, 0, 1}, {5, 1e-3, 0}, {11, 0, 0}};
    // With tolerance 0 the segment from (0, 0) to (10, 0) holds its ends and its middle. It
    // excludes a point 1e-3 off the line and a point past its end.
    for (const auto& r : rows) EXPECT_EQ(r.on, IsPointOnSegment(r.x, r.y, 0, 0, 0, 0, 10, 0, 0)) << r.x;
    EXPECT_DOUBLE_EQ(5, PointDistance(0, 0, 7, 3, 4, -2));

    PointTransform t = {2, 1, 0, 0, 1, 0, 0, 0, 0, 3, 4};
    double x = 1.5, y = -2;
    // The same table makes TransformPoint map (1.5, -2) to (3, -4), while AffineTransformPoint
    // maps (1, 1) to (3, 4).
    TransformPoint(&x, &y, &t);
    EXPECT_DOUBLE_EQ(3, x);
    EXPECT_DOUBLE_EQ(-4, y);
    x = 1, y = 1;
    AffineTransformPoint(&x, &y, &t);
    EXPECT_DOUBLE_EQ(3, x);
    EXPECT_DOUBLE_EQ(4, y);
}

// Turned by pi/2 about (0, 0), scaled by (2, 3), moved to (100, 0): (x, y) -> (100 - 2y, 3x).
TEST(Geometry, RotateScaleElementByType) {
    const double a = kPi / 2;
    ElementRecord line = Line(1, 0, 0, 1);
    // Applying the mapping, (1, 0) goes to (100, 3) and (0, 1) goes to (98, 0).
    RotateScaleElement(&line, a, 2, 3, 100, 0, 0, 0);
    EXPECT_NEAR(100, line.line.x1, 1e-9);
    EXPECT_NEAR(3, line.line.y1, 1e-9);
    EXPECT_NEAR(98, line.line.x2, 1e-9);
    EXPECT_NEAR(0, line.line.y2, 1e-9);

    ElementRecord arc = Arc(5, 5, 2, 0.25, 1.0, 0);
    // Turning about (5, 5) and moving back to (5, 5) keeps the centre. The radius becomes 2 * 1.5
    // = 3 and both angles gain pi/2.
    RotateScaleElement(&arc, a, 1.5, 1.5, 5, 5, 5, 5);
    EXPECT_NEAR(5, arc.arc.cx, 1e-9);
    EXPECT_NEAR(5, arc.arc.cy, 1e-9);
    EXPECT_DOUBLE_EQ(3, arc.arc.radius);
    EXPECT_DOUBLE_EQ(0.25 + a, arc.arc.startAngle);
    EXPECT_DOUBLE_EQ(1.0 + a, arc.arc.endAngle);

    ElementRecord text = Record(ELT_TEXT);
    text.text.x = 1, text.text.height = 2.5, text.text.width = 10, text.text.angle = 0.5;
    // Height and width are both scaled by 2, the x factor, giving 5 and 20. The insertion point
    // (1, 0) goes to (0, 3).
    RotateScaleElement(&text, a, 2, 3, 0, 0, 0, 0);
    EXPECT_NEAR(0, text.text.x, 1e-9);
    EXPECT_NEAR(3, text.text.y, 1e-9);
    EXPECT_DOUBLE_EQ(5, text.text.height);
    EXPECT_DOUBLE_EQ(20, text.text.width);
    EXPECT_DOUBLE_EQ(0.5 + a, text.text.angle);

    // An exploded figure moves its ellipses and references as well.
    ElementRecord earc = Record(ELT_ELLIPTIC_ARC);
    earc.earc.cx = 1, earc.earc.ax = 2, earc.earc.ratio = 0.5, earc.earc.startAngle = 0.1;
    RotateScaleElement(&earc, a, 1, 1, 0, 0, 0, 0);
    EXPECT_NEAR(1, earc.earc.cy, 1e-9);
    EXPECT_NEAR(2, earc.earc.ay, 1e-9);
    EXPECT_DOUBLE_EQ(0.5, earc.earc.ratio);
    EXPECT_DOUBLE_EQ(0.1 + a, earc.earc.startAngle);
    ElementRecord ref = Record(ELT_FIGURE_REF);
    ref.ref.scale = 2, ref.ref.x = 1, ref.ref.angle = 0.2;
    RotateScaleElement(&ref, a, 3, 3, 0, 0, 0, 0);
    EXPECT_NEAR(3, ref.ref.y, 1e-9);
    EXPECT_DOUBLE_EQ(6, ref.ref.scale);
    EXPECT_DOUBLE_EQ(0.2 + a, ref.ref.angle);

    ElementRecord group = Record(ELT_GROUP);
    const ElementRecord before = group;
    // A group record carries no coordinates of its own. The call returns 1 and leaves its data
    // bytes unchanged.
    EXPECT_EQ(1, RotateScaleElement(&group, a, 2, 2, 9, 9, 0, 0));
    EXPECT_EQ(0, std::memcmp(&before, &group, kElementDataSize));
}

TEST(Geometry, AttachRecordOfADatabase) {
    DrawingDb never;
    std::memset(&never, 0, sizeof never);
    // A zeroed database that was never created has no attach record, and neither does a null one.
    EXPECT_EQ(nullptr, GetDbAttachRecord(&never));
    EXPECT_EQ(nullptr, GetDbAttachRecord(nullptr));
    Db d;
    auto* words = static_cast<INT_PTR*>(GetDbAttachRecord(&d.db));
    ASSERT_NE(nullptr, words);
    EXPECT_EQ(0, words[2]);   // no memo data attached
    MZioDeleteDB(&d.db);
    // Once the database is deleted, its attach record is gone.
    EXPECT_EQ(nullptr, GetDbAttachRecord(&d.db));
}

// Top is the larger y and bottom the smaller, as the line case shows with top 20 and bottom 5.
void ExpectBox(const ElementExtent& x, double l, double t, double r, double b, double tol = 1e-9) {
    EXPECT_NEAR(l, x.left, tol);
    EXPECT_NEAR(t, x.top, tol);
    EXPECT_NEAR(r, x.right, tol);
    EXPECT_NEAR(b, x.bottom, tol);
}

TEST(ElementExtents, SimpleTypesAndArcs) {
    ElementExtent x;
    ElementRecord line = Line(10, 20, 0, 5);
    ASSERT_EQ(1, GetElementExtent(nullptr, nullptr, &line, &x));
    // The box is normalised whatever order the endpoints come in.
    ExpectBox(x, 0, 20, 10, 5);
    ElementRecord circle = Record(ELT_CIRCLE);
    circle.circle.radius = 2;
    ASSERT_EQ(1, GetElementExtent(nullptr, nullptr, &circle, &x));
    ExpectBox(x, -2, 2, 2, -2);

    // Direction 0 sweeps from start to end. Direction 1 takes the other way round, so the same
    // quarter gives the three-quarter box (-1, 1, 1, -1). Angles differing by whole turns give the
    // same box.
    const struct {
        double s, e;
        int dir;
        double l, t, r, b;
    } arcs[] = {
        {0, kPi / 2, 0, 0, 1, 1, 0},
        {0, kPi / 2, 1, -1, 1, 1, -1},
        {kPi, 0, 0, -1, 0, 1, -1},              // the lower half
        {4 * kPi + kPi, 4 * kPi, 0, -1, 0, 1, -1},
        {1e300, 1e300, 0, 0, 0, 0, 0},           // far-out angles end at once
        {-1e20, kPi / 2, 0, -1, 1, 1, -1},
    };
    for (const auto& a : arcs) {
        ElementRecord arc = Arc(0, 0, 1, a.s, a.e, a.dir);
        ASSERT_EQ(1, GetElementExtent(nullptr, nullptr, &arc, &x)) << a.s;
        if (a.s == 1e300) {
            // For huge equal angles only containment in the circle's box is checked.
            EXPECT_TRUE(x.left >= -1 && x.right <= 1 && x.top <= 1 && x.bottom >= -1);
            continue;
        }
        ExpectBox(x, a.l, a.t, a.r, a.b, 1e-6);
    }
    ElementRecord bad = Arc(0, 0, 1, std::nan(""), 1, 0);
    // A NaN angle makes the call fail and leaves a zeroed box.
    EXPECT_EQ(0, GetElementExtent(nullptr, nullptr, &bad, &x));
    ExpectBox(x, 0, 0, 0, 0);

    ElementRecord tri = Record(ELT_THREE_POINT);
    tri.tri.x1 = 5;
    // A three-point element has no extent here: the call returns 0 even with x1 set.
    EXPECT_EQ(0, GetElementExtent(nullptr, nullptr, &tri, &x));
    ExpectBox(x, 0, 0, 0, 0);
    EXPECT_EQ(0, GetElementExtent(nullptr, nullptr, nullptr, &x));
}

TEST(ElementExtents, EllipsesAreSampledCloseToTheAnalyticBox) {
    // Semi-axes 4 and 2 turned by 30 degrees: half-widths sqrt(a^2 cos^2 + b^2 sin^2) and so on.
    const double th = kPi / 6, A = 4, B = 2;
    ElementRecord e = Record(ELT_ELLIPSE);
    e.ellipse.cx = 10, e.ellipse.cy = -3;
    e.ellipse.ax = 10 + A * std::cos(th), e.ellipse.ay = -3 + A * std::sin(th);
    e.ellipse.ratio = B / A;
    ElementExtent x;
    ASSERT_EQ(1, GetElementExtent(nullptr, nullptr, &e, &x));
    // Here hw = sqrt(16 * 0.75 + 4 * 0.25) = sqrt(13) = 3.606 and hh = sqrt(7) = 2.646.
    const double hw = std::sqrt(A * A * std::cos(th) * std::cos(th) + B * B * std::sin(th) * std::sin(th));
    const double hh = std::sqrt(A * A * std::sin(th) * std::sin(th) + B * B * std::cos(th) * std::cos(th));
    // Sampling every 0.1 rad loses at most A (1 - cos 0.05).
    const double err = A * (1 - std::cos(0.05)) + 1e-9;
    EXPECT_LE(x.right, 10 + hw + 1e-9);
    EXPECT_GE(x.right, 10 + hw - err);
    EXPECT_GE(x.left, 10 - hw - 1e-9);
    EXPECT_LE(x.left, 10 - hw + err);
    EXPECT_LE(x.top, -3 + hh + 1e-9);
    EXPECT_GE(x.top, -3 + hh - err);
    EXPECT_LE(x.bottom, -3 - hh + err);

    // The upper half of a circle-like ellipse (ratio 1) turned by 90 degrees: directions 0..pi.
    ElementRecord half = Record(ELT_ELLIPTIC_ARC);
    half.earc.ax = 0, half.earc.ay = 5, half.earc.ratio = 1;
    half.earc.startAngle = 0, half.earc.endAngle = kPi;
    // The 0.02 tolerance covers the sampling loss on the outer edges. The chord end at y = 0 is
    // exact.
    ASSERT_EQ(1, GetElementExtent(nullptr, nullptr, &half, &x));
    EXPECT_NEAR(-5, x.left, 0.02);
    EXPECT_NEAR(5, x.right, 0.02);
    EXPECT_NEAR(5, x.top, 0.02);
    EXPECT_NEAR(0, x.bottom, 1e-6);

    ElementRecord flat = Record(ELT_ELLIPSE);   // a zero axis: the box of its centre
    flat.ellipse.cx = flat.ellipse.ax = 7, flat.ellipse.cy = flat.ellipse.ay = 8;
    ASSERT_EQ(1, GetElementExtent(nullptr, nullptr, &flat, &x));
    ExpectBox(x, 7, 8, 7, 8);
    ElementRecord wild = half;
    wild.earc.startAngle = std::nan("");
    EXPECT_EQ(0, GetElementExtent(nullptr, nullptr, &wild, &x));
}

TEST(ElementExtents, GroupsCountTheirDrawnMembersOnly) {
    Db d;
    ElementRecord g = Record(ELT_GROUP);
    ElementRecord* group = MZioAppendElement(&g, &d.db);
    ASSERT_NE(nullptr, group);
    ElementRecord m = Line(-1, 2, 3, 4);
    ASSERT_NE(nullptr, MZioAppendMemberElement(&m, group, &d.db));
    ElementRecord nested = Record(ELT_GROUP);
    ASSERT_NE(nullptr, MZioAppendMemberElement(&nested, group, &d.db));
    ElementRecord tri = Record(ELT_THREE_POINT);
    ASSERT_NE(nullptr, MZioAppendMemberElement(&tri, group, &d.db));
    ElementExtent x;
    // Only the line widens the box. The empty nested group and the three-point member add nothing.
    ASSERT_EQ(1, GetElementExtent(nullptr, &d.db, group, &x));
    ExpectBox(x, -1, 4, 3, 2);

    // A module's copy of the group has no member links to follow.
    ElementRecord copy;
    MZioReadElement(group, READ_FIRST_OR_THIS, &copy, &d.db);
    copy.member = reinterpret_cast<ElementRecord*>(0x10);
    // The copy's member pointer is not followed: the call returns 0 with a zeroed box.
    EXPECT_EQ(0, GetElementExtent(nullptr, &d.db, &copy, &x));
    ExpectBox(x, 0, 0, 0, 0);

    ElementRecord empty = Record(ELT_GROUP2);
    ElementRecord* lonely = MZioAppendElement(&empty, &d.db);
    // An empty group succeeds with a zeroed box, unlike the failing cases, which return 0.
    ASSERT_EQ(1, GetElementExtent(nullptr, &d.db, lonely, &x));
    ExpectBox(x, 0, 0, 0, 0);
}

TEST(ElementExtents, RotatedFigureReferenceHoldsTheFigureAsDrawn) {
    Db d;
    ElementRecord h = Record(ELT_FIGURE_HEADER);
    h.header.baseX = 10, h.header.baseY = 20;
    h.header.boxLeft = 10, h.header.boxTop = 21, h.header.boxRight = 14, h.header.boxBottom = 20;
    ElementRecord* header = MZioCreateFgroupHead(&h, &d.db);
    ASSERT_NE(nullptr, header);
    ElementRecord member = Line(10, 20, 14, 21);
    ASSERT_NE(nullptr, MZioAppendMemberElement(&member, header, &d.db));
    ElementRecord r = Record(ELT_FIGURE_REF);
    const double a = kPi / 6;
    r.ref.scale = 2, r.ref.angle = a, r.ref.x = 100, r.ref.y = 50;
    ElementRecord* ref = MZioAppendFgroup(header, &r, &d.db);
    ASSERT_NE(nullptr, ref);

    ElementExtent x;
    // The member runs (0, 0) to (4, 1) from the header base. Scaled by 2 and turned by pi/6 about
    // (100, 50), its far end lands near (105.93, 55.73).
    ASSERT_EQ(1, GetElementExtent(nullptr, &d.db, ref, &x));
    // The engine places the far end of the member at insertion + 2 * R(a) * (4, 1).
    const double fx = 100 + 2 * (4 * std::cos(a) - 1 * std::sin(a));
    const double fy = 50 + 2 * (4 * std::sin(a) + 1 * std::cos(a));
    ElementMark* mark = MZioCreateMark(&d.db);
    MZioSetMark(ref, mark);
    double snapped[3];
    // Snapping to the engine's own drawing confirms the far end really lies where fx, fy say.
    ASSERT_EQ(1, MZioSerchPoint(fx, fy, 0, snapped, 0.01, &d.db, nullptr, nullptr, mark));
    MZioDestroyMark(mark);
    // Both the snapped far end and the insertion point (100, 50) must lie inside the box.
    for (const double* p : std::array<const double*, 2>{snapped, nullptr}) {
        const double px = p ? p[0] : 100, py = p ? p[1] : 50;
        EXPECT_TRUE(px >= x.left - 1e-9 && px <= x.right + 1e-9 && py >= x.bottom - 1e-9 && py <= x.top + 1e-9)
            << px << "," << py;
    }

    // A copy of the reference has no template to be found.
    ElementRecord copy;
    MZioReadElement(ref, READ_FIRST_OR_THIS, &copy, &d.db);
    // A copy read out of the database is refused with a zeroed box.
    EXPECT_EQ(0, GetElementExtent(nullptr, &d.db, &copy, &x));
    ExpectBox(x, 0, 0, 0, 0);
}

// --- monitors through the seam: a 1920 x 1080 primary and a secondary to its right ---

const HMONITOR kPrimary = reinterpret_cast<HMONITOR>(0x1001);
const HMONITOR kSecondary = reinterpret_cast<HMONITOR>(0x1002);
bool g_noMonitor = false;

// Any x of 1920 or more belongs to the secondary monitor, and every other point to the primary.
// g_noMonitor makes every lookup return null.
HMONITOR FakeMonitorFromPoint(POINT pt, DWORD) {
    if (g_noMonitor) return nullptr;
    return pt.x >= 1920 ? kSecondary : kPrimary;
}
BOOL FakeGetMonitorInfo(HMONITOR m, MONITORINFO* info) {
    if (m == kPrimary) {
        info->rcMonitor = {0, 0, 1920, 1080};
        info->rcWork = {0, 0, 1920, 1040};
        info->dwFlags = MONITORINFOF_PRIMARY;
    } else {
        info->rcMonitor = {1920, 0, 3840, 1200};
        info->rcWork = {1920, 30, 3840, 1200};
        info->dwFlags = 0;
    }
    return TRUE;
}
// Stands in for the work-area query with an 800 x 560 area.
BOOL FakeParametersInfo(UINT, UINT, void* value, UINT) {
    *static_cast<RECT*>(value) = RECT{0, 0, 800, 560};
    return TRUE;
}
// The screen size reported when no monitor is found is 800 x 600.
int FakeMetrics(int index) { return index == SM_CXSCREEN ? 800 : 600; }

class MonitorRects : public ::testing::Test {
protected:
    void SetUp() override {
        g_noMonitor = false;
        g_monitorApi = {FakeMonitorFromPoint, FakeGetMonitorInfo, FakeParametersInfo, FakeMetrics};
    }
    // Restores the system functions so that other tests use the real monitors.
    void TearDown() override { g_monitorApi = SystemMonitorApi(); }
};

TEST_F(MonitorRects, RowsByPointAndMode) {
    const struct {
        int x, y, mode;
        RECT rc;
        int result;
    } rows[] = {
        {100, 100, 0, {0, 0, 1920, 1080}, 0},    {100, 100, 1, {0, 0, 1920, 1040}, 0},
        {100, 100, -1, {0, 0, 1920, 1080}, 0},   {2000, 10, 0, {1920, 0, 3840, 1200}, 1},
        {2000, 10, -1, {1920, 30, 3840, 1200}, 1}, {-5000, 9000, 0, {0, 0, 1920, 1080}, 0},
    };
    for (const auto& r : rows) {
        RECT rc = {};
        EXPECT_EQ(r.result, GetMonitorRectAt(r.x, r.y, &rc, r.mode)) << r.x << " mode " << r.mode;
        EXPECT_TRUE(EqualRect(&rc, &r.rc)) << r.x << " mode " << r.mode << ": " << rc.left << "," << rc.right;
    }
    int right = 0, bottom = 0;
    // The extent is the right and bottom edge of the secondary monitor.
    EXPECT_EQ(1, GetMonitorExtentAt(2500, 500, &right, &bottom));
    EXPECT_EQ(3840, right);
    EXPECT_EQ(1200, bottom);
    // A point on the primary returns 0 even with null outputs.
    EXPECT_EQ(0, GetMonitorExtentAt(5, 5, nullptr, nullptr));
}

TEST_F(MonitorRects, WithoutMonitorTheScreenOrWorkArea) {
    g_noMonitor = true;
    RECT rc = {};
    // Without a monitor, mode 1 falls back to the work area and mode 0 to the screen metrics, both
    // returning 0.
    EXPECT_EQ(0, GetMonitorRectAt(10, 10, &rc, 1));
    EXPECT_TRUE(EqualRect(&rc, std::array<RECT, 1>{RECT{0, 0, 800, 560}}.data()));
    EXPECT_EQ(0, GetMonitorRectAt(10, 10, &rc, 0));
    const RECT screen = {0, 0, 800, 600};
    EXPECT_TRUE(EqualRect(&rc, &screen));
}

TEST_F(MonitorRects, WindowUsesTheMonitorUnderItsCentre) {
    HWND w = CreateWindowA("STATIC", "", WS_POPUP, 1700, 100, 600, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, w);
    RECT rc = {};
    // Centre at x 2000: the secondary monitor, though most of the left edge lies on the primary.
    EXPECT_EQ(1, GetWindowMonitorRect(w, &rc));
    EXPECT_EQ(1920, rc.left);
    DestroyWindow(w);
    // A null window returns 0 and leaves a left edge of 0.
    EXPECT_EQ(0, GetWindowMonitorRect(nullptr, &rc));
    EXPECT_EQ(0, rc.left);
}

}  // namespace
