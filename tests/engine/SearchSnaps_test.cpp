/*
 * Tests the engine's point snaps and rectangle searches against small fixed drawings. The Scene
 * fixture appends six elements to a Db and puts all of them in one mark, and RunSnap sends a
 * cursor point, a tolerance and that mark to the snap call that matches the chosen kind. Snap
 * tests check the returned found flag and the point written to out[0] and out[1]. Search tests
 * build marks with MZioGetWakuElement and count or walk them. A test that changes the global
 * search filter, the lock search mode or the group-find flag sets it back before it ends.
 */
#include <cmath>
#include "tests/engine/EngineFixture.h"
#include "document/CadDatabase.h"

#include <vector>

using namespace enginetest;

// The host's per-view record is what the snaps read as a view record.
static_assert(offsetof(PDBINFO, hDbBlock) == offsetof(ViewRecordHead, block) &&
                  offsetof(PDBINFO, pDb) == offsetof(ViewRecordHead, db),
              "the view record head matches the per-view record");

namespace {

// A small drawing: two crossing lines, a circle, an arc, a point and an
// elliptic arc whose major axis points up, from direction 0 to direction 90°.
struct Scene {
    Db db;
    // Element pointers returned by MZioAppendElement, kept so the tests can compare them with what
    // a search hands back.
    ElementRecord *h, *v, *circle, *arc, *point, *earc;
    // Holds all six scene elements; passing it to a snap limits the search to them, and the
    // destructor destroys it.
    ElementMark* all;
    Scene()
    {
        // The arc has centre (30, 0), radius 3 and runs from angle 0 to π/2, so its start is (33,
        // 0) and its end is (30, 3), which are the points the END cases expect.
        ElementRecord rh = Line(0, 0, 10, 0), rv = Line(5, -5, 5, 5), rc = Circle(20, 0, 2),
                      ra = Arc(30, 0, 3, 0, 3.14159265358979 / 2), rp = Point(40, 1);
        // The major-axis end (60, 4) lies 4 above the centre x of 60, and ratio 0.5 makes the
        // minor semi-axis 2. So the cases expect the arc's ends at (62, 0) for direction 0 and
        // (60, 4) for 90°.
        ElementRecord re = Record(ELT_ELLIPTIC_ARC);
        re.earc.cx = 60;
        re.earc.ax = 60;
        re.earc.ay = 4;
        re.earc.ratio = 0.5;
        re.earc.endAngle = 3.14159265358979 / 2;
        h = MZioAppendElement(&rh, &db);
        v = MZioAppendElement(&rv, &db);
        circle = MZioAppendElement(&rc, &db);
        arc = MZioAppendElement(&ra, &db);
        point = MZioAppendElement(&rp, &db);
        earc = MZioAppendElement(&re, &db);
        all = MZioCreateMark(&db);
        for (ElementRecord* e : {h, v, circle, arc, point, earc}) MZioSetMark(e, all);
    }
    ~Scene() { MZioDestroyMark(all); }
};

// MID divides an element into two parts, CENTRE finds centres, CROSS finds intersections and ON
// finds the nearest point on an element.
enum Snap { END, MID, CENTRE, CROSS, ON };

// Only END passes the scene database. The other kinds get a null view record and rely on the mark
// alone. It returns the call's found flag, or 0 for a kind outside the enum.
int RunSnap(Scene& s, Snap kind, double x, double y, double t, double* out)
{
    switch (kind) {
    case END: return MZioSerchPoint(x, y, 0, out, t, &s.db, nullptr, nullptr, s.all);
    case MID: return MZioSerchPoint2(x, y, 0, out, t, nullptr, 2, s.all);
    case CENTRE: return MZioSerchPoint2_2(x, y, 0, out, t, nullptr, s.all);
    case CROSS: return MZioSerchPoint3(x, y, 0, out, t, nullptr, s.all);
    case ON: return MZioSerchPoint4(x, y, 0, out, t, nullptr, s.all);
    }
    return 0;
}

}  // namespace

