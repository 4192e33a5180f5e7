/*
 * Each button is a window of its own class, cloned from the system button and subclassed by this
 * object, which paints it entirely itself: a face rectangle, then an arrow triangle or a caption,
 * then optional edges and a focus rectangle. The mouse and key handlers keep the pressed, hover
 * and focus bits in m_state and repaint when they change. With the auto-repeat style, a left press
 * that gains capture starts a delay timer tied to the keyboard delay and then a repeat timer tied
 * to the keyboard speed; each tick sends WM_COMMAND to the parent while the button stays pressed.
 * Hover-style buttons take the capture and send their click themselves, while other buttons leave
 * press, release and click to the button procedure.
 */
#include "view/CadwinScrollButton.h"

#include <commctrl.h>

#include <vector>

#include "platform/Handles.h"

namespace {

constexpr char kClassName[] = "CadWinScrollButton";

// The class is the system button under its own name; its procedure stays the
// button's, which handles whatever the button object leaves.
bool RegisterScrollButtonClass(HINSTANCE inst) {
    // A class already registered in this instance is reused, so the twenty buttons of every
    // drawing window register the class only once.
    WNDCLASSEXA wc = {sizeof wc};
    if (GetClassInfoExA(inst, kClassName, &wc)) return true;
    WNDCLASSEXA button = {sizeof button};
    // The system button's class record is the template: its procedure, cursor and class styles
    // carry over under the new name and instance, and clearing CS_GLOBALCLASS keeps the class
    // local to this module.
    if (!GetClassInfoExA(nullptr, "BUTTON", &button)) return false;
    button.hInstance = inst;
    button.lpszClassName = kClassName;
    button.style &= ~CS_GLOBALCLASS;
    return RegisterClassExA(&button) != 0;
}

// Splits a caption into characters; a double-byte character stays whole.
std::vector<std::string> SplitCharacters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        // Code page 932's lead-byte test sets the width. A lead byte followed by another byte
        // takes two bytes, and a lead byte at the very end stays one byte. For example, "A"
        // followed by a two-byte character splits into entries of one and two bytes.
        const size_t n = IsDBCSLeadByteEx(932, static_cast<BYTE>(text[i])) && i + 1 < text.size() ? 2 : 1;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

// Style 0x62 combines single edge, auto-repeat and face-by-kind, so a default button is a
// repeating down arrow with the down arrow's face colour.
CCadwinScrollButton::CCadwinScrollButton()
    : CCadwinScrollButton(kSbArrowDown, 0x62, nullptr, GetSysColor(COLOR_BTNFACE)) {}

// The face colour is fixed here. With kSbKindFace it comes from KindFace, so a later SetKind keeps
// the old face unless SetColors is also called.
CCadwinScrollButton::CCadwinScrollButton(int kind, int style, const char* caption, COLORREF face)
    : m_style(style),
      m_kind(kind),
      m_face(style & kSbKindFace ? KindFace(kind, face) : face),
      m_text(GetSysColor(COLOR_WINDOWTEXT)),
      m_caption(caption ? caption : "") {}

CCadwinScrollButton::~CCadwinScrollButton() = default;

// The arrow kinds get fixed colours, and both horizontal arrows share one; the caption kinds keep
// the given face.
COLORREF CCadwinScrollButton::KindFace(int kind, COLORREF face) {
    switch (kind) {
    case kSbArrowDown: return RGB(0, 162, 255);
    case kSbArrowUp: return RGB(255, 216, 35);
    case kSbArrowLeft:
    case kSbArrowRight: return RGB(255, 128, 0);
    default: return face;
    }
}

HWND CCadwinScrollButton::Create(HWND parent, const RECT& rc, int id, DWORD style) {
    HINSTANCE inst = GetWindowModuleInstance();
    // A second Create on a live button, or a failed class registration, returns null and leaves
    // the existing window alone.
    if (m_hWnd || !RegisterScrollButtonClass(inst)) return nullptr;
    HWND h = CreateWindowExA(0, kClassName, m_caption.c_str(), style, rc.left, rc.top, rc.right - rc.left,
                             rc.bottom - rc.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             inst, nullptr);
    if (!h) return nullptr;
    // Until the subclass succeeds, the object receives none of the window's messages, so a failed
    // subclass destroys the new window rather than leave it unmanaged.
    if (!SubclassWindow(h)) {
        ::DestroyWindow(h);
        return nullptr;
    }
    // Init runs only after the subclass because it works on m_hWnd.
    Init();
    return h;
}

void CCadwinScrollButton::Init() {
    LONG_PTR st = GetWindowLongPtrA(m_hWnd, GWL_STYLE);
    // The type bits of the given style become BS_OWNERDRAW and the other style bits stay; the
    // drawing itself comes from DoPaint through the WM_PAINT entry.
    SetWindowLongPtrA(m_hWnd, GWL_STYLE, (st & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW);
    // A tip window only for a button that has a tip: one with no tool never shows, and a drawing
    // window has twenty of these buttons, each window a cost at every drawing window's start.
    if (m_tipText.empty()) return;
    // Init runs once, so tip text set after Create is never shown, and an empty text creates no
    // tip window. The tip is created with the button as its parent and is destroyed in OnDestroy.
    m_tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                            GetWindowModuleInstance(), nullptr);
    if (m_tip) {
        TTTOOLINFOA ti = {};
        ti.cbSize = TTTOOLINFOA_V1_SIZE;
        // TTF_IDISHWND makes uId the button's own handle, so the tool covers the whole button;
        // TTF_SUBCLASS lets the tip watch the button's mouse messages directly.
        ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        ti.hwnd = m_hWnd;
        ti.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
        ti.lpszText = const_cast<char*>(m_tipText.c_str());
        ::SendMessageA(m_tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
        ::SendMessageA(m_tip, TTM_ACTIVATE, TRUE, 0);
    }
}

// Invalidating with erase and then calling UpdateWindow paints at once instead of waiting for the
// message loop; the erase itself is answered by OnEraseBkgnd without drawing.
void CCadwinScrollButton::Repaint() {
    InvalidateRect(m_hWnd, nullptr, TRUE);
    UpdateWindow(m_hWnd);
}

// Repaints only when the pressed bit actually changes. Under capture, OnMouseMove calls this on
// every move.
void CCadwinScrollButton::SetPressed(bool on) {
    const int before = m_state;
    if (on) m_state |= kSbStatePressed;
    else m_state &= ~kSbStatePressed;
    if (before != m_state) Repaint();
}

// The click is sent synchronously as WM_COMMAND with the control id in the low word and the code
// in the high word; code 0 is BN_CLICKED.
void CCadwinScrollButton::SendClick(WORD code) {
    HWND parent = GetParent(m_hWnd);
    if (parent)
        ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_hWnd), code), reinterpret_cast<LPARAM>(m_hWnd));
}

