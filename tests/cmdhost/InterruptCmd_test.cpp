#include "common/TestCommon.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "cmdhost/CadInterruptCmd.h"
#include "cmdhost/CadIntHelp.h"
#include "cmdhost/CadSysCmd.h"
#include "cmdhost/HostInterface.h"
#include "cmdhost/InterruptCmdRun.h"
#include "cmdhost/MemoFileDeletion.h"
#include "cmdhost/InterruptFixture.h"
#include "common/MainWindows.h"
#include "core/CadSystem.h"
#include "core/MsgText.h"
#include "core/ProfileAccess.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"
#include "document/OpenDrawing.h"
#include "engine/EngineDb.h"
#include "pbox/PBoxTable.h"
#include "platform/Handles.h"
#include "view/LayerTiles.h"
#include "view/ViewFixture.h"
#include "view/ViewList.h"

namespace {

using cmdhosttest::kRaiseClick;

class InterruptCmdTest : public cmdhosttest::InterruptFixture {};

// Every interrupt command of the table that collects no input, sent while a module
// command waits: what it does, and that the wait goes on with its mask and the
// module's bytes of the request untouched until the click.
TEST_F(InterruptCmdTest, CommandsRunWhileACommandWaits) {
    HWND view = NewWindow();
    ASSERT_NE(view, nullptr);
    PDBINFO* r = GetViewInfo(view);
    ASSERT_NE(r, nullptr);
    const INT32 mask = PEV_LDOWN | PEV_ESC;
    g_sysParam.HELPFILE[0] = '\0';
    const int msgFg = g_sysParam.MsgFg;
    size_t helpNames = 0;
    std::unique_ptr<testutil::BoxAnswerer> sheetCloser;  // confirms the settings sheet of 1229
    std::unique_ptr<testutil::BoxAnswerer> noRaster;     // 1320 on a drawing without raster image

    struct Case {
        int id;
        std::function<void()> before;
        std::function<void()> check;
    } cases[] = {
        {1204, nullptr, [&] { EXPECT_EQ(m_main->Count(CWM_VIEW_FIT_PAPER), 1); }},
        {1208, nullptr, [&] { EXPECT_EQ(m_main->Count(CWM_DB_REDO), 1); }},
        {1209, nullptr, [&] { EXPECT_EQ(m_main->Count(CWM_DB_UNDO), 1); }},
        {1212, [&] { helpNames = g_intHelp.Names().size(); },
         [&] { EXPECT_EQ(g_intHelp.Names().size(), helpNames); }},  // no help file configured
        {1214, nullptr, nullptr},
        {1218, nullptr, nullptr},
        {1331, nullptr, nullptr},
        {1215, nullptr, [&] { EXPECT_EQ(g_sysParam.LMsFg, 0x08); }},
        {1216, nullptr, [&] { EXPECT_TRUE(g_sysParam.LMsFg == 0x01 || g_sysParam.LMsFg == 0x60) << g_sysParam.LMsFg; }},
        // All snaps on: bit 0x01 is kept as its two parts 0x20 and 0x40, as the tool panel shows it.
        {1217, nullptr, [&] { EXPECT_EQ(g_sysParam.LMsFg, 0xFE); }},
        {1219, [&] { g_pboxHasEnter = 0; }, nullptr},  // no Enter item: nothing
        {1225, nullptr, [&] { EXPECT_EQ(m_main->Count(CWM_LAYOUT_TOGGLE), 1); }},
        {1229, [&] { sheetCloser.reset(new testutil::BoxAnswerer("環境設定")); },
         [&] {
             EXPECT_FALSE(sheetCloser->Texts().empty()) << "the settings sheet showed";
             sheetCloser.reset();
         }},
        {1230, [&] { r->tilesMode = 0; }, [&] { EXPECT_NE(r->tilesMode, 0); ToggleLayerTiles(view); }},
        {1234, nullptr, [&] { EXPECT_EQ(m_main->Count(CWM_LOUPE_TOGGLE), 1); }},
        {1302, nullptr, [&] { EXPECT_NE(g_sysParam.MsgFg, msgFg); }},
        {1303, nullptr, nullptr},
        {1307, nullptr, nullptr},
        {1313, [&] { SetMemoDialogForTest([](OPENFILENAMEA*) -> BOOL { return FALSE; }); },
         [&] { SetMemoDialogForTest(nullptr); }},
        {1315, [&] { r->displayMode = 3; }, [&] { EXPECT_EQ(r->displayMode, 1); }},
        {1316, nullptr, [&] { EXPECT_EQ(r->displayMode, 2); }},
        {1317, nullptr, [&] { EXPECT_EQ(r->displayMode, 3); }},
        {1320, [&] { noRaster.reset(new testutil::BoxAnswerer("Error!")); }, nullptr},
        {1333, [&] {
             r->curSlot = 0;
             r->slot0 = ViewSlot{1, 2, 3};
             r->prevSlot0 = ViewSlot{4, 5, 6};
         },
         [&] {
             EXPECT_EQ(r->slot0.ox, 4);
             EXPECT_EQ(r->slot0.scale, 6);
             EXPECT_EQ(r->prevSlot0.ox, 1);
         }},
        {1334, [&] { r->slot0 = ViewSlot{1, 2, 3}; }, [&] { EXPECT_EQ(r->slot0.scale, 3); }},  // no elements: no zoom
        {1335, nullptr, nullptr},
        {1351, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        if (c.before) c.before();
        m_main->Clear();
        CmdWaitRequest req;
        const LRESULT waited = RunDuringWait(c.id, mask, req);
        EXPECT_EQ(m_lastResult, 1) << c.id;
        EXPECT_EQ(waited, PEV_LDOWN) << c.id << ": the wait ended before the click";
        EXPECT_EQ(g_cmdEvent.mask, mask) << c.id;
        EXPECT_TRUE(BytesIntact(req)) << c.id;
        EXPECT_EQ(m_main->Count(CWM_CMD_STATE), 2) << c.id;
        if (c.check) c.check();
    }
}

// Commands that hand the waiting command an event: the wait answers with it.
TEST_F(InterruptCmdTest, CommandsThatRaiseEventsEndTheWaitWithThem) {
    HWND view = NewWindow();
    ASSERT_NE(view, nullptr);
    g_pboxHasEnter = 1;
    g_pboxEnterId = 77;
    struct Case {
        int id;
        INT32 mask;
        LRESULT result;
    } cases[] = {
        {1211, PEV_ESC | PEV_LDOWN, PEV_ESC},
        {1219, PEV_PBOX | PEV_LDOWN, PEV_PBOX},
        {1306, PEV_PARASAVE | PEV_LDOWN, PEV_PARASAVE},
        {1314, PEV_REDRAW | PEV_TRACK | PEV_LDOWN, PEV_REDRAW},  // the wait reports a redraw to a tracking command
        {1305, PEV_LDOWN, 0},  // abort: the command must end
    };
    for (const Case& c : cases) {
        CmdWaitRequest req;
        EXPECT_EQ(RunDuringWait(c.id, c.mask, req), c.result) << c.id;
        EXPECT_EQ(m_lastResult, 1) << c.id;
        if (c.id == 1219) {
            EXPECT_EQ(req.itemKind, 1);
            EXPECT_EQ(req.itemId, 77);
        }
    }
    g_pboxHasEnter = 0;
    g_pboxEnterId = 0;
}

// Ids that name no interrupt command are left to the frame's later handlers (0),
// among them 1299, which would name a 40th entry of the 39-entry command stack.
TEST_F(InterruptCmdTest, IdsWithoutCommandAreNotHandled) {
    for (int id : {1202, 1207, 1240, 1299, 1330, 1349, 1352, 1500}) {
        m_main->Clear();
        EXPECT_EQ(Run(id), 0) << id;
        EXPECT_EQ(m_main->Count(CWM_CMD_STATE), 2) << id;
    }
}

// Without a drawing the commands that need one change nothing and report handled.
TEST_F(InterruptCmdTest, CommandsWithoutADrawingDoNothing) {
    for (int id : {1203, 1213, 1225, 1234, 1315, 1333, 1334}) {
        m_main->Clear();
        EXPECT_EQ(Run(id), 1) << id;
        EXPECT_EQ(GetActiveView(), nullptr) << id;
        EXPECT_EQ(m_main->Count(CWM_LAYOUT_TOGGLE) + m_main->Count(CWM_LOUPE_TOGGLE), 0) << id;
    }
}

// Window arrangement: 1201 tiles the drawing windows side by side, 1200 cascades them.
TEST_F(InterruptCmdTest, WindowsAreTiledAndCascaded) {
    HWND a = NewWindow();
    HWND b = NewWindow();
    ASSERT_TRUE(a && b);
    ASSERT_EQ(Run(1201), 1);
    RECT ra = FrameRect(a), rb = FrameRect(b), both;
    EXPECT_FALSE(IntersectRect(&both, &ra, &rb));
    ASSERT_EQ(Run(1200), 1);
    ra = FrameRect(a);
    rb = FrameRect(b);
    EXPECT_TRUE(IntersectRect(&both, &ra, &rb));
    EXPECT_NE(ra.left, rb.left);
    EXPECT_NE(ra.top, rb.top);
}

// A new window on a drawing uses the same engine database as its source (one
// block, by pointer), so a change made through one view is seen through the other,
// and the database outlives the first view that closes.
TEST_F(InterruptCmdTest, NewWindowSharesTheDrawing) {
    HWND source = NewWindow();
    ASSERT_NE(source, nullptr);
    PDBINFO* sr = GetViewInfo(source);
    sr->tilesMode = 1;
    const std::string untitled = Caption(source);
    ASSERT_EQ(Run(1213), 1);
    HWND second = GetActiveView();
    ASSERT_NE(second, source);
    PDBINFO* nr = GetViewInfo(second);
    ASSERT_NE(nr, nullptr);
    EXPECT_EQ(nr->pDb, sr->pDb);
    EXPECT_EQ(nr->hDbBlock, sr->hDbBlock);
    EXPECT_EQ(nr->drawingId, sr->drawingId);
    EXPECT_EQ(nr->shared, 1);
    EXPECT_EQ(sr->shared, 1);
    EXPECT_EQ(nr->viewNo, 2);
    EXPECT_EQ(nr->tilesMode, 1);  // 1213 keeps the source's tiles flag
    EXPECT_EQ(Caption(second), untitled + " : 2");
    EXPECT_EQ(Caption(source), untitled + " : 1");

    ASSERT_EQ(Run(1203), 1);
    HWND third = GetActiveView();
    PDBINFO* tr = GetViewInfo(third);
    ASSERT_NE(tr, nullptr);
    EXPECT_EQ(tr->pDb, sr->pDb);
    EXPECT_EQ(tr->viewNo, 3);
    EXPECT_EQ(tr->tilesMode, 0);  // 1203 switches the tiles off
    sr->tilesMode = 0;

    // An element added through one view is in the drawing of the others.
    ElementRecord line = {};
    line.type = ELT_LINE;
    line.line.x2 = 10.0;
    ASSERT_NE(MZioAppendElement(&line, tr->pDb), nullptr);
    EXPECT_EQ(MZioGetElmNum(sr->pDb), 1);

    // Closing two views leaves the drawing to the last one.
    DrawingDb* db = sr->pDb;
    SendMessageA(GetParent(source), WM_CLOSE, 0, 0);
    SendMessageA(GetParent(second), WM_CLOSE, 0, 0);
    m_main->Pump();
    ASSERT_TRUE(IsWindow(third));
    tr = GetViewInfo(third);
    ASSERT_NE(tr, nullptr);
    EXPECT_EQ(tr->pDb, db);
    EXPECT_EQ(tr->shared, 0);
    EXPECT_EQ(MZioGetElmNum(tr->pDb), 1);
}

// A second start hands its command line over: with a drawing path the running
// program opens that drawing; without one (1228) it opens a new window. The atom
// stays the sender's: it can still be read when the command returns.
TEST_F(InterruptCmdTest, SecondStartHandsOverItsCommandLine) {
    testutil::TempDir dir;
    const std::string drawing = dir.File("plan.tcf");
    ASSERT_TRUE(testutil::WriteFileBytes(drawing, "x"));
    HWND main = m_main->Frame();
    {
        CGlobalAtom atom(GlobalAddAtomA(drawing.c_str()));
        ASSERT_TRUE(atom.IsValid());
        m_main->Clear();
        SendMessageA(main, WM_COMMAND, kCmdHandOverCmdLine, static_cast<LPARAM>(atom.Get()));
        m_main->Pump();
        EXPECT_EQ(m_lastResult, 1);
        EXPECT_EQ(m_main->Count(CWM_CMD_ABORT), 1);
        int opened = 0;
        for (const auto& m : m_main->Seen())
            if (m.msg == CWM_DB_OPEN_FILE && m.text == drawing) ++opened;
        EXPECT_EQ(opened, 1);
        char text[300] = {};
        EXPECT_NE(GlobalGetAtomNameA(atom.Get(), text, sizeof text), 0u) << "the receiver deleted the atom";
    }
    // A window handle in lParam (a control's notification) is no atom: nothing is opened.
    m_main->Clear();
    SendMessageA(main, WM_COMMAND, kCmdHandOverCmdLine, reinterpret_cast<LPARAM>(main));
    m_main->Pump();
    EXPECT_EQ(m_main->Count(CWM_DB_OPEN_FILE) + m_main->Count(CWM_DB_NEW_WINDOW), 0);
    m_main->Clear();
    SendMessageA(main, WM_COMMAND, kCmdHandOverEmpty, 0);
    m_main->Pump();
    EXPECT_EQ(m_main->Count(CWM_CMD_ABORT), 1);
    EXPECT_EQ(m_main->Count(CWM_DB_NEW_WINDOW), 1);
    EXPECT_EQ(m_main->Count(CWM_DB_OPEN_FILE), 0);
}

// Undo and redo from the menu ids reach the host's undo services, in the order given,
// after the interrupt command has returned.
TEST_F(InterruptCmdTest, UndoAndRedoReachTheUndoServices) {
    HWND view = NewWindow();
    ASSERT_NE(view, nullptr);
    m_main->Clear();
    SendMessageA(m_main->Frame(), WM_COMMAND, 1209, 0);
    SendMessageA(m_main->Frame(), WM_COMMAND, 1208, 0);
    EXPECT_EQ(m_main->Count(CWM_DB_UNDO), 0);  // posted, not run inside the command
    m_main->Pump();
    std::vector<UINT> order;
    for (const auto& m : m_main->Seen())
        if (m.msg == CWM_DB_UNDO || m.msg == CWM_DB_REDO) order.push_back(m.msg);
    EXPECT_EQ(order, (std::vector<UINT>{CWM_DB_UNDO, CWM_DB_REDO}));
}

// Esc ends a waiting command that accepts it; a command that does not accept Esc
// goes on waiting.
TEST_F(InterruptCmdTest, EscEndsTheWaitingCommand) {
    CmdWaitRequest req;
    EXPECT_EQ(RunDuringWait(1211, PEV_ESC | PEV_GETPOS | PEV_LDOWN, req), PEV_ESC);
    EXPECT_EQ(RunDuringWait(1211, PEV_LDOWN, req), PEV_LDOWN);
}

// The memo commands on a drawing without memo data say so and change nothing.
TEST_F(InterruptCmdTest, MemoCommandsWithoutMemoData) {
    HWND view = NewWindow();
    ASSERT_NE(view, nullptr);
    {
        testutil::BoxAnswerer boxes("確認");
        EXPECT_EQ(Run(1311), 1);
        Sleep(50);
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"この図面にメモ情報は含まれていません"}));
    }
    {
        testutil::BoxAnswerer boxes("メモ");
        EXPECT_EQ(Run(1318), 1);
        Sleep(50);
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"この図面にはメモデータが存在しません"}));
    }
    EXPECT_EQ(GetViewInfo(view)->modified, 0);
}

