#include <cmath>
#include <functional>
#include <vector>

#include "cmdhost/ServicesFixture.h"

#include "cmdhost/GroupServices.h"
#include "cmdhost/MarkServices.h"
#include "cmdhost/ServiceChecks.h"
#include "common/MainWindows.h"
#include "document/DocumentServices.h"
#include "engine/db/AppendSeam.h"
#include "engine/db/Database.h"
#include "view/InputScaleWnd.h"

using servicetest::ServicesTest;

namespace {

constexpr double kQuarter = 1.5707963267948966;

class CopyServicesTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        m_savedBlock = g_copyParams;
        SetCopyParams(1, nullptr);
        m_view = NewDrawing();
    }
    void TearDown() override
    {
        kelvora_engine::SetMemberAppendRefusal(0);
        for (HWND v : g_viewList)
            SetViewInputRatioOverride(v, 0);
        g_copyParams = m_savedBlock;
        ServicesTest::TearDown();
    }

    static ElementRecord Blank(int type, int page = 0)
    {
        ElementRecord r;
        std::memset(static_cast<void*>(&r), 0, sizeof r);
        r.type = static_cast<int16_t>(type);
        r.page = page;
        return r;
    }
    static ElementRecord Circle(double cx, double cy, double radius)
    {
        ElementRecord r = Blank(ELT_CIRCLE);
        r.circle.s.color = 1;
        r.circle.cx = cx;
        r.circle.cy = cy;
        r.circle.radius = radius;
        return r;
    }
    static ElementMark* Mark(DrawingDb* db, std::initializer_list<ElementRecord*> elements)
    {
        ElementMark* mark = MZioCreateMark(db);
        for (ElementRecord* e : elements)
            MZioSetMark(e, mark);
        return mark;
    }
    static std::vector<ElementRecord*> Elements(DrawingDb* db)
    {
        std::vector<ElementRecord*> out;
        for (ElementRecord* e = MZioReadElement(nullptr, READ_FIRST_OR_THIS, nullptr, db); e;
             e = MZioReadElement(e, READ_NEXT, nullptr, db))
            out.push_back(e);
        return out;
    }
    static std::vector<ElementRecord*> Marked(ElementMark* mark)
    {
        std::vector<ElementRecord*> out;
        for (ElementRecord* e = MZioGetNextMark(nullptr, mark); e; e = MZioGetNextMark(e, mark))
            out.push_back(e);
        return out;
    }
    static bool HasExtra(ElementRecord* e, int slot)
    {
        auto* x = static_cast<kelvora_engine::ElementExt*>(e->ext);
        return x && x->extra.count(slot) != 0;
    }
    // A group of the given type and sub-kind with the member records, appended to the view's drawing.
    ElementRecord* Group(HWND view, int subKind, std::initializer_list<ElementRecord> members, int type = ELT_GROUP)
    {
        ElementRecord head = Blank(type);
        head.subKind = static_cast<int16_t>(subKind);
        ElementRecord* group = MZioAppendElement(&head, Db(view));
        ElementRecord* previous = nullptr;
        for (const ElementRecord& m : members)
            previous = MZioAppendMemberElementExt(&m, group, Db(view), previous);
        return group;
    }
    static int PageOf(const ElementRecord& e) { return e.pageKind == 1 ? 0 : e.page; }
    static std::vector<ElementRecord*> MembersOf(ElementRecord* group)
    {
        return kelvora_engine::AllMembers(group);
    }
    ElementMark* Copy(ElementMark* mark) { return reinterpret_cast<ElementMark*>(Send(CWM_DB_COPY_MARKED, 0, mark)); }
    void SetBlock(const double (&b)[9]) { ASSERT_EQ(1, Send(CWM_DB_SET_COPY_PARAMS, 0, b)); }

    HWND m_view = nullptr;
    CopyParamBlock m_savedBlock;
};

