/*
 * Draws and runs owner-drawn choosers for line attributes: colour, line type, width and line end.
 * The shared CLineAttrCombo paints the value text, a sample through PaintSample, a sunken frame
 * and a drop zone. On a click it either calls PostAttrNotify (mode bit 1) or opens a
 * CLineAttrComboList child. That child creates a drop-down combo box filled by the owner's
 * AddListItems and draws each row through DrawListItem. On close-up it hands the chosen index back
 * through EndChoice and then destroys itself through a posted message. Each subclass supplies its
 * table and these hooks, and m_current is the index they all read.
 */
#include "panels/LineAttrCombo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cmdhost/ViewServices.h"
#include "core/StrUtil.h"
#include "panels/LineAttrPaint.h"
#include "pbox/ButtonHover.h"
#include "platform/Handles.h"

namespace {

void Text(HDC dc, int x, int y, const char* text) { TextOutA(dc, x, y, text, static_cast<int>(strlen(text))); }

HFONT CreateFaceFont(const std::string& face, int height) {
    LOGFONTA lf = {};
    lf.lfHeight = height;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    CopyTextBounded(lf.lfFaceName, face);
    return CreateFontIndirectA(&lf);
}

// A rectangle filled with the colour and outlined with the current pen.
void Swatch(HDC dc, int l, int t, int r, int b, COLORREF c) {
    CBrushHandle brush(CreateSolidBrush(c));
    HGDIOBJ old = SelectObject(dc, brush);
    Rectangle(dc, l, t, r, b);
    SelectObject(dc, old);
}

int BarThickness(double width, int limit) {
    // Converts the width to pixels at 0.3 mm each and caps it at the limit: 0.5 mm gives 1 and 1.0
    // mm gives 3, while a negative width or NaN fails the test below and gives 0.
    const double t = width / 0.3;
    if (!(t >= 0.0)) return 0;
    return t < limit ? static_cast<int>(t) : limit;
}

}  // namespace

// --- the chooser ---------------------------------------------------------------------

bool CLineAttrCombo::ValueText(char* out, size_t size) {
    snprintf(out, size, "%ld", static_cast<long>(Shown()));
    return true;
}

LRESULT CLineAttrCombo::OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
    // The table is filled before CWM_ATTR_RELOAD is sent, so the reload already sees its entries.
    FillTable();
    SendMessage(CWM_ATTR_RELOAD);
    return 0;
}

LRESULT CLineAttrCombo::OnDestroy(UINT, WPARAM, LPARAM, BOOL&) {
    // An open list window is destroyed together with the chooser.
    if (m_list.IsWindow()) m_list.DestroyWindow();
    return 0;
}

LRESULT CLineAttrCombo::OnEnable(UINT, WPARAM, LPARAM, BOOL&) {
    RepaintWithErase(m_hWnd);
    return 0;
}

LRESULT CLineAttrCombo::OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    Paint(dc);
    EndPaint(m_hWnd, &ps);
    return 0;
}

void CLineAttrCombo::Paint(HDC dc) {
    BeforePaint();
    const RECT r = GetClientRect();
    const bool enabled = ::IsWindowEnabled(m_hWnd) != 0;
    const bool noList = (m_mode & 1) != 0, compact = (m_mode & 2) != 0;
    // The compact bit is checked first: mode 3 keeps an 8-pixel gap although no drop zone is
    // drawn, mode 1 gives 0 and mode 0 gives 15. The sample keeps clear of these w pixels on the
    // right.
    const int w = compact ? 8 : noList ? 0 : 15;
    // Only an enabled chooser that has a list gets the window background; the other cases get the
    // button face.
    FillRect(dc, &r, GetSysColorBrush(enabled && !noList ? COLOR_WINDOW : COLOR_BTNFACE));
    const int fh = compact ? 12 : 14;
    CFontHandle font(CreateFaceFont(m_faceName, fh));
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW));
    char text[32];
    // A subclass can return false here, and the chooser is then painted without value text.
    if (ValueText(text, sizeof text)) {
        TEXTMETRICA tm;
        GetTextMetricsA(dc, &tm);
        Text(dc, r.left + 5, (r.bottom - tm.tmHeight) / 2, text);
    }
    PaintSample(dc, r, w);
    SelectObject(dc, oldFont);
    DrawSunkenFrame(dc, r.right, r.bottom);
    // The drop zone is the right w pixels inside a 2-pixel margin: a 120 x 24 client with w 15
    // gives left 103, top 2, right 118, bottom 22.
    if (!noList) DrawDropZone(dc, RECT{r.right - w - 2, 2, r.right - 2, r.bottom - 2});
}

