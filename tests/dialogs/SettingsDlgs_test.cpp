/*
 * Tests the settings dialogs (grid, cursor, coordinate display, margins, line settings and
 * attribute pick-up) by running each dialog's launcher inside DialogDriver::Run while queued steps
 * act on the dialog or on a message box it opens. Other tests call pure helpers directly: the grid
 * interval check, the version texts, attribute validity and line-type sample segments. After a
 * run, each test checks the globals the dialog writes (g_sysParam, g_paperMargin, g_gridPending,
 * g_viewsDirty) and the files it stores to. Steps joined by When wait on a readiness predicate
 * before the next step acts.
 */
#include "cmdhost/ServicesFixture.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "common/MainWindows.h"
#include "core/FrameFlags.h"
#include "core/NumUtil.h"
#include "core/ProfileAccess.h"
#include "core/SettingsFolders.h"
#include "dialogs/AttrSettingsDlg.h"
#include "dialogs/DialogLaunchers.h"
#include "dialogs/SetGridDlg.h"
#include "dialogs/VersionInfoDlg.h"
#include "panels/LineSettingsDlg.h"
#include "view/ViewGrid.h"

using dlgtest::ClickButton;
using dlgtest::DialogDriver;
using dlgtest::ItemText;
using dlgtest::MessageBoxText;

namespace {

class SettingsDlgTest : public servicetest::ServicesTest {
protected:
    void SetUp() override {
        servicetest::ServicesTest::SetUp();
        // Saved because the margin tests overwrite the global paper margin; TearDown puts it back
        // so later tests start from the same margins.
        m_margin = g_paperMargin;
        // Both flags are zeroed so a test can assert exactly the 0 or 1 that a dialog run leaves
        // behind.
        g_gridPending = 0;
        g_viewsDirty = 0;
    }
    void TearDown() override {
        g_paperMargin = m_margin;
        g_gridPending = 0;
        // A null key deletes the whole AttrSettings section from the local settings file, so
        // values written by SetAttrSetting in one pick-up test never reach another test.
        WritePrivateProfileStringA("AttrSettings", nullptr, nullptr, GetLocalSettingsIniPath(false, false).c_str());
        servicetest::ServicesTest::TearDown();
    }
    // Step for a message box: records its text in the order the boxes appear and presses OK so the
    // dialog beneath resumes; the vector must outlive the driver run.
    static DialogDriver::Step Answer(std::vector<std::string>* texts) {
        return [texts](HWND box) {
            texts->push_back(MessageBoxText(box));
            SendMessageA(box, WM_COMMAND, IDOK, 0);
        };
    }
    // Ready once the item holds the focus again after a message box. The test's windows are not
    // the window manager's: when the box goes, the display's focus can leave them all or go to the
    // test's frame, and the user's click on the dialog (its activation) gives the focus back where
    // the dialog put it.
    static std::function<bool(HWND)> FocusBackOn(int id) {
        return [id](HWND d) {
            // Returns false until the item has the focus, so the step after it never reads the
            // focus while it is still lost from the box's closing.
            if (GetForegroundWindow() != d) SetForegroundWindow(d);
            return GetFocus() == GetDlgItem(d, id);
        };
    }
    // OK pressed with the mouse: the button takes the focus first.
    static void PressOk(HWND dlg) {
        // Without this the focus would stay in an edit field, and the grid dialog treats OK from
        // the X field as Enter, moving the focus instead of checking the values.
        SetFocus(GetDlgItem(dlg, IDOK));
        ClickButton(dlg, IDOK);
    }
    static void Check(HWND dlg, int id, bool on) { CheckDlgButton(dlg, id, on ? BST_CHECKED : BST_UNCHECKED); }
    static bool Visible(HWND dlg, int id) { return IsWindowVisible(GetDlgItem(dlg, id)) != 0; }

    // The paper margin from before the test, written back in TearDown.
    PaperMarginEx m_margin;
};

}  // namespace

// ---- grid -------------------------------------------------------------------------------------