// The memo file command opens the memo chooser: its filter, title, folder and flags;
// the buffer is emptied before each choice and keeps what was chosen; a cancel is
// no failure.
TEST_F(InterruptCmdTest, MemoFileChooser) {
    struct Seen {
        std::string filter, title, initialDir, onEntry;
        DWORD flags = 0, maxFile = 0;
        HWND owner = nullptr;
        char* buffer = nullptr;
    } seen;
    const char* answer = "C:\\drawings\\plan.mem1";
    SetMemoDialogForTest([&](OPENFILENAMEA* ofn) -> BOOL {
        seen.filter.assign(ofn->lpstrFilter, sizeof "memoファイル\0*.mem*\0All Files\0*.*\0" - 1);
        seen.title = ofn->lpstrTitle;
        seen.initialDir = ofn->lpstrInitialDir;
        seen.onEntry = ofn->lpstrFile;
        seen.flags = ofn->Flags;
        seen.maxFile = ofn->nMaxFile;
        seen.owner = ofn->hwndOwner;
        seen.buffer = ofn->lpstrFile;
        if (!answer) return FALSE;
        lstrcpynA(ofn->lpstrFile, answer, ofn->nMaxFile);
        return TRUE;
    });
    const std::string folder = g_sysParam.ZUMENDIR;
    CopyTextBounded(g_sysParam.ZUMENDIR, "C:\\drawings");

    EXPECT_EQ(Run(1313), 1);
    EXPECT_EQ(seen.filter, std::string("memoファイル\0*.mem*\0All Files\0*.*\0", seen.filter.size()));
    EXPECT_EQ(seen.title, "メモの読込");
    EXPECT_EQ(seen.initialDir, "C:\\drawings");
    EXPECT_EQ(seen.flags, static_cast<DWORD>(OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY));
    EXPECT_EQ(seen.maxFile, 1024u);
    EXPECT_EQ(seen.owner, GetMainWnd());
    EXPECT_EQ(seen.onEntry, "");
    ASSERT_NE(seen.buffer, nullptr);
    EXPECT_STREQ(seen.buffer, answer);  // the choice stays

    answer = nullptr;  // cancelled
    EXPECT_EQ(Run(1313), 1);
    EXPECT_EQ(seen.onEntry, "");  // the earlier choice was emptied first
    EXPECT_STREQ(seen.buffer, "");
    SetMemoDialogForTest(nullptr);
    CopyTextBounded(g_sysParam.ZUMENDIR, folder.c_str());
}

