// The classic check control "PBox_Check".
#include "pbox/ClassicButtons.h"

#include "cmdhost/HostInterface.h"
#include "core/SysParam.h"
#include "pbox/ClassicControl.h"
#include "pbox/PBoxFonts.h"
#include "pbox/RoundButtonFace.h"

void TogglePBoxCheck(PBoxItem& item)
{
    // Any value other than 1 becomes 1, so 0 or 2 both turn the check on.
    item.value2 = item.value2 == 1 ? 0 : 1;
}

namespace {

// The flat look's face, coloured rectangle, dither and indicator bar shared with the radio.
void PaintFlatBase(HDC dc, const RECT& rc, const PBoxItem* item)
{
    // Lays down the slot-4 background first. The item's back colour then fills the area below the
    // 6-pixel bar, which starts at y 3.
    FillClassicRect(dc, rc, g_sysParam.BtnColors[BTNCOL_SLOT4_BKGND]);
    COLORREF back;
    if (item && ClassicBackColor(item->backColor, back)) {
        DrawClassicRectangle(dc, 1, 3, rc.right - 1, rc.bottom - 1, back, back);
        // Only a coloured, disabled item gets the dither.
        if (!item->enabled)
            DrawClassicDither(dc, rc);
    }
    // The top bar spans the full width and is 6 pixels high.
    DrawClassicRectangle(dc, 0, 0, rc.right, 6, RGB(127, 127, 127), RGB(0, 0, 0));
}

void PaintFlat(HWND w, HDC dc, const RECT& rc)
{
    const PBoxItem* item = ClassicItem(w, PBOX_CHECK);
    PaintFlatBase(dc, rc, item);
    int r = rc.right - 1, b = rc.bottom - 1;
    bool on = item && item->value2 == 1;
    if (on)
        DrawClassicRectangle(dc, 1, 1, rc.right - 1, 5, RGB(0, 0, 0), g_sysParam.BtnColors[BTNCOL_SLOT5_BKGND]);
    COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    // The light and dark edges swap when the check is on, so an on check looks sunken.
    DrawClassicLine(dc, on ? black : white, {{0, b}, {0, 5}, {r, 5}});
    DrawClassicLine(dc, on ? white : black, {{0, b}, {r, b}, {r, 5}});
    // dy 3 moves the caption down, clear of the bar.
    DrawClassicCaption(dc, rc, ClassicWindowText(w), g_pboxFont,
                       ClassicTextColor(item ? item->textColor : -1, GetSysColor(COLOR_BTNTEXT)), 3);
}

void PaintRound(HWND w, HDC dc, const RECT& rc)
{
    const PBoxItem* item = ClassicItem(w, PBOX_CHECK);
    COLORREF outer = GetSysColor(COLOR_3DDKSHADOW), inner = RGB(255, 255, 255);
    if (item && item->value2 == 1)
        DrawRoundButtonFace(dc, rc, kClassicAmber, kClassicAmber, kClassicAmber, kClassicAmber, outer, inner);
    else
        DrawRoundButtonFace(dc, rc, kFaceTop, kFaceUpper, kFaceLower, kFaceBottom, outer, inner);
    // An unbound control paints as enabled.
    bool enabled = !item || item->enabled;
    DrawClassicCaption(dc, rc, ClassicWindowText(w), g_pboxFontBold,
                       enabled ? kClassicRoundText : GetSysColor(COLOR_GRAYTEXT), 0);
}

LRESULT OnButtonDown(HWND w, UINT msg, WPARAM wParam, LPARAM lParam, bool flat)
{
    PBoxItem* item;
    // When the calculator is active, the press goes to default processing.
    if (!AcceptClassicPress(w, PBOX_CHECK, item))
        return DefWindowProcA(w, msg, wParam, lParam);
    // With no enabled bound item, the press is still eaten.
    if (!item)
        return 0;
    TogglePBoxCheck(*item);
    // Only the rounded look asks for an immediate redraw of the source's panel item.
    FinishClassicChoice(w, *item, PBOX_CHECK, item->value2, !flat);
    return 0;
}

LRESULT CheckProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam, bool flat)
{
    switch (msg) {
    case WM_CREATE: BindClassicControl(w, reinterpret_cast<CREATESTRUCTA*>(lParam), PBOX_CHECK); return 0;
    case WM_DESTROY: UnbindClassicControl(w, PBOX_CHECK); return 0;
    case WM_PAINT:
        return PaintClassic(w, [&](HDC dc, const RECT& rc) { flat ? PaintFlat(w, dc, rc) : PaintRound(w, dc, rc); });
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: return OnButtonDown(w, msg, wParam, lParam, flat);
    }
    return DefWindowProcA(w, msg, wParam, lParam);
}

}  // namespace

// The radio shares the flat base.
void PaintClassicFlatBase(HDC dc, const RECT& rc, const PBoxItem* item) { PaintFlatBase(dc, rc, item); }

LRESULT CALLBACK PBoxCheckFlatProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CheckProc(w, msg, wParam, lParam, true);
}

LRESULT CALLBACK PBoxCheckRoundProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CheckProc(w, msg, wParam, lParam, false);
}
