/*
 * Draws and feeds the bottom prompt bar: three side-by-side panes (the prompt, a message and the
 * number typed on the keyboard) plus a size grip. Other windows change the panes only through
 * messages. CWM_STATUS_TEXT routes to SetPrompt, SetMessage, TypeCharacter or Backspace and then
 * repaints, and WM_COMMAND sets per-pane flags or copies a pane's text out. The free functions at
 * the end read pane 2 by that same WM_COMMAND route. Layout gives pane 0 whatever width panes 1, 2
 * and the grip leave, and DrawPane finds each pane's left edge by summing the widths before it.
 */
#include "view/CadStatusBar.h"

#include <cstdlib>
#include <cstring>

#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/MsgText.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"
#include "pbox/PBoxClasses.h"

namespace {

constexpr int kGripId = 0xE801;
// Panes 1 and 2 keep these fixed widths; pane 0 has none of its own and gets the remainder in
// Layout.
constexpr int kMessagePaneWidth = 110;
constexpr int kInputPaneWidth = 70;
constexpr COLORREF kPromptTextColor = 0xFFFFFF;
constexpr COLORREF kPromptBkColor = 0x0000FF;
constexpr int kDefaultPromptText = 5000;
constexpr int kAbortMenuText = 5180;

// Appends or replaces, keeping the text below kStatusTextSize bytes and whole
// characters only.
void SetPaneText(std::string& pane, const char* text, bool append) {
    // In append mode a pane holding "Copy" given " done" becomes "Copy done"; otherwise the new
    // text replaces the old.
    std::string joined = append ? pane + text : std::string(text);
    // The cut keeps at most kStatusTextSize - 1 = 255 bytes, so a reader's 256-byte buffer always
    // has room for the terminating zero.
    joined.resize(SjisPrefixLength(joined.data(), joined.size(), kStatusTextSize - 1));
    pane = joined;
}

}  // namespace

CCadStatusBar::~CCadStatusBar() = default;

HWND CCadStatusBar::Create(HWND parent, const RECT& rect) {
    return CMsgWindow::Create(parent, &rect, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                              nullptr);
}

// The prompt is copied into a fixed buffer first, so an overlong prompt is bounded before the
// search; a null prompt reads as empty.
std::string CCadStatusBar::PromptDisplayText(const char* prompt) {
    char buffer[kPromptBufferSize] = {};
    CopyTextBounded(buffer, prompt ? prompt : "");
    int close = -1;
    // Scans from the end: each ')' seen marks a close, and the first '(' before a marked close
    // decides. "Pick point (x=1)" returns "Pick point " with its trailing space, while text with
    // no such pair comes back whole.
    for (int i = static_cast<int>(std::strlen(buffer)) - 1; i >= 0; --i) {
        if (buffer[i] == ')') {
            close = i;
        } else if (buffer[i] == '(' && close >= 0) {
            if (close == i + 1) break;  // an empty "()" keeps the whole text
            return std::string(buffer, static_cast<size_t>(i));
        }
    }
    return buffer;
}

// ---- creation and layout ----

LRESULT CCadStatusBar::OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
    RECT client = GetClientRect();
    // SBS_SIZEBOXBOTTOMRIGHTALIGN makes the system give the grip its standard size at the
    // bottom-right of the given rectangle, so the real size is read back below.
    m_hWndGrip = CreateWindowExA(0, "SCROLLBAR", nullptr,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_SIZEGRIP | SBS_SIZEBOX |
                                     SBS_SIZEBOXBOTTOMRIGHTALIGN,
                                 client.left, client.top, client.right - client.left, client.bottom - client.top,
                                 m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kGripId)),
                                 GetWindowModuleInstance(), nullptr);
    if (m_hWndGrip) {
        RECT grip = {};
        ::GetWindowRect(m_hWndGrip, &grip);
        // Layout reserves and positions by this size; it stays zero when the grip could not be
        // created.
        m_gripSize = SIZE{grip.right - grip.left, grip.bottom - grip.top};
    }
    // Pane 0 starts with no width until the first WM_SIZE runs Layout.
    m_panes[0].width = 0;
    m_panes[1].width = kMessagePaneWidth;
    m_panes[2].width = kInputPaneWidth;
    m_panes[0].textColor = kPromptTextColor;
    m_panes[0].bkColor = kPromptBkColor;
    m_panes[0].align = TA_RIGHT;
    // The font height follows the bar height, 26 - 10 = 16 pixels by default; if creation fails
    // DrawPane uses the stock GUI font.
    m_font.Attach(CreateFontA(m_height - 10, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FIXED_PITCH | FF_MODERN,
                              "ＭＳ Ｐゴシック"));
    m_panes[0].text = PromptDisplayText(GetMsgText(kDefaultPromptText));
    return 0;
}