LRESULT CLineAttrCombo::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&) {
    TrackButtonHover(m_hWnd, lParam);
    return 0;
}

LRESULT CLineAttrCombo::OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&) {
    if (m_mode & 1)
        PostAttrNotify(m_hWnd);
    else
        OpenList();
    return 0;
}

void CLineAttrCombo::OpenList() {
    // Does nothing while a list is already open.
    if (m_list.IsWindow()) return;
    BeforeOpen();
    const RECT rc = GetClientRect();
    // The list window sits right under the chooser, is as wide as it, and is the chooser's height
    // plus 60 pixels tall: a 24-pixel chooser gives 84.
    const RECT at = {0, rc.bottom, rc.right, rc.bottom + rc.bottom + 60};
    // Word 0 is set to kPending so that only the first close-up reports a choice.
    if (m_list.Create(m_hWnd, &at, "", WS_CHILD | WS_VISIBLE, 0)) SetWindowLongA(m_list, 0, CLineAttrComboList::kPending);
}

void CLineAttrCombo::EndChoice(LRESULT selection) {
    // CB_ERR keeps the old index, but the notification is still posted, so a dismissed list
    // reports as well.
    if (selection != CB_ERR) m_current = static_cast<int>(selection);
    PostMessage(CWM_ATTR_NOTIFY);
}

LRESULT CLineAttrCombo::OnNotify(UINT, WPARAM, LPARAM, BOOL&) {
    // Handles the posted CWM_ATTR_NOTIFY: it notifies first and then repaints with the new index.
    PostAttrNotify(m_hWnd);
    RepaintWithErase(m_hWnd);
    return 0;
}

LRESULT CLineAttrCombo::OnReload(UINT, WPARAM, LPARAM, BOOL& handled) {
    // When AnswersReload returns false, the message is marked unhandled and goes on to default
    // handling.
    if (!AnswersReload()) {
        handled = FALSE;
        return 0;
    }
    return 1;
}

LRESULT CLineAttrCombo::OnSetSel(UINT, WPARAM, LPARAM lParam, BOOL&) {
    // The index is set straight from lParam without posting any notification.
    m_current = static_cast<int>(lParam);
    RepaintWithErase(m_hWnd);
    return 1;
}

LRESULT CLineAttrCombo::OnGetSel(UINT, WPARAM, LPARAM, BOOL&) { return m_current; }

LRESULT CLineAttrCombo::OnSetFlags(UINT, WPARAM, LPARAM lParam, BOOL&) {
    // lParam replaces the whole mode: bit 1 means no list and bit 2 means compact.
    m_mode = static_cast<int>(lParam);
    RepaintWithErase(m_hWnd);
    return 0;
}

// --- the list window ------------------------------------------------------------------

LRESULT CLineAttrComboList::OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
    // The cancel flag starts clear for each list, because the close-up handler reads it.
    m_cancelled = false;
    HWND combo = CreateDropCombo(m_hWnd, kComboId, 180, 460);
    if (!combo) return 0;
    m_owner.AddListItems(combo);
    const int shown = m_owner.m_current;
    ::SendMessageA(combo, CB_SETCURSEL, shown >= 0 && shown < m_owner.TableSize() ? shown : static_cast<WPARAM>(-1), 0);
    OpenDropCombo(combo);
    return 0;
}

