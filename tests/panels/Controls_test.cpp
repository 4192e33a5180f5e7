/*
 * Tests a check button, line-attribute choosers and a point picker by sending mouse and key
 * messages straight to each control. Recorder stands in as the parent window and logs the commands
 * and hover notices it receives. After each step the test counts what reached the parent and reads
 * the control's own state. MoveInto and MoveOut set the real cursor position as well as sending
 * the move, so the pointer and the reported position agree. Pump lets posted notices and opened or
 * closed lists settle before the checks.
 */
#include "common/TestCommon.h"

#include <vector>

#include "panels/LineAttrCombo.h"
#include "panels/PanelCheckButton.h"
#include "pbox/ButtonHover.h"
#include "pbox/PointPicker.h"
#include "pbox/PushButtonKit.h"

namespace {

// A visible top-level parent that records the commands and hover notices of its children.
class Recorder {
public:
    // One logged message and its two parameters; Count compares all three fields exactly.
    struct Note {
        UINT msg;
        WPARAM w;
        LPARAM l;
    };
    Recorder()
    {
        // Every test builds a Recorder, so later RegisterClassA calls fail because the class
        // already exists. The result is ignored, and every window keeps using the same static
        // Proc.
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "KvControlRecorder";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassA(&wc);
        // The parent is shown and topmost at (100,100). Its children therefore sit at screen
        // positions of at least 110, well clear of the (5,5) that MoveOut uses.
        m_wnd = CreateWindowExA(WS_EX_TOPMOST, "KvControlRecorder", "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300,
                                nullptr, nullptr, wc.hInstance, nullptr);
        // The user data is set only after creation, so messages sent during CreateWindowExA find
        // null in Proc and are not logged.
        SetWindowLongPtrA(m_wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Recorder() { DestroyWindow(m_wnd); }
    HWND Wnd() const { return m_wnd; }
    std::vector<Note> notes;
    // An exact match, e.g. Count(WM_COMMAND, MAKEWPARAM(3405, 0), hwnd) counts only code-0
    // commands from that one control.
    int Count(UINT msg, WPARAM w, LPARAM l) const
    {
        int n = 0;
        for (const Note& x : notes) n += x.msg == msg && x.w == w && x.l == l;
        return n;
    }
    // Only the low word of w is compared, so commands with any notification code and from any
    // sender count.
    int Commands(int id) const
    {
        int n = 0;
        for (const Note& x : notes) n += x.msg == WM_COMMAND && LOWORD(x.w) == id;
        return n;
    }
    // Five rounds of draining the queue, each followed by a 20 ms sleep, give about 100 ms for
    // messages that are posted a little later.
    static void Pump()
    {
        MSG m;
        for (int i = 0; i < 5; ++i) {
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
            Sleep(20);
        }
    }

private:
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l)
    {
        auto* self = reinterpret_cast<Recorder*>(GetWindowLongPtrA(h, GWLP_USERDATA));
        // Only these two kinds are logged; every message still goes on to DefWindowProcA.
        if (self && (m == WM_COMMAND || m == CWM_BUTTON_HOVER)) self->notes.push_back({m, w, l});
        return DefWindowProcA(h, m, w, l);
    }
    HWND m_wnd;
};

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
// Both halves hold -60 as a WORD (0xFFC4), so a signed read gives (-60, -60), left of and above
// any control.
const LPARAM kOutside = MAKELPARAM(static_cast<WORD>(-60), static_cast<WORD>(-60));

// Moves the real pointer over the control's centre and reports the move to it.
void MoveInto(HWND w)
{
    RECT rc;
    GetClientRect(w, &rc);
    // The centre in client coordinates. It is converted to screen coordinates for SetCursorPos,
    // but the message itself keeps the client point.
    POINT p = {rc.right / 2, rc.bottom / 2};
    ClientToScreen(w, &p);
    SetCursorPos(p.x, p.y);
    SendMessageA(w, WM_MOUSEMOVE, 0, At(rc.right / 2, rc.bottom / 2));
}

void MoveOut(HWND w)
{
    SetCursorPos(5, 5);
    SendMessageA(w, WM_MOUSEMOVE, 0, kOutside);
}

}  // namespace

// Press, drag off and release: no command; dragging back in before the release gives one;
// space then any key up gives one.
TEST(PanelCheckButton, ClicksAndKeys)
{
    Recorder parent;
    CPanelCheckButton button;
    // A client area of 94 by 23, so (40,10) lies inside it.
    RECT rc = {10, 10, 104, 33};
    ASSERT_NE(nullptr, button.Create(parent.Wnd(), &rc, "任意点検出", WS_CHILD | WS_VISIBLE, 0,
                                     reinterpret_cast<HMENU>(3405)));
    UpdateWindow(parent.Wnd());
    const LPARAM inside = At(40, 10);

    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, inside);
    // The test expects press state 1 while pressed with the pointer inside.
    EXPECT_EQ(1, GetWindowLongA(button, CHECKBTN_PRESS));
    // The real pointer moves off as well, so the control sees the pointer outside both by message
    // and by position.
    SetCursorPos(5, 5);
    SendMessageA(button, WM_MOUSEMOVE, MK_LBUTTON, kOutside);
    // Still pressed but off the button, which the test expects to read as state 2.
    EXPECT_EQ(2, GetWindowLongA(button, CHECKBTN_PRESS));
    SendMessageA(button, WM_LBUTTONUP, 0, kOutside);
    EXPECT_EQ(0, parent.Commands(3405));

    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, inside);
    SendMessageA(button, WM_MOUSEMOVE, MK_LBUTTON, kOutside);
    MoveInto(button);
    EXPECT_EQ(1, GetWindowLongA(button, CHECKBTN_PRESS));
    SendMessageA(button, WM_LBUTTONUP, 0, inside);
    EXPECT_EQ(1, parent.Commands(3405));
    // The single command carries id 3405, code 0, and the button's own handle as lParam.
    EXPECT_EQ(1, parent.Count(WM_COMMAND, MAKEWPARAM(3405, 0), reinterpret_cast<LPARAM>(button.m_hWnd)));

    SendMessageA(button, WM_KEYDOWN, VK_SPACE, 0);
    // An unrelated key up arrives between space down and space up; the space press still yields
    // exactly one command in total.
    SendMessageA(button, WM_KEYUP, 'A', 0);
    SendMessageA(button, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(2, parent.Commands(3405));
    // Other keys down do not press it.
    SendMessageA(button, WM_KEYDOWN, VK_RETURN, 0);
    SendMessageA(button, WM_KEYUP, VK_RETURN, 0);
    EXPECT_EQ(2, parent.Commands(3405));
    button.DestroyWindow();
}

