// The program as a new user meets it on a desktop with a window manager: each window a user
// opens, and every visible part of it painted. A part whose rectangle on the screen shows a
// single colour was not painted (or lost its paint to the window manager's first map).
#include "common/TestCommon.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "common/ProgramRun.h"
#include "common/ScreenCapture.h"
#include "core/SettingsFolders.h"
#include "engine/EngineDb.h"

using testutil::Ask;
using testutil::RunningProgram;
using testutil::WaitUntil;

namespace {

constexpr DWORD kShowWait = 15000;   // a window shows (or goes) within this
constexpr DWORD kPaintWait = 10000;  // a shown window is painted within this

// A new user: the user settings folder is moved aside while the test runs and put back after.
struct FreshUserFolder {
    std::string path = GetUserLocalAppDataDir(false);
    std::string aside = path + ".walk";
    FreshUserFolder()
    {
        testutil::DeleteTree(aside);
        MoveFileA(path.c_str(), aside.c_str());
    }
    ~FreshUserFolder()
    {
        testutil::DeleteTree(path);
        MoveFileA(aside.c_str(), path.c_str());
    }
};

std::string ClassOf(HWND w)
{
    char name[64] = "";
    GetClassNameA(w, name, sizeof name);
    return name;
}

std::string TextOf(HWND w)
{
    char text[256] = "";
    GetWindowTextA(w, text, sizeof text);
    return text;
}

// The part of a window that can be seen: its rectangle within the client areas of all its
// parents.
RECT SeenRect(HWND w)
{
    RECT seen = {};
    GetWindowRect(w, &seen);
    for (HWND p = GetAncestor(w, GA_PARENT); p && p != GetDesktopWindow(); p = GetAncestor(p, GA_PARENT)) {
        RECT client = {};
        GetClientRect(p, &client);
        MapWindowPoints(p, nullptr, reinterpret_cast<POINT*>(&client), 2);
        if (!IntersectRect(&seen, &seen, &client))
            return RECT{};
    }
    return seen;
}

// Windows with nothing to paint: a text field or label without text, frame or picture, and a
// panel that holds no item yet.
bool NothingToShow(HWND w)
{
    const std::string cls = ClassOf(w);
    const LONG style = GetWindowLongA(w, GWL_STYLE), ex = GetWindowLongA(w, GWL_EXSTYLE);
    const bool framed = (style & WS_BORDER) || (ex & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE));
    if (cls == "Static") {
        const LONG kind = style & SS_TYPEMASK;
        const bool drawn = kind == SS_BITMAP || kind == SS_ICON || kind == SS_ENHMETAFILE || kind == SS_ETCHEDHORZ ||
                           kind == SS_ETCHEDVERT || kind == SS_ETCHEDFRAME || kind == SS_BLACKFRAME ||
                           kind == SS_GRAYFRAME || kind == SS_WHITEFRAME || (style & SS_SUNKEN);
        return !drawn && !framed && TextOf(w).empty();
    }
    if (cls == "Edit")
        return !framed && TextOf(w).empty();
    return false;
}

// A code-page-932 text as UTF-8, for the test's report.
std::string Utf8(const std::string& text)
{
    std::vector<WCHAR> wide(text.size() + 1);
    const int n = MultiByteToWideChar(932, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    std::string out(text.size() * 3 + 1, '\0');
    const int m = n > 0 ? WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, &out[0], static_cast<int>(out.size()),
                                              nullptr, nullptr)
                        : 0;
    out.resize(m > 0 ? m - 1 : 0);
    return out;
}

std::string Describe(HWND w, const RECT& rc)
{
    char line[400];
    snprintf(line, sizeof line, "%s id %d \"%s\" at (%d,%d)-(%d,%d)", ClassOf(w).c_str(), GetDlgCtrlID(w),
             Utf8(TextOf(w)).c_str(), int(rc.left), int(rc.top), int(rc.right), int(rc.bottom));
    return line;
}

BOOL CALLBACK CollectVisible(HWND w, LPARAM l)
{
    if (IsWindowVisible(w))
        reinterpret_cast<std::vector<HWND>*>(l)->push_back(w);
    return TRUE;
}

