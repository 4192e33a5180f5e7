/*
 * Shared helpers behind the attribute pickers and their drop-downs. A picker keeps a zero-filled
 * block in its window long at 4, paints a sunken field with an optional raised drop zone, and
 * forwards common messages through DefPickerProc. A click goes through OnPickerClick, which fills
 * the caller's PickerDropState before it creates a child drop-down window. That window's
 * WM_CREATE, run by PickerDropProc, reads the armed word, builds an owner-drawn combo box and
 * posts a click to open its list. When the list closes, the kind's choose callback takes the
 * entry, CWM_ATTR_NOTIFY goes to the picker, which posts WM_COMMAND to its parent and repaints,
 * and the drop-down destroys itself.
 */
#include "pbox/PickerParts.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

#include "cmdhost/ViewServices.h"
#include "core/CadSystem.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"
#include "pbox/ButtonHover.h"
#include "view/MonitorRects.h"

PickerBlock* GetPickerBlock(HWND picker) {
    return reinterpret_cast<PickerBlock*>(GetWindowLongPtrA(picker, PICKER_LONG_BLOCK));
}

PickerBlock* AllocPickerBlock(HWND picker) {
    return static_cast<PickerBlock*>(AllocPickerBlockOfSize(picker, sizeof(PickerBlock)));
}

void* AllocPickerBlockOfSize(HWND picker, size_t size) {
    // GMEM_ZEROINIT gives a new block zero selection and flags. The pointer is stored even when
    // allocation or locking fails, so a failed call leaves long 4 at 0 and later GetPickerBlock
    // calls see no block.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    void* block = mem ? GlobalLock(mem) : nullptr;
    SetWindowLongPtrA(picker, PICKER_LONG_BLOCK, reinterpret_cast<LONG_PTR>(block));
    return block;
}

void FreePickerBlock(HWND picker) {
    if (PickerBlock* block = GetPickerBlock(picker)) {
        // GlobalHandle recovers the handle from the locked pointer, so this works only on blocks
        // made by AllocPickerBlockOfSize. Clearing the long afterwards makes a second call do
        // nothing.
        HGLOBAL mem = GlobalHandle(block);
        GlobalUnlock(mem);
        GlobalFree(mem);
        SetWindowLongPtrA(picker, PICKER_LONG_BLOCK, 0);
    }
}

void PostAttrNotify(HWND control) {
    // The low word carries the control id and the high word the notification code 1. Posting
    // rather than sending lets the parent handle it after the current message returns.
    PostMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), 1),
                 reinterpret_cast<LPARAM>(control));
}

void RepaintWithErase(HWND window) { InvalidateRect(window, nullptr, TRUE); }

namespace {

// Draws the two segments (x1,y1)-(x2,y2)-(x3,y3) in one system colour, creating and deleting a pen
// on each call.
void Line(HDC dc, int x1, int y1, int x2, int y2, int x3, int y3, int sysColor) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(sysColor));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    LineTo(dc, x3, y3);
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace

void DrawSunkenFrame(HDC dc, int w, int h) {
    // Top and left edges get the two dark colours and bottom and right the two light ones, outer
    // ring first, so the field looks pressed in.
    Line(dc, 0, h - 1, 0, 0, w - 1, 0, COLOR_BTNSHADOW);
    Line(dc, 1, h - 2, 1, 1, w - 2, 1, COLOR_3DDKSHADOW);
    Line(dc, w - 1, 0, w - 1, h - 1, 0, h - 1, COLOR_WINDOW);
    Line(dc, w - 2, 1, w - 2, h - 2, 1, h - 2, COLOR_3DLIGHT);
}

void DrawDropZone(HDC dc, const RECT& z) {
    FillRect(dc, &z, GetSysColorBrush(COLOR_BTNFACE));
    // The same four strokes as the sunken frame with the colours swapped, light on top and left,
    // so the zone looks raised.
    Line(dc, z.left, z.bottom - 1, z.left, z.top, z.right - 1, z.top, COLOR_3DLIGHT);
    Line(dc, z.left + 1, z.bottom - 2, z.left + 1, z.top + 1, z.right - 2, z.top + 1, COLOR_WINDOW);
    Line(dc, z.right - 1, z.top, z.right - 1, z.bottom - 1, z.left, z.bottom - 1, COLOR_3DDKSHADOW);
    Line(dc, z.right - 2, z.top + 1, z.right - 2, z.bottom - 2, z.left + 1, z.bottom - 2, COLOR_BTNSHADOW);
}

// For width 100: compact gives 92, no drop zone gives 100, otherwise 85. FinishPickerField starts
// the drop zone two pixels left of this limit.
int PickerSwatchLimit(int width, int32_t flags) {
    if (flags & PICKER_COMPACT) return width - 8;
    if (flags & PICKER_NO_DROP) return width;
    return width - 15;
}

