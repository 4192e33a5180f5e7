/*
 * Shows the yes/no questions near the mouse cursor in two forms and returns the answer as the
 * dialog result. RunYesNoDlg copies the caller's place into a YesNoPlace and runs CYesNoDlg when
 * YNCMSG is set, CYesNoCanDlg otherwise, then copies the place back. Each dialog positions itself
 * through PlaceYesNoDialog in WM_INITDIALOG and clears place.valid on answers that should not
 * reopen at the same spot. The three-button form paints its buttons owner-drawn through one
 * CYesNoButtonPaint each, with fonts that live from WM_INITDIALOG to WM_DESTROY.
 */
#include "dialogs/YesNoDlg.h"

#include <commctrl.h>

#include "core/SysParam.h"
#include "view/MonitorRects.h"

// Reads resource IDI_YESNO as an icon file: a 6-byte header whose word at offset 4 counts 16-byte
// directory entries, each holding the image length at +8 and its offset from the resource start at
// +12. Only the first image is used; a missing resource, a truncated directory or an image
// reaching past the resource end gives null.
HICON LoadYesNoIcon(int size) {
    HINSTANCE instance = GetWindowModuleInstance();
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(IDI_YESNO), MAKEINTRESOURCEA(10));  // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    auto* bytes = static_cast<const BYTE*>(loaded ? LockResource(loaded) : nullptr);
    DWORD total = found ? SizeofResource(instance, found) : 0;
    if (!bytes || total < 6) return nullptr;
    WORD count = *reinterpret_cast<const WORD*>(bytes + 4);
    // All count entries must fit after the header, e.g. two images need at least 38 bytes.
    if (count == 0 || total < 6u + 16u * count) return nullptr;
    const BYTE* entry = bytes + 6;  // the first image
    DWORD length = *reinterpret_cast<const DWORD*>(entry + 8);
    DWORD offset = *reinterpret_cast<const DWORD*>(entry + 12);
    // Written as a subtraction so that offset + length cannot wrap around.
    if (offset > total || length > total - offset) return nullptr;
    // 0x00030000 is the icon format version; the image is made at size × size pixels.
    return CreateIconFromResourceEx(const_cast<BYTE*>(bytes + offset), length, TRUE, 0x00030000, size, size, 0);
}

// The handles are owned by the members and live as long as this YesNoIcons; a failed load skips
// its WM_SETICON.
void YesNoIcons::Apply(HWND dlg) {
    big.Attach(LoadYesNoIcon(GetSystemMetrics(SM_CXICON)));
    little.Attach(LoadYesNoIcon(GetSystemMetrics(SM_CXSMICON)));
    if (big.IsValid()) SendMessageA(dlg, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.Get()));
    if (little.IsValid()) SendMessageA(dlg, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(little.Get()));
}