LRESULT CCadStatusBar::OnSize(UINT, WPARAM wParam, LPARAM, BOOL&) {
    if (wParam != SIZE_MINIMIZED) Layout();
    return 0;
}

void CCadStatusBar::Layout() {
    // The SetWindowPos below resizes this window and sends WM_SIZE back into Layout; the flag
    // turns that nested call into a no-op.
    if (m_inLayout) return;
    m_inLayout = true;
    HWND parent = ::GetParent(m_hWnd);
    bool maximized = parent && ::IsZoomed(parent);
    // A maximized frame cannot be resized by dragging, so the grip is hidden and its width goes
    // back to pane 0.
    if (m_hWndGrip) ::ShowWindow(m_hWndGrip, maximized ? SW_HIDE : SW_SHOWNA);
    // The bar pins itself to the bottom m_height pixels of the parent's client area, whatever
    // rectangle it was created with.
    if (parent) {
        RECT pc = {};
        ::GetClientRect(parent, &pc);
        ::SetWindowPos(m_hWnd, nullptr, pc.left, pc.bottom - m_height, pc.right, m_height,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT client = GetClientRect();
    int gripWidth = 0;
    if (m_hWndGrip && !maximized) {
        gripWidth = m_gripSize.cx;
        ::SetWindowPos(m_hWndGrip, nullptr, client.right - m_gripSize.cx, client.bottom - m_gripSize.cy,
                       m_gripSize.cx, m_gripSize.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // With an 800-pixel client and a 17-pixel grip, pane 0 gets 800 - (110 + 70) - 17 = 603
    // pixels.
    m_panes[0].width = (client.right - client.left) - (m_panes[1].width + m_panes[2].width) - gripWidth;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    m_inLayout = false;
}

// ---- painting ----

LRESULT CCadStatusBar::OnEraseBkgnd(UINT, WPARAM wParam, LPARAM, BOOL&) {
    RECT client = GetClientRect();
    // Panes with another background fill themselves in DrawPane; returning 1 tells Windows the
    // background is erased.
    FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
    return 1;
}

LRESULT CCadStatusBar::OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
    CPaintDC dc(m_hWnd);
    RECT client = GetClientRect();
    // Every pane is framed even when hidden or empty; DrawPane only skips the text.
    for (int i = 0; i < m_paneCount; ++i) DrawPane(dc, i, client);
    return 0;
}

void CCadStatusBar::DrawPane(HDC hDC, int index, const RECT& client) {
    const StatusPane& pane = m_panes[index];
    RECT r = client;
    r.left = client.left;
    // A pane's left edge is the sum of the widths before it, so pane 2 starts at width0 + width1.
    for (int i = 0; i < index; ++i) r.left += m_panes[i].width;
    r.right = r.left + pane.width;
    r.left += 2;
    r.right -= 2;
    r.top += 3;
    r.bottom -= 3;
    if (index == 0) r.left += 2;

    // A pane in the button face colour needs no fill, since OnEraseBkgnd already painted it.
    if (pane.bkColor != GetSysColor(COLOR_BTNFACE)) {
        CBrushHandle brush(CreateSolidBrush(pane.bkColor));
        FillRect(hDC, &r, brush);
    }
    {
        // Dark lines top and left and light lines right and bottom give a sunken frame; each pen
        // is scoped to its block.
        CPenHandle dark(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW)));
        CSelectObject select(hDC, dark);
        MoveToEx(hDC, r.left, r.bottom, nullptr);
        LineTo(hDC, r.left, r.top);
        LineTo(hDC, r.right, r.top);
    }
    {
        CPenHandle light(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT)));
        CSelectObject select(hDC, light);
        MoveToEx(hDC, r.right, r.top, nullptr);
        LineTo(hDC, r.right, r.bottom);
        LineTo(hDC, r.left, r.bottom);
    }
    if (pane.text.empty() || !pane.visible) return;
    CSelectObject font(hDC, m_font.Get() ? static_cast<HGDIOBJ>(m_font.Get()) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(hDC, TRANSPARENT);
    SetTextColor(hDC, pane.textColor);
    SetTextAlign(hDC, pane.align == TA_RIGHT ? TA_RIGHT : TA_LEFT);
    // With TA_RIGHT the x coordinate is where the text ends, 2 pixels inside the frame; any other
    // align is drawn left-aligned.
    int x = pane.align == TA_RIGHT ? r.right - 2 : r.left + 2;
    TextOutA(hDC, x, r.top + 2, pane.text.data(), static_cast<int>(pane.text.size()));
}