// The visible parts of a window (itself and its children) whose seen rectangle holds one colour,
// or, when the screen was marked before, shows the mark anywhere: a part the program did not paint
// again since.
std::vector<std::string> BlankParts(HWND top, const std::vector<HWND>& empty, bool marked)
{
    std::vector<HWND> parts = {top};
    EnumChildWindows(top, CollectVisible, reinterpret_cast<LPARAM>(&parts));
    const testutil::ScreenCapture shot;
    std::vector<std::string> blank;
    for (HWND w : parts) {
        const RECT seen = SeenRect(w);
        if (IsRectEmpty(&seen) || NothingToShow(w))
            continue;
        bool allowed = false;
        for (HWND e : empty) allowed |= e == w && !GetWindow(w, GW_CHILD);
        if (!allowed && (!shot.HoldsSeveralColours(seen) || (marked && shot.MarkedPixels(seen) > 0)))
            blank.push_back(Describe(w, seen));
    }
    return blank;
}

// The screen's pixels in a rectangle once two captures a moment apart show the same; empty when
// the picture does not hold still within the bound.
std::vector<DWORD> StillPixels(const RECT& rc)
{
    const struct ScreenDc {
        HDC dc = GetDC(nullptr);
        ~ScreenDc() { ReleaseDC(nullptr, dc); }
    } screen;
    std::vector<DWORD> now;
    const bool still = testutil::WaitStill(
        [&] { return testutil::CopyPixels(screen.dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top); }, now,
        200, kPaintWait);
    return still ? now : std::vector<DWORD>();
}

bool AwaitsPaint(HWND w) { return GetUpdateRect(w, nullptr, FALSE) != 0; }

// The visible parts of a window (its client area and its children) whose picture on the screen
// changes when the whole window is painted anew: the screen showed an old picture of them, one
// the program did not paint again after their last change, or the program leaves part of them
// out of a full repaint. Each part counts the pixels outside its visible children. When the picture
// does not hold still or the repaint does not end, a part named so.
std::vector<std::string> StaleParts(HWND top)
{
    // The client area, as on the screen (a maximized window reaches past it by its border): the
    // caption and the border are the system's to paint.
    RECT rc = {};
    GetClientRect(top, &rc);
    MapWindowPoints(top, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (!IntersectRect(&rc, &rc, &screen))
        return {"the window, which is off the screen"};
    const std::vector<DWORD> before = StillPixels(rc);
    std::vector<HWND> parts = {top};
    EnumChildWindows(top, CollectVisible, reinterpret_cast<LPARAM>(&parts));
    // Marked over first: the screen takes a window's picture only where the program paints it
    // now, so what the program leaves out of the repaint shows the mark.
    if (!testutil::MarkDesktop())
        return {"the window, as the screen keeps no painting over windows"};
    if (!RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW))
        return {"the window, which takes no repaint"};
    if (!WaitUntil([&] { return std::none_of(parts.begin(), parts.end(), AwaitsPaint); }, kPaintWait))
        return {"the window, whose repaint is not done"};
    const std::vector<DWORD> after = StillPixels(rc);
    if (before.empty() || after.empty() || before.size() != after.size())
        return {"the window, whose picture does not hold still"};
    const int width = rc.right - rc.left;
    std::vector<std::string> stale;
    for (HWND w : parts) {
        const RECT seen = SeenRect(w);
        std::vector<RECT> children;
        for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (IsWindowVisible(c))
                children.push_back(SeenRect(c));
        int changed = 0;
        for (LONG y = (std::max)(seen.top, rc.top); y < (std::min)(seen.bottom, rc.bottom); ++y)
            for (LONG x = (std::max)(seen.left, rc.left); x < (std::min)(seen.right, rc.right); ++x) {
                const POINT at = {x, y};
                const size_t i = size_t(y - rc.top) * width + (x - rc.left);
                changed += before[i] != after[i] && std::none_of(children.begin(), children.end(), [&](const RECT& c) {
                               return PtInRect(&c, at) != 0;
                           });
            }
        if (changed)
            stale.push_back(Describe(w, seen) + ": " + std::to_string(changed) + " pixels changed");
    }
    return stale;
}

