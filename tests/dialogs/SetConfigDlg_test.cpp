/*
 * Tests the ten-page settings sheet and the helper functions behind it. Each sheet test queues
 * steps on a SheetRun: OnPage steps work on the page shown, Then steps on the sheet or an open
 * box, AnswerBox answers a box and keeps its "caption|text" in Boxes(), and Ok or Cancel ends the
 * run; the number given to SheetRun is the zero-based page it opens on. Run shows the sheet over
 * the shared frame, and the assertions then read the global words the pages store into:
 * g_sysParam, g_paperMargin and the CCadSystem settings. SetUp resets those globals to fixed
 * values, and case loops call it again so every case starts alike.
 */
#include <cmath>

#include "SetConfigSheet.h"

#include <climits>
#include <cstring>
#include <string>

#include "common/MainWindows.h"
#include "core/CadSystem.h"
#include "core/MsgText.h"
#include "core/ProfileAccess.h"
#include "core/StrUtil.h"
#include "core/SettingsFolders.h"
#include "core/SysParam.h"
#include "dialogs/ColorNumberCombo.h"
#include "dialogs/MarginCheck.h"
#include "dialogs/SetConfigDlg.h"
#include "panels/ToolPanel.h"

using namespace sheettest;

namespace {

// The exact text of the one box a refused margin brings, caption and message joined by a bar as
// boxes are recorded.
const char kMarginMessage[] = "入力チェック|マージンの値が異常です 0以上100未満の値を入力してください";

class SetConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame = &testutil::SharedFrame();
        ResetSysParam();
        CCadSystem& sys = GetCadSystem();
        sys.m_setup = LocalSettingsSetup();
        sys.m_window = LocalSettingsWindow();
        CCadFileBackup& backup = sys.m_fileBackup;
        // Backup start values: span 3, both backup kinds off, a time span of 120 seconds; the
        // refusal test checks these are left as they are.
        backup.nBackupCountSpan = 3;
        backup.bCountBakup = 0;
        backup.bTimeBackup = 0;
        backup.SetTimeSpan(120);
        // Each entry gets a different colour so a swatch shows which entry it came from; entry 1,
        // for example, is RGB(1, 254, 7).
        for (int i = 0; i < kColorTableSize; ++i) g_colorTable[i] = RGB(i, 255 - i, (i * 7) & 0xFF);
        g_paperMargin = PaperMarginEx();
        g_sysParam.RUBBERCOL = 3;
        g_sysParam.iHighlightColor = 2;
        // 910 is the grid interval a refused grid entry must leave in place.
        g_sysParam.grid[0] = g_sysParam.grid[1] = 910.0;
        // The third background choice uses this colour in the swatch test.
        g_sysParam.COLOR_SYS_BK = RGB(0x20, 0x40, 0x80);
    }
    void TearDown() override { ResetSysParam(); }

    HWND Owner() const { return m_frame->Frame(); }
    testutil::StandInFrame* m_frame = nullptr;
};

// Reads the caption of tab index through the sheet's tab control; the buffer starts zeroed, so a
// failed read gives an empty string.
std::string TabText(HWND sheet, int index) {
    HWND tabs = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    char text[128] = {};
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(tabs, TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item));
    return text;
}

// A missing button counts as not shown, so the check holds whether the sheet removes Apply and
// Help or only hides them.
bool ShownButton(HWND sheet, int id) {
    HWND button = GetDlgItem(sheet, id);
    return button && IsWindowVisible(button);
}

}  // namespace

// The sheet as the user meets it: the title, the ten tabs in order, no Apply and
// no Help, Cancel left of an owner-drawn OK; OK at once stores page 1 only.
TEST_F(SetConfigTest, SheetShowsTenPagesWithCancelLeftOfAnOwnerDrawnOk) {
    const char* captions[10] = {"システム環境Ａ", "システム環境Ｂ", "回復", "グリッド", "検出",
                                "マージン / 用紙枠", "数値表現/誤差", "カーソル", "拡張設定", "表示"};
    std::string title;
    std::vector<std::string> tabs;
    RECT ok = {}, cancel = {};
    LONG_PTR okStyle = 0, sheetStyle = 0, sheetExStyle = 0;
    bool apply = true, help = true;
    g_sysParam.bBkColor = 1;
    g_sysParam.grid[0] = -1.0;  // page 4 never shown: its word is not read back
    SheetRun run;
    // Everything is read inside the step, while the sheet is still open, before Ok closes it.
    run.Then([&](HWND sheet) {
        title = dlgtest::ItemText(sheet, 0);
        for (int i = 0; i < 10; ++i) tabs.push_back(TabText(sheet, i));
        GetWindowRect(GetDlgItem(sheet, IDOK), &ok);
        GetWindowRect(GetDlgItem(sheet, IDCANCEL), &cancel);
        okStyle = GetWindowLongPtrA(GetDlgItem(sheet, IDOK), GWL_STYLE);
        sheetStyle = GetWindowLongPtrA(sheet, GWL_STYLE);
        sheetExStyle = GetWindowLongPtrA(sheet, GWL_EXSTYLE);
        apply = ShownButton(sheet, 0x3021);
        help = ShownButton(sheet, IDHELP);
    }).Ok();
    run.Run(Owner());
    EXPECT_EQ("環境設定", title);
    ASSERT_EQ(10u, tabs.size());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(captions[i], tabs[i]) << i;
    // The screen rectangles are compared by their left edges.
    EXPECT_LT(cancel.left, ok.left) << "Cancel stands left of OK";
    EXPECT_EQ(BS_OWNERDRAW, okStyle & BS_TYPEMASK);
    EXPECT_FALSE(apply);
    EXPECT_FALSE(help);
    EXPECT_EQ(0, sheetStyle & DS_CONTEXTHELP);
    EXPECT_EQ(0, sheetExStyle & WS_EX_CONTEXTHELP);
    EXPECT_EQ(1, g_sysParam.bBkColor) << "page 1 wrote back what it showed";
    EXPECT_EQ(-1.0, g_sysParam.grid[0]);
}

