#pragma once
// The layout view and the loupe windows, and the layer tiles' class.
// Interim: the procedures paint nothing of a drawing; the windows come with
// their own issues.
#include <windows.h>

extern HWND g_layoutViewWnd;
extern HWND g_loupeWnd;
// The layer tiles' procedure: view/LayerTiles.h.
LRESULT CALLBACK LayerTileWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK LayoutViewWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK LoupeWndProc(HWND, UINT, WPARAM, LPARAM);