// Memo files taken out of a drawing stay on disk until the drawing is saved.
TEST(MemoFileDeletionTest, FilesGoWhenTheDrawingIsSaved) {
    testutil::TempDir dir;
    const std::string memo = dir.File("plan.tcm"), companion = dir.File("plan.mem");
    ASSERT_TRUE(testutil::WriteFileBytes(memo, "m"));
    ASSERT_TRUE(testutil::WriteFileBytes(companion, "m"));
    ScheduleMemoFileDeletion(9001, memo);
    ScheduleMemoFileDeletion(9001, companion);
    ScheduleMemoFileDeletion(9001, memo);  // once
    EXPECT_EQ(ScheduledMemoFiles(9001).size(), 2u);
    EXPECT_EQ(DeleteScheduledMemoFiles(9002), 0);  // another drawing saved
    EXPECT_NE(GetFileAttributesA(memo.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(DeleteScheduledMemoFiles(9001), 0);
    EXPECT_EQ(GetFileAttributesA(memo.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(companion.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(ScheduledMemoFiles(9001).empty());
}

// The pattern-save flag of the running command is not touched while no module
// command runs.
TEST_F(InterruptCmdTest, PatternSaveFlagNeedsARunningCommand) {
    std::string before;
    GetCmdIniProfileString("PTNSAVE", "0", "<none>", before);
    EXPECT_EQ(Run(1307), 1);
    std::string after;
    GetCmdIniProfileString("PTNSAVE", "0", "<none>", after);
    EXPECT_EQ(before, after);
}

}  // namespace