// Swapping happens only when OK's left edge lies left of Cancel's; then the two rectangles are
// exchanged and true is returned, otherwise both stay as given and false is returned.
TEST(SetConfigLogic, SwapOkCancelPutsCancelLeft) {
    struct Case {
        RECT ok, cancel;
        bool swapped;
    } cases[] = {
        {{10, 5, 80, 25}, {90, 5, 160, 25}, true},   // OK left: swapped
        {{90, 5, 160, 25}, {10, 5, 80, 25}, false},  // already Cancel left
        {{10, 5, 80, 25}, {10, 5, 80, 25}, false},   // same place: left alone
    };
    for (const Case& c : cases) {
        RECT ok = c.ok, cancel = c.cancel;
        EXPECT_EQ(c.swapped, SwapOkCancelRects(ok, cancel));
        const RECT& wantOk = c.swapped ? c.cancel : c.ok;
        const RECT& wantCancel = c.swapped ? c.ok : c.cancel;
        EXPECT_TRUE(EqualRect(&ok, &wantOk));
        EXPECT_TRUE(EqualRect(&cancel, &wantCancel));
    }
}

// AddColors takes the entries from index 1 below 4, three colours; GetColor gives 0 outside 0 to
// 2. SetColors writes from the first slot and stops at the smaller of its count and the slots
// held: count 2 from index 3 writes 13 and 14, count 10 from index 0 writes 10, 11 and 12 and the
// count stays 3.
TEST(SetConfigLogic, ColorNumberComboArrayOperations) {
    const COLORREF table[6] = {10, 11, 12, 13, 14, 15};
    CColorNumberCombo combo;
    combo.AddColors(table, 4, 1);  // 11, 12, 13
    ASSERT_EQ(3, combo.ColorCount());
    EXPECT_EQ(11u, combo.GetColor(0));
    EXPECT_EQ(13u, combo.GetColor(2));
    EXPECT_EQ(0u, combo.GetColor(3));
    EXPECT_EQ(0u, combo.GetColor(-1));
    combo.SetColors(table, 2, 3);  // bounded by count: 13, 14, then 13 stays
    EXPECT_EQ(13u, combo.GetColor(0));
    EXPECT_EQ(14u, combo.GetColor(1));
    EXPECT_EQ(13u, combo.GetColor(2));
    combo.SetColors(table, 10, 0);  // bounded by the array
    EXPECT_EQ(3, combo.ColorCount());
    EXPECT_EQ(12u, combo.GetColor(2));
}

// Each channel is XORed with the background's: black leaves the colour as it is and white inverts
// it, 0x12 becoming 0xED.
TEST(SetConfigLogic, RubberLineSwatchXorsEachChannelWithTheBackground) {
    const COLORREF color = RGB(0x12, 0x34, 0x56);
    EXPECT_EQ(color, RubberLineSwatch(color, RGB(0, 0, 0)));
    EXPECT_EQ(RGB(0xED, 0xCB, 0xA9), RubberLineSwatch(color, RGB(255, 255, 255)));
    EXPECT_EQ(RGB(0x12 ^ 0x20, 0x34 ^ 0x40, 0x56 ^ 0x80), RubberLineSwatch(color, RGB(0x20, 0x40, 0x80)));
}

// Accepted values run from 0 to below 100, yet 99.99999999 is refused too, as are NaN and
// infinity. Each of the six refused cases shows one box, which BoxAnswerer answers and records.
TEST(SetConfigLogic, MarginValueRule) {
    testutil::BoxAnswerer boxes("入力チェック");
    struct Case {
        double value;
        int accepted;
    } cases[] = {{0.0, 1}, {99.9, 1}, {50.0, 1}, {-1.0, 0}, {100.0, 0}, {99.99999999, 0},
                 {100.5, 0}, {std::nan(""), 0}, {INFINITY, 0}};
    for (const Case& c : cases) EXPECT_EQ(c.accepted, CheckMarginValue(c.value, nullptr)) << c.value;
    EXPECT_EQ(6u, boxes.Texts().size());
}

