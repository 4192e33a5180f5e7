#include "common/TestCommon.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "common/ProgramRun.h"
#include "common/ScreenCapture.h"
#include "core/SettingsFolders.h"
#include "panels/MainMenu.h"

using testutil::AnswerBox;
using testutil::ClickAt;
using testutil::PixelsAround;
using testutil::Ask;
using testutil::AskUntil;
using testutil::BringToFront;
using testutil::kProgramBound;
using testutil::FindDrawingView;
using testutil::PointerClick;
using testutil::ProcessGuard;
using testutil::RunningProgram;
using testutil::StartProgram;
using testutil::WaitForBox;
using testutil::WaitForFrame;
using testutil::WaitUntil;

namespace {

HWND FindChildOfClass(HWND parent, const char* cls) { return FindWindowExA(parent, nullptr, cls, nullptr); }

// Text of a tool-bar button of another process, read through its memory.
std::string RemoteButtonText(HANDLE process, HWND toolBar, int index) {
    TBBUTTON button = {};
    void* remote = VirtualAllocEx(process, nullptr, 512, MEM_COMMIT, PAGE_READWRITE);
    if (!remote) return "?";
    std::string text;
    if (SendMessageA(toolBar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(remote))) {
        SIZE_T got = 0;
        ReadProcessMemory(process, remote, &button, sizeof button, &got);
        LRESULT len = SendMessageA(toolBar, TB_GETBUTTONTEXTA, button.idCommand, reinterpret_cast<LPARAM>(remote));
        char buf[256] = {};
        if (len > 0 && len < static_cast<LRESULT>(sizeof buf)) {
            ReadProcessMemory(process, remote, buf, len, &got);
            text.assign(buf, len);
        }
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return text;
}

BOOL CALLBACK CollectPanes(HWND h, LPARAM l) {
    auto* found = reinterpret_cast<std::set<std::string>*>(l);
    char text[128] = {};
    GetWindowTextA(h, text, sizeof text);
    if (IsWindowVisible(h) && *text) found->insert(text);
    return TRUE;
}

}  // namespace

// The program as a user starts it: a top-level window of class "Trevik001"
// titled "Kelvora", menu 128 on its command bar, the four panes docked in it;
// WM_CLOSE ends the process with exit code 0.
TEST(EndToEndTest, StartShowCloseExitCodeZero) {
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    ASSERT_TRUE(StartProgram());

    HWND frame = WaitForFrame(testutil::kProgramBound);
    ASSERT_NE(nullptr, frame) << "no frame window";
    DWORD pid = 0;
    GetWindowThreadProcessId(frame, &pid);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION |
                                     PROCESS_VM_READ | PROCESS_VM_WRITE,
                                 FALSE, pid);
    ASSERT_NE(nullptr, process);
    EXPECT_EQ(nullptr, GetMenu(frame));

    // The command bar in the rebar carries the items of the drawing windows' menu file while a
    // drawing window is open: the start command opens one before its dialog.
    HWND rebar = FindChildOfClass(frame, REBARCLASSNAMEA);
    ASSERT_NE(nullptr, rebar);
    HWND bar = FindChildOfClass(rebar, TOOLBARCLASSNAMEA);
    ASSERT_NE(nullptr, bar);
    CMainMenu drawingMenu;
    ASSERT_EQ(0, drawingMenu.Load());
    std::vector<std::string> expected;
    for (int i = 0; i < GetMenuItemCount(drawingMenu.GetMenu()); ++i) {
        char item[128] = {};
        GetMenuStringA(drawingMenu.GetMenu(), i, item, sizeof item, MF_BYPOSITION);
        expected.emplace_back();
        for (const char* p = item; *p; ++p)
            if (*p != '&') expected.back().push_back(*p);
    }
    drawingMenu.Destroy();
    std::vector<std::string> shown;
    WaitUntil([&] {
        shown.clear();
        for (int i = 0; i < SendMessageA(bar, TB_BUTTONCOUNT, 0, 0); ++i) shown.push_back(RemoteButtonText(process, bar, i));
        return shown == expected;
    }, kProgramBound);
    EXPECT_EQ(expected, shown);

    // The four panes, docked (children of the frame) and shown.
    std::set<std::string> panes;
    EnumChildWindows(frame, CollectPanes, reinterpret_cast<LPARAM>(&panes));
    for (const char* caption : {"コマンドメニュー", "コマンドメニュー２", "基本操作", "作図メニュー"})
        EXPECT_EQ(1u, panes.count(caption)) << caption;

    PostMessageA(frame, WM_CLOSE, 0, 0);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process, 30000)) << "the process did not end";
    DWORD code = 99;
    GetExitCodeProcess(process, &code);
    EXPECT_EQ(0u, code);
    CloseHandle(process);
}


