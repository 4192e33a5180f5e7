#include <vector>

#include "cmdhost/ServicesFixture.h"

#include "view/ViewGrid.h"
#include "view/ViewInput.h"

using servicetest::ServicesTest;

namespace {

using CopyCommandTest = ServicesTest;

// What the user does, one step per timer tick: an event, and for a click the pixel it is at.
struct Step {
    INT32 event;
    short x = 0, y = 0;
};
std::vector<Step> g_steps;
size_t g_next = 0;

void CALLBACK FeedStep(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_cmdEvent.event != 0)
        return;
    const Step step = g_next < g_steps.size() ? g_steps[g_next] : Step{static_cast<INT32>(PEV_END)};
    if (step.event == PEV_LDOWN)
        g_lastMousePt = MousePoint{step.x, step.y};
    ++g_next;
    g_cmdEvent.event = step.event;
}

typedef int(WINAPI* StartProc)(HWND, LPSTR);

// The drawing point under a pixel of the active view.
void DrawingPointAt(short x, short y, double* dx, double* dy)
{
    g_lastMousePt = MousePoint{x, y};
    GetCursorDrawPoint(dx, dy);
}

}  // namespace

// The copy command run as a module command: a click on the line, a base point and a target point
// 200 pixels to the right give a copy moved by those 200 pixels; the original stays; it asks again
// until Esc, and undo takes the copy away alone.
TEST_F(CopyCommandTest, PickBaseTargetCopiesUntilEscape)
{
    HMODULE module = LoadLibraryA("KvCopy.dll");
    ASSERT_NE(nullptr, module);
    StartProc start = reinterpret_cast<StartProc>(GetProcAddress(module, "StartCmd"));
    ASSERT_NE(nullptr, start);

    HWND view = NewDrawing();
    g_sysParam.LMsFg = SNAP_FREE;   // a click gives the point under the cursor
    g_gridOn = 0;
    double ax, ay, bx, by, tx, ty;
    DrawingPointAt(100, 200, &ax, &ay);
    DrawingPointAt(300, 150, &bx, &by);
    DrawingPointAt(300, 200, &tx, &ty);
    ASSERT_NE(nullptr, Add(Line(ax, ay, bx, by)));
    CloseStep(view);
    Saved(view);

    g_steps = {{PEV_REDRAW}, {PEV_LDOWN, 100, 200}, {PEV_LDOWN, 100, 200}, {PEV_LDOWN, 300, 200}, {PEV_ESC}};
    g_next = 0;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, FeedStep);
    char args[] = "";
    const int result = start(Main(), args);
    KillTimer(nullptr, timer);
    EXPECT_EQ(1, result);
    EXPECT_EQ(g_steps.size(), g_next);

    ASSERT_EQ(2, Count(view));
    ElementRecord* original = MZioReadElement(nullptr, READ_FIRST_OR_THIS, nullptr, Db(view));
    ElementRecord* copy = MZioReadElement(original, READ_NEXT, nullptr, Db(view));
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(ax, original->line.x1);
    EXPECT_NEAR(tx, copy->line.x1, 1e-9);
    EXPECT_NEAR(ay, copy->line.y1, 1e-9);
    EXPECT_NEAR(bx + (tx - ax), copy->line.x2, 1e-9);
    EXPECT_EQ(0, original->displayFlags & ELEMENT_HIGHLIGHTED) << "the picked element is shown plain again";
    EXPECT_EQ(1, Modified(view));
    EXPECT_EQ(1, Send(CWM_DB_UNDO));
    EXPECT_EQ(1, Count(view));
    EXPECT_EQ(original, MZioReadElement(nullptr, READ_FIRST_OR_THIS, nullptr, Db(view)));

    // Without a drawing the command does not start.
    TearDown();
    SetUp();
    EXPECT_EQ(0, start(Main(), args));
    FreeLibrary(module);
}
