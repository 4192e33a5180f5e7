// The TIFF reader library: reads the first picture of a 1-bit TIFF held in
// memory. The head gives its size and resolution; the image is its rows, set
// bit = black, each row padded to 16 bits, in a locked global memory block
// whose owner frees it. Any other picture is refused.
#include <windows.h>

extern "C" {
#include <jbig.h>   // a C header without its own linkage block
}

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "TiffHead.h"
#include "TiffMemory.h"

namespace {

using tiffmem::TiffOpen;

// The largest picture accepted, in pixels (a 1-bit A0 at 600 dpi is about
// 20000 x 28000).
constexpr uint64_t kMaxPixels = 40000ull * 40000ull;
constexpr uint32_t kMaxSide = 100000;
// A tile buffer may be as large as the image, and at least this large.
constexpr uint64_t kTileBytesAlways = 4ull << 20;

// Width, height and photometric of a 1-bit, one-sample picture within the
// limits; false for any other.
bool BilevelPicture(TIFF* tif, uint32_t& w, uint32_t& h, uint16_t& photometric) {
    if (tiffmem::SamplesOf(tif, w, h, photometric) != tiffmem::Samples::Bilevel) return false;
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || uint64_t(w) * h > kMaxPixels) return false;
    return true;
}

// ORs `count` bits of `src`, from its first bit, into `row` from bit `at` on;
// bits are taken from the most significant bit of each byte.
void PutBits(uint8_t* row, uint32_t at, const uint8_t* src, uint32_t count) {
    const uint32_t full = count / 8, rest = count % 8;
    if (at % 8 == 0) {
        uint8_t* d = row + at / 8;
        std::memcpy(d, src, full);
        if (rest) d[full] |= uint8_t(src[full] & (0xFF << (8 - rest)));
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
        if (src[i / 8] & (0x80 >> (i % 8))) row[(at + i) / 8] |= uint8_t(0x80 >> ((at + i) % 8));
}

// libtiff hands a JBIG strip or tile to the JBIG library whole, and the
// library sizes its plane by the sizes in its own header: a damaged header
// would have it decode billions of rows. The header (after a NEWLEN marker
// has set its final height, as libtiff lets it) must declare one plane of the
// strip's or tile's width and at most its rows. Other codecs decode only what
// is asked of them.
bool JbigHeaderFits(TIFF* tif, bool tiled, uint32_t index, uint32_t width, uint32_t rows, uint64_t fileBytes) {
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    if (compression != COMPRESSION_JBIG) return true;
    constexpr uint64_t kHeader = 20;
    const uint64_t raw = TIFFGetStrileByteCount(tif, index);
    if (raw < kHeader || raw > fileBytes) return false;
    std::unique_ptr<uint8_t, decltype(&_TIFFfree)> bie(static_cast<uint8_t*>(_TIFFmalloc(tmsize_t(raw))), &_TIFFfree);
    if (!bie) return false;
    const tmsize_t got = tiled ? TIFFReadRawTile(tif, index, bie.get(), tmsize_t(raw))
                               : TIFFReadRawStrip(tif, index, bie.get(), tmsize_t(raw));
    if (got < tmsize_t(kHeader)) return false;
    // The JBIG stream is the file's bytes with their bits reversed: the raw
    // read has reversed them for an LSB fill order, libtiff's JBIG codec
    // reverses them for the default MSB one.
    uint16_t fill = FILLORDER_MSB2LSB;
    TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fill);
    if (fill == FILLORDER_MSB2LSB) TIFFReverseBits(bie.get(), got);
    jbg_newlen(bie.get(), size_t(got));
    const uint8_t* h = bie.get();
    auto word = [h](int at) {
        return uint32_t(h[at]) << 24 | uint32_t(h[at + 1]) << 16 | uint32_t(h[at + 2]) << 8 | h[at + 3];
    };
    const uint32_t xd = word(4), yd = word(8);
    return h[2] == 1 && xd == width && yd >= 1 && yd <= rows;
}

// Strips of any height: each is decoded straight into the image block, rows
// packed, and the rows then move to their padded places, last row first (a
// row's padded place never lies below the packed rows not yet moved).
bool ReadStrips(TIFF* tif, uint8_t* image, uint32_t w, uint32_t h, size_t stride, uint64_t fileBytes) {
    const size_t bytes = (w + 7) / 8;
    if (TIFFScanlineSize64(tif) != bytes) return false;
    uint32_t perStrip = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &perStrip);
    if (perStrip == 0 || perStrip > h) perStrip = h;
    const uint32_t strips = (h - 1) / perStrip + 1;
    if (TIFFNumberOfStrips(tif) < strips) return false;
    for (uint32_t s = 0; s < strips; ++s) {
        const uint32_t first = s * perStrip;
        const uint32_t rows = std::min(perStrip, h - first);
        const tmsize_t want = tmsize_t(rows) * tmsize_t(bytes);
        if (!JbigHeaderFits(tif, false, s, w, rows, fileBytes)) return false;
        if (TIFFReadEncodedStrip(tif, s, image + size_t(first) * bytes, want) != want) return false;
    }
    if (stride != bytes)
        for (uint32_t r = h; r-- > 0;) {
            std::memmove(image + r * stride, image + r * bytes, bytes);
            std::memset(image + r * stride + bytes, 0, stride - bytes);
        }
    return true;
}

