// The input-scale window and its conversions, with the stand-in main window and real
// drawing windows; the window is toggled the way users do it, by interrupt command 1335.
#include <cmath>

#include "cmdhost/InterruptFixture.h"

#include <string>
#include <vector>

#include "engine/EngineDb.h"
#include "view/InputScaleWnd.h"
#include "view/MonitorRects.h"

namespace {

using cmdhosttest::InterruptFixture;

// Fixture with two drawing windows at scale 1/100. m_view is active, the input-scale window class
// is registered, and the scale list is replaced with a known one.
class InputScaleTest : public InterruptFixture {
protected:
    void SetUp() override {
        InterruptFixture::SetUp();
        ASSERT_EQ(1, RegisterInputScaleWindow(GetModuleHandleA(nullptr), nullptr));
        m_savedScales = GetCadSystem().m_configData.SCALE;
        // The empty fifth entry matters: the tests expect the combo to list only the four entries
        // before it, so 1/500 never shows.
        GetCadSystem().m_configData.SCALE = {"1/1", "1/50", "1/100", "1/200", "", "1/500"};
        SetInputScaleBlocked(0);
        // Blocked 0 and mode 1 allow the command to open the window and turn the conversions on.
        SetInputScaleMode(1);
        m_other = NewWindow();
        m_view = NewWindow();
        ASSERT_TRUE(m_view && m_other);
        // Both views share the scale 0.01 but belong to different drawings, so any difference
        // between them comes from the drawing the window is bound to.
        SetScale(m_view, 0.01);
        SetScale(m_other, 0.01);
        Activate(m_view);
    }
    void TearDown() override {
        CloseInputScaleWindow();
        SetInputScaleMode(1);
        SetInputScaleBlocked(0);
        GetCadSystem().m_configData.SCALE = m_savedScales;
        InterruptFixture::TearDown();
    }

    static void SetScale(HWND view, double scale) { MZioGetDbInfoPtr(0, GetViewDb(view))->drawing.scale = scale; }
    // The MDI client is told to activate the view's frame, the parent of the view, before the view
    // itself is activated.
    void Activate(HWND view) {
        SendMessageA(m_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetParent(view)), 0);
        ActivateView(view);
    }
    static HWND Combo(int id) { return GetDlgItem(g_inputScale.window, id); }
    static std::string Text(HWND w) {
        char buf[128] = {};
        GetWindowTextA(w, buf, sizeof buf);
        return buf;
    }
    static std::vector<std::string> Items(HWND combo) {
        std::vector<std::string> items;
        const LRESULT n = SendMessageA(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            char buf[128] = {};
            SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
            items.push_back(buf);
        }
        return items;
    }
    // Sends the notification the combo's parent would get from the input-scale combo.
    static void Notify(int code) {
        HWND combo = Combo(IDC_INPUT_SCALE_COMBO);
        SendMessageA(g_inputScale.window, WM_COMMAND, MAKEWPARAM(IDC_INPUT_SCALE_COMBO, code),
                     reinterpret_cast<LPARAM>(combo));
    }
    // The selection is set first and the close-up notification follows, as when a user picks from
    // the dropped list. An index of -1 clears the selection.
    static void Pick(int index) {
        SendMessageA(Combo(IDC_INPUT_SCALE_COMBO), CB_SETCURSEL, index, 0);
        Notify(CBN_CLOSEUP);
    }
    // Replaces the edit text and notifies an edit change, so the scale is parsed from the typed
    // text.
    static void Type(const char* text) {
        SetWindowTextA(Combo(IDC_INPUT_SCALE_COMBO), text);
        Notify(CBN_EDITCHANGE);
    }
    // Counts top-level windows of the window's class, to catch a window left behind or a second
    // one made.
    static int CountWindows() {
        int n = 0;
        for (HWND w = FindWindowA("#inputscaledisp#", nullptr); w; w = FindWindowExA(nullptr, w, "#inputscaledisp#", nullptr))
            ++n;
        return n;
    }
    // Sends CWM_INPUT_SCALE to the main frame with a point of two doubles, which the conversion
    // changes in place.
    LRESULT InputScaleMsg(WPARAM function, double* point) {
        return SendMessageA(m_main->Frame(), CWM_INPUT_SCALE, function, reinterpret_cast<LPARAM>(point));
    }

    HWND m_view = nullptr;
    HWND m_other = nullptr;
    std::vector<std::string> m_savedScales;
};