TEST(GridIntervalTest, CheckAgainstHalfTheDrawing) {
    // Only the extents matter: the limits are half of each, so 1000 gives 500 for X and 600 gives
    // 300 for Y.
    DrawingInfo d = {};
    d.extentX = 1000;
    d.extentY = 600;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Exactly half passes while half plus 1e-6 fails, so the upper bound is inclusive; 0,
    // negatives, 1e-9 and NaN fail while 1e-3 passes; when both values are bad, kBadX is reported.
    const struct {
        double x, y;
        int expected;
    } cases[] = {
        {0, 10, CSetGridDlg::kBadX},         {1e-9, 10, CSetGridDlg::kBadX},
        {-1, 10, CSetGridDlg::kBadX},        {500, 300, CSetGridDlg::kIntervalOk},
        {500.000001, 10, CSetGridDlg::kBadX}, {nan, 10, CSetGridDlg::kBadX},
        {10, 0, CSetGridDlg::kBadY},         {10, 1e-9, CSetGridDlg::kBadY},
        {10, -5, CSetGridDlg::kBadY},        {10, 300.000001, CSetGridDlg::kBadY},
        {10, nan, CSetGridDlg::kBadY},       {0, 0, CSetGridDlg::kBadX},
        {1e-3, 1e-3, CSetGridDlg::kIntervalOk},
    };
    // The values are streamed into the failure text so a failing case can be told apart.
    for (const auto& c : cases) EXPECT_EQ(c.expected, CSetGridDlg::CheckGridInterval(c.x, c.y, &d)) << c.x << " " << c.y;
    // Without a drawing only the lower bounds hold.
    EXPECT_EQ(CSetGridDlg::kIntervalOk, CSetGridDlg::CheckGridInterval(1e9, 1e9, nullptr));
    // A zero X still fails with no drawing, and a NaN Y still fails, so the lower-bound checks do
    // not depend on the drawing.
    EXPECT_EQ(CSetGridDlg::kBadX, CSetGridDlg::CheckGridInterval(0, 1, nullptr));
    EXPECT_EQ(CSetGridDlg::kBadY, CSetGridDlg::CheckGridInterval(1, nan, nullptr));
}

TEST_F(SettingsDlgTest, GridDialogEnterMovesToYAndBadValuesStay) {
    // An open drawing gives the half-drawing limit, which 1e99 then breaks.
    NewDrawing();
    g_sysParam.grid[0] = 10;
    g_sysParam.grid[1] = 2.5;
    g_sysParam.iGridCutFg = 0;
    g_sysParam.iGridNoDetFlg = 0;
    std::vector<std::string> messages;
    std::string shownX;
    // Each flag starts at the opposite of the expected value, so a step that never runs makes the
    // test fail.
    bool focusOnY = false, divisionShown = true, focusOnX = false;
    DialogDriver driver;
    driver.Then([&](HWND d) {
              shownX = ItemText(d, 1300);
              // Counted as shown if any one division control is visible; with iGridCutFg at 0 the
              // test expects none of them.
              divisionShown = Visible(d, 1401) || Visible(d, 1207) || Visible(d, 1601);
              SetFocus(GetDlgItem(d, 1300));
              ClickButton(d, IDOK);  // Enter in X
              // OK with the focus in X must move the focus to Y and leave the dialog open.
              focusOnY = GetFocus() == GetDlgItem(d, 1301);
              // 1e99 is far above half the drawing's width, so OK brings up the X message.
              SetDlgItemTextA(d, 1300, "1e99");
              PressOk(d);
          })
        .Then(Answer(&messages))
        .When(FocusBackOn(1300))
        .Then([&](HWND d) {
            focusOnX = GetFocus() == GetDlgItem(d, 1300);
            SetDlgItemTextA(d, 1300, "20");
            // Y is made unreadable while X is now valid, so only the Y message is expected.
            SetDlgItemTextA(d, 1301, "nan");
            PressOk(d);
        })
        .Then(Answer(&messages))
        .Then([&](HWND d) {
            SetDlgItemTextA(d, 1301, "7.5");
            Check(d, 1103, true);
            PressOk(d);
        });
    // The launchers return 0 for OK and -1 for Cancel in these tests.
    EXPECT_EQ(0, driver.Run([] { return RunSetGridDlg(); }));
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ("10", shownX);
    EXPECT_FALSE(divisionShown);
    EXPECT_TRUE(focusOnY);
    EXPECT_TRUE(focusOnX);
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ("Ｘの値が不正です。", messages[0]);
    EXPECT_EQ("Ｙの値が不正です。", messages[1]);
    EXPECT_DOUBLE_EQ(20, g_sysParam.grid[0]);
    EXPECT_DOUBLE_EQ(7.5, g_sysParam.grid[1]);
    // OK with a drawing open sets the pending flag; the division test below has no drawing and
    // expects it to stay 0.
    EXPECT_EQ(1, g_gridPending);
    EXPECT_EQ(0, g_sysParam.iGridCutFg) << "not shown, not stored";
}

