#pragma once
// The window procedures of the button kit and the painters behind them (pbox/PushButtonKit.h
// has the kit's public face).
#include <windows.h>

LRESULT CALLBACK PPushProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK NPushFlatProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK NPushRoundProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK NPush2FlatProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK NPush2RoundProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK NPush3Proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK NPushCmdMenuProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ScrollZoomButtonProc(HWND, UINT, WPARAM, LPARAM);

// The painted looks of the push buttons.
enum class KitLook { PPush, NPushFlat, NPush2Flat, Round, NPush3, CmdMenu };

struct KitCaptionFont {
    int height;
    int weight;
};
// The caption font a look paints with on a button of the given height.
KitCaptionFont GetKitCaptionFont(KitLook look, int height);

// Paints a push button of the kit into dc in its current state (window longs 0, 4 and 8,
// focus, enabled state, window text).
void PaintKitButton(HWND button, HDC dc, KitLook look);
// Paints a "SCBTN" button into dc: its face by control id, raised frame, arrow or label.
void PaintScrollZoomButton(HWND button, HDC dc);