// Keyboard delay 0..3 maps to 250..1000 ms in steps of 250, so 1 gives 500; a failed query gives
// 250.
UINT CCadwinScrollButton::FirstRepeatDelay(int keyboardDelay) {
    if (keyboardDelay < 0) return 250;
    return static_cast<UINT>((keyboardDelay + 1) * 250);
}

// Speed 0 gives 10000/25 = 400 ms and speed 31 gives 10000/335 = 29 ms; a failed query gives 250.
UINT CCadwinScrollButton::RepeatInterval(int keyboardSpeed) {
    if (keyboardSpeed < 0) return 250;
    return static_cast<UINT>(10000 / (keyboardSpeed * 10 + 25));
}

// Each arrow is a triangle with an 18-pixel base 4 pixels behind the centre and its tip 5 pixels
// ahead. A down arrow at centre (20,20) gives (29,16), (11,16) and (20,25); when pressed, the
// centre first becomes (19,19).
bool CCadwinScrollButton::GetArrowPoints(int kind, POINT c, bool pressed, POINT out[3]) {
    if (pressed) {
        c.x -= 1;
        c.y -= 1;
    }
    switch (kind) {
    case kSbArrowDown:
        out[0] = {c.x + 9, c.y - 4}, out[1] = {c.x - 9, c.y - 4}, out[2] = {c.x, c.y + 5};
        return true;
    case kSbArrowUp:
        out[0] = {c.x + 9, c.y + 4}, out[1] = {c.x - 9, c.y + 4}, out[2] = {c.x, c.y - 5};
        return true;
    case kSbArrowLeft:
        out[0] = {c.x + 4, c.y + 9}, out[1] = {c.x + 4, c.y - 9}, out[2] = {c.x - 5, c.y};
        return true;
    case kSbArrowRight:
        out[0] = {c.x - 4, c.y + 9}, out[1] = {c.x - 4, c.y - 9}, out[2] = {c.x + 5, c.y};
        return true;
    default:
        return false;
    }
}

