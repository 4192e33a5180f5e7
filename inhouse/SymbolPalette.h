#pragma once
// The symbol palette (a scrolling grid of symbol files, one cell each with the
// symbol's name and its preview) and the single-symbol preview. Both are
// dialog procedures; the host supplies the dialog template and passes its
// SymbolViewerState as the dialog's init parameter.
#include "inhouse/SymbolDef.h"

// Control ids of the palette template: OK 1, Cancel 2, the owner-drawn grid 500.
constexpr int kSymbolGridId = 500;
// Palette messages from the grid: click, scroll, double click.
constexpr UINT kSymbolMsgClick = 1074;
constexpr UINT kSymbolMsgScroll = 1075;
constexpr UINT kSymbolMsgDoubleClick = 1076;
// Cell size and pitch in pixels.
constexpr int kSymbolCellPitchX = 111;
constexpr int kSymbolCellPitchY = 116;

// Ends with 1 and the selection in state.selected, or 0.
INT_PTR CALLBACK SymbolPaletteProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SymbolGridProc(HWND grid, UINT msg, WPARAM wParam, LPARAM lParam);

// Draws state.built (state.builtCount elements) into an owner-drawn control.
INT_PTR CALLBACK SymbolPreviewProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
void DrawSymbolPreview(const DRAWITEMSTRUCT* item, const SymbolViewerState& state);
