/*
 * Tests the six window classes of the owner-drawn button kit. Each test's buttons are children of
 * an owner window whose procedure records WM_COMMAND, hover and right-press messages into g_sent.
 * Heard turns that record into a short string for comparison. Painted renders a button into a
 * memory bitmap through the kit's own paint functions, so single pixels can be probed or whole
 * images compared. Tests change the look, colours and language through g_sysParam, so SetUp saves
 * it and TearDown restores it after unregistering the classes.
 */
#include "common/MainWindows.h"
#include "common/ProgramRun.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/SettingsApply.h"
#include "core/SysParam.h"
#include "pbox/KitButtons.h"
#include "pbox/PBoxClasses.h"
#include "pbox/PBoxFonts.h"
#include "pbox/PushButtonKit.h"
#include "pbox/RightPopupServices.h"
#include "platform/Window.h"

// The owner-drawn button kit: what its buttons tell their owner, how they paint, and the
// repeat of the scroll and zoom buttons.

namespace {

// One message the owner received, kept with its parameters for Heard.
struct Sent {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Sent> g_sent;

// Only the three message kinds Heard decodes are recorded. Every message still goes on to
// DefWindowProcA, so the owner behaves as a plain window.
LRESULT CALLBACK RecordingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND || msg == CWM_BUTTON_HOVER || msg == WM_RBUTTONDOWN)
        g_sent.push_back({msg, wParam, lParam});
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

// The order matches extraBytes in the registration test. The failed-registration test also relies
// on "NPush2" coming before "NPush3" and "SCBTN" after it.
const char* const kKitClassNames[] = {"PPush", "NPush", "NPush2", "NPush3", "SCBTN", "NPushCmdMenu"};

class ButtonKit : public ::testing::Test {
protected:
    // The shared frame is made once for the suite, before any test needs the main window or
    // registers its owner class.
    static void SetUpTestSuite()
    {
        testutil::SharedFrame();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetWindowModuleInstance();
        wc.lpszClassName = "KitTestOwner";
        RegisterClassA(&wc);
    }
    void SetUp() override
    {
        // The whole parameter block is saved, since tests overwrite the look, button colours and
        // language.
        m_savedColors = g_sysParam;
        // Each test starts from classes registered with look 0.
        Register(0);
        m_owner = CreateWindowA("KitTestOwner", "owner", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr,
                                GetWindowModuleInstance(), nullptr);
        g_sent.clear();
    }
    void TearDown() override
    {
        DestroyWindow(m_owner);
        UnregisterPushButtonClasses(GetWindowModuleInstance());
        g_sysParam = m_savedColors;
    }
    // The kit registered afresh with a look.
    static void Register(int look)
    {
        HINSTANCE instance = GetWindowModuleInstance();
        // The classes are unregistered first, because registering a name that already exists
        // fails. The look is set before registration, since registration chooses the painter.
        UnregisterPushButtonClasses(instance);
        g_sysParam.PANEL_BUTTON_TYPE = look;
        ASSERT_EQ(1, RegisterPushButtonClasses(instance));
    }
    // A child window's HMENU is its control id, so id 100 comes back to the owner as "C100" and
    // "H100:1".
    HWND Button(const char* cls, const char* text = "Yes", int id = 100, int w = 60, int h = 30)
    {
        return CreateWindowA(cls, text, WS_CHILD | WS_VISIBLE, 10, 10, w, h, m_owner,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetWindowModuleInstance(), nullptr);
    }
    // What the owner heard, as "C100" (command), "H100:1" (hover), "R" (right press passed on).
    static std::string Heard()
    {
        std::string s;
        for (const Sent& m : g_sent) {
            if (!s.empty())
                s += ' ';
            // The whole wParam is printed, so a right click on "PPush" shows as "C101" rather than
            // as id 100.
            if (m.msg == WM_COMMAND)
                s += "C" + std::to_string(m.wParam);
            else if (m.msg == CWM_BUTTON_HOVER)
                s += "H" + std::to_string(m.wParam) + ":" + std::to_string(m.lParam);
            else
                s += "R";
        }
        return s;
    }
    // Drains every queued message of the thread, for any window, so posted work finishes before
    // the next check.
    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }

    SysParam m_savedColors;
    HWND m_owner = nullptr;
};

