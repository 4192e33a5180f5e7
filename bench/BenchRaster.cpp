// Benchmark of the raster rotation: a 2480 x 3508 scan (A4 at 300 dpi, CCITT
// group 4 as scanners write it, a drawing-like grid of lines) turned a quarter
// right, as a ratio to decoding the same file with GetBMPfromTIFF in the same
// run. Median of five runs, with the fastest and slowest.
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "document/CadDbRaster.h"

namespace {

// The rotation check in main expects these two sizes swapped: kH wide and kW high.
constexpr uint32_t kW = 2480, kH = 3508;
constexpr int kRuns = 5;

// Sink is an in-memory target for libtiff: bytes holds the file written so far, and pos is the
// current offset.
struct Sink {
    std::string bytes;
    toff_t pos = 0;
};
// Reads return nothing, because the handle is only opened for writing.
tsize_t SinkRead(thandle_t, tdata_t, tsize_t) { return 0; }
tsize_t SinkWrite(thandle_t h, tdata_t buf, tsize_t n) {
    Sink* s = static_cast<Sink*>(h);
    // A write past the end grows the buffer first. With 100 bytes, pos 120 and n 10, the size
    // becomes 130 and bytes 100 to 119 are zero.
    if (s->bytes.size() < s->pos + size_t(n)) s->bytes.resize(size_t(s->pos) + size_t(n));
    std::copy(static_cast<char*>(buf), static_cast<char*>(buf) + n, &s->bytes[size_t(s->pos)]);
    s->pos += toff_t(n);
    return n;
}
toff_t SinkSeek(thandle_t h, toff_t off, int whence) {
    Sink* s = static_cast<Sink*>(h);
    // SEEK_CUR counts from pos, SEEK_END from the current size, and anything else from 0; off is
    // then added.
    s->pos = (whence == SEEK_CUR ? s->pos : whence == SEEK_END ? s->bytes.size() : 0) + off;
    return s->pos;
}
int SinkClose(thandle_t) { return 0; }
toff_t SinkSize(thandle_t h) { return static_cast<Sink*>(h)->bytes.size(); }
// Returning 0 declines memory mapping, so libtiff goes through the read and write callbacks.
int SinkMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void SinkUnmap(thandle_t, tdata_t, toff_t) {}

// Lines two pixels wide every 60 pixels both ways, and a border.
std::string ScanTiff() {
    Sink sink;
    TIFF* tif = TIFFClientOpen("scan", "w", &sink, SinkRead, SinkWrite, SinkSeek, SinkClose, SinkSize, SinkMap,
                               SinkUnmap);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kW);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kH);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    // All 3,508 rows go into one strip.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, kH);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 300.0f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 300.0f);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // Rows are packed one bit per pixel: (2480 + 7) / 8 = 310 bytes.
    std::vector<uint8_t> row((kW + 7) / 8);
    for (uint32_t r = 0; r < kH; ++r) {
        std::fill(row.begin(), row.end(), 0);
        // With MINISWHITE a set bit is ink. Row 61 is drawn fully across because 61 % 60 = 1, and
        // so are the top and bottom 4 rows.
        const bool across = r % 60 < 2 || r < 4 || r >= kH - 4;
        for (uint32_t c = 0; c < kW; ++c)
            if (across || c % 60 < 2 || c < 4 || c >= kW - 4) row[c / 8] |= uint8_t(0x80 >> (c % 8));
        TIFFWriteScanline(tif, row.data(), r, 0);
    }
    TIFFClose(tif);
    return sink.bytes;
}

typedef void*(WINAPI* BmpProc)(const void*, unsigned, unsigned*, unsigned*);

// The times are taken by value, so sorting leaves the caller's vector unchanged. The median is the
// middle element, index 2 of 5.
double Median(std::vector<double> t, double& low, double& high) {
    std::sort(t.begin(), t.end());
    low = t.front();
    high = t.back();
    return t[t.size() / 2];
}

}  // namespace

int main() {
    const std::string tiff = ScanTiff();
    HMODULE reader = LoadLibraryA("s_rasread.dll");
    BmpProc decode = reader ? reinterpret_cast<BmpProc>(GetProcAddress(reader, "GetBMPfromTIFF")) : nullptr;
    if (!decode) return std::printf("s_rasread.dll not found (start the bench by its absolute path)\n"), 1;
    unsigned w = 0, h = 0;
    // This first decode checks the size and supplies the image that every rotation run turns. It
    // is released only at the end.
    void* image = decode(tiff.data(), unsigned(tiff.size()), &w, &h);
    if (!image || w != kW || h != kH) return std::printf("the scan did not decode\n"), 1;

    std::vector<double> decodeTimes, rotateTimes;
    for (int run = 0; run < kRuns; ++run) {
        double t0 = BenchNow();
        void* again = decode(tiff.data(), unsigned(tiff.size()), &w, &h);
        decodeTimes.push_back(BenchNow() - t0);
        // The decoded pointer is handled as locked global memory: its handle is recovered,
        // unlocked and freed, all outside the timed span.
        HGLOBAL block = GlobalHandle(again);
        GlobalUnlock(block);
        GlobalFree(block);

        uint32_t nw = 0, nh = 0;
        t0 = BenchNow();
        // The rotated buffer must come back kH by kW and is released with std::free, which sits
        // outside the timed span.
        uint8_t* turned = RotateRasterBits(static_cast<const uint8_t*>(image), kW, kH, 1, nw, nh);
        rotateTimes.push_back(BenchNow() - t0);
        if (!turned || nw != kH || nh != kW) return std::printf("the rotation failed\n"), 1;
        std::free(turned);
    }
    double dl, dh, rl, rh;
    const double d = Median(decodeTimes, dl, dh), r = Median(rotateTimes, rl, rh);
    std::printf("%u x %u, %zu bytes of group 4 TIFF\n", kW, kH, tiff.size());
    std::printf("decode (GetBMPfromTIFF): median %.2f ms (min %.2f, max %.2f)\n", d * 1e3, dl * 1e3, dh * 1e3);
    std::printf("rotate right:            median %.2f ms (min %.2f, max %.2f)\n", r * 1e3, rl * 1e3, rh * 1e3);
    // The figure is the rotation median over the decode median, measured in the same runs.
    std::printf("ratio %.2f (target at most 3)\n", r / d);
    HGLOBAL block = GlobalHandle(image);
    GlobalUnlock(block);
    GlobalFree(block);
    FreeLibrary(reader);
    return 0;
}