HFONT CreatePickerFont(int height) {
    LOGFONTA lf = {};
    lf.lfHeight = height;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    CopyTextBounded(lf.lfFaceName, g_sysParam.SYSTEMFONT);
    return CreateFontIndirectA(&lf);
}

HWND CreateDropCombo(HWND dropWnd, int id, int minWidth, int listHeight) {
    RECT rc;
    GetClientRect(dropWnd, &rc);
    int width = rc.right - rc.left;
    // Example: a drop-down 100 wide with minWidth 150 gets a combo box 150 wide. listHeight is the
    // combo box's full height, opened list included.
    if (width < minWidth) width = minWidth;
    HWND main = GetMainWnd();
    HINSTANCE inst = main ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(main, GWLP_HINSTANCE)) : nullptr;
    HWND combo = CreateWindowExA(0, "combobox", "", WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 0,
                                 0, width, listHeight, dropWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 inst ? inst : GetModuleHandleA(nullptr), nullptr);
    if (!combo) return nullptr;
    SendMessageA(combo, CB_SETMINVISIBLE, 16, 0);
    RECT wr;
    GetWindowRect(combo, &wr);
    // For a drop-down list combo box the window rect covers only the closed field, not listHeight.
    const int fieldHeight = wr.bottom - wr.top;
    RECT mon = {};
    int dx = 0, dy = 0;
    GetWindowMonitorRect(dropWnd, &mon);
    // A monitor rectangle that is still empty skips the shift.
    if (mon.right > mon.left) {
        RECT drop;
        GetWindowRect(dropWnd, &drop);
        const int right = drop.left + width, bottom = drop.top + listHeight;
        // Example: drop-down left 1800, width 150 and monitor right 1920 give right 1950 and dx
        // 35, so the combo box moves 35 pixels left. The bottom is shifted up the same way, with
        // the same 5-pixel margin.
        if (right > mon.right) dx = right - mon.right + 5;
        if (bottom > mon.bottom) dy = bottom - mon.bottom + 5;
    }
    // A y of minus the field height puts the closed field just above the drop-down window, which
    // CreatePickerDropWindow places at the picker's client bottom.
    SetWindowPos(combo, nullptr, -dx, -fieldHeight - dy, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOZORDER);
    return combo;
}

void DrawPickerNumber(HDC dc, long number, int x, int y) {
    char text[24];
    snprintf(text, sizeof text, "%ld", number);
    TextOutA(dc, x, y, text, static_cast<int>(strlen(text)));
}

int FillPickerField(HWND picker, HDC dc, int32_t flags, bool hasBlock) {
    RECT rc;
    GetClientRect(picker, &rc);
    const bool enabled = IsWindowEnabled(picker) != 0;
    const bool window = hasBlock && enabled && !(flags & PICKER_NO_DROP);
    FillRect(dc, &rc, GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE));
    // The caller passes this height to CreatePickerFont: 12 for compact pickers, 14 otherwise.
    return (flags & PICKER_COMPACT) ? 12 : 14;
}

void FinishPickerField(HDC dc, int w, int h, int a, int32_t flags) {
    DrawSunkenFrame(dc, w, h);
    // Example with w 100, h 20 and a 85: the zone is left 83, top 2, right 98, bottom 18, which
    // sits inside the two-pixel frame.
    if (!(flags & PICKER_NO_DROP)) DrawDropZone(dc, RECT{a - 2, 2, w - 2, h - 2});
}

void OpenDropCombo(HWND combo) {
    RECT rc;
    GetClientRect(combo, &rc);
    // A point 4 pixels inside the right edge lands on the drop arrow. The clicks are posted, so
    // the list opens after creation has returned and after CreatePickerDropWindow has set long 0.
    const LPARAM at = MAKELPARAM(rc.right - 4, 4);
    PostMessageA(combo, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(combo, WM_LBUTTONUP, 0, at);
}

HWND CreatePickerDropWindow(HWND picker, const char* className) {
    RECT rc;
    GetClientRect(picker, &rc);
    HWND main = GetMainWnd();
    HINSTANCE inst = main ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(main, GWLP_HINSTANCE))
                          : GetModuleHandleA(nullptr);
    // The window starts just under the picker and is as tall as the picker's client height plus
    // 60.
    HWND drop = CreateWindowExA(0, className, "", WS_CHILD, 0, rc.bottom, rc.right, rc.bottom + 60, picker, nullptr,
                                inst, nullptr);
    if (!drop) return nullptr;
    ShowWindow(drop, SW_SHOW);
    // Long 0 = 1 marks the drop-down as live. OnDropCloseUp ignores a close-up on any window where
    // it is not 1.
    SetWindowLongA(drop, 0, 1);
    return drop;
}

