/*
 * Draws and runs the command panel's buttons. A single global image list holds four face pictures
 * read from the program folder. Each button paints its face from those pictures, or a plain filled
 * face when the list is incomplete, and then a bold caption and, while focused, an outline. A
 * mouse press and release on the same button, or the space key, sends CWM_PANEL_BUTTON to the
 * parent. The button's window extra bytes hold the space-key state between the key-down and key-up
 * handlers.
 */
#include "panels/CmdPnlButton.h"

#include <cstdio>

#include "core/Log.h"
#include "core/SettingsFolders.h"
#include "panels/CmdItemLine.h"

// Every button shares this list: DrawFace reads it on each paint, so Build must run before the
// buttons paint if they are to show pictures; Destroy releases it.
CCmdButtonImageList g_cmdButtonImages;

namespace {

constexpr COLORREF kCaptionColor = RGB(50, 50, 50);
constexpr COLORREF kFocusColor = RGB(127, 127, 127);
// The plain faces drawn when the pictures are missing.
constexpr COLORREF kPlainNormal = RGB(236, 233, 216);
constexpr COLORREF kPlainRunning = RGB(255, 170, 60);

}  // namespace

// ---- face pictures ----

// The list is destroyed at the end of the run (Destroy); the static object must
// not call the window system while the process ends.
CCmdButtonImageList::~CCmdButtonImageList() = default;

void CCmdButtonImageList::Destroy() {
    if (m_hImageList) ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
}

bool CCmdButtonImageList::Build(const char* programFolder) {
    // The old list is destroyed first, so building again leaves nothing behind.
    Destroy();
    // There is room for four 76 by 32 pictures with masks; pictures are added in file order, so
    // indices 0 to 3 are 001 to 004.
    m_hImageList = ImageList_Create(kWidth, kHeight, ILC_COLOR32 | ILC_MASK, 2, 0);
    if (!m_hImageList) {
        WriteLog(0, "[CmdPanel    ] : the button image list cannot be created");
        return false;
    }
    const std::string folder = (programFolder ? std::string(programFolder) : GetExeDir()) + "\\Images\\Button1\\";
    for (int i = 1; i <= 4; ++i) {
        char path[MAX_PATH] = {};
        snprintf(path, sizeof path, "%s\\%03d.bmp", folder.c_str(), i);
        HBITMAP bmp = static_cast<HBITMAP>(LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        if (!bmp) {
            WriteLog(0, "[CmdPanel    ] : button picture missing: %s", path);
            // One missing file drops the whole list, so faces use either all four pictures or
            // none, and IsComplete then reports false.
            Destroy();
            return false;
        }
        // White pixels become the mask, so those corners are not drawn over the background fill.
        ImageList_AddMasked(m_hImageList, bmp, RGB(255, 255, 255));
        DeleteObject(bmp);
    }
    return IsComplete();
}

// ---- the button ----

CCmdPnlButton::CCmdPnlButton(const std::string& caption, int id, const std::string& toolTip)
    : m_caption(caption), m_shown(CutForDisplay(caption)), m_id(id), m_toolTip(toolTip) {}

HWND CCmdPnlButton::CreateButton(HWND parent, int width, int height) {
    m_width = width;
    m_height = height;
    RECT rc = {0, 0, width, height};
    // Created hidden: the panel shows the buttons of its current page.
    return Create(parent, &rc, m_shown.c_str(), WS_CHILD, 0,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(m_id)));
}

SIZE CCmdPnlButton::GetSize() const {
    const int n = static_cast<int>(m_shown.size());
    // Example: a shown caption of 12 bytes gives 76 + 8 * (12 - 8) = 108 by 32; at 8 bytes or
    // fewer the width stays 76.
    SIZE size = {CCmdButtonImageList::kWidth + (n > 8 ? 8 * (n - 8) : 0), CCmdButtonImageList::kHeight};
    return size;
}

void CCmdPnlButton::SetRunning(bool running) {
    // No redraw happens when the state is unchanged, so marking a running command again costs
    // nothing.
    if (m_running == running) return;
    m_running = running;
    Redraw();
}

