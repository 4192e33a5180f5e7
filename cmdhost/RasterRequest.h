#pragma once
// The record of a raster request (host message CWM_RASTER) that a command
// module fills, and the header summary that request 7 writes back. Address
// members are pointer-sized; the members after the first address lie further
// on than in the 32-bit layout.
#include <windows.h>

#include <cstddef>
#include <cstdint>

struct RasterHeader;

enum RasterRequestType : int32_t {
    RASTER_IMPORT = 1,
    RASTER_DELETE = 2,
    RASTER_COUNT = 5,
    RASTER_COUNT2 = 6,
    RASTER_HEADER = 7,
    RASTER_NOTHING = 8,
    RASTER_RECT_TO_PIXELS = 9,
    RASTER_POINT_TO_PIXEL = 10,
    RASTER_PIXEL_TO_POINT = 11,
    RASTER_EXPAND = 12,
    RASTER_COMPRESS = 13,
    RASTER_RENDER = 14,
};

#pragma pack(push, 1)
struct RasterRequest {
    int32_t type;
    uint8_t r4[260];
    uint32_t byteCount;      // 264: bytes of the TIFF data
    uint8_t r268[4];
    void* data;              // 272: the TIFF data, an element or a raster data block
    uint8_t r280[68];
    double* point1;          // 348: a point (x, y)
    void* point2;            // a second point, or an output record
    HWND view;
};
static_assert(offsetof(RasterRequest, byteCount) == 264, "RasterRequest layout");
static_assert(offsetof(RasterRequest, data) == 272, "RasterRequest layout");
static_assert(offsetof(RasterRequest, point1) == 348, "RasterRequest layout");

// What request 7 writes into the record at point2.
struct RasterHeaderSummary {
    uint8_t r0[6];
    double left;             // 6
    double top;              // 14
    uint8_t r22[8];
    double xFactor;          // 30
    double yFactor;          // 38
    uint8_t r46[8];
    int16_t minusOne;        // 54
    int16_t zero;            // 56
    RasterHeader* header;    // 58
};
static_assert(offsetof(RasterHeaderSummary, xFactor) == 30, "RasterHeaderSummary layout");
static_assert(offsetof(RasterHeaderSummary, header) == 58, "RasterHeaderSummary layout");

// What request 14 reads at data: an image to render into a 1-bit target.
// The target is w x h pixels, w and h the absolute extents of the rectangle;
// the source point (centreX, centreY) (in source pixels) lands on the
// target's centre, scaled by scale target pixels per source pixel and turned
// by the angle given as its sine and cosine (counter-clockwise on screen).
struct RasterRenderBlock {
    const void* bits;        // source rows of ((width + 15) / 16) * 2 bytes, most significant bit first
    int32_t width;
    int32_t height;
    int32_t left, top, right, bottom;
    double scale;
    double sine;
    double cosine;
    double centreX;
    double centreY;
    void* buffer;            // a caller's target of (w / 8 + 1) * (h + 1) bytes (set bit = black), or 0
};
#pragma pack(pop)