// ---- texts ----

void CCadStatusBar::SetMessage(const char* text) {
    StatusPane& pane = m_panes[1];
    // A null or empty text clears the message regardless of append mode.
    if (!text || !*text) {
        pane.text.clear();
        return;
    }
    SetPaneText(pane.text, text, pane.append != 0);
}

void CCadStatusBar::SetPrompt(const char* text) {
    // No prompt means the default prompt, never an empty pane 0.
    if (!text || !*text) text = GetMsgText(kDefaultPromptText);
    m_panes[0].text = PromptDisplayText(text);
}

void CCadStatusBar::TypeCharacter(char ch) {
    StatusPane& pane = m_panes[2];
    // A zero character starts a new input: the text is cleared and append set so the next
    // character is added.
    if (ch == 0) {
        pane.text.clear();
        pane.append = 1;
        return;
    }
    if (ch == '.' && pane.text.find('.') != std::string::npos) return;  // one decimal point
    if (ch == '-') pane.text.clear();  // a minus sign starts a new number
    // With append cleared by kStatusCmdAppend the next character replaces the whole input;
    // otherwise characters are added until 64 bytes, after which they are dropped.
    if (!pane.append)
        pane.text.assign(1, ch);
    else if (pane.text.size() < kTypedInputMax)
        pane.text += ch;
    pane.append = 1;
}

void CCadStatusBar::Backspace() {
    StatusPane& pane = m_panes[2];
    if (pane.text.empty()) return;
    // Removes one byte; setting append lets the next digits extend what remains.
    pane.text.pop_back();
    pane.append = 1;
}

LRESULT CCadStatusBar::OnStatusText(UINT, WPARAM wParam, LPARAM lParam, BOOL&) {
    const char* text = reinterpret_cast<const char*>(lParam);
    switch (wParam) {
    case kStatusMessage: SetMessage(text); break;
    case kStatusPrompt: SetPrompt(text); break;
    // For typed input lParam carries the character, not a text pointer; only its low byte is used.
    case kStatusTyped: TypeCharacter(static_cast<char>(lParam & 0xFF)); break;
    case kStatusCount: break;
    case kStatusBackspace: Backspace(); break;
    default: return 0;
    }
    // A prompt update skips the erase while pane 0 has a non-zero background colour, since
    // DrawPane fills that pane itself; UpdateWindow paints before the sender continues.
    bool erase = !(wParam == kStatusPrompt && m_panes[0].bkColor != 0);
    ::InvalidateRect(m_hWnd, nullptr, erase);
    ::UpdateWindow(m_hWnd);
    return 0;
}

LRESULT CCadStatusBar::OnStatusSave(UINT, WPARAM, LPARAM, BOOL&) {
    // Only the prompt and message are kept; the typed input in pane 2 is neither saved nor
    // restored.
    for (int i = 0; i < 2; ++i) m_panes[i].saved = m_panes[i].text;
    return 0;
}

LRESULT CCadStatusBar::OnStatusRestore(UINT, WPARAM, LPARAM, BOOL&) {
    for (int i = 0; i < 2; ++i) m_panes[i].text = m_panes[i].saved;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return 0;
}

// ---- commands and mouse ----

void CCadStatusBar::ToggleMsgFg() {
    // Posting WM_SIZE with zero sizes makes the main window lay itself out again with the new
    // setting.
    g_sysParam.MsgFg = g_sysParam.MsgFg == 0 ? 1 : 0;
    if (HWND main = GetMainWnd()) ::PostMessageA(main, WM_SIZE, 0, 0);
}