// A button painted into a bitmap of its own size.
class Painted {
public:
    // The KitLook form paints through PaintKitButton with the look given, the HWND-only form
    // through the scroll and zoom painter, and the size-only form leaves a blank bitmap.
    Painted(HWND button, KitLook look) { Paint(button, [&](HDC dc) { PaintKitButton(button, dc, look); }); }
    explicit Painted(HWND button) { Paint(button, [&](HDC dc) { PaintScrollZoomButton(button, dc); }); }
    Painted(int w, int h) { Make(w, h); }
    ~Painted()
    {
        // The original bitmap is selected back first, because a bitmap still selected into a DC
        // cannot be deleted.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }
    HDC Dc() const { return m_dc; }
    // Compares pixel by pixel over this image's own size, so the other image must be at least as
    // large.
    bool SameAs(const Painted& other) const
    {
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x)
                if (At(x, y) != other.At(x, y))
                    return false;
        return true;
    }

private:
    template <class F>
    void Paint(HWND button, F paint)
    {
        RECT rc;
        GetClientRect(button, &rc);
        Make(rc.right, rc.bottom);
        paint(m_dc);
    }
    void Make(int w, int h)
    {
        m_w = w;
        m_h = h;
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        // The bitmap is made compatible with the screen DC, not the memory DC, because a new
        // memory DC holds a one-pixel monochrome bitmap and would give a monochrome image.
        m_bitmap = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        m_old = SelectObject(m_dc, m_bitmap);
    }
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    int m_w = 0, m_h = 0;
};

int FontHeight(HFONT font)
{
    LOGFONTA lf = {};
    // Gives -1 when there is no font or GetObjectA fails, otherwise the stored lfHeight.
    return font && GetObjectA(font, sizeof lf, &lf) ? lf.lfHeight : -1;
}

}  // namespace

TEST_F(ButtonKit, RegistersSixClassesAndMakesItsFonts)
{
    HINSTANCE instance = GetWindowModuleInstance();
    // The extra window bytes per class in kKitClassNames order: 12 for "NPush2" and "NPush3", 8
    // for the others.
    const int extraBytes[] = {8, 8, 12, 12, 8, 8};
    for (int i = 0; i < 6; ++i) {
        WNDCLASSA wc = {};
        ASSERT_TRUE(GetClassInfoA(instance, kKitClassNames[i], &wc)) << kKitClassNames[i];
        EXPECT_EQ(extraBytes[i], wc.cbWndExtra) << kKitClassNames[i];
    }
    EXPECT_EQ(12, FontHeight(g_pboxFont));
    EXPECT_EQ(14, FontHeight(g_kitFontMedium));
    EXPECT_EQ(16, FontHeight(g_kitFontLarge));
    // The parameter-box fonts keep the kit's 12-pixel font.
    HFONT kit = g_pboxFont;
    // The parameter-box font set must reuse the handle the kit made, not replace it.
    ASSERT_EQ(1, CreatePBoxFonts());
    EXPECT_EQ(kit, g_pboxFont);

    EXPECT_EQ(1, UnregisterPushButtonClasses(instance));
    for (const char* name : kKitClassNames) {
        WNDCLASSA wc = {};
        EXPECT_FALSE(GetClassInfoA(instance, name, &wc)) << name;
    }
}

TEST_F(ButtonKit, AFailedRegistrationIsLoggedAndStopsThere)
{
    HINSTANCE instance = GetWindowModuleInstance();
    // The kit is removed so that a foreign class can take the name "NPush3" first.
    UnregisterPushButtonClasses(instance);
    WNDCLASSA taken = {};
    taken.lpfnWndProc = DefWindowProcA;
    taken.hInstance = instance;
    taken.lpszClassName = "NPush3";
    ASSERT_TRUE(RegisterClassA(&taken));
    testutil::LogViewerWindow log;
    // Registration fails at "NPush3" and logs one message naming it. "NPush2", registered before,
    // stays; "SCBTN", which comes after, is never registered.
    EXPECT_EQ(0, RegisterPushButtonClasses(instance));
    EXPECT_EQ(1, log.Holding("NPush3"));
    WNDCLASSA wc = {};
    EXPECT_TRUE(GetClassInfoA(instance, "NPush2", &wc));
    EXPECT_FALSE(GetClassInfoA(instance, "SCBTN", &wc));
    // Only this test's own class is removed here; TearDown unregisters the kit classes.
    UnregisterClassA("NPush3", instance);
}

