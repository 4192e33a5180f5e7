#include <cmath>
#include <cstring>

#include "view/PictureFixture.h"

#include "cmdhost/InterruptCmdRun.h"
#include "cmdhost/MarkServices.h"
#include "core/CadSystem.h"
#include "view/DirectionalSearch.h"
#include "view/KeyCursor.h"

namespace {

using viewtest::kRed;

class DirectionalSearchTest : public viewtest::PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        Info().extentX = 1000.0;
        Info().extentY = 1000.0;
        g_sysParam.dEps = 1.0e-5;
        GetCadSystem().m_bKeyCursor = 1;   // the cursor point is the keyboard cursor's
        g_interruptActive = 0;
        // A filter the search must leave as it found it.
        SearchFilter f = {};
        f.kind = 1;
        for (int i = 0; i < 14; ++i) f.words[i] = 0x1111u * (i + 1);
        SetSearchFilter(0, &f);
        m_filter = f;
    }
    void TearDown() override {
        GetCadSystem().m_bKeyCursor = 0;
        PictureFixture::TearDown();
    }
    void Cursor(double x, double y) { g_keyCursor = KeyCursor{x, y, 0.0, 0}; }
    void ExpectFilterKept(const char* what) {
        SearchFilter now = {};
        GetSearchFilter(0, &now);
        EXPECT_EQ(std::memcmp(&now, &m_filter, sizeof now), 0) << what;
    }
    ElementRecord* Add(ElementRecord r) {
        r.style.color = kRed;
        return MZioAppendElement(&r, m_db);
    }
    ElementRecord* Circle(double cx, double cy, double radius, int type = ELT_CIRCLE) {
        ElementRecord r = {};
        r.type = static_cast<int16_t>(type);
        r.circle.cx = cx;
        r.circle.cy = cy;
        r.circle.radius = radius;
        if (type == ELT_ARC) {
            r.arc.startAngle = M_PI;   // the lower half: the search still takes the whole circle
            r.arc.endAngle = 2 * M_PI;
        }
        return Add(r);
    }
    ElementRecord* Ellipse(double cx, double cy, double a, double angle, double k) {
        ElementRecord r = {};
        r.type = ELT_ELLIPSE;
        r.ellipse.cx = cx;
        r.ellipse.cy = cy;
        r.ellipse.ax = cx + a * std::cos(angle);
        r.ellipse.ay = cy + a * std::sin(angle);
        r.ellipse.ratio = k;
        r.ellipse.d105 = 1.0;
        return Add(r);
    }
    SearchFilter m_filter = {};
};

TEST_F(DirectionalSearchTest, FindsTheNearestIntersectionAhead) {
    viewtest::AddLine(m_db, -5, 10, 5, 10, kRed);
    viewtest::AddLine(m_db, -5, 4, 5, 4, kRed);
    viewtest::AddLine(m_db, -5, -30, 5, -20, kRed);   // crosses x = 0 below the cursor at y = -25
    const struct {
        const char* direction;
        double cx, cy;
        int found;
        double x, y;
    } cases[] = {
        {"UP", 0, 0, 1, 0, 4},        // the nearer of two lines
        {"UP", 0, 5, 1, 0, 10},
        {"DOWN", 0, 0, 1, 0, -25},    // the sloped line below
        {"UP", 0, 20, 0, 0, 20},      // nothing above: the cursor point
        {"LEFT", 0, 4, 0, 0, 4},      // a horizontal line along the ray gives no point
        {"RIGHT", -10, -25, 1, 0, -25},
        {"UP", 0, 4, 1, 0, 10},       // a line through the cursor is not ahead of it
    };
    for (const auto& c : cases) {
        Cursor(c.cx, c.cy);
        double pt[3] = {99, 99, 99};
        EXPECT_EQ(FindElementInDirection(c.direction, pt), c.found) << c.direction << " from " << c.cy;
        EXPECT_NEAR(pt[0], c.x, 1e-9) << c.direction << " from " << c.cy;
        EXPECT_NEAR(pt[1], c.y, 1e-9) << c.direction << " from " << c.cy;
        ExpectFilterKept(c.direction);
    }
}