// --- messages ------------------------------------------------------------------

LRESULT CCadwinScrollButton::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) {
    // The handle is cleared so that no later relay uses the dead tip; with handled false, the
    // button procedure also sees WM_DESTROY.
    if (m_tip) {
        ::DestroyWindow(m_tip);
        m_tip = nullptr;
    }
    handled = FALSE;
    return 0;
}

// Each mouse message is copied into a MSG with the message time and the screen cursor position and
// relayed to the tip. Because handled stays false, later entries such as OnMouseMove still receive
// the same message.
LRESULT CCadwinScrollButton::OnMouseRelay(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    if (m_tip) {
        MSG m = {m_hWnd, msg, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
        GetCursorPos(&m.pt);
        ::SendMessageA(m_tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    }
    handled = FALSE;
    return 0;
}

// The focus bit is shown only as a focus rectangle, and only on a non-hover button with
// kSbFocusRect.
LRESULT CCadwinScrollButton::OnFocus(UINT msg, WPARAM, LPARAM, BOOL& handled) {
    if (msg == WM_SETFOCUS) m_state |= kSbStateFocus;
    else m_state &= ~kSbStateFocus;
    Repaint();
    handled = FALSE;
    return 0;
}

LRESULT CCadwinScrollButton::OnEnable(UINT, WPARAM, LPARAM, BOOL& handled) {
    Repaint();
    handled = FALSE;
    return 0;
}

// WM_PRINTCLIENT brings its device context in wParam and is painted into directly. WM_PAINT uses
// BeginPaint, and EndPaint runs even when no context came back.
LRESULT CCadwinScrollButton::OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&) {
    if (wParam) {
        DoPaint(reinterpret_cast<HDC>(wParam));
    } else {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_hWnd, &ps);
        if (dc) DoPaint(dc);
        EndPaint(m_hWnd, &ps);
    }
    return 0;
}

// Returning 1 reports the background as erased; DoPaint's Rectangle fills the whole client, so a
// separate erase would only flicker.
LRESULT CCadwinScrollButton::OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL&) { return 1; }

// Consumed here, so the button procedure never handles it.
LRESULT CCadwinScrollButton::OnUpdateUiState(UINT, WPARAM, LPARAM, BOOL&) { return 0; }

// Only the space key of a non-hover button is mirrored in the pressed look; the button procedure
// still receives the key and produces the click itself.
LRESULT CCadwinScrollButton::OnKey(UINT msg, WPARAM wParam, LPARAM, BOOL& handled) {
    handled = FALSE;
    if (wParam != VK_SPACE || (m_style & kSbHover)) return 0;
    SetPressed(msg == WM_KEYDOWN);
    return 0;
}

