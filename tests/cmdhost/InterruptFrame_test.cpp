#include "cmdhost/ServicesFixture.h"

#include "cmdhost/InterruptCmdRun.h"

using servicetest::ServicesTest;

namespace {

using InterruptFrameTest = ServicesTest;

// Ends a wait that nothing answered, so that a failing test does not hang.
void CALLBACK EndWait(HWND, UINT, UINT_PTR, DWORD) { g_cmdEvent.event = PEV_END; }

}  // namespace

// Undo and redo chosen from the menu (ids 1209 and 1208) undo and redo the last step of
// the active drawing through the main frame's router.
TEST_F(InterruptFrameTest, MenuUndoAndRedoTheLastStep)
{
    HWND view = NewDrawingWithTwoSteps();
    ASSERT_EQ(3, Count(view));
    struct Step {
        int id;
        int count;
    } steps[] = {{1209, 1}, {1209, 0}, {1208, 1}, {1208, 3}};
    for (const Step& s : steps) {
        SendMessageA(Main(), WM_COMMAND, s.id, 0);
        Pump();
        EXPECT_EQ(s.count, Count(view)) << s.id;
    }
}

// A module command waiting in the real frame: Esc from the menu ends its wait, the
// hand-over without a file opens a new drawing window.
TEST_F(InterruptFrameTest, EscAndNewWindowWhileACommandWaits)
{
    NewDrawing();
    CmdWaitRequest req = {};
    g_cmdEvent.mask = PEV_ESC | PEV_LDOWN;
    PostMessageA(Main(), WM_COMMAND, 1211, 0);
    UINT_PTR guard = SetTimer(nullptr, 0, 3000, EndWait);
    EXPECT_EQ(PEV_ESC, SendMessageA(Main(), CWM_WAIT_EVENT, 0, reinterpret_cast<LPARAM>(&req)));
    KillTimer(nullptr, guard);

    int before = 0;
    for (HWND v : g_viewList) before += v ? 1 : 0;
    PostMessageA(Main(), WM_COMMAND, kCmdHandOverEmpty, 0);
    guard = SetTimer(nullptr, 0, 3000, EndWait);
    EXPECT_EQ(0, SendMessageA(Main(), CWM_WAIT_EVENT, 0, reinterpret_cast<LPARAM>(&req)));  // aborted
    KillTimer(nullptr, guard);
    Pump();
    int after = 0;
    for (HWND v : g_viewList) after += v ? 1 : 0;
    EXPECT_EQ(before + 1, after);
}