// A move by (100, 0) and a turn of 90 degrees with scale 2 about (0, 0).
const double kMove[9] = {1, 1, 0, 0, 1, 0, 0, 100, 0};
const double kTurn[9] = {2, 0, -1, 1, 0, 0, 0, 0, 0};
// Scale 2 about (0, 0), then moved by (100, 0).
const double kGrowAndMove[9] = {2, 1, 0, 0, 1, 0, 0, 100, 0};

// The identity block within one drawing duplicates the elements where they are with copy mode 0:
// the engine's extra data stays; a bare move is no transform either. A scale (mode bit 0) clears
// slot 39 of a drawn copy; the copies are drawn into a modified drawing and the block is the
// same after the call.
TEST_F(CopyServicesTest, IdentityCopyKeepsExtraDataAndTheBlockOutlivesNoCall)
{
    ElementRecord* line = Add(Line(0, 0, 10, 0));
    ASSERT_NE(nullptr, line);
    MZioSetExtrData(line, 39, 7, 1, 0);
    Saved(m_view);
    ElementMark* mark = Mark(Db(m_view), {line});
    ElementMark* copies = Copy(mark);
    ASSERT_NE(nullptr, copies);
    ASSERT_EQ(1, MZioGetMarkNum(copies));
    ElementRecord* copy = MZioGetNextMark(nullptr, copies);
    EXPECT_NE(line, copy);
    EXPECT_EQ(0.0, copy->line.x1);
    EXPECT_EQ(10.0, copy->line.x2);
    EXPECT_TRUE(HasExtra(copy, 39)) << "copy mode 0 keeps the extra data";
    EXPECT_EQ(1, Modified(m_view));
    EXPECT_EQ(2, Count(m_view));
    MZioDestroyMark(copies);

    SetBlock(kMove);
    copies = Copy(mark);
    ASSERT_NE(nullptr, copies);
    copy = MZioGetNextMark(nullptr, copies);
    EXPECT_EQ(110.0, copy->line.x2);
    EXPECT_TRUE(HasExtra(copy, 39)) << "a move keeps copy mode 0";
    MZioDestroyMark(copies);

    SetBlock(kGrowAndMove);
    const CopyParamBlock before = g_copyParams;
    copies = Copy(mark);
    ASSERT_NE(nullptr, copies);
    copy = MZioGetNextMark(nullptr, copies);
    EXPECT_EQ(100.0, copy->line.x1);
    EXPECT_EQ(120.0, copy->line.x2);
    EXPECT_FALSE(HasExtra(copy, 39)) << "a transformed copy loses slot 39";
    EXPECT_EQ(0, std::memcmp(&before, &g_copyParams, sizeof before));
    EXPECT_EQ(kNoOverride, g_layerOverride);
    MZioDestroyMark(copies);
    MZioDestroyMark(mark);
}

