#pragma once
// Scrolling, panning, zooming and fitting a drawing view: every change of a view
// slot first keeps the slot as its previous copy for the zoom-back.
#include <windows.h>

#include "document/CadDatabase.h"

// Set by every step that moves a view; read and cleared by the wait loops.
extern int g_viewScrolled;

// Pixels kept free around the paper of a fitted view: 60 with the edge buttons
// (scroll bars hidden), 20 with the scroll bars.
int PaperFitMargin();
// Usable extent of a client side for a fit: the side less the margin, at least 1.
int UsableExtent(int side);
// Scale that fits an extent of w by h drawing units into aw by ah pixels.
double FitScale(int aw, int ah, double w, double h);

int ScrollViewBySteps(HWND view, int dx, int dy);
int ScrollViewAtEdge(int direction, HWND view);
// Middle-button pan from the last pan point (g_viewMouse) to the screen point x, y.
int PanViewByCursor(HWND view, int x, int y);
// The same pan from a given last point.
int PanViewByCursorFrom(HWND view, int lastX, int lastY, int x, int y);
// The standard view of the active view.
int FitViewToPaper();
// The standard view of the given view (0 = the active view).
int FitViewToPaperOf(HWND view);
