#pragma once
// What the system object and the main frame call in the drawing windows and
// views. Interim: until the drawing-window code lands, a stand-in for each
// call that does nothing (no view exists); dropped once the real headers are in.
#include <windows.h>

#if __has_include("view/ViewList.h")
#include "view/ViewList.h"
#define KV_HAVE_VIEW_LIST 1
#else
inline HWND GetActiveView() { return nullptr; }
inline HWND GetNextView(HWND) { return nullptr; }
inline void ClearViewList() {}
#endif
#if __has_include("core/NewDrawingWindow.h")
#include "core/NewDrawingWindow.h"
#else
inline HWND CreateNewDrawingWindow(HWND, int, const RECT*, const RECT*) { return nullptr; }
#endif
#if __has_include("view/KeyCursor.h")
#include "view/KeyCursor.h"
#else
inline int BlinkKeyCursor() { return 0; }
inline int IsKeyCursorMode() { return 0; }
#endif
#if __has_include("document/DocumentServices.h")
#include "document/DocumentServices.h"
#else
inline int SyncViewTransformFlag(HWND) { return 0; }
#endif

// Flags that the drawing windows set and the frame reads.
extern int g_activeViewChanged;
extern int g_viewsDirty;
extern int g_savedThisSession;
int FrameSessionEnding();
// Whether the view is the locked command view.
int IsCommandView(HWND view);
// Draws the flashing marked elements of a view in the given phase.
void DrawFlashingElements(HWND view, int phase, int flags);