LRESULT CCadwinScrollButton::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
    // The delay timer fires once because it is killed first. Only a button that is still pressed
    // sends the first repeated click and starts the repeat timer.
    if (wParam == kSbDelayTimer) {
        KillTimer(m_hWnd, kSbDelayTimer);
        if (m_state & kSbStatePressed) {
            SendClick(0);
            int speed = 0;
            if (!SystemParametersInfoA(SPI_GETKEYBOARDSPEED, 0, &speed, 0)) speed = -1;
            SetTimer(m_hWnd, kSbRepeatTimer, RepeatInterval(speed), nullptr);
        }
        return 0;
    }
    // While the pointer is dragged off a captured button, the pressed bit is clear but capture
    // remains. The repeat timer then keeps ticking without clicks, and clicks resume when the
    // pointer comes back; the timer stops only when the button is unpressed and has no capture.
    if (wParam == kSbRepeatTimer) {
        if (m_state & kSbStatePressed) SendClick(0);
        else if (!HasCapture()) KillTimer(m_hWnd, kSbRepeatTimer);
        return 0;
    }
    // Other timer ids pass on to the button procedure.
    handled = FALSE;
    return 0;
}

LRESULT CCadwinScrollButton::OnMouseMove(UINT, WPARAM, LPARAM, BOOL& handled) {
    handled = FALSE;
    // Under capture, the pressed look follows whether the screen cursor lies inside the window
    // rectangle.
    if (HasCapture()) {
        POINT pt;
        RECT rc;
        GetCursorPos(&pt);
        ::GetWindowRect(m_hWnd, &rc);
        SetPressed(PtInRect(&rc, pt) != FALSE);
    } else if ((m_style & kSbHover) && !(m_state & kSbStateHover)) {
        m_state |= kSbStateHover;
        Repaint();
        TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
        TrackMouseEvent(&tme);
    }
    return 0;
}

LRESULT CCadwinScrollButton::OnLButtonDown(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&) {
    // A hover-style button takes capture itself, and other buttons let the button procedure
    // capture. Either way, only a held capture marks the button pressed and starts the delay
    // timer.
    if (m_style & kSbHover) SetCapture(m_hWnd);
    else DefWindowProc(msg, wParam, lParam);
    if (HasCapture()) {
        m_state |= kSbStatePressed;
        Repaint();
        if (m_style & kSbAutoRepeat) {
            int delay = 0;
            if (!SystemParametersInfoA(SPI_GETKEYBOARDDELAY, 0, &delay, 0)) delay = -1;
            SetTimer(m_hWnd, kSbDelayTimer, FirstRepeatDelay(delay), nullptr);
        }
    }
    return 0;
}

// A double click is handled as one more press with capture, but it does not start the auto-repeat
// timer.
LRESULT CCadwinScrollButton::OnLButtonDblClk(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&) {
    if (!(m_style & kSbHover)) DefWindowProc(msg, wParam, lParam);
    SetCapture(m_hWnd);
    m_state |= kSbStatePressed;
    Repaint();
    return 0;
}

LRESULT CCadwinScrollButton::OnLButtonUp(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&) {
    // Capture and pressed state are read before the button procedure runs, because that procedure
    // releases capture on button-up.
    const bool held = HasCapture();
    const bool pressed = (m_state & kSbStatePressed) != 0;
    if (!(m_style & kSbHover)) DefWindowProc(msg, wParam, lParam);
    if (held) {
        // A hover-style button clicks only when it is released while still pressed, that is, with
        // the pointer inside it. Focus then goes back to the parent window.
        if ((m_style & kSbHover) && pressed) SendClick(0);
        if (HasCapture()) ReleaseCapture();
        HWND parent = GetParent(m_hWnd);
        if (parent) SetFocus(parent);
    }
    return 0;
}

// Losing capture in any way clears the pressed look, so the repeat timer also stops at its next
// tick.
LRESULT CCadwinScrollButton::OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL& handled) {
    if (m_state & kSbStatePressed) {
        m_state &= ~kSbStatePressed;
        Repaint();
    }
    handled = FALSE;
    return 0;
}

LRESULT CCadwinScrollButton::OnMouseLeave(UINT, WPARAM, LPARAM, BOOL&) {
    m_state &= ~kSbStateHover;
    Repaint();
    return 0;
}