LRESULT CCadStatusBar::OnCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    // The pane index comes from the high word, which is unsigned, so the single check against
    // m_paneCount bounds it.
    const int pane = HIWORD(wParam);
    switch (LOWORD(wParam)) {
    case kStatusCmdReset:
        // lParam 0 routes through OnStatusText, giving an empty message and the default prompt,
        // both repainted.
        SendMessage(CWM_STATUS_TEXT, kStatusMessage, 0);
        SendMessage(CWM_STATUS_TEXT, kStatusPrompt, 0);
        handled = FALSE;  // default processing follows
        return 0;
    case kStatusCmdAbort:
        // Sent, not posted, so the main window has handled the abort before this returns.
        if (HWND main = GetMainWnd()) ::SendMessageA(main, CWM_CMD_ABORT, 0, 0);
        return 0;
    case kStatusCmdToggleMsg:
        ToggleMsgFg();
        return 0;
    case kStatusCmdGetText:
        if (pane < m_paneCount && lParam)
            CopyTextBounded(reinterpret_cast<char*>(lParam), kStatusTextSize, m_panes[pane].text);
        return 0;
    case kStatusCmdVisible:
        if (pane < m_paneCount) {
            m_panes[pane].visible = lParam != 0;
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
            ::UpdateWindow(m_hWnd);
        }
        return 0;
    case kStatusCmdAppend:
        if (pane < m_paneCount) m_panes[pane].append = lParam != 0;
        return 0;
    default:
        handled = FALSE;
        return 0;
    }
}

LRESULT CCadStatusBar::OnLButtonDown(UINT, WPARAM wParam, LPARAM, BOOL&) {
    // A click that closes the right-button popup does nothing else.
    if (CloseRightPopup()) return 0;
    if (HWND main = GetMainWnd()) ::SendMessageA(main, CWM_FOCUS_INPUT, 0, 0);
    if (wParam & MK_CONTROL) ToggleMsgFg();
    return 0;
}

LRESULT CCadStatusBar::OnRButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&) {
    if (CloseRightPopup()) return 0;
    HMENU menu = CreatePopupMenu();
    if (!menu) return 0;
    // Choosing the item sends WM_COMMAND kStatusCmdAbort to this window, which OnCommand turns
    // into CWM_CMD_ABORT for the main window.
    AppendMenuA(menu, MF_STRING, kStatusCmdAbort, GetMsgText(kAbortMenuText));
    // The short casts keep negative client coordinates signed before mapping to the screen.
    POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ::ClientToScreen(m_hWnd, &pt);
    // TrackPopupMenu returns once the menu closes, so the menu can be destroyed right after.
    TrackPopupMenu(menu, TPM_CENTERALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0, m_hWnd, nullptr);
    DestroyMenu(menu);
    return 0;
}

LRESULT CCadStatusBar::OnSysKeyDown(UINT, WPARAM, LPARAM, BOOL& handled) {
    CloseRightPopup();
    handled = FALSE;
    return 0;
}

LRESULT CCadStatusBar::OnChar(UINT, WPARAM, LPARAM, BOOL&) { return 0; }

LRESULT CCadStatusBar::OnForwardMsg(UINT, WPARAM, LPARAM, BOOL&) { return 0; }

// ---- the typed input for other parts ----

namespace {

std::string ReadTypedInput() {
    // The buffer starts zeroed, so with no bar window the input reads as empty.
    char buffer[kStatusTextSize] = {};
    if (HWND bar = GetStatusBarWnd())
        ::SendMessageA(bar, WM_COMMAND, MAKEWPARAM(kStatusCmdGetText, 2), reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

}  // namespace

// An empty or non-numeric input gives 0.0 from atof.
double GetStatusBarInputDouble() { return std::atof(ReadTypedInput().c_str()); }

long GetStatusBarInputLong() {
    std::string text = ReadTypedInput();
    // Empty input returns -1 instead of atol's 0.
    return text.empty() ? -1 : std::atol(text.c_str());
}

int HasStatusBarInput() { return ReadTypedInput().empty() ? 0 : 1; }

void ClearKeySequenceEcho(HWND bar) {
    RECT r = {};
    // Nothing happens for a null handle or when the client rectangle cannot be read.
    if (!bar || !::GetClientRect(bar, &r)) return;
    // Only the horizontal span from 418 to 492 is replaced; the band keeps the client's full
    // height.
    r.left = 110 + 300 + 8;
    r.right = 110 + 300 + 70 + 12;
    ::InvalidateRect(bar, &r, TRUE);
    ::UpdateWindow(bar);
}
