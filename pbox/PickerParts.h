#pragma once
// What the attribute pickers offered to command modules share: their messages,
// the two-word block, the record of the open drop-down, the sunken field with
// its drop zone, and the owner-drawn combo box a drop-down opens.
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "cmdhost/PickerInterface.h"

// Window longs of a picker.
constexpr int PICKER_LONG_HOVER = 0;
constexpr int PICKER_LONG_BLOCK = 4;

// The picker whose drop-down is open: its block, the selection when it opened,
// and the armed word (1 before a drop-down is made; the combo box's id).
struct PickerDropState {
    void* block;
    int32_t selectionAtOpen;
    int32_t armed;
};

// Registers a picker or drop-down class: 8 extra bytes, arrow, grey background,
// CS_HREDRAW | CS_VREDRAW, and CS_GLOBALCLASS for a picker.
ATOM RegisterPickerWindowClass(HINSTANCE instance, const char* name, WNDPROC proc, bool global);

// The block of a picker window, 0 when it has none.
PickerBlock* GetPickerBlock(HWND picker);
// Allocates a zero-filled block into window long 4 (0 when that fails) and frees it.
PickerBlock* AllocPickerBlock(HWND picker);
// The same for a block of another size.
void* AllocPickerBlockOfSize(HWND picker, size_t size);
template <class T>
T* GetPickerBlockAs(HWND picker) {
    return reinterpret_cast<T*>(GetWindowLongPtrA(picker, PICKER_LONG_BLOCK));
}
void FreePickerBlock(HWND picker);

// Posts WM_COMMAND (id, code 1, the control) to the control's parent.
void PostAttrNotify(HWND control);
// InvalidateRect with erase.
void RepaintWithErase(HWND window);

// The sunken two-pixel frame of a w by h field.
void DrawSunkenFrame(HDC dc, int w, int h);
// The raised drop zone: the rectangle filled COLOR_BTNFACE and framed.
void DrawDropZone(HDC dc, const RECT& zone);
// The swatch limit a: width - 8 compact, width without drop zone, else width - 15.
int PickerSwatchLimit(int width, int32_t flags);
// The font of the number in a picker: 12 or 14 pixels, UI face, SHIFTJIS. The caller deletes it.
HFONT CreatePickerFont(int height);

// Creates the owner-drawn drop-down list combo box (id) inside a drop-down
// window: at least minWidth wide, listHeight high, 16 visible items, moved so
// that its closed field lies just above the window and stays on the monitor.
HWND CreateDropCombo(HWND dropWnd, int id, int minWidth, int listHeight);
// The text "%ld" of a number, as the pickers show numbers.
void DrawPickerNumber(HDC dc, long number, int x, int y);
// Paints the part every picker shares: the background (COLOR_BTNFACE without a
// drop zone or when disabled, else COLOR_WINDOW) under the whole field. Returns
// the number font height the flags ask for.
int FillPickerField(HWND picker, HDC dc, int32_t flags, bool hasBlock);
// The sunken frame and, unless PICKER_NO_DROP, the drop zone from the swatch limit a.
void FinishPickerField(HDC dc, int w, int h, int a, int32_t flags);
// Posts the click pair that opens the combo box's list.
void OpenDropCombo(HWND combo);
// Creates and shows a picker's drop-down window of a class: a child at (0,
// client bottom) of the client width and client bottom + 60 high; window long 0 = 1.
HWND CreatePickerDropWindow(HWND picker, const char* className);

// The messages every picker answers alike: WM_PAINT and WM_PRINTCLIENT through
// paint, WM_ENABLE (repaint), WM_MOUSEMOVE (hover), CWM_ATTR_NOTIFY (tell the
// parent, repaint). Anything else goes to DefWindowProcA.
LRESULT DefPickerProc(HWND picker, UINT msg, WPARAM wParam, LPARAM lParam, void (*paint)(HWND, HDC));
// A click on a picker with a block: with PICKER_NO_DROP it only tells the
// parent; else it records the open drop-down (block, selection, armed 1) and
// opens the drop-down window of dropClass.
void OnPickerClick(HWND picker, PickerDropState& drop, void* block, int32_t selection, int32_t flags,
                   const char* dropClass);

// CWM_ATTR_SETFLAGS: the flags word (of the picker's block; null without one) takes lParam and
// the picker repaints. 0, or -1 without a block.
LRESULT SetPickerFlags(HWND picker, int32_t* flags, LPARAM lParam);

// What sets one kind of drop-down apart; the rest is PickerDropProc.
struct PickerDropKind {
    int minWidth;    // of the combo box
    int listHeight;  // of the combo box with its list
    int itemHeight;  // of one list entry
    // Gives the input focus back to the view after a choice.
    bool restoreFocus;
    // Fills the new combo box (id 1) and selects; false leaves the list closed.
    bool (*fill)(HWND drop, HWND combo);
    // Draws entry di.itemID of the list.
    void (*drawItem)(HWND drop, const DRAWITEMSTRUCT& di);
    // Takes entry n (CB_GETCURSEL, may be -1) unless the list was dismissed.
    void (*choose)(HWND drop, HWND picker, LRESULT n);
    // Frees what fill kept with the window; may be null.
    void (*destroy)(HWND drop);
};
// The drop-down window procedure: on WM_CREATE with armed 1 it makes the combo
// box and opens its list; when the list closes it takes the choice (unless
// dismissed), tells the picker (CWM_ATTR_NOTIFY) and destroys itself.
LRESULT PickerDropProc(HWND drop, UINT msg, WPARAM wParam, LPARAM lParam, const PickerDropKind& kind, int32_t armed);