// Page 1: words shown and stored, with the inverted box 1101 and words out of
// range, which are shown without a selection and kept.
TEST_F(SetConfigTest, SystemPageAShowsAndStoresItsWords) {
    SysParam& p = g_sysParam;
    p.bToolHlp = 1;
    p.bWindowSz = 0;
    p.bDspNumDlgFg = 0;
    p.bColorMode = 7;
    p.bBkColor = 5;
    p.RUBBERCOL = 20;
    p.iHighlightColor = 4;
    // Each flag starts opposite to its expected value, so a pass means the page really set the
    // control.
    bool shownHelp = false, shownReset = false, shownNum = true, shownFaithful = false;
    int bkSel = 0, rubberSel = 0, highlightSel = 0;
    SheetRun run;
    run.OnPage([&](HWND page) {
           shownHelp = Checked(page, 1100);
           shownReset = Checked(page, 1101);
           shownNum = Checked(page, 1102);
           shownFaithful = Checked(page, 1204);
           bkSel = Selected(page, 1401);
           rubberSel = Selected(page, 1402);
           highlightSel = Selected(page, 1403);
           SetCheck(page, 1100, false);
           SetCheck(page, 1101, false);
           SetCheck(page, 1102, true);
           SetCheck(page, 1204, false);
           SetCheck(page, 1205, true);
           // List index is the word minus 1: highlight word 4 shows as index 3, and index 9 stores
           // 10.
           Select(page, 1403, 9);
       })
        .Ok();
    run.Run(Owner());
    EXPECT_TRUE(shownHelp);
    EXPECT_TRUE(shownReset) << "1101 is checked when bWindowSz is 0";
    EXPECT_FALSE(shownNum);
    EXPECT_TRUE(shownFaithful) << "an unknown colour mode shows 1204";
    // Words 5 and 20 lie outside their lists, so nothing is selected.
    EXPECT_EQ(-1, bkSel);
    EXPECT_EQ(-1, rubberSel);
    EXPECT_EQ(3, highlightSel);
    EXPECT_EQ(0, p.bToolHlp);
    // 1101 is inverted, so unchecking it stores bWindowSz 1; checking 1205 in place of 1204 stores
    // colour mode 1.
    EXPECT_EQ(1, p.bWindowSz);
    EXPECT_EQ(1, p.bDspNumDlgFg);
    EXPECT_EQ(1, p.bColorMode);
    EXPECT_EQ(5, p.bBkColor) << "a list without a selection keeps its word";
    EXPECT_EQ(20, p.RUBBERCOL);
    EXPECT_EQ(10, p.iHighlightColor);
    // The new highlight word is in LocalSettings.ini right after Ok, not only in g_sysParam.
    const std::string ini = testutil::ReadFileBytes(GetLocalSettingsIniPath(false, false));
    EXPECT_NE(std::string::npos, ini.find("iHighlightColor=10")) << "written to LocalSettings.ini at once";
}

// The rubber-line swatches follow the background list; the highlight swatches
// come from the colour-table service for the background chosen on the page,
// while bBkColor stays until the page is stored.
TEST_F(SetConfigTest, ColourSamplesFollowTheBackgroundList) {
    g_sysParam.bBkColor = 0;
    int askedWith = -1;
    // Answers only message 2625 with wParam 101, filling the table with askedWith * 1000 + i, so a
    // swatch value tells which bBkColor was current when the page asked.
    m_frame->handler = [&](UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
        if (msg != 2625 || w != 101) return false;
        askedWith = g_sysParam.bBkColor;
        auto* table = reinterpret_cast<int32_t*>(l);
        for (int i = 0; i < kColorTableSize; ++i) table[i] = askedWith * 1000 + i;
        result = 1;
        return true;
    };
    struct Sample {
        COLORREF rubber1, rubber15, highlight1, highlight256;
        int bkDuring;
    };
    Sample samples[3] = {};
    SheetRun run;
    for (int bk = 0; bk < 3; ++bk) {
        // Three pairs of steps: choose background bk, then take the swatches and bBkColor as they
        // stand after the choice.
        run.OnPage([&, bk](HWND page) {
            Select(page, 1401, bk);
            (void)page;
        });
        run.Then([&, bk](HWND) {
            CSetConfig01Dlg& p1 = run.Sheet().m_page01;
            // Swatch 0 shows table entry 1 and swatch 255 entry 256; bk * 1000 appears there while
            // bkDuring stays 0, so bBkColor holds the chosen background only while the table is
            // asked for.
            samples[bk] = {p1.m_rubber.GetColor(0), p1.m_rubber.GetColor(14), p1.m_highlight.GetColor(0),
                           p1.m_highlight.GetColor(255), g_sysParam.bBkColor};
        });
    }
    run.Cancel();
    run.Run(Owner());
    // Background index 0 is black, 1 is white and 2 is COLOR_SYS_BK.
    const COLORREF backgrounds[3] = {RGB(0, 0, 0), RGB(255, 255, 255), g_sysParam.COLOR_SYS_BK};
    for (int bk = 0; bk < 3; ++bk) {
        SCOPED_TRACE(bk);
        // Rubber swatches 0 and 14 are table entries 1 and 15 XORed with the background, kept to
        // 24 bits.
        EXPECT_EQ((g_colorTable[1] ^ backgrounds[bk]) & 0xFFFFFF, samples[bk].rubber1);
        EXPECT_EQ((g_colorTable[15] ^ backgrounds[bk]) & 0xFFFFFF, samples[bk].rubber15);
        EXPECT_EQ(static_cast<COLORREF>(bk * 1000 + 1), samples[bk].highlight1);
        EXPECT_EQ(static_cast<COLORREF>(bk * 1000 + 256), samples[bk].highlight256);
        EXPECT_EQ(0, samples[bk].bkDuring);
    }
    EXPECT_EQ(0, g_sysParam.bBkColor) << "Cancel on the active page stores nothing";
}