// A press whose capture is taken away (a message box, another application) ends without a
// command and without the solid face.
TEST(PanelCheckButton, CaptureTakenAwayEndsThePress)
{
    Recorder parent;
    CPanelCheckButton button;
    RECT rc = {10, 10, 104, 33};
    button.Create(parent.Wnd(), &rc, "交点検出", WS_CHILD | WS_VISIBLE, 0, reinterpret_cast<HMENU>(3411));
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, At(40, 10));
    // The button takes capture on its button down. Giving capture to the parent takes it away from
    // the button before any button up.
    ASSERT_EQ(button.m_hWnd, GetCapture());
    SetCapture(parent.Wnd());
    EXPECT_EQ(0, GetWindowLongA(button, CHECKBTN_PRESS));
    ReleaseCapture();
    SendMessageA(button, WM_LBUTTONUP, 0, At(40, 10));
    EXPECT_EQ(0, parent.Commands(3411));
    // The on state is the parent's: the button never toggles it.
    SetCheckButtonOn(button, 1);
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, At(40, 10));
    SendMessageA(button, WM_LBUTTONUP, 0, At(40, 10));
    EXPECT_EQ(1, GetCheckButtonOn(button));
    EXPECT_EQ(1, parent.Commands(3411));
    button.DestroyWindow();
}