// Tiles of any size, one tile buffer at a time; the tiles on the right and
// bottom edges are cut at the image's sides.
bool ReadTiles(TIFF* tif, uint8_t* image, uint32_t w, uint32_t h, size_t stride, uint64_t fileBytes) {
    uint32_t tw = 0, th = 0;
    if (!TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw) || !TIFFGetField(tif, TIFFTAG_TILELENGTH, &th) || !tw || !th)
        return false;
    const uint64_t tileRow = (uint64_t(tw) + 7) / 8;
    const uint64_t tileBytes = tileRow * th;
    if (TIFFTileRowSize64(tif) != tileRow || TIFFTileSize64(tif) != tileBytes) return false;
    if (tileBytes > std::max<uint64_t>(uint64_t(stride) * h, kTileBytesAlways)) return false;
    std::unique_ptr<uint8_t, decltype(&_TIFFfree)> tile(static_cast<uint8_t*>(_TIFFmalloc(tmsize_t(tileBytes))),
                                                        &_TIFFfree);
    if (!tile) return false;
    for (uint64_t y = 0; y < h; y += th) {
        const uint32_t rows = uint32_t(std::min<uint64_t>(th, h - y));
        for (uint64_t x = 0; x < w; x += tw) {
            const uint32_t cols = uint32_t(std::min<uint64_t>(tw, w - x));
            const ttile_t index = TIFFComputeTile(tif, uint32_t(x), uint32_t(y), 0, 0);
            if (!JbigHeaderFits(tif, true, index, tw, th, fileBytes)) return false;
            if (TIFFReadEncodedTile(tif, index, tile.get(), tmsize_t(tileBytes)) != tmsize_t(tileBytes)) return false;
            for (uint32_t r = 0; r < rows; ++r)
                PutBits(image + (y + r) * stride, uint32_t(x), tile.get() + r * tileRow, cols);
        }
    }
    return true;
}

// A rational resolution as numerator/denominator in whole numbers.
void Rational(float value, uint32_t& num, uint32_t& den) {
    if (!(value > 0)) {
        num = 0;
        den = 1;
        return;
    }
    den = 1;
    while (den < 10000 && value * den != float(uint32_t(value * den + 0.5f))) den *= 10;
    num = uint32_t(value * den + 0.5f);
}

}  // namespace

extern "C" int WINAPI GetHeadfromTIFF(const void* data, unsigned count, TiffHead* head) {
    if (!head) return 0;
    TiffOpen t(data, count);
    if (!t.get()) return 0;
    uint32_t w = 0, h = 0;
    uint16_t photometric = 0;
    if (!BilevelPicture(t.get(), w, h, photometric)) return 0;
    std::memset(head, 0, sizeof *head);
    head->width = w;
    head->height = h;
    float xr = 0, yr = 0;
    uint16_t unit = RESUNIT_INCH;
    const bool hasX = TIFFGetField(t.get(), TIFFTAG_XRESOLUTION, &xr) != 0;
    const bool hasY = TIFFGetField(t.get(), TIFFTAG_YRESOLUTION, &yr) != 0;
    TIFFGetFieldDefaulted(t.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
    uint32_t n = 0, d = 1;
    Rational(hasX ? xr : 0, n, d);
    head->xNum = n;
    head->xDen = d;
    Rational(hasY ? yr : 0, n, d);
    head->yNum = n;
    head->yDen = d;
    head->unit = uint16_t(hasX || hasY ? unit : RESUNIT_NONE);
    return 1;
}

extern "C" void* WINAPI GetBMPfromTIFF(const void* data, unsigned count, unsigned* width, unsigned* height) {
    if (width) *width = 0;
    if (height) *height = 0;
    TiffOpen t(data, count);
    if (!t.get()) return nullptr;
    uint32_t w = 0, h = 0;
    uint16_t photometric = 0;
    if (!BilevelPicture(t.get(), w, h, photometric)) return nullptr;
    const size_t stride = size_t((w + 15) / 16) * 2;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, stride * h);
    if (!block) return nullptr;
    uint8_t* image = static_cast<uint8_t*>(GlobalLock(block));
    const bool ok = image && (TIFFIsTiled(t.get()) ? ReadTiles(t.get(), image, w, h, stride, count)
                                                   : ReadStrips(t.get(), image, w, h, stride, count));
    if (!ok) {
        if (image) GlobalUnlock(block);
        GlobalFree(block);
        return nullptr;
    }
    // Set bits are black; the bits after the last pixel of a row stay clear.
    const bool minIsBlack = photometric == PHOTOMETRIC_MINISBLACK;
    const size_t bytes = (w + 7) / 8;
    const uint8_t lastMask = uint8_t(0xFF << ((8 - w % 8) % 8));
    for (uint32_t r = 0; r < h; ++r) {
        uint8_t* out = image + stride * r;
        if (minIsBlack)
            for (size_t i = 0; i < bytes; ++i) out[i] = uint8_t(~out[i]);
        out[bytes - 1] &= lastMask;
    }
    if (width) *width = w;
    if (height) *height = h;
    return image;
}
