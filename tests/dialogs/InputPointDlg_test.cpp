/*
 * Tests the point-input dialogs through DialogDriver. Each test queues steps that read and type
 * into the dialog's edits, scroll bars and check box, then runs RunTempPointDialog or
 * RunCoordInputDialog under the driver. Afterwards it checks the returned code, the caller's point
 * array and the shared g_inputPoint. The fixture opens and activates one MDI drawing view and
 * clears g_inputPoint around each fixture test, so each one starts from the pair 0, 0.
 * ParseInputNumber and InputScrollPosition are checked on their own in a plain test. PanelCatcher
 * takes the place of the tool panel, to see the command that reaches it.
 */
#include "common/TestCommon.h"

#include <cstdlib>
#include <string>

#include "DialogDriver.h"
#include "common/MainWindows.h"
#include "view/ViewFixture.h"

#include "core/MainFrame.h"
#include "engine/EngineDb.h"
#include "view/InputPointDlg.h"
#include "view/InputScaleWnd.h"

namespace {

using dlgtest::ClickButton;
using dlgtest::DialogDriver;
using dlgtest::ItemText;
using dlgtest::TypeText;

// The tool panel: keeps the command that reaches it.
struct PanelCatcher {
    // Records the wParam and lParam of the last WM_COMMAND and returns 0; every other message goes
    // to the default procedure.
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_COMMAND) {
            s_command = static_cast<int>(w);
            s_lParam = l;
            return 0;
        }
        return DefWindowProcA(h, m, w, l);
    }
    static int s_command;
    static LPARAM s_lParam;
};
int PanelCatcher::s_command = 0;
// Starts at -1 so that a check for 0 tells a command with a zero lParam apart from no command at
// all.
LPARAM PanelCatcher::s_lParam = -1;

class InputPointDlgTest : public viewtest::MdiFixture {
protected:
    void SetUp() override {
        MdiFixture::SetUp();
        m_view = NewWindow();
        ASSERT_NE(m_view, nullptr);
        // Makes the new view's MDI child the active one before any dialog runs; with no view at
        // all the dialogs return 0 at once, as NothingWithoutAView checks.
        SendMessageA(m_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetParent(m_view)), 0);
        // Cleared so the first dialog of each test shows 0, 0 and no typed flag is carried over
        // from another test.
        g_inputPoint = {};
    }
    void TearDown() override {
        g_inputPoint = {};
        MdiFixture::TearDown();
    }
    static HWND Bar(HWND dlg, int id) { return GetDlgItem(dlg, id); }
    static int Pos(HWND dlg, int id) { return GetScrollPos(Bar(dlg, id), SB_CTL); }
    // Sends WM_HSCROLL as a bar would: the scroll code in the low word, the thumb position in the
    // high word, and the bar's handle as lParam so the dialog can tell which bar moved.
    static void Scroll(HWND dlg, int id, int code, int pos = 0) {
        SendMessageA(dlg, WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(Bar(dlg, id)));
    }
    static void Type(HWND dlg, int id, const char* text) { TypeText(GetDlgItem(dlg, id), text); }
    // A click on OK: the button takes the focus first.
    static void PressOk(HWND dlg) {
        // An IDOK that arrives while the X edit has the focus only moves the focus to Y
        // (EnterInXMovesToY), so the button must hold the focus for OK to accept.
        SetFocus(GetDlgItem(dlg, IDOK));
        ClickButton(dlg, IDOK);
    }
    // Types the pair and accepts it with the OK button.
    static void Accept(HWND dlg, const char* x, const char* y) {
        Type(dlg, IDC_INPUT_X_EDIT, x);
        Type(dlg, IDC_INPUT_Y_EDIT, y);
        PressOk(dlg);
    }

    HWND m_view = nullptr;
};