TEST_F(ButtonKit, PressesAndReleasesTellTheOwner)
{
    struct Step {
        UINT msg;
        int x, y;
    };
    struct Case {
        const char* cls;
        std::vector<Step> steps;
        const char* heard;
    };
    const Case cases[] = {
        {"PPush", {{WM_LBUTTONDOWN, 5, 5}, {WM_LBUTTONUP, 5, 5}}, "H100:1 C100"},
        {"PPush", {{WM_RBUTTONDOWN, 5, 5}, {WM_RBUTTONUP, 5, 5}}, "H100:1 C101"},
        // Pressed, moved out, released outside: the hover ends, no command.
        {"PPush", {{WM_LBUTTONDOWN, 5, 5}, {WM_MOUSEMOVE, 1000, 1000}, {WM_LBUTTONUP, 1000, 1000}}, "H100:1"},
        {"NPush", {{WM_LBUTTONDOWN, 5, 5}, {WM_LBUTTONUP, 5, 5}}, "H100:1 C100"},
        {"NPush", {{WM_LBUTTONDOWN, 5, 5}, {WM_MOUSEMOVE, 1000, 1000}, {WM_LBUTTONUP, 1000, 1000}}, "H100:1"},
        // A right click is passed on twice as a right press, and is no command.
        {"NPush", {{WM_RBUTTONDOWN, 5, 5}, {WM_RBUTTONUP, 5, 5}}, "R R"},
        {"NPush2", {{WM_RBUTTONDOWN, 5, 5}, {WM_RBUTTONUP, 5, 5}}, "R R"},
        {"NPush3", {{WM_LBUTTONDOWN, 5, 5}, {WM_LBUTTONUP, 5, 5}}, "H100:1 C100"},
        {"NPushCmdMenu", {{WM_LBUTTONDOWN, 5, 5}, {WM_LBUTTONUP, 5, 5}}, "H100:1 C100"},
        // The command-panel family reports a move over the frame as the end of the hover.
        {"NPush", {{WM_NCMOUSEMOVE, 0, 0}}, "H100:1"},
        {"PPush", {{WM_NCMOUSEMOVE, 0, 0}}, ""},
        {"NPush2", {{WM_KEYDOWN, 0, 0}, {WM_KEYUP, 0, 0}}, "C100"},
    };
    for (const Case& c : cases) {
        HWND button = Button(c.cls);
        ASSERT_NE(nullptr, button) << c.cls;
        // Cleared after creation, so messages sent while the button was made are not counted.
        g_sent.clear();
        for (const Step& s : c.steps) {
            // Key steps carry the space key; mouse steps carry no key flags.
            const WPARAM w = s.msg == WM_KEYDOWN || s.msg == WM_KEYUP ? VK_SPACE : 0;
            SendMessageA(button, s.msg, w, MAKELPARAM(s.x, s.y));
        }
        EXPECT_EQ(c.heard, Heard()) << c.cls << " " << c.steps.front().msg;
        // After every sequence the press state in the window long is back to 0 and the capture is
        // released.
        EXPECT_EQ(0, GetWindowLongA(button, PPUSH_LONG_PRESS)) << c.cls;
        EXPECT_NE(button, GetCapture()) << c.cls;
        DestroyWindow(button);
    }
}

