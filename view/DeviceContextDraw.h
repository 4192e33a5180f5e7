#pragma once
// Pictures of a drawing outside its own view: the layout view's whole paper, the
// loupe's magnified piece, the preview picture stored with a saved drawing, and
// the services with which command modules draw a mark or an element into a device
// context of their own. Each fits a drawing rectangle into a pixel rectangle and
// hands the engine a draw block in device-context mode. A draw whose fitted scale
// is not positive and finite draws nothing.
#include <windows.h>

struct CmdRequest;
struct DrawingInfo;

// Pixels per drawing unit that fit the whole paper of the drawing into a client of
// w x h pixels (10 pixels of horizontal and 5 of vertical allowance); 0 when no
// such scale exists (no paper extent, client too small).
double LayoutFitScale(const DrawingInfo& info, int w, int h);

// The active view's whole paper fitted into (left, top, right, bottom) of dc, the
// paper's centre on the rectangle's centre. 1 when drawn, else 0.
int DrawLayoutViewToDC(HDC dc, int left, int top, int right, int bottom);
// The drawing rectangle (x0, y0)-(x1, y1) of the active view's drawing fitted into
// the loupe window's client rectangle. 1 when drawn, else 0.
int DrawLoupeToDC(HWND loupe, int, int, HDC dc, double x0, double y0, double x1, double y1);
// The 176 x 126 preview picture of the view's drawing as the view shows it; a view
// without client area (minimised) gives its whole paper. 1 when drawn, else 0.
int DrawViewThumbnail(HWND view, int, int, HDC dc);
// The visible drawing window of the view relative to the paper centre: left x,
// top y, right x, bottom y. 1, or 0 without a view record.
int GetViewVisibleRect(HWND view, double* out);

// The request services of the command modules (request record: +0 colour number,
// +4 device context, +36 view, +40 four doubles x0, y0, x1, y1, +44 RECT, +48 mark
// or element). A request that is not readable, names no drawing view, no usable
// device context or rectangle gives 0 and writes nothing.
// Drawing rectangle at +40 into client pixels of the view at +36, written to the RECT at +44.
int DrawingRectToClient(int, int, CmdRequest* request);
// The mark at +48 fitted into the RECT at +44 of the device context at +4.
int DrawMarkToDC(HWND view, int, CmdRequest* request);
// The element at +48, drawn in the colour at +0.
int DrawElementToDC(HWND view, int, CmdRequest* request);
// Every raster element of the view's drawing, each by itself.
int DrawRasterElementsToDC(HWND view, int, CmdRequest* request);