// Into another drawing: s follows the ratio of the two views' input scales for that call only;
// the copies land on the active drawing's current page; figure references take a copy of their
// header in the target, whose position in the header list they carry. A mark of a database no
// view shows counts as another drawing with ratio 1.
TEST_F(CopyServicesTest, BetweenDrawingsByTheViewsRatios)
{
    ElementRecord* circle = Add(Circle(1, 2, 5));
    ElementRecord header = Blank(ELT_FIGURE_HEADER);
    ElementRecord* head = MZioCreateFgroupHead(&header, Db(m_view));
    ElementRecord member = Line(0, 0, 1, 0);
    ASSERT_NE(nullptr, MZioAppendMemberElement(&member, head, Db(m_view)));
    ElementRecord ref = Blank(ELT_FIGURE_REF);
    ref.ref.scale = 1;
    ref.ref.x = 3;
    ElementRecord* reference = MZioAppendFgroup(head, &ref, Db(m_view));
    ASSERT_TRUE(circle && reference);
    ElementMark* mark = Mark(Db(m_view), {circle, reference});

    HWND second = NewDrawing();
    ASSERT_EQ(second, GetActiveView());
    ElementRecord otherHeader = Blank(ELT_FIGURE_HEADER);
    ASSERT_NE(nullptr, MZioCreateFgroupHead(&otherHeader, Db(second)));   // the copy comes second
    SetViewInputRatioOverride(second, 2.0);
    SetBlock(kMove);
    ElementMark* copies = Copy(mark);
    ASSERT_NE(nullptr, copies);
    std::vector<ElementRecord*> made = Marked(copies);
    ASSERT_EQ(2u, made.size());
    EXPECT_EQ(Db(second), copies->db);
    EXPECT_EQ(10.0, made[0]->circle.radius) << "s doubled by the target's ratio";
    EXPECT_EQ(101.0, made[0]->circle.cx);
    EXPECT_EQ(1.0, g_copyParams.s) << "for that call only";
    ElementRecord* copiedHeader = MZioGetFgroupHeaderIdx(made[1], Db(second));
    ASSERT_NE(nullptr, copiedHeader);
    EXPECT_NE(head, copiedHeader);
    EXPECT_EQ(1, MZioGetMemberNum(copiedHeader, Db(second)));
    EXPECT_EQ(1, made[1]->memberCount) << "position of the header in the target's list";
    EXPECT_EQ(1, Modified(second));
    MZioDestroyMark(copies);

    // On page 2 of the target, the current page there.
    ASSERT_NE(0, MZioAddPage(2, nullptr, Db(second)));
    SetPageBit(Db(second)->pageState.pageDetectMask, 2, true);
    ASSERT_EQ(1, SetCurrentPage(2));
    SetViewInputRatioOverride(second, 0);
    copies = Copy(mark);
    ASSERT_NE(nullptr, copies);
    made = Marked(copies);
    ASSERT_EQ(2u, made.size());
    EXPECT_EQ(5.0, made[0]->circle.radius);
    EXPECT_EQ(2, made[0]->page);
    EXPECT_EQ(2, made[1]->page);
    MZioDestroyMark(copies);
    MZioDestroyMark(mark);

    // A database without a view.
    DrawingDb loose = {};
    ASSERT_NE(0, MZioCreateDB(&loose));
    ElementRecord c = Circle(0, 0, 3);
    ElementRecord* inLoose = MZioAppendElement(&c, &loose);
    ElementMark* looseMark = Mark(&loose, {inLoose});
    SetViewInputRatioOverride(second, 4.0);
    copies = Copy(looseMark);
    ASSERT_NE(nullptr, copies);
    EXPECT_EQ(12.0, MZioGetNextMark(nullptr, copies)->circle.radius);
    MZioDestroyMark(copies);
    MZioDestroyMark(looseMark);
    MZioDeleteDB(&loose);
}