TEST(EngineSnaps, InsideAndOutsideTheTolerance)
{
    Scene s;
    // ex and ey are checked only when a hit is expected.
    struct Case {
        Snap kind;
        double x, y, t;
        int found;
        double ex, ey;
    } cases[] = {
        {END, 10.3, 0.2, 0.5, 1, 10, 0},       // line end
        {END, 10.6, 0.0, 0.5, 0, 0, 0},        // just outside
        {END, 39.8, 1.1, 0.5, 1, 40, 1},       // point element
        {END, 33.2, 0.1, 0.5, 1, 33, 0},       // arc start
        {END, 30.1, 2.8, 0.5, 1, 30, 3},       // arc end
        {END, 22.0, 0.0, 0.5, 0, 0, 0},        // a full circle has no end points
        {END, 62.2, 0.1, 0.5, 1, 62, 0},       // elliptic arc: its end in direction 0
        {END, 60.1, 3.8, 0.5, 1, 60, 4},       // and in direction 90°, on the major axis
        {END, 58.1, 0.0, 0.5, 0, 0, 0},        // the far side of the ellipse is not on the arc
        {MID, 4.8, 0.3, 0.5, 1, 5, 0},
        {MID, 5.2, 0.4, 0.3, 0, 0, 0},
        {CENTRE, 20.3, 0.2, 0.5, 1, 20, 0},
        {CENTRE, 21.0, 0.0, 0.5, 0, 0, 0},
        {CROSS, 5.2, 0.2, 0.5, 1, 5, 0},
        {CROSS, 7.0, 0.0, 0.5, 0, 0, 0},
        {ON, 7.0, 0.3, 0.5, 1, 7, 0},
        {ON, 7.0, 0.6, 0.5, 0, 0, 0},
        {ON, 22.2, 0.0, 0.5, 1, 22, 0},        // on the circle
    };
    for (const Case& c : cases) {
        // Filled with -1 so that a call which reports a hit without writing the point fails the
        // coordinate check.
        double out[3] = {-1, -1, -1};
        int got = RunSnap(s, c.kind, c.x, c.y, c.t, out);
        EXPECT_EQ(c.found, got) << "snap " << c.kind << " at " << c.x << "," << c.y;
        if (got && c.found) {
            EXPECT_NEAR(c.ex, out[0], 1e-9) << "snap " << c.kind << " at " << c.x;
            EXPECT_NEAR(c.ey, out[1], 1e-9) << "snap " << c.kind << " at " << c.x;
        }
    }
}

