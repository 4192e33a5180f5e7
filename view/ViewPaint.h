#pragma once
// Painting a drawing view through the engine: the builders of the draw-parameter
// block (transform, visible window, background, paper and margin frames), the
// full paint of a view window and the paint of one layer tile.
#include <windows.h>

#include "document/CadDatabase.h"
#include "engine/DrawRecords.h"
#include "engine/DrawingRecords.h"

class PaperMarginEx;

// The font face every draw names.
extern const char kDrawFontName[];

// Zero-fills the block and sets its size word.
void BeginDrawParams(DrawParams& p);
// The settings words every builder copies: colour mode, terminal marks, point
// size and line-width size.
void SetDrawSettingsWords(DrawParams& p);
// Writes the drawing background colour into colour 0 of the drawing's colour
// table and into the block; returns it. Nothing without page 0's information.
COLORREF ApplyBackgroundColor(DrawingDb* db, DrawParams& p);

// Which copies of the visible window a builder fills.
enum VisibleCopies : int { VIS_COPIES_NONE = 0, VIS_COPIES_SECOND = 1, VIS_COPIES_BOTH = 2 };
// Target rectangle, pixel centre, scale, origin and visible window of the block.
// drawingScale 0 leaves the scale ratio 0.
void SetDrawTransform(DrawParams& p, const RECT& rect, int centreX, int centreY, double originX,
                      double originY, double scale, double drawingScale, int copies);
void SetDrawFontName(DrawParams& p);

// Paper and margin rectangles of a drawing in drawing coordinates: left, top,
// right, bottom (top above bottom).
struct PaperFrames {
    double paper[4];
    double margin[4];
};
PaperFrames ComputePaperFrames(const DrawingInfo& info, const PaperMarginEx& margin);
// Fills the paper and margin frames of a full or tile paint: both rectangles are
// always filled in, a frame is switched on only when its colour is above 0 and
// the "paper line display off" setting is 0.
void SetPaperFrames(DrawParams& p, DrawingDb* db);

// Selects the brush, fills the rectangle with PATCOPY and puts the brush back.
int PatFillRect(HDC dc, const RECT* rect, HBRUSH brush);

// The full paint of a view window (WM_PAINT): the drawing, the temporary and
// overlay databases of commands and the grid, double-buffered when bit 0 of
// the display draw mode is set. Returns 1.
int PaintDrawingView(HWND window, PDBINFO* record, RenderSurface* surface);
// The paint of one layer tile window; paintIndex is the tile number + 100.
int DrawLayerTileWindow(HWND window, WPARAM wParam, LPARAM lParam, PDBINFO* record, int paintIndex);