namespace {

// Puts the cursor at the given fraction of the dialog's width, halfway down.
void PutCursorOnDialog(HWND dlg, int widthDivisor) {
    RECT rc;
    if (!GetWindowRect(dlg, &rc)) return;
    // Horizontally at width / divisor from the left edge, vertically at the window's middle moved
    // down by half the caption height; with divisor 4 and a 400-pixel-wide window the cursor goes
    // 100 pixels in.
    SetCursorPos(rc.left + (rc.right - rc.left) / widthDivisor,
                 (GetSystemMetrics(SM_CYCAPTION) + rc.bottom + rc.top) / 2);
}

const char* CancelLabel() { return g_sysParam.LANGUAGE ? "Cancel" : "ｷｬﾝｾﾙ"; }

void SetOwnerDraw(HWND button) {
    if (!button) return;
    LONG_PTR style = GetWindowLongPtrA(button, GWL_STYLE);
    // The button-type bits are cleared before BS_OWNERDRAW is added, so a push button becomes
    // owner-drawn and sends WM_DRAWITEM to the dialog.
    SetWindowLongPtrA(button, GWL_STYLE, (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW);
}

}  // namespace

void PlaceYesNoDialog(HWND dlg, YesNoPlace& place) {
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    cursor.y -= 100;
    if (cursor.y < 0) cursor.y = 0;
    // A remembered place is used as it is; otherwise the dialog goes 50 pixels right of and below
    // the shifted cursor, or 150 left or up when within 150 pixels of the monitor's right edge or
    // 100 of its bottom. E.g. shifted cursor (1800, 400) on a monitor ending at 1920 × 1080 gives
    // (1650, 450).
    if (!place.valid) {
        int right = 0, bottom = 0;
        GetMonitorExtentAt(cursor.x, cursor.y, &right, &bottom);
        place.pos.x = cursor.x > right - 150 ? cursor.x - 150 : cursor.x + 50;
        place.pos.y = cursor.y > bottom - 100 ? cursor.y - 150 : cursor.y + 50;
        // From now on the place is valid, so a caller that keeps it opens the next question here.
        place.valid = 1;
    }
    SetWindowPos(dlg, nullptr, place.pos.x, place.pos.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// ---- CYesNoCanDlg -----------------------------------------------------------

namespace {
// kCanIds and kCanColours are indexed alike: index i is one button, its colour, and m_paint[i] and
// m_fonts[i].
const int kCanIds[3] = {IDC_YNC_YES, IDC_YNC_NO, IDC_YNC_CANCEL};
const COLORREF kCanColours[3] = {RGB(160, 200, 240), RGB(253, 175, 201), RGB(238, 227, 182)};

// Maps a control id to its button index, or -1 for any other control.
int CanIndex(int id) {
    for (int i = 0; i < 3; ++i)
        if (kCanIds[i] == id) return i;
    return -1;
}
}  // namespace

CYesNoCanDlg::CYesNoCanDlg(const YesNoPlace& place, const char* caption)
    : CDialogBase<CYesNoCanDlg>(IDD_YESNOCAN), m_place(place), m_caption(caption ? caption : "") {
    m_bCenter = 0;
}

CYesNoCanDlg::~CYesNoCanDlg() = default;

LRESULT CYesNoCanDlg::OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    CDialogBaseCore::OnInitDialog(msg, wParam, lParam, handled);
    m_icons.Apply(m_hWnd);
    if (!m_caption.empty()) SetWindowTextA(m_hWnd, m_caption.c_str());
    PlaceYesNoDialog(m_hWnd, m_place);
    // Per button: owner draw, a 24-pixel Shift-JIS font in the paint's face name lent to the paint
    // through m_hFont, the button's colour as the pressed colour, and no focus frame.
    for (int i = 0; i < 3; ++i) {
        SetOwnerDraw(GetDlgItem(m_hWnd, kCanIds[i]));
        m_fonts[i].Attach(CreateFontA(24, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                                      m_paint[i].FontFaceName()));
        m_paint[i].m_hFont = m_fonts[i].Get();
        m_paint[i].m_pressedColor1 = kCanColours[i];
        m_paint[i].m_focusFrame = false;
        SendDlgItemMessageA(m_hWnd, kCanIds[i], WM_SETFONT, reinterpret_cast<WPARAM>(m_fonts[i].Get()), FALSE);
    }
    PutCursorOnDialog(m_hWnd, 6);
    // TRUE lets the dialog manager set the default focus.
    return TRUE;
}

LRESULT CYesNoCanDlg::OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    // Items other than the three buttons go on to the next handler.
    int i = CanIndex(static_cast<int>(item->CtlID));
    if (i < 0) {
        handled = FALSE;
        return 0;
    }
    static const char* const kLabels[3] = {"Yes", "No", nullptr};
    // State 1 (left button down) is passed for every paint, whatever the button's real state; the
    // Cancel label follows LANGUAGE at each paint.
    m_paint[i].DrawButton(item->hwndItem, item->hDC, 1, item->rcItem, kLabels[i] ? kLabels[i] : CancelLabel());
    return TRUE;
}

LRESULT CYesNoCanDlg::OnCtlColorBtn(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    // Only the three buttons get this brush; other buttons fall through.
    if (CanIndex(GetDlgCtrlID(reinterpret_cast<HWND>(lParam))) < 0) {
        handled = FALSE;
        return 0;
    }
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetBkColor(dc, RGB(0, 0, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    return reinterpret_cast<LRESULT>(m_hBkBrush);
}

LRESULT CYesNoCanDlg::OnAnswer(WORD, WORD id, HWND, BOOL&) {
    // No keeps the place, so the next question of the same pick opens there.
    if (id != IDC_YNC_NO) m_place.valid = 0;
    // The control id itself is the dialog result.
    EndDialog(id);
    return 0;
}

LRESULT CYesNoCanDlg::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) {
    // The paints drop the borrowed handles before the fonts are deleted, so none keeps a deleted
    // font; handled FALSE lets the base class see WM_DESTROY too.
    for (CYesNoButtonPaint& p : m_paint) p.m_hFont = nullptr;
    DeleteFonts();
    handled = FALSE;
    return 0;
}

// The three fonts live while the dialog is shown; each question makes its own.
void CYesNoCanDlg::DeleteFonts() {
    for (CFontHandle& f : m_fonts) f.Release();
}

// ---- CYesNoDlg --------------------------------------------------------------

CYesNoDlg::CYesNoDlg(const YesNoPlace& place, const char* caption)
    : CDialogBase<CYesNoDlg>(IDD_YESNO), m_place(place), m_caption(caption ? caption : "") {
    m_bCenter = 0;
}

LRESULT CYesNoDlg::OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    CDialogBaseCore::OnInitDialog(msg, wParam, lParam, handled);
    m_icons.Apply(m_hWnd);
    if (!m_caption.empty()) SetWindowTextA(m_hWnd, m_caption.c_str());
    // The Cancel text is replaced only when LANGUAGE is set.
    if (g_sysParam.LANGUAGE) SetDlgItemTextA(m_hWnd, IDCANCEL, CancelLabel());
    PlaceYesNoDialog(m_hWnd, m_place);
    RECT cancel = {0, 0, 0, 0};
    if (HWND c = GetDlgItem(m_hWnd, IDCANCEL)) GetWindowRect(c, &cancel);
    // The answer button takes the cancel button's size at (1, 1): for an 80 × 30 cancel button the
    // rectangle is (1, 1, 80, 29), a 79 × 28 button.
    RECT rc = {1, 1, cancel.right - cancel.left, cancel.bottom - cancel.top - 1};
    HWND answer = m_answer.Create(m_hWnd, &rc, "Yes/No", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS,
                                  0, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_YN_ANSWER)));
    PutCursorOnDialog(m_hWnd, 4);
    if (answer) SetFocus(answer);
    // FALSE because the focus was set here, on the answer button.
    return FALSE;
}

