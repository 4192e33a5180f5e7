#pragma once
// Redraws between full paints: one element, a marked set, the rubber band, the
// keyboard cursor's cross, blinking elements and the XOR drag previews held in
// the two scratch databases. They draw through the engine into the windows
// themselves, most of them into every view of the same drawing.
#include <windows.h>

#include "document/CadDatabase.h"
#include "engine/DrawRecords.h"
#include "engine/ElementRecords.h"

struct DrawingDb;

struct RubberBase {
    double x;
    double y;
    double z;
};
// 1 while a waiting command shows a rubber band, and its base point; the wait
// loops write them, painting and DrawRubberBand read them.
extern int g_rubberActive;
extern RubberBase g_rubberBase;

// No colour override: elements keep their own colours.
constexpr int kOwnColors = -1;

// Modes of UpdateDragPreview.
enum DragPreviewMode : int {
    PREVIEW_SHOW_COLLECTED = 0,  // the collected elements become the shown set
    PREVIEW_ERASE = 1,           // the shown set is taken away
    PREVIEW_DISCARD = 2,         // both sets emptied without drawing
};

// The common redraw builder: device mode 1 (the engine takes the window's DC),
// the record's current view slot, no frames. Returns 1 when drawn.
int DrawIntoView(HWND view, PDBINFO* record, DrawingDb* db, int drawType, void* item, int value,
                 int colour, int xorDraw, int overlay);
int DrawElementInViews(HWND view, int colour, ElementRecord* element);
int DrawMarkInViews(int unused, int colour, ElementMark* mark);
int DrawMarkInViewsOverlay(HWND view, int colour, ElementMark* mark);
int DrawRubberBand(int, int, int);
// The keyboard cursor's cross at a point (x, y doubles), the keyboard point when null.
int DrawKeyCursorCross(int = 0, int = 0, const double* point = nullptr);
int DrawFlashingElements(HWND view, int phase, int unused);
int DrawScratchDbInView(HWND view, PDBINFO* record, DrawingDb* db, int kind, const double* point,
                        double scale, INT_PTR value, int colour);
int UpdateDragPreview(HWND view, int, int, int mode);
int AppendPreviewElement(int, int, const ElementRecord* record);

// True when an element takes part in blinking.
bool IsBlinkingElement(const ElementRecord& element);
// Empties a scratch database: deleted, zero-filled and created again.
void EmptyScratchDb(DrawingDb* db);