TEST_F(InputPointDlgTest, ShowsTheLastPairAndAddsTheOffset) {
    double point[2] = {100.0, 200.0};
    std::string first[2], later[2], caption;
    DialogDriver a;
    a.Then([&](HWND dlg) {
        first[0] = ItemText(dlg, IDC_INPUT_X_EDIT);
        first[1] = ItemText(dlg, IDC_INPUT_Y_EDIT);
        caption = ItemText(dlg, 0);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dlg, IDC_INPUT_ONCE)));
        Accept(dlg, "12.5", "-3");
    });
    EXPECT_EQ(a.Run([&] { return RunTempPointDialog(point); }), 1);
    EXPECT_EQ(first[0], "0");
    EXPECT_EQ(first[1], "0");
    EXPECT_EQ(caption, "仮点入力");
    // The temporary point adds the typed pair to the caller's point: 100 + 12.5 = 112.5 and 200 +
    // (-3) = 197.
    EXPECT_DOUBLE_EQ(point[0], 112.5);
    EXPECT_DOUBLE_EQ(point[1], 197.0);

    // Coordinate input: the last pair, its own texts, the typed point and its flag.
    std::string labelX;
    DialogDriver b;
    b.Then([&](HWND dlg) {
        later[0] = ItemText(dlg, IDC_INPUT_X_EDIT);
        later[1] = ItemText(dlg, IDC_INPUT_Y_EDIT);
        caption = ItemText(dlg, 0);
        labelX = ItemText(dlg, IDC_INPUT_X_LABEL);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, IDC_INPUT_ONCE)));
        Accept(dlg, "40", "50");
    });
    // The coordinate dialog opens on the pair the temporary dialog accepted, because both read and
    // write g_inputPoint.
    EXPECT_EQ(b.Run([] { return RunCoordInputDialog(); }), 1);
    EXPECT_EQ(later[0], "12.5");
    EXPECT_EQ(later[1], "-3");
    EXPECT_EQ(caption, "座標入力");
    EXPECT_EQ(labelX, "X 座標");
    // This dialog puts its result in g_inputPoint and sets typed to 1, instead of writing to a
    // caller's array.
    EXPECT_EQ(g_inputPoint.typed, 1);
    EXPECT_DOUBLE_EQ(g_inputPoint.x, 40.0);
    EXPECT_DOUBLE_EQ(g_inputPoint.y, 50.0);

    // Cancel in mode 1 clears the flag; cancel in mode 0 leaves the point.
    DialogDriver c;
    c.Then([](HWND dlg) { ClickButton(dlg, IDCANCEL); });
    // Cancel still returns 1 from the coordinate dialog; only the cleared typed flag shows the
    // refusal.
    EXPECT_EQ(c.Run([] { return RunCoordInputDialog(); }), 1);
    EXPECT_EQ(g_inputPoint.typed, 0);
    DialogDriver d;
    d.Then([](HWND dlg) {
        Type(dlg, IDC_INPUT_X_EDIT, "999");
        ClickButton(dlg, IDCANCEL);
    });
    // Cancel returns 0 and writes nothing: the 999 typed before it reaches neither the point nor
    // lastX, which keeps the 40 from the coordinate dialog.
    EXPECT_EQ(d.Run([&] { return RunTempPointDialog(point); }), 0);
    EXPECT_DOUBLE_EQ(point[0], 112.5);
    EXPECT_DOUBLE_EQ(g_inputPoint.lastX, 40.0);
}