TEST_F(SetConfigTest, HighlightSwatchesShowTheSystemTableWithoutADrawing) {
    SheetRun run;
    COLORREF first = 1, last = 1;
    // With no drawing open, the swatches are expected to show g_colorTable entries 1 to 256 as
    // they are.
    run.Then([&](HWND) {
        first = run.Sheet().m_page01.m_highlight.GetColor(0);
        last = run.Sheet().m_page01.m_highlight.GetColor(255);
    }).Cancel();
    run.Run(Owner());
    EXPECT_EQ(g_colorTable[1], first);
    EXPECT_EQ(g_colorTable[256], last);
}

namespace {

// Counts the commands with id 10 the tool panel gets.
int g_panelCommand10 = 0;
WNDPROC g_panelProc = nullptr;
// Counts WM_COMMAND whose low word is 10, then passes every message on to the procedure it
// replaced.
LRESULT CALLBACK CountingPanelProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_COMMAND && LOWORD(w) == 10) ++g_panelCommand10;
    return CallWindowProcA(g_panelProc, h, msg, w, l);
}

}  // namespace

// Page 2: the folder, the inverted start-menu box 1103, and the panel mask posted
// to the tool panel only when it changed.
TEST_F(SetConfigTest, SystemPageBStoresFolderStartMenuAndPanelMask) {
    CToolPanel panel;
    RECT rc = {0, 0, 100, 100};
    ASSERT_NE(nullptr, panel.Create(Owner(), &rc, "", WS_CHILD, 0));
    // SetWindowLongPtrA returns the procedure it replaces, which CountingPanelProc forwards to.
    g_panelProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(panel.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingPanelProc)));

    // Each listed box flips one mask bit: 1105 on 0b0101 gives 0b0111. The command reaches the
    // panel only when the final mask differs from the start, so 1104 flipped twice sends none.
    struct Case {
        int maskBefore;
        std::vector<int> toggles;
        int maskAfter;
        int posts;
    } cases[] = {
        {0b0101, {1105}, 0b0111, 1},
        {0b1111, {1104, 1104}, 0b1111, 0},  // unchecked and checked again
        {0b0000, {}, 0b0000, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        GetCadSystem().m_window.ToolPanelDispMode = c.maskBefore;
        // The old folder and a start-menu word of 0 give the page values to show and to change.
        CopyTextBounded(g_sysParam.ZUMENDIR, "C:\\old");
        g_sysParam.iStartOpenDlgFg = 0;
        g_panelCommand10 = 0;
        std::string shown;
        bool startShown = false;
        SheetRun run(1);
        run.OnPage([&](HWND page) {
               shown = Text(page, 1300);
               startShown = Checked(page, 1103);
               for (int id : c.toggles) SetCheck(page, id, !Checked(page, id));
               SetText(page, 1300, "D:\\図面");
               SetCheck(page, 1103, false);
           })
            .Ok();
        run.Run(Owner());
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        EXPECT_EQ("C:\\old", shown);
        EXPECT_TRUE(startShown);
        EXPECT_STREQ("D:\\図面", g_sysParam.ZUMENDIR);
        EXPECT_EQ(1, g_sysParam.iStartOpenDlgFg);
        EXPECT_EQ(c.maskAfter, GetCadSystem().m_window.ToolPanelDispMode);
        EXPECT_EQ(c.posts, g_panelCommand10) << c.maskBefore;
    }
    panel.DestroyWindow();
}

TEST_F(SetConfigTest, DrawingFolderThatDoesNotFitIsRefusedNotCut) {
    CopyTextBounded(g_sysParam.ZUMENDIR, "C:\\keep");
    // The longest text that still leaves room for the terminator in ZUMENDIR; one byte more is
    // refused.
    const std::string fits(sizeof g_sysParam.ZUMENDIR - 1, 'a');
    // Both texts are too long: one byte over, and a 260-byte text ending in repeated 0x82 bytes.
    // Each brings one input-check box and keeps the old folder.
    for (const std::string& text : {fits + "b", std::string(200, 'x') + std::string(60, '\x82')}) {
        SheetRun run(1);
        run.OnPage([&](HWND page) { SetText(page, 1300, text); }).Ok().AnswerBox();
        run.Run(Owner());
        ASSERT_EQ(1u, run.Boxes().size());
        EXPECT_EQ(0u, run.Boxes()[0].find("入力チェック|"));
        EXPECT_STREQ("C:\\keep", g_sysParam.ZUMENDIR);
    }
    // The text at the limit is stored whole.
    SheetRun run(1);
    run.OnPage([&](HWND page) { SetText(page, 1300, fits); }).Ok();
    run.Run(Owner());
    EXPECT_EQ(fits, g_sysParam.ZUMENDIR) << "a folder of 256 bytes fits";
    SheetRun empty(1);
    empty.OnPage([&](HWND page) { SetText(page, 1300, ""); }).Ok();
    empty.Run(Owner());
    EXPECT_STREQ("", g_sysParam.ZUMENDIR) << "an empty folder is allowed";
}

