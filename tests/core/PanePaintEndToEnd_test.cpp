#include "common/TestCommon.h"

#include <signal.h>
#include <sys/types.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "common/ProgramRun.h"
#include "common/ScreenCapture.h"
#include "core/SettingsFolders.h"

using testutil::RunningProgram;
using testutil::WaitUntil;

namespace {

// The window manager of the test display, held back while the program starts: on a busy desktop
// the manager places and maximizes the frame only after the program has painted it, and the
// panes must come through that as they come through a plain start.
class HeldWindowManager {
public:
    HeldWindowManager()
    {
        char text[32] = {};
        const DWORD n = GetEnvironmentVariableA("KELVORA_TEST_WM_PID", text, sizeof text);
        if (n > 0 && n < sizeof text) m_pid = static_cast<pid_t>(std::atoi(text));
        m_held = m_pid > 0 && kill(m_pid, SIGSTOP) == 0;
    }
    ~HeldWindowManager() { Release(); }
    HeldWindowManager(const HeldWindowManager&) = delete;
    HeldWindowManager& operator=(const HeldWindowManager&) = delete;

    bool Held() const { return m_held; }
    void Release()
    {
        if (m_held) kill(m_pid, SIGCONT);
        m_held = false;
    }

private:
    pid_t m_pid = 0;
    bool m_held = false;
};

// A new user: the program's user folder is moved aside while the test runs; what the program
// makes there is removed afterwards and the folder put back.
class FreshUserFolder {
public:
    FreshUserFolder() : m_folder(GetUserLocalAppDataDir(false))
    {
        m_moved = MoveFileA(m_folder.c_str(), m_kept.File("user").c_str()) != FALSE;
    }
    ~FreshUserFolder()
    {
        testutil::TempDir made;
        MoveFileA(m_folder.c_str(), made.File("made").c_str());
        if (m_moved) MoveFileA(m_kept.File("user").c_str(), m_folder.c_str());
    }
    FreshUserFolder(const FreshUserFolder&) = delete;
    FreshUserFolder& operator=(const FreshUserFolder&) = delete;

private:
    std::string m_folder;
    testutil::TempDir m_kept;
    bool m_moved = false;
};

const char* const kPaneCaptions[] = {"コマンドメニュー", "コマンドメニュー２", "基本操作", "作図メニュー"};

// What the screen shows of one window.
struct Shot {
    RECT rect = {};
    std::vector<DWORD> pixels;

    bool operator==(const Shot& o) const { return EqualRect(&rect, &o.rect) && pixels == o.pixels; }
    int Differing(const Shot& o) const
    {
        if (pixels.size() != o.pixels.size()) return -1;
        int n = 0;
        for (size_t i = 0; i < pixels.size(); ++i) n += (pixels[i] & 0xFFFFFF) != (o.pixels[i] & 0xFFFFFF);
        return n;
    }
    size_t Colours() const
    {
        std::set<DWORD> seen;
        for (DWORD p : pixels) seen.insert(p & 0xFFFFFF);
        return seen.size();
    }
};

// What the screen shows in a rectangle, whichever window shows it.
Shot ScreenAt(const RECT& rect)
{
    Shot s;
    s.rect = rect;
    HDC screen = GetDC(nullptr);
    s.pixels = testutil::CopyPixels(screen, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    ReleaseDC(nullptr, screen);
    return s;
}

Shot ShotOf(HWND window)
{
    RECT rect = {};
    if (!window || !GetWindowRect(window, &rect)) return Shot();
    return ScreenAt(rect);
}

std::string Text(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

HWND FindPane(HWND frame, const char* caption) { return FindWindowExA(frame, nullptr, nullptr, caption); }

// Stands for a pixel that a child of the frame covers in a capture of the frame's strips.
constexpr DWORD kCovered = 0xFF000000;

// What the frame itself shows of its client area: the splitters between the panes and between
// the panes and the drawing area. Each pixel a visible child or another window covers reads
// kCovered.
Shot StripShot(HWND frame)
{
    Shot s;
    RECT client = {};
    if (!frame || !GetClientRect(frame, &client)) return s;
    MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&client), 2);
    s.rect = client;
    HDC screen = GetDC(nullptr);
    s.pixels = testutil::CopyPixels(screen, client.left, client.top, client.right - client.left,
                                    client.bottom - client.top);
    ReleaseDC(nullptr, screen);
    const int width = client.right - client.left;
    if (s.pixels.size() != static_cast<size_t>(width) * (client.bottom - client.top)) return s;
    auto cover = [&](RECT rc) {
        if (!IntersectRect(&rc, &rc, &client)) return;
        for (LONG y = rc.top; y < rc.bottom; ++y)
            for (LONG x = rc.left; x < rc.right; ++x)
                s.pixels[static_cast<size_t>(y - client.top) * width + (x - client.left)] = kCovered;
    };
    RECT rc = {};
    for (HWND child = GetWindow(frame, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child) && GetWindowRect(child, &rc)) cover(rc);
    // What the frame's own windows (the start dialog) hide is not the frame's: they lie above it
    // on the screen, wherever the program's list of windows puts them.
    for (HWND above = GetWindow(frame, GW_HWNDFIRST); above; above = GetWindow(above, GW_HWNDNEXT))
        if (GetWindow(above, GW_OWNER) == frame && IsWindowVisible(above) && GetWindowRect(above, &rc)) cover(rc);
    return s;
}

// The strip pixels (those no child covers) and how many of them are not the face colour.
struct StripFace {
    int shown = 0;
    int notFace = 0;
};

StripFace FaceOf(const Shot& strips)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const DWORD facePixel = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    StripFace f;
    for (DWORD p : strips.pixels) {
        if (p == kCovered) continue;
        ++f.shown;
        f.notFace += (p & 0xFFFFFF) != facePixel;
    }
    return f;
}

