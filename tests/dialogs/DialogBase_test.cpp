/*
 * Tests for behaviour common to the dialogs, observed through CCreateZumenDlg and the launchers.
 * They cover an owner-drawn OK button, the brush and background colour returned for WM_CTLCOLOR
 * messages, and a face erased in the configured panel colour. They also cover centring on the
 * owner, WM_CLOSE ending with IDCANCEL, and each launcher's return codes. The panel colour lives
 * in global configuration, so the fixture saves it, sets a known yellow, and restores it
 * afterwards.
 */
#include "common/TestCommon.h"

#include <cstdlib>
#include <functional>

#include "DialogDriver.h"
#include "core/CadSystem.h"
#include "core/SysParam.h"
#include "dialogs/CreateZumenDlg.h"
#include "dialogs/DialogLaunchers.h"
#include "dialogs/YesNoDlg.h"
#include "resources/dialogs.h"

using dlgtest::ClickButton;
using dlgtest::DialogDriver;

namespace {

class DialogBaseTest : public ::testing::Test {
protected:
    // The colour is saved before it is overwritten so TearDown can put it back for other tests.
    void SetUp() override {
        ResetSysParam();
        InitPaperSizeTable();
        m_savedPanel = PanelColour();
        PanelColour() = RGB(255, 255, 181);
    }
    void TearDown() override {
        PanelColour() = m_savedPanel;
        ResetSysParam();
    }
    // The panel colour of the settings, which every dialog face shows.
    static COLORREF& PanelColour() { return GetCadSystem().m_configData.SystemColor.COLOR_PANEL.m_color; }

