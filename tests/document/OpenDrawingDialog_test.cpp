// The drawing open dialog driven as a user drives it (names typed into the
// standard dialog, the thumbnail list opened with "一覧" and cells ticked) in
// each of its modes: open, placement, delete and external reference.
#include <algorithm>
#include <deque>
#include <functional>
#include <string>

#include "document/FileRoadFixture.h"

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include "common/MainWindows.h"
#include "core/MsgText.h"
#include "document/DocumentServices.h"
#include "document/DrawingFileDialogIds.h"
#include "document/FileList.h"
#include "document/FileListDlg.h"
#include "document/FileListDlgIds.h"
#include "document/OpenDrawing.h"
#include "document/OpenDrawingDialog.h"
#include "cmdhost/CmdExecutor.h"
#include "document/PageList.h"
#include "document/PictureDrawings.h"
#include "document/PlacementDb.h"
#include "engine/EngineSupport.h"

namespace {

using filetest::FileRoadFixture;
using picturetest::WritePictureDrawing;

// Steps run from a timer of the test thread while the dialogs run modally:
// each waits for a visible dialog of this thread with its title.
struct Step {
    std::string title;
    // Receives the window found for the title; acts post their closing commands rather than send
    // them, so the modal loop handling them resumes only after RunSteps has returned.
    std::function<void(HWND)> act;
};
// Consumed from the front by RunSteps, at most one step per timer tick; SetUp, TearDown and GiveUp
// each clear it so no step of one test or run can act on another's dialog.
std::deque<Step> g_steps;

// Walks the top-level windows of the "#32770" dialog class, skipping those of other threads and
// hidden ones, and returns the first whose caption equals title exactly, or null when there is
// none; a caption longer than 511 characters is cut by the buffer and never matches.
HWND VisibleDialog(const std::string& title) {
    for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w; w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
        if (GetWindowThreadProcessId(w, nullptr) != GetCurrentThreadId() || !IsWindowVisible(w)) continue;
        char text[512] = {};
        GetWindowTextA(w, text, sizeof text);
        if (title == text) return w;
    }
    return nullptr;
}

// Tick count when Run started or the last step ran; both 15-second limits in RunSteps are measured
// from it.
ULONGLONG g_stepSince = 0;
// Set only by GiveUp; Run resets it before the dialog and checks it after OpenDrawingDialog
// returns.
bool g_stepsTimedOut = false;

// A step whose dialog never comes (an unexpected box instead) ends every
// dialog of the thread, so that the test fails instead of hanging.
void GiveUp() {
    g_stepsTimedOut = true;
    g_steps.clear();
    // Each visible dialog of this thread gets a posted IDCANCEL rather than being destroyed, so
    // every nested modal loop unwinds through its own cancel handling, innermost and outer alike.
    for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w; w = FindWindowExA(nullptr, w, "#32770", nullptr))
        if (GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId() && IsWindowVisible(w))
            PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
}

// Timer procedure of a window-less timer, so it runs from whatever message loop dispatches on this
// thread, including the modal loops of the dialogs under test.
void CALLBACK RunSteps(HWND, UINT, UINT_PTR, DWORD) {
    if (g_steps.empty()) {
        // Nothing should stay open long after the last step.
        if (GetTickCount64() - g_stepSince > 15000) GiveUp();
        return;
    }
    // Only the front step is tried: steps run strictly in queue order, and a step waits for its
    // own dialog even while other dialogs of the thread are showing.
    HWND w = VisibleDialog(g_steps.front().title);
    if (!w) {
        if (GetTickCount64() - g_stepSince > 15000) GiveUp();
        return;
    }
    // Restarting the clock here gives every step its own 15 seconds, counted from the step before
    // it.
    g_stepSince = GetTickCount64();
    // The step is copied and popped before act runs, so a RunSteps re-entered from a message loop
    // inside act (the JWC test pumps messages there) takes the next step instead of running this
    // one twice.
    Step step = g_steps.front();
    g_steps.pop_front();
    step.act(w);
}

