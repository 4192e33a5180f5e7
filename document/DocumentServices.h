#pragma once
// Flat services on the pages and layers of the drawing shown in the active
// view. Unless said otherwise a function returns 1 on success and 0 when there
// is no active drawing view (or it has no record), and leaves the view's record
// and database in g_lastViewData and g_lastViewDb for the code that runs next.
#include <windows.h>

#include <functional>

#include "document/CadDatabase.h"
#include "engine/EngineDb.h"

extern PDBINFO* g_lastViewData;
extern DrawingDb* g_lastViewDb;
// Scratch page record shared between a MZioGetPage and the MZioChgPage after it.
extern PageRecord g_pageRecord;

constexpr int kMaxPageNo = 256;
constexpr int kPageNameSize = 257;

// Current page and page state.
int GetCurrentPage();
int SetCurrentPage(unsigned page);
int GetPageState(PageState* out);
int SetPageState(const PageState* in);
int IsPageDisplayed(int page);
void SetPageDisplayed(int page, int on);
int IsPageDetectable(int page);
void SetPageDetectable(int page, int on);

// Pages.
int AddPage(int page, int sourcePage);
int GetPageInfo(unsigned page, DrawingInfo* out);
int SetPageInfo(int page, const DrawingInfo* in);
int GetPageTransform(int page, double origin[3], double* scale, double* tilt);
int SetPageTransform(int page, const double origin[3], double scale, double tilt);
int GetPageType(int page);
int GetPageName(int page, char* out257);
int DeletePage(int page, int mode);

// View modes and the frame-element view.
int SwitchToViewMode0();
int SwitchToViewMode1();
int ShowFrameElementView(ElementRecord* element);
int SyncViewTransformFlag(HWND view);
int FindFrameElements(ElementRecord** first);

// Elements and layers.
int IsElementOnPage(DrawingDb* db, int page, ElementRecord* element);
int MarkPageElements(ElementMark* mark, int page);
int GetLayerName(int page, int layer, char* name, char* group);
int SetLayerName(int page, int layer, const char* name, const char* group);
int CollectUsedLayers(HWND view, WORD* mask, int page);
int HasNoLayerNames(PDBINFO* r);
double EvalNumberText(const char* text);

// Calls back (layer, page) for every layer that carries an element, in engine
// order: drawn elements by their own layer and page, group members by theirs,
// figure references by their own layer or, above 1024, their first member's.
// Layers outside 0..1023 and pages outside 0..256 are skipped.
void ForEachUsedLayer(DrawingDb* db, const std::function<void(int layer, int page)>& mark);

// The frame-element slot: the scale that shows an ex by ey frame in a client of
// w by h pixels (usable extents clamped to at least one pixel).
double FrameViewScale(int w, int h, double ex, double ey, bool edgeButtons);

// The drawing open dialog: mode 0 open, 1 placement, 10 delete, 20 external
// references (AddExternalReference for each chosen file). Always 0.
int OpenDrawingDialog(HWND owner, int mode);
// The page-append and page-edit dialogs of the active drawing (commands 4037 and 4038).
int AppendPagesDialog();
int EditPagesDialog();
// Loads the drawing at the path as the paste drawing and posts the placement command; 0 when it
// cannot be loaded.
int LoadPasteDrawing(HWND owner, const char* path);