// Each docking pane, then the tool panel inside "基本操作", then the frame's strips.
std::vector<Shot> PaneShots(HWND frame)
{
    std::vector<Shot> shots;
    for (const char* caption : kPaneCaptions) shots.push_back(ShotOf(FindPane(frame, caption)));
    shots.push_back(ShotOf(GetWindow(FindPane(frame, "基本操作"), GW_CHILD)));
    shots.push_back(StripShot(frame));
    return shots;
}

// The frame's strips show the face colour, nowhere black or left over from an earlier paint.
void ExpectStripsInFace(const Shot& strips, const char* when)
{
    const StripFace f = FaceOf(strips);
    EXPECT_GT(f.shown, 0) << when << ": no splitter between the panes and the drawing area";
    EXPECT_EQ(0, f.notFace) << when << ": splitter pixels (of " << f.shown << ") not in the face colour";
}

// Whether each pane is on the screen: its caption and face show, not one colour (the bare
// screen where the window manager has not mapped the frame yet).
bool PanesShown(const std::vector<Shot>& shots)
{
    for (size_t i = 0; i < 4; ++i)
        if (shots[i].Colours() < 2) return false;
    return true;
}

// The panes once the program is idle, they are on the screen (unless the window manager is held
// back from mapping the frame) and they show the same twice in a row; empty when they do not
// settle within the bound.
std::vector<Shot> SettledPaneShots(HWND frame, HANDLE process, bool mapped = true)
{
    std::vector<Shot> last;
    std::vector<Shot> settled;
    WaitUntil(
        [&] {
            WaitForInputIdle(process, 5000);
            Sleep(200);
            std::vector<Shot> now = PaneShots(frame);
            if (!last.empty() && now == last && (!mapped || PanesShown(now))) settled = now;
            last = now;
            return !settled.empty();
        },
        20000);
    return settled;
}

// Whether none of the panes shows any more where it showed before: the window manager has
// taken the minimized frame off the screen.
bool PanesGoneFromScreen(const std::vector<Shot>& before)
{
    for (size_t i = 0; i < 4; ++i)
        if (ScreenAt(before[i].rect) == before[i]) return false;
    return true;
}

