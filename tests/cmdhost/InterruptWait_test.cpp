#include "common/TestCommon.h"

#include "view/ViewGrid.h"
#include "cmdhost/InterruptFixture.h"
#include "cmdhost/InterruptWait.h"
#include "engine/EngineDb.h"
#include "view/LayerTiles.h"
#include "view/LoupeWnd.h"

namespace {

// Ends a wait that nothing answered, so that a failing test does not hang.
void CALLBACK EndWait(HWND, UINT, UINT_PTR, DWORD) { g_cmdEvent.event = PEV_END; }

// The interrupt wait loop, driven through CWM_INTERRUPT_WAIT on the stand-in main
// window with events raised by posted steps, one message at a time.
class InterruptWaitTest : public cmdhosttest::InterruptFixture {
protected:
    void SetUp() override {
        InterruptFixture::SetUp();
        m_view = NewWindow();
        ASSERT_NE(m_view, nullptr);
        g_sysParam.LMsFg = 0;
        g_sysParam.RMOUSE = 0;
        g_interruptFreePoint = 0;
        g_keyClick = 0;
        g_gridOn = 0;
    }
    void TearDown() override {
        g_interruptFreePoint = 0;
        InterruptFixture::TearDown();
    }
    // Raises the events one message after another while the interrupt command waits
    // with the mask; the wait's result.
    LRESULT Wait(INT32 mask, std::vector<INT32> events, CmdWaitRequest& req) {
        memset(&req, 0, sizeof req);
        g_cmdEvent.mask = mask;
        for (INT32 e : events) PostStep([e] { g_cmdEvent.event = e; });
        UINT_PTR guard = SetTimer(nullptr, 0, 3000, EndWait);
        const LRESULT r = SendMessageA(m_main->Frame(), CWM_INTERRUPT_WAIT, 0, reinterpret_cast<LPARAM>(&req));
        KillTimer(nullptr, guard);
        // Steps left after the answer belong to this wait only.
        m_main->Pump();
        m_steps.clear();
        return r;
    }
    HWND m_view = nullptr;
};

// Which event gives which result under which mask; an event that the mask does not
// accept is dropped and the wait goes on to the next one (the last of each row is
// Esc, answered with 2, or the end, answered with 0).
TEST_F(InterruptWaitTest, EventsAndMasks) {
    struct Case {
        const char* name;
        INT32 mask;
        std::vector<INT32> events;
        LRESULT result;
    } cases[] = {
        {"end", PEV_ESC, {PEV_END}, 0},
        {"esc", PEV_ESC, {PEV_ESC}, PEV_ESC},
        {"esc outside the mask", PEV_LDOWN, {PEV_ESC, PEV_END}, 0},
        {"move without tracking", PEV_ESC, {PEV_MOUSEMOVE, PEV_ESC}, PEV_ESC},
        {"redraw without tracking", PEV_ESC, {PEV_REDRAW, PEV_ESC}, PEV_ESC},
        {"redraw while tracking", PEV_ESC | PEV_TRACK, {PEV_REDRAW}, PEV_REDRAW},
        {"undo", PEV_ESC | PEV_UNDO, {PEV_UNDO}, PEV_UNDO},
        {"undo outside the mask", PEV_ESC, {PEV_UNDO, PEV_ESC}, PEV_ESC},
        {"redo is discarded", PEV_ESC | PEV_REDO, {PEV_REDO, PEV_ESC}, PEV_ESC},
        {"info is discarded", PEV_ESC | PEV_INFO, {PEV_INFO, PEV_ESC}, PEV_ESC},
        {"parameter save without mask", PEV_ESC, {PEV_PARASAVE}, PEV_PARASAVE},
        {"edit Esc without mask", PEV_ESC, {PEV_EBOX_ESC}, PEV_EBOX_ESC},
        {"box event outside the mask", PEV_ESC, {PEV_PBOX, PEV_ESC}, PEV_ESC},
        {"left click", PEV_ESC | PEV_LDOWN, {PEV_LDOWN}, PEV_LDOWN},
        {"left click, nothing wanted", PEV_ESC, {PEV_LDOWN, PEV_ESC}, PEV_ESC},
        {"right click", PEV_ESC | PEV_RDOWN, {PEV_RDOWN}, PEV_RDOWN},
        {"free point before a position", PEV_GETPOS_FREE | PEV_GETPOS | PEV_GETELEM | PEV_LDOWN, {PEV_LDOWN},
         PEV_GETPOS_FREE},
    };
    for (const Case& c : cases) {
        CmdWaitRequest req;
        EXPECT_EQ(Wait(c.mask, c.events, req), c.result) << c.name;
        g_cmdEvent.event = 0;
    }
}

// A box event is copied into the request and stays in the event record, where the
// interrupt command finds it to hand it on to the suspended command.
TEST_F(InterruptWaitTest, BoxEventStaysInTheRecord) {
    PostStep([] {
        g_cmdEvent.event = PEV_PBOX;
        g_cmdEvent.pboxKind = PBOX_EVENT_RADIO;
        g_cmdEvent.pboxId = 12;
        g_cmdEvent.pboxValue = 3;
    });
    CmdWaitRequest req = {};
    g_cmdEvent.mask = PEV_PBOX | PEV_ESC;
    EXPECT_EQ(SendMessageA(m_main->Frame(), CWM_INTERRUPT_WAIT, 0, reinterpret_cast<LPARAM>(&req)), PEV_PBOX);
    EXPECT_EQ(req.itemKind, PBOX_EVENT_RADIO);
    EXPECT_EQ(req.itemId, 12);
    EXPECT_EQ(req.itemValue, 3);
    EXPECT_EQ(g_cmdEvent.event, PEV_PBOX);
    EXPECT_EQ(g_cmdEvent.pboxId, 12);
}

// Left clicks under PEV_GETPOS: without a snap that finds a point the click counts
// only when the free point is on or accepted; right clicks by "RMOUSE".
TEST_F(InterruptWaitTest, PositionClicksFollowTheSnapModes) {
    struct Case {
        const char* name;
        int snapMask;
        int freeAccept;
        int rmouse;
        INT32 event;
        LRESULT result;
    } cases[] = {
        {"no snap kinds", 0, 0, 0, PEV_LDOWN, 0},
        {"free point", SNAP_FREE, 0, 0, PEV_LDOWN, PEV_GETPOS},
        {"free point accepted", 0, 1, 0, PEV_LDOWN, PEV_GETPOS},
        {"right click, RMOUSE 8", 0, 0, 8, PEV_RDOWN, PEV_GETPOS},
        {"right click, RMOUSE 255", 0, 0, 255, PEV_RDOWN, PEV_GETPOS},
        {"right click, RMOUSE 0", 0, 0, 0, PEV_RDOWN, 0},
    };
    for (const Case& c : cases) {
        g_sysParam.LMsFg = c.snapMask;
        g_interruptFreePoint = c.freeAccept;
        g_sysParam.RMOUSE = c.rmouse;
        CmdWaitRequest req;
        // Ends with 0 when the click was ignored.
        EXPECT_EQ(Wait(PEV_GETPOS | PEV_ESC, {c.event, PEV_END}, req), c.result) << c.name;
        g_cmdEvent.event = 0;
    }
    g_interruptFreePoint = 0;
}

// The midpoint of the two-point command comes back as a position; a layer tile pick
// as the layer and its page.
TEST_F(InterruptWaitTest, MidpointAndLayerPick) {
    g_midPoint = CmdPoint3{1.5, -2.5, 0.0};
    CmdWaitRequest req;
    EXPECT_EQ(Wait(PEV_ESC, {PEV_MIDPOINT}, req), PEV_GETPOS);
    EXPECT_EQ(req.pt.x, 1.5);
    EXPECT_EQ(req.pt.y, -2.5);
    EXPECT_EQ(g_cmdEvent.event, PEV_MIDPOINT);  // left for the suspended command's wait
    g_cmdEvent.event = 0;
    g_layerTilePick = LayerTilePick{17, 3};
    EXPECT_EQ(Wait(PEV_ESC | PEV_LAYER_PICK, {PEV_LAYER_PICK}, req), PEV_LAYER_PICK);
    EXPECT_EQ(req.result, 17);
    EXPECT_EQ(req.itemId, 3);
}

// With PEV_LOCKLAYER the wait searches locked layers too, and puts the engine's
// mode back when it returns.
TEST_F(InterruptWaitTest, LockLayerModeForTheWaitOnly) {
    const int before = TqSetLockLaySearchMode(0);
    int during = -1;
    PostStep([&during] { during = TqGetLockLaySearchMode(); });
    CmdWaitRequest req;
    EXPECT_EQ(Wait(static_cast<INT32>(PEV_LOCKLAYER | PEV_ESC), {PEV_ESC}, req), PEV_ESC);
    EXPECT_EQ(during, 1);
    EXPECT_EQ(TqGetLockLaySearchMode(), 0);
    TqSetLockLaySearchMode(before);
}

// A quit message ends the wait with 1 and is consumed.
TEST_F(InterruptWaitTest, QuitEndsTheWait) {
    PostStep([] { PostQuitMessage(5); });
    CmdWaitRequest req;
    EXPECT_EQ(Wait(PEV_ESC, {}, req), 1);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