// Page 3: the undo count, the backup fields and the idle-time span in use at once.
TEST_F(SetConfigTest, RecoveryPageStoresUndoAndBackup) {
    // Minutes turn into seconds: 5 gives 300, and 35791394 gives 2147483640, which still fits an
    // int; 35791395 is refused in the next test.
    struct Case {
        bool undoOn;
        const char *undo, *count, *minutes;
        int wantUndo, wantCount, wantSpan;
    } cases[] = {
        {true, "25", "4", "5", 25, 4, 300},
        {false, "25", "0", "0", 0, 0, 0},       // unchecked undo stores 0 whatever the field holds
        {true, "-1", "-3", "-5", -1, 0, 0},     // negative undo kept; negative count 0; minutes <= 0 give 0
        {true, " 7 ", "2", "35791394", 7, 2, 35791394 * 60},
    };
    for (const Case& c : cases) {
        SetUp();
        // Time backup is off before the run, so bTimeBackup being 1 afterwards shows the page set
        // it.
        GetCadSystem().m_fileBackup.bTimeBackup = 0;
        SheetRun run(2);
        run.OnPage([&](HWND page) {
               SetCheck(page, 1100, c.undoOn);
               SetText(page, 1300, c.undo);
               SetText(page, 1301, c.count);
               SetText(page, 1302, c.minutes);
               // 1101 and 1102 turn on count backup and time backup.
               SetCheck(page, 1101, true);
               SetCheck(page, 1102, true);
           })
            .Ok();
        run.Run(Owner());
        const CCadFileBackup& b = GetCadSystem().m_fileBackup;
        SCOPED_TRACE(c.minutes);
        // No box appears in any of these cases, negative numbers included.
        EXPECT_TRUE(run.Boxes().empty());
        EXPECT_EQ(c.wantUndo, g_sysParam.iUndoCount);
        EXPECT_EQ(c.wantCount, b.nBackupCountSpan);
        EXPECT_EQ(c.wantSpan, b.nBackupTimeSpanSec);
        EXPECT_EQ(c.wantSpan, b.IntervalInUse()) << "the new span is in use at once";
        EXPECT_EQ(1, b.bCountBakup);
        EXPECT_EQ(1, b.bTimeBackup);
    }
}

// Every refused field brings one box naming it and leaves the undo count at 10 and the backup
// words at their SetUp values; an empty undo count and "1e3" minutes are refused as well.
TEST_F(SetConfigTest, RecoveryPageRefusesNumbersThatAreNotWholeOrDoNotFit) {
    struct Case {
        int field;
        const char* text;
        const char* named;
    } cases[] = {
        {1300, "abc", "UNDO回数"}, {1300, "1.5", "UNDO回数"}, {1300, "99999999999", "UNDO回数"}, {1300, "", "UNDO回数"},
        {1301, "x", "コマンド回数"}, {1301, "3000000000", "コマンド回数"},
        {1302, "35791395", "時間"}, {1302, "40000000", "時間"}, {1302, "1e3", "時間"},
    };
    for (const Case& c : cases) {
        SetUp();
        g_sysParam.iUndoCount = 10;
        SheetRun run(2);
        run.OnPage([&](HWND page) { SetText(page, c.field, c.text); }).Ok().AnswerBox();
        run.Run(Owner());
        SCOPED_TRACE(c.text);
        ASSERT_EQ(1u, run.Boxes().size());
        EXPECT_NE(std::string::npos, run.Boxes()[0].find(c.named));
        const CCadFileBackup& b = GetCadSystem().m_fileBackup;
        EXPECT_EQ(10, g_sysParam.iUndoCount);
        EXPECT_EQ(3, b.nBackupCountSpan);
        EXPECT_EQ(120, b.nBackupTimeSpanSec);
        EXPECT_EQ(120, b.IntervalInUse());
    }
}