TEST_F(InputPointDlgTest, EnterInXMovesToY) {
    double point[2] = {0, 0};
    bool stayed = false;
    HWND focusAfter = nullptr, yEdit = nullptr;
    DialogDriver drv;
    drv.Then([&](HWND dlg) {
        Type(dlg, IDC_INPUT_X_EDIT, "7");
        SetFocus(GetDlgItem(dlg, IDC_INPUT_X_EDIT));
        // Sent with no control handle, as the dialog manager sends IDOK for the Enter key, so the
        // edit holding the focus decides what it does.
        SendMessageA(dlg, WM_COMMAND, IDOK, 0);   // Enter
        // Read inside the same step, because a dialog that had closed would already have ended
        // Run.
        stayed = IsWindow(dlg) && IsWindowVisible(dlg);
        focusAfter = GetFocus();
        yEdit = GetDlgItem(dlg, IDC_INPUT_Y_EDIT);
        TypeText(yEdit, "8");
        SetFocus(yEdit);
        SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(drv.Run([&] { return RunTempPointDialog(point); }), 1);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(focusAfter, yEdit);
    EXPECT_DOUBLE_EQ(point[0], 7.0);
    EXPECT_DOUBLE_EQ(point[1], 8.0);
}

// The X bar spans 0 to 5000, with 2500 for the value 0. Position 0 shows -2500, position 5000
// shows 2500, a page right from the middle shows 10, and typing 12.5 moves the thumb to 2512.
TEST_F(InputPointDlgTest, ScrollBarsFollowAndSetTheValues) {
    double point[2] = {0, 0};
    struct Seen {
        std::string left, right, page;
        int middle = -1, typed = -1, huge = -1, enabled = 0;
    } seen;
    DialogDriver drv;
    drv.Then([&](HWND dlg) {
        seen.enabled = IsWindowEnabled(Bar(dlg, IDC_INPUT_X_BAR));
        seen.middle = Pos(dlg, IDC_INPUT_X_BAR);
        Scroll(dlg, IDC_INPUT_X_BAR, SB_THUMBPOSITION, 0);
        seen.left = ItemText(dlg, IDC_INPUT_X_EDIT);
        Scroll(dlg, IDC_INPUT_X_BAR, SB_THUMBPOSITION, 5000);
        seen.right = ItemText(dlg, IDC_INPUT_X_EDIT);
        Scroll(dlg, IDC_INPUT_X_BAR, SB_THUMBPOSITION, 2500);
        Scroll(dlg, IDC_INPUT_X_BAR, SB_PAGERIGHT);
        seen.page = ItemText(dlg, IDC_INPUT_X_EDIT);
        Type(dlg, IDC_INPUT_X_EDIT, "12.5");
        seen.typed = Pos(dlg, IDC_INPUT_X_BAR);
        Type(dlg, IDC_INPUT_X_EDIT, "1e999");   // not finite: counts as 0
        seen.huge = Pos(dlg, IDC_INPUT_X_BAR);
        PressOk(dlg);
    });
    EXPECT_EQ(drv.Run([&] { return RunTempPointDialog(point); }), 1);
    EXPECT_TRUE(seen.enabled);
    EXPECT_EQ(seen.middle, 2500);
    EXPECT_EQ(seen.left, "-2500");
    EXPECT_EQ(seen.right, "2500");
    EXPECT_EQ(seen.page, "10");
    EXPECT_EQ(seen.typed, 2512);
    // A non-finite entry parses as 0, which puts the thumb back in the middle at 2500.
    EXPECT_EQ(seen.huge, 2500);
    // The last text typed was 1e999, which counts as 0, so the accepted X is 0.
    EXPECT_DOUBLE_EQ(point[0], 0.0);
}

// Checks the helpers without a dialog. Text that is not a finite number parses as 0. Positions
// stay within 0 to 5000: 1e300 gives 5000 and -1e300 gives 0.
TEST(InputPointNumbersTest, TextsAndPositions) {
    const struct {
        const char* text;
        double value;
    } texts[] = {{"12.5", 12.5}, {"abc", 0}, {"1e999", 0}, {"-inf", 0}, {"nan", 0}, {"", 0}};
    for (const auto& t : texts) EXPECT_DOUBLE_EQ(ParseInputNumber(t.text), t.value) << t.text;
    const struct {
        double value, scale;
        int pos;
    } positions[] = {{12.5, 5000, 2512}, {-12.5, 5000, 2488}, {1e300, 5000, 5000}, {-1e300, 5000, 0},
                     {1.0, 0.0, 5000}, {0.0, 0.0, 0}};
    for (const auto& p : positions)
        EXPECT_EQ(InputScrollPosition(p.value, p.scale, 5000), p.pos) << p.value << " / " << p.scale;
}

TEST_F(InputPointDlgTest, InputScaleDividesTheOffset) {
    InputScaleState& st = g_inputScale;
    const int savedMode = st.mode;
    HWND savedWindow = st.window;
    DrawingDb* savedDb = st.boundDb;
    const double savedScale = st.inputScale;
    DrawingDb* db = GetViewDb(m_view);
    MZioGetDbInfoPtr(0, db)->drawing.scale = 0.01;
    st.mode = 1;
    st.window = m_frame;
    st.boundDb = db;
    st.inputScale = 0.02;   // ratio 0.5
    double point[2] = {10, 10};
    DialogDriver drv;
    drv.Then([](HWND dlg) { Accept(dlg, "4", "-2"); });
    const int result = static_cast<int>(drv.Run([&] { return RunTempPointDialog(point); }));
    st.mode = savedMode;
    st.window = savedWindow;
    st.boundDb = savedDb;
    st.inputScale = savedScale;
    EXPECT_EQ(result, 1);
    // With a drawing scale of 0.01 and an input scale of 0.02, the offset is divided by 0.5: 10 +
    // 4 / 0.5 = 18 and 10 + (-2) / 0.5 = 6. lastX keeps the typed 4, unscaled.
    EXPECT_DOUBLE_EQ(point[0], 18.0);
    EXPECT_DOUBLE_EQ(point[1], 6.0);
    EXPECT_DOUBLE_EQ(g_inputPoint.lastX, 4.0);
}

TEST_F(InputPointDlgTest, OnlyThisTimeTurnsTheModeOff) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PanelCatcher::Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KvTestPanelCatcher";
    RegisterClassA(&wc);
    HWND panel = CreateWindowA("KvTestPanelCatcher", "panel", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                               nullptr);
    testutil::StandInFrame& frame = testutil::SharedFrame();
    // The shared frame answers CWM_GET_PANE_WINDOW for pane 1 with the catcher window, so a
    // command the dialog sends to the tool panel lands in PanelCatcher.
    frame.handler = [panel](UINT m, WPARAM w, LPARAM, LRESULT& r) {
        if (m != CWM_GET_PANE_WINDOW || w != 1) return false;
        r = reinterpret_cast<LRESULT>(panel);
        return true;
    };
    const int saved = g_sysParam.bTmpOnece;
    // Each round first sets the flag to the opposite of the box it will tick, so the check after
    // OK proves the box's state was written: ticked gives 1, unticked 0.
    for (int ticked : {1, 0}) {
        g_sysParam.bTmpOnece = !ticked;
        PanelCatcher::s_command = 0;
        PanelCatcher::s_lParam = -1;
        double point[2] = {0, 0};
        DialogDriver drv;
        drv.Then([&](HWND dlg) {
            SendDlgItemMessageA(dlg, IDC_INPUT_ONCE, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
            PressOk(dlg);
        });
        EXPECT_EQ(drv.Run([&] { return RunTempPointDialog(point); }), 1);
        // Runs what is still queued, so a command posted to the panel during OK arrives before it
        // is checked.
        Pump();
        EXPECT_EQ(g_sysParam.bTmpOnece, ticked);
        // Only a ticked box sends 3409 to the panel, and it sends it with lParam 0.
        EXPECT_EQ(PanelCatcher::s_command, ticked ? 3409 : 0);
        if (ticked) { EXPECT_EQ(PanelCatcher::s_lParam, 0); }
    }
    g_sysParam.bTmpOnece = saved;
    frame.handler = nullptr;
    DestroyWindow(panel);
}

TEST_F(InputPointDlgTest, NothingWithoutAView) {
    ClearViewList();
    double point[2] = {1, 2};
    // With the view list emptied, both dialogs return 0 without showing a window, so they are
    // called directly with no driver. TopDialog then confirms no dialog was left open.
    EXPECT_EQ(RunTempPointDialog(point), 0);
    EXPECT_EQ(RunCoordInputDialog(), 0);
    EXPECT_DOUBLE_EQ(point[0], 1.0);
    EXPECT_EQ(dlgtest::TopDialog(), nullptr);
}

}  // namespace