TEST_F(DirectionalSearchTest, CirclesArcsAndEllipses) {
    Circle(0, 5, 2);
    Circle(100, 0, 3, ELT_ARC);
    Circle(-100, 0, 2);                 // x = -98 is tangent to it
    Ellipse(0, -100, 10, M_PI / 6, 0.5);
    const struct {
        const char* direction;
        double cx, cy;
        double x, y;
    } cases[] = {
        {"UP", 0, 0, 0, 3},
        {"UP", 0, 5, 0, 7},
        {"UP", 100, -10, 100, -3},      // the arc's missing lower half still counts
        {"DOWN", 100, 10, 100, 3},
        {"UP", -98, -10, -98, 0},       // tangent point
        {"RIGHT", -110, 2, -100, 2},    // tangent point of a horizontal ray, counted without a range check
    };
    for (const auto& c : cases) {
        Cursor(c.cx, c.cy);
        double pt[3] = {};
        ASSERT_EQ(FindElementInDirection(c.direction, pt), 1) << c.direction << " " << c.cx << "," << c.cy;
        EXPECT_NEAR(pt[0], c.x, 1e-6);
        EXPECT_NEAR(pt[1], c.y, 1e-6);
    }
    // The ellipse turned by 30 degrees: the point found lies on it.
    Cursor(0, -80);
    double pt[3] = {};
    ASSERT_EQ(FindElementInDirection("DOWN", pt), 1);
    const double th = M_PI / 6, lx = pt[0] * std::cos(-th) - (pt[1] + 100) * std::sin(-th),
                 ly = (pt[1] + 100) * std::cos(-th) + pt[0] * std::sin(-th);
    EXPECT_NEAR(pt[0], 0.0, 1e-9);
    EXPECT_NEAR(lx * lx / 100 + ly * ly / 25, 1.0, 1e-6);
    EXPECT_GT(pt[1], -100.0);   // the upper crossing, the nearer one
    ExpectFilterKept("curves");
}

TEST_F(DirectionalSearchTest, GroupMembersOneLevelDeep) {
    ElementRecord line = {};
    line.type = ELT_LINE;
    line.line.x1 = -5, line.line.y1 = 30, line.line.x2 = 5, line.line.y2 = 30;
    ElementRecord inner = line;
    inner.line.y1 = inner.line.y2 = 20;   // nearer, but inside a nested group
    ElementRecord g = {};
    g.type = ELT_GROUP;
    ElementRecord* outer = MZioAppendElement(&g, m_db);
    ASSERT_NE(outer, nullptr);
    line.style.color = inner.style.color = kRed;
    ASSERT_NE(MZioAppendMemberElement(&line, outer, m_db), nullptr);
    ElementRecord* nested = MZioAppendMemberElement(&g, outer, m_db);
    ASSERT_NE(nested, nullptr);
    ASSERT_NE(MZioAppendMemberElement(&inner, nested, m_db), nullptr);
    // A line after the group in the drawing: the chain walk must stop at the group's end.
    viewtest::AddLine(m_db, 50, 25, 60, 25, kRed);
    ASSERT_NE(outer, nullptr);
    Cursor(0, 0);
    double pt[3] = {};
    ASSERT_EQ(FindElementInDirection("UP", pt), 1);
    EXPECT_NEAR(pt[1], 30.0, 1e-9);
    ExpectFilterKept("group");
}

TEST_F(DirectionalSearchTest, FilterOfAnotherKindHidesNoLine) {
    viewtest::AddLine(m_db, -5, 10, 5, 10, kRed);
    Cursor(0, 0);
    const struct {
        int kind;
        uint32_t lineTypes;
        int found;
    } cases[] = {{0, 0, 1}, {1, 0, 1}, {3, 0xFFFF, 1}, {3, 0, 1}, {3, 0x2, 0}};   // under kind 3 a set mask holds
    for (const auto& c : cases) {
        SearchFilter f = {};
        f.kind = c.kind;
        f.words[2] = c.lineTypes;
        SetSearchFilter(0, &f);
        m_filter = f;
        double pt[3] = {};
        EXPECT_EQ(FindElementInDirection("UP", pt), c.found) << "kind " << c.kind;
        ExpectFilterKept("filter kinds");
    }
}

TEST_F(DirectionalSearchTest, NoViewNoPoint) {
    Cursor(0, 0);
    double pt[3] = {7, 7, 7};
    EXPECT_EQ(FindElementInDirection("UP", pt), 0);   // an empty strip
    EXPECT_EQ(pt[0], 0.0);
    ExpectFilterKept("empty strip");
    ClearViewList();
    pt[0] = 7;
    EXPECT_EQ(FindElementInDirection("UP", pt), 0);
    EXPECT_EQ(pt[0], 7.0);
}

TEST(SearchIntersectionTest, DegenerateCasesGiveNoPoint) {
    const double a[2] = {0, 0}, up[2] = {0, 100};
    double out[4];
    const double p[2] = {0, 10}, q[2] = {0, 20};
    EXPECT_EQ(IntersectLines(a, up, p, q, 1e-5, out), 0);                       // parallel
    EXPECT_EQ(IntersectSegmentCircle(a, up, 10, 5, 2, 1e-5, out), 0);           // beside the circle
    const double c[2] = {0, 50};
    EXPECT_EQ(IntersectSegmentEllipse(a, up, c, c, 0.5, 1e-5, out), 0);         // no axis
    const double axis[2] = {10, 50};
    EXPECT_EQ(IntersectSegmentEllipse(a, up, c, axis, 0.0, 1e-5, out), 0);      // no minor axis
    EXPECT_EQ(IntersectSegmentEllipse(a, up, c, axis, 0.5, 1e-5, out), 2);
}

}  // namespace
