#include "common/TestCommon.h"

#include <vector>

#include "cmdhost/HostInterface.h"
#include "common/ProgramRun.h"
#include "view/CadStatusBar.h"

using testutil::AnswerBox;
using testutil::Ask;
using testutil::ClickAt;
using testutil::PixelsAround;
using testutil::ProcessGuard;
using testutil::StartProgram;
using testutil::WaitForBox;
using testutil::WaitForFrame;
using testutil::WaitUntil;

namespace {

constexpr int kCopyCommand = 5102;
constexpr int kLineCommand = 5101;

// The drawing windows of the frame's MDI client with their views, in z-order.
std::vector<std::pair<HWND, HWND>> DrawingWindows(HWND client)
{
    std::vector<std::pair<HWND, HWND>> out;
    for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (HWND view = FindWindowExA(child, nullptr, "CadwinView", nullptr))
            out.emplace_back(child, view);
    return out;
}

void PressEscape(HWND view)
{
    PostMessageA(view, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(view, WM_KEYUP, VK_ESCAPE, 0);
}

bool Activate(HWND client, HWND child)
{
    Ask(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child));
    return WaitUntil([&] { return Ask(client, WM_MDIGETACTIVE) == reinterpret_cast<LRESULT>(child); }, testutil::kProgramBound);
}

BOOL CALLBACK PrintLeft(HWND w, LPARAM pid)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    char text[128] = {}, cls[64] = {};
    GetWindowTextA(w, text, sizeof text);
    GetClassNameA(w, cls, sizeof cls);
    if (owner == static_cast<DWORD>(pid) && IsWindowVisible(w)) {
        printf("left: %s [%s]\n", text, cls);
        for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            GetWindowTextA(c, text, sizeof text);
            GetClassNameA(c, cls, sizeof cls);
            printf("   child: %s [%s] %d\n", text, cls, GetDlgCtrlID(c));
        }
    }
    return TRUE;
}

// Puts the pointer on a corner of the view, away from every spot the test samples: what shows
// beside the pointer on screen is not the drawing.
void ParkPointer(HWND view)
{
    POINT corner = {10, 10};
    ClientToScreen(view, &corner);
    EXPECT_TRUE(testutil::PointerMoveTo(corner)) << "the pointer did not get to the view's corner";
}

POINT Shifted(POINT p, POINT by)
{
    return POINT{p.x + by.x, p.y + by.y};
}

}  // namespace