// The program under test with what the checks need to know of it.
struct Walk {
    RunningProgram program;
    HWND view = nullptr;

    HWND Frame() const { return program.frame; }
    HWND Pane(int which) const { return reinterpret_cast<HWND>(Ask(program.frame, CWM_GET_PANE_WINDOW, which)); }

    // Waits until the window shows and all of its visible parts are painted; the parts that
    // stay blank are reported as failures of the window named. With `marked`, the screen was
    // painted in the mark colour before the change that showed the window: what still shows it
    // was not painted again.
    void ExpectPainted(HWND top, const std::string& what, bool marked = false) const
    {
        const std::string name = Utf8(what);
        ASSERT_TRUE(top && WaitUntil([top] { return IsWindowVisible(top) != 0; }, kShowWait)) << name << " shows";
        // The application panel is empty while no command shows a box in it.
        const std::vector<HWND> empty = {Pane(2)};
        std::vector<std::string> blank;
        WaitUntil([&] { return (blank = BlankParts(top, empty, marked)).empty(); }, kPaintWait);
        for (const std::string& part : blank) ADD_FAILURE() << name << ": blank " << part;
    }
};

// A visible top-level window of the process with the class (and the caption, when given).
HWND FindTopLevel(DWORD pid, const char* cls, const char* caption = nullptr)
{
    for (HWND w = FindWindowExA(nullptr, nullptr, cls, nullptr); w; w = FindWindowExA(nullptr, w, cls, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w) && (!caption || TextOf(w) == caption))
            return w;
    }
    return nullptr;
}

HWND WaitForTopLevel(DWORD pid, const char* cls, const char* caption = nullptr)
{
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindTopLevel(pid, cls, caption)) != nullptr; }, kShowWait);
    return found;
}

bool WaitHidden(HWND w)
{
    return WaitUntil([w] { return !IsWindow(w) || !IsWindowVisible(w); }, kShowWait);
}

void PostKey(HWND w, WPARAM vk)
{
    PostMessageA(w, WM_KEYDOWN, vk, 0);
    PostMessageA(w, WM_KEYUP, vk, 0xC0000000);
}

// A click as a user makes it: the pointer on the window first, then the button.
void Click(HWND w, POINT client)
{
    POINT screen = client;
    ClientToScreen(w, &screen);
    SetCursorPos(screen.x, screen.y);
    PostMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
}

POINT Middle(HWND w)
{
    RECT rc = {};
    GetClientRect(w, &rc);
    return POINT{rc.right / 2, rc.bottom / 2};
}

// A drawing with one line, for the open dialog's preview and thumbnail list.
bool WriteDrawing(const std::string& path)
{
    DrawingDb db{};
    MZioCreateDB(&db);
    bool ok = false;
    if (PageInfo* info = MZioGetDbInfoPtr(0, &db)) {
        info->drawing.extentX = info->drawing.paperWidth = 420;
        info->drawing.extentY = info->drawing.paperHeight = 297;
        info->drawing.scale = 1.0;
        info->drawing.originMode = 1;
        ElementRecord line;
        std::memset(&line, 0, sizeof line);
        line.type = ELT_LINE;
        line.style.color = 4;
        line.line.x1 = 60;
        line.line.y1 = 60;
        line.line.x2 = 360;
        line.line.y2 = 240;
        int flags = 0;
        ok = MZioAppendElement(&line, &db) && MZioSaveFileOfCWX(path.c_str(), &db, &flags) == 1;
    }
    MZioDeleteDB(&db);
    return ok;
}

// A modal dialog opened by a command posted to a window of the program, closed with Cancel.
struct DialogCase {
    const char* what;
    int pane;  // the window the command goes to: -1 the frame, else the pane window of CWM_GET_PANE_WINDOW
    int command;
    const char* caption;
};

