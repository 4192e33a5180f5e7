// The classic radio control "PBox_Radio".
#include "pbox/ClassicButtons.h"

#include <string>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "core/SysParam.h"
#include "pbox/ClassicControl.h"
#include "pbox/ComboDropDown.h"
#include "pbox/PBoxFonts.h"
#include "pbox/RoundButtonFace.h"

// Example: width 120 with value2 3 gives 3 options and step 40, so x 85 picks option 2; with width
// 121, x 120 gives 3 and is held to option 2.
void PickPBoxRadioOption(PBoxItem& item, int x, int width)
{
    int n = ClassicOptionCount(&item, width);
    int step = width / n;
    // A step of 0 would pick option 0 everywhere; ClassicOptionCount keeps n within the width.
    int value = step > 0 ? x / step : 0;
    // The pixels right of the last option belong to it.
    if (value >= n)
        value = n - 1;
    // A negative x picks option 0.
    if (value < 0)
        value = 0;
    item.value = value;
}

namespace {

// Option width: the whole width for one option, else width / n - 1.
int OptionWidth(int width, int n) { return n == 1 ? width : width / n - 1; }

// Options past the captions in the window text get an empty caption.
std::string Caption(const std::vector<std::string>& pieces, int i)
{
    return i < static_cast<int>(pieces.size()) ? pieces[i] : std::string();
}

void PaintFlat(HWND w, HDC dc, const RECT& rc)
{
    const PBoxItem* item = ClassicItem(w, PBOX_RADIO);
    PaintClassicFlatBase(dc, rc, item);
    int width = rc.right - rc.left, b = rc.bottom - 1;
    int n = ClassicOptionCount(item, width);
    // Example: width 120 and 3 options give s 39 and options at x 0, 40 and 80, each 39 pixels
    // wide with a one-pixel gap.
    int s = OptionWidth(width, n);
    // Captions come from the window text split at commas, not from the item's label.
    std::vector<std::string> pieces = SplitComboEntries(ClassicWindowText(w).c_str());
    COLORREF dark = GetSysColor(COLOR_3DDKSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF text = ClassicTextColor(item ? item->textColor : -1, GetSysColor(COLOR_BTNTEXT));
    for (int i = 0; i < n; ++i) {
        int x = i * (s + 1);
        bool chosen = item && item->value == i;
        // The chosen option draws sunken and gets a small mark in the strip above y 5, filled in
        // the BTNCOL_SLOT5_BKGND colour.
        DrawClassicLine(dc, chosen ? dark : light, {{x, b}, {x, 5}, {x + s - 1, 5}});
        DrawClassicLine(dc, chosen ? light : dark, {{x, b}, {x + s - 1, b}, {x + s - 1, 5}});
        if (chosen)
            DrawClassicRectangle(dc, x + 1, 1, x + s - 1, 5, RGB(0, 0, 0), g_sysParam.BtnColors[BTNCOL_SLOT5_BKGND]);
        RECT option = {x, rc.top, x + s, rc.bottom};
        // dy 3 lowers the caption below that strip.
        DrawClassicCaption(dc, option, Caption(pieces, i), g_pboxFont, text, 3);
    }
}

void PaintRound(HWND w, HDC dc, const RECT& rc)
{
    const PBoxItem* item = ClassicItem(w, PBOX_RADIO);
    int width = rc.right - rc.left;
    int n = ClassicOptionCount(item, width);
    int s = OptionWidth(width, n);
    std::vector<std::string> pieces = SplitComboEntries(ClassicWindowText(w).c_str());
    COLORREF outer = GetSysColor(COLOR_3DDKSHADOW), inner = RGB(255, 255, 255);
    // An unbound radio shows enabled text with no option chosen.
    bool enabled = !item || item->enabled;
    for (int i = 0; i < n; ++i) {
        RECT option = {i * (s + 1), 0, i * (s + 1) + s, rc.bottom};
        if (item && item->value == i)
            DrawRoundButtonFace(dc, option, kClassicOrange, kClassicOrange, kClassicOrange, kClassicOrange, outer,
                                inner);
        else
            DrawRoundButtonFace(dc, option, kFaceTop, kFaceUpper, kFaceLower, kFaceBottom, outer, inner);
        DrawClassicCaption(dc, option, Caption(pieces, i), g_pboxFontBold,
                           enabled ? kClassicRoundText : GetSysColor(COLOR_GRAYTEXT), 0);
    }
}

LRESULT OnButtonDown(HWND w, UINT msg, WPARAM wParam, LPARAM lParam, bool flat)
{
    PBoxItem* item;
    if (!AcceptClassicPress(w, PBOX_RADIO, item))
        return DefWindowProcA(w, msg, wParam, lParam);
    if (!item)
        return 0;
    RECT rc;
    GetClientRect(w, &rc);
    // Every accepted press finishes a choice, even on the option already chosen; the round class
    // also asks for the panel item to be repainted.
    PickPBoxRadioOption(*item, static_cast<short>(LOWORD(lParam)), rc.right - rc.left);
    FinishClassicChoice(w, *item, PBOX_RADIO, item->value, !flat);
    return 0;
}

LRESULT RadioProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam, bool flat)
{
    switch (msg) {
    case WM_CREATE: BindClassicControl(w, reinterpret_cast<CREATESTRUCTA*>(lParam), PBOX_RADIO); return 0;
    case WM_DESTROY: UnbindClassicControl(w, PBOX_RADIO); return 0;
    case WM_PAINT:
        return PaintClassic(w, [&](HDC dc, const RECT& rc) { flat ? PaintFlat(w, dc, rc) : PaintRound(w, dc, rc); });
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: return OnButtonDown(w, msg, wParam, lParam, flat);
    }
    return DefWindowProcA(w, msg, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK PBoxRadioFlatProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RadioProc(w, msg, wParam, lParam, true);
}

LRESULT CALLBACK PBoxRadioRoundProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RadioProc(w, msg, wParam, lParam, false);
}