// The copy command as a user runs it: in a drawing with a line, a click on the line, a base point
// and a target point copy the line there, moved in x and in y, and again to a second place; the
// original stays. Each copy is one undo step: undo takes the second copy away and leaves the
// first. With the target point in another drawing's view the copy goes into that drawing, which
// then asks to be saved when it is closed.
TEST(CopyEndToEndTest, CopyInOneDrawingAndIntoAnother)
{
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    testutil::RunningProgram program;
    ASSERT_TRUE(program.Start()) << "the frame and the start dialog";
    const HWND frame = program.frame;
    const DWORD pid = program.pid;
    HWND client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
    ASSERT_NE(nullptr, client);

    // A new drawing, and a second one beside it.
    ASSERT_EQ(1, Ask(frame, CWM_DB_NEW_WINDOW));
    ASSERT_EQ(1, Ask(frame, CWM_DB_NEW_WINDOW));
    ASSERT_TRUE(WaitUntil([&] { return DrawingWindows(client).size() >= 2; }, testutil::kProgramBound));
    const auto windows = DrawingWindows(client);
    const HWND firstChild = windows[1].first, first = windows[1].second;
    const HWND secondChild = windows[0].first, second = windows[0].second;
    Ask(client, WM_MDITILE, MDITILE_HORIZONTAL);
    ASSERT_TRUE(Activate(client, firstChild));
    SetForegroundWindow(frame);
    EXPECT_EQ(0, Ask(frame, CWM_GET_ELEMENT_COUNT));

    RECT rc = {};
    GetClientRect(first, &rc);
    // A slanted line: the cursor's cross, drawn through the last click, crosses it at one place.
    const POINT a = {rc.right / 2 - 150, rc.bottom / 2 - 30};
    const POINT b = {rc.right / 2 - 30, rc.bottom / 2 + 30};
    const POINT middle = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    // The moves of the two copies. The point a quarter along the line, on the line and on each
    // copy, is off every click's row and column and above the pointer at each check.
    const POINT moves[2] = {{200, -40}, {400, 40}};
    const POINT quarter = {a.x + 30, a.y + 15};
    const POINT quarterFirst = Shifted(quarter, moves[0]);
    const POINT quarterSecond = Shifted(quarter, moves[1]);
    // The screen without the copies, with the pointer away from the spot.
    ParkPointer(first);
    std::vector<COLORREF> empty;
    ASSERT_TRUE(testutil::WaitStill([&] { return PixelsAround(first, quarterSecond); }, empty, 300))
        << "the new drawing's picture holds still";

    PostMessageA(frame, WM_COMMAND, kLineCommand, 0);
    ClickAt(first, a);
    ClickAt(first, b);
    PressEscape(first);
    ASSERT_TRUE(WaitUntil([&] { return Ask(frame, CWM_GET_ELEMENT_COUNT) == 1; }, testutil::kProgramBound)) << "the line";
    ASSERT_TRUE(WaitUntil([&] { return Ask(frame, CWM_GET_RUNNING_CMD) == 0; }, testutil::kProgramBound));
    // Sampled once it is painted: the checks of the copies below compare with it.
    ASSERT_TRUE(WaitUntil([&] { return PixelsAround(first, quarter) != empty; }, testutil::kProgramBound))
        << "the line is painted";
    std::vector<COLORREF> line;
    ASSERT_TRUE(testutil::WaitStill([&] { return PixelsAround(first, quarter); }, line));

    // Two copies, each picked on the line at its middle, which is also the base point.
    PostMessageA(frame, WM_COMMAND, kCopyCommand, 0);
    ASSERT_TRUE(WaitUntil([&] { return Ask(frame, CWM_GET_RUNNING_CMD) == kCopyCommand; }, testutil::kProgramBound));
    for (const POINT& move : moves) {
        ClickAt(first, middle);   // the line
        ClickAt(first, middle);   // the base point
        ClickAt(first, Shifted(middle, move));   // the target point
    }
    EXPECT_TRUE(WaitUntil([&] { return Ask(frame, CWM_GET_ELEMENT_COUNT) == 3; }, testutil::kProgramBound)) << "the copies";
    PressEscape(first);
    EXPECT_TRUE(WaitUntil([&] { return Ask(frame, CWM_GET_RUNNING_CMD) == 0; }, testutil::kProgramBound)) << "Esc ends the command";
    for (const POINT& at : {quarterFirst, quarterSecond})
        EXPECT_TRUE(WaitUntil([&] { return PixelsAround(first, at) == line; }, testutil::kProgramBound))
            << "the copy at " << at.x << "," << at.y << " is painted";
    EXPECT_EQ(line, PixelsAround(first, quarter)) << "the original is still there";

    EXPECT_EQ(1, Ask(frame, CWM_DB_UNDO));
    EXPECT_EQ(2, Ask(frame, CWM_GET_ELEMENT_COUNT)) << "undo takes the second copy away alone";
    EXPECT_TRUE(WaitUntil([&] { return PixelsAround(first, quarterSecond) == empty; }, testutil::kProgramBound))
        << "the second copy is gone from the screen";
    EXPECT_EQ(line, PixelsAround(first, quarterFirst)) << "the first copy stays where it was put";
    EXPECT_EQ(line, PixelsAround(first, quarter)) << "and the original";

    // Copy it into the second drawing: the target point is given in its view once it is active.
    PostMessageA(frame, WM_COMMAND, kCopyCommand, 0);
    ASSERT_TRUE(WaitUntil([&] { return Ask(frame, CWM_GET_RUNNING_CMD) == kCopyCommand; }, testutil::kProgramBound));
    ClickAt(first, middle);
    ClickAt(first, middle);
    ASSERT_TRUE(WaitUntil([&] { return Ask(frame, CWM_GET_RUNNING_CMD) == kCopyCommand; }, testutil::kProgramBound));
    // The line and the base point are taken once the command asks for the target.
    EXPECT_EQ(CCadStatusBar::PromptDisplayText("複写先を指示してください。"),
              program.WaitBarText(0, CCadStatusBar::PromptDisplayText("複写先を指示してください。")));
    ASSERT_TRUE(Activate(client, secondChild));
    // The count below is the second drawing's only once the program has taken it as the active
    // one: until then it is the first drawing's, which already holds one element.
    ASSERT_EQ(0, testutil::AskUntil(frame, CWM_GET_ELEMENT_COUNT, 0)) << "the second drawing is the active one, and empty";
    EXPECT_EQ(kCopyCommand, Ask(frame, CWM_GET_RUNNING_CMD)) << "the command waits on";
    RECT rc2 = {};
    GetClientRect(second, &rc2);
    ClickAt(second, POINT{rc2.right / 2, rc2.bottom / 2});
    EXPECT_TRUE(WaitUntil([&] { return Ask(frame, CWM_GET_ELEMENT_COUNT) == 1; }, testutil::kProgramBound));
    PressEscape(second);
    EXPECT_TRUE(WaitUntil([&] { return Ask(frame, CWM_GET_RUNNING_CMD) == 0; }, testutil::kProgramBound));
    EXPECT_EQ(1, Ask(frame, CWM_GET_ELEMENT_COUNT)) << "the second drawing holds the copy";
    ASSERT_TRUE(Activate(client, firstChild));
    EXPECT_EQ(2, Ask(frame, CWM_GET_ELEMENT_COUNT)) << "the first keeps its line and copy";

    // The second drawing was changed: closing it asks whether to save; "No" closes it unsaved.
    PostMessageA(secondChild, WM_CLOSE, 0, 0);
    HWND question = WaitForBox(pid, testutil::kProgramBound);
    ASSERT_NE(nullptr, question) << "closing the second drawing asks to save it";
    EXPECT_NE(std::string::npos, testutil::BoxText(question).find(testutil::kSaveQuestion)) << testutil::BoxText(question);
    ASSERT_TRUE(AnswerBox(question, IDNO));
    EXPECT_TRUE(testutil::WaitGone(secondChild, testutil::kProgramBound)) << "the second drawing closed";

    // The first drawing holds what the test drew: the close asks to save it.
    const long ended = program.Close({{testutil::kSaveQuestion, IDNO}});
    EXPECT_NE(-1, ended) << "the process did not end";
    if (ended == -1)
        EnumWindows(PrintLeft, static_cast<LPARAM>(pid));
}