// Copy to page: every copy on the page; page-kind byte 1 puts them on page 0; a layer argument
// goes into every copy; a page that may not be edited refuses the request. The overrides are
// none again after every call.
TEST_F(CopyServicesTest, CopyToPageLayerAndPageKind)
{
    ASSERT_NE(0, MZioAddPage(3, nullptr, Db(m_view)));
    SetPageBit(Db(m_view)->pageState.pageDetectMask, 3, true);
    ElementRecord* line = Add(Line(0, 0, 10, 0));
    ElementRecord* group = Group(m_view, 0, {Line(0, 1, 2, 1)});
    ElementMark* mark = Mark(Db(m_view), {line, group});
    struct Case {
        INT_PTR layer, page, kind;
        int wantPage, wantKind, wantLayer;
    };
    const Case cases[] = {{-1, 3, -1, 3, 0, 0}, {7, 3, 1, 0, 1, 7}, {-1, 0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        CmdRequest req = Req(m_view);
        req.pMark = reinterpret_cast<INT_PTR>(mark);
        req.nArg1 = c.layer;
        req.nArg2 = c.page;
        req.nArg3 = c.kind;
        ElementMark* copies = reinterpret_cast<ElementMark*>(Send(CWM_DB_COPY_MARKED_EX, 1, &req));
        ASSERT_NE(nullptr, copies) << c.page;
        std::vector<ElementRecord*> made = Marked(copies);
        ASSERT_EQ(2u, made.size());
        ElementRecord* copy = made[0];
        EXPECT_EQ(c.wantPage, copy->page) << c.page << "/" << c.kind;
        EXPECT_EQ(c.wantKind, copy->pageKind);
        EXPECT_EQ(c.wantLayer, copy->layer);
        for (ElementRecord* e : {made[1], MembersOf(made[1])[0]}) {
            EXPECT_EQ(c.wantPage, PageOf(*e)) << "group copy " << c.page << "/" << c.kind;
            EXPECT_EQ(c.wantKind, e->pageKind);
        }
        EXPECT_EQ(kNoOverride, g_pageOverride);
        EXPECT_EQ(kNoOverride, g_pageKindOverride);
        EXPECT_EQ(kNoOverride, g_layerOverride);
        MZioDestroyMark(copies);
    }
    const int before = Count(m_view);
    ReadOnlyPage(m_view, 3);
    testutil::BoxAnswerer box("要素チェック");
    CmdRequest req = Req(m_view);
    req.pMark = reinterpret_cast<INT_PTR>(mark);
    req.nArg1 = -1;
    req.nArg2 = 3;
    req.nArg3 = -1;
    EXPECT_EQ(0, Send(CWM_DB_COPY_MARKED_EX, 1, &req));
    EXPECT_EQ(kNoOverride, g_pageOverride);
    req.nArg2 = 0;
    req.nArg1 = 1024;   // no layer
    EXPECT_EQ(0, Send(CWM_DB_COPY_MARKED_EX, 0, &req));
    req.nArg1 = -1;
    EXPECT_EQ(0, Send(CWM_DB_COPY_MARKED_EX, 2, &req));
    EXPECT_EQ(before, Count(m_view));
    MZioDestroyMark(mark);
}

// A transformed special group (sub-kind 905) loses its sub-kind and its bare points; its other
// members follow the block; a plain group keeps its sub-kind and bare points.
TEST_F(CopyServicesTest, TransformedSpecialGroupLosesSubKindAndBarePoints)
{
    ElementRecord bare = Blank(ELT_POINT);
    bare.point.x = 4;
    ElementRecord shown = Blank(ELT_POINT);
    shown.point.s.color = 2;
    shown.point.x = 1;
    ElementRecord* special = Group(m_view, 905, {Line(1, 0, 2, 0), bare, shown});
    ElementRecord* plain = Group(m_view, 12, {bare});
    MZioSetExtrData(special, 40, 5, 1, 0);
    ElementMark* mark = Mark(Db(m_view), {special, plain});
    SetBlock(kTurn);
    ElementMark* copies = Copy(mark);
    ASSERT_NE(nullptr, copies);
    std::vector<ElementRecord*> made = Marked(copies);
    ASSERT_EQ(2u, made.size());
    EXPECT_EQ(0, made[0]->subKind);
    EXPECT_FALSE(HasExtra(made[0], 40));
    std::vector<ElementRecord*> members = MembersOf(made[0]);
    ASSERT_EQ(2u, members.size()) << "the bare point is left out";
    EXPECT_NEAR(0.0, members[0]->line.x1, 1e-12);
    EXPECT_NEAR(2.0, members[0]->line.y1, 1e-12);
    EXPECT_NEAR(4.0, members[0]->line.y2, 1e-12);
    EXPECT_NEAR(kQuarter, members[1]->point.angle, 1e-12);
    EXPECT_EQ(12, made[1]->subKind);
    EXPECT_EQ(1u, MembersOf(made[1]).size());
    EXPECT_NEAR(special->group.kind33, made[0]->group.kind33, 0);
    MZioDestroyMark(copies);
    MZioDestroyMark(mark);
}

// A copied group whose user data carries the duct signature ("ES_ECAD", version "02") gets its
// scale multiplied by s and its angle turned; other user data is copied as it is.
TEST_F(CopyServicesTest, SignedGroupUserDataFollowsTheTransform)
{
    struct Case {
        const char* version;
        double scale, angle;
    };
    const Case cases[] = {{"02", 3.0, 0.25 + kQuarter}, {"01", 1.5, 0.25}};
    SetBlock(kTurn);
    for (const Case& c : cases) {
        ElementRecord* group = Group(m_view, 0, {Line(0, 0, 1, 0)});
        uint8_t data[kUserDataSize] = {};
        std::memcpy(data + 3, "ES_ECAD", 7);
        std::memcpy(data + 12, c.version, 2);
        const double scale = 1.5, angle = 0.25;
        std::memcpy(data + 63, &scale, 8);
        std::memcpy(data + 71, &angle, 8);
        ASSERT_EQ(1, MZioSet256UserData(group, data));
        ElementMark* mark = Mark(Db(m_view), {group});
        ElementMark* copies = Copy(mark);
        ASSERT_NE(nullptr, copies);
        uint8_t got[kUserDataSize] = {};
        ASSERT_EQ(1, MZioGet256UserData(MZioGetNextMark(nullptr, copies), got));
        double gotScale = 0, gotAngle = 0;
        std::memcpy(&gotScale, got + 63, 8);
        std::memcpy(&gotAngle, got + 71, 8);
        EXPECT_NEAR(c.scale, gotScale, 1e-12) << c.version;
        EXPECT_NEAR(c.angle, gotAngle, 1e-12) << c.version;
        MZioDestroyMark(copies);
        MZioDestroyMark(mark);
    }
}

// Replace with flags 3 changes the elements in their own drawing: the same elements, moved, no
// highlight and no erase; flags 2 highlights the results. The module's mark is gone either way.
TEST_F(CopyServicesTest, ReplaceInPlaceQuietAndHighlighted)
{
    ElementRecord* line = Add(Line(0, 0, 10, 0));
    ElementRecord* circle = Add(Circle(0, 0, 1));
    SetBlock(kMove);
    for (WPARAM flags : {3u, 2u}) {
        Saved(m_view);
        ElementMark* mark = Mark(Db(m_view), {line, circle});
        ElementMark* result = reinterpret_cast<ElementMark*>(Send(CWM_DB_REPLACE_MARKED, flags, mark));
        ASSERT_NE(nullptr, result);
        EXPECT_EQ((std::vector<ElementRecord*>{line, circle}), Marked(result));
        EXPECT_EQ(2, Count(m_view));
        EXPECT_EQ(flags == 3 ? 0 : 1, line->displayFlags & ELEMENT_HIGHLIGHTED) << flags;
        EXPECT_EQ(0, MZioGetMarkNum(mark));
        EXPECT_EQ(1, Modified(m_view));
        MZioDestroyMark(result);
    }
    EXPECT_EQ(200.0, line->line.x1);
    EXPECT_EQ(200.0, circle->circle.cx);
}

// Replace into another drawing moves the elements there: the sources go.
TEST_F(CopyServicesTest, ReplaceIntoAnotherDrawingMovesTheElements)
{
    ElementRecord* line = Add(Line(0, 0, 10, 0));
    ElementRecord* group = Group(m_view, 0, {Line(0, 1, 2, 1)});
    ElementMark* mark = Mark(Db(m_view), {line, group});
    HWND second = NewDrawing();
    SetBlock(kMove);
    ElementMark* result = reinterpret_cast<ElementMark*>(Send(CWM_DB_REPLACE_MARKED, 0, mark));
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(0, Count(m_view));
    EXPECT_EQ(2, Count(second));
    std::vector<ElementRecord*> made = Marked(result);
    ASSERT_EQ(2u, made.size());
    EXPECT_EQ(100.0, made[0]->line.x1);
    ASSERT_EQ(1u, MembersOf(made[1]).size());
    EXPECT_EQ(100.0, MembersOf(made[1])[0]->line.x1);
    EXPECT_EQ(1, Modified(m_view));
    EXPECT_EQ(1, Modified(second));
    MZioDestroyMark(result);
}

// The engine refuses a member in the middle of a group copy: the memory message, result 0, and
// the drawing as before the call (the copy made before the group is taken back too); replace
// keeps the source group and its mark.
TEST_F(CopyServicesTest, FailedGroupCopyLeavesTheDrawingAsItWas)
{
    ElementRecord* line = Add(Line(0, 0, 10, 0));
    ElementRecord* group = Group(m_view, 0, {Line(0, 1, 2, 1), Line(0, 2, 2, 2), Line(0, 3, 2, 3)});
    ASSERT_NE(nullptr, group);
    const int before = Count(m_view);
    const std::vector<ElementRecord*> elements = Elements(Db(m_view));
    for (WPARAM service : {0u, 1u}) {
        ElementMark* mark = Mark(Db(m_view), {line, group});
        SetBlock(kMove);
        const CopyParamBlock block = g_copyParams;
        kelvora_engine::SetMemberAppendRefusal(2);
        testutil::BoxAnswerer box("エラー");
        const LRESULT result = service == 0 ? Send(CWM_DB_COPY_MARKED, 0, mark) : Send(CWM_DB_REPLACE_MARKED, 2, mark);
        EXPECT_EQ(0, result) << service;
        EXPECT_EQ(std::vector<std::string>{"メモリーが不足しています。"}, box.Texts());
        EXPECT_EQ(before, Count(m_view));
        EXPECT_EQ(elements, Elements(Db(m_view)));
        EXPECT_EQ(3u, MembersOf(group).size());
        EXPECT_EQ(0.0, line->line.x1) << "nothing changed in place";
        EXPECT_EQ(0, std::memcmp(&block, &g_copyParams, sizeof block));
        EXPECT_EQ(2, MZioGetMarkNum(mark)) << "the module keeps its mark";
        MZioDestroyMark(mark);
    }
}

// Box and raster copies own new data blocks: the source's freed, the copy's still hold the data.
TEST_F(CopyServicesTest, BoxAndRasterCopiesOwnTheirBlocks)
{
    ElementRecord box = Blank(ELT_BOX);
    box.box.x2 = box.box.y2 = 4;
    box.box.dataSize = 16;
    box.box.data = GlobalAlloc(GMEM_MOVEABLE, 16);
    std::memset(GlobalLock(box.box.data), 0x5A, 16);
    GlobalUnlock(box.box.data);
    ElementRecord raster = Blank(ELT_RASTER);
    char pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    raster.raster.pixels = pixels;
    raster.raster.pixelSize = sizeof pixels;
    ElementRecord* boxElement = MZioAppendElement(&box, Db(m_view));
    ElementRecord* rasterElement = MZioAppendElement(&raster, Db(m_view));
    GlobalFree(box.box.data);
    ASSERT_TRUE(boxElement && rasterElement);
    ElementMark* mark = Mark(Db(m_view), {boxElement, rasterElement});
    SetBlock(kMove);
    ElementMark* copies = Copy(mark);
    ASSERT_NE(nullptr, copies);
    std::vector<ElementRecord*> made = Marked(copies);
    ASSERT_EQ(2u, made.size());
    EXPECT_NE(boxElement->box.data, made[0]->box.data);
    EXPECT_NE(rasterElement->raster.pixels, made[1]->raster.pixels);
    MZioDestroyMark(copies);
    MZioDestroyMark(mark);
    // The sources go for good (no undo keeps them): their blocks are freed.
    MZioUndoFgSet(Db(m_view), 0);
    MZioDeleteElement(boxElement, Db(m_view));
    MZioDeleteElement(rasterElement, Db(m_view));
    ASSERT_EQ(16u, GlobalSize(made[0]->box.data));
    const uint8_t* data = static_cast<const uint8_t*>(GlobalLock(made[0]->box.data));
    EXPECT_EQ(0x5A, data[15]);
    GlobalUnlock(made[0]->box.data);
    EXPECT_EQ(0, std::memcmp(pixels, made[1]->raster.pixels, sizeof pixels));
    EXPECT_EQ(100.0, made[0]->box.x1);
}

// Transform in place changes the elements (group members by the member rules) and marks the
// drawing modified in every view, so that closing it asks to save.
TEST_F(CopyServicesTest, TransformInPlaceMarksTheDrawingModified)
{
    ElementRecord* line = Add(Line(0, 0, 10, 0));
    ElementRecord point = Blank(ELT_POINT);
    point.point.s.color = 1;
    point.point.angle = 0.5;
    ElementRecord* group = Group(m_view, 0, {point});
    HWND other = NewDrawing();
    Saved(m_view);
    Saved(other);
    ElementMark* mark = Mark(Db(m_view), {line, group});
    SetBlock(kTurn);
    EXPECT_EQ(reinterpret_cast<LRESULT>(mark),
              Send(CWM_DB_CHANGE_MEMBER, reinterpret_cast<WPARAM>(Db(m_view)), reinterpret_cast<LPARAM>(mark)));
    EXPECT_NEAR(20.0, line->line.y2, 1e-12);
    EXPECT_EQ(0.5, MembersOf(group)[0]->point.angle) << "members keep their angle";
    EXPECT_EQ(1, Modified(m_view));
    EXPECT_EQ(0, Modified(other));
    // Another database than the mark's, or no mark of the engine, is refused.
    EXPECT_EQ(0, Send(CWM_DB_CHANGE_MEMBER, reinterpret_cast<WPARAM>(Db(other)), reinterpret_cast<LPARAM>(mark)));
    ElementMark fake = {Db(m_view)};
    EXPECT_EQ(0, Send(CWM_DB_CHANGE_MEMBER, reinterpret_cast<WPARAM>(Db(m_view)), reinterpret_cast<LPARAM>(&fake)));
    EXPECT_EQ(0, Send(CWM_DB_COPY_MARKED, 0, &fake));
    EXPECT_EQ(0, Send(CWM_DB_COPY_MARKED, 0, 12345));
    MZioDestroyMark(mark);
}

// Grouping from a mark: the marked elements, a nested group with its own members, become the
// members of a new group and leave the drawing; one element on a page that may not be edited
// refuses the whole request.
TEST_F(CopyServicesTest, GroupFromAMarkTakesNestedGroupsWhole)
{
    ElementRecord* line = Add(Line(0, 0, 10, 0));
    ElementRecord* nested = Group(m_view, 0, {Line(0, 1, 2, 1), Line(0, 2, 2, 2)});
    ElementMark* mark = Mark(Db(m_view), {line, nested});
    CmdRequest req = Req(m_view);
    req.pMark = reinterpret_cast<INT_PTR>(mark);
    ElementRecord* group = reinterpret_cast<ElementRecord*>(Send(CWM_DB_COPY_ELEMENTS, 0, &req));
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(ELT_GROUP, group->type);
    EXPECT_EQ(1, Count(m_view));
    std::vector<ElementRecord*> members = MembersOf(group);
    ASSERT_EQ(4u, members.size());
    EXPECT_EQ(ELT_GROUP, members[1]->type);
    EXPECT_EQ(members[1], members[2]->groupHeader);
    EXPECT_EQ(2.0, members[3]->line.y1);
    MZioDestroyMark(mark);

    ASSERT_NE(0, MZioAddPage(1, nullptr, Db(m_view)));
    ElementRecord* a = Add(Line(0, 0, 1, 1));
    ElementRecord locked = Line(0, 0, 2, 2, 1);
    ElementRecord* b = MZioAppendElement(&locked, Db(m_view));
    ReadOnlyPage(m_view, 1);
    testutil::BoxAnswerer box("要素チェック");
    mark = Mark(Db(m_view), {a, b});
    const int before = Count(m_view);
    req.pMark = reinterpret_cast<INT_PTR>(mark);
    EXPECT_EQ(0, Send(CWM_DB_COPY_ELEMENTS, 0, &req));
    EXPECT_EQ(before, Count(m_view));
    EXPECT_TRUE(IsLiveElement(a) && IsLiveElement(b));
    MZioDestroyMark(mark);
}

}  // namespace
