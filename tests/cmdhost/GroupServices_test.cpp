/*
 * Tests the group services of the command host by sending drawing-database messages through the
 * services fixture and checking the drawing afterwards. Each test starts from a fresh drawing that
 * holds two saved lines. The fixture's helpers build a mark, make a figure group from it with a
 * header record, and walk a group's members. The tests cover making groups, appending figure
 * references, adding to groups and exploding them. They also check that an element on a read-only
 * page makes a request fail with the drawing left unchanged. g_copyParams is global, so SetUp
 * saves it and TearDown restores it because the first test overwrites it.
 */
#include "cmdhost/ServicesFixture.h"

#include "cmdhost/GroupServices.h"
#include "cmdhost/ServiceChecks.h"
#include "common/MainWindows.h"

using servicetest::ServicesTest;

namespace {

// Fixture whose drawing holds line a from (0,0) to (10,0) and line b from (0,5) to (10,5), both on
// page 0.
class GroupServicesTest : public ServicesTest {
protected:
    // Saved runs after both lines are added, so a later Modified of 1 can only come from the
    // service under test.
    void SetUp() override
    {
        ServicesTest::SetUp();
        m_view = NewDrawing();
        m_a = Add(Line(0, 0, 10, 0));
        m_b = Add(Line(0, 5, 10, 5));
        Saved(m_view);
        m_savedBlock = g_copyParams;
    }
    // Restores the copy block saved in SetUp before the base fixture tears down.
    void TearDown() override
    {
        g_copyParams = m_savedBlock;
        ServicesTest::TearDown();
    }
    // The record is zeroed first, so every header field not set here is 0. The page defaults to 0,
    // the same page as the fixture's lines.
    static ElementRecord Header(double bx, double by, int page = 0)
    {
        ElementRecord r;
        std::memset(static_cast<void*>(&r), 0, sizeof r);
        r.type = ELT_FIGURE_HEADER;
        r.page = page;
        r.header.baseX = bx;
        r.header.baseY = by;
        return r;
    }
    // The caller owns the returned mark and must destroy it with MZioDestroyMark once the request
    // is done.
    ElementMark* Mark(std::initializer_list<ElementRecord*> elements)
    {
        ElementMark* mark = MZioCreateMark(Db(m_view));
        for (ElementRecord* e : elements)
            MZioSetMark(e, mark);
        return mark;
    }
    // The header travels by the address of this local copy, which stays valid for the whole
    // synchronous Send. The reply is the new header element, or null when the group is refused.
    ElementRecord* MakeGroup(ElementMark* mark, ElementRecord header)
    {
        CmdRequest req = Req(m_view);
        req.pMark = reinterpret_cast<INT_PTR>(mark);
        req.pMember = reinterpret_cast<INT_PTR>(&header);
        return reinterpret_cast<ElementRecord*>(Send(CWM_DB_MAKE_GROUP, 0, &req));
    }
    // The 100-member cap ends the walk even if the next-member request never returns null.
    std::vector<ElementRecord*> Members(ElementRecord* group)
    {
        std::vector<ElementRecord*> out;
        CmdRequest req = Req(m_view, group);
        ElementRecord* m = reinterpret_cast<ElementRecord*>(Send(CWM_DB_READ_FIRST_MEMBER, 0, &req));
        while (m && out.size() < 100) {
            out.push_back(m);
            // The first member comes from READ_FIRST_MEMBER. Each later one is asked for with
            // nMode 1 and the previous member as the cursor.
            req.nMode = 1;
            req.pMember = reinterpret_cast<INT_PTR>(m);
            m = reinterpret_cast<ElementRecord*>(Send(CWM_DB_READ_NEXT_MEMBER, 0, &req));
        }
        return out;
    }