// The hook's child dialog of the standard dialog (the one with "一覧").
BOOL CALLBACK FindChild(HWND w, LPARAM l) {
    // Returning TRUE continues the enumeration past windows without the list button; the first
    // window that has it is stored through l and FALSE stops the walk.
    if (!GetDlgItem(w, IDC_OPEN_LIST)) return TRUE;
    *reinterpret_cast<HWND*>(l) = w;
    return FALSE;
}

// EnumChildWindows visits all descendants, so the hook's child dialog is found at any depth under
// the frame; the result stays null when no child holds IDC_OPEN_LIST.
HWND ChildOf(HWND frame) {
    HWND found = nullptr;
    EnumChildWindows(frame, FindChild, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The names go in both through CDM_SETCONTROLTEXT on cmb13 and straight into edt1, so whichever of
// the two ids the dialog uses for its name box holds them; posting IDOK then acts as the Open
// button. Several names are given quoted and space-separated, as in "\"a.tcf\" \"b.tcf\"".
void TypeAndOpen(HWND frame, const std::string& names) {
    SendMessageA(frame, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(names.c_str()));
    SetDlgItemTextA(frame, edt1, names.c_str());
    PostMessageA(frame, WM_COMMAND, IDOK, 0);
}

class OpenDialogTest : public FileRoadFixture {
protected:
    void SetUp() override {
        FileRoadFixture::SetUp();
        m_main = &testutil::SharedFrame();
        // The trailing backslash matters: QueueList waits for the list dialog by comparing its
        // caption with m_folder.
        m_folder = m_dir.Path();
        AppendBackslash(m_folder);
        // The tests type bare names such as "a.tcf" and expect the files of m_dir, so the drawing
        // folder is pointed at the temporary directory.
        CopyTextBounded(g_sysParam.ZUMENDIR, m_dir.Path().c_str());
        // A list of description and pattern pairs ended by an empty pair; sizeof filter includes
        // the literal's own final null, so the copy carries the closing double null. The first
        // pair matches both .tcf and .otcf, which is why the list test counts three files with
        // c.otcf added.
        static const char filter[] = "図面ファイル\0*.tcf;*.otcf\0すべて\0*.*\0\0";
        std::memcpy(g_sysParam.OpenFilter0, filter, sizeof filter);
        std::memcpy(g_sysParam.OpenFilter1, filter, sizeof filter);
        std::memcpy(g_sysParam.OpenFilter2, filter, sizeof filter);
        // The last arguments differ, 100 for a.tcf and 50 for b.tcf; the placement test tells
        // b.tcf's content by a line end x2 of 50.0.
        ASSERT_TRUE(WritePictureDrawing(m_dir.File("a.tcf"), RGB(255, 0, 0), 100));
        ASSERT_TRUE(WritePictureDrawing(m_dir.File("b.tcf"), RGB(0, 0, 255), 50));
        g_steps.clear();
    }
    void TearDown() override {
        // The placement database, its mark and the file list are reset here so that one test's
        // dialog state does not reach the next.
        g_steps.clear();
        FreePlacementDb();
        g_placementMark = nullptr;
        ClearFileList();
        FileRoadFixture::TearDown();
    }
    // Runs the dialog in a mode with the steps queued; the drawings' titles.
    void Run(int mode) {
        // Started before the dialog opens, so the first step also gets 15 seconds to find its
        // dialog.
        g_stepSince = GetTickCount64();
        g_stepsTimedOut = false;
        // A timer with no window is delivered by any message loop of this thread; that is what
        // lets steps act while OpenDrawingDialog blocks in its modal loops.
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, RunSteps);
        // Forgets the messages seen so far, so Posted only finds commands sent during this run.
        m_main->Clear();
        OpenDrawingDialog(m_frame, mode);
        // The timer is killed first so no leftover step acts after the dialog; Pump then delivers
        // what was posted during the dialog before the checks below read the results.
        KillTimer(nullptr, timer);
        Pump();
        EXPECT_FALSE(g_stepsTimedOut) << "a step never found its dialog";
    }
    // True when a WM_COMMAND whose low word is command reached m_main since the last Run; Pump
    // first flushes any still queued.
    bool Posted(WPARAM command) {
        Pump();
        for (const auto& m : m_main->Seen())
            if (m.msg == WM_COMMAND && LOWORD(m.wParam) == command) return true;
        return false;
    }
    // Clicks cell n of the list's grid.
    static void Tick(HWND list, int n) {
        // Index n maps to column n % columns and row n / columns, and the click lands 50 pixels
        // into that cell from its top-left corner; with 4 columns, n = 5 is column 1, row 1,
        // clicked at (kFileCellWidth + 50, kFileCellHeight + 50).
        int columns, rows;
        FileGridShape(columns, rows);
        SendMessageA(GetDlgItem(list, IDC_FILE_GRID), WM_LBUTTONDOWN, MK_LBUTTON,
                     MAKELPARAM(kFileCellWidth * (n % columns) + 50, kFileCellHeight * (n / columns) + 50));
    }
    // The list run from "一覧": ticks the named entries and presses OK.
    void QueueList(const std::string& openTitle, std::vector<std::string> names) {
        // First step: the list button must be enabled in the hook's child; the click is posted so
        // the list opens from the dialog's own loop after this step returns.
        g_steps.push_back({openTitle, [](HWND frame) {
                               HWND child = ChildOf(frame);
                               ASSERT_NE(child, nullptr);
                               EXPECT_TRUE(IsWindowEnabled(GetDlgItem(child, IDC_OPEN_LIST)));
                               PostMessageA(child, WM_COMMAND, IDC_OPEN_LIST, 0);
                           }});
        // Second step: the list's caption is the folder path, so it is awaited under m_folder.
        g_steps.push_back({m_folder, [names](HWND list) {
                               // Names are ticked in the order given; a name with no entry ticks
                               // nothing, and a name matching several entries ticks each of them.
                               for (const std::string& name : names)
                                   for (int n = 0; n < GetFileListCount(); ++n)
                                       if (GetFileNamePart(GetFileListEntryPath(n)) == name) Tick(list, n);
                               PostMessageA(list, WM_COMMAND, IDOK, 0);
                           }});
    }

    testutil::StandInFrame* m_main = nullptr;
    std::string m_folder;
};

TEST_F(OpenDialogTest, OpenModeOpensEveryChosenDrawing) {
    // The open-mode caption is taken from the message text table, so the test does not depend on
    // its wording.
    const std::string title = GetMsgText(5123);
    const int views = CountViews();
    g_steps.push_back({title, [](HWND frame) {
                           HWND child = ChildOf(frame);
                           ASSERT_NE(child, nullptr);
                           // Open mode shows the list, settings and preview controls of the child
                           // and hides the tab, edit and X ones; each failure reports the control
                           // id.
                           for (int id : {IDC_OPEN_LIST, IDC_OPEN_SETTINGS, IDC_OPEN_PREVIEW})
                               EXPECT_TRUE(IsWindowVisible(GetDlgItem(child, id))) << id;
                           for (int id : {IDC_OPEN_TAB, IDC_OPEN_EDIT, IDC_OPEN_X})
                               EXPECT_FALSE(IsWindowVisible(GetDlgItem(child, id))) << id;
                           // Two quoted names select two files, so two new views are expected, one
                           // bound to each file.
                           TypeAndOpen(frame, "\"a.tcf\" \"b.tcf\"");
                       }});
    Run(0);
    EXPECT_EQ(CountViews(), views + 2);
    EXPECT_EQ(ViewsBoundTo(m_dir.File("a.tcf")), 1);
    EXPECT_EQ(ViewsBoundTo(m_dir.File("b.tcf")), 1);

    // Cancelled: nothing opens and no list is left behind.
    g_steps.push_back({title, [](HWND frame) { PostMessageA(frame, WM_COMMAND, IDCANCEL, 0); }});
    // A second run on the same fixture: cancelling adds no view and leaves the file list empty.
    Run(0);
    EXPECT_EQ(CountViews(), views + 2);
    EXPECT_EQ(GetFileListCount(), 0);
}

// Once laid out, the dialog sits centred on its monitor, 100 pixels up but whole; the
// place holder of the standard controls is not shown and the "look in" label is not
// covered by the folder box.
TEST_F(OpenDialogTest, DialogSitsOnItsMonitorWithItsLabelsWhole) {
    g_steps.push_back({GetMsgText(5123), [](HWND frame) {
                           RECT r, monitor;
                           GetWindowRect(frame, &r);
                           MONITORINFO mi = {sizeof mi};
                           ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(frame, MONITOR_DEFAULTTONEAREST), &mi));
                           monitor = mi.rcMonitor;
                           const int h = r.bottom - r.top;
                           // Expected top is the monitor's vertical centre for this height, 100
                           // pixels up, clamped to the monitor top: with a monitor from 0 to 1080
                           // and h = 600 it is (1080 - 600) / 2 - 100 = 140; with h = 1000 it is
                           // -60, clamped to 0.
                           const long wantY = std::max<long>(monitor.top, (monitor.top + monitor.bottom - h) / 2 - 100);
                           // One pixel of slack absorbs the integer halving of both centres.
                           EXPECT_NEAR((r.left + r.right) / 2, (monitor.left + monitor.right) / 2, 1);
                           EXPECT_NEAR(r.top, wantY, 1);
                           EXPECT_FALSE(IsWindowVisible(GetDlgItem(ChildOf(frame), IDC_OPEN_PLACEHOLDER)));

                           HWND label = GetDlgItem(frame, stc4), box = GetDlgItem(frame, cmb2);
                           ASSERT_TRUE(label && box);
                           char text[128] = {};
                           GetWindowTextA(label, text, sizeof text);
                           RECT lr, br;
                           GetWindowRect(label, &lr);
                           GetWindowRect(box, &br);
                           HDC dc = GetDC(label);
                           // The text is measured in the label's own font, since its width depends
                           // on it; the previous font is selected back before the DC is released.
                           HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)));
                           SIZE extent = {};
                           GetTextExtentPoint32A(dc, text, lstrlenA(text), &extent);
                           SelectObject(dc, old);
                           ReleaseDC(label, dc);
                           // The caption's right end, the label's left plus the text width, must
                           // not pass the folder box's left edge.
                           EXPECT_LE(lr.left + extent.cx, br.left) << text;

                           // The Cancel button, owner-drawn with the OK button, paints its face.
                           HWND cancel = GetDlgItem(frame, IDCANCEL);
                           ASSERT_NE(nullptr, cancel);
                           EXPECT_EQ(BS_OWNERDRAW, GetWindowLongA(cancel, GWL_STYLE) & BS_TYPEMASK);
                           // The button is drawn into a 40 by 20 memory bitmap first filled with
                           // magenta, so any painting by the frame shows as a changed pixel.
                           HDC screen = GetDC(nullptr);
                           HDC mem = CreateCompatibleDC(screen);
                           HBITMAP bmp = CreateCompatibleBitmap(screen, 40, 20);
                           ReleaseDC(nullptr, screen);
                           HGDIOBJ oldBmp = SelectObject(mem, bmp);
                           RECT cell = {0, 0, 40, 20};
                           HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
                           FillRect(mem, &cell, magenta);
                           DeleteObject(magenta);
                           DRAWITEMSTRUCT item = {};
                           item.CtlType = ODT_BUTTON;
                           item.CtlID = IDCANCEL;
                           item.itemAction = ODA_DRAWENTIRE;
                           item.hwndItem = cancel;
                           item.hDC = mem;
                           item.rcItem = cell;
                           // A nonzero answer to WM_DRAWITEM sent to the frame means it handled
                           // the owner-drawn Cancel button itself.
                           EXPECT_NE(0, SendMessageA(frame, WM_DRAWITEM, IDCANCEL, reinterpret_cast<LPARAM>(&item)));
                           // The centre pixel (20, 10) no longer being magenta proves the face was
                           // drawn into the given DC and rectangle.
                           EXPECT_NE(RGB(255, 0, 255), GetPixel(mem, 20, 10)) << "the face is painted";
                           // The old bitmap is selected back before the bitmap and DC are deleted.
                           SelectObject(mem, oldBmp);
                           DeleteObject(bmp);
                           DeleteDC(mem);
                           PostMessageA(frame, WM_COMMAND, IDCANCEL, 0);
                       }});
    Run(0);
}

