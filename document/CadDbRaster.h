#pragma once
// The raster services of a drawing: the scanned image kept with the drawing
// (its header), its raster elements, and the conversions between drawing
// points and image pixels. Each host request builds one CCadDbRaster.
#include <windows.h>

#include <cstdint>

#include "cmdhost/RasterRequest.h"

struct DrawingDb;
struct RasterHeader;
struct TiffHead;

class CCadDbRaster {
public:
    virtual ~CCadDbRaster() = default;
    LRESULT Dispatch(WPARAM wParam, RasterRequest* request);
    int SnapPoint(double x, double y, double out[3]);

private:
    int ImportTiff(RasterRequest* r);
    int DeleteRasterElements(RasterRequest* r);
    int CountRasterElements(RasterRequest* r);
    int GetHeader(RasterRequest* r);
    int RectToPixels(RasterRequest* r);
    int PointToPixel(RasterRequest* r);
    int PixelToPoint(RasterRequest* r);
    int ExpandData(RasterRequest* r);
    int CompressData(RasterRequest* r);
    LRESULT RenderRequest(RasterRequest* r);
};

// The screen-sized work buffers of the raster rendering, from start-up to shutdown.
struct RasterWorkBuffers {
    uint8_t* bitmap;         // the 1-bit work bitmap
    uint8_t* lineX;          // line buffers of 200 x width and 200 x height bytes
    uint8_t* lineY;
    size_t bitmapSize;
};
extern SIZE g_rasterWorkSize;          // screen width and height + 10
extern RasterWorkBuffers g_rasterWork;
// 1, or 0 after logging "メモリが確保できません" when memory runs out.
int AllocRasterWorkBuffers();
void FreeRasterWorkBuffers();

// Renders an image into a 1-bit target: a monochrome bitmap of the target's
// size from the work bitmap (0 when the target exceeds the work size), or into
// the caller's buffer (result 0; above 50 times the work size message 7456).
HBITMAP RenderRasterBitmap(const RasterRenderBlock& block);

// The host message's service: 0 for a bad record.
LRESULT HandleRasterRequest(HWND hWnd, WPARAM wParam, LPARAM lParam);

// Sizes an imported image from its head: millimetres, factors and placement.
// paperWidth and paperHeight are the drawing's paper in millimetres.
void SizeRasterImport(const TiffHead& head, double paperWidth, double paperHeight, RasterHeader& header);

// Point/pixel conversions of an image with the header's sizes at drawing scale d.
void RasterPointToPixel(const RasterHeader& h, double d, double x, double y, double& col, double& row);
void RasterPixelToPoint(const RasterHeader& h, double d, double col, double row, double& x, double& y);
// Both corners to pixels clipped to the image and back; the rectangle comes
// back as (min x, max y) and (max x, min y).
void RasterRectToPixels(const RasterHeader& h, double d, double p1[2], double p2[2]);

// The corner test of the raster snap over nine cell counts (row by row, c[4]
// the centre) and a threshold.
bool IsRasterCornerPattern(const int counts[9], int threshold);

// Turns 1-bit rows (((w + 15) / 16) * 2 bytes each) by a quarter turn right
// (1), left (2) or half a turn (3) into a new block of the turned size; the
// new width and height come back. 0 when memory runs out or the choice is unknown.
uint8_t* RotateRasterBits(const uint8_t* bits, uint32_t w, uint32_t h, int choice, uint32_t& nw, uint32_t& nh);