LRESULT CYesNoDlg::OnNotify(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    // Only left and right clicks from the answer button are taken; other notifications go on.
    if (hdr->idFrom != IDC_YN_ANSWER || (hdr->code != static_cast<UINT>(NM_CLICK) &&
                                         hdr->code != static_cast<UINT>(NM_RCLICK))) {
        handled = FALSE;
        return 0;
    }
    // Left click answers Yes and drops the place; right click answers No and keeps it.
    if (hdr->code == static_cast<UINT>(NM_CLICK)) {
        m_place.valid = 0;
        EndDialog(YESNO_ANSWER_YES);
    } else {
        EndDialog(YESNO_ANSWER_NO_COMPACT);
    }
    return 0;
}

LRESULT CYesNoDlg::OnCancel(WORD, WORD, HWND, BOOL&) {
    m_place.valid = 0;
    EndDialog(YESNO_ANSWER_CANCEL);
    return 0;
}

// ---- launcher ---------------------------------------------------------------

int RunYesNoDlg(int* posValid, POINT* pos, const char* caption) {
    YesNoPlace place;
    // Null pointers leave the place at its default: not valid, at (0, 0).
    if (posValid) place.valid = *posValid;
    if (pos) place.pos = *pos;
    INT_PTR answer;
    if (g_sysParam.YNCMSG) {
        CYesNoDlg dlg(place, caption);
        answer = dlg.DoModal(GetActiveWindow());
        // The place is read back while dlg still exists, after DoModal, since the answer may have
        // cleared valid.
        place = dlg.Place();
    } else {
        CYesNoCanDlg dlg(place, caption);
        answer = dlg.DoModal(GetActiveWindow());
        place = dlg.Place();
    }
    // A question that could not be shown must not be taken as an answer.
    if (answer <= 0) answer = YESNO_ANSWER_CANCEL;
    if (posValid) *posValid = place.valid;
    if (pos) *pos = place.pos;
    return static_cast<int>(answer);
}