TEST_F(OpenDialogTest, ListChoiceOpensTheTickedDrawingsAlthoughTheDialogWasCancelled) {
    // A .otcf file beside the two .tcf files exercises both patterns of the first filter.
    ASSERT_TRUE(WritePictureDrawing(m_dir.File("c.otcf"), RGB(0, 255, 0)));
    const int views = CountViews();
    // No step confirms the standard dialog: the opening of both ticked files comes from the list
    // alone.
    QueueList(GetMsgText(5123), {"a.tcf", "c.otcf"});
    Run(0);
    EXPECT_EQ(CountViews(), views + 2);
    EXPECT_EQ(ViewsBoundTo(m_dir.File("a.tcf")), 1);
    EXPECT_EQ(ViewsBoundTo(m_dir.File("c.otcf")), 1);
    EXPECT_EQ(ViewsBoundTo(m_dir.File("b.tcf")), 0);
    // The list is emptied when the dialog finishes, as a cancelled dialog does in the open test.
    EXPECT_EQ(GetFileListCount(), 0) << "the list is cleared when the dialog finishes";

    // The list cancelled: back in the standard dialog, which is then cancelled too.
    g_steps.push_back({GetMsgText(5123), [](HWND frame) { PostMessageA(ChildOf(frame), WM_COMMAND, IDC_OPEN_LIST, 0); }});
    // The list shows every file matching the first filter's masks.
    g_steps.push_back({m_folder, [](HWND list) {
                           EXPECT_EQ(GetFileListCount(), 3) << "the first filter's masks";
                           PostMessageA(list, WM_COMMAND, IDCANCEL, 0);
                       }});
    g_steps.push_back({GetMsgText(5123), [](HWND frame) {
                           // After the list is cancelled the standard dialog is still up and the
                           // list has already been emptied.
                           EXPECT_EQ(GetFileListCount(), 0);
                           PostMessageA(frame, WM_COMMAND, IDCANCEL, 0);
                       }});
    Run(0);
    EXPECT_EQ(CountViews(), views + 2);
}

