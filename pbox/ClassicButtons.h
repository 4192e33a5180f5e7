#pragma once
// The window procedures of the classic push, radio, check and text controls, one pair per
// look (flat, rounded), and their painters.
#include <windows.h>

#include "pbox/PBoxTable.h"

LRESULT CALLBACK PBoxPushFlatProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK PBoxPushRoundProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK PBoxRadioFlatProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK PBoxRadioRoundProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK PBoxCheckFlatProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK PBoxCheckRoundProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK PBoxTextProc(HWND, UINT, WPARAM, LPARAM);

// Check state: 0 when it was 1, else 1.
void TogglePBoxCheck(PBoxItem& item);
// The radio option under x (clamped to the last option).
void PickPBoxRadioOption(PBoxItem& item, int x, int width);

// The colours of the rounded faces.
constexpr COLORREF kClassicAmber = RGB(255, 222, 0);
constexpr COLORREF kClassicOrange = RGB(255, 168, 0);
constexpr COLORREF kClassicRoundText = RGB(50, 50, 50);

// The flat look's face, coloured rectangle, dither and indicator bar of check and radio.
void PaintClassicFlatBase(HDC dc, const RECT& rc, const PBoxItem* item);
