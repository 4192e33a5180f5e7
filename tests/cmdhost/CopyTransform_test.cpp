/*
 * These tests run TransformCopyRecord over a table of element records, with one case for each
 * element type. Each case has a fill lambda that sets up a zeroed record, a read lambda that lists
 * the doubles under test, and the expected values for three situations: top level with point
 * scales on, top level with them off, and a group member transformed in place. The same
 * quarter-turn block from TurnBlock is used throughout, so every expected number can be worked out
 * by hand. A second test runs the CopiedMember column and checks the returned flag against the
 * type. A third checks IsIdentityCopy and CopyRotation on hand-set blocks.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/TestCommon.h"

#include "cmdhost/CopyTransform.h"
#include "cmdhost/GroupServices.h"
#include "engine/ElementRecords.h"

namespace {

// Pi over two. Every rotated angle in the table is its input plus kQuarter, and 2 * kQuarter is
// the half turn expected from m11 = -1.
constexpr double kQuarter = 1.5707963267948966;

// 90 degrees, s = 2, sx = 3, sy = 4, base (10, 20), target (100, 200):
// (x, y) -> (100 - 3 (y - 20), 200 + 4 (x - 10)); (1, 2) -> (154, 164), (5, 6) -> (142, 180).
CopyParamBlock TurnBlock()
{
    // The matrix (0, -1; 1, 0) turns the offset from the base by +90 degrees before sx and sy
    // apply. For (1, 2) the offset (-9, -18) turns to (18, -9), scales to (54, -36) and lands at
    // (154, 164) after the target is added.
    CopyParamBlock b;
    // s is the factor that sizes take. Radius 5 goes to 10, text height 4 to 8, and point size 3
    // to 6 when the point scales are on.
    b.s = 2;
    b.m11 = 0;
    b.m12 = -1;
    b.m21 = 1;
    b.m22 = 0;
    b.bx = 10;
    b.by = 20;
    b.tx = 100;
    b.ty = 200;
    // sx and sy differ from s and from each other, so a size scaled by the wrong factor, or a
    // coordinate scaled by s, shows as a wrong number.
    b.sx = 3;
    b.sy = 4;
    return b;
}

// Every record starts all-zero, so a field a case does not set reads 0 in both the transformed
// record and the untouched reference.
ElementRecord Blank(int type)
{
    ElementRecord r;
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    r.type = static_cast<int16_t>(type);
    return r;
}

// The doubles of a record a case looks at, by name.
using Fields = std::vector<std::pair<const char*, double>>;

// One row of the table. fill and read are reused to build both the record to transform and the
// reference that Unchanged returns.
struct TransformCase {
    const char* name;
    std::function<void(ElementRecord&)> fill;
    std::function<Fields(const ElementRecord&)> read;
    Fields topScaled;      // top level with the point scales on
    Fields topUnscaled;    // top level with them off
    // An empty list means the member column must leave every read field as fill set it.
    Fields member;         // member of a group transformed in place (empty: unchanged)
};

// Rebuilds the record exactly as the case fills it and reads it untransformed. This gives the
// expected values for any column that must leave the record alone.
Fields Unchanged(const TransformCase& c)
{
    ElementRecord r = Blank(0);
    c.fill(r);
    return c.read(r);
}

// Fields are compared by position; the names only label failures. The 1e-9 tolerance absorbs the
// rounding of cos and sin in the quarter turn.
void ExpectFields(const Fields& want, const Fields& got, const std::string& where)
{
    // A size mismatch ends this helper before indexing past the shorter list; it does not end the
    // calling test.
    ASSERT_EQ(want.size(), got.size()) << where;
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(want[i].second, got[i].second, 1e-9) << where << " " << want[i].first;
}

// Built once on the first call as a function-local static and shared by every test below.
const std::vector<TransformCase>& Cases()
{
    static const std::vector<TransformCase> cases = {
        {"line",
         [](ElementRecord& r) {
             r.type = ELT_LINE;
             r.line.x1 = 1, r.line.y1 = 2, r.line.x2 = 5, r.line.y2 = 6;
             // The point scales come out as 3 and 5 only at top level with scaling on; the other
             // two columns keep 1.5 and 2.5.
             r.line.s.pointScale1 = 1.5, r.line.s.pointScale2 = 2.5;
         },
         [](const ElementRecord& r) {
             return Fields{{"x1", r.line.x1}, {"y1", r.line.y1}, {"x2", r.line.x2}, {"y2", r.line.y2},
                           {"ps1", r.line.s.pointScale1}, {"ps2", r.line.s.pointScale2}};
         },
         {{"x1", 154}, {"y1", 164}, {"x2", 142}, {"y2", 180}, {"ps1", 3}, {"ps2", 5}},
         {{"x1", 154}, {"y1", 164}, {"x2", 142}, {"y2", 180}, {"ps1", 1.5}, {"ps2", 2.5}},
         {{"x1", 154}, {"y1", 164}, {"x2", 142}, {"y2", 180}, {"ps1", 1.5}, {"ps2", 2.5}}},
        {"point",
         [](ElementRecord& r) {
             r.type = ELT_POINT;
             // The angle turns at top level but stays 0.25 for a member in place. The size doubles
             // only with the point scales on.
             r.point.x = 1, r.point.y = 2, r.point.angle = 0.25, r.point.size = 3;
         },
         [](const ElementRecord& r) {
             return Fields{{"x", r.point.x}, {"y", r.point.y}, {"angle", r.point.angle}, {"size", r.point.size}};
         },
         {{"x", 154}, {"y", 164}, {"angle", 0.25 + kQuarter}, {"size", 6}},
         {{"x", 154}, {"y", 164}, {"angle", 0.25 + kQuarter}, {"size", 3}},
         {{"x", 154}, {"y", 164}, {"angle", 0.25}, {"size", 3}}},
        {"circle",
         [](ElementRecord& r) {
             r.type = ELT_CIRCLE;
             // The radius doubles in all three columns, with no dependence on the point-scale
             // flag.
             r.circle.cx = 1, r.circle.cy = 2, r.circle.radius = 5;
         },
         [](const ElementRecord& r) { return Fields{{"cx", r.circle.cx}, {"cy", r.circle.cy}, {"r", r.circle.radius}}; },
         {{"cx", 154}, {"cy", 164}, {"r", 10}},
         {{"cx", 154}, {"cy", 164}, {"r", 10}},
         {{"cx", 154}, {"cy", 164}, {"r", 10}}},
        {"arc",
         [](ElementRecord& r) {
             r.type = ELT_ARC;
             r.arc.cx = 1, r.arc.cy = 2, r.arc.radius = 5, r.arc.startAngle = 0.1, r.arc.endAngle = 0.2;
             // The arc angles turn in all three columns, while pointScale1 becomes 2 only at top
             // level with scaling on.
             r.arc.s.pointScale1 = 1;
         },
         [](const ElementRecord& r) {
             return Fields{{"cx", r.arc.cx}, {"cy", r.arc.cy}, {"r", r.arc.radius}, {"a0", r.arc.startAngle},
                           {"a1", r.arc.endAngle}, {"ps1", r.arc.s.pointScale1}};
         },
         {{"cx", 154}, {"cy", 164}, {"r", 10}, {"a0", 0.1 + kQuarter}, {"a1", 0.2 + kQuarter}, {"ps1", 2}},
         {{"cx", 154}, {"cy", 164}, {"r", 10}, {"a0", 0.1 + kQuarter}, {"a1", 0.2 + kQuarter}, {"ps1", 1}},
         {{"cx", 154}, {"cy", 164}, {"r", 10}, {"a0", 0.1 + kQuarter}, {"a1", 0.2 + kQuarter}, {"ps1", 1}}},
        {"text",
         [](ElementRecord& r) {
             r.type = ELT_TEXT;
             // Height, spacing, width and line height all double in every column, and aspect stays
             // 0.8.
             r.text.x = 1, r.text.y = 2, r.text.angle = 0.3, r.text.height = 4, r.text.spacing = 1;
             r.text.width = 10, r.text.lineHeight = 6, r.text.aspect = 0.8;
         },
         [](const ElementRecord& r) {
             return Fields{{"x", r.text.x},           {"y", r.text.y},          {"angle", r.text.angle},
                           {"height", r.text.height}, {"spacing", r.text.spacing}, {"width", r.text.width},
                           {"line", r.text.lineHeight}, {"aspect", r.text.aspect}};
         },
         {{"x", 154}, {"y", 164}, {"angle", 0.3 + kQuarter}, {"height", 8}, {"spacing", 2}, {"width", 20},
          {"line", 12}, {"aspect", 0.8}},
         {{"x", 154}, {"y", 164}, {"angle", 0.3 + kQuarter}, {"height", 8}, {"spacing", 2}, {"width", 20},
          {"line", 12}, {"aspect", 0.8}},
         {{"x", 154}, {"y", 164}, {"angle", 0.3 + kQuarter}, {"height", 8}, {"spacing", 2}, {"width", 20},
          {"line", 12}, {"aspect", 0.8}}},
        {"ellipse",
         [](ElementRecord& r) {
             r.type = ELT_ELLIPSE;
             // ax and ay move like a point rather than a direction. The offset (-5, -14) turns to
             // (14, -5), scales to (42, -20) and lands at (142, 180). The ratio is untouched.
             r.ellipse.cx = 1, r.ellipse.cy = 2, r.ellipse.ax = 5, r.ellipse.ay = 6, r.ellipse.ratio = 0.5;
         },
         [](const ElementRecord& r) {
             return Fields{{"cx", r.ellipse.cx}, {"cy", r.ellipse.cy}, {"ax", r.ellipse.ax}, {"ay", r.ellipse.ay},
                           {"ratio", r.ellipse.ratio}};
         },
         {{"cx", 154}, {"cy", 164}, {"ax", 142}, {"ay", 180}, {"ratio", 0.5}},
         {{"cx", 154}, {"cy", 164}, {"ax", 142}, {"ay", 180}, {"ratio", 0.5}},
         {{"cx", 154}, {"cy", 164}, {"ax", 142}, {"ay", 180}, {"ratio", 0.5}}},
        {"elliptic arc",
         [](ElementRecord& r) {
             r.type = ELT_ELLIPTIC_ARC;
             r.earc.cx = 1, r.earc.cy = 2, r.earc.ax = 5, r.earc.ay = 6, r.earc.startAngle = 1, r.earc.endAngle = 2;
             // Only pointScale2 is set, and it becomes 8 only at top level with scaling on.
             r.earc.s.pointScale2 = 4;
         },
         [](const ElementRecord& r) {
             return Fields{{"cx", r.earc.cx}, {"cy", r.earc.cy}, {"ax", r.earc.ax}, {"ay", r.earc.ay},
                           {"a0", r.earc.startAngle}, {"a1", r.earc.endAngle}, {"ps2", r.earc.s.pointScale2}};
         },
         {{"cx", 154}, {"cy", 164}, {"ax", 142}, {"ay", 180}, {"a0", 1 + kQuarter}, {"a1", 2 + kQuarter}, {"ps2", 8}},
         {{"cx", 154}, {"cy", 164}, {"ax", 142}, {"ay", 180}, {"a0", 1 + kQuarter}, {"a1", 2 + kQuarter}, {"ps2", 4}},
         {{"cx", 154}, {"cy", 164}, {"ax", 142}, {"ay", 180}, {"a0", 1 + kQuarter}, {"a1", 2 + kQuarter}, {"ps2", 4}}},
        {"figure reference",
         [](ElementRecord& r) {
             r.type = ELT_FIGURE_REF;
             // At top level the scale doubles to 1 and the angle turns. The empty member list
             // expects a member in place to stay as filled.
             r.ref.x = 1, r.ref.y = 2, r.ref.scale = 0.5, r.ref.angle = 0.1;
         },
         [](const ElementRecord& r) {
             return Fields{{"x", r.ref.x}, {"y", r.ref.y}, {"scale", r.ref.scale}, {"angle", r.ref.angle}};
         },
         {{"x", 154}, {"y", 164}, {"scale", 1}, {"angle", 0.1 + kQuarter}},
         {{"x", 154}, {"y", 164}, {"scale", 1}, {"angle", 0.1 + kQuarter}},
         {}},
        // The box stays axis-parallel: centre (2, 1) -> (157, 168), half sizes 4 and 2.
        {"box",
         [](ElementRecord& r) {
             r.type = ELT_BOX;
             // The corners are given in reverse x order, and the result comes back as min then
             // max. Half sizes 2 and 1 double to 4 and 2 but are not swapped by the quarter turn.
             r.box.x1 = 4, r.box.y1 = 2, r.box.x2 = 0, r.box.y2 = 0;
         },
         [](const ElementRecord& r) {
             return Fields{{"x1", r.box.x1}, {"y1", r.box.y1}, {"x2", r.box.x2}, {"y2", r.box.y2}};
         },
         {{"x1", 153}, {"y1", 166}, {"x2", 161}, {"y2", 170}},
         {{"x1", 153}, {"y1", 166}, {"x2", 161}, {"y2", 170}},
         {}},
        {"raster",
         [](ElementRecord& r) {
             r.type = ELT_RASTER;
             r.raster.x = 1, r.raster.y = 2, r.raster.angle = 0.5, r.raster.width = 7;
             // d97 and d105 double to 2 and 6, while width stays 7. cosAngle and sinAngle, left 0
             // by fill, are expected to be recomputed from the turned angle.
             r.raster.d97 = 1, r.raster.d105 = 3;
         },
         [](const ElementRecord& r) {
             return Fields{{"x", r.raster.x},        {"y", r.raster.y},       {"angle", r.raster.angle},
                           {"cos", r.raster.cosAngle}, {"sin", r.raster.sinAngle}, {"d97", r.raster.d97},
                           {"d105", r.raster.d105},   {"width", r.raster.width}};
         },
         {{"x", 154}, {"y", 164}, {"angle", 0.5 + kQuarter}, {"cos", std::cos(0.5 + kQuarter)},
          {"sin", std::sin(0.5 + kQuarter)}, {"d97", 2}, {"d105", 6}, {"width", 7}},
         {{"x", 154}, {"y", 164}, {"angle", 0.5 + kQuarter}, {"cos", std::cos(0.5 + kQuarter)},
          {"sin", std::sin(0.5 + kQuarter)}, {"d97", 2}, {"d105", 6}, {"width", 7}},
         {}},
        {"three points (outside the table)",
         [](ElementRecord& r) {
             // This type keeps x1 and y1 in both top-level columns and as a member.
             r.type = ELT_THREE_POINT;
             r.tri.x1 = 1, r.tri.y1 = 2;
         },
         [](const ElementRecord& r) { return Fields{{"x1", r.tri.x1}, {"y1", r.tri.y1}}; },
         {{"x1", 1}, {"y1", 2}},
         {{"x1", 1}, {"y1", 2}},
         {}},
    };
    return cases;
}

}  // namespace

// Every type through both columns of the table, with the point scales on and off.
TEST(CopyTransformTest, EveryTypeByColumnAndPointScale)
{
    const CopyParamBlock block = TurnBlock();
    for (const TransformCase& c : Cases()) {
        for (bool scaled : {true, false}) {
            ElementRecord r = Blank(0);
            c.fill(r);
            // A fresh record is filled and transformed for each column and flag, so no column sees
            // another column's output.
            TransformCopyRecord(&r, block, CopyColumn::TopLevel, scaled, nullptr);
            ExpectFields(scaled ? c.topScaled : c.topUnscaled, c.read(r),
                         std::string(c.name) + (scaled ? " top, point scales on" : " top, point scales off"));
            ElementRecord m = Blank(0);
            c.fill(m);
            TransformCopyRecord(&m, block, CopyColumn::MemberInPlace, scaled, nullptr);
            // The member column is checked for both values of the flag. Every member expectation
            // in the table is the same for both.
            ExpectFields(c.member.empty() ? Unchanged(c) : c.member, c.read(m), std::string(c.name) + " member");
        }
    }
}

// Members of a copied group: only the drawn types and figure references move; boxes and raster
// images stay as they were.
TEST(CopyTransformTest, CopiedGroupMembersLeaveBoxAndRaster)
{
    const CopyParamBlock block = TurnBlock();
    for (const TransformCase& c : Cases()) {
        ElementRecord r = Blank(0);
        c.fill(r);
        const bool moves = TransformCopyRecord(&r, block, CopyColumn::CopiedMember, true, nullptr);
        // Box, raster and three-point records are the types for which the copied-member column
        // reports false.
        const bool boxOrRaster = r.type == ELT_BOX || r.type == ELT_RASTER || r.type == ELT_THREE_POINT;
        EXPECT_EQ(!boxOrRaster, moves) << c.name;
        // Moving types match the top-level scaled column. A figure reference therefore moves here,
        // though a member in place leaves it alone.
        ExpectFields(boxOrRaster ? Unchanged(c) : c.topScaled, c.read(r), c.name);
    }
}

// The rotation: atan2(m21, m11), 0 for a zero matrix column or a result that is not a number; the
// identity test allows 1e-7.
TEST(CopyTransformTest, RotationAndIdentity)
{
    // A default-built block is expected to be the identity with rotation 0.
    CopyParamBlock b;
    EXPECT_TRUE(IsIdentityCopy(b));
    EXPECT_EQ(0.0, CopyRotation(b));
    // Deviations of 5e-8 stay inside the 1e-7 identity tolerance; a scale 2e-7 off does not.
    b.m11 = 1 + 5e-8;
    b.m21 = -5e-8;
    EXPECT_TRUE(IsIdentityCopy(b));
    b.s = 1 + 2e-7;
    EXPECT_FALSE(IsIdentityCopy(b));
    b.m11 = 0;
    b.m21 = 0;
    EXPECT_EQ(0.0, CopyRotation(b));
    // A NaN in m21 must still give rotation 0.
    b.m21 = std::nan("");
    EXPECT_EQ(0.0, CopyRotation(b));
    b.m11 = -1;
    b.m21 = 0;
    // atan2(0, -1) is pi, so the test checks a half turn against 2 * kQuarter.
    EXPECT_NEAR(2 * kQuarter, CopyRotation(b), 1e-12);
}