TEST_F(OpenDialogTest, PlacementLoadsTypedPiecesAndPutsTheAttributesBack) {
    HWND view = NewWindow();
    ASSERT_NE(view, nullptr);
    g_cadSystemTestHooks.quietAnswer = IDNO;
    const std::string bytes = testutil::ReadFileBytes(m_dir.File("a.tcf"));
    // bad.tcf holds the first half of a.tcf's bytes, a truncated drawing that fails to load.
    ASSERT_TRUE(testutil::WriteFileBytes(m_dir.File("bad.tcf"), bytes.substr(0, bytes.size() / 2)));

    // Typed pieces joined by "|" load in turn into the one database; the last
    // decides. (The standard dialog itself refuses "|" in a name: the pieces are
    // given here.)
    struct Piece {
        std::string typed;
        int result;
    } pieces[] = {
        {m_dir.File("a.tcf") + "|" + m_dir.File("b.tcf"), 1},
        {m_dir.File("bad.tcf") + "|" + m_dir.File("b.tcf"), 1},
        {m_dir.File("a.tcf") + "|" + m_dir.File("bad.tcf"), 0},
        {m_dir.File("b.tcf"), 1},
    };
    // Each row gives the expected result: in the second, bad.tcf fails but b.tcf loads after it,
    // so 1; in the third, a.tcf loads and then bad.tcf fails, so 0.
    for (const Piece& p : pieces) {
        testutil::BoxAnswerer errors(filetest::kErrorCaption);
        EXPECT_EQ(PlaceTypedDrawings(m_frame, p.typed.c_str()), p.result) << p.typed;
        // Only pieces whose load succeeded have a database worth reading.
        if (p.result != 1) continue;
        ElementRecord last = {};
        ASSERT_NE(MZioReadElement(nullptr, 0, &last, &g_placementDb), nullptr) << p.typed;
        // x2 of 50.0 is b.tcf's content (a.tcf was written with 100), so even after a.tcf loaded
        // first, b.tcf's content is what was read back.
        EXPECT_DOUBLE_EQ(last.line.x2, 50.0) << "the last piece is in the database: " << p.typed;
    }

    // Through the dialog: whether the load succeeds or fails, or comes from the list,
    // the engine's attributes changed meanwhile are put back.
    SystemAttributes before = {};
    ASSERT_TRUE(EsGET_SYS_ATR(&before));
    // before is captured by value; the color is shifted by 3 so any change is visible, and the
    // step calls this while the dialog is open.
    auto changeAttributes = [before] {
        SystemAttributes changed = before;
        changed.color = before.color + 3;
        EsSET_SYS_ATR(&changed);
    };
    struct Case {
        const char* typed;
        bool posted;
    } cases[] = {{"b.tcf", true}, {"bad.tcf", false}};
    // A successful load posts command 5950 to the main window and a failed one does not; in both
    // cases the color read after the run must equal the one before the dialog.
    for (const Case& c : cases) {
        std::string typed = c.typed;
        g_steps.push_back({"図面配置", [typed, changeAttributes](HWND frame) {
                               changeAttributes();
                               TypeAndOpen(frame, typed);
                           }});
        testutil::BoxAnswerer errors(filetest::kErrorCaption);
        Run(1);
        EXPECT_EQ(Posted(5950), c.posted) << c.typed;
        SystemAttributes after = {};
        EsGET_SYS_ATR(&after);
        EXPECT_EQ(after.color, before.color) << c.typed;
    }
    // This step changes the attributes but leaves the dialog open, so the QueueList steps after it
    // act on the same dialog under the same caption.
    g_steps.push_back({"図面配置", [changeAttributes](HWND) { changeAttributes(); }});
    QueueList("図面配置", {"a.tcf", "b.tcf"});
    Run(1);
    EXPECT_TRUE(Posted(5950));
    // Ticking a.tcf and then b.tcf leaves one element in the database, and it is b.tcf's.
    EXPECT_EQ(MZioGetElmNum(&g_placementDb), 1);
    ElementRecord rec = {};
    ASSERT_NE(MZioReadElement(nullptr, 0, &rec, &g_placementDb), nullptr);
    EXPECT_DOUBLE_EQ(rec.line.x2, 50.0) << "the single tick moved to b.tcf";
    SystemAttributes after = {};
    EsGET_SYS_ATR(&after);
    EXPECT_EQ(after.color, before.color);
}