const DialogCase kDialogs[] = {
    {"the new-drawing dialog", -1, 4000, "新規図面を開く（各種設定後 [OK] ｸﾘｯｸしてください。）"},
    {"the page manager", -1, 4037, "ページ管理（指定後 [OK] ｸﾘｯｸしてください。）"},
    {"the page settings dialog", -1, 4038, "ページ情報設定"},
    {"the layer manager", 1, 3310, "レイヤ選択（指定後 [OK] ｸﾘｯｸしてください。）"},
    {"the add-layer dialog", 1, 3315, "レイヤ追加（指定後 [OK] ｸﾘｯｸしてください。）"},
    {"the yes/no/cancel question", -1, 39912, "確認 ?"},
};

// A window that a command shows and the same command hides again.
struct ToggleCase {
    const char* what;
    int command;
    const char* cls;
};

const ToggleCase kToggles[] = {
    {"the loupe", 3049, "#ROUPEVIEW#"},
    {"the layout view", 3047, "#LAYOUTVIEW#"},
};

const char* const kPanes[] = {"コマンドメニュー", "コマンドメニュー２", "基本操作", "作図メニュー"};

struct Search {
    const char* cls;   // null: any class
    const char* text;  // null: any text
    HWND found;
};

BOOL CALLBACK MatchChild(HWND w, LPARAM l)
{
    auto* s = reinterpret_cast<Search*>(l);
    if ((!s->cls || ClassOf(w) == s->cls) && (!s->text || TextOf(w) == s->text)) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}