TEST(EngineSnaps, WholeDrawingAndTemporaryDatabaseWithoutMark)
{
    Scene s;
    Db temp;
    ElementRecord extra = Line(100, 100, 110, 100);
    MZioAppendElement(&extra, &temp);
    double out[3];
    // With no mark, the search covers both the scene database and the second, temporary database.
    // The hit at (109.9, 100.2) can only come from the line in temp.
    EXPECT_EQ(1, MZioSerchPoint(0.1, 0.1, 0, out, 0.5, &s.db, &temp, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(0, out[0]);
    EXPECT_EQ(1, MZioSerchPoint(109.9, 100.2, 0, out, 0.5, &s.db, &temp, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(110, out[0]);
    // Dividing into three gives the third points.
    EXPECT_EQ(1, MZioSerchPoint2(3.2, 0, 0, out, 0.5, nullptr, 3, s.all));
    EXPECT_NEAR(10.0 / 3, out[0], 1e-9);
}

// Without a mark, the snaps that take no database search the drawing of the
// view record: a circle's centre is found although its outline is far away.
TEST(EngineSnaps, WithoutMarkTheViewRecordNamesTheDrawing)
{
    Scene s;
    // The outline of this circle is 50 away from its centre. The CENTRE cases therefore show that
    // the centre itself is searched, not only the outline.
    ElementRecord big = Circle(100, 100, 50);
    MZioAppendElement(&big, &s.db);
    ElementRecord el = Record(ELT_ELLIPSE);
    el.ellipse.cx = -100;
    el.ellipse.ax = -60;
    el.ellipse.ratio = 0.5;
    MZioAppendElement(&el, &s.db);
    // Zero-initialised except for db. By the static_assert above, the host's PDBINFO could be
    // passed in its place.
    ViewRecordHead view{};
    view.db = &s.db;
    ViewRecordHead noDrawing{};   // a view record without a database

    struct Case {
        const char* what;
        const void* record;
        Snap kind;
        double x, y;
        int found;
        double ex, ey;
    } cases[] = {
        {"circle centre", &view, CENTRE, 100.2, 99.9, 1, 100, 100},
        {"ellipse centre", &view, CENTRE, -100.3, 0.1, 1, -100, 0},
        {"centre out of reach", &view, CENTRE, 101, 100, 0, 0, 0},
        {"midpoint", &view, MID, 5.1, 0.2, 1, 5, 0},
        {"intersection", &view, CROSS, 4.9, 0.1, 1, 5, 0},
        {"on the line", &view, ON, 2, 0.3, 1, 2, 0},
        {"no view record", nullptr, CENTRE, 100.2, 99.9, 0, 0, 0},
        {"view record without drawing", &noDrawing, CENTRE, 100.2, 99.9, 0, 0, 0},
    };
    for (const Case& c : cases) {
        double out[3] = {-1, -1, -1};
        int got = 0;
        switch (c.kind) {
        // Two divisions, so MID returns the midpoint of the line.
        case MID: got = MZioSerchPoint2(c.x, c.y, 0, out, 0.5, c.record, 2, nullptr); break;
        case CENTRE: got = MZioSerchPoint2_2(c.x, c.y, 0, out, 0.5, c.record, nullptr); break;
        case CROSS: got = MZioSerchPoint3(c.x, c.y, 0, out, 0.5, c.record, nullptr); break;
        case ON: got = MZioSerchPoint4(c.x, c.y, 0, out, 0.5, c.record, nullptr); break;
        default: break;
        }
        EXPECT_EQ(c.found, got) << c.what;
        if (got && c.found) {
            EXPECT_NEAR(c.ex, out[0], 1e-9) << c.what;
            EXPECT_NEAR(c.ey, out[1], 1e-9) << c.what;
        }
    }
    // A mark still limits the search to its elements.
    double out[3];
    // The scene mark does not contain the big circle, so its centre is not found even though the
    // view record names the drawing.
    EXPECT_EQ(0, MZioSerchPoint2_2(100, 100, 0, out, 0.5, &view, s.all));
}

TEST(EngineSearch, WindowSearchHonoursDetectBitsFilterAndLocks)
{
    Scene s;
    // The box spans x −1..11 and y −1..1. Line h lies inside it and line v crosses it at x 5. The
    // circle at x 20 and the other elements lie outside.
    const double around[4] = {-1, 1, 11, -1};   // left x, top y, right x, bottom y
    ElementMark* m = MZioGetWakuElement(around, &s.db, nullptr);
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(2, MZioGetMarkNum(m));   // both lines cross it
    MZioDestroyMark(m);

    // The box spans x 50..60 and y 40..50, where no scene element lies.
    const double empty[4] = {50, 50, 60, 40};
    EXPECT_EQ(nullptr, MZioGetWakuElement(empty, &s.db, nullptr));

    // The detect bit of the layer hides the line.
    PageInfo* info = MZioGetDbInfoPtr(0, &s.db);
    // The fifth argument puts the line on layer 3, inside the box, so when it is found the count
    // becomes 3.
    ElementRecord onLayer3 = Line(0, 0.5, 10, 0.5, 3);
    MZioAppendElement(&onLayer3, &s.db);
    SetLayerBit(info->layers.detectMask, 3, false);
    m = MZioGetWakuElement(around, &s.db, nullptr);
    EXPECT_EQ(2, MZioGetMarkNum(m));
    MZioDestroyMark(m);
    SetLayerBit(info->layers.detectMask, 3, true);

    // Locked layers are passed over in lock-layer search mode.
    SetLayerBit(info->layers.lockMask, 3, true);
    // The call returns the previous mode, which is restored below. The lock bit of layer 3 stays
    // set, and the count of 3 afterwards shows that locked layers are found again once the mode is
    // back.
    int old = TqSetLockLaySearchMode(1);
    m = MZioGetWakuElement(around, &s.db, nullptr);
    EXPECT_EQ(2, MZioGetMarkNum(m));
    MZioDestroyMark(m);
    TqSetLockLaySearchMode(old);
    m = MZioGetWakuElement(around, &s.db, nullptr);
    EXPECT_EQ(3, MZioGetMarkNum(m));
    MZioDestroyMark(m);

    // A filter of points only.
    SearchFilter saved, points{};
    MZioDbGetSerch(&saved);
    points.kind = 3;
    // Only the point class bit and every line-type bit are set; the other words stay zero.
    points.words[0] = 1u << SearchClassBit(ELT_POINT);
    points.words[2] = 0xFFFFFFFF;
    MZioDbSetSerch(&points);
    // Only lines lie in this box, so a point-only filter finds nothing.
    EXPECT_EQ(nullptr, MZioGetWakuElement(around, &s.db, nullptr));
    // The box spans x 39..41 and y 0..2, around the point element at (40, 1).
    const double nearPoint[4] = {39, 2, 41, 0};
    m = MZioGetWakuElement(nearPoint, &s.db, nullptr);
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(s.point, MZioGetNextMark(nullptr, m));
    MZioDestroyMark(m);
    MZioDbSetSerch(&saved);

    // The page detect bit.
    SetPageBit(s.db.block.pageState.pageDetectMask, 0, false);
    EXPECT_EQ(nullptr, MZioGetWakuElement(around, &s.db, nullptr));
    SetPageBit(s.db.block.pageState.pageDetectMask, 0, true);
}

// The filters the interactive interrupt commands hand over: picking by class
// leaves the line-type mask as an earlier command left it, 0 after start.
TEST(EngineSearch, LineTypeMaskOfClassFilters)
{
    Db db;
    ElementRecord dashed = Line(0, 0, 10, 0);
    // Line type 3 is the bit that the mask cases below include or leave out.
    dashed.style.lineType = 3;
    ElementRecord* line = MZioAppendElement(&dashed, &db);
    ElementRecord rc = Circle(5, 20, 2);
    MZioAppendElement(&rc, &db);
    // Only the dashed line lies in this box; the circle at (5, 20) is far outside it.
    const double aroundLine[4] = {4, 1, 6, -1};
    struct Case {
        const char* name;
        uint32_t classes, lineTypes;
        bool found;
    } cases[] = {
        {"pick-up right after start", 0x7F, 0, true},
        {"pick-up after an erase run", 0x7F, 0xFFFF, true},
        {"window selection right after start", 0x87FFF, 0, true},
        {"mask without the line's type", 0x7F, 1u << 2, false},
        {"mask with only the line's type", 0x7F, 1u << 3, true},
        {"class bits without lines", 0x7F & ~1u, 0, false},
    };
    SearchFilter saved;
    MZioDbGetSerch(&saved);
    for (const Case& c : cases) {
        SearchFilter f{};
        f.kind = 3;
        f.words[0] = c.classes;
        f.words[1] = 0xFFFFFFFF;
        f.words[2] = c.lineTypes;
        f.words[3] = 0xFFFFFF;
        MZioDbSetSerch(&f);
        ElementMark* m = MZioGetWakuElement(aroundLine, &db, nullptr);
        EXPECT_EQ(c.found, m != nullptr) << c.name;
        if (m) {
            EXPECT_EQ(line, MZioGetNextMark(nullptr, m)) << c.name;
            MZioDestroyMark(m);
        }
    }
    MZioDbSetSerch(&saved);
}

TEST(EngineSearch, GroupFindReturnsMembers)
{
    Db db;
    ElementRecord g = Record(ELT_GROUP);
    ElementRecord* group = MZioAppendElement(&g, &db);
    ElementRecord l1 = Line(0, 0, 1, 0), l2 = Line(0, 5, 1, 5);
    ElementRecord* a = MZioAppendMemberElement(&l1, group, &db);
    MZioAppendMemberElement(&l2, group, &db);
    // The box covers l1 at y 0 but not l2 at y 5.
    const double box[4] = {-0.5, 0.5, 1.5, -0.5};
    ElementMark* m = MZioGetWakuElement(box, &db, nullptr);
    ASSERT_NE(nullptr, m);
    // By default the search returns the group element itself, not the member inside the box.
    EXPECT_EQ(group, MZioGetNextMark(nullptr, m));
    MZioDestroyMark(m);
    MZioSerchSetGrpFind(1);
    m = MZioGetWakuElement(box, &db, nullptr);
    // The flag is reset before the asserts, so a failing ASSERT cannot return early and leave
    // group find on for later tests.
    MZioSerchSetGrpFind(0);
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(1, MZioGetMarkNum(m));
    EXPECT_EQ(a, MZioGetNextMark(nullptr, m));
    MZioDestroyMark(m);
}

TEST(EngineSearch, IndexFollowsChangesAndDeletes)
{
    Db db;
    ElementRecord r = Line(0, 0, 1, 0);
    ElementRecord* e = MZioAppendElement(&r, &db);
    const double atOrigin[4] = {-0.5, 0.5, 0.5, -0.5};
    const double distant[4] = {99.5, 0.5, 100.5, -0.5};
    // This first search builds the index, so the later searches show that the index tracks the
    // change and the delete.
    ElementMark* m = MZioGetWakuElement(atOrigin, &db, nullptr);   // builds the index
    ASSERT_NE(nullptr, m);
    MZioDestroyMark(m);
    ElementRecord moved = Line(100, 0, 101, 0);
    MZioChangeElement(e, &moved, &db);
    EXPECT_EQ(nullptr, MZioGetWakuElement(atOrigin, &db, nullptr));
    m = MZioGetWakuElement(distant, &db, nullptr);
    ASSERT_NE(nullptr, m);
    MZioDestroyMark(m);
    MZioDeleteElement(e, &db);
    EXPECT_EQ(nullptr, MZioGetWakuElement(distant, &db, nullptr));
    // By point within an existing mark.
    ElementRecord* f = MZioAppendElement(&r, &db);
    ElementMark* in = MZioCreateMark(&db);
    MZioSetMark(f, in);
    // The point lies 0.1 above the line and finds f within the given mark. The call below, 3 above
    // the line, finds nothing.
    m = MZioGetElementMarkByPointWithMark(0.5, 0.1, 0, 0.2, nullptr, &db, nullptr, in);
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(f, MZioGetNextMark(nullptr, m));
    MZioDestroyMark(m);
    EXPECT_EQ(nullptr, MZioGetElementMarkByPointWithMark(0.5, 3, 0, 0.2, nullptr, &db, nullptr, in));
    MZioDestroyMark(in);
}

// A group moved by changing its members in place, and a figure whose header
// gains a member, are found where they now are.
TEST(EngineSearch, IndexFollowsMembersChangedInPlace)
{
    Db db;
    ElementRecord g = Record(ELT_GROUP);
    ElementRecord* group = MZioAppendElement(&g, &db);
    ElementRecord r = Line(0, 0, 1, 0);
    ElementRecord* member = MZioAppendMemberElement(&r, group, &db);
    ElementRecord h = Record(ELT_FIGURE_HEADER);
    ElementRecord* header = MZioCreateFgroupHead(&h, &db);
    MZioAppendMemberElement(&r, header, &db);
    ElementRecord ref = Record(ELT_FIGURE_REF);
    // With scale 1 and x 50, the figure shows each header member shifted 50 to the right.
    ref.ref.scale = 1;
    ref.ref.x = 50;
    ElementRecord* figure = MZioAppendFgroup(header, &ref, &db);
    const double atOrigin[4] = {-0.5, 0.5, 0.5, -0.5};
    // The index is built before the in-place changes below, so each case tests that it was brought
    // up to date.
    ElementMark* m = MZioGetWakuElement(atOrigin, &db, nullptr);   // builds the index
    ASSERT_NE(nullptr, m);
    MZioDestroyMark(m);

    ElementRecord moved = Line(200, 0, 201, 0);
    // The member moves to x 200, so its group must now be found there.
    ASSERT_NE(nullptr, MZioMemChangeElement(member, &moved, &db));
    ElementRecord high = Line(0, 300, 1, 300);
    // The member at (0, 300) appears at (50, 300) through the figure reference, and the search
    // should return the figure element.
    MZioAppendMemberElement(&high, header, &db);
    struct Case {
        const char* what;
        double box[4];
        ElementRecord* found;
    } cases[] = {
        {"the group at its new place", {199.5, 0.5, 200.5, -0.5}, group},
        {"the figure's new member", {49.5, 300.5, 50.5, 299.5}, figure},
        {"nothing where the group was", {-0.5, 0.5, 0.5, -0.5}, nullptr},
    };
    for (const Case& c : cases) {
        m = MZioGetWakuElement(c.box, &db, nullptr);
        EXPECT_EQ(c.found, m ? MZioGetNextMark(nullptr, m) : nullptr) << c.what;
        if (m) MZioDestroyMark(m);
    }
}
