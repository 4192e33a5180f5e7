#include "cmdhost/ServicesFixture.h"

#include <vector>

using servicetest::ServicesTest;

namespace {

using UndoServicesTest = ServicesTest;

int g_paints = 0;
WNDPROC g_viewProc = nullptr;

LRESULT CALLBACK CountingViewProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_PAINT)
        ++g_paints;
    return CallWindowProcA(g_viewProc, h, m, w, l);
}

}  // namespace

// Undo and redo walk the steps one at a time, newest first and back; each replay marks the
// drawing modified (a save before it does not hide it) and the waiting command hears of the
// undo; with nothing left to undo or redo the drawing stays as it is.
TEST_F(UndoServicesTest, UndoAndRedoStepByStep)
{
    HWND view = NewDrawingWithTwoSteps();
    ASSERT_EQ(3, Count(view));

    struct Step {
        UINT msg;
        int count;
    } steps[] = {
        {CWM_DB_UNDO, 1}, {CWM_DB_UNDO, 0}, {CWM_DB_UNDO, 0},
        {CWM_DB_REDO, 1}, {CWM_DB_REDO, 3}, {CWM_DB_REDO, 3},
    };
    int i = 0;
    for (const Step& s : steps) {
        Saved(view);
        g_cmdEvent.event = 0;
        EXPECT_EQ(1, Send(s.msg)) << "step " << i;
        EXPECT_EQ(s.count, Count(view)) << "step " << i;
        const bool changed = i != 2 && i != 5;
        EXPECT_EQ(changed ? 1 : 0, Modified(view)) << "step " << i;
        if (s.msg == CWM_DB_UNDO && changed) {
            EXPECT_EQ(static_cast<INT32>(PEV_UNDO), g_cmdEvent.event) << "step " << i;
        }
        ++i;
    }
}

// An undo while the end of the command is pending keeps that end for the command; other events
// give way to the undo.
TEST_F(UndoServicesTest, UndoKeepsAPendingEnd)
{
    HWND view = NewDrawing();
    CmdRequest pass = Req(view);
    for (INT32 pending : {static_cast<INT32>(PEV_END), static_cast<INT32>(PEV_PBOX), 0}) {
        ASSERT_NE(nullptr, Add(Line(0, 0, 1, 1)));
        Send(CWM_DB_UNDO_PASS, 0, &pass);
        g_cmdEvent.event = pending;
        EXPECT_EQ(1, Send(CWM_DB_UNDO));
        EXPECT_EQ(pending == PEV_END ? static_cast<INT32>(PEV_END) : static_cast<INT32>(PEV_UNDO), g_cmdEvent.event);
    }
}

// A redo repaints the view, so that nothing of the state before it stays on screen.
TEST_F(UndoServicesTest, RedoRepaintsTheView)
{
    HWND view = NewDrawing();
    CmdRequest pass = Req(view);
    ASSERT_NE(nullptr, Add(Line(0, 0, 1, 1)));
    Send(CWM_DB_UNDO_PASS, 0, &pass);
    Send(CWM_DB_UNDO);
    Pump();
    g_viewProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingViewProc)));
    g_paints = 0;
    EXPECT_EQ(1, Send(CWM_DB_REDO));
    Pump();
    SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_viewProc));
    EXPECT_GE(g_paints, 1);
    EXPECT_EQ(1, Count(view));
}

// The undo depth comes from "iUndoCount": 0 keeps no step, 1 keeps the newest step only, a
// negative depth never trims. Undo disabled by the command does nothing.
TEST_F(UndoServicesTest, DepthFromTheSettingsAndTheEnableFlag)
{
    struct Case {
        int depth;
        int undoable;  // of three steps
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {-1, 3}};
    for (const Case& c : cases) {
        HWND view = NewDrawing();
        g_sysParam.iUndoCount = c.depth;
        CmdRequest pass = Req(view);
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(nullptr, Add(Line(0, 0, i + 1, 1)));
            Send(CWM_DB_UNDO_PASS, 0, &pass);
        }
        for (int i = 0; i < 4; ++i)
            Send(CWM_DB_UNDO);
        EXPECT_EQ(3 - c.undoable, Count(view)) << "depth " << c.depth;
        TearDown();
        SetUp();
    }

    HWND view = NewDrawing();
    CmdRequest pass = Req(view);
    ASSERT_NE(nullptr, Add(Line(0, 0, 1, 1)));
    Send(CWM_DB_UNDO_PASS, 0, &pass);
    EXPECT_EQ(0, Send(CWM_DB_SET_UNDO_ENABLE, 2, LPARAM(0)));
    EXPECT_EQ(1, Send(CWM_DB_SET_UNDO_ENABLE, 1, LPARAM(0)));
    EXPECT_EQ(1, Send(CWM_DB_UNDO));
    EXPECT_EQ(1, Count(view));
    Send(CWM_DB_SET_UNDO_ENABLE, 1, 1);
    // While the step close is suspended the additions stay in one step.
    Send(CWM_SUSPEND_UNDO_PASS, 0, 1);
    ASSERT_NE(nullptr, Add(Line(0, 0, 2, 2)));
    Send(CWM_DB_UNDO_PASS, 0, &pass);
    Send(CWM_SUSPEND_UNDO_PASS, 0, LPARAM(0));
    ASSERT_NE(nullptr, Add(Line(0, 0, 3, 3)));
    Send(CWM_DB_UNDO_PASS, 0, &pass);
    Send(CWM_DB_UNDO);
    EXPECT_EQ(1, Count(view));
}