// A window inside the parent with the class and the text, each when given.
HWND FindChild(HWND parent, const char* cls, const char* text)
{
    Search search = {cls, text, nullptr};
    EnumChildWindows(parent, MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool IsChild(HWND w) { return (GetWindowLongA(w, GWL_STYLE) & WS_CHILD) != 0; }

}  // namespace

// A new user's first start, then each window of the program opened the way a user opens it:
// every visible part of each is painted.
TEST(WalkEndToEnd, EveryWindowPaintsUnderTheWindowManager)
{
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    FreshUserFolder user;
    testutil::TempDir dir;
    ASSERT_TRUE(WriteDrawing(dir.File("walk.tcf")));
    Walk walk;
    ASSERT_TRUE(walk.program.Launch()) << "no frame window";
    const HWND frame = walk.Frame();
    const DWORD pid = walk.program.pid;

    // The start dialog, answered with a new drawing.
    {
        HWND start = testutil::WaitForDialog(pid, "スタート", kShowWait);
        walk.ExpectPainted(start, "the start dialog");
        testutil::AnswerBox(start, IDOK);
    }
    walk.view = testutil::FindDrawingView(frame, kShowWait);
    ASSERT_NE(nullptr, walk.view);

    // The frame, maximized at a new user's first start, restored and maximized again.
    walk.ExpectPainted(frame, "the maximized frame");
    const struct {
        const char* what;
        WPARAM command;
        bool zoomed;
    } sizes[] = {{"the restored frame", SC_RESTORE, false}, {"the maximized frame", SC_MAXIMIZE, true}};
    // The pointer off the frame: the view draws its cross-hair where the pointer is, and a full
    // repaint takes it away until the pointer moves again.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    for (const auto& s : sizes) {
        // What the screen showed before the change would pass for painted parts: it is marked over.
        ASSERT_TRUE(testutil::MarkDesktop()) << "the screen keeps no painting over windows";
        PostMessageA(frame, WM_SYSCOMMAND, s.command, 0);
        ASSERT_TRUE(WaitUntil([&] { return (IsZoomed(frame) != 0) == s.zoomed; }, kShowWait)) << s.what;
        walk.ExpectPainted(frame, s.what, true);
        // A part that kept its picture from before the change (the screen keeps a window's
        // picture and shows it again after a resize) shows a new one when painted anew.
        for (const std::string& part : StaleParts(frame))
            ADD_FAILURE() << s.what << ": not painted anew, " << part;
    }

    // Each docking pane floating (a double click on its caption), then docked again.
    for (const char* caption : kPanes) {
        const std::string what = std::string("the pane ") + caption;
        SCOPED_TRACE(Utf8(what));
        HWND pane = FindChild(frame, "KvDockPane", caption);
        ASSERT_NE(nullptr, pane);
        PostMessageA(pane, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
        ASSERT_TRUE(WaitUntil([pane] { return !IsChild(pane) && IsWindowVisible(pane); }, kShowWait)) << "floats";
        walk.ExpectPainted(pane, what + " floating");
        PostMessageA(pane, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
        ASSERT_TRUE(WaitUntil([pane] { return IsChild(pane) && IsWindowVisible(pane); }, kShowWait)) << "docks";
    }
    walk.ExpectPainted(frame, "the frame with its panes docked again");

    // Drawing windows: a second window on the drawing, the two side by side.
    PostMessageA(frame, WM_COMMAND, 1203, 0);
    PostMessageA(frame, WM_COMMAND, 1201, 0);
    HWND client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
    ASSERT_TRUE(WaitUntil(
        [client] {
            int n = 0;
            for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) n += IsWindowVisible(c) != 0;
            return n == 2;
        },
        kShowWait));
    walk.ExpectPainted(frame, "two drawing windows side by side");

    // A parameter box docked in "作図メニュー", and the calculator of its numeric field.
    {
        HWND panel = walk.Pane(2);
        PostMessageA(frame, WM_COMMAND, 39901, 0);
        ASSERT_TRUE(WaitUntil([panel] { return IsWindow(GetDlgItem(panel, 9)); }, kShowWait)) << "the docked box";
        walk.ExpectPainted(frame, "the frame with a docked box");
        HWND number = GetDlgItem(panel, 3);
        Click(number, POINT{5, 5});
        HWND calc = WaitForTopLevel(pid, "DENTAKU");
        walk.ExpectPainted(calc, "the calculator");
        PostKey(calc, VK_ESCAPE);
        EXPECT_TRUE(WaitHidden(calc)) << "the calculator closes";
        HWND cancel = GetDlgItem(panel, 1);
        Click(cancel, POINT{10, 5});
        EXPECT_TRUE(WaitHidden(cancel)) << "the box command ends";
    }

    // A parameter box floating over the drawing area.
    {
        PostMessageA(frame, WM_COMMAND, 39902, 0);
        HWND box = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (HWND c = GetWindow(frame, GW_CHILD); c && !box; c = GetWindow(c, GW_HWNDNEXT))
                    if (ClassOf(c) == "#32770" && IsWindowVisible(c) && GetDlgItem(c, 9))
                        box = c;
                return box != nullptr;
            },
            kShowWait))
            << "the floating box";
        walk.ExpectPainted(box, "the floating box");
        HWND cancel = GetDlgItem(box, 1);
        Click(cancel, POINT{10, 5});
        EXPECT_TRUE(WaitHidden(box)) << "the box command ends";
    }

    // The right-click popup in the line command.
    {
        walk.view = testutil::FindDrawingView(frame, kShowWait);
        SetForegroundWindow(frame);
        PostMessageA(frame, WM_COMMAND, 5101, 0);
        const POINT at = Middle(walk.view);
        POINT screen = at;
        ClientToScreen(walk.view, &screen);
        SetCursorPos(screen.x, screen.y);
        HWND popup = nullptr;
        // The popup answers once the command waits: the click is repeated until it shows.
        WaitUntil(
            [&] {
                PostMessageA(walk.view, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
                PostMessageA(walk.view, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
                PostMessageA(walk.view, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
                return WaitUntil([&] { return (popup = FindTopLevel(pid, "MyRPitem")) != nullptr; }, 1000);
            },
            kShowWait);
        walk.ExpectPainted(popup, "the right-click popup");
        PostKey(popup, VK_ESCAPE);
        EXPECT_TRUE(WaitHidden(popup)) << "the right-click popup closes";
        PostKey(walk.view, VK_ESCAPE);
        Sleep(300);
        PostKey(walk.view, VK_ESCAPE);
        EXPECT_EQ(0, testutil::AskUntil(frame, CWM_GET_RUNNING_CMD, 0)) << "the line command ends";
    }

    // Dialogs that a command opens, each closed with Cancel.
    for (const DialogCase& d : kDialogs) {
        HWND target = d.pane < 0 ? frame : walk.Pane(d.pane);
        PostMessageA(target, WM_COMMAND, d.command, 0);
        HWND dlg = testutil::WaitForDialog(pid, d.caption, kShowWait);
        walk.ExpectPainted(dlg, d.what);
        if (!dlg)
            continue;
        testutil::PressButton(dlg, IDCANCEL);
        EXPECT_TRUE(WaitHidden(dlg)) << d.what << " closes";
    }

    // The settings sheet, each of its pages.
    {
        PostMessageA(frame, WM_COMMAND, 1229, 0);
        HWND sheet = testutil::WaitForDialog(pid, "環境設定", kShowWait);
        walk.ExpectPainted(sheet, "the settings sheet");
        ASSERT_NE(nullptr, sheet);
        HWND tabs = FindWindowExA(sheet, nullptr, "SysTabControl32", nullptr);
        const int pages = tabs ? static_cast<int>(Ask(tabs, 0x1304 /* TCM_GETITEMCOUNT */)) : 0;
        EXPECT_EQ(10, pages);
        for (int i = 1; i < pages; ++i) {
            Ask(sheet, WM_USER + 101 /* PSM_SETCURSEL */, i, 0);
            EXPECT_EQ(i, Ask(tabs, 0x130B /* TCM_GETCURSEL */)) << "page " << i + 1 << " chosen";
            walk.ExpectPainted(sheet, "the settings sheet, page " + std::to_string(i + 1));
        }
        testutil::PressButton(sheet, IDCANCEL);
        EXPECT_TRUE(WaitHidden(sheet)) << "the settings sheet closes";
    }

    // The open dialog, in the folder of a drawing, and its thumbnail list.
    {
        PostMessageA(frame, WM_COMMAND, 4001, 0);
        HWND open = testutil::WaitForDialog(pid, "ファイルを開く（各種設定後 [開く(O)] ｸﾘｯｸしてください。）", kShowWait);
        ASSERT_NE(nullptr, open) << "the open dialog";
        // To the folder of the drawing: its path typed into the name field and Enter.
        HWND name = GetDlgItem(open, 0x47c);  // the file name field
        HWND nameEdit = name ? FindChild(name, "Edit", nullptr) : nullptr;
        ASSERT_NE(nullptr, nameEdit);
        Ask(nameEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(dir.Path().c_str()));
        testutil::PressButton(open, IDOK);
        EXPECT_TRUE(WaitUntil([&] { return TextOf(nameEdit).empty(); }, kShowWait))
            << "the open dialog takes the folder";
        walk.ExpectPainted(open, "the open dialog");
        HWND listButton = FindChild(open, "Button", "一覧");
        ASSERT_NE(nullptr, listButton) << "the open dialog's list button";
        PostMessageA(GetParent(listButton), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(listButton), BN_CLICKED),
                     reinterpret_cast<LPARAM>(listButton));
        HWND list = testutil::WaitForDialogWhere(
            pid, [open](HWND w) { return w != open && GetWindow(w, GW_OWNER) == open; }, kShowWait);
        walk.ExpectPainted(list, "the thumbnail list");
        if (list) {
            testutil::PressButton(list, IDCANCEL);
            EXPECT_TRUE(WaitHidden(list)) << "the thumbnail list closes";
        }
        testutil::PressButton(open, IDCANCEL);
        EXPECT_TRUE(WaitHidden(open)) << "the open dialog closes";
    }

    // The loupe and the layout view, each shown and hidden by its command.
    for (const ToggleCase& t : kToggles) {
        walk.view = testutil::FindDrawingView(frame, kShowWait);
        POINT at = Middle(walk.view);
        ClientToScreen(walk.view, &at);
        SetCursorPos(at.x, at.y);
        PostMessageA(frame, WM_COMMAND, t.command, 0);
        HWND w = WaitForTopLevel(pid, t.cls);
        walk.ExpectPainted(w, t.what);
        PostMessageA(frame, WM_COMMAND, t.command, 0);
        EXPECT_TRUE(WaitHidden(w)) << t.what << " hides";
    }

    // The drawing the start dialog made holds what was entered there: the close asks to save it.
    EXPECT_NE(-1, walk.program.Close({{testutil::kSaveQuestion, IDNO}})) << "the process did not end";
}