TEST_F(ButtonKit, PressesWhileThePopupIsOpenOrTheMainWindowDisabled)
{
    HWND frame = testutil::SharedFrame().Frame();
    // Creates g_rightPopupWnd, whose visibility the cases set and check.
    ASSERT_EQ(1, CreateRightPopupWindow(frame, GetModuleHandleA(nullptr)));
    struct Case {
        const char* cls;
        bool popupOpen;
        bool mainDisabled;
        const char* ownerCaption;
        const char* heard;
        bool popupStays;
    };
    const Case cases[] = {
        // A press that closes the popup does nothing else.
        {"NPush", true, false, "owner", "H100:1", false},
        {"NPushCmdMenu", true, false, "owner", "H100:1", false},
        // The popup's own toggles work inside it.
        {"NPush2", true, false, "owner", "H100:1 C100", true},
        {"NPush3", true, false, "owner", "H100:1 C100", true},
        {"NPush", false, true, "owner", "H100:1", true},
        {"NPush2", false, true, "owner", "H100:1", true},
        // A question's buttons still answer while the main window is disabled.
        {"PPush", false, true, "?", "H100:1 C100", true},
        {"PPush", false, true, "owner", "H100:1", true},
    };
    for (const Case& c : cases) {
        // The owner caption is part of the case: a "PPush" answers with a command under a disabled
        // frame only when the caption is "?".
        SetWindowTextA(m_owner, c.ownerCaption);
        g_rightPopupShown = c.popupOpen ? 1 : 0;
        if (c.popupOpen)
            ShowWindow(g_rightPopupWnd, SW_SHOWNA);
        EnableWindow(frame, c.mainDisabled ? FALSE : TRUE);
        HWND button = Button(c.cls);
        g_sent.clear();
        SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        EXPECT_EQ(c.heard, Heard()) << c.cls << " popup " << c.popupOpen << " disabled " << c.mainDisabled;
        if (c.popupOpen) {
            EXPECT_EQ(c.popupStays, IsWindowVisible(g_rightPopupWnd) != FALSE) << c.cls;
        }
        DestroyWindow(button);
        // Each case's popup flag, visibility and frame state are reset, and the queue is drained,
        // so the next case starts closed and enabled.
        EnableWindow(frame, TRUE);
        Pump();
        g_rightPopupShown = 0;
        ShowWindow(g_rightPopupWnd, SW_HIDE);
    }
    // The handle is destroyed and the global cleared, so later tests do not see a window that is
    // gone.
    DestroyWindow(g_rightPopupWnd);
    g_rightPopupWnd = nullptr;
}

TEST_F(ButtonKit, FacesFollowTheLookAndThePressedState)
{
    // Two distinct slot colours, so a probe shows which slot a face used; pressedFlat is read
    // after they are set.
    const COLORREF slot4 = RGB(10, 200, 30), slot5 = RGB(200, 10, 120);
    g_sysParam.BtnColors[BTNCOL_SLOT4_BKGND] = slot4;
    g_sysParam.BtnColors[BTNCOL_SLOT5_BKGND] = slot5;
    const COLORREF pressedFlat = GetButtonBkColor(1);
    const COLORREF amber = RGB(255, 222, 0);
    const COLORREF black = RGB(0, 0, 0);
    struct Probe {
        int x, y;
        COLORREF colour;
    };
    struct Case {
        int look;  // "PANEL_BUTTON_TYPE"
        const char* cls;
        KitLook paint;
        int press, latch, marker;
        std::vector<Probe> probes;  // on a 60 x 30 button without a caption
    };
    const Case cases[] = {
        {1, "NPush", KitLook::NPushFlat, 0, 0, 0, {{30, 15, slot4}}},
        {1, "NPush", KitLook::NPushFlat, 1, 0, 0, {{30, 15, pressedFlat}}},
        {1, "NPush2", KitLook::NPush2Flat, 0, 0, 0, {{30, 0, black}, {30, 1, black}, {30, 15, slot4}}},
        {1, "NPush2", KitLook::NPush2Flat, 0, 1, 0, {{30, 0, black}, {30, 1, slot5}, {30, 15, pressedFlat}}},
        {0, "NPush", KitLook::Round, 1, 0, 0, {{30, 15, amber}}},
        {0, "NPush2", KitLook::Round, 0, 1, 0, {{30, 15, amber}}},
        // The corner marker of "NPush3" shows only while it is pressed or latched.
        {0, "NPush3", KitLook::NPush3, 0, 1, 2, {{1, 15, slot5}, {56, 26, RGB(0, 0, 255)}}},
        {0, "NPush3", KitLook::NPush3, 2, 0, 1, {{56, 26, RGB(0, 255, 255)}}},
        {0, "NPush3", KitLook::NPush3, 0, 0, 2, {{0, 15, black}, {1, 15, black}, {56, 26, slot4}}},
        {0, "NPush3", KitLook::NPush3, 0, 1, 3, {{56, 26, pressedFlat}}},
    };
    for (const Case& c : cases) {
        // Registered again per case, because the look takes effect only at registration.
        Register(c.look);
        HWND button = Button(c.cls, "");
        // Press, latch and marker are written straight into the window longs the painters read,
        // with no mouse input.
        SetWindowLongA(button, PPUSH_LONG_PRESS, c.press);
        SetWindowLongA(button, PPUSH_LONG_LATCH, c.latch);
        if (c.marker)
            SetWindowLongA(button, NPUSH_LONG_MARKER, c.marker);
        // First painted through the look named by the case, then, below, through the window's own
        // WM_PAINT. Both must give the probed colours.
        Painted painted(button, c.paint);
        for (const Probe& p : c.probes)
            EXPECT_EQ(p.colour, painted.At(p.x, p.y))
                << c.cls << " look " << c.look << " press " << c.press << " latch " << c.latch << " at " << p.x << ","
                << p.y;
        // The window's own paint is the one chosen at registration.
        RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC dc = GetDC(button);
        for (const Probe& p : c.probes)
            EXPECT_EQ(p.colour, GetPixel(dc, p.x, p.y)) << c.cls << " look " << c.look << " on the screen";
        ReleaseDC(button, dc);
        DestroyWindow(button);
    }
}