// Hover: (id, 0) once when the pointer enters, (id, 1) once when it leaves, for a check button,
// a chooser and a picker.
TEST(ControlHover, EnterAndLeaveOnce)
{
    Recorder parent;
    CPanelCheckButton button;
    CLineTypeCombo chooser;
    RECT r1 = {10, 10, 104, 33}, r2 = {10, 50, 171, 73};
    button.Create(parent.Wnd(), &r1, "端点検出", WS_CHILD | WS_VISIBLE, 0, reinterpret_cast<HMENU>(3410));
    chooser.Create(parent.Wnd(), &r2, "", WS_CHILD | WS_VISIBLE, 0, reinterpret_cast<HMENU>(5002));
    RegisterPointPickerClasses(GetModuleHandleA(nullptr));
    HWND picker = CreateWindowExA(0, "cmdpointclass", "", WS_CHILD | WS_VISIBLE, 10, 90, 200, 24, parent.Wnd(),
                                  reinterpret_cast<HMENU>(77), GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, picker);
    UpdateWindow(parent.Wnd());
    for (HWND w : {button.m_hWnd, chooser.m_hWnd, picker}) {
        // The ids are 3410, 5002 and 77 in turn; each is checked against the hover notices.
        const WPARAM id = static_cast<WPARAM>(GetDlgCtrlID(w));
        parent.notes.clear();
        MoveInto(w);
        // A repeated move inside must not send a second enter notice.
        MoveInto(w);
        EXPECT_EQ(1, parent.Count(CWM_BUTTON_HOVER, id, 0)) << id;
        EXPECT_EQ(0, parent.Count(CWM_BUTTON_HOVER, id, 1)) << id;
        MoveOut(w);
        // Likewise, a second move outside must not send a second leave notice.
        MoveOut(w);
        EXPECT_EQ(1, parent.Count(CWM_BUTTON_HOVER, id, 0)) << id;
        EXPECT_EQ(1, parent.Count(CWM_BUTTON_HOVER, id, 1)) << id;
        // Hover tracking must not leave capture held after the pointer has left.
        EXPECT_NE(w, GetCapture());
    }
    DestroyWindow(picker);
    chooser.DestroyWindow();
    button.DestroyWindow();
}

