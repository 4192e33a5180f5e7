#pragma once
// The raster (TIFF) road of the open road: a TIFF becomes a drawing of its
// own through the raster module, or joins the drawing of the same name.
#include <windows.h>

// The TIFF branch of OpenDrawingFile: 1 done, 0 declined or a module missing.
int OpenTiffFile(HWND owner, const char* path);
// 1 when "dwgin.ini" [TIFF] LINKLOAD is a non-zero number.
int IsTiffLinkLoadOn();
// Loads the TIFF of the drawing's name into the drawing: 1 nothing to do,
// declined or loaded; 0 module missing or broken.
int LoadLinkedTiff(const char* drawingPath, int noQuestion);
// A new drawing window for the TIFF: 1 done, 0 when no window could be made
// or the raster module is missing (the empty window is then closed). The new
// drawing is untitled: it is never bound to a file of the TIFF's name.
int ImportTiffDrawing(HWND owner, const char* tiffPath);

// The paper row (0..6 landscape A0..A6, 7..13 portrait) that fits a raster of
// the given size in millimetres: the row before the first that the raster
// does not exceed in both directions; A0 when it exceeds A0, A6 when it
// exceeds nothing.
int ChooseRasterPaperRow(double width, double height);
// Physical size in millimetres of a pixel count at a resolution
// numerator/denominator per unit (2 inch, 3 centimetre, else millimetre);
// 0 for a zero numerator.
double RasterPhysicalSize(unsigned pixels, unsigned numerator, unsigned denominator, int unit);