TEST_F(SettingsDlgTest, GridDialogDivisionAndCancel) {
    g_sysParam.grid[0] = g_sysParam.grid[1] = 5;
    g_sysParam.iGridCutFg = 2;
    g_sysParam.iGridNoDetFlg = 0;
    std::string shown;
    DialogDriver driver;
    driver.Then([&](HWND d) {
        // With iGridCutFg 2 the division list shows "1/2"; choosing "1/4" must store 4, so the
        // stored value is the divisor itself.
        shown = ItemText(d, 1401);
        dlgtest::ChooseComboItem(d, 1401, "1/4");
        Check(d, 1207, false);
        Check(d, 1208, true);
        PressOk(d);
    });
    EXPECT_EQ(0, driver.Run([] { return RunSetGridDlg(); }));
    EXPECT_EQ("1/2", shown);
    EXPECT_EQ(4, g_sysParam.iGridCutFg);
    EXPECT_EQ(1, g_sysParam.iGridNoDetFlg);
    EXPECT_EQ(0, g_gridPending);

    // Set beforehand to show that Cancel clears the pending flag as well as leaving the interval
    // at 5.
    g_gridPending = 1;
    DialogDriver cancel;
    cancel.Then([](HWND d) {
        SetDlgItemTextA(d, 1300, "99");
        ClickButton(d, IDCANCEL);
    });
    EXPECT_EQ(-1, cancel.Run([] { return RunSetGridDlg(); }));
    EXPECT_EQ(0, g_gridPending);
    EXPECT_DOUBLE_EQ(5, g_sysParam.grid[0]);
}

// ---- cursor and coordinate display ------------------------------------------------------------

