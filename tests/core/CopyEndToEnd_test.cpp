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

// The screen around a point once it shows the same twice in a row.
std::vector<COLORREF> SettledPixels(HWND view, POINT p)
{
    std::vector<COLORREF> before;
    WaitUntil([&] {
        std::vector<COLORREF> now = PixelsAround(view, p);
        const bool same = now == before;
        before = now;
        return same;
    }, 5000);
    return before;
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

}  // namespace

// The copy command as a user runs it: in a drawing with a line, a click on the line, a base point
// and a target point 200 pixels to the right copy the line there, the original stays, undo takes
// the copy away alone. With the target point in another drawing's view the copy goes into that
// drawing, which then asks to be saved when it is closed.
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
    const POINT moved = {middle.x + 200, middle.y};
    const POINT quarter = {a.x + 30, a.y + 15};   // on the line, off every click's row and column
    const POINT quarterMoved = {quarter.x + 200, quarter.y};
    const std::vector<COLORREF> empty = SettledPixels(first, quarterMoved);

    PostMessageA(frame, WM_COMMAND, kLineCommand, 0);
    ClickAt(first, a);
    ClickAt(first, b);
    PressEscape(first);
    ASSERT_TRUE(WaitUntil([&] { return Ask(frame, CWM_GET_ELEMENT_COUNT) == 1; }, testutil::kProgramBound)) << "the line";
    ASSERT_TRUE(WaitUntil([&] { return Ask(frame, CWM_GET_RUNNING_CMD) == 0; }, testutil::kProgramBound));
    // Sampled once it is painted: the checks of the copy below compare with it.
    ASSERT_TRUE(WaitUntil([&] { return PixelsAround(first, quarter) != empty; }, testutil::kProgramBound))
        << "the line is painted";
    const std::vector<COLORREF> line = SettledPixels(first, quarter);

    // Copy it 200 pixels to the right.
    PostMessageA(frame, WM_COMMAND, kCopyCommand, 0);
    ASSERT_TRUE(WaitUntil([&] { return Ask(frame, CWM_GET_RUNNING_CMD) == kCopyCommand; }, testutil::kProgramBound));
    ClickAt(first, middle);   // the line
    ClickAt(first, middle);   // the base point
    ClickAt(first, moved);    // the target point
    EXPECT_TRUE(WaitUntil([&] { return Ask(frame, CWM_GET_ELEMENT_COUNT) == 2; }, testutil::kProgramBound)) << "the copy";
    PressEscape(first);
    EXPECT_TRUE(WaitUntil([&] { return Ask(frame, CWM_GET_RUNNING_CMD) == 0; }, testutil::kProgramBound)) << "Esc ends the command";
    EXPECT_TRUE(WaitUntil([&] { return PixelsAround(first, quarterMoved) == line; }, testutil::kProgramBound)) << "the copy is painted";
    EXPECT_EQ(line, PixelsAround(first, quarter)) << "the original is still there";

    EXPECT_EQ(1, Ask(frame, CWM_DB_UNDO));
    EXPECT_EQ(1, Ask(frame, CWM_GET_ELEMENT_COUNT)) << "undo takes the copy away alone";
    EXPECT_TRUE(WaitUntil([&] { return PixelsAround(first, quarterMoved) == empty; }, testutil::kProgramBound))
        << "and it is gone from the screen";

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
    EXPECT_EQ(1, Ask(frame, CWM_GET_ELEMENT_COUNT)) << "the first keeps its line";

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