TEST_F(OpenDialogTest, ExternalReferenceAddsEveryChosenFile) {
    // Freeing first gives a known base; rows is still read afterwards, and the checks count from
    // it.
    FreePageList();
    const int rows = g_pageListCount;
    g_steps.push_back({"外部参照", [](HWND frame) { TypeAndOpen(frame, "\"a.tcf\" \"b.tcf\""); }});
    Run(20);
    // Two typed names add two rows.
    EXPECT_EQ(g_pageListCount, rows + 2);
    QueueList("外部参照", {"b.tcf"});
    Run(20);
    ASSERT_EQ(g_pageListCount, rows + 3);
    // The row added from the list is last, at index rows + 2, and holds the full path of b.tcf.
    EXPECT_STREQ(GetPageListEntry(rows + 2)->fileName, m_dir.File("b.tcf").c_str());
    FreePageList();
}

TEST_F(OpenDialogTest, DeleteModeAsksAndSparesOpenDrawings) {
    ASSERT_TRUE(WritePictureDrawing(m_dir.File("c.tcf"), RGB(0, 255, 0)));
    // a.tcf is first opened in a window; the delete mode must then spare it although it is
    // selected.
    ASSERT_TRUE(OpenDrawingFile(m_frame, m_dir.File("a.tcf").c_str()));
    Pump();
    // The delete question is answered Yes through the test hook.
    g_cadSystemTestHooks.quietAnswer = IDYES;
    g_steps.push_back({"ﾌｧｲﾙ削除", [](HWND frame) { TypeAndOpen(frame, "\"a.tcf\" \"b.tcf\""); }});
    Run(10);
    EXPECT_EQ(GetFileAttributesA(m_dir.File("a.tcf").c_str()) != INVALID_FILE_ATTRIBUTES, true)
        << "a drawing shown in a window is not deleted";
    EXPECT_EQ(GetFileAttributesA(m_dir.File("b.tcf").c_str()), INVALID_FILE_ATTRIBUTES);
    // Answered No: kept.
    g_cadSystemTestHooks.quietAnswer = IDNO;
    // A single unquoted name; with the answer No the file is kept.
    g_steps.push_back({"ﾌｧｲﾙ削除", [](HWND frame) { TypeAndOpen(frame, "c.tcf"); }});
    Run(10);
    EXPECT_NE(GetFileAttributesA(m_dir.File("c.tcf").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace

namespace {

// A ".JWC" drawing selected in the list of the standard dialog: its head is
// read through the JWC import module's "GetJWCHead", and the preview shows
// the grey "no preview" picture.
TEST_F(OpenDialogTest, JwcSelectionReadsTheHeadThroughItsModule) {
    testutil::TempDir tableDir;
    const std::string table = tableDir.File("CadAppCmd.def");
    // A command table naming KvTestCmd.dll for the JWC type replaces the loaded one; it is
    // reloaded from its default place at the end.
    ASSERT_TRUE(testutil::WriteFileBytes(
        table, "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><CadAppCmd><CmdGroup><Jwc><dir>%EXECDIR%</dir><data>"
               "<item>JWC;JWC読込,5104,KvTestCmd.dll,</item></data></Jwc></CmdGroup></CadAppCmd>"));
    CCadAppCmd& commands = GetCadSystem().m_appCmd;
    ASSERT_EQ(commands.LoadDefFileFrom(table, false), 0);
    // The module stays loaded with its log while the dialog loads and frees it.
    HMODULE module = LoadLibraryA((testutil::ProgramFolder() + "\\KvTestCmd.dll").c_str());
    ASSERT_NE(module, nullptr);
    auto reset = reinterpret_cast<void(WINAPI*)()>(GetProcAddress(module, "KvTestReset"));
    auto log = reinterpret_cast<const char*(WINAPI*)()>(GetProcAddress(module, "KvTestLog"));
    ASSERT_TRUE(reset && log);
    // reset is called before the run, and log is read after it, so the log holds only the calls
    // made by this dialog.
    reset();
    ASSERT_TRUE(testutil::WriteFileBytes(m_dir.File("plan.JWC"), "JwwData."));
    // Only OpenFilter0 is replaced, and the run below is in mode 0; its single pattern leaves
    // plan.JWC as the only file shown.
    static const char filter[] = "JWC\0*.JWC\0\0";
    std::memcpy(g_sysParam.OpenFilter0, filter, sizeof filter);

    COLORREF shown = CLR_INVALID;
    g_steps.push_back({GetMsgText(5123), [&shown](HWND frame) {
                           // The shell view's list control is the standard dialog's file list;
                           // setting item 0 selected and focused stands for a user's click on
                           // plan.JWC.
                           HWND list = FindWindowExA(FindWindowExA(frame, nullptr, "SHELLDLL_DefView", nullptr),
                                                     nullptr, "SysListView32", nullptr);
                           ASSERT_NE(list, nullptr);
                           LVITEMA item = {};
                           item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
                           item.state = LVIS_SELECTED | LVIS_FOCUSED;
                           SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
                           // Pumping lets the selection notification reach the dialog's hook
                           // before the preview is read.
                           Pump();
                           HWND preview = GetDlgItem(ChildOf(frame), IDC_OPEN_PREVIEW);
                           // UpdateWindow paints the preview now, so GetPixel reads the new
                           // picture rather than the old one.
                           UpdateWindow(preview);
                           HDC dc = GetDC(preview);
                           shown = GetPixel(dc, 5, 5);
                           ReleaseDC(preview, dc);
                           PostMessageA(frame, WM_COMMAND, IDCANCEL, 0);
                       }});
    Run(0);
    // The log is copied into a std::string before FreeLibrary, while the module is still loaded.
    const std::string calls = log();
    FreeLibrary(module);
    // The test table's groups are dropped and the default table is loaded again for later tests.
    commands.m_groups.clear();
    commands.LoadDefFile();
    EXPECT_NE(calls.find("jwchead[" + m_dir.File("plan.JWC") + "]"), std::string::npos) << calls;
    EXPECT_EQ(shown, RGB(192, 192, 192)) << "the grey picture without a preview";
}

}  // namespace
