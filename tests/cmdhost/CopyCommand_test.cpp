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

// The element is the line from a to b moved so that a lies on `to`.
void ExpectLineAt(const ElementRecord* e, const double (&a)[2], const double (&b)[2], const double (&to)[2])
{
    ASSERT_NE(nullptr, e);
    const double dx = to[0] - a[0], dy = to[1] - a[1];
    EXPECT_NEAR(a[0] + dx, e->line.x1, 1e-9);
    EXPECT_NEAR(a[1] + dy, e->line.y1, 1e-9);
    EXPECT_NEAR(b[0] + dx, e->line.x2, 1e-9);
    EXPECT_NEAR(b[1] + dy, e->line.y2, 1e-9);
}

}  // namespace

// The copy command run as a module command: a click on the line, a base point and a target point
// give a copy moved from the base to the target point, in x and in y; the original stays; it asks
// again until Esc. Each copy is an undo step of its own: of two copies one undo takes the second
// away and leaves the first where it was put, the next undo the first.
TEST_F(CopyCommandTest, PickBaseTargetCopiesUntilEscape)
{
    HMODULE module = LoadLibraryA("KvCopy.dll");
    ASSERT_NE(nullptr, module);
    StartProc start = reinterpret_cast<StartProc>(GetProcAddress(module, "StartCmd"));
    ASSERT_NE(nullptr, start);

    HWND view = NewDrawing();
    g_sysParam.LMsFg = SNAP_FREE;   // a click gives the point under the cursor
    g_gridOn = 0;
    double a[2], b[2], first[2], second[2];
    DrawingPointAt(100, 200, &a[0], &a[1]);
    DrawingPointAt(300, 150, &b[0], &b[1]);
    DrawingPointAt(250, 240, &first[0], &first[1]);
    DrawingPointAt(180, 120, &second[0], &second[1]);
    ASSERT_NE(nullptr, Add(Line(a[0], a[1], b[0], b[1])));
    CloseStep(view);
    Saved(view);

    // Each copy: the line picked at its end a, a as the base point, then the target point.
    g_steps = {{PEV_REDRAW},
               {PEV_LDOWN, 100, 200}, {PEV_LDOWN, 100, 200}, {PEV_LDOWN, 250, 240},
               {PEV_LDOWN, 100, 200}, {PEV_LDOWN, 100, 200}, {PEV_LDOWN, 180, 120},
               {PEV_ESC}};
    g_next = 0;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, FeedStep);
    char args[] = "";
    const int result = start(Main(), args);
    KillTimer(nullptr, timer);
    EXPECT_EQ(1, result);
    EXPECT_EQ(g_steps.size(), g_next);

    ASSERT_EQ(3, Count(view));
    ElementRecord* original = MZioReadElement(nullptr, READ_FIRST_OR_THIS, nullptr, Db(view));
    ASSERT_NE(nullptr, original);
    ExpectLineAt(original, a, b, a);
    ElementRecord* copy = MZioReadElement(original, READ_NEXT, nullptr, Db(view));
    ExpectLineAt(copy, a, b, first);
    ExpectLineAt(MZioReadElement(copy, READ_NEXT, nullptr, Db(view)), a, b, second);
    EXPECT_EQ(0, original->displayFlags & ELEMENT_HIGHLIGHTED) << "the picked element is shown plain again";
    EXPECT_EQ(1, Modified(view));

    EXPECT_EQ(1, Send(CWM_DB_UNDO));
    ASSERT_EQ(2, Count(view)) << "one undo takes the second copy away alone";
    EXPECT_EQ(original, MZioReadElement(nullptr, READ_FIRST_OR_THIS, nullptr, Db(view)));
    EXPECT_EQ(copy, MZioReadElement(original, READ_NEXT, nullptr, Db(view))) << "the first copy remains";
    ExpectLineAt(copy, a, b, first);

    EXPECT_EQ(1, Send(CWM_DB_UNDO));
    EXPECT_EQ(1, Count(view)) << "the next undo takes the first copy away";
    EXPECT_EQ(original, MZioReadElement(nullptr, READ_FIRST_OR_THIS, nullptr, Db(view)));

    // Without a drawing the command does not start.
    TearDown();
    SetUp();
    EXPECT_EQ(0, start(Main(), args));
    FreeLibrary(module);
}