// The toggle command opens the window owned by the main frame with its title, and binds it to the
// active drawing.
TEST_F(InputScaleTest, OpensBoundToTheActiveDrawingWithItsScales) {
    Run(1335);
    HWND w = g_inputScale.window;
    ASSERT_TRUE(w && IsWindowVisible(w));
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    EXPECT_STREQ("#inputscaledisp#", cls);
    EXPECT_EQ("作画スケール設定", Text(w));
    EXPECT_EQ(m_main->Frame(), GetWindow(w, GW_OWNER));
    HWND drawing = Combo(IDC_DRAWING_SCALE_COMBO);
    EXPECT_FALSE(IsWindowEnabled(drawing));
    // The drawing scale of 0.01 is shown as 1/100 in the disabled drawing combo, and the same
    // entry, index 2, is preselected for input.
    EXPECT_EQ("1/100", Text(drawing));
    HWND input = Combo(IDC_INPUT_SCALE_COMBO);
    EXPECT_EQ((std::vector<std::string>{"1/1", "1/50", "1/100", "1/200"}), Items(input));
    EXPECT_EQ(2, SendMessageA(input, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(1u, IsInputScaleActive());
    EXPECT_DOUBLE_EQ(1.0, GetDrawingToInputRatio());   // starts at the drawing scale

    Run(1335);   // the toggle closes it again
    EXPECT_EQ(nullptr, g_inputScale.window);
    EXPECT_EQ(0, CountWindows());
}

// The input scale 1/50 on a 1/100 drawing gives a drawing-to-input ratio of 0.01 / 0.02 = 0.5. The
// inverse ratio is 2, so (1000,400) becomes (500,200) and goes back again.
TEST_F(InputScaleTest, ConvertsPointsAndElementsOfTheBoundDrawingOnly) {
    Run(1335);
    Pick(1);   // 1/50 on a 1/100 drawing
    EXPECT_DOUBLE_EQ(0.02, g_inputScale.inputScale);
    EXPECT_DOUBLE_EQ(0.5, GetDrawingToInputRatio());
    EXPECT_DOUBLE_EQ(2.0, GetInputToDrawingRatio());
    double p[2] = {1000, 400};
    EXPECT_EQ(1, DrawingToInputPoint(p));
    EXPECT_DOUBLE_EQ(500, p[0]);
    EXPECT_DOUBLE_EQ(200, p[1]);
    EXPECT_EQ(1, InputToDrawingPoint(p));
    EXPECT_DOUBLE_EQ(1000, p[0]);
    // Modules reach the same conversions through the host message.
    EXPECT_EQ(1, InputScaleMsg(7, p));
    EXPECT_DOUBLE_EQ(500, p[0]);
    EXPECT_EQ(1, InputScaleMsg(9, p));
    EXPECT_DOUBLE_EQ(1000, p[0]);

    ElementRecord arc = {};
    arc.type = ELT_ARC;
    // Center and radius are multiplied by 0.5, while the start and end angles stay as they are.
    arc.arc.cx = 10, arc.arc.cy = 20, arc.arc.radius = 4, arc.arc.startAngle = 0.5, arc.arc.endAngle = 2;
    EXPECT_EQ(1, ScaleElementToInput(&arc));
    EXPECT_DOUBLE_EQ(5, arc.arc.cx);
    EXPECT_DOUBLE_EQ(10, arc.arc.cy);
    EXPECT_DOUBLE_EQ(2, arc.arc.radius);
    EXPECT_DOUBLE_EQ(0.5, arc.arc.startAngle);
    EXPECT_DOUBLE_EQ(2, arc.arc.endAngle);
    // A group record is accepted with 1 but its data is left byte for byte unchanged.
    ElementRecord group = {};
    group.type = ELT_GROUP;
    group.group.r11[0] = 7;
    const ElementRecord keep = group;
    EXPECT_EQ(1, ScaleElementToInput(&group));
    EXPECT_EQ(0, memcmp(&keep, &group, kElementDataSize));

    // A view of another drawing: unchanged, and the window hides there.
    EXPECT_DOUBLE_EQ(1.0, GetInputToDrawingRatioOfView(m_other));
    // A view of the other drawing is converted with ratio 1, so the point stays at 1000.
    double q[2] = {1000, 400};
    DrawingToInputPointOfView(m_other, q);
    EXPECT_DOUBLE_EQ(1000, q[0]);
    // Activating the other drawing hides the window and returns the active ratio to 1. Going back
    // to m_view restores both the window and 0.5.
    Activate(m_other);
    EXPECT_FALSE(IsWindowVisible(g_inputScale.window));
    EXPECT_DOUBLE_EQ(1.0, GetDrawingToInputRatio());
    Activate(m_view);
    EXPECT_TRUE(IsWindowVisible(g_inputScale.window));
    EXPECT_DOUBLE_EQ(0.5, GetDrawingToInputRatio());

    // Mode 0 switches the conversions off without closing the window.
    SetInputScaleMode(0);
    // Mode 0 leaves the window open but the conversions report inactive and ratio 1.
    EXPECT_EQ(0u, IsInputScaleActive());
    EXPECT_DOUBLE_EQ(1.0, GetDrawingToInputRatio());
    // Opening again now rebinds the window that exists instead of making a second one.
    SetInputScaleMode(1);
    // The toggle runs while mode is 0, and afterwards the same handle remains with exactly one
    // window of the class.
    HWND first = g_inputScale.window;
    SetInputScaleMode(0);
    Run(1335);
    SetInputScaleMode(1);
    EXPECT_EQ(first, g_inputScale.window);
    EXPECT_EQ(1, CountWindows());
}

// Typed text is parsed on each edit change. "1/20" gives 0.05. Text that gives no usable scale
// ("a", "0", empty) sets 1.0. "a" is shown as 1, while "0" and the empty text stay as typed.
TEST_F(InputScaleTest, TypedAndPickedScales) {
    Run(1335);
    const struct {
        const char* typed;
        double scale;
        const char* shown;
    } rows[] = {{"1/20", 0.05, "1/20"}, {"a", 1.0, "1"}, {"0", 1.0, "0"}, {"", 1.0, ""}, {"2", 2.0, "2"}};
    for (const auto& r : rows) {
        Type(r.typed);
        EXPECT_DOUBLE_EQ(r.scale, g_inputScale.inputScale) << r.typed;
        EXPECT_EQ(r.shown, Text(Combo(IDC_INPUT_SCALE_COMBO))) << r.typed;
    }
    // Index 3 is 1/200, so the scale becomes 0.005.
    Pick(3);
    EXPECT_DOUBLE_EQ(0.005, g_inputScale.inputScale);
    // Closed up with no item chosen: the scale stays.
    Pick(-1);
    EXPECT_DOUBLE_EQ(0.005, g_inputScale.inputScale);
}

// The window is closed by WM_CLOSE, by CloseInputScaleWindow, and by a destroy followed by
// registering the class again. Each way must reset the scale to 1.0 and leave no window.
TEST_F(InputScaleTest, EveryWayOfClosingResetsTheScale) {
    for (int way = 0; way < 3; ++way) {
        OpenInputScaleWindow();
        Pick(1);
        ASSERT_DOUBLE_EQ(0.5, GetDrawingToInputRatio());
        if (way == 0) SendMessageA(g_inputScale.window, WM_CLOSE, 0, 0);
        if (way == 1) CloseInputScaleWindow();
        if (way == 2) {
            // The class is registered again after the destroy so the next opening still works.
            DestroyInputScaleWindow();
            RegisterInputScaleWindow(GetModuleHandleA(nullptr), nullptr);
        }
        EXPECT_EQ(nullptr, g_inputScale.window) << way;
        EXPECT_EQ(1.0, g_inputScale.inputScale) << way;
        EXPECT_EQ(0, CountWindows()) << way;
        OpenInputScaleWindow();
        EXPECT_DOUBLE_EQ(1.0, GetDrawingToInputRatio()) << way;
        CloseInputScaleWindow();
    }
}

// A drawing scale of zero, a negative scale or NaN gives ratio 1 in both directions even after
// picking 1/50, and points stay unchanged.
TEST_F(InputScaleTest, BadDrawingScalesGiveRatioOne) {
    for (double bad : {0.0, -0.01, std::nan("")}) {
        SetScale(m_view, bad);
        OpenInputScaleWindow();
        Pick(1);
        EXPECT_EQ(1.0, GetDrawingToInputRatio()) << bad;
        EXPECT_EQ(1.0, GetInputToDrawingRatio()) << bad;
        double p[2] = {3, 4};
        DrawingToInputPoint(p);
        EXPECT_EQ(3, p[0]);
        CloseInputScaleWindow();
    }
}

// When blocked, the toggle shows exactly one warning box with the text checked below and opens no
// window.
TEST_F(InputScaleTest, BlockedCommandGetsTheWarningAndNoWindow) {
    SetInputScaleBlocked(1);
    testutil::BoxAnswerer answer("警告");
    Run(1335);
    EXPECT_EQ(nullptr, g_inputScale.window);
    const std::vector<std::string> texts = answer.Texts();
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ("現在のコマンドではこの機能は利用できません", texts[0]);
}

HMONITOR SecondaryFromPoint(POINT, DWORD) { return reinterpret_cast<HMONITOR>(0x2002); }
// Reports that monitor as a 1920 by 1080 screen starting at x 1920, with the work area equal to
// the whole monitor.
BOOL SecondaryInfo(HMONITOR, MONITORINFO* info) {
    info->rcMonitor = {1920, 0, 3840, 1080};
    info->rcWork = info->rcMonitor;
    info->dwFlags = 0;
    return TRUE;
}

// The saved position (10,10) is moved onto the secondary monitor on the first opening only.
TEST_F(InputScaleTest, FirstOpeningOnASecondaryMonitorShiftsOnce) {
    g_monitorApi = SystemMonitorApi();
    g_monitorApi.monitorFromPoint = SecondaryFromPoint;
    g_monitorApi.getMonitorInfo = SecondaryInfo;
    g_inputScale.monitorShiftDone = 0;
    g_inputScale.x = g_inputScale.y = 10;
    // Both openings must find the left edge at 1920 + 10 = 1930. The second opening must not add
    // the monitor's offset again, which would give 3850.
    for (int opening = 0; opening < 2; ++opening) {
        OpenInputScaleWindow();
        RECT rc = {};
        GetWindowRect(g_inputScale.window, &rc);
        EXPECT_EQ(1930, rc.left) << opening;
        EXPECT_EQ(10, rc.top) << opening;
        CloseInputScaleWindow();
    }
    g_monitorApi = SystemMonitorApi();
}

}  // namespace