// A chooser with style flag 1 never opens its list: each click notifies once. A list closed
// with Esc notifies exactly once and keeps the value.
TEST(LineAttrCombo, NoListFlagAndEscape)
{
    Recorder parent;
    CLineColorCombo chooser;
    RECT rc = {10, 10, 171, 33};
    chooser.Create(parent.Wnd(), &rc, "", WS_CHILD | WS_VISIBLE, 0, reinterpret_cast<HMENU>(5001));
    // Selection 6 is set before the flags, so the flag change must not reset it.
    SendMessageA(chooser, CWM_ATTR_SETSEL, 0, 6);
    SendMessageA(chooser, CWM_ATTR_SETFLAGS, 0, 1);
    // Two clicks near the right end of the 161-wide chooser; with flag 1 each gives a code-1
    // command and no list.
    SendMessageA(chooser, WM_LBUTTONDOWN, MK_LBUTTON, At(150, 10));
    SendMessageA(chooser, WM_LBUTTONDOWN, MK_LBUTTON, At(150, 10));
    Recorder::Pump();
    EXPECT_EQ(nullptr, chooser.GetListWnd());
    EXPECT_EQ(2, parent.Count(WM_COMMAND, MAKEWPARAM(5001, 1), reinterpret_cast<LPARAM>(chooser.m_hWnd)));

    parent.notes.clear();
    // Flag 2 lets the next click open the list window.
    SendMessageA(chooser, CWM_ATTR_SETFLAGS, 0, 2);
    SendMessageA(chooser, WM_LBUTTONDOWN, MK_LBUTTON, At(150, 10));
    Recorder::Pump();
    ASSERT_NE(nullptr, chooser.GetListWnd());
    // The list window's combo has id 100, holds 256 entries and starts on the current selection 6.
    HWND combo = GetDlgItem(chooser.GetListWnd(), 100);
    ASSERT_NE(nullptr, combo);
    EXPECT_EQ(256, SendMessageA(combo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(6, SendMessageA(combo, CB_GETCURSEL, 0, 0));
    EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    SendMessageA(combo, WM_KEYDOWN, VK_DOWN, 0);  // the highlight moves, then Esc gives it up
    SendMessageA(combo, WM_KEYDOWN, VK_ESCAPE, 0);
    Recorder::Pump();
    EXPECT_EQ(nullptr, chooser.GetListWnd());
    EXPECT_EQ(1, parent.Commands(5001));
    // Esc leaves the value at 6, even though the highlight had moved.
    EXPECT_EQ(6, SendMessageA(chooser, CWM_ATTR_GETSEL, 0, 0));
    chooser.DestroyWindow();
}

// Selections outside the tables: every chooser paints entry 0 and answers the value; the point
// picker shows kind 0 for 7 and -1.
TEST(LineAttrCombo, SelectionsOutsideTheTables)
{
    Recorder parent;
    CLineColorCombo color;
    CLineTypeCombo type;
    CLineWidthCombo width;
    CLineEndTypeCombo end(1);
    CLineAttrCombo* all[] = {&color, &type, &width, &end};
    int y = 10;
    for (CLineAttrCombo* c : all) {
        RECT rc = {10, y, 171, y + 23};
        // All four choosers share id 900; the test tells them apart by handle only.
        ASSERT_NE(nullptr, c->Create(parent.Wnd(), &rc, "", WS_CHILD | WS_VISIBLE, 0, reinterpret_cast<HMENU>(900)));
        y += 30;
    }
    // -5 and 300 lie outside the tables. Each set must still return 1 and read back unchanged
    // after a paint.
    for (LPARAM v : {-5, 300, 0, 15}) {
        for (CLineAttrCombo* c : all) {
            EXPECT_EQ(1, SendMessageA(*c, CWM_ATTR_SETSEL, 0, v));
            UpdateWindow(*c);
            EXPECT_EQ(v, SendMessageA(*c, CWM_ATTR_GETSEL, 0, 0));
        }
    }
    // The list of a value outside the table opens without a selection; closing it keeps the value.
    SendMessageA(color, CWM_ATTR_SETSEL, 0, -5);
    SendMessageA(color, WM_LBUTTONDOWN, MK_LBUTTON, At(150, 10));
    Recorder::Pump();
    ASSERT_NE(nullptr, color.GetListWnd());
    // Hiding the drop-down closes the list without a choice, and the value stays -5.
    SendMessageA(GetDlgItem(color.GetListWnd(), 100), CB_SHOWDROPDOWN, FALSE, 0);
    Recorder::Pump();
    EXPECT_EQ(-5, SendMessageA(color, CWM_ATTR_GETSEL, 0, 0));

    RegisterPointPickerClasses(GetModuleHandleA(nullptr));
    HWND picker = CreateWindowExA(0, "cmdpointclass", "", WS_CHILD | WS_VISIBLE, 10, 200, 200, 24, parent.Wnd(),
                                  reinterpret_cast<HMENU>(78), GetModuleHandleA(nullptr), nullptr);
    // 7 and -1 fall outside the seven kinds 0 to 6.
    for (LPARAM v : {7, -1}) {
        EXPECT_EQ(1, SendMessageA(picker, CWM_ATTR_SETSEL, 0, v));
        UpdateWindow(picker);
        EXPECT_EQ(v, SendMessageA(picker, CWM_ATTR_GETSEL, 0, 0));
    }
    // The picker answers the flag change with 0.
    EXPECT_EQ(0, SendMessageA(picker, CWM_ATTR_SETFLAGS, 0, PICKER_NO_DROP));
    parent.notes.clear();
    // With PICKER_NO_DROP set, a click gives one code-1 command and creates no child drop window.
    SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    Recorder::Pump();
    EXPECT_EQ(1, parent.Count(WM_COMMAND, MAKEWPARAM(78, 1), reinterpret_cast<LPARAM>(picker)));
    EXPECT_EQ(nullptr, GetWindow(picker, GW_CHILD));
    DestroyWindow(picker);
    for (CLineAttrCombo* c : all) c->DestroyWindow();
}

// The point picker's drop-down lists the seven kinds and hands the choice back.
TEST(PointPicker, DropDownChoice)
{
    Recorder parent;
    RegisterPointPickerClasses(GetModuleHandleA(nullptr));
    HWND picker = CreateWindowExA(0, "cmdpointclass", "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, parent.Wnd(),
                                  reinterpret_cast<HMENU>(79), GetModuleHandleA(nullptr), nullptr);
    SendMessageA(picker, CWM_ATTR_SETSEL, 0, 2);
    // The click lands near the right end of the 200-wide picker, which opens its drop-down as a
    // child window.
    SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, At(190, 10));
    Recorder::Pump();
    HWND drop = GetWindow(picker, GW_CHILD);
    ASSERT_NE(nullptr, drop);
    // The drop window's combo has id 1, with seven entries and the current value 2 selected.
    HWND combo = GetDlgItem(drop, 1);
    ASSERT_NE(nullptr, combo);
    EXPECT_EQ(7, SendMessageA(combo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(2, SendMessageA(combo, CB_GETCURSEL, 0, 0));
    // Three moves down from 2 reach 5. Return then confirms it, giving the picker value 5, one
    // command and the drop window closed.
    for (int i = 0; i < 3; ++i) SendMessageA(combo, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(combo, WM_KEYDOWN, VK_RETURN, 0);
    Recorder::Pump();
    EXPECT_EQ(5, SendMessageA(picker, CWM_ATTR_GETSEL, 0, 0));
    EXPECT_EQ(1, parent.Commands(79));
    EXPECT_EQ(nullptr, GetWindow(picker, GW_CHILD)) << "the drop-down is gone";
    DestroyWindow(picker);
}
