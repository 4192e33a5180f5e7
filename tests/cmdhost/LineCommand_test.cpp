#include "cmdhost/ServicesFixture.h"

#include <vector>

#include "view/ViewGrid.h"
#include "view/ViewInput.h"

using servicetest::ServicesTest;

namespace {

using LineCommandTest = ServicesTest;

// The events a user gives the waiting command, one per timer tick.
std::vector<INT32> g_script;
size_t g_next = 0;

// A click is what a view raises: the pointer point (a new pixel for each click) and the event.
void CALLBACK FeedEvent(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_cmdEvent.event != 0)
        return;
    const INT32 event = g_next < g_script.size() ? g_script[g_next] : static_cast<INT32>(PEV_END);
    if (event == PEV_LDOWN)
        g_lastMousePt = MousePoint{static_cast<short>(20 + 15 * g_next), static_cast<short>(30 + 10 * g_next)};
    ++g_next;
    g_cmdEvent.event = event;
}

typedef int(WINAPI* StartProc)(HWND, LPSTR);

}  // namespace

// The line command run as a module command: two points give one line in the active drawing,
// drawn with the current attributes, the drawing marked modified and the undo step closed; it
// asks again until Esc, and each line is its own undo step.
TEST_F(LineCommandTest, TwoPointsMakeALineUntilEscape)
{
    HMODULE module = LoadLibraryA("KvLine.dll");
    ASSERT_NE(nullptr, module);
    StartProc start = reinterpret_cast<StartProc>(GetProcAddress(module, "StartCmd"));
    ASSERT_NE(nullptr, start);

    HWND view = NewDrawing();
    Info(view)->defColor = 3;
    g_sysParam.LMsFg = SNAP_FREE;  // a click gives the point under the cursor
    g_gridOn = 0;
    g_script = {PEV_REDRAW, PEV_LDOWN, PEV_LDOWN, PEV_LDOWN, PEV_LDOWN, PEV_ESC};
    g_next = 0;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, FeedEvent);
    char args[] = "";
    const int result = start(Main(), args);
    KillTimer(nullptr, timer);
    EXPECT_EQ(1, result);
    EXPECT_EQ(g_script.size(), g_next);

    ASSERT_EQ(2, Count(view));
    for (ElementRecord* e = MZioReadElement(nullptr, READ_FIRST_OR_THIS, nullptr, Db(view)); e;
         e = MZioReadElement(e, READ_NEXT, nullptr, Db(view))) {
        EXPECT_EQ(ELT_LINE, e->type);
        EXPECT_EQ(3, e->line.s.color);
        EXPECT_EQ(0, e->page);
    }
    EXPECT_EQ(1, Modified(view));
    EXPECT_EQ(1, Send(CWM_DB_UNDO));
    EXPECT_EQ(1, Count(view));
    EXPECT_EQ(1, Send(CWM_DB_REDO));
    EXPECT_EQ(2, Count(view));

    // Without a drawing the command does not start.
    TearDown();
    SetUp();
    EXPECT_EQ(0, start(Main(), args));
    FreeLibrary(module);
}