// --- painting --------------------------------------------------------------------

void CCadwinScrollButton::DoPaint(HDC dc) {
    RECT r;
    ::GetClientRect(m_hWnd, &r);
    const bool pressed = (m_state & kSbStatePressed) != 0;
    const bool hovering = (m_state & kSbStateHover) != 0;

    // Pressed draws a solid dark border, and a hovered hover-style button draws a dotted one; in
    // any other state the border has the button face colour. The face brush fills the rectangle.
    CPenHandle border(pressed ? CreatePen(PS_SOLID, 0, GetSysColor(COLOR_3DDKSHADOW))
                      : (m_style & kSbHover) && hovering ? CreatePen(PS_DOT, 0, GetSysColor(COLOR_3DDKSHADOW))
                                                         : CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNFACE)));
    CBrushHandle faceBrush(CreateSolidBrush(m_face));
    {
        CSelectObject selPen(dc, border);
        CSelectObject selBrush(dc, faceBrush);
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
    }

    POINT pts[3];
    const POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (GetArrowPoints(m_kind, centre, pressed, pts)) {
        CPenHandle arrowPen(CreatePen(PS_SOLID, 0, m_text));
        CBrushHandle arrowBrush(CreateSolidBrush(m_text));
        CSelectObject selPen(dc, arrowPen);
        CSelectObject selBrush(dc, arrowBrush);
        Polygon(dc, pts, 3);
    } else {
        // Captions use m_fontFace at m_fontSize points. At 96 dots per inch, size 10 gives
        // lfHeight = -MulDiv(10, 96, 72) = -13. The face name is cut to 31 bytes plus the
        // terminator.
        LOGFONTA lf = {};
        lstrcpynA(lf.lfFaceName, m_fontFace.c_str(), 32);
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfHeight = -MulDiv(m_fontSize, GetDeviceCaps(dc, LOGPIXELSY), 72);
        CFontHandle font(CreateFontIndirectA(&lf));
        CSelectObject selFont(dc, font);
        SetTextColor(dc, m_text);
        SetBkColor(dc, m_face);
        RECT tr = r;
        // A pressed caption moves one pixel left; a vertical caption also moves one pixel up
        // below.
        if (pressed) OffsetRect(&tr, -1, 0);
        if (m_kind == kSbCaption) {
            DrawTextA(dc, m_caption.c_str(), -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        } else {
            const std::vector<std::string> chars = SplitCharacters(m_caption);
            const int lineH = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
            const int count = static_cast<int>(chars.size());
            // The vertical kind stacks one character per line, lineH apart, and moves the stack up
            // by half its height. For three characters with lineH 13, the rectangle first moves up
            // 13, so the lines centre at -13, 0 and +13 around the middle.
            OffsetRect(&tr, 0, -(lineH * (count - 1) / 2));
            if (pressed) OffsetRect(&tr, 0, -1);
            for (const std::string& ch : chars) {
                DrawTextA(dc, ch.c_str(), -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
                OffsetRect(&tr, 0, lineH);
            }
        }
    }

    // A pressed button always shows a sunken edge. Unpressed, a hover-style button shows its
    // raised edge only while hovered, so it looks flat otherwise.
    if (m_style & (kSbSingleEdge | kSbDoubleEdge)) {
        RECT er = r;
        if (pressed) {
            DrawEdge(dc, &er, (m_style & kSbSingleEdge) ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
        } else if (!(m_style & kSbHover) || hovering) {
            DrawEdge(dc, &er, (m_style & kSbSingleEdge) ? BDR_RAISEDINNER : EDGE_RAISED, BF_RECT);
        }
    }
    if (!(m_style & kSbHover) && (m_state & kSbStateFocus) && (m_style & kSbFocusRect)) {
        RECT fr = r;
        // The focus rectangle is inset by the system edge sizes so that it sits inside the drawn
        // edge.
        InflateRect(&fr, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
        DrawFocusRect(dc, &fr);
    }
}
