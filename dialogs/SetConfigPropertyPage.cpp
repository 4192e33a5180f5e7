/*
 * Holds the helpers shared by the settings pages: the layout of the sheet's OK and Cancel buttons,
 * panel colouring for pages, buttons and statics, check and radio access, combo selection, message
 * boxes and the conversions between control text and numbers. The two parsers write their output
 * only on success, so a caller's variable keeps its earlier value when the input is refused.
 */
#include "dialogs/SetConfigPropertyPage.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/SettingsApply.h"
#include "dialogs/DialogBase.h"

bool SwapOkCancelRects(RECT& ok, RECT& cancel) {
    // Swaps only when OK lies left of Cancel: ok.left 10 and cancel.left 90 give -80, so they
    // trade places. Equal lefts count as already ordered.
    if (ok.left - cancel.left >= 0) return false;
    RECT keep = ok;
    ok = cancel;
    cancel = keep;
    return true;
}

namespace setconfig {

namespace {

// The screen rectangle of a window in its parent's client coordinates.
RECT ClientRectIn(HWND parent, RECT screen) {
    // Mapping two points converts the top-left and bottom-right corners in one call.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&screen), 2);
    return screen;
}

void MoveTo(HWND window, const RECT& rc) {
    MoveWindow(window, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
}

}  // namespace

void SwapOkCancel(HWND sheet) {
    HWND okButton = GetDlgItem(sheet, IDOK);
    HWND cancelButton = GetDlgItem(sheet, IDCANCEL);
    RECT ok, cancel;
    // A missing button or a failed rectangle leaves the layout unchanged.
    if (!okButton || !cancelButton || !GetWindowRect(okButton, &ok) || !GetWindowRect(cancelButton, &cancel))
        return;
    if (!SwapOkCancelRects(ok, cancel)) return;
    MoveTo(okButton, ClientRectIn(sheet, ok));
    MoveTo(cancelButton, ClientRectIn(sheet, cancel));
}

void MakeOkOwnerDrawn(HWND sheet) {
    HWND okButton = GetDlgItem(sheet, IDOK);
    if (!okButton) return;
    LONG_PTR style = GetWindowLongPtrA(okButton, GWL_STYLE);
    // A button that is already owner-drawn is left alone; any other gets BS_OWNERDRAW added and is
    // repainted.
    if ((style & BS_TYPEMASK) == BS_OWNERDRAW) return;
    SetWindowLongPtrA(okButton, GWL_STYLE, style | BS_OWNERDRAW);
    InvalidateRect(okButton, nullptr, TRUE);
}

LRESULT EraseFace(HWND page, HDC dc) {
    FillPanelFace(page, dc);
    return 1;
}

LRESULT ColorButton(HWND page, HDC dc, HWND control, HBRUSH brush) {
    // Only the page's own OK button is coloured; returning 0 leaves every other control to default
    // painting.
    if (GetDlgCtrlID(control) != IDOK || GetParent(control) != page) return 0;
    SetBkColor(dc, RGB(0, 0, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    return reinterpret_cast<LRESULT>(brush);
}

LRESULT ColorStatic(HDC dc, HBRUSH brush) {
    SetBkColor(dc, GetPanelColor());
    SetTextColor(dc, RGB(0, 0, 0));
    return reinterpret_cast<LRESULT>(brush);
}

HBRUSH MakePanelBrush() { return CreateSolidBrush(GetPanelColor()); }

bool IsChecked(HWND page, int id) { return SendDlgItemMessageA(page, id, BM_GETCHECK, 0, 0) != 0; }

void SetCheck(HWND page, int id, bool checked) {
    SendDlgItemMessageA(page, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckRadio(HWND page, std::initializer_list<int> group, int chosen) {
    for (int id : group) SetCheck(page, id, id == chosen);
}

int SelectedIndex(HWND page, int id) {
    LRESULT sel = SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0);
    // No selection comes back as -1, which the pages take as a reason to keep a word.
    return sel == CB_ERR ? -1 : static_cast<int>(sel);
}

void ShowPageMessage(HWND page, const char* text, const char* caption, UINT icon) {
    MessageBoxA(page, text, caption, MB_OK | icon);
}

void ShowDouble(HWND page, int id, double value) {
    char text[64];
    // %g shows up to six significant digits, so 1234567.0 reads as 1.23457e+06.
    snprintf(text, sizeof text, "%g", value);
    SetDlgItemTextA(page, id, text);
}

void ShowInt(HWND page, int id, int value) { SetDlgItemTextA(page, id, std::to_string(value).c_str()); }

std::string ControlText(HWND page, int id) {
    HWND control = GetDlgItem(page, id);
    const int length = control ? GetWindowTextLengthA(control) : 0;
    // A missing control or empty text gives an empty string.
    if (length <= 0) return std::string();
    std::vector<char> buffer(length + 1);
    const int got = GetWindowTextA(control, buffer.data(), length + 1);
    // If the text shrank between the two calls, got can be shorter than length; a failed read
    // gives an empty string.
    return std::string(buffer.data(), got > 0 ? got : 0);
}

namespace {

// The text without blanks at either end.
std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    // Text made only of blanks gives an empty string.
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

bool ParseWholeNumber(const std::string& text, long long lo, long long hi, int& value) {
    const std::string t = Trimmed(text);
    if (t.empty()) return false;
    // One leading sign is allowed. A lone sign or any non-digit is refused, so " 42 " passes and
    // "4.2" fails.
    size_t digits = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (digits == t.size()) return false;
    for (size_t i = digits; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    errno = 0;
    const long long n = std::strtoll(t.c_str(), nullptr, 10);
    // strtoll sets ERANGE past the range of long long, and lo and hi are inclusive: with
    // INT_MIN..INT_MAX, "2147483648" fails.
    if (errno == ERANGE || n < lo || n > hi) return false;
    value = static_cast<int>(n);
    return true;
}

bool ParseNumber(const std::string& text, double& value) {
    const std::string t = Trimmed(text);
    if (t.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The whole trimmed text must be consumed and the value must be finite, so "1.5mm" and "inf"
    // are refused.
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

}  // namespace setconfig