// The road of one request, as a user walks it: a new drawing, the line command by its id, two
// clicks in the view, Esc. The line is in the drawing and painted, and closing the drawing asks
// to save it; undo takes the line away and redo brings it back.
TEST(EndToEndTest, LineCommandDrawsAndUndoRedo)
{
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    RunningProgram program;
    ASSERT_TRUE(program.Start()) << "no frame window";
    const HWND frame = program.frame;
    const DWORD pid = program.pid;

    ASSERT_EQ(1, Ask(frame, CWM_DB_NEW_WINDOW)) << "a new drawing";
    HWND view = FindDrawingView(frame, 5000);
    ASSERT_NE(nullptr, view);
    SetForegroundWindow(frame);
    RECT rc = {};
    GetClientRect(view, &rc);
    const POINT a = {rc.right / 2 - 120, rc.bottom / 2 - 40};
    const POINT b = {rc.right / 2 + 120, rc.bottom / 2 + 40};
    const POINT middle = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    // The new drawing is painted once the screen there shows the same twice in a row.
    std::vector<COLORREF> before;
    ASSERT_TRUE(testutil::WaitStill([&] { return PixelsAround(view, middle); }, before))
        << "the new drawing's picture holds still";
    EXPECT_EQ(0, Ask(frame, CWM_GET_ELEMENT_COUNT));

    // The command's wait loop takes the clicks in the order they were posted after its start.
    PostMessageA(frame, WM_COMMAND, 5101, 0);  // the line command, as its panel button posts it
    ClickAt(view, a);
    ClickAt(view, b);
    PostMessageA(view, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(view, WM_KEYUP, VK_ESCAPE, 0);

    EXPECT_TRUE(WaitUntil([frame] { return Ask(frame, CWM_GET_ELEMENT_COUNT) == 1; }, 10000))
        << "one line in the drawing";
    EXPECT_TRUE(WaitUntil([&] { return PixelsAround(view, middle) != before; }, 5000)) << "the line is painted";

    EXPECT_EQ(1, Ask(frame, CWM_DB_UNDO));
    EXPECT_EQ(0, Ask(frame, CWM_GET_ELEMENT_COUNT)) << "undo removes the line";
    EXPECT_EQ(1, Ask(frame, CWM_DB_REDO));
    EXPECT_EQ(1, Ask(frame, CWM_GET_ELEMENT_COUNT)) << "redo brings it back";

    // The drawing is modified: closing it asks whether to save.
    PostMessageA(GetParent(view), WM_CLOSE, 0, 0);
    HWND question = WaitForBox(pid, 5000);
    EXPECT_NE(nullptr, question) << "closing the changed drawing asks to save it";
    if (question) {
        AnswerBox(question, IDNO);
        if (HWND again = WaitForBox(pid, 500)) AnswerBox(again, IDCANCEL);
    }
    EXPECT_TRUE(testutil::WaitGone(view, kProgramBound)) << "the drawing closes unsaved";

    // The drawing the start dialog made holds the drawing information entered there, so it is
    // changed too: leaving the program asks about it, and the user does not save it.
    EXPECT_NE(-1, program.Close()) << "the process did not end";
}

namespace {

// The pixel at a client point of another process's window, read from the screen.
COLORREF PixelAt(HWND view, POINT client)
{
    POINT screen = client;
    ClientToScreen(view, &screen);
    HDC dc = GetDC(nullptr);
    const COLORREF c = GetPixel(dc, screen.x, screen.y);
    ReleaseDC(nullptr, dc);
    return c;
}

// True when a pixel within one of the point (within `rows` up and down) has the colour.
bool ColourNear(HWND view, POINT p, COLORREF c, int rows = 1)
{
    for (int dy = -rows; dy <= rows; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (PixelAt(view, POINT{p.x + dx, p.y + dy}) == c) return true;
    return false;
}

// The text of a window of another process, asked from the window itself.
std::string WindowText(HWND w)
{
    char text[512] = {};
    Ask(w, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// The line command, two clicks and Esc, as a user draws a line; waits until the line is in the
// drawing and the command has ended, and tells whether both came within the bound.
bool DrawLine(HWND frame, HWND view, POINT a, POINT b)
{
    const LRESULT before = Ask(frame, CWM_GET_ELEMENT_COUNT);
    // The command's wait loop takes the clicks in the order they were posted after its start.
    PostMessageA(frame, WM_COMMAND, 5101, 0);
    ClickAt(view, a);
    ClickAt(view, b);
    PostMessageA(view, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(view, WM_KEYUP, VK_ESCAPE, 0);
    return AskUntil(frame, CWM_GET_ELEMENT_COUNT, before + 1) == before + 1 &&
           AskUntil(frame, CWM_GET_RUNNING_CMD, 0) == 0;
}

// The colour of the first pixel near a client point that is not the background, once one shows
// (within the bound); CLR_INVALID when none does.
COLORREF PaintedNear(HWND view, POINT p, COLORREF background)
{
    COLORREF found = CLR_INVALID;
    WaitUntil([&] {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (PixelAt(view, POINT{p.x + dx, p.y + dy}) != background)
                    return (found = PixelAt(view, POINT{p.x + dx, p.y + dy})), true;
        return false;
    }, kProgramBound);
    return found;
}

}  // namespace

// Zoom to every element, then the input-scale window: opened by its interrupt command over the
// frame, another scale picked in it, and a line drawn with that scale lands under the clicks.
TEST(EndToEndTest, ZoomToAllAndTheInputScaleWindow)
{
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    RunningProgram program;
    ASSERT_TRUE(program.Start()) << "no frame window";
    const HWND frame = program.frame;
    ASSERT_EQ(1, Ask(frame, CWM_DB_NEW_WINDOW)) << "a new drawing";
    HWND view = FindDrawingView(frame, 5000);
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(BringToFront(frame));
    RECT rc = {};
    GetClientRect(view, &rc);
    const POINT centre = {rc.right / 2, rc.bottom / 2};
    const POINT a = {rc.right / 4 - 30, rc.bottom / 4 - 20};
    const POINT b = {rc.right / 4 + 30, rc.bottom / 4 + 20};
    const COLORREF background = PixelAt(view, centre);

    ASSERT_TRUE(DrawLine(frame, view, a, b)) << "the line command drew one line and ended";
    ASSERT_EQ(1, Ask(frame, CWM_GET_ELEMENT_COUNT));
    const POINT middle = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    const COLORREF line = PaintedNear(view, middle, background);
    ASSERT_NE(CLR_INVALID, line) << "the first line is painted";
    EXPECT_FALSE(ColourNear(view, centre, line));

    PostMessageA(frame, WM_COMMAND, 1334, 0);   // zoom to every element
    EXPECT_TRUE(WaitUntil([&] { return ColourNear(view, centre, line); }, kProgramBound))
        << "the line's middle is now at the centre";

    PostMessageA(frame, WM_COMMAND, 1335, 0);
    HWND scales = nullptr;
    WaitUntil([&] {
        scales = FindWindowA("#inputscaledisp#", nullptr);
        return scales && IsWindowVisible(scales);
    }, kProgramBound);
    ASSERT_NE(nullptr, scales) << "the input-scale window";
    EXPECT_TRUE(IsWindowVisible(scales));
    EXPECT_EQ("作画スケール設定", WindowText(scales));
    EXPECT_EQ(frame, GetWindow(scales, GW_OWNER));
    HWND drawingCombo = GetDlgItem(scales, 1000);
    HWND inputCombo = GetDlgItem(scales, 1001);
    ASSERT_TRUE(drawingCombo && inputCombo);
    EXPECT_FALSE(IsWindowEnabled(drawingCombo));
    // A new drawing has the scale 1; the input-scale list holds the configured scales with
    // the drawing's own selected (its edit field shows it).
    EXPECT_EQ("1", WindowText(drawingCombo));
    const LRESULT selected = Ask(inputCombo, CB_GETCURSEL);
    EXPECT_EQ("1", WindowText(inputCombo));
    EXPECT_EQ(1, Ask(inputCombo, CB_GETLBTEXTLEN, selected));
    const LRESULT count = Ask(inputCombo, CB_GETCOUNT);
    EXPECT_EQ(16, count) << "the sixteen configured scales";
    ASSERT_GE(count, 2);
    const LRESULT other = selected == 0 ? 1 : selected - 1;
    Ask(inputCombo, CB_SETCURSEL, other);
    Ask(scales, WM_COMMAND, MAKEWPARAM(1001, CBN_CLOSEUP), reinterpret_cast<LPARAM>(inputCombo));

    const POINT c = {rc.right / 8, rc.bottom * 3 / 4};
    const POINT d = {rc.right * 3 / 8, rc.bottom * 3 / 4};
    const POINT between = {(c.x + d.x) / 2, c.y};
    EXPECT_FALSE(ColourNear(view, between, line, 8));
    ASSERT_TRUE(DrawLine(frame, view, c, d)) << "the line command drew the second line and ended";
    EXPECT_EQ(2, Ask(frame, CWM_GET_ELEMENT_COUNT));
    // Clicked points land on the nearest grid point, a few pixels away at this zoom; a point
    // left in input-scale units would lie hundreds of pixels off.
    const POINT under[] = {{c.x + 5, c.y}, between, {d.x - 5, d.y}};
    WaitUntil([&] {
        for (POINT p : under)
            if (!ColourNear(view, p, line, 8)) return false;
        return true;
    }, kProgramBound);
    for (POINT p : under)
        EXPECT_TRUE(ColourNear(view, p, line, 8)) << "the line lies under the clicks at x " << p.x;

    PostMessageA(frame, WM_COMMAND, 1335, 0);   // the toggle removes it
    EXPECT_TRUE(WaitUntil([] { return !FindWindowA("#inputscaledisp#", nullptr); }, kProgramBound));

    // The drawing holds the lines: the close asks to save it.
    EXPECT_NE(-1, program.Close({{testutil::kSaveQuestion, IDNO}})) << "the process did not end";
}

namespace {

struct ChildRect {
    std::string name;
    RECT rc;
};

// Every shown child window of the frame (panes, bars, the drawing area), in screen coordinates.
BOOL CALLBACK CollectChildRect(HWND h, LPARAM l)
{
    auto* out = reinterpret_cast<std::pair<HWND, std::vector<ChildRect>>*>(l);
    if (GetParent(h) != out->first || !IsWindowVisible(h)) return TRUE;
    char cls[64] = {}, text[64] = {};
    GetClassNameA(h, cls, sizeof cls);
    GetWindowTextA(h, text, sizeof text);
    ChildRect child{std::string(cls) + " \"" + text + "\"", {}};
    GetWindowRect(h, &child.rc);
    out->second.push_back(child);
    return TRUE;
}

// Starts the program on a marked desktop, answers the start dialog with a new drawing and checks
// that the frame comes up maximized with its whole client area and every child on screen.
void CheckMaximizedFrameOnScreen(const char* when)
{
    SCOPED_TRACE(when);
    ASSERT_TRUE(testutil::MarkDesktop()) << "the screen keeps no painting outside windows";
    RunningProgram program;
    ASSERT_TRUE(program.Start()) << "no frame window";
    const HWND frame = program.frame;
    EXPECT_TRUE(IsZoomed(frame));
    ASSERT_NE(nullptr, FindDrawingView(frame, 5000));

    RECT client = {};
    GetClientRect(frame, &client);
    MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&client), 2);
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work.right - work.left, client.right - client.left) << "maximized to the work area";

    std::pair<HWND, std::vector<ChildRect>> children{frame, {}};
    EnumChildWindows(frame, CollectChildRect, reinterpret_cast<LPARAM>(&children));
    ASSERT_GE(children.second.size(), 6u) << "bars, panes and the drawing area";
    // Painting follows the show: wait, within a bound, until nothing of the client area shows the mark.
    int marked = -1;
    WaitUntil([&] { return (marked = testutil::ScreenCapture().MarkedPixels(client)) == 0; }, 10000);
    EXPECT_EQ(0, marked) << "pixels of the frame's client area show the desktop";
    const testutil::ScreenCapture shot;
    for (const ChildRect& child : children.second)
        EXPECT_EQ(0, shot.MarkedPixels(child.rc))
            << child.name << " at " << child.rc.left << "," << child.rc.top << "-" << child.rc.right << ","
            << child.rc.bottom << " shows the desktop";

    EXPECT_NE(-1, program.Close()) << "the process did not end";
}

}  // namespace

// A new user's first start shows the frame maximized, and all of it is on screen: the panes, the
// status bar and the drawing area, none of it left showing the desktop.
TEST(EndToEndTest, MaximizedFrameIsWhollyOnScreen)
{
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    DeleteFileA((GetUserLocalAppDataDir(true) + "\\configMain.xml").c_str());
    CheckMaximizedFrameOnScreen("first start, no saved layout");
}

// ---- the tool panel, as a user meets it --------------------------------------------------

namespace {

// A new user: the user's "LocalSettings.xml" is moved aside while the test runs and put back after.
struct NewUserSettings {
    std::string path = GetUserLocalAppDataDir(false) + "\\LocalSettings.xml";
    std::string aside = path + ".e2e";
    NewUserSettings()
    {
        DeleteFileA(aside.c_str());
        MoveFileA(path.c_str(), aside.c_str());
    }
    ~NewUserSettings()
    {
        DeleteFileA(path.c_str());
        MoveFileA(aside.c_str(), path.c_str());
    }
    std::string Text() const { return testutil::ReadFileBytes(path); }
};

// The program started and its start dialog answered with a new drawing, in front; the frame, or 0.
HWND StartWithDrawing(RunningProgram& program)
{
    if (!program.Start() || !BringToFront(program.frame)) return nullptr;
    return program.frame;
}

// Closes the program, answering "no" to every save question.
void CloseProgram(RunningProgram& program)
{
    EXPECT_NE(-1, program.Close()) << "the process did not end";
}

struct ClassSearch {
    const char* cls;
    HWND found;
};

BOOL CALLBACK MatchClass(HWND h, LPARAM l)
{
    auto* f = reinterpret_cast<ClassSearch*>(l);
    char c[64] = {};
    GetClassNameA(h, c, sizeof c);
    if (lstrcmpiA(c, f->cls) != 0) return TRUE;
    f->found = h;
    return FALSE;
}

HWND FindByClass(HWND parent, const char* cls)
{
    ClassSearch f = {cls, nullptr};
    EnumChildWindows(parent, MatchClass, reinterpret_cast<LPARAM>(&f));
    return f.found;
}


COLORREF ScreenPixel(HWND w, POINT client)
{
    ClientToScreen(w, &client);
    HDC dc = GetDC(nullptr);
    const COLORREF c = GetPixel(dc, client.x, client.y);
    ReleaseDC(nullptr, dc);
    return c;
}

// The tool panel of the frame (the window holding the colour chooser).
HWND ToolPanelOf(HWND frame)
{
    HWND chooser = FindByClass(frame, "LineAttrColorCombo");
    return chooser ? GetParent(chooser) : nullptr;
}

}  // namespace

// A new user after a new drawing: the pane "基本操作" holds the read-outs, the two choosers,
// the layer picker and the fifteen buttons; the paper read-out names the paper and scale, and
// the real pointer over the view shows its drawing coordinates in fields of 12 with 4 decimals.
TEST(EndToEndTest, ToolPanelShowsItsSectionsAndTheCursorPoint)
{
    NewUserSettings user;
    RunningProgram program;
    HWND frame = StartWithDrawing(program);
    ASSERT_NE(nullptr, frame);
    HWND view = FindDrawingView(frame, 5000);
    ASSERT_NE(nullptr, view);
    HWND panel = ToolPanelOf(frame);
    ASSERT_NE(nullptr, panel) << "the colour chooser is in the pane";
    EXPECT_NE(nullptr, FindByClass(panel, "LineTypeCombo"));
    EXPECT_NE(nullptr, FindByClass(panel, "CmdLayerClass"));
    for (const char* caption : {"線太細　・　線両端", "レイヤ変更", "レイヤ分割", "任意点検出", "円中心検出", "線上点検出",
                                "端点検出", "交点検出", "中点検出", "属性取込", "グリッド", "2点間中点", "座標入力",
                                "マウス", "仮点入力"}) {
        HWND b = FindWindowExA(panel, nullptr, "PanelCheckButton", caption);
        EXPECT_NE(nullptr, b) << caption;
    }
    EXPECT_EQ("A3 横", WindowText(GetDlgItem(panel, 3771))) << "the start dialog's paper";
    EXPECT_EQ("1/50", WindowText(GetDlgItem(panel, 3773)));

    // The read-outs follow the pointer's moves over the view, placed once the view holds still.
    testutil::StillRect(view);
    RECT rc;
    GetClientRect(view, &rc);
    POINT at = {rc.right / 2, rc.bottom / 2};
    ClientToScreen(view, &at);
    const HWND xField = GetDlgItem(panel, 8000), yField = GetDlgItem(panel, 8001);
    // From outside the view: a pointer already where it is sent (an earlier test's) makes no move.
    ASSERT_TRUE(testutil::PointerMoveTo(POINT{0, 0}));
    ASSERT_TRUE(testutil::PointerMoveTo(at));
    EXPECT_TRUE(WaitUntil([&] { return WindowText(xField).size() == 12; }, kProgramBound)) << WindowText(xField);
    const std::string centre = WindowText(xField);
    ASSERT_TRUE(testutil::PointerMoveTo(POINT{at.x + 40, at.y + 25}));
    EXPECT_TRUE(WaitUntil([&] { return WindowText(xField) != centre; }, kProgramBound)) << centre;
    const std::string x = WindowText(xField), y = WindowText(yField);
    ASSERT_EQ(12u, x.size()) << x;
    ASSERT_EQ(12u, y.size()) << y;
    EXPECT_EQ('.', x[7]);
    EXPECT_EQ('.', y[7]);
    const double dx = atof(x.c_str());
    ASSERT_TRUE(testutil::PointerMoveTo(POINT{at.x + 140, at.y + 25}));
    EXPECT_TRUE(WaitUntil([&] { return atof(WindowText(xField).c_str()) > dx; }, kProgramBound))
        << "moving right grows X: " << x << " then " << WindowText(xField) << ", the view "
        << (WindowFromPoint(POINT{at.x + 140, at.y + 25}) == view ? "is" : "is not") << " under the pointer";

    // A second window on the drawing shows the same paper and scale. (It comes after the pointer's
    // moves: it is laid out over the first one a little later, and a move then lands in a view of
    // another scale.)
    HWND client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
    ASSERT_NE(nullptr, client);
    SendMessageA(frame, WM_COMMAND, 1203, 0);
    int windows = 0;
    for (HWND w = GetWindow(client, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        windows += FindWindowExA(w, nullptr, "CadwinView", nullptr) != nullptr;
    EXPECT_EQ(2, windows) << "the second window on the drawing";
    const HWND second = reinterpret_cast<HWND>(Ask(client, WM_MDIGETACTIVE));
    ASSERT_NE(GetParent(view), second) << "the second window is the active one";
    ASSERT_NE(nullptr, FindWindowExA(second, nullptr, "CadwinView", nullptr)) << "the second window holds a view";
    EXPECT_EQ("A3 横", WindowText(GetDlgItem(panel, 3771))) << "the second window's paper";
    EXPECT_EQ("1/50", WindowText(GetDlgItem(panel, 3773)));
    CloseProgram(program);
}

// The colour chooser opened with a click and a colour picked in its list: the line command then
// draws its line in the colour the chooser's sample shows.
TEST(EndToEndTest, ColourChosenInThePanelColoursTheLine)
{
    NewUserSettings user;
    RunningProgram program;
    HWND frame = StartWithDrawing(program);
    DWORD pid = program.pid;
    ASSERT_NE(nullptr, frame);
    HWND view = FindDrawingView(frame, 5000);
    ASSERT_NE(nullptr, view);
    HWND chooser = FindByClass(frame, "LineAttrColorCombo");
    ASSERT_NE(nullptr, chooser);
    RECT cr;
    GetClientRect(chooser, &cr);
    const COLORREF sampleBefore = ScreenPixel(chooser, {cr.right / 2, cr.bottom / 2});
    ClickAt(chooser, {cr.right - 5, cr.bottom / 2});
    // The list drops down: pick the entry three below the current one.
    HWND list = nullptr;
    WaitUntil([&] {
        for (HWND w = FindWindowExA(nullptr, nullptr, "ComboLBox", nullptr); w; w = FindWindowExA(nullptr, w, "ComboLBox", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid && IsWindowVisible(w)) list = w;
        }
        return list != nullptr;
    }, kProgramBound);
    ASSERT_NE(nullptr, list) << "the colour list is open";
    const int top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    const int current = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
    const int height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    const int pick = current + 3;
    ClickAt(list, {40, (pick - top) * height + height / 2});
    EXPECT_TRUE(WaitUntil([list] { return !IsWindowVisible(list); }, kProgramBound)) << "the list closed";
    // The sample shows the picked colour once the chooser has painted it: another colour, the
    // same in two looks a moment apart (not the background of a paint under way).
    COLORREF sample = sampleBefore;
    EXPECT_TRUE(WaitUntil(
        [&] {
            const COLORREF first = ScreenPixel(chooser, {cr.right / 2, cr.bottom / 2});
            Sleep(150);
            sample = ScreenPixel(chooser, {cr.right / 2, cr.bottom / 2});
            return sample == first && sample != sampleBefore;
        },
        kProgramBound))
        << "the sample shows another colour";

    ASSERT_TRUE(BringToFront(frame));
    RECT rc = {};
    GetClientRect(view, &rc);
    const POINT a = {rc.right / 2 - 120, rc.bottom / 2 - 40};
    const POINT b = {rc.right / 2 + 120, rc.bottom / 2 + 40};
    const POINT middle = {rc.right / 2, rc.bottom / 2};
    ASSERT_TRUE(DrawLine(frame, view, a, b)) << "the line command drew one line and ended";
    EXPECT_EQ(1, Ask(frame, CWM_GET_ELEMENT_COUNT));
    bool found = false;
    std::set<COLORREF> seen;
    WaitUntil([&] {
        const std::vector<COLORREF> around = PixelsAround(view, middle);
        return std::find(around.begin(), around.end(), sample) != around.end();
    }, kProgramBound);
    for (COLORREF c : PixelsAround(view, middle)) {
        found = found || c == sample;
        seen.insert(c);
    }
    std::string colours;
    for (COLORREF c : seen) colours += std::to_string(c) + " ";
    EXPECT_TRUE(found) << "the line is painted in the sample colour " << sample << "; seen " << colours;
    CloseProgram(program);
}

// A click on "任意点検出" switches its face and the any-point snap; the user's settings keep it
// after an exit, and the next start shows the button as left.
TEST(EndToEndTest, SnapButtonClickIsKeptAcrossARestart)
{
    NewUserSettings user;
    RunningProgram program;
    HWND frame = StartWithDrawing(program);
    ASSERT_NE(nullptr, frame);
    HWND panel = ToolPanelOf(frame);
    ASSERT_NE(nullptr, panel);
    HWND button = FindWindowExA(panel, nullptr, "PanelCheckButton", "任意点検出");
    ASSERT_NE(nullptr, button);
    const int before = GetWindowLongA(button, 4);
    RECT br;
    GetClientRect(button, &br);
    const COLORREF faceBefore = ScreenPixel(button, {8, br.bottom - 5});
    ClickAt(button, {br.right / 2, br.bottom / 2});
    ASSERT_TRUE(testutil::PointerMoveTo(POINT{5, 5}));
    EXPECT_TRUE(WaitUntil([&] { return GetWindowLongA(button, 4) != before; }, kProgramBound));
    const int after = GetWindowLongA(button, 4);
    EXPECT_NE(before, after);
    EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(button, {8, br.bottom - 5}) != faceBefore; }, kProgramBound))
        << "the face switched";
    CloseProgram(program);

    const std::string text = user.Text();
    const size_t at = text.find("<LMsFg>");
    ASSERT_NE(std::string::npos, at) << text;
    const int mask = atoi(text.c_str() + at + 7);
    EXPECT_EQ(after ? 0x08 : 0, mask & 0x08) << text.substr(at, 20);

    RunningProgram again;
    frame = StartWithDrawing(again);
    ASSERT_NE(nullptr, frame);
    panel = ToolPanelOf(frame);
    ASSERT_NE(nullptr, panel);
    button = FindWindowExA(panel, nullptr, "PanelCheckButton", "任意点検出");
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(after, GetWindowLongA(button, 4)) << "the button shows the kept mode";
    CloseProgram(again);
}

// ---- the command panels and the drawing menu, as a user meets them ----

namespace {

struct Panels {
    HWND first = nullptr;
    HWND second = nullptr;
};

BOOL CALLBACK FindSecondPane(HWND h, LPARAM l)
{
    char text[64] = {};
    GetWindowTextA(h, text, sizeof text);
    if (strcmp(text, "コマンドメニュー２") == 0) {
        *reinterpret_cast<HWND*>(l) = FindWindowExA(h, nullptr, "KvCmdPanel", nullptr);
        return FALSE;
    }
    return TRUE;
}

Panels FindPanels(HWND frame)
{
    Panels p;
    p.first = reinterpret_cast<HWND>(Ask(frame, CWM_GET_PANE_WINDOW, 0));
    EnumChildWindows(frame, FindSecondPane, reinterpret_cast<LPARAM>(&p.second));
    return p;
}

// The window texts of the shown buttons of a panel, sorted.
std::vector<std::string> ShownButtons(HWND panel)
{
    std::vector<std::string> out;
    for (HWND c = FindWindowExA(panel, nullptr, "KvCmdPnlButton", nullptr); c;
         c = FindWindowExA(panel, c, "KvCmdPnlButton", nullptr)) {
        char text[128] = {};
        GetWindowTextA(c, text, sizeof text);
        if (IsWindowVisible(c)) out.push_back(text);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void ChoosePage(HWND panel, int page)
{
    HWND combo = GetDlgItem(panel, 2000);
    SendMessageA(combo, CB_SETCURSEL, page, 0);
    SendMessageA(panel, WM_COMMAND, MAKEWPARAM(2000, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

void Keys(std::initializer_list<WORD> downs)
{
    std::vector<INPUT> in;
    for (WORD k : downs) {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = k;
        in.push_back(i);
    }
    for (auto it = downs.end(); it != downs.begin();) {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = *--it;
        i.ki.dwFlags = KEYEVENTF_KEYUP;
        in.push_back(i);
    }
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

// The pixels along the middle row of a window, from the screen.
std::vector<COLORREF> MiddleRow(HWND h)
{
    RECT rc = {};
    GetWindowRect(h, &rc);
    HDC dc = GetDC(nullptr);
    std::vector<COLORREF> px;
    for (int x = rc.left + 3; x < rc.right - 3; x += 3) px.push_back(GetPixel(dc, x, (rc.top + rc.bottom) / 2 + 8));
    ReleaseDC(nullptr, dc);
    return px;
}

// The texts of the command bar's menu buttons.
std::vector<std::string> BarTexts(HANDLE process, HWND bar)
{
    std::vector<std::string> out;
    int count = static_cast<int>(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::string t = RemoteButtonText(process, bar, i);
        if (!t.empty()) out.push_back(t);
    }
    return out;
}

std::vector<std::string> TopCaptions(HMENU menu)
{
    std::vector<std::string> out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char item[128] = {};
        GetMenuStringA(menu, i, item, sizeof item, MF_BYPOSITION);
        std::string text;
        for (const char* p = item; *p; ++p)
            if (*p != '&') text.push_back(*p);
        out.push_back(text);
    }
    return out;
}

}  // namespace

// The panels show the buttons of their pages; a real click on "線分" starts the
// line command, whose button shows the running face until Esc; the command bar
// carries the menu file's menu while a drawing is open (its Alt mnemonic starts
// the line command too) and the frame's menu once the last drawing is closed; the
// page chosen in a panel is there again after a restart.
TEST(EndToEndTest, CommandPanelsAndDrawingMenu)
{
    // The panels' pages as shipped: the user's copy is made afresh from the program folder's.
    const std::string userPanels = GetUserLocalAppDataDir(false) + "\\CmdPanel.def";
    DeleteFileA(userPanels.c_str());
    RunningProgram program;
    HWND frame = StartWithDrawing(program);
    DWORD pid = program.pid;
    ASSERT_NE(nullptr, frame);
    ProcessGuard reader;  // for the command bar's texts
    reader.process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION | PROCESS_VM_READ |
                                     PROCESS_VM_WRITE,
                                 FALSE, pid);
    ASSERT_NE(nullptr, reader.process);
    // The whole screen, so that every pane shows on it.
    ShowWindow(frame, SW_RESTORE);
    SetWindowPos(frame, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) - 20,
                 SWP_NOZORDER);
    ASSERT_TRUE(BringToFront(frame));

    Panels panels = FindPanels(frame);
    ASSERT_NE(nullptr, panels.first);
    ASSERT_NE(nullptr, panels.second);
    ChoosePage(panels.first, 0);
    ChoosePage(panels.second, 0);
    const std::vector<std::string> drawPage = {"やり直し", "元に戻す", "線分", "複写"};
    std::vector<std::string> sortedDraw = drawPage;
    std::sort(sortedDraw.begin(), sortedDraw.end());
    EXPECT_EQ(sortedDraw, ShownButtons(panels.first));
    EXPECT_EQ(sortedDraw, ShownButtons(panels.second));
    EXPECT_EQ(3, SendMessageA(GetDlgItem(panels.first, 2000), CB_GETCOUNT, 0, 0));
    ChoosePage(panels.second, 1);
    const std::vector<std::string> filePage = ShownButtons(panels.second);
    EXPECT_EQ(1u, std::count(filePage.begin(), filePage.end(), std::string("新規作成")));
    EXPECT_EQ(0u, std::count(filePage.begin(), filePage.end(), std::string("線分")));

    // The command bar carries the menu of the menu file while the drawing is open.
    HWND rebar = FindChildOfClass(frame, REBARCLASSNAMEA);
    HWND bar = rebar ? FindChildOfClass(rebar, TOOLBARCLASSNAMEA) : nullptr;
    ASSERT_NE(nullptr, bar);
    {
        CMainMenu drawingMenu;
        ASSERT_EQ(0, drawingMenu.Load());
        EXPECT_EQ(TopCaptions(drawingMenu.GetMenu()), BarTexts(reader.process, bar));
    }

    HWND view = FindDrawingView(frame, 5000);
    ASSERT_NE(nullptr, view);
    HWND line = FindWindowExA(panels.first, nullptr, "KvCmdPnlButton", "線分");
    ASSERT_NE(nullptr, line);
    // The normal face with the pointer away from the button (over it the button shows its hover
    // face), once two looks agree.
    RECT vr0 = {};
    GetClientRect(view, &vr0);
    POINT away = {vr0.right / 2, vr0.bottom / 2};
    ClientToScreen(view, &away);
    ASSERT_TRUE(testutil::PointerMoveTo(away));
    std::vector<COLORREF> normalFace = MiddleRow(line);
    WaitUntil([&] {
        Sleep(200);
        const std::vector<COLORREF> again = MiddleRow(line);
        const bool same = again == normalFace;
        normalFace = again;
        return same;
    }, kProgramBound);
    RECT lr = {};
    GetWindowRect(line, &lr);
    ASSERT_TRUE(PointerClick(POINT{(lr.left + lr.right) / 2, (lr.top + lr.bottom) / 2}));
    EXPECT_EQ(5101, AskUntil(frame, CWM_GET_RUNNING_CMD, 5101)) << "the click started the line command";
    EXPECT_TRUE(WaitUntil([&] { return MiddleRow(line) != normalFace; }, kProgramBound)) << "the running face";

    RECT vr = {};
    GetClientRect(view, &vr);
    ClickAt(view, POINT{vr.right / 2 - 100, vr.bottom / 2 - 50});
    ClickAt(view, POINT{vr.right / 2 + 100, vr.bottom / 2 + 50});
    PostMessageA(view, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(view, WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_EQ(1, AskUntil(frame, CWM_GET_ELEMENT_COUNT, 1)) << "two clicks made one line";
    EXPECT_EQ(0, AskUntil(frame, CWM_GET_RUNNING_CMD, 0));
    // The pointer leaves the button, as it was when the normal face was taken (over the button
    // it shows the hover face).
    ASSERT_TRUE(testutil::PointerMoveTo(away));
    EXPECT_TRUE(WaitUntil([&] { return MiddleRow(line) == normalFace; }, kProgramBound)) << "the normal face after Esc";

    // Alt+D opens the drawing menu, L chooses its line command.
    ASSERT_TRUE(BringToFront(frame));
    Keys({VK_MENU, 'D'});
    Keys({'L'});
    EXPECT_EQ(5101, AskUntil(frame, CWM_GET_RUNNING_CMD, 5101)) << "the menu's line command";
    PostMessageA(view, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(view, WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_EQ(0, AskUntil(frame, CWM_GET_RUNNING_CMD, 0));

    // The last drawing closed: the frame's own menu is back.
    PostMessageA(GetParent(view), WM_CLOSE, 0, 0);
    WaitUntil([&] {
        if (HWND question = WaitForBox(pid, 0)) AnswerBox(question, IDNO);
        return !IsWindow(view);
    }, kProgramBound);
    EXPECT_FALSE(IsWindow(view)) << "the drawing is closed";
    {
        HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(128));
        std::vector<std::string> shown;
        WaitUntil([&] { return (shown = BarTexts(reader.process, bar)) == TopCaptions(menu); }, kProgramBound);
        EXPECT_EQ(TopCaptions(menu), shown);
        DestroyMenu(menu);
    }

    // The chosen pages come back with the next start.
    CloseProgram(program);
    RunningProgram again;
    frame = StartWithDrawing(again);
    pid = again.pid;
    ASSERT_NE(nullptr, frame);
    panels = FindPanels(frame);
    ASSERT_NE(nullptr, panels.second);
    EXPECT_EQ(0, SendMessageA(GetDlgItem(panels.first, 2000), CB_GETCURSEL, 0, 0));
    EXPECT_EQ(1, SendMessageA(GetDlgItem(panels.second, 2000), CB_GETCURSEL, 0, 0));
    EXPECT_EQ(filePage, ShownButtons(panels.second));
    ChoosePage(panels.second, 0);
    CloseProgram(again);
}
