#pragma once
// The list of open drawing views and the flat view services built on it: the
// active view and its database, walking the views, the views of one drawing,
// captions, the modified flag and path, the bookkeeping of a closing view and
// the cursor position in drawing coordinates.
#include <windows.h>

#include "document/CadDatabase.h"

constexpr int kMaxViews = 256;

// Open view windows; the active one is swapped into slot 0 by GetActiveView,
// occupied slots stay contiguous from slot 0.
extern HWND g_viewList[kMaxViews];

// Message a drawing window answers with its view window.
constexpr UINT CWM_GET_VIEW = 3524;

// --- list bookkeeping
// Puts the view into the first empty slot; false when every slot is taken.
bool AddViewToList(HWND view);
bool HasFreeViewSlot();
// Removes the view: later slots move down, the last slot becomes empty.
void RemoveViewFromList(HWND view);
void ClearViewList();

// The view's record (window long 0), 0 for 0, a dead window or no record.
PDBINFO* GetViewInfo(HWND view);

// --- views
// The active view (slot 0). Asked of the MDI client only after a drawing window
// was activated or deactivated (NoteViewActivation) or the list changed.
HWND GetActiveView();
void NoteViewActivation();
HWND GetNextView(HWND view);
HWND ActivateView(HWND view);
DrawingDb* GetViewDb(HWND view);
DrawingDb* GetActiveDb();
HWND FindViewOfDb(DrawingDb* db);
int CountDrawingViews(HWND view);
// Calls fn(record) for every listed view record of r's drawing (r itself included).
template <class Fn>
void ForEachViewOfDrawing(PDBINFO* r, Fn fn) {
    if (!r) return;
    for (HWND v : g_viewList) {
        PDBINFO* s = v ? GetViewInfo(v) : nullptr;
        if (s && s != r && s->drawingId == r->drawingId) fn(s);
    }
    fn(r);
}
HWND FindNewestViewOfDrawing(const char* path, HWND view);
int InvalidateDrawingViews(HWND view);
int GetViewElementCount(HWND view);
HWND GetFirstPaneWindow(HWND window);
HWND GetNextPaneWindow(HWND child);
int CenterViewScrollBars(HWND view);
int RefreshToolPanelLayers();
int StubReturnOne();

// --- the drawing of a view
int SetDrawingModified(HWND view);
int ClearDrawingModified();
int SetDrawingPath(HWND view, int flag, const char* path, int unused);
int SetViewTitle(HWND view, DrawingDb* db, int number);
int SetUntitledViewTitle(HWND view, DrawingDb* db, int untitled, int number);
int ApplyDrawingInfoToView(int unused, HWND view);
int CloseEmptyUntitledViews(int unused);
int DetachClosingView(HWND view);

// --- memo data of a drawing
int HasMemoData(HWND view, DrawingDb* db);
void* ReadMemoElement(HWND view, void* cursor, int mode, void* buffer);

// --- pixels and drawing coordinates through a view slot (w, h: client size)
void PixelToDrawing(const ViewSlot& s, int w, int h, int px, int py, double* x, double* y);
void DrawingToPixel(const ViewSlot& s, int w, int h, double x, double y, int* px, int* py);

// --- cursor position
int GetCursorDrawPoint(double* x, double* y);
int GetMouseDrawPoint(double* x, double* y);
int GetSnappedCursorDrawPoint(double* x, double* y, double* z);
int GetPointerDrawPoint(double* x, double* y, double* z);
int GetLoupeState(void* buffer32);
double GetViewUnitsPerPixel();
int GetViewDrawingRect(HWND view, double* x0, double* y0, double* x1, double* y1);
double GetViewFitRatio(HWND window);

// The grid pitch last painted in a view (the grid painter records it), used by
// the grid snap of that view; false when the view has not painted a grid yet.
void SetViewGridPitchDrawn(HWND view, double gx, double gy);
bool GetViewGridPitchDrawn(HWND view, double* gx, double* gy);
// One axis of the grid snap: the grid point nearest to p for the given phase and
// step; p unchanged when step is not positive.
double SnapToGridAxis(double p, double phase, double step);