void CCmdPnlButton::Redraw() {
    // FALSE means the background is not erased first; OnPaint covers the whole client area itself.
    if (m_hWnd) InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CCmdPnlButton::DrawFace(HDC dc, const RECT& r) const {
    const int w = CCmdButtonImageList::kWidth;
    if (!g_cmdButtonImages.IsComplete()) {
        HBRUSH brush = CreateSolidBrush(m_running ? kPlainRunning : kPlainNormal);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        RECT edge = r;
        DrawEdge(dc, &edge, m_running ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        return;
    }
    HIMAGELIST list = g_cmdButtonImages.Get();
    // Picture indices follow the build order: 0 and 2 are the normal parts, 1 and 3 the running
    // parts.
    const int left = m_running ? 1 : 0;
    const int right = m_running ? 3 : 2;
    // The white corners of the pictures let the panel show through.
    HBRUSH back = reinterpret_cast<HBRUSH>(::SendMessageA(::GetParent(m_hWnd), WM_CTLCOLORBTN,
                                                          reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_hWnd)));
    FillRect(dc, &r, back ? back : GetSysColorBrush(COLOR_BTNFACE));
    ImageList_Draw(list, left, dc, r.left, r.top, ILD_NORMAL);
    if (r.right - r.left <= w) return;
    // A wide button: the right end's plain left side covers the middle, each
    // copy over the end of the one before, then the right end itself.
    for (int x = r.left + w - 16; x < r.right - w; x += w - 16) ImageList_Draw(list, right, dc, x, r.top, ILD_NORMAL);
    ImageList_Draw(list, right, dc, r.right - w, r.top, ILD_NORMAL);
}

void CCmdPnlButton::Draw(HDC dc, const RECT* rect, const char* caption) {
    RECT r = {};
    if (rect) r = *rect;
    else if (m_hWnd) ::GetClientRect(m_hWnd, &r);
    DrawFace(dc, r);

    const int h = r.bottom - r.top;
    LOGFONTA lf = {};
    // The font height follows the face height: 13 or less gives h - 2, 14 to 18 gives 12, 19 and
    // up gives 14, so a 32 pixel face draws at 14.
    lf.lfHeight = h <= 13 ? h - 2 : (h < 19 ? 12 : 14);
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lstrcpynA(lf.lfFaceName, m_faceName.c_str(), LF_FACESIZE);
    CFontHandle font(CreateFontIndirectA(&lf));
    CSelectObject selFont(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kCaptionColor);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    const std::string text = CutForDisplay(caption ? caption : m_shown);
    int count = static_cast<int>(text.size());
    // At most as many bytes are drawn as average characters fit across r.right: with 76 and an
    // average width of 7 that is 10.
    if (tm.tmAveCharWidth > 0 && count > r.right / tm.tmAveCharWidth) count = r.right / tm.tmAveCharWidth;
    // Never end the drawn part on a lead byte.
    count = static_cast<int>(CutForDisplay(text, static_cast<size_t>(count < 0 ? 0 : count)).size());
    // The text is centred by its estimated width (count times the average width) and then moved 2
    // pixels right.
    const int x = r.left + (r.right - count * tm.tmAveCharWidth - r.left) / 2 + 2;
    const int y = h / 2 + r.top - tm.tmHeight / 2;
    TextOutA(dc, x, y, text.c_str(), count);

    if (m_hWnd && ::GetFocus() == m_hWnd) {
        CPenHandle pen(CreatePen(PS_SOLID, 1, kFocusColor));
        CSelectObject selPen(dc, pen);
        // The focus outline is a closed rectangle inset 5 pixels from the face's edges.
        const POINT outline[5] = {{5, 5}, {5, r.bottom - 5}, {r.right - 5, r.bottom - 5}, {r.right - 5, 5}, {5, 5}};
        Polyline(dc, outline, 5);
    }
}

LRESULT CCmdPnlButton::OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
    // Slot 0 of the 8 extra bytes is 1 while the space key is held, and OnKeyUp reads it; both
    // slots start at 0.
    SetWindowLongA(m_hWnd, 0, 0);
    SetWindowLongA(m_hWnd, 4, 0);
    return 0;
}

LRESULT CCmdPnlButton::OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
    CPaintDC dc(m_hWnd);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // Drawn off screen, so that the face does not flicker.
    CMemoryDC mem(dc);
    // The off-screen bitmap is the size of the client area and matches the paint DC's format.
    CBitmapHandle bmp(CreateCompatibleBitmap(dc, rc.right, rc.bottom));
    CSelectObject sel(mem, bmp);
    Draw(mem, &rc, m_shown.c_str());
    BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
    return 0;
}

LRESULT CCmdPnlButton::OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&) {
    m_pressed = true;
    // The press is dropped when the pointer leaves: only a press and a release
    // on this button start its command.
    TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
    TrackMouseEvent(&tme);
    return 0;
}

LRESULT CCmdPnlButton::OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&) {
    // A release that had no press on this button, or came after the pointer left, does nothing.
    if (!m_pressed) return 0;
    m_pressed = false;
    Notify();
    return 0;
}

LRESULT CCmdPnlButton::OnMouseLeave(UINT, WPARAM, LPARAM, BOOL&) {
    m_pressed = false;
    return 0;
}

LRESULT CCmdPnlButton::OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL&) {
    if (wParam == VK_SPACE) {
        // Only the space key starts a keyboard press; OnKeyUp checks only the slot, so the next
        // key release finishes it.
        SetWindowLongA(m_hWnd, 0, 1);
        Redraw();
    }
    return 0;
}

LRESULT CCmdPnlButton::OnKeyUp(UINT, WPARAM, LPARAM, BOOL&) {
    if (GetWindowLongA(m_hWnd, 0) == 1) {
        SetWindowLongA(m_hWnd, 0, 0);
        Redraw();
        Notify();
    }
    return 0;
}

LRESULT CCmdPnlButton::OnFocus(UINT, WPARAM, LPARAM, BOOL&) {
    Redraw();
    return 0;
}

// SendMessage returns only after the parent has handled the command.
void CCmdPnlButton::Notify() {
    ::SendMessageA(::GetParent(m_hWnd), CWM_PANEL_BUTTON, static_cast<WPARAM>(m_id),
                   reinterpret_cast<LPARAM>(m_hWnd));
}