    COLORREF m_savedPanel = 0;
};

// Sends a colour message the way the system would, with a window DC and the control's handle. It
// returns the brush the dialog answered and reads back the background colour the handler set on
// the DC before the DC is released.
LRESULT ColorMessage(HWND dlg, UINT msg, int id, COLORREF* background) {
    HDC dc = GetDC(dlg);
    LRESULT brush = SendMessageA(dlg, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
    if (background) *background = GetBkColor(dc);
    ReleaseDC(dlg, dc);
    return brush;
}

}  // namespace

// Only OK is switched to owner-drawn with a blue background; Cancel gets a different, system
// brush, while the static label shares OK's brush and takes the panel yellow.
TEST_F(DialogBaseTest, OkBecomesOwnerDrawnAndOtherButtonsKeepTheSystemLook) {
    DrawingInfo info = {};
    LONG okStyle = 0, cancelStyle = 0;
    LRESULT okBrush = 0, cancelBrush = 0, staticBrush = 0;
    COLORREF okBack = 0, staticBack = 0;
    DialogDriver driver;
    driver.Then([&](HWND d) {
        okStyle = GetWindowLongA(GetDlgItem(d, IDOK), GWL_STYLE);
        cancelStyle = GetWindowLongA(GetDlgItem(d, IDCANCEL), GWL_STYLE);
        okBrush = ColorMessage(d, WM_CTLCOLORBTN, IDOK, &okBack);
        cancelBrush = ColorMessage(d, WM_CTLCOLORBTN, IDCANCEL, nullptr);
        staticBrush = ColorMessage(d, WM_CTLCOLORSTATIC, IDC_LAYER_PATTERN_LABEL, &staticBack);
        ClickButton(d, IDCANCEL);
    });
    CCreateZumenDlg dlg(&info, CCreateZumenDlg::kCreateMode);
    EXPECT_EQ(IDCANCEL, driver.Run([&] { return dlg.DoModal(nullptr); }));
    EXPECT_EQ(BS_OWNERDRAW, okStyle & BS_TYPEMASK);
    EXPECT_NE(BS_OWNERDRAW, cancelStyle & BS_TYPEMASK);
    EXPECT_NE(0, okBrush);
    EXPECT_EQ(RGB(0, 0, 255), okBack);
    EXPECT_NE(okBrush, cancelBrush);  // the system brush: the dialog leaves other buttons alone
    EXPECT_EQ(okBrush, staticBrush);
    EXPECT_EQ(RGB(255, 255, 181), staticBack);
}

TEST_F(DialogBaseTest, FaceIsPaintedInThePanelColourOfTheMoment) {
    DrawingInfo info = {};
    COLORREF first = 0, second = 0;
    DialogDriver driver;
    driver.Then([&](HWND d) {
        HDC dc = GetDC(d);
        SendMessageA(d, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        first = GetPixel(dc, 2, 2);
        // Changing the setting mid-dialog must change the next erase, so the colour is read at
        // each erase rather than kept from creation.
        PanelColour() = RGB(10, 120, 200);  // changed while the dialog is open
        SendMessageA(d, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        second = GetPixel(dc, 2, 2);
        ReleaseDC(d, dc);
        ClickButton(d, IDCANCEL);
    });
    CCreateZumenDlg dlg(&info, CCreateZumenDlg::kCreateMode);
    driver.Run([&] { return dlg.DoModal(nullptr); });
    EXPECT_EQ(RGB(255, 255, 181), first);
    EXPECT_EQ(RGB(10, 120, 200), second);
}

TEST_F(DialogBaseTest, DialogOpensCentredOnItsOwner) {
    HWND owner = CreateWindowA("STATIC", "owner", WS_POPUP | WS_VISIBLE, 40, 60, 900, 700, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, owner);
    DrawingInfo info = {};
    RECT rc = {};
    DialogDriver driver;
    driver.Then([&](HWND d) {
        GetWindowRect(d, &rc);
        ClickButton(d, IDCANCEL);
    });
    CCreateZumenDlg dlg(&info, CCreateZumenDlg::kCreateMode);
    driver.Run([&] { return dlg.DoModal(owner); });
    DestroyWindow(owner);
    // The owner spans 40..940 × 60..760, centre (490, 410); one pixel of rounding is allowed.
    EXPECT_LE(std::abs((rc.left + rc.right) / 2 - (40 + 940) / 2), 1);
    EXPECT_LE(std::abs((rc.top + rc.bottom) / 2 - (60 + 760) / 2), 1);
}

TEST_F(DialogBaseTest, CloseCommandEndsWithItsId) {
    DrawingInfo info = {};
    DialogDriver driver;
    driver.Then([](HWND d) { PostMessageA(d, WM_CLOSE, 0, 0); });
    CCreateZumenDlg dlg(&info, CCreateZumenDlg::kCreateMode);
    // No button was pressed; closing the window alone must end the modal loop with IDCANCEL.
    EXPECT_EQ(IDCANCEL, driver.Run([&] { return dlg.DoModal(nullptr); }));
}

// New drawing gives 0 for OK and -1 for Cancel, drawing information gives -1 for Cancel, and the
// version dialog gives 1 for OK and 0 for Cancel.
TEST_F(DialogBaseTest, LaunchersReportTheirAnswers) {
    struct Case {
        const char* name;
        std::function<int()> launch;
        int button;
        int result;
    };
    DrawingInfo info = {};
    const Case cases[] = {
        {"new drawing, OK", [&] { return RunCreateZumenDlg(&info); }, IDOK, 0},
        {"new drawing, Cancel", [&] { return RunCreateZumenDlg(&info); }, IDCANCEL, -1},
        {"drawing information, Cancel", [&] { return RunEditZumenDlg(&info); }, IDCANCEL, -1},
        {"version, OK", [] { return RunVersionInfoDlg(); }, IDOK, 1},
        {"version, Cancel", [] { return RunVersionInfoDlg(); }, IDCANCEL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh record whose scale is 1 rather than 0.
        info = DrawingInfo{};
        info.scale = 1;
        DialogDriver driver;
        driver.Then([&](HWND d) { ClickButton(d, c.button); });
        EXPECT_EQ(c.result, driver.Run([&] { return c.launch(); }));
        EXPECT_FALSE(driver.TimedOut());
    }
}