    HWND m_view = nullptr;
    ElementRecord* m_a = nullptr;
    ElementRecord* m_b = nullptr;
    CopyParamBlock m_savedBlock;
};

// A 72-byte block sets x and y scale to s; an 88-byte block carries its own.
TEST_F(GroupServicesTest, CopyBlockFromSeventyTwoOrEightyEightBytes)
{
    // Eleven doubles, 88 bytes. The asserts show that s comes from element 0, m12 from element 2
    // and ty from element 8, while elements 9 and 10 (3 and 4) are the separate x and y scales.
    const double block[11] = {2, 0, -1, 1, 0, 10, 20, 30, 40, 3, 4};
    EXPECT_EQ(1, Send(CWM_DB_SET_COPY_PARAMS, 0, block));
    EXPECT_EQ(2.0, g_copyParams.s);
    EXPECT_EQ(-1.0, g_copyParams.m12);
    EXPECT_EQ(40.0, g_copyParams.ty);
    EXPECT_EQ(2.0, g_copyParams.sx);
    EXPECT_EQ(2.0, g_copyParams.sy);
    // With wParam 1 the same array is read as 88 bytes, so sx and sy become 3 and 4 instead of
    // copying s.
    EXPECT_EQ(1, Send(CWM_DB_SET_COPY_PARAMS, 1, block));
    EXPECT_EQ(3.0, g_copyParams.sx);
    EXPECT_EQ(4.0, g_copyParams.sy);
    // Only 72 readable bytes are copied into this buffer, so the read length chosen by wParam
    // decides whether the request fits.
    servicetest::GuardedTail tail(72);
    ASSERT_NE(nullptr, tail.Get());
    std::memcpy(tail.Get(), block, 72);
    // wParam 1 asks for 88 bytes from the 72-byte buffer and is refused with 0, while wParam 0
    // reads only 72 and succeeds.
    EXPECT_EQ(0, Send(CWM_DB_SET_COPY_PARAMS, 1, tail.Get()));
    EXPECT_EQ(1, Send(CWM_DB_SET_COPY_PARAMS, 0, tail.Get()));
}

// A figure group made from a mark holds the marked elements as members; the free elements go,
// the drawing is modified; a reference appended to it finds its header again.
TEST_F(GroupServicesTest, MakeGroupReadMembersAndAppendReference)
{
    // Both fixture lines are marked, so the group should take them both. The mark is destroyed
    // right after the request because only the request uses it.
    ElementMark* mark = Mark({m_a, m_b});
    ElementRecord* header = MakeGroup(mark, Header(5, 5));
    MZioDestroyMark(mark);
    ASSERT_NE(nullptr, header);
    EXPECT_EQ(1, Modified(m_view));
    // The marked free elements no longer exist; their copies live on as members.
    EXPECT_FALSE(IsLiveElement(m_a));
    EXPECT_FALSE(IsLiveElement(m_b));
    std::vector<ElementRecord*> members = Members(header);
    ASSERT_EQ(2u, members.size());
    EXPECT_EQ(header, members[0]->groupHeader);
    // With nMode 0 rather than the walk's 1, asking for the member after the first of two gives 0.
    CmdRequest next = Req(m_view);
    next.nMode = 0;
    next.pMember = reinterpret_cast<INT_PTR>(members[0]);
    EXPECT_EQ(0, Send(CWM_DB_READ_NEXT_MEMBER, 0, &next));

    // A zeroed figure-reference record that points nowhere yet. d73 is set to 9 only to show that
    // appending clears it.
    ElementRecord ref;
    std::memset(static_cast<void*>(&ref), 0, sizeof ref);
    ref.type = ELT_FIGURE_REF;
    ref.ref.s.color = 1;
    ref.ref.scale = 1.0;
    ref.ref.x = 100;
    ref.ref.y = 50;
    ref.ref.d73 = 9.0;
    CmdRequest append = Req(m_view, header);
    append.pMember = reinterpret_cast<INT_PTR>(&ref);
    ElementRecord* placed = reinterpret_cast<ElementRecord*>(Send(CWM_DB_APPEND_GROUP, 0, &append));
    ASSERT_NE(nullptr, placed);
    // The appended copy has d73 reset to 0, whatever the caller passed.
    EXPECT_EQ(0.0, placed->ref.d73);
    CmdRequest find = Req(m_view, placed);
    EXPECT_EQ(reinterpret_cast<LRESULT>(header), Send(CWM_DB_GET_GROUP_HEADER, 0, &find));
    // The header can also be found with no view, when nArg1 names the drawing database directly.
    find.hView = nullptr;
    find.nArg1 = reinterpret_cast<INT_PTR>(Db(m_view));
    EXPECT_EQ(reinterpret_cast<LRESULT>(header), Send(CWM_DB_GET_GROUP_HEADER, 0, &find));
    find.pElement = reinterpret_cast<INT_PTR>(&ref);   // not an element of any drawing
    EXPECT_EQ(0, Send(CWM_DB_GET_GROUP_HEADER, 0, &find));
}

// One marked element on a page that may not be edited refuses the whole request before
// anything is erased: no group, every element still there.
TEST_F(GroupServicesTest, ReadOnlyPageOfAnyMarkedElementRefusesTheGroup)
{
    // Page 1 is added and turned on in the detect mask so that a line can be placed on it, and
    // only then is the page made read-only.
    ASSERT_NE(0, MZioAddPage(1, nullptr, Db(m_view)));
    SetPageBit(Db(m_view)->pageState.pageDetectMask, 1, true);
    ElementRecord* onOne = Add(Line(0, 9, 10, 9, 1));
    ASSERT_NE(nullptr, onOne);
    ReadOnlyPage(m_view, 1);
    // Answers the message box that the refusal raises, so the test does not block on it.
    testutil::BoxAnswerer box("要素チェック");
    ElementMark* mark = Mark({m_a, onOne, m_b});
    const int before = Count(m_view);
    // onOne sits between a and b in the mark. The whole group is refused, and neither a nor b is
    // erased before the check reaches onOne.
    EXPECT_EQ(nullptr, MakeGroup(mark, Header(0, 0)));
    EXPECT_TRUE(IsLiveElement(m_a) && IsLiveElement(m_b) && IsLiveElement(onOne));
    EXPECT_EQ(before, Count(m_view));

    // A one-member group of a gives a header that the add requests below can target.
    ElementMark* ok = Mark({m_a});
    ElementRecord* header = MakeGroup(ok, Header(0, 0));
    MZioDestroyMark(ok);
    ASSERT_NE(nullptr, header);
    CmdRequest add = Req(m_view, header);
    add.pMark = reinterpret_cast<INT_PTR>(mark);
    ElementRecord tested = Line(0, 0, 1, 1);
    add.pMember = reinterpret_cast<INT_PTR>(&tested);
    // a is dropped from the old mark, which still holds onOne on the read-only page and b. The add
    // is refused and leaves both in place.
    MZioDelMark(m_a, mark);
    EXPECT_EQ(0, Send(CWM_DB_ADD_TO_GROUP, 0, &add));
    EXPECT_TRUE(IsLiveElement(m_b) && IsLiveElement(onOne));
    // With onOne dropped only b is left. The add succeeds, b stops being free and the group holds
    // a and b.
    MZioDelMark(onOne, mark);
    EXPECT_EQ(1, Send(CWM_DB_ADD_TO_GROUP, 0, &add));
    EXPECT_FALSE(IsLiveElement(m_b));
    EXPECT_EQ(2u, Members(header).size());
    MZioDestroyMark(mark);
}

// Exploding a group frees its drawn members, a nested group's members included; the nested
// header and bare members are left out; the group goes.
TEST_F(GroupServicesTest, ExplodeGroupFreesItsDrawnMembers)
{
    DrawingDb* db = Db(m_view);
    ElementRecord head;
    std::memset(static_cast<void*>(&head), 0, sizeof head);
    head.type = ELT_GROUP;
    // The group is built by hand with the database calls, not through a service, so that it can
    // hold a bare member and a nested group.
    ElementRecord* group = MZioAppendElement(&head, db);
    ASSERT_NE(nullptr, group);
    ElementRecord drawn = Line(0, 20, 10, 20);
    ElementRecord bare = Line(0, 30, 10, 30);
    // Color 0 makes this the bare member, which the explode leaves out.
    bare.line.s.color = 0;
    ElementRecord* prev = MZioAppendMemberElementExt(&drawn, group, db, nullptr);
    prev = MZioAppendMemberElementExt(&bare, group, db, prev);
    // The same zeroed ELT_GROUP record serves as the nested group's header, appended after the
    // bare member.
    ElementRecord* nested = MZioAppendMemberElementExt(&head, group, db, prev);
    ASSERT_NE(nullptr, nested);
    ElementRecord inner = Line(0, 40, 10, 40);
    ASSERT_NE(nullptr, MZioAppendMemberElementExt(&inner, nested, db, nullptr));
    const int before = Count(m_view);

    CmdRequest req = Req(m_view);
    req.pMember = reinterpret_cast<INT_PTR>(group);
    // CWM_DB_COPY_ELEMENT on a group explodes it and returns 1.
    EXPECT_EQ(1, Send(CWM_DB_COPY_ELEMENT, 0, &req));
    EXPECT_FALSE(IsLiveElement(group));
    EXPECT_EQ(1, Modified(m_view));
    std::vector<double> freeLines;
    for (ElementRecord* e = MZioReadElement(nullptr, READ_FIRST_OR_THIS, nullptr, db); e;
         e = MZioReadElement(e, READ_NEXT, nullptr, db)) {
        EXPECT_FALSE(IsGroupType(e->type));
        if (e != m_a && e != m_b)
            freeLines.push_back(e->line.y1);
    }
    // Only the drawn member (y 20) and the nested group's line (y 40) come out free, in that
    // order. The bare line at y 30 and both group headers are gone.
    EXPECT_EQ((std::vector<double>{20, 40}), freeLines);
    EXPECT_EQ(before + 1, Count(m_view));   // the group gave way to two free lines
    // A plain line, sent through the main window rather than a drawing view, gets 0.
    req.pMember = reinterpret_cast<INT_PTR>(m_a);
    req.hView = Main();
    EXPECT_EQ(0, Send(CWM_DB_COPY_ELEMENT, 0, &req));
}

// A figure group made from a mark, two references appended, one exploded: its members come back
// turned, scaled and moved onto its insertion point, on the reference's own page; the other
// reference and the figure stay.
TEST_F(GroupServicesTest, ExplodedReferencePlacesTheFigureOnItsPage)
{
    DrawingDb* db = Db(m_view);
    ASSERT_NE(0, MZioAddPage(1, nullptr, db));
    SetPageBit(db->pageState.pageDetectMask, 1, true);
    ElementMark* mark = Mark({m_a, m_b});
    ElementRecord* header = MakeGroup(mark, Header(5, 5));
    MZioDestroyMark(mark);
    ASSERT_NE(nullptr, header);
    // Appends one figure reference to the header on the given page, with the given insertion
    // point, scale and angle, and returns the placed element or null.
    auto append = [&](double x, double y, double scale, double angle, int page) {
        ElementRecord ref;
        std::memset(static_cast<void*>(&ref), 0, sizeof ref);
        ref.type = ELT_FIGURE_REF;
        ref.page = page;
        ref.ref.scale = scale;
        ref.ref.angle = angle;
        ref.ref.x = x;
        ref.ref.y = y;
        CmdRequest req = Req(m_view, header);
        req.pMember = reinterpret_cast<INT_PTR>(&ref);
        return reinterpret_cast<ElementRecord*>(Send(CWM_DB_APPEND_GROUP, 0, &req));
    };
    // Worked example for the expected lines: a runs from (0,0) to (10,0), which is (-5,-5) to
    // (5,-5) relative to the base (5,5). Scale 2 gives (-10,-10) to (10,-10). A quarter turn maps
    // (x,y) to (-y,x), giving (10,-10) to (10,10). Adding (100,50) gives (110,40) to (110,60).
    ElementRecord* turned = append(100, 50, 2, 1.5707963267948966, 1);
    ElementRecord* plain = append(0, 0, 1, 0, 0);
    ASSERT_TRUE(turned && plain);
    Saved(m_view);

    CmdRequest req = Req(m_view);
    req.pMember = reinterpret_cast<INT_PTR>(turned);
    EXPECT_EQ(1, Send(CWM_DB_UNGROUP, 0, &req));
    EXPECT_FALSE(IsLiveElement(turned));
    EXPECT_TRUE(IsLiveElement(plain));
    EXPECT_EQ(2u, Members(header).size());
    EXPECT_EQ(1, Modified(m_view));
    std::vector<ElementRecord*> lines;
    for (ElementRecord* e = MZioReadElement(nullptr, READ_FIRST_OR_THIS, nullptr, db); e;
         e = MZioReadElement(e, READ_NEXT, nullptr, db))
        if (e->type == ELT_LINE)
            lines.push_back(e);
    ASSERT_EQ(2u, lines.size());
    // Row 0 is line a and row 1 is line b. For b, (-5,0) to (5,0) becomes (-10,0) to (10,0) after
    // scaling, (0,-10) to (0,10) after the turn, and (100,40) to (100,60) after the move.
    const double want[2][4] = {{110, 40, 110, 60}, {100, 40, 100, 60}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(want[i][0], lines[i]->line.x1, 1e-9) << i;
        EXPECT_NEAR(want[i][1], lines[i]->line.y1, 1e-9) << i;
        EXPECT_NEAR(want[i][2], lines[i]->line.x2, 1e-9) << i;
        EXPECT_NEAR(want[i][3], lines[i]->line.y2, 1e-9) << i;
        EXPECT_EQ(1, lines[i]->page) << "the reference's page, not the figure's";
        EXPECT_EQ(nullptr, lines[i]->groupHeader);
    }

    // A reference on a page that may not be edited stays; a line is no reference.
    ElementRecord* locked = append(0, 0, 1, 0, 1);
    // The page is locked after the reference is placed, so the append succeeds and only the
    // explode meets the read-only check.
    ReadOnlyPage(m_view, 1);
    testutil::BoxAnswerer box("要素チェック");
    req.pMember = reinterpret_cast<INT_PTR>(locked);
    EXPECT_EQ(0, Send(CWM_DB_UNGROUP, 0, &req));
    EXPECT_TRUE(IsLiveElement(locked));
    // lines[0] is a free line, not a reference, so the ungroup request returns 0.
    req.pMember = reinterpret_cast<INT_PTR>(lines[0]);
    EXPECT_EQ(0, Send(CWM_DB_UNGROUP, 0, &req));
}

}  // namespace