ATOM RegisterPickerWindowClass(HINSTANCE instance, const char* name, WNDPROC proc, bool global) {
    WNDCLASSEXA wc = {sizeof wc};
    wc.style = CS_HREDRAW | CS_VREDRAW | (global ? CS_GLOBALCLASS : 0);
    wc.lpfnWndProc = proc;
    // Long 0 (32 bits) and the block pointer at 4.
    wc.cbWndExtra = PICKER_LONG_BLOCK + sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = name;
    return RegisterClassExA(&wc);
}

// paint does all the drawing; for WM_PRINTCLIENT it gets the device context from wParam, without
// BeginPaint.
LRESULT DefPickerProc(HWND picker, UINT msg, WPARAM wParam, LPARAM lParam, void (*paint)(HWND, HDC)) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(picker, &ps);
        paint(picker, dc);
        EndPaint(picker, &ps);
        return 0;
    }
    case WM_PRINTCLIENT: paint(picker, reinterpret_cast<HDC>(wParam)); return 0;
    case WM_ENABLE: RepaintWithErase(picker); return 0;
    case WM_MOUSEMOVE: TrackButtonHover(picker, lParam); return 0;
    // A drop-down posts this once its list closes, so the parent learns of a changed selection and
    // the field shows it.
    case CWM_ATTR_NOTIFY:
        PostAttrNotify(picker);
        RepaintWithErase(picker);
        return 0;
    default: return DefWindowProcA(picker, msg, wParam, lParam);
    }
}

void OnPickerClick(HWND picker, PickerDropState& drop, void* block, int32_t selection, int32_t flags,
                   const char* dropClass) {
    if (flags & PICKER_NO_DROP) {
        PostAttrNotify(picker);
        return;
    }
    // The state must be filled before the window is made, because PickerDropProc's WM_CREATE reads
    // armed during CreateWindowExA.
    drop = {block, selection, 1};
    CreatePickerDropWindow(picker, dropClass);
}

LRESULT SetPickerFlags(HWND picker, int32_t* flags, LPARAM lParam) {
    if (!flags) return -1;
    *flags = static_cast<int32_t>(lParam);
    RepaintWithErase(picker);
    return 0;
}

namespace {

// Private message that a drop-down posts to itself to end its life.
constexpr UINT kDestroyDrop = WM_APP + 1;
// Long 0 of a drop-down is 1 while it is live; the long at 4 (a picker's block)
// records that its list was dismissed (Esc, a click elsewhere).
constexpr int kDropLongDismissed = PICKER_LONG_BLOCK;

void OnDropCloseUp(HWND drop, const PickerDropKind& kind) {
    if (GetWindowLongA(drop, 0) != 1) return;
    HWND picker = GetParent(drop);
    // Id 1 is the combo box that PickerDropProc creates; n is -1 when nothing is selected.
    const LRESULT n = SendDlgItemMessageA(drop, 1, CB_GETCURSEL, 0, 0);
    // A list closed without a choice keeps the selection as it was.
    if (!GetWindowLongA(drop, kDropLongDismissed)) kind.choose(drop, picker, n);
    // The picker is told even when the list was dismissed.
    PostMessageA(picker, CWM_ATTR_NOTIFY, 0, 0);
    // Destruction is posted rather than done here, so the drop-down and its combo box are not
    // destroyed while the combo box's notification is still being handled.
    PostMessageA(drop, kDestroyDrop, 0, 0);
    if (kind.restoreFocus) RestoreInputFocus();
}

}  // namespace

LRESULT PickerDropProc(HWND drop, UINT msg, WPARAM wParam, LPARAM lParam, const PickerDropKind& kind, int32_t armed) {
    switch (msg) {
    case WM_CREATE: {
        SetWindowLongA(drop, kDropLongDismissed, 0);
        // Any armed value other than 1 leaves an empty drop-down with no combo box.
        if (armed != 1) return 0;
        HWND combo = CreateDropCombo(drop, 1, kind.minWidth, kind.listHeight);
        // The list opens only when fill returns true.
        if (combo && kind.fill(drop, combo)) OpenDropCombo(combo);
        return 0;
    }
    case WM_DESTROY:
        if (kind.destroy) kind.destroy(drop);
        return 0;
    // Every entry gets the kind's fixed height, matching CBS_OWNERDRAWFIXED.
    case WM_MEASUREITEM: reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = kind.itemHeight; return 1;
    case WM_DRAWITEM:
        // Items of controls other than id 1 are not drawn but are still answered with 1.
        if (wParam == 1) kind.drawItem(drop, *reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return 1;
    case WM_COMMAND:
        // Only a CBN_SELENDCANCEL handled before CBN_CLOSEUP stops choose from running.
        if (HIWORD(wParam) == CBN_SELENDCANCEL) SetWindowLongA(drop, kDropLongDismissed, 1);
        if (HIWORD(wParam) == CBN_CLOSEUP) OnDropCloseUp(drop, kind);
        return 0;
    case kDestroyDrop: DestroyWindow(drop); return 0;
    default: return DefWindowProcA(drop, msg, wParam, lParam);
    }
}