TEST_F(ButtonKit, CaptionFontsPerLook)
{
    struct Case {
        KitLook look;
        int height, font, weight;
    };
    // Caption height and weight per look and button height: for example, Round gives 11 at 13, 12
    // from 14 to 18 and 14 at 19, always weight 700.
    const Case cases[] = {
        {KitLook::PPush, 17, 15, FW_DONTCARE},      {KitLook::PPush, 18, 16, FW_DONTCARE},
        {KitLook::NPushFlat, 17, 15, FW_DONTCARE},  {KitLook::NPushFlat, 30, 16, FW_DONTCARE},
        {KitLook::NPush2Flat, 19, 14, FW_DONTCARE}, {KitLook::NPush2Flat, 21, 16, FW_DONTCARE},
        {KitLook::Round, 13, 11, 700},              {KitLook::Round, 14, 12, 700},
        {KitLook::Round, 18, 12, 700},              {KitLook::Round, 19, 14, 700},
        {KitLook::NPush3, 12, 10, FW_DONTCARE},     {KitLook::NPush3, 18, 16, FW_DONTCARE},
        {KitLook::CmdMenu, 17, 15, 700},            {KitLook::CmdMenu, 32, 14, 700},
    };
    for (const Case& c : cases) {
        const KitCaptionFont f = GetKitCaptionFont(c.look, c.height);
        EXPECT_EQ(c.font, f.height) << static_cast<int>(c.look) << " at " << c.height;
        EXPECT_EQ(c.weight, f.weight) << static_cast<int>(c.look) << " at " << c.height;
    }
}

TEST_F(ButtonKit, ScrollButtonsPaintTheirArrowsAndZoomLabels)
{
    const COLORREF slot6 = RGB(1, 2, 3), slot7 = RGB(4, 5, 6), slot8 = RGB(7, 8, 9);
    // Near-black but distinct slot colours, so the black arrow and each face colour can be told
    // apart.
    g_sysParam.BtnColors[BTNCOL_SLOT6_BKGND] = slot6;
    g_sysParam.BtnColors[BTNCOL_SLOT7_BKGND] = slot7;
    g_sysParam.BtnColors[BTNCOL_SLOT8_BKGND] = slot8;
    // g_pboxFont is needed both by the zoom labels and by the expected images drawn below.
    CreatePBoxFonts();
    const COLORREF black = RGB(0, 0, 0);
    struct Arrow {
        int id;
        COLORREF face;
        int inX, inY;  // inside the arrow on a 40 x 40 button
    };
    // Each entry gives the id, the face colour it should use, and a point inside its arrow; the
    // face is probed at (3, 36), outside every arrow.
    const Arrow arrows[] = {{1000, slot7, 20, 9}, {1021, slot6, 20, 31}, {1002, slot8, 6, 20}, {1023, slot8, 33, 20}};
    for (const Arrow& a : arrows) {
        HWND button = Button("SCBTN", "", a.id, 40, 40);
        Painted painted(button);
        EXPECT_EQ(black, painted.At(a.inX, a.inY)) << a.id;
        EXPECT_EQ(a.face, painted.At(3, 36)) << a.id;
        DestroyWindow(button);
    }

    // The zoom labels: the painted button against a plain one with the expected texts.
    struct Part {
        const char* text;
        int x, y;
    };
    struct Label {
        int id, language;
        std::vector<Part> parts;  // on a 30 x 40 button (half height 20)
    };
    const Label labels[] = {
        {1004, 1, {{"In", 5, 2}}},
        {1010, 0, {{"拡大", 5, 2}}},
        {1008, 0, {{"縮", 5, 4}, {"小", 5, 22}}},
        {1014, 1, {{"O", 7, 5}, {"ut", 5, 20}}},
        {1013, 1, {{"In", 5, 14}}},
        {1015, 0, {{"基", 5, 4}, {"準", 5, 22}}},
    };
    for (const Label& l : labels) {
        // The language is read at paint time, so each label case sets it before painting.
        g_sysParam.LANGUAGE = l.language;
        HWND button = Button("SCBTN", "", l.id, 30, 40);
        // Id 999 is painted by the same painter with no label. The texts are then drawn onto that
        // image in g_pboxFont, so only the exact text, font and position match.
        HWND plain = Button("SCBTN", "", 999, 30, 40);
        Painted painted(button);
        Painted expected(plain);
        SelectObject(expected.Dc(), g_pboxFont);
        SetBkMode(expected.Dc(), TRANSPARENT);
        for (const Part& p : l.parts)
            TextOutA(expected.Dc(), p.x, p.y, p.text, static_cast<int>(strlen(p.text)));
        EXPECT_TRUE(painted.SameAs(expected)) << l.id << " language " << l.language;
        DestroyWindow(button);
        DestroyWindow(plain);
    }
}