// Minimizes and restores the frame (a full repaint) and checks that each pane then shows what
// it showed before, where it showed it.
void ExpectSameAfterFullRepaint(HWND frame, HANDLE process, const std::vector<Shot>& before)
{
    const bool zoomed = IsZoomed(frame) != FALSE;
    ShowWindow(frame, SW_MINIMIZE);
    // The frame is iconic for the program at once, but off the screen only once the window
    // manager has iconified it; a restore asked for before that is lost to a late manager (the
    // frame stays iconified while the program counts it restored).
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(frame) && PanesGoneFromScreen(before); }, 10000))
        << "not minimized";
    ShowWindow(frame, SW_RESTORE);
    ASSERT_TRUE(WaitUntil([&] { return !IsIconic(frame) && (IsZoomed(frame) != FALSE) == zoomed; }, 10000))
        << "not restored";
    const std::vector<Shot> repainted = SettledPaneShots(frame, process);
    ASSERT_EQ(before.size(), repainted.size()) << "the panes did not settle after the restore";
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(before[i].pixels.empty()) << kPaneCaptions[i] << ": no such pane on screen";
        EXPECT_TRUE(EqualRect(&before[i].rect, &repainted[i].rect))
            << kPaneCaptions[i] << ": at " << Text(before[i].rect) << ", after the restore at "
            << Text(repainted[i].rect);
        EXPECT_EQ(0, before[i].Differing(repainted[i]))
            << kPaneCaptions[i] << ": pixels that differ from the full repaint";
    }
    ExpectStripsInFace(repainted[5], "after the restore");
    EXPECT_EQ(0, before[5].Differing(repainted[5])) << "splitter pixels that differ from the full repaint";
}

// Ends the program as the start dialog's Cancel does.
void CancelStart(RunningProgram& program)
{
    if (HWND start = testutil::WaitForDialog(program.pid, "スタート", 5000)) testutil::AnswerBox(start, IDCANCEL);
    if (program.WaitExit(10000) == -1) {
        EXPECT_NE(-1, program.Close()) << "the process did not end";
    }
}

}  // namespace

// A new user's first start under a window manager that places the frame late: each docking pane
// shows, with no input, what it shows once the frame was minimized and restored; the tool panel
// shows its buttons and labels, not a plain face.
TEST(PanePaintEndToEndTest, PanesPaintAtStartAsAfterFullRepaint)
{
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    FreshUserFolder fresh;
    // The pointer away from the panes, so that nothing in them answers to it.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);

    RunningProgram program;
    HeldWindowManager manager;
    ASSERT_TRUE(manager.Held()) << "the window manager of the display (KELVORA_TEST_WM_PID, set by run-test.sh) "
                                   "was not held back: nothing would come late";
    ASSERT_TRUE(program.Launch()) << "no frame window";
    HWND frame = program.frame;
    ASSERT_FALSE(SettledPaneShots(frame, program.guard.process, false).empty()) << "the panes did not settle";

    // The manager takes the frame over now; the frame moves when it does.
    RECT before = {};
    GetWindowRect(frame, &before);
    manager.Release();
    ASSERT_TRUE(WaitUntil(
        [&] {
            RECT now = {};
            GetWindowRect(frame, &now);
            return !EqualRect(&now, &before);
        },
        testutil::kProgramBound))
        << "the window manager did not take the frame over";
    const std::vector<Shot> atStart = SettledPaneShots(frame, program.guard.process);
    ASSERT_EQ(6u, atStart.size()) << "the panes did not settle after start";
    EXPECT_GT(atStart[4].Colours(), 1u) << "the tool panel is a plain face";
    ExpectStripsInFace(atStart[5], "at start");
    ExpectSameAfterFullRepaint(frame, program.guard.process, atStart);
    CancelStart(program);
}

// The panes shrink with the frame (restored from maximized to its normal size, as a window
// manager does when it places a frame late): what they keep shows as it was painted, the same as
// after a full repaint.
TEST(PanePaintEndToEndTest, PanesShrunkWithTheFrameKeepTheirFaces)
{
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    FreshUserFolder fresh;
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);

    RunningProgram program;
    ASSERT_TRUE(program.Launch()) << "no frame window";
    HWND frame = program.frame;
    ASSERT_FALSE(SettledPaneShots(frame, program.guard.process).empty()) << "the panes did not settle";
    ASSERT_TRUE(IsZoomed(frame)) << "a new user's frame starts maximized";

    ShowWindow(frame, SW_RESTORE);
    ASSERT_TRUE(WaitUntil([&] { return !IsZoomed(frame); }, 10000)) << "not restored to its normal size";
    const std::vector<Shot> shrunk = SettledPaneShots(frame, program.guard.process);
    ASSERT_EQ(6u, shrunk.size()) << "the panes did not settle after the frame shrank";
    EXPECT_GT(shrunk[4].Colours(), 1u) << "the tool panel is a plain face";
    ExpectStripsInFace(shrunk[5], "after the frame shrank");
    ExpectSameAfterFullRepaint(frame, program.guard.process, shrunk);
    CancelStart(program);
}