// Page 4: a grid interval above 0 is stored; 0, below 0 and text that is not a
// number are refused with the grid dialog's message and leave the word.
TEST_F(SetConfigTest, GridPageStoresPositiveIntervalsAndRefusesTheRest) {
    // The two axes are judged apart: with "-5" and "2.5" only Y is stored. A refused X brings
    // message 7190 and a refused Y 7192, each captioned with message 7207, X's box first.
    struct Case {
        const char *x, *y;
        double wantX, wantY;
        std::vector<int> messages;
    } cases[] = {
        {"2.5", "1000", 2.5, 1000.0, {}},
        {"-5", "2.5", 910.0, 2.5, {7190}},
        {"0", "abc", 910.0, 910.0, {7190, 7192}},
        {"3x", "nan", 910.0, 910.0, {7190, 7192}},
    };
    for (const Case& c : cases) {
        SetUp();
        SheetRun run(3);
        run.OnPage([&](HWND page) {
               SetText(page, 1300, c.x);
               SetText(page, 1301, c.y);
           })
            .Ok();
        // One answer is queued for each expected box.
        for (size_t i = 0; i < c.messages.size(); ++i) run.AnswerBox();
        run.Run(Owner());
        SCOPED_TRACE(c.x);
        EXPECT_EQ(c.wantX, g_sysParam.grid[0]);
        EXPECT_EQ(c.wantY, g_sysParam.grid[1]);
        ASSERT_EQ(c.messages.size(), run.Boxes().size());
        for (size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(std::string(GetMsgText(7207)) + "|" + GetMsgText(c.messages[i]), run.Boxes()[i]);
    }
}

// Pages 5, 9 and 10: radio groups and check boxes onto their words, with
// out-of-range words.
TEST_F(SetConfigTest, DetectionExtensionAndDisplayPagesMapTheirControls) {
    SysParam& p = g_sysParam;
    p.bElmHit = 1;
    p.bBeepFind = 0;
    p.iSnapShowMode = 3;  // no button: the word stays
    p.bCurModeChk = 1;
    p.bLastPosViewFg = 0;
    p.bTermDrawFg = 0;
    p.bPointSize = 1;
    p.bLineWidthSize = 7;
    bool elmHit = false, snapNone = true, term = true, point = false, width1203 = false;
    // SheetRun(4) opens on page 5; GoTo moves to pages 9 and 10 by index 8 and 9.
    SheetRun run(4);
    run.OnPage([&](HWND page) {
           elmHit = Checked(page, 1200);
           // With iSnapShowMode 3, none of 1204 to 1206 is checked.
           snapNone = Checked(page, 1204) || Checked(page, 1205) || Checked(page, 1206);
           SetCheck(page, 1200, false);
           SetCheck(page, 1201, true);
           SetCheck(page, 1100, true);
       })
        .Then([](HWND sheet) { GoTo(sheet, 8); })
        .OnPage([&](HWND page) {
            SetCheck(page, 1100, false);
            SetCheck(page, 1103, true);
        })
        .Then([](HWND sheet) { GoTo(sheet, 9); })
        .OnPage([&](HWND page) {
            term = Checked(page, 1200);
            point = Checked(page, 1204);
            width1203 = Checked(page, 1203);
            SetCheck(page, 1201, false);
            SetCheck(page, 1200, true);
            SetCheck(page, 1203, false);
            // Unchecking 1203 and checking 1208 stores line width 2, while bPointSize stays 1.
            SetCheck(page, 1208, true);
        })
        .Ok();
    run.Run(Owner());
    EXPECT_TRUE(elmHit);
    EXPECT_FALSE(snapNone);
    EXPECT_FALSE(term);
    EXPECT_TRUE(point);
    EXPECT_TRUE(width1203) << "an unknown line-width word shows 1203";
    EXPECT_EQ(0, p.bElmHit);
    EXPECT_EQ(1, p.bBeepFind);
    EXPECT_EQ(3, p.iSnapShowMode);
    EXPECT_EQ(0, p.bCurModeChk);
    EXPECT_EQ(1, p.bLastPosViewFg);
    EXPECT_EQ(1, p.bTermDrawFg);
    EXPECT_EQ(1, p.bPointSize);
    EXPECT_EQ(2, p.bLineWidthSize);
}

// Page 8: CWM_CURSOR_SETUP exactly when the cursor kind or the frame box changed;
// "手の形" goes into the user's ConfigData.xml at once.
TEST_F(SetConfigTest, CursorPageTellsTheViewsOnlyWhenKindOrFrameChanged) {
    const std::string config = GetUserLocalAppDataDir(false) + "\\ConfigData.xml";
    DeleteFileA(config.c_str());  // the program folder's copy: the hand on
    // The file is prepared again after the delete; each case first checks it holds CURSOR02TYPE 1.
    GetCadSystem().PrepareConfigDataFile(1, 1);
    struct Case {
        int kindBefore;
        int pressKind;  // radio to check, 0 none
        bool frame, hand;
        int wantKind;
        int messages;
    } cases[] = {
        {0, 0, true, true, 0, 0},      // nothing changed
        {0, 0, true, false, 0, 0},     // only the hand: no message
        {0, 1201, true, true, 1, 1},   // the kind
        {2, 0, false, true, 2, 1},     // the frame box
        {5, 0, true, true, 2, 1},      // an unknown kind shows none and is repaired to 2
    };
    for (const Case& c : cases) {
        SetUp();
        g_sysParam.MOUSE = c.kindBefore;
        g_sysParam.bCurSorAreaDsp = 1;
        g_sysParam.CURSOR02TYPE = 1;
        const std::string before = testutil::ReadFileBytes(config);
        ASSERT_NE(std::string::npos, before.find("<CURSOR02TYPE>1<"));
        // Clearing the frame's record makes Count(33771) cover this run only.
        m_frame->Clear();
        SheetRun run(7);
        run.OnPage([&](HWND page) {
               if (c.pressKind) {
                   // The three kind radios are set by hand: the pressed one checked, the others
                   // cleared.
                   for (int id : {1200, 1201, 1202}) SetCheck(page, id, id == c.pressKind);
               }
               SetCheck(page, 1100, c.frame);
               SetCheck(page, 1101, c.hand);
           })
            .Ok();
        run.Run(Owner());
        // The trace shows the kind before, times 10, plus the radio pressed.
        SCOPED_TRACE(c.kindBefore * 10 + c.pressKind);
        EXPECT_EQ(c.wantKind, g_sysParam.MOUSE);
        EXPECT_EQ(c.frame ? 1 : 0, g_sysParam.bCurSorAreaDsp);
        EXPECT_EQ(c.hand ? 1 : 0, g_sysParam.CURSOR02TYPE);
        EXPECT_EQ(c.messages, m_frame->Count(33771));
        const std::string after = testutil::ReadFileBytes(config);
        if (c.hand) {
            EXPECT_EQ(before, after) << "the file is written only when the hand changed";
        } else {
            EXPECT_NE(std::string::npos, after.find("<CURSOR02TYPE>0<")) << "written at once";
            // The hand is set back to 1 in the profile so the next case finds CURSOR02TYPE 1
            // again.
            WriteAppProfileString("SYSTEM", "CURSOR02TYPE", "1");
        }
    }
}

// Page 6 without a drawing: colours, the margin frame box and the margins, all
// eight checked before any is stored.
TEST_F(SetConfigTest, MarginPageChecksAllMarginsBeforeStoringAny) {
    // An empty field counts as 0; values of 100 and up, below 0, 99.99999999 and text that is not
    // a number are refused.
    struct Case {
        const char* text;  // put into field 1309 (portrait top)
        bool accepted;
        double stored;
    } cases[] = {
        {"99.9", true, 99.9}, {"0", true, 0.0}, {"", true, 0.0},
        {"150", false, 0}, {"-1", false, 0}, {"100", false, 0},
        {"99.99999999", false, 0}, {"nan", false, 0}, {"abc", false, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        g_paperMargin.color = 3;
        g_paperMargin.papercolor = 2;
        SheetRun run(5);
        run.OnPage([&](HWND page) {
               // Field 1305 is read before 1309, so 11 not reaching top when 1309 is refused shows
               // nothing is stored until every margin passes.
               SetText(page, 1305, "11");  // landscape top, before the refused field
               SetText(page, 1309, c.text);
               // The stored colour is the list index plus 1: 6 gives papercolor 7 and 8 gives
               // color 9, and both are stored even when a margin is refused.
               Select(page, 1400, 6);
               Select(page, 1402, 8);
           })
            .Ok();
        if (!c.accepted) run.AnswerBox();
        run.Run(Owner());
        SCOPED_TRACE(c.text);
        EXPECT_EQ(7, g_paperMargin.papercolor);
        EXPECT_EQ(9, g_paperMargin.color);
        if (c.accepted) {
            EXPECT_TRUE(run.Boxes().empty());
            EXPECT_EQ(11.0, g_paperMargin.top);
            EXPECT_EQ(c.stored, g_paperMargin.top2);
        } else {
            ASSERT_EQ(1u, run.Boxes().size());
            EXPECT_EQ(kMarginMessage, run.Boxes()[0]);
            EXPECT_EQ(20.0, g_paperMargin.top) << "no margin is stored";
            EXPECT_EQ(25.0, g_paperMargin.top2);
        }
        EXPECT_EQ(0, g_sysParam.bPaperOrg) << "the centre shown is stored back";
    }
}

TEST_F(SetConfigTest, MarginPageFrameBoxAndListsWithoutSelection) {
    g_paperMargin.color = 0;
    g_paperMargin.papercolor = 300;  // out of range: shown without a selection, kept
    g_sysParam.bPaperOrg = 0;
    // With margin colour 0, list 1402 and label 1601 start disabled with index 0 shown; checking
    // frame box 1104 enables the list and stores colour 1.
    bool listEnabled = true, labelEnabled = true, centre = false;
    int marginSel = -1, paperSel = 0;
    SheetRun run(5);
    run.OnPage([&](HWND page) {
           listEnabled = IsWindowEnabled(GetDlgItem(page, 1402));
           labelEnabled = IsWindowEnabled(GetDlgItem(page, 1601));
           marginSel = Selected(page, 1402);
           paperSel = Selected(page, 1400);
           centre = Checked(page, 1205);
           SetCheck(page, 1104, true);
           dlgtest::ClickButton(page, 1104);
           // listEnabled stays false only if the list was disabled at first and enabled after the
           // click.
           listEnabled = listEnabled || !IsWindowEnabled(GetDlgItem(page, 1402));
       })
        .Ok();
    run.Run(Owner());
    EXPECT_FALSE(listEnabled);
    EXPECT_FALSE(labelEnabled);
    EXPECT_EQ(0, marginSel);
    EXPECT_EQ(-1, paperSel);
    EXPECT_TRUE(centre);
    EXPECT_EQ(1, g_paperMargin.color) << "checked: the first colour";
    EXPECT_EQ(300, g_paperMargin.papercolor);
    EXPECT_EQ(0, g_sysParam.bPaperOrg);
}

// Page 7: the tolerance lists, "初期化" only selects, and the store.
TEST_F(SetConfigTest, TolerancePageListsResetsAndStores) {
    // The tolerance is 10 to the power of minus (digits + 1) and its list index is digits - 2:
    // digits 2 show 0.001 at index 0, digits 4 show 0.00001 at index 2.
    GetCadSystem().m_setup.iDigit_dEps = 2;
    GetCadSystem().m_setup.iDigit_dEpsAngle = 4;
    g_sysParam.dEps = 1e-3;
    g_sysParam.dEpsAngle = 1e-5;
    g_sysParam.iDigit = 3;
    std::vector<std::string> items;
    int epsSel = -1, angleSel = -1, digitSel = -1;
    SheetRun cancelled(6);
    cancelled
        .OnPage([&](HWND page) {
            HWND list = GetDlgItem(page, 1401);
            for (int i = 0; i < SendMessageA(list, CB_GETCOUNT, 0, 0); ++i) {
                char text[64] = {};
                SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
                items.push_back(text);
            }
            epsSel = Selected(page, 1401);
            angleSel = Selected(page, 1403);
            digitSel = Selected(page, 1400);
            // The reset button 1003 is posted so it runs after this step returns; it raises a box,
            // which the next step closes with IDOK.
            PostMessageA(page, WM_COMMAND, MAKEWPARAM(1003, BN_CLICKED), 0);
        })
        .Then([](HWND box) { SendMessageA(box, WM_COMMAND, IDOK, 0); })
        .OnPage([&](HWND page) {
            // Selections before and after the reset are packed as first * 10 + second.
            epsSel = epsSel * 10 + Selected(page, 1401);
            angleSel = angleSel * 10 + Selected(page, 1403);
        })
        .Cancel();
    cancelled.Run(Owner());
    EXPECT_EQ((std::vector<std::string>{"0.001", "0.0001", "0.00001", "0.000001"}), items);
    EXPECT_EQ(0 * 10 + 3, epsSel) << "shown 0.001, reset selects 0.000001";
    EXPECT_EQ(2 * 10 + 1, angleSel) << "shown 0.00001, reset selects 0.0001";
    EXPECT_EQ(3, digitSel);
    EXPECT_EQ(2, GetCadSystem().m_setup.iDigit_dEps) << "Cancel after the reset keeps the tolerances";
    EXPECT_EQ(1e-3, g_sysParam.dEps);

    SheetRun stored(6);
    stored.OnPage([&](HWND page) {
              // Index 1 stores digits 3 and 1e-4, index 3 stores digits 5 and 1e-6, the digit list
              // stores its index 7 as iDigit, and 1100 sets bZero.
              Select(page, 1401, 1);
              Select(page, 1403, 3);
              Select(page, 1400, 7);
              SetCheck(page, 1100, true);
          })
        .Ok();
    stored.Run(Owner());
    EXPECT_EQ(3, GetCadSystem().m_setup.iDigit_dEps);
    EXPECT_EQ(5, GetCadSystem().m_setup.iDigit_dEpsAngle);
    EXPECT_DOUBLE_EQ(1e-4, g_sysParam.dEps);
    EXPECT_DOUBLE_EQ(1e-6, g_sysParam.dEpsAngle);
    EXPECT_EQ(7, g_sysParam.iDigit);
    EXPECT_EQ(1, g_sysParam.bZero);
}

// A page left for another stores at once; Cancel keeps it but not the active
// page's change; a refused entry shows once even when the page is left by a tab.
TEST_F(SetConfigTest, LeavingAPageStoresItAndCancelKeepsWhatWasStored) {
    g_sysParam.bDspNumDlgFg = 0;
    // Undo 33 on page 3 and grid 7.5 on page 4 are stored as each page is left. The margin 150 on
    // page 6 is refused when the posted tab change leaves it, giving one box, and the later change
    // on page 1 is dropped by Cancel.
    SheetRun run(2);
    run.OnPage([](HWND page) { SetText(page, 1300, "33"); })
        .Then([](HWND sheet) { GoTo(sheet, 3); })
        .OnPage([](HWND page) { SetText(page, 1300, "7.5"); })
        .Then([](HWND sheet) { GoTo(sheet, 5); })
        .OnPage([](HWND page) { SetText(page, 1305, "150"); })
        .Then([](HWND sheet) { PostMessageA(sheet, PSM_SETCURSEL, 6, 0); })
        .AnswerBox()
        .OnPage([](HWND page) { (void)page; })
        .Then([](HWND sheet) { GoTo(sheet, 0); })
        .OnPage([](HWND page) { SetCheck(page, 1102, true); })
        .Cancel();
    run.Run(Owner());
    EXPECT_EQ(33, g_sysParam.iUndoCount);
    EXPECT_EQ(7.5, g_sysParam.grid[0]);
    EXPECT_EQ(20.0, g_paperMargin.top);
    ASSERT_EQ(1u, run.Boxes().size());
    EXPECT_EQ(kMarginMessage, run.Boxes()[0]);
    EXPECT_EQ(0, g_sysParam.bDspNumDlgFg) << "the active page's change is not stored by Cancel";
}