TEST_F(ButtonKit, ScrollButtonRepeatsOnlyWhileHeldOverIt)
{
    HWND button = Button("SCBTN", "", 1000, 40, 40);
    RECT rc;
    GetWindowRect(button, &rc);
    const POINT over = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    const POINT beside = {over.x + 150, over.y};  // on the owner, off the button
    SetForegroundWindow(m_owner);
    Pump();
    // The left button as the system sees it, pressed or released at a point off the button.
    auto leftButton = [&](DWORD flags) {
        SetCursorPos(beside.x, beside.y);
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = flags;
        SendInput(1, &in, sizeof in);
        Sleep(50);
        Pump();
    };
    // A press on the button; the test then makes the ticks itself, so the running timer is
    // stopped before any message is read.
    auto press = [&] {
        SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        if (g_scrollBtnTimer)
            KillTimer(button, g_scrollBtnTimer);
    };
    auto tick = [&] {
        SendMessageA(button, WM_TIMER, g_scrollBtnTimer, 0);
        MSG msg;
        // Any WM_LBUTTONDOWN the tick posted to the button is dispatched here, and any timer it
        // restarts is killed again, so only the test's own ticks run.
        while (PeekMessageA(&msg, button, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE)) {
            DispatchMessageA(&msg);
            if (g_scrollBtnTimer)
                KillTimer(button, g_scrollBtnTimer);
        }
    };

    leftButton(MOUSEEVENTF_LEFTDOWN);
    // The held state must be visible to the system, or the ticks below would not see the button as
    // held.
    ASSERT_TRUE(GetAsyncKeyState(VK_LBUTTON) & 0x8000) << "the left button is held";
    SetCursorPos(over.x, over.y);
    press();
    EXPECT_EQ("C1000", Heard()) << "a press sends the id at once";
    EXPECT_NE(0u, g_scrollBtnTimer);
    tick();
    EXPECT_EQ("C1000 C1000", Heard()) << "held over it: the next step";
    EXPECT_NE(0u, g_scrollBtnTimer);
    tick();
    EXPECT_EQ("C1000 C1000 C1000", Heard());

    // Held with the cursor gone elsewhere: the repeat ends at the tick.
    SetCursorPos(beside.x, beside.y);
    tick();
    EXPECT_EQ("C1000 C1000 C1000", Heard());
    // When the repeat ends, the timer id is cleared along with the press state.
    EXPECT_EQ(0u, g_scrollBtnTimer);
    EXPECT_EQ(0, GetWindowLongA(button, PPUSH_LONG_PRESS));

    // Released elsewhere, back over it before the tick: no more steps.
    g_sent.clear();
    SetCursorPos(over.x, over.y);
    press();
    // The release happens off the button, so the button never gets WM_LBUTTONUP; the next tick
    // alone must end the repeat.
    leftButton(MOUSEEVENTF_LEFTUP);
    SetCursorPos(over.x, over.y);
    tick();
    EXPECT_EQ("C1000", Heard());
    EXPECT_EQ(0u, g_scrollBtnTimer);

    // A release on the button stops the repeat.
    g_sent.clear();
    press();
    // A release on the button ends the repeat at once, without waiting for a tick.
    SendMessageA(button, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(0u, g_scrollBtnTimer);
    EXPECT_EQ(0, GetWindowLongA(button, PPUSH_LONG_PRESS));
    EXPECT_EQ("C1000", Heard());
    DestroyWindow(button);
}