namespace {

// The controls of the pane's inner panel that show: visible and wholly inside the panel (a pane
// too small for its panel hides or cuts some of its buttons and choosers).
int ShownControls(HWND pane)
{
    HWND panel = GetWindow(pane, GW_CHILD);
    RECT inside = {};
    if (!panel || !GetWindowRect(panel, &inside)) return 0;
    int shown = 0;
    for (HWND c = GetWindow(panel, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT rc = {};
        RECT both = {};
        if (IsWindowVisible(c) && GetWindowRect(c, &rc) && IntersectRect(&both, &rc, &inside) && EqualRect(&both, &rc))
            ++shown;
    }
    return shown;
}

bool Floating(HWND pane) { return IsWindowVisible(pane) && !(GetWindowLongA(pane, GWL_STYLE) & WS_CHILD); }
bool Docked(HWND pane) { return IsWindowVisible(pane) && (GetWindowLongA(pane, GWL_STYLE) & WS_CHILD); }

}  // namespace

// Each command pane floated by a double click on its caption shows all its buttons and its
// chooser, and once docked again by a double click shows what it showed before, where it showed
// it, as do the other panes and the splitters.
TEST(PanePaintEndToEndTest, CommandPanesFloatedAndDockedAgainKeepTheirFaces)
{
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    FreshUserFolder fresh;
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);

    RunningProgram program;
    ASSERT_TRUE(program.Launch()) << "no frame window";
    HWND frame = program.frame;
    HWND start = testutil::WaitForDialog(program.pid, "スタート", 10000);
    ASSERT_NE(nullptr, start) << "no start dialog";
    testutil::AnswerBox(start, IDOK);
    ASSERT_TRUE(testutil::WaitGone(start, 10000)) << "the start dialog stays";
    ASSERT_NE(nullptr, testutil::FindDrawingView(frame, 10000)) << "no drawing window";

    for (const char* caption : {"コマンドメニュー", "コマンドメニュー２"}) {
        SCOPED_TRACE(caption);
        const std::vector<Shot> before = SettledPaneShots(frame, program.guard.process);
        ASSERT_EQ(6u, before.size()) << "the panes did not settle";
        HWND pane = FindPane(frame, caption);
        ASSERT_NE(nullptr, pane);
        const int docked = ShownControls(pane);
        EXPECT_GT(docked, 1) << "the docked pane shows no buttons";

        PostMessageA(pane, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
        ASSERT_TRUE(WaitUntil([pane] { return Floating(pane); }, 10000)) << "does not float";
        WaitForInputIdle(program.guard.process, 5000);
        EXPECT_EQ(docked, ShownControls(pane)) << "controls shown docked and floating";

        PostMessageA(pane, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
        ASSERT_TRUE(WaitUntil([pane] { return Docked(pane); }, 10000)) << "does not dock again";
        const std::vector<Shot> after = SettledPaneShots(frame, program.guard.process);
        ASSERT_EQ(before.size(), after.size()) << "the panes did not settle once docked again";
        for (size_t i = 0; i < 6; ++i) {
            const char* what = i < 4 ? kPaneCaptions[i] : i == 4 ? "the tool panel" : "the splitters";
            EXPECT_TRUE(EqualRect(&before[i].rect, &after[i].rect))
                << what << ": at " << Text(before[i].rect) << ", docked again at " << Text(after[i].rect);
            EXPECT_EQ(0, before[i].Differing(after[i])) << what << ": pixels that differ once docked again";
        }
    }
    // The drawing the start dialog made holds what was entered there: the close asks to save it.
    EXPECT_NE(-1, program.Close({{testutil::kSaveQuestion, IDNO}})) << "the process did not end";
}
