#include "cmdhost/WaitFixture.h"

#include "cmdhost/CmdWait.h"
#include "cmdhost/TempDbService.h"
#include "pbox/PBoxTable.h"
#include "cmdhost/ElementServices.h"
#include "cmdhost/InterruptWait.h"

using enginetest::Circle;
using enginetest::Line;

namespace {

class CmdWaitTest : public waittest::WaitFixture {
protected:
    // The snap label shows the kind's text, or nothing for kind 0.
    static void ExpectLabel(int kind, const char* what)
    {
        EXPECT_EQ(g_snapWin.m_shown, kind ? 1 : 0) << what;
        if (kind) {
            EXPECT_EQ(g_snapWin.m_text, GetSnapLabelText(kind)) << what;
        }
    }

    void SetUp() override
    {
        waittest::WaitFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Two crossing lines, a small circle and a lone line for midpoints and points on it.
        Add(Line(10, 10, 110, 10));
        Add(Line(60, -40, 60, 60));
        Add(Circle(200, 10, 4));
        Add(Line(10, 100, 110, 100));
    }
};

// A click asking for a point gets the point of the snap kind the settings allow, in drawing
// coordinates, with the kind's label; a kind that finds nothing lets the wait go on.
TEST_F(CmdWaitTest, AClickGivesTheSnappedPointOfEachKind)
{
    struct Case {
        const char* what;
        int snapMask;            // "LMsFg"
        double clickX, clickY;   // near this drawing point
        double x, y;             // the point returned
        int label;
    } cases[] = {
        {"end point", SNAP_END, 13, 12, 10, 10, 1},
        {"intersection", SNAP_CROSS, 63, 13, 60, 10, 2},
        {"end point or intersection: the end", SNAP_END_OR_CROSS, 107, 12, 110, 10, 1},
        {"end point or intersection: the crossing", SNAP_END_OR_CROSS, 62, 8, 60, 10, 2},
        {"circle centre", SNAP_CENTER, 203, 12, 200, 10, 5},
        {"midpoint", SNAP_MIDPOINT, 57, 103, 60, 100, 4},
        {"point on a line", SNAP_ON_LINE, 30, 104, 30, 100, 3},
        {"end point before the free point", SNAP_END | SNAP_FREE, 12, 98, 10, 100, 1},
    };
    for (const Case& c : cases) {
        g_sysParam.LMsFg = c.snapMask;
        g_snapWin.Hide();
        CmdWaitRequest request = {};
        const LRESULT result = Wait(PEV_GETPOS | PEV_ESC, &request, {[&] { ClickNear(c.clickX, c.clickY); }});
        EXPECT_EQ(result, PEV_GETPOS) << c.what;
        EXPECT_NEAR(request.pt.x, c.x, 1e-9) << c.what;
        EXPECT_NEAR(request.pt.y, c.y, 1e-9) << c.what;
        ExpectLabel(c.label, c.what);
        EXPECT_EQ(g_cmdEvent.event, 0) << c.what;
        EXPECT_EQ(g_rubberActive, 1) << c.what;
        EXPECT_NEAR(g_rubberBase.x, c.x, 1e-9) << c.what;
    }
}

// An end point and an intersection as near as each other: the intersection is taken.
TEST_F(CmdWaitTest, ATieGoesToTheIntersection)
{
    g_sysParam.LMsFg = SNAP_END_OR_CROSS;
    const POINT click = PixelOf(65, 15);
    double cx = 0, cy = 0;
    PointOf(click, &cx, &cy);
    // A line ending at the crossing (60, 10) mirrored through the cursor point.
    Add(Line(2 * cx - 60, 2 * cy - 10, 2 * cx - 60, 2 * cy + 150));
    CmdWaitRequest request = {};
    EXPECT_EQ(Wait(PEV_GETPOS, &request, {[&] { ClickAt(click); }}), PEV_GETPOS);
    EXPECT_EQ(request.pt.x, 60.0);
    EXPECT_EQ(request.pt.y, 10.0);
    ExpectLabel(2, "tie");
}

TEST_F(CmdWaitTest, AFreePointIsTheCursorPointAndAMissIsDropped)
{
    g_sysParam.LMsFg = SNAP_END | SNAP_FREE;
    g_snapWin.Show(1, nullptr);
    const POINT empty = PixelOf(300, 250);
    double x = 0, y = 0;
    PointOf(empty, &x, &y);
    CmdWaitRequest request = {};
    EXPECT_EQ(Wait(PEV_GETPOS, &request, {[&] { ClickAt(empty); }}), PEV_GETPOS);
    EXPECT_DOUBLE_EQ(request.pt.x, x);
    EXPECT_DOUBLE_EQ(request.pt.y, y);
    ExpectLabel(0, "free point");

    // Without the free point a click on nothing is dropped; the wait ends only with the abort.
    g_sysParam.LMsFg = SNAP_END;
    request = CmdWaitRequest();
    request.pt = CmdPoint3{-1, -1, -1};
    EXPECT_EQ(Wait(PEV_GETPOS, &request, {[&] { ClickAt(empty); }, [&] { SendMessageA(m_main, CWM_CMD_ABORT, 0, 0); }}),
              0);
}

// A command of the new kind narrows the kinds; the point on a line follows the settings alone.
TEST_F(CmdWaitTest, TheSnapKindsOfTheRequestNarrowTheSettings)
{
    g_sysParam.LMsFg = SNAP_END | SNAP_FREE | SNAP_ON_LINE;
    struct Case {
        int newCommand;
        BYTE kinds;
        double clickX, clickY;
        double x, y;
    } cases[] = {
        {0, SNAP_FREE, 13, 12, 10, 10},           // an old command gets every kind
        {1, SNAP_FREE, 13, 104, 13, 100},         // the end point is not asked for; the line still is
        {1, SNAP_END | SNAP_FREE, 13, 104, 10, 100},
    };
    for (const Case& c : cases) {
        g_cmdVerNew = c.newCommand;
        CmdWaitRequest request = {};
        request.snapKinds = c.kinds;
        EXPECT_EQ(Wait(PEV_GETPOS, &request, {[&] { ClickNear(c.clickX, c.clickY); }}), PEV_GETPOS);
        EXPECT_NEAR(request.pt.x, c.x, 1e-9) << int(c.kinds);
        EXPECT_NEAR(request.pt.y, c.y, 1e-9) << int(c.kinds);
    }
}

// Escape, a box push and the abort end the wait with their results; events the command did not
// ask for are dropped, except the ones every command gets.
TEST_F(CmdWaitTest, EscapeBoxPushAndAbortEndTheWait)
{
    CmdWaitRequest request = {};
    EXPECT_EQ(Wait(PEV_GETPOS | PEV_ESC, &request, {[] { g_cmdEvent.event = PEV_ESC; }}), PEV_ESC);

    request = CmdWaitRequest();
    EXPECT_EQ(Wait(PEV_GETPOS | PEV_PBOX, &request,
                   {[] {
                       g_cmdEvent.pboxKind = PBOX_EVENT_PUSH;
                       g_cmdEvent.pboxId = 7;
                       g_cmdEvent.pboxValue = 3;
                       g_cmdEvent.event = PEV_PBOX;
                   }}),
              PEV_PBOX);
    EXPECT_EQ(request.itemKind, PBOX_EVENT_PUSH);
    EXPECT_EQ(request.itemId, 7);
    EXPECT_EQ(request.itemValue, 3);

    LRESULT abortResult = -1;
    EXPECT_EQ(Wait(PEV_GETPOS, &request, {[&] { abortResult = SendMessageA(m_main, CWM_CMD_ABORT, 0, 0); }}), 0);
    EXPECT_EQ(abortResult, 1);
    EXPECT_EQ(g_cmdEvent.event, 0);

    // Escape and a box push the mask does not hold are dropped; information is always given.
    request = CmdWaitRequest();
    EXPECT_EQ(Wait(PEV_GETPOS, &request,
                   {[] { g_cmdEvent.event = PEV_ESC; }, [] { g_cmdEvent.event = PEV_PBOX; },
                    [] { g_cmdEvent.event = PEV_INFO; }}),
              PEV_INFO);
}

// A push in a shown box ends the wait with the item, as the box raised it.
TEST_F(CmdWaitTest, APushInAShownBoxEndsTheWait)
{
    const int box = static_cast<int>(SendMessageA(m_main, CWM_PBOX_OPEN, 0, reinterpret_cast<LPARAM>("Wait")));
    ASSERT_GT(box, 0);
    PBoxRequest push = {};
    push.addBox = box;
    push.addId = 40;
    push.addLabel = reinterpret_cast<INT_PTR>("Push");
    push.cx = 80;
    push.cy = 20;
    ASSERT_EQ(SendMessageA(m_main, CWM_PBOX_ADD_PUSH, 0, reinterpret_cast<LPARAM>(&push)), 1);
    PBoxRequest show = {};
    show.addBox = box;
    show.addId = 200;
    show.addLabel = 30;
    ASSERT_EQ(SendMessageA(m_main, CWM_PBOX_DISPLAY, 0, reinterpret_cast<LPARAM>(&show)), 1);
    ASSERT_NE(g_pboxTable[box].itemWindows[0], nullptr);
    HWND item = g_pboxTable[box].itemWindows[0]->m_hWnd;
    CmdWaitRequest request = {};
    EXPECT_EQ(Wait(PEV_GETPOS | PEV_PBOX, &request, {[&] {
                       SendMessageA(item, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
                       SendMessageA(item, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
                   }}),
              PEV_PBOX);
    EXPECT_EQ(request.itemKind, PBOX_EVENT_PUSH);
    EXPECT_EQ(request.itemId, 40);
    ClearAllPBoxes();
}

// An edit left with Esc ends the wait with the edit's id, so that the command knows which one.
TEST_F(CmdWaitTest, AnEditLeftWithEscSaysWhichOne)
{
    CmdWaitRequest request = {};
    EXPECT_EQ(Wait(PEV_GETPOS, &request, {[] {
                       g_cmdEvent.event = PEV_EBOX_ESC;
                       g_cmdEvent.pboxKind = PBOX_EVENT_EDIT;
                       g_cmdEvent.pboxId = 2;
                   }}),
              PEV_EBOX_ESC);
    EXPECT_EQ(request.itemKind, PBOX_EVENT_EDIT);
    EXPECT_EQ(request.itemId, 2);
}

// A midpoint left by the interrupt command is a point only for a command that asks for one.
TEST_F(CmdWaitTest, TheMidpointNeedsAPointRequest)
{
    g_midPoint = CmdPoint3{12.5, -4, 0};
    CmdWaitRequest request = {};
    EXPECT_EQ(Wait(PEV_GETPOS, &request, {[] { g_cmdEvent.event = PEV_MIDPOINT; }}), PEV_GETPOS);
    EXPECT_DOUBLE_EQ(request.pt.x, 12.5);
    EXPECT_DOUBLE_EQ(request.pt.y, -4);

    request = CmdWaitRequest();
    EXPECT_EQ(Wait(PEV_PBOX, &request,
                   {[] { g_cmdEvent.event = PEV_MIDPOINT; }, [] { g_cmdEvent.event = PEV_PBOX; }}),
              PEV_PBOX);
    EXPECT_EQ(request.pt.x, 0.0);
}

// The program can always be closed: a quit fetched inside the wait ends it as an end, and the
// quit is posted again for the main loop.
TEST_F(CmdWaitTest, AQuitDuringTheWaitIsNotLost)
{
    CmdWaitRequest request = {};
    EXPECT_EQ(Wait(PEV_GETPOS | PEV_ESC, &request, {[] { PostQuitMessage(23); }}), 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 23u);
}

// A pass that fetches nothing dispatches nothing: the message of the pass before is not run twice.
int s_dispatched = 0;
LRESULT CALLBACK SkipFetchProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_APP) {
        ++s_dispatched;
        g_skipNextFetch = 1;  // as the layout-mode switch does
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

TEST_F(CmdWaitTest, ASkippedFetchDispatchesNothing)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = SkipFetchProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KvSkipFetchTarget";
    RegisterClassA(&wc);
    HWND target = CreateWindowA("KvSkipFetchTarget", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(target, nullptr);
    s_dispatched = 0;
    CmdWaitRequest request = {};
    EXPECT_EQ(Wait(PEV_ESC, &request,
                   {[&] { PostMessageA(target, WM_APP, 0, 0); }, [] {}, [] { g_cmdEvent.event = PEV_ESC; }}),
              PEV_ESC);
    EXPECT_EQ(s_dispatched, 1);
    EXPECT_EQ(g_skipNextFetch, 0);
    DestroyWindow(target);
}

// An event raised while no command waits does not reach the next wait.
TEST_F(CmdWaitTest, AnEventBeforeTheWaitIsDiscarded)
{
    g_cmdEvent.event = PEV_ESC;
    CmdWaitRequest request = {};
    g_cmdEvent.mask = PEV_ESC | PEV_PBOX;
    waittest::Actions() = {[] { g_cmdEvent.event = PEV_PBOX; }};
    SetTimer(nullptr, 0, 10, waittest::RunNextAction);
    EXPECT_EQ(SendMessageA(m_main, CWM_WAIT_EVENT, 0, reinterpret_cast<LPARAM>(&request)), PEV_PBOX);
}

// A right click with "RMOUSE" 255 gives the end point near it, else the plain cursor point.
TEST_F(CmdWaitTest, ARightClickGivesAPointByTheSetting)
{
    g_sysParam.RMOUSE = 255;
    const POINT onEnd = PixelOf(12, 12), empty = PixelOf(300, 250);
    double x = 0, y = 0;
    PointOf(empty, &x, &y);
    struct Case {
        POINT px;
        double x, y;
    } cases[] = {{onEnd, 10, 10}, {empty, x, y}};
    for (const Case& c : cases) {
        CmdWaitRequest request = {};
        EXPECT_EQ(Wait(PEV_GETPOS, &request,
                       {[&] {
                           g_lastMousePt = MousePoint{static_cast<short>(c.px.x), static_cast<short>(c.px.y)};
                           g_cmdEvent.event = PEV_RDOWN;
                       }}),
                  PEV_GETPOS);
        EXPECT_NEAR(request.pt.x, c.x, 1e-9);
        EXPECT_NEAR(request.pt.y, c.y, 1e-9);
    }
}

// With both a point and an element asked for, a click on an element picks it and a click
// elsewhere gives a point.
TEST_F(CmdWaitTest, AClickPicksAnElementOrGivesAPoint)
{
    g_sysParam.LMsFg = SNAP_END | SNAP_FREE;
    ElementRecord* circle = nullptr;
    for (ElementRecord* e = m_db->firstElement; e; e = e->next)
        if (e->type == ELT_CIRCLE)
            circle = e;
    ASSERT_NE(circle, nullptr);
    CmdWaitRequest request = {};
    EXPECT_EQ(Wait(PEV_GETPOS | PEV_GETELEM, &request, {[&] { ClickNear(203, 12); }}), PEV_GETELEM);
    EXPECT_EQ(request.result, reinterpret_cast<INT_PTR>(circle));

    request = CmdWaitRequest();
    EXPECT_EQ(Wait(PEV_GETPOS | PEV_GETELEM, &request, {[&] { ClickNear(300, 250); }}), PEV_GETPOS);
    EXPECT_EQ(request.result, 0);

    // An element alone: a click on nothing is dropped.
    EXPECT_EQ(Wait(PEV_GETELEM, &request, {[&] { ClickNear(300, 250); }, [] { g_cmdEvent.event = PEV_END; }}), 0);
}

// The lock-layer search mode is 1 while a wait asks for it and back afterwards; after a fault
// the abandoned wait's mode is put back and the overlays are dropped.
TEST_F(CmdWaitTest, TheLockLayerModeOfAWaitIsRestored)
{
    TqSetLockLaySearchMode(0);
    int during = -1;
    CmdWaitRequest request = {};
    EXPECT_EQ(Wait(PEV_LOCKLAYER | PEV_ESC, &request,
                   {[&] {
                       during = TqGetLockLaySearchMode();
                       g_cmdEvent.event = PEV_ESC;
                   }}),
              PEV_ESC);
    EXPECT_EQ(during, 1);
    EXPECT_EQ(TqGetLockLaySearchMode(), 0);

    // A fault unwinds the wait: the executor's clean-up abandons it from inside.
    AddTempOverlay(reinterpret_cast<DrawingDb*>(0x1000), m_view);
    int afterAbandon = -1;
    EXPECT_EQ(Wait(PEV_LOCKLAYER | PEV_ESC, &request,
                   {[&] {
                       AbandonCmdWait();
                       afterAbandon = TqGetLockLaySearchMode();
                       g_cmdEvent.event = PEV_ESC;
                   }}),
              PEV_ESC);
    EXPECT_EQ(afterAbandon, 0);
    EXPECT_EQ(GetFirstTempOverlayDb(m_db), nullptr);
}

}  // namespace