TEST_F(SettingsDlgTest, CursorDialogSendsOneSetupPerOkAndWritesTheHandOnlyWhenChanged) {
    testutil::StandInFrame& frame = testutil::SharedFrame();
    ASSERT_EQ(frame.Frame(), GetMainWnd());
    const std::string config = GetUserLocalAppDataDir(false) + "\\ConfigData.xml";
    const int savedHand = g_sysParam.CURSOR02TYPE;
    g_sysParam.MOUSE = 0;
    g_sysParam.CURSOR02TYPE = 1;
    // The stored hand matches g_sysParam, so an OK with no change has nothing to write and the
    // file bytes must stay identical.
    WriteAppProfileString("SYSTEM", "CURSOR02TYPE", "1");
    const std::string before = testutil::ReadFileBytes(config);

    DialogDriver unchanged;
    unchanged.Then([](HWND d) { ClickButton(d, IDOK); });
    EXPECT_EQ(0, unchanged.Run([] { return RunSetCursorDlg(); }));
    // Each OK sends one CWM_CURSOR_SETUP whether or not anything changed.
    EXPECT_EQ(1, frame.Count(CWM_CURSOR_SETUP));
    EXPECT_EQ(before, testutil::ReadFileBytes(config)) << "nothing changed: not written";

    DialogDriver changed;
    changed.Then([](HWND d) {
        // Moving the choice from 1200 to 1201 stores CURSOR02TYPE 0, and clearing 1101 stores
        // MOUSE 1, as the expectations below check.
        Check(d, 1200, false);
        Check(d, 1201, true);
        Check(d, 1101, false);
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(0, changed.Run([] { return RunSetCursorDlg(); }));
    EXPECT_EQ(2, frame.Count(CWM_CURSOR_SETUP));
    EXPECT_EQ(1, g_sysParam.MOUSE);
    EXPECT_EQ(0, g_sysParam.CURSOR02TYPE);
    EXPECT_NE(std::string::npos, testutil::ReadFileBytes(config).find("<CURSOR02TYPE>0</CURSOR02TYPE>"));

    DialogDriver cancel;
    cancel.Then([](HWND d) {
        Check(d, 1201, false);
        Check(d, 1202, true);
        ClickButton(d, IDCANCEL);
    });
    EXPECT_EQ(-1, cancel.Run([] { return RunSetCursorDlg(); }));
    // Cancel sends no setup message and keeps MOUSE at 1 despite the changed buttons.
    EXPECT_EQ(2, frame.Count(CWM_CURSOR_SETUP));
    EXPECT_EQ(1, g_sysParam.MOUSE);

    // The hand is restored in memory and in the profile, because both outlive this test.
    g_sysParam.CURSOR02TYPE = savedHand;
    WriteAppProfileString("SYSTEM", "CURSOR02TYPE", std::to_string(savedHand).c_str());
}

TEST_F(SettingsDlgTest, CoordinateDisplayDialog) {
    g_sysParam.bDispLastPosFg = 0;
    bool centreShown = false;
    DialogDriver driver;
    driver.Then([&](HWND d) {
        // With bDispLastPosFg 0 the dialog must show 1200 checked; choosing 1201 stores 1, and
        // Cancel after switching back keeps the 1.
        centreShown = IsDlgButtonChecked(d, 1200) == BST_CHECKED;
        Check(d, 1200, false);
        Check(d, 1201, true);
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(0, driver.Run([] { return RunSetCoordDispDlg(); }));
    EXPECT_TRUE(centreShown);
    EXPECT_EQ(1, g_sysParam.bDispLastPosFg);
    DialogDriver cancel;
    cancel.Then([](HWND d) {
        Check(d, 1201, false);
        Check(d, 1200, true);
        ClickButton(d, IDCANCEL);
    });
    EXPECT_EQ(-1, cancel.Run([] { return RunSetCoordDispDlg(); }));
    EXPECT_EQ(1, g_sysParam.bDispLastPosFg);
}

// ---- margins ----------------------------------------------------------------------------------

TEST_F(SettingsDlgTest, MarginDialogStaysOnABadMarginAndStoresNothing) {
    g_paperMargin = PaperMarginEx();
    // With color 0 the test expects the frame list 1402 disabled; papercolor 1 is the value the
    // refused run must leave untouched.
    g_paperMargin.color = 0;
    g_paperMargin.papercolor = 1;
    std::vector<std::string> messages;
    bool frameListEnabled = true, focusOnBad = false;
    std::string shownTop;
    DialogDriver driver;
    driver.Then([&](HWND d) {
              frameListEnabled = IsWindowEnabled(GetDlgItem(d, 1402)) != 0;
              shownTop = ItemText(d, 1305);
              SendDlgItemMessageA(d, 1400, CB_SETCURSEL, 0, 0);
              SetDlgItemTextA(d, 1305, "12.5");
              // 150 breaks the range given in the message, so OK is refused even though the top
              // value 12.5 is valid.
              SetDlgItemTextA(d, 1311, "150");
              ClickButton(d, IDOK);
          })
        .Then(Answer(&messages))
        .When(FocusBackOn(1311))
        .Then([&](HWND d) {
            focusOnBad = GetFocus() == GetDlgItem(d, 1311);
            ClickButton(d, IDCANCEL);
        });
    EXPECT_EQ(-1, driver.Run([] { return RunSetMarginDlg(); }));
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_FALSE(frameListEnabled);
    // The top field shows the default PaperMarginEx top, and after the refusal the global still
    // holds 20, so nothing was stored piecemeal.
    EXPECT_EQ("20", shownTop);
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("マージンの値が異常です 0以上100未満の値を入力してください", messages[0]);
    EXPECT_TRUE(focusOnBad);
    EXPECT_DOUBLE_EQ(20, g_paperMargin.top);
    EXPECT_EQ(1, g_paperMargin.papercolor);
    // No margin was stored, so the views are not marked dirty.
    EXPECT_EQ(0, g_viewsDirty);

    DialogDriver good;
    good.Then([](HWND d) {
        SendDlgItemMessageA(d, 1400, CB_SETCURSEL, 0, 0);
        Check(d, 1104, true);
        // CheckDlgButton sends no notification, so BN_CLICKED is sent by hand to let the dialog
        // update its dependent controls.
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(1104, BN_CLICKED), 0);
        // List position 4 stores color 5, one more than the index.
        SendDlgItemMessageA(d, 1402, CB_SETCURSEL, 4, 0);
        SetDlgItemTextA(d, 1305, "12.5");
        // 0 is accepted, so the lower bound of the range includes 0.
        SetDlgItemTextA(d, 1312, "0");
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(0, good.Run([] { return RunSetMarginDlg(); }));
    EXPECT_DOUBLE_EQ(12.5, g_paperMargin.top);
    EXPECT_DOUBLE_EQ(0, g_paperMargin.right2);
    EXPECT_EQ(0, g_paperMargin.papercolor);
    EXPECT_EQ(5, g_paperMargin.color);
    EXPECT_EQ(1, g_viewsDirty);
}

// ---- version ----------------------------------------------------------------------------------

TEST(VersionTextTest, TitleLineAndEnvironmentText) {
    // The text before " Build" is kept after trimming the spaces; with no " Build" the version is
    // dropped, leaving the name and one space.
    EXPECT_EQ("Kelvora 7.0", CVersionInfoDlg::BuildTitleLine("Kelvora", "  7.0 Build 139 "));
    EXPECT_EQ("Kelvora ", CVersionInfoDlg::BuildTitleLine("Kelvora", "7.0"));

    OSVERSIONINFOA os = {};
    os.dwMajorVersion = 6;
    os.dwMinorVersion = 1;
    os.dwBuildNumber = 7601;
    strcpy(os.szCSDVersion, "Service Pack 1");
    // The platform text is chosen by dwPlatformId: 0, 1 and 2 index this array in order.
    const char* const platforms[] = {"OS: Win32s on Windows 3.1", "OS: Win95/98系", "OS: WinNT系"};
    const int none[5] = {0, 0, 0, 0, 0};
    // Entries 0 and 1 are the half-width and full-width counts (12 and 3), and entries 2 to 4 mark
    // dictionaries 1 to 3 usable when nonzero (1, 0, 7 give usable, unusable, usable).
    const int some[5] = {12, 3, 1, 0, 7};
    for (DWORD id = 0; id < 3; ++id) {
        os.dwPlatformId = id;
        const std::string text = CVersionInfoDlg::BuildEnvironmentText(os, id == 2 ? some : none, "0.xx Build 139");
        const std::string dicts = id == 2 ? "    ベクトル辞書 1: 使用可能\r\n"
                                            "    ベクトル辞書 2: 使用不可\r\n"
                                            "    ベクトル辞書 3: 使用可能\r\n"
                                            "    可変長データ 半角用:12\r\n"
                                            "    可変長データ 全角用:3\r\n"
                                          : "    ベクトル辞書 1: 使用不可\r\n"
                                            "    ベクトル辞書 2: 使用不可\r\n"
                                            "    ベクトル辞書 3: 使用不可\r\n"
                                            "    可変長データ 半角用:0\r\n"
                                            "    可変長データ 全角用:0\r\n";
        // The version, build and service pack follow the platform on one line, then the
        // environment block with CRLF line ends.
        EXPECT_EQ(std::string(platforms[id]) + " Version 6.1 Build 7601 Service Pack 1\r\nCADシステム環境:\r\n" +
                      dicts + "内部バージョン:0.xx Build 139\r\n",
                  text);
    }
}

// ---- line settings ----------------------------------------------------------------------------

TEST_F(SettingsDlgTest, LineSettingsListsAndTheCallersValues) {
    HWND view = NewDrawing();
    PageInfo* info = MZioGetDbInfoPtr(0, Db(view));
    ASSERT_NE(nullptr, info);
    // Widths are stored falling, and the list must show them in that stored order rather than
    // sorted.
    for (int i = 0; i < kPenWidthCount; ++i) info->penWidths[i] = 2.0 - i * 0.1;  // falling, not sorted
    std::vector<std::string> names;
    int starts = 0, ends = 0, startSel = -2;
    CLineSettingsDlg dlg;
    dlg.m_width = 3;
    // The end lists hold 15 items, so 15 has no item: nothing is selected and the value comes back
    // unchanged after OK.
    dlg.m_startEnd = 15;  // no such item
    dlg.m_endEnd = 2;
    DialogDriver driver;
    driver.Then([&](HWND d) {
        HWND widths = GetDlgItem(d, 1136);
        for (int i = 0; i < SendMessageA(widths, LB_GETCOUNT, 0, 0); ++i) {
            char text[64] = {};
            SendMessageA(widths, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            names.push_back(text);
        }
        starts = static_cast<int>(SendDlgItemMessageA(d, 1137, LB_GETCOUNT, 0, 0));
        ends = static_cast<int>(SendDlgItemMessageA(d, 1138, LB_GETCOUNT, 0, 0));
        startSel = static_cast<int>(SendDlgItemMessageA(d, 1137, LB_GETCURSEL, 0, 0));
        ClickButton(d, IDOK);
    });
    // DoModal returns IDOK and IDCANCEL directly, unlike the launchers' 0 and -1.
    EXPECT_EQ(IDOK, driver.Run([&] { return dlg.DoModal(nullptr); }));
    ASSERT_EQ(16u, names.size());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(FormatDouble(2.0 - i * 0.1, 15, 1), names[i]) << i;
    EXPECT_EQ(15, starts);
    EXPECT_EQ(15, ends);
    EXPECT_EQ(LB_ERR, startSel);
    EXPECT_EQ(3, dlg.m_width);
    EXPECT_EQ(15, dlg.m_startEnd) << "a value with no item is handed back";
    EXPECT_EQ(2, dlg.m_endEnd);

    DialogDriver choose;
    choose.Then([](HWND d) {
        SendDlgItemMessageA(d, 1136, LB_SETCURSEL, 9, 0);
        SendDlgItemMessageA(d, 1138, LB_SETCURSEL, 4, 0);
        ClickButton(d, IDCANCEL);
    });
    // Cancel must leave the members as they were, even after new list positions were chosen.
    EXPECT_EQ(IDCANCEL, choose.Run([&] { return dlg.DoModal(nullptr); }));
    EXPECT_EQ(3, dlg.m_width);
    EXPECT_EQ(2, dlg.m_endEnd);
    DialogDriver ok;
    ok.Then([](HWND d) {
        SendDlgItemMessageA(d, 1136, LB_SETCURSEL, 9, 0);
        SendDlgItemMessageA(d, 1138, LB_SETCURSEL, 4, 0);
        ClickButton(d, IDOK);
    });
    // OK copies the chosen list positions, 9 and 4, into the members.
    EXPECT_EQ(IDOK, ok.Run([&] { return dlg.DoModal(nullptr); }));
    EXPECT_EQ(9, dlg.m_width);
    EXPECT_EQ(4, dlg.m_endEnd);
}

// ---- attribute pick-up ------------------------------------------------------------------------

namespace {

ElementRecord Element(int type, int layer, int color, int lineType = 0, int width = 0, int start = 0, int end = 0) {
    ElementRecord e;
    // Every byte is zeroed first, so fields this helper does not set, such as the text data, start
    // at 0.
    std::memset(static_cast<void*>(&e), 0, sizeof e);
    e.type = static_cast<int16_t>(type);
    e.layer = static_cast<int16_t>(layer);
    e.style.color = static_cast<int16_t>(color);
    e.style.lineType = static_cast<uint8_t>(lineType);
    e.style.lineWidth = static_cast<uint8_t>(width);
    e.style.lineEndStart = static_cast<uint8_t>(start);
    e.style.lineEndEnd = static_cast<uint8_t>(end);
    return e;
}

void SetAttrSetting(const char* key, const char* value) {
    WritePrivateProfileStringA("AttrSettings", key, value, GetLocalSettingsIniPath(false, false).c_str());
}

// -1 is the default so a missing key can be told apart from a stored 0.
int AttrSetting(const char* key) {
    return static_cast<int>(GetPrivateProfileIntA("AttrSettings", key, -1, GetLocalSettingsIniPath(false, false).c_str()));
}

}  // namespace

TEST(AttrValidityTest, RangesPerElementType) {
    const struct {
        ElementRecord e;
        const char* expected;
    } cases[] = {
        {Element(1, 1023, 256, 31, 15, 15, 15), ""},
        {Element(1, 0, 1), ""},
        {Element(1, 1024, 1), "レイヤ:1024"},
        {Element(1, -1, 1), "レイヤ:-1"},
        {Element(1, 0, 0), "色:0"},
        {Element(1, 0, 257), "色:257"},
        {Element(1, 0, -1), "色:-1"},
        {Element(1, 0, 1, 32), "線種:32"},
        {Element(1, 0, 1, 0, 16), "線幅:16"},
        {Element(4, 0, 1, 0, 0, 16, 200), "始点記号:16 終点記号:200"},
        {Element(3, 0, 1, 0, 0, 16, 200), ""},  // a circle has no line ends
        {Element(1, 1024, 0, 32, 16, 16), "レイヤ:1024 色:0 線種:32 線幅:16 始点記号:16"},
        {Element(5, 0, 7, 200, 200, 200, 200), ""},  // a text keeps other fields there
        {Element(5, 2000, 300, 200), "レイヤ:2000 色:300"},
    };
    // From the cases: layer 0..1023, color 1..256, line type up to 31, width up to 15 and line
    // ends up to 15 for the line and arc types but not the circle. Text checks only layer and
    // color. Faults are listed in field order, separated by spaces; the text is empty when valid.
    for (const auto& c : cases) EXPECT_EQ(c.expected, InvalidAttrText(c.e));
}

TEST_F(SettingsDlgTest, PickUpRefusesInvalidAndFollowsTheSettings) {
    NewDrawing();
    int setLayer = -1;
    std::vector<std::string> messages;
    const ElementRecord bad = Element(1, 0, 0, 40);
    DialogDriver refuse;
    refuse.Then(Answer(&messages));
    // An invalid element brings up a message box and returns 0 without picking anything up.
    EXPECT_EQ(0, refuse.Run([&] { return PickUpElementAttr(&bad, &setLayer); }));
    ASSERT_EQ(1u, messages.size());
    // The message wraps the same fault text that InvalidAttrText builds.
    EXPECT_EQ("属性値(色:0 線種:40)が異常で取り込めません。", messages[0]);

    // Without the dialog "SetLayer" alone decides.
    const ElementRecord line = Element(1, 3, 5, 2, 1, 1, 2);
    // With ViewDialog 0 no dialog opens, the call returns 1, and setLayer takes the SetLayer
    // value.
    for (const char* value : {"0", "1"}) {
        SetAttrSetting("ViewDialog", "0");
        SetAttrSetting("SetLayer", value);
        DialogDriver none;
        EXPECT_EQ(1, none.Run([&] { return PickUpElementAttr(&line, &setLayer); }));
        EXPECT_FALSE(none.TimedOut()) << "no dialog";
        EXPECT_EQ(atoi(value), setLayer);
    }

    SetAttrSetting("ViewDialog", "1");
    // DlgChkLay 1 presets the layer check in the dialog, which Cancel hands back in setLayer
    // without storing anything.
    SetAttrSetting("DlgChkLay", "1");
    std::string caption, layerField, pageField;
    bool lineTypeShown = false;
    DialogDriver cancel;
    cancel.Then([&](HWND d) {
        caption = ItemText(d, 0);
        layerField = ItemText(d, 1854);
        pageField = ItemText(d, 1856);
        lineTypeShown = IsWindowVisible(GetDlgItem(d, 1814)) != 0;
        Check(d, 1808, false);
        ClickButton(d, IDCANCEL);
    });
    EXPECT_EQ(0, cancel.Run([&] { return PickUpElementAttr(&line, &setLayer); }));
    EXPECT_EQ("線分の属性を取り込みます", caption);
    // Layer 3 is shown as "4", one more than the stored layer.
    EXPECT_EQ("4", layerField);
    EXPECT_EQ("0P ﾘｱﾙ", pageField);
    EXPECT_TRUE(lineTypeShown);
    EXPECT_EQ(1, setLayer) << "the preset state";
    EXPECT_EQ(1, AttrSetting("DlgChkLay")) << "Cancel stores nothing";

    DialogDriver ok;
    ok.Then([&](HWND d) {
        Check(d, 1808, false);
        ClickButton(d, IDOK);
    });
    // OK with the layer check cleared returns 1, gives setLayer 0 and stores DlgChkLay 0.
    EXPECT_EQ(1, ok.Run([&] { return PickUpElementAttr(&line, &setLayer); }));
    EXPECT_EQ(0, setLayer);
    EXPECT_EQ(0, AttrSetting("DlgChkLay"));
}

TEST_F(SettingsDlgTest, PickUpDialogFieldsPerType) {
    HWND view = NewDrawing();
    SetAttrSetting("ViewDialog", "1");
    struct Shown {
        std::string caption;
        bool lineType, width, ends, textHeight;
        std::string height;
    };
    auto run = [&](const ElementRecord& e) {
        Shown s;
        DialogDriver driver;
        driver.Then([&](HWND d) {
            s.caption = ItemText(d, 0);
            s.lineType = Visible(d, 1814);
            s.width = Visible(d, 1815);
            s.ends = Visible(d, 1816) && Visible(d, 1817);
            s.textHeight = Visible(d, 1850);
            s.height = ItemText(d, 1850);
            ClickButton(d, IDCANCEL);
        });
        int setLayer = 0;
        driver.Run([&] { return PickUpElementAttr(&e, &setLayer); });
        return s;
    };
    // A point shows none of the line or text fields, a circle shows line type and width but no
    // ends, and an arc shows all three.
    Shown point = run(Element(2, 0, 3));
    EXPECT_EQ("点の属性を取り込みます", point.caption);
    EXPECT_FALSE(point.lineType || point.width || point.ends || point.textHeight);
    Shown circle = run(Element(3, 0, 3));
    EXPECT_TRUE(circle.lineType && circle.width);
    EXPECT_FALSE(circle.ends);
    Shown arc = run(Element(4, 0, 3));
    EXPECT_TRUE(arc.lineType && arc.width && arc.ends);

    ElementRecord text = Element(5, 0, 3);
    text.text.height = 2.5;
    text.text.aspect = 0.75;
    strcpy(text.text.fontName, "ＭＳ ゴシック");
    const double scale = MZioGetDbInfoPtr(0, Db(view))->drawing.scale;
    Shown t = run(text);
    EXPECT_EQ("文字の属性を取り込みます", t.caption);
    EXPECT_TRUE(t.textHeight);
    EXPECT_FALSE(t.lineType || t.width || t.ends);
    // The text height is shown multiplied by the drawing's scale and formatted like the width
    // list.
    EXPECT_EQ(FormatDouble(2.5 * scale, 15, 1), t.height);
}

TEST(LineTypeSampleTest, SegmentsRepeatAndAlwaysEnd) {
    using Segments = std::vector<std::pair<int, int>>;
    LineTypeEntry solid;
    // An entry left at its defaults draws the whole span as one segment.
    EXPECT_EQ((Segments{{0, 20}}), LineTypeSampleSegments(solid, 0, 20));

    LineTypeEntry dashed;
    dashed.dashCount = 2;
    dashed.dashes[0] = 1.6;  // 4 pixels
    dashed.dashes[1] = 0.6;  // 2 pixels
    // Dashes alternate drawn and gap: 4 drawn, 2 skipped, repeated, with the last segment cut at
    // the span's end, 20.
    EXPECT_EQ((Segments{{0, 4}, {6, 10}, {12, 16}, {18, 20}}), LineTypeSampleSegments(dashed, 0, 20));

    LineTypeEntry zeros;
    zeros.dashCount = 2;  // both give 0 pixels: one each
    // A dash of 0 pixels still takes one pixel, so the pattern cannot stall at one position.
    EXPECT_EQ((Segments{{0, 1}, {2, 3}, {4, 5}, {6, 7}}), LineTypeSampleSegments(zeros, 0, 7));

    LineTypeEntry tiny;
    tiny.dashCount = 1;
    tiny.dashes[0] = -5;
    // A negative dash still ends: the pattern repeats at most 500 times however long the span is.
    const Segments many = LineTypeSampleSegments(tiny, 0, 100000);
    EXPECT_EQ(500u, many.size()) << "at most 500 repetitions";
}
