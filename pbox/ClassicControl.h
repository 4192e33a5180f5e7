#pragma once
// What the classic parameter-box controls (push, radio, check, text and the edit, list and combo
// controls) share: the binding of a control to its item, the press guard, the colour numbers,
// the caption and the reports to the waiting command and to the owner.
//
// Window longs of a bound control: 0 press state, 4 box number, 8 item index. A control is bound
// only while its box and index name a live item of its own kind that records the control in
// controlWnd; otherwise it is unbound: it paints its window text and reports nothing.
#include <windows.h>

#include <string>
#include <vector>

#include "pbox/PBoxTable.h"

constexpr int kClassicPressLong = 0;
constexpr int kClassicBoxLong = 4;
constexpr int kClassicIndexLong = 8;
constexpr int kClassicExtraBytes = 12;
constexpr UINT CWM_POPUP_DISMISS = 1074;  // sent to the owner after a use
constexpr size_t kClassicTextSize = 255;          // window text read for painting

// Binds a control at WM_CREATE: from the PBoxRequest of the creation parameter (box and item
// id) when there is one, else from g_pboxBuildBox / g_pboxBuildItem. Records the control in the
// item's controlWnd. An unreadable record, a bad box or index, a free item or an item of
// another kind leaves it unbound.
void BindClassicControl(HWND control, const CREATESTRUCTA* create, int kind);
// Clears controlWnd of the control's item at WM_DESTROY.
void UnbindClassicControl(HWND control, int kind);
// The item the control shows, checked at every use; null while unbound.
PBoxItem* ClassicItem(HWND control, int kind);
// The box and index the control is bound to (valid only when ClassicItem answers an item).
int ClassicBox(HWND control);
int ClassicIndex(HWND control);

// A button press on any classic control: false while the calculator is open (the press goes
// to the default procedure); else posts CWM_FOCUS_INPUT to the main window and answers true.
bool TakeClassicPress();
// A button press on a push, radio or check: false while the calculator is open (the press goes to the default
// procedure); else posts CWM_FOCUS_INPUT to the main window and answers the enabled item, or
// null for a disabled or unbound one through `item`.
bool AcceptClassicPress(HWND control, int kind, PBoxItem*& item);

// Reports a use to the waiting command (PEV_PBOX).
void ReportClassicUse(const PBoxItem& item, int kind, const INT_PTR* value);
// Sends CWM_POPUP_DISMISS to the owner (GWL_HWNDPARENT).
void DismissClassicOwner(HWND control);
// Sends WM_COMMAND with the id to the owner.
void CommandClassicOwner(HWND control, WPARAM id);

// Writes a radio's value or a check's state through to the box a popup copy was taken from
// (only from a control of the popup copy) and repaints that item's windows.
void MirrorClassicValue(HWND control, int kind, bool redrawPanelItem);

// Writes a taken text through to the box a popup copy was taken from (only from a control of
// the popup copy): the label and the window text of that item's control.
void MirrorClassicText(HWND control, int kind, const char* text);

// After a radio or check use: repaints the control, reports the new value (event kind 256 or
// 16), mirrors it and dismisses the owner's popup.
void FinishClassicChoice(HWND control, const PBoxItem& item, int kind, INT_PTR value, bool redrawPanelItem);

// An enabled record without colours, painted by a field that shows no item.
const PBoxItem& UnboundClassicItem();
// The history entry of a history-menu pick (WM_COMMAND 1236..1259) into text; false for any
// other command and for an id past the entries.
bool ReadClassicHistoryPick(WPARAM wParam, std::string& text);

// Colour numbers: text -1 the default, 0 black, 1..256 the colour table, 257 the system
// background; background -1 none (false), 0..256 the colour table, 257 the system background.
COLORREF ClassicTextColor(int number, COLORREF byDefault);
bool ClassicBackColor(int number, COLORREF& color);

// The control's window text (at most kClassicTextSize bytes).
std::string ClassicWindowText(HWND control);
// Draws a caption centred by the average character width in rc, cut to what fits, with a
// transparent background; dy moves it down.
void DrawClassicCaption(HDC dc, const RECT& rc, const std::string& text, HFONT font, COLORREF color, int dy);
// The dither of a disabled coloured item over the inner area of rc.
void DrawClassicDither(HDC dc, const RECT& rc);
// Lines through the points in one pen colour.
void DrawClassicLine(HDC dc, COLORREF color, std::initializer_list<POINT> points);
// Fills rc with one colour.
void FillClassicRect(HDC dc, const RECT& rc, COLORREF color);
// Rectangle with a pen and a brush colour.
void DrawClassicRectangle(HDC dc, int l, int t, int r, int b, COLORREF pen, COLORREF brush);

// The number of radio options: value2 when it is 2 or more (never more than the width, so a
// step is never 0), else 1.
int ClassicOptionCount(const PBoxItem* item, int width);

// Painting frame shared by every control: BeginPaint, the painter, EndPaint.
template <class Painter>
LRESULT PaintClassic(HWND control, Painter paint)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(control, &ps);
    if (dc) {
        RECT rc;
        GetClientRect(control, &rc);
        paint(dc, rc);
    }
    EndPaint(control, &ps);
    return 0;
}