LRESULT CLineAttrComboList::OnDrawItem(UINT, WPARAM wParam, LPARAM lParam, BOOL&) {
    // Rows of other controls are ignored.
    if (wParam != kComboId) return 1;
    const auto& di = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    const bool selected = (di.itemState & ODS_SELECTED) != 0;
    FillRect(di.hDC, &di.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // The empty-list row with id -1 gets only its background; real rows get the text colours set
    // below, which DrawListItem draws with.
    if (di.itemID == static_cast<UINT>(-1)) return 1;
    SetBkMode(di.hDC, TRANSPARENT);
    SetTextColor(di.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    m_owner.DrawListItem(di.hDC, di, selected);
    return 1;
}

LRESULT CLineAttrComboList::OnMeasureItem(UINT, WPARAM, LPARAM lParam, BOOL&) {
    // Every row is 26 pixels high, which leaves room for the label and the sample drawn by
    // DrawListItem.
    reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 26;
    return 1;
}

LRESULT CLineAttrComboList::OnCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
    // A cancel is only remembered here; the close-up that follows reports it.
    if (HIWORD(wParam) == CBN_SELENDCANCEL) {
        m_cancelled = true;
        return 0;
    }
    if (HIWORD(wParam) != CBN_CLOSEUP) {
        handled = FALSE;
        return 0;
    }
    if (GetWindowLongA(m_hWnd, 0) == kPending) {
        // Word 0 is cleared before reporting, so a second close-up reports nothing.
        SetWindowLongA(m_hWnd, 0, 0);
        // A dismissed list keeps the value even when its highlight moved.
        m_owner.EndChoice(m_cancelled ? CB_ERR : SendDlgItemMessageA(m_hWnd, kComboId, CB_GETCURSEL, 0, 0));
    }
    // The combo box is still inside its notification: the window goes afterwards.
    PostMessage(kDestroyList);
    RestoreInputFocus();
    return 0;
}

LRESULT CLineAttrComboList::OnDestroyList(UINT, WPARAM, LPARAM, BOOL&) {
    DestroyWindow();
    return 0;
}

// --- colour ----------------------------------------------------------------------------

void CLineColorCombo::FillTable() { m_table.SetPalette(nullptr, 0); }

bool CLineColorCombo::ValueText(char* out, size_t size) {
    // Returns no text when the index is outside the table or the table gives a negative number.
    const int number = m_current >= 0 && m_current < TableSize() ? m_table.GetNumber(m_current) : -1;
    if (number < 0) return false;
    snprintf(out, size, "%ld", static_cast<long>(number));
    return true;
}

void CLineColorCombo::PaintSample(HDC dc, const RECT& r, int w) {
    // The swatch starts 24 or 27 pixels in, right of the value text, and stops 3 pixels before the
    // drop zone.
    const int left = r.left + ((m_mode & 2) ? 24 : 27);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Swatch(dc, left, r.top + 3, r.right - w - 3, r.bottom - 3, m_table.GetColor(Shown()));
    SelectObject(dc, oldPen);
    if (!::IsWindowEnabled(m_hWnd)) {
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        // On a disabled chooser every other pixel of the swatch is set to the button-face colour,
        // offset by one on alternate rows, which gives a checkered grey-out.
        for (int y = r.top + 4; y < r.bottom - 4; ++y)
            for (int x = left + (y & 1); x < r.right - w - 3; x += 2) SetPixel(dc, x, y, face);
    }
}

void CLineColorCombo::AddListItems(HWND combo) {
    const int n = m_table.GetCount();
    for (int i = 0; i < n; ++i)
        ::SendMessageA(combo, CB_ADDSTRING, 0, static_cast<LPARAM>(m_table.GetColor(i)));
}

void CLineColorCombo::DrawListItem(HDC dc, const DRAWITEMSTRUCT& di, bool) {
    const RECT& r = di.rcItem;
    char text[32];
    snprintf(text, sizeof text, "色%ld", static_cast<long>(m_table.GetNumber(static_cast<int>(di.itemID))));
    Text(dc, r.left + 2, r.top + 2, text);
    Swatch(dc, r.left + 45, r.top + 2, r.right - 10, r.bottom - 3, static_cast<COLORREF>(di.itemData));
}

// --- line type ---------------------------------------------------------------------------

void CLineTypeCombo::PaintSample(HDC dc, const RECT& r, int w) {
    // Nothing is drawn when EntryOrFirst returns null.
    if (const LineTypeEntry* e = m_table.EntryOrFirst(m_current))
        DrawDashPattern(dc, *e, RGB(0, 0, 0), r.left + ((m_mode & 2) ? 18 : 20), r.right - w - 4,
                        (r.top + r.bottom) / 2);
}

void CLineTypeCombo::AddListItems(HWND combo) {
    // The item data is just the entry index; DrawListItem uses itemID instead.
    for (size_t i = 0; i < m_table.entries.size(); ++i) ::SendMessageA(combo, CB_ADDSTRING, 0, static_cast<LPARAM>(i));
}

void CLineTypeCombo::DrawListItem(HDC dc, const DRAWITEMSTRUCT& di, bool selected) {
    const RECT& r = di.rcItem;
    char text[32];
    snprintf(text, sizeof text, "線種%ld", static_cast<long>(di.itemID));
    Text(dc, r.left + 2, r.top + 2, text);
    // Every row gets its label, but only ids inside the table get a dash sample; on the selected
    // row the sample is drawn in the window colour against the highlight.
    if (di.itemID < m_table.entries.size())
        DrawDashPattern(dc, m_table.entries[di.itemID], selected ? GetSysColor(COLOR_WINDOW) : RGB(0, 0, 0),
                        r.left + 62, r.right - 8, (r.top + r.bottom) / 2);
}

// --- width -------------------------------------------------------------------------------

void CLineWidthCombo::PaintSample(HDC dc, const RECT& r, int w) {
    const double width = m_table.GetWidth(m_current);
    const int cw = r.right - r.left;
    // Choosers wider than 59 pixels show the width in mm left of the drop zone and end the bar 48
    // pixels before it; narrower ones show only the bar.
    if (cw > 59) {
        char text[32];
        snprintf(text, sizeof text, "%.2lfmm", width);
        Text(dc, r.right - w - 45, (r.bottom - 12) / 2, text);
    }
    const int right = cw > 59 ? r.right - w - 48 : r.right - w - 4;
    // The bar is at most the client height minus 6 pixels thick: 0.7 mm gives 2 pixels.
    DrawWidthBar(RGB(0, 0, 0), (r.top + r.bottom) / 2, BarThickness(width, r.bottom - r.top - 6), dc,
                 r.left + ((m_mode & 2) ? 18 : 20), right);
}

void CLineWidthCombo::AddListItems(HWND combo) {
    for (int i = 0; i < kPenWidthCount; ++i)
        if (!m_table.GetName(i).empty()) ::SendMessageA(combo, CB_ADDSTRING, 0, i);
}

void CLineWidthCombo::DrawListItem(HDC dc, const DRAWITEMSTRUCT& di, bool selected) {
    const RECT& r = di.rcItem;
    const int i = static_cast<int>(di.itemID);
    const double width = m_table.GetWidth(i);
    char text[48];
    snprintf(text, sizeof text, "線幅%ld", static_cast<long>(i));
    Text(dc, r.left + 4, r.top + 4, text);
    snprintf(text, sizeof text, "%.2lf mm", width);
    Text(dc, r.right - 65, r.top + 4, text);
    DrawWidthBar(selected ? GetSysColor(COLOR_WINDOW) : RGB(0, 0, 0), (r.top + r.bottom) / 2,
                 BarThickness(width, r.bottom - r.top - 8), dc, r.left + 62, r.right - 70);
}

// --- line end ----------------------------------------------------------------------------

void CLineEndTypeCombo::PaintSample(HDC dc, const RECT& r, int w) {
    const LineEndTypeEntry* e = m_table.EntryOrFirst(m_current);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // Symbol type 0 is drawn when there is no entry. A chooser under 60 pixels wide moves the
    // symbol 4 pixels in instead of 20.
    DrawLineEndSymbol(e ? e->symbolType : 0, dc, m_side, r.left + (r.right - r.left < 60 ? 4 : 20), r.top,
                      r.right - w - 5, r.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void CLineEndTypeCombo::AddListItems(HWND combo) {
    for (size_t i = 0; i < m_table.entries.size(); ++i) ::SendMessageA(combo, CB_ADDSTRING, 0, static_cast<LPARAM>(i));
}

void CLineEndTypeCombo::DrawListItem(HDC dc, const DRAWITEMSTRUCT& di, bool selected) {
    const RECT& r = di.rcItem;
    char text[48];
    // The label prefix depends on m_side: 1 gives the end-point label and any other value gives
    // the start-point label.
    snprintf(text, sizeof text, "%s%ld", m_side == 1 ? "終点" : "始点", static_cast<long>(di.itemID));
    Text(dc, r.left + 2, r.top + 2, text);
    if (di.itemID >= m_table.entries.size()) return;
    // Pen and brush share the ink so that filled symbols match their outlines; the selected row
    // uses the window colour.
    const COLORREF ink = selected ? GetSysColor(COLOR_WINDOW) : RGB(0, 0, 0);
    CPenHandle pen(CreatePen(PS_SOLID, 1, ink));
    CBrushHandle brush(CreateSolidBrush(ink));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    DrawLineEndSymbol(m_table.entries[di.itemID].symbolType, dc, m_side, r.left + 58, r.top, r.right - 10, r.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}
