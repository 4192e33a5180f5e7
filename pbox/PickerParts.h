#pragma once
// What the attribute pickers offered to command modules share: their messages,
// the two-word block, the record of the open drop-down, the sunken field with
// its drop zone, and the owner-drawn combo box a drop-down opens.
#include <windows.h>

#include <cstdint>

// Messages to an attribute control (picker or line-attribute chooser).
constexpr UINT CWM_ATTR_NOTIFY = 1024;    // notify the parent (WM_COMMAND, code 1) and repaint
constexpr UINT CWM_ATTR_RELOAD = 1025;    // reload from the active drawing (lParam 0) or a caller table
constexpr UINT CWM_ATTR_SETSEL = 1026;    // lParam: the new selection
constexpr UINT CWM_ATTR_GETSEL = 1027;    // result: the selection
constexpr UINT CWM_ATTR_SETFLAGS = 1028;  // lParam: the flags word

// Flags word of a picker.
constexpr int32_t PICKER_NO_DROP = 1;  // no drop-down: a click only notifies the parent
constexpr int32_t PICKER_COMPACT = 2;  // 12-pixel font, 8-pixel drop zone

// Window longs of a picker.
constexpr int PICKER_LONG_HOVER = 0;
constexpr int PICKER_LONG_BLOCK = 4;

// The block of the simpler pickers (window long 4): selection and flags.
struct PickerBlock {
    int32_t selection;
    int32_t flags;
};
static_assert(sizeof(PickerBlock) == 8, "two 32-bit words");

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
// Posts the click pair that opens the combo box's list.
void OpenDropCombo(HWND combo);
// Creates and shows a picker's drop-down window of a class: a child at (0,
// client bottom) of the client width and client bottom + 60 high; window long 0 = 1.
HWND CreatePickerDropWindow(HWND picker, const char* className);
