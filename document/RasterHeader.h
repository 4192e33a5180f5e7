#pragma once
// The raster attachment record of a drawing: one scanned image kept with the
// drawing (the database block points at it). Its memory blocks are global
// memory given by their addresses; the header itself is global memory too.
#include <windows.h>

#include <cstdint>

#pragma pack(push, 1)
struct RasterHeader {
    int32_t reserved0;
    void* tiffCopy;          // copy of the TIFF file bytes (global memory)
    int32_t reserved8;
    void* image;             // the decoded image (global memory), 1-bit rows padded to 16 bits
    uint8_t reserved16[8];
    uint32_t tiffSize;       // byte count of the TIFF copy
    uint8_t reserved28[12];
    HBITMAP bitmap;          // rendered bitmap, or 0
    int32_t reserved44;
    uint32_t width;          // pixels
    uint32_t height;
    uint8_t reserved56[8];
    double widthMm;
    double heightMm;
    double xFactor;
    double yFactor;
    double left;             // placement left x = -width / 2
    double top;              // placement top y = +height / 2
};
#pragma pack(pop)
