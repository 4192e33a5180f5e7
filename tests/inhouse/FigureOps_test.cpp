/*
 * Tests the in-house figure operations: offsetting elements, rotating and scaling elements and
 * points about a centre, and the distance between two points. Each operation returns 1 on success
 * and 0 on refusal. A refusal records a code, a function name and a message in a shared error
 * record that GetFigureOpError reads. The fixture initialises the shared settings with a tolerance
 * before each test and resets them after, and one test resets early to check that every operation
 * refuses before setup.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "common/TestCommon.h"

#include "inhouse/FigureOps.h"


namespace {

constexpr double kTol = 1e-6;
constexpr double kPi = 3.14159265358979323846;

// A zero-filled record of the given type, so the fields a test does not set start at 0.
ElementRecord Element(int type) {
    ElementRecord e;
    std::memset(&e, 0, sizeof(e));
    e.type = static_cast<int16_t>(type);
    return e;
}

class FigureOpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // kTol also bounds the accepted scales: a scale equal to it is refused in the bad-argument
        // test.
        InitFigureOpCommon(kTol);
        ClearFigureOpError();
    }
    void TearDown() override { ResetFigureOpCommon(); }
};

TEST_F(FigureOpsTest, OffsetMovesTheFieldsOfEachType) {
    {
        ElementRecord e = Element(ELT_LINE);
        e.line.x1 = 1; e.line.y1 = 2; e.line.x2 = 3; e.line.y2 = 4;
        ASSERT_EQ(1, EsElemOffset(&e, 10, 20));
        EXPECT_DOUBLE_EQ(11, e.line.x1); EXPECT_DOUBLE_EQ(22, e.line.y1);
        EXPECT_DOUBLE_EQ(13, e.line.x2); EXPECT_DOUBLE_EQ(24, e.line.y2);
    }
    // Ellipses and elliptic arcs share the ellipse fields: the centre and the second point move,
    // and the ratio stays.
    for (int type : {ELT_ELLIPSE, ELT_ELLIPTIC_ARC}) {
        ElementRecord e = Element(type);
        e.ellipse.cx = 1; e.ellipse.ay = 4; e.ellipse.ratio = 0.5;
        ASSERT_EQ(1, EsElemOffset(&e, 10, 20)) << type;
        EXPECT_DOUBLE_EQ(11, e.ellipse.cx); EXPECT_DOUBLE_EQ(24, e.ellipse.ay);
        EXPECT_DOUBLE_EQ(0.5, e.ellipse.ratio);
    }
    {
        // A circle moves only its centre; the radius stays.
        ElementRecord e = Element(ELT_CIRCLE);
        e.circle.cx = 1; e.circle.cy = 2; e.circle.radius = 5;
        ASSERT_EQ(1, EsElemOffset(&e, 10, 20));
        EXPECT_DOUBLE_EQ(11, e.circle.cx); EXPECT_DOUBLE_EQ(22, e.circle.cy);
        EXPECT_DOUBLE_EQ(5, e.circle.radius);
    }
    // Points and arcs move only the first two fields; x2 keeps its 7.
    for (int type : {ELT_POINT, ELT_ARC}) {
        ElementRecord e = Element(type);
        e.line.x1 = 1; e.line.y1 = 2; e.line.x2 = 7;
        ASSERT_EQ(1, EsElemOffset(&e, 10, 20)) << type;
        EXPECT_DOUBLE_EQ(11, e.line.x1); EXPECT_DOUBLE_EQ(22, e.line.y1);
        EXPECT_DOUBLE_EQ(7, e.line.x2);
    }
    {
        ElementRecord e = Element(ELT_TEXT);
        // Only the insertion point moves; the height stays 3.
        e.text.x = 1; e.text.y = 2; e.text.height = 3;
        ASSERT_EQ(1, EsElemOffset(&e, 10, 20));
        EXPECT_DOUBLE_EQ(11, e.text.x); EXPECT_DOUBLE_EQ(22, e.text.y); EXPECT_DOUBLE_EQ(3, e.text.height);
    }
    {
        // A figure reference moves only its insertion point.
        ElementRecord e = Element(ELT_FIGURE_REF);
        e.ref.x = 1; e.ref.y = 2; e.ref.scale = 3; e.ref.d41 = 4;
        ASSERT_EQ(1, EsElemOffset(&e, 10, 20));
        EXPECT_DOUBLE_EQ(11, e.ref.x); EXPECT_DOUBLE_EQ(22, e.ref.y);
        EXPECT_DOUBLE_EQ(3, e.ref.scale); EXPECT_DOUBLE_EQ(4, e.ref.d41);
    }
    {
        // An unsupported type is refused, the record is left byte for byte as it was, and the
        // error names EsElemOff.
        ElementRecord e = Element(99);
        const ElementRecord before = e;
        EXPECT_EQ(0, EsElemOffset(&e, 10, 20));
        EXPECT_EQ(0, std::memcmp(&before, &e, sizeof(e)));
        EXPECT_EQ(kFigureOpBadArgument, GetFigureOpError().code);
        EXPECT_STREQ("EsElemOff", GetFigureOpError().name);
        EXPECT_STREQ("未対応要素！", GetFigureOpError().message);
    }
}

TEST_F(FigureOpsTest, RotateAndScaleByType) {
    const EsPoint3 centre{1, 1, 99};
    {
        ElementRecord e = Element(ELT_LINE);
        e.line.x1 = 2; e.line.y1 = 1; e.line.x2 = 1; e.line.y2 = 3;
        // (2,1) is one unit right of the centre (1,1); a quarter turn puts it one unit above, and
        // scaling by 2 from the centre gives (1,3). (1,3) is (0,2) from the centre, turns to
        // (-2,0), scales to (-4,0), and lands at (-3,1).
        ASSERT_EQ(1, EsElemRotScl(&e, &centre, kPi / 2, 2));
        EXPECT_NEAR(1, e.line.x1, 1e-12); EXPECT_NEAR(3, e.line.y1, 1e-12);
        EXPECT_NEAR(-3, e.line.x2, 1e-12); EXPECT_NEAR(1, e.line.y2, 1e-12);
    }
    {
        ElementRecord e = Element(ELT_CIRCLE);
        e.circle.cx = 2; e.circle.cy = 1; e.circle.radius = 1.5;
        // The centre (2,1) is one unit right of (1,1) and scales to two units right, (3,1); the
        // radius 1.5 doubles to 3.
        ASSERT_EQ(1, EsElemRotScl(&e, &centre, 0, 2));
        EXPECT_NEAR(3, e.circle.cx, 1e-12); EXPECT_NEAR(3, e.circle.radius, 1e-12);
    }
    {
        ElementRecord e = Element(ELT_TEXT);
        e.text.x = 1; e.text.y = 2; e.text.angle = 0.25;
        e.text.width = 1; e.text.lineHeight = 2; e.text.height = 3; e.text.spacing = 4; e.text.aspect = 0.7;
        // The angle gains the turn, 0.25 + 0.5 = 0.75; every length is multiplied by 3 and the
        // aspect ratio stays.
        ASSERT_EQ(1, EsElemRotScl(&e, &centre, 0.5, 3));
        EXPECT_NEAR(0.75, e.text.angle, 1e-12);
        EXPECT_DOUBLE_EQ(3, e.text.width); EXPECT_DOUBLE_EQ(6, e.text.lineHeight);
        EXPECT_DOUBLE_EQ(9, e.text.height); EXPECT_DOUBLE_EQ(12, e.text.spacing);
        EXPECT_DOUBLE_EQ(0.7, e.text.aspect);
    }
    {
        ElementRecord e = Element(ELT_FIGURE_REF);
        e.ref.x = 1; e.ref.y = 1; e.ref.scale = 2; e.ref.d41 = 3; e.ref.angle = 1;
        // Scale 0.5 halves the scale and d41, and the angle gains 1, becoming 2.
        ASSERT_EQ(1, EsElemRotScl(&e, &centre, 1, 0.5));
        EXPECT_DOUBLE_EQ(1, e.ref.scale); EXPECT_DOUBLE_EQ(1.5, e.ref.d41); EXPECT_DOUBLE_EQ(2, e.ref.angle);
    }
    {
        ElementRecord e = Element(ELT_ELLIPTIC_ARC);
        // 6.0 + 0.5 = 6.5 passes 2π and is reduced by 2π, while 1.0 + 0.5 = 1.5 stays.
        e.earc.startAngle = 6.0; e.earc.endAngle = 1.0;
        ASSERT_EQ(1, EsElemRotScl(&e, &centre, 0.5, 1));
        EXPECT_NEAR(6.5 - 2 * kPi, e.earc.startAngle, 1e-12);
        EXPECT_NEAR(1.5, e.earc.endAngle, 1e-12);
    }
}

TEST_F(FigureOpsTest, ArcAnglesWrapOnceAndNegativesStay) {
    struct Case {
        double turn, start;
    } cases[] = {{0.5, 6.5 - 2 * kPi}, {-7.0, -1.0}};
    for (const Case& c : cases) {
        ElementRecord e = Element(ELT_ARC);
        e.arc.startAngle = 6.0;
        const EsPoint3 origin{0, 0, 0};
        ASSERT_EQ(1, EsElemRotScl(&e, &origin, c.turn, 1));
        EXPECT_NEAR(c.start, e.arc.startAngle, 1e-12) << c.turn;
    }
}

TEST_F(FigureOpsTest, BadScalesAnglesAndOffsetsAreRefusedAndChangeNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const EsPoint3 centre{0, 0, 0};
    struct Case {
        double angle, scale;
    } cases[] = {{0, 0}, {0, kTol}, {0, -2}, {0, nan}, {0, inf}, {nan, 1}, {inf, 1}};
    for (const Case& c : cases) {
        ElementRecord e = Element(ELT_CIRCLE);
        e.circle.cx = 4; e.circle.radius = 2;
        const ElementRecord before = e;
        ClearFigureOpError();
        EXPECT_EQ(0, EsElemRotScl(&e, &centre, c.angle, c.scale)) << c.angle << " " << c.scale;
        EXPECT_EQ(0, std::memcmp(&before, &e, sizeof(e)));
        EXPECT_EQ(kFigureOpBadArgument, GetFigureOpError().code);
        EsPoint2 p{3, 4};
        // A point is refused for the same inputs and keeps its coordinates.
        EXPECT_EQ(0, EsPointRotScl(&p, &centre, c.angle, c.scale));
        EXPECT_EQ(3, p.x);
        EXPECT_EQ(4, p.y);
    }
    ElementRecord e = Element(ELT_LINE);
    // A NaN or infinite offset is refused and the line keeps its zero coordinates.
    EXPECT_EQ(0, EsElemOffset(&e, nan, 0));
    EXPECT_EQ(0, EsElemOffset(&e, 0, inf));
    EXPECT_EQ(0, e.line.x1);
}

TEST_F(FigureOpsTest, DistanceOfTwoPoints) {
    const EsPoint2 a{0, 0}, b{3, 4};
    double d = -1;
    // A 3-4-5 triangle: the distance from (0,0) to (3,4) is 5.
    EXPECT_EQ(1, EsCAL2DPP(&a, &b, &d));
    EXPECT_DOUBLE_EQ(5, d);
    d = -1;
    // Coincident points are refused with 0 written to the result, and an infinite distance is
    // treated the same way.
    EXPECT_EQ(0, EsCAL2DPP(&a, &a, &d));
    EXPECT_EQ(0, d);
    EXPECT_EQ(kFigureOpBadArgument, GetFigureOpError().code);
    const EsPoint2 distant{std::numeric_limits<double>::infinity(), 0};
    EXPECT_EQ(0, EsCAL2DPP(&a, &distant, &d));
    EXPECT_EQ(0, d);
}

TEST_F(FigureOpsTest, BeforeSetUpEveryOperationRefusesWithCode100) {
    // After the reset every operation refuses with the not-initialised code, and the record keeps
    // the last caller, EsCAL2DPP.
    ResetFigureOpCommon();
    ElementRecord e = Element(ELT_LINE);
    EsPoint2 p{1, 1};
    const EsPoint3 c{0, 0, 0};
    double d = 7;
    EXPECT_EQ(0, EsElemOffset(&e, 1, 1));
    EXPECT_EQ(0, EsPointRotScl(&p, &c, 0, 1));
    EXPECT_EQ(0, EsElemRotScl(&e, &c, 0, 1));
    EXPECT_EQ(0, EsCAL2DPP(&p, &p, &d));
    EXPECT_EQ(0, d);
    EXPECT_EQ(kFigureOpNotInitialized, GetFigureOpError().code);
    EXPECT_STREQ("EsCAL2DPP", GetFigureOpError().name);
}

TEST_F(FigureOpsTest, ErrorRecordKeepsTheLastFailureAndTellsWhetherItWasEmpty) {
    // SetFigureOpError returns 1 when the record held no failure and 0 when it overwrites an
    // earlier one, whose name and code are replaced.
    EXPECT_EQ(1, SetFigureOpError("EsElemRotScl", 101, "first"));
    EXPECT_EQ(0, SetFigureOpError("Other", 100, "second"));
    EXPECT_STREQ("Other", GetFigureOpError().name);
    EXPECT_EQ(100, GetFigureOpError().code);
    std::string longMessage(100, 'x');
    SetFigureOpError("X", 101, longMessage.c_str());
    // A 100-character message is cut to 61 characters.
    EXPECT_EQ(61u, std::strlen(GetFigureOpError().message));
}

}  // namespace
