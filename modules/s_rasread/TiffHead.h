#pragma once
// The head of a TIFF picture as the reader library fills it.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct TiffHead {
    uint32_t width;          // pixels
    uint32_t height;
    uint8_t r8[6];
    uint32_t xNum, xDen;     // x resolution
    uint32_t yNum, yDen;     // y resolution
    uint16_t unit;           // 2 inch, 3 centimetre
    uint8_t r32[32];
};
#pragma pack(pop)
static_assert(offsetof(TiffHead, xNum) == 14 && offsetof(TiffHead, yDen) == 26 && offsetof(TiffHead, unit) == 30,
              "TiffHead layout");
