// The TIFF reader library: reads the first picture of a 1-bit TIFF held in
// memory. The head gives its size and resolution; the image is its rows, set
// bit = black, each row padded to 16 bits, in a locked global memory block
// whose owner frees it. Any other picture is refused.
#include <windows.h>

#include <tiffio.h>

#include <cstdint>
#include <cstring>

#include "TiffHead.h"

namespace {

// The largest picture accepted, in pixels (a 1-bit A0 at 600 dpi is about
// 20000 x 28000).
constexpr uint64_t kMaxPixels = 40000ull * 40000ull;
constexpr uint32_t kMaxSide = 100000;

// libtiff reports through these; the reader stays silent and never ends the process.
void Quiet(const char*, const char*, va_list) {}

struct MemoryFile {
    const uint8_t* data;
    toff_t size;
    toff_t pos;
};

tsize_t ReadProc(thandle_t h, tdata_t buf, tsize_t n) {
    MemoryFile* f = static_cast<MemoryFile*>(h);
    if (n < 0 || f->pos >= f->size) return 0;
    const toff_t left = f->size - f->pos;
    const toff_t take = toff_t(n) < left ? toff_t(n) : left;
    std::memcpy(buf, f->data + f->pos, size_t(take));
    f->pos += take;
    return tsize_t(take);
}
tsize_t WriteProc(thandle_t, tdata_t, tsize_t) { return 0; }
toff_t SeekProc(thandle_t h, toff_t off, int whence) {
    MemoryFile* f = static_cast<MemoryFile*>(h);
    toff_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->size : 0;
    f->pos = base + off;
    return f->pos;
}
int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return static_cast<MemoryFile*>(h)->size; }
int MapProc(thandle_t, tdata_t*, toff_t*) { return 0; }
void UnmapProc(thandle_t, tdata_t, toff_t) {}

class TiffOpen {
public:
    TiffOpen(const void* data, unsigned count) : m_file{static_cast<const uint8_t*>(data), count, 0} {
        TIFFSetErrorHandler(Quiet);
        TIFFSetWarningHandler(Quiet);
        if (data && count >= 8)
            m_tif = TIFFClientOpen("memory", "rm", &m_file, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                                   MapProc, UnmapProc);
    }
    ~TiffOpen() {
        if (m_tif) TIFFClose(m_tif);
    }
    TIFF* get() const { return m_tif; }

private:
    MemoryFile m_file;
    TIFF* m_tif = nullptr;
};

// Width, height and photometric of a 1-bit, one-sample picture; false for any other.
bool BilevelPicture(TIFF* tif, uint32_t& w, uint32_t& h, uint16_t& photometric) {
    uint16_t bits = 1, samples = 1;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h)) return false;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) photometric = PHOTOMETRIC_MINISWHITE;
    if (bits != 1 || samples != 1) return false;
    if (photometric != PHOTOMETRIC_MINISWHITE && photometric != PHOTOMETRIC_MINISBLACK) return false;
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || uint64_t(w) * h > kMaxPixels) return false;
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
    const tsize_t scan = TIFFScanlineSize(t.get());
    const size_t stride = size_t((w + 15) / 16) * 2;
    if (scan <= 0 || size_t(scan) < (w + 7) / 8) return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, stride * h);
    if (!block) return nullptr;
    uint8_t* image = static_cast<uint8_t*>(GlobalLock(block));
    uint8_t* line = static_cast<uint8_t*>(_TIFFmalloc(scan));
    bool ok = image && line;
    const uint8_t flip = photometric == PHOTOMETRIC_MINISBLACK ? 0xFF : 0x00;
    const size_t bytes = (w + 7) / 8;
    const uint8_t lastMask = uint8_t(0xFF << ((8 - w % 8) % 8));
    for (uint32_t r = 0; ok && r < h; ++r) {
        if (TIFFReadScanline(t.get(), line, r, 0) < 0) {
            ok = false;
            break;
        }
        uint8_t* out = image + stride * r;
        for (size_t i = 0; i < bytes; ++i) out[i] = uint8_t(line[i] ^ flip);
        out[bytes - 1] &= lastMask;
    }
    if (line) _TIFFfree(line);
    if (!ok) {
        if (image) GlobalUnlock(block);
        GlobalFree(block);
        return nullptr;
    }
    if (width) *width = w;
    if (height) *height = h;
    return image;
}
