#pragma once
// A TIFF held in memory, opened read-only with libtiff, and what its first
// picture holds: the TIFF reader decodes through it, and the raster module asks
// it why a file was refused.
#include <tiffio.h>

#include <cstdarg>
#include <cstdint>
#include <cstring>

namespace tiffmem {

// libtiff reports through these; the readers stay silent and never end the process.
inline void Quiet(const char*, const char*, va_list) {}

struct MemoryFile {
    const uint8_t* data;
    toff_t size;
    toff_t pos;
};

inline tsize_t ReadProc(thandle_t h, tdata_t buf, tsize_t n) {
    MemoryFile* f = static_cast<MemoryFile*>(h);
    if (n < 0 || f->pos >= f->size) return 0;
    const toff_t left = f->size - f->pos;
    const toff_t take = toff_t(n) < left ? toff_t(n) : left;
    std::memcpy(buf, f->data + f->pos, size_t(take));
    f->pos += take;
    return tsize_t(take);
}
inline tsize_t WriteProc(thandle_t, tdata_t, tsize_t) { return 0; }
inline toff_t SeekProc(thandle_t h, toff_t off, int whence) {
    MemoryFile* f = static_cast<MemoryFile*>(h);
    toff_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->size : 0;
    f->pos = base + off;
    return f->pos;
}
inline int CloseProc(thandle_t) { return 0; }
inline toff_t SizeProc(thandle_t h) { return static_cast<MemoryFile*>(h)->size; }
inline int MapProc(thandle_t, tdata_t*, toff_t*) { return 0; }
inline void UnmapProc(thandle_t, tdata_t, toff_t) {}

// The first picture of the TIFF in `data`; get() is null when libtiff does not
// take the bytes for a TIFF.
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
    TiffOpen(const TiffOpen&) = delete;
    TiffOpen& operator=(const TiffOpen&) = delete;
    TIFF* get() const { return m_tif; }

private:
    MemoryFile m_file;
    TIFF* m_tif = nullptr;
};

enum class Samples {
    NoPicture,   // not a TIFF, or its first picture has no size
    Bilevel,     // one 1-bit sample, min-is-white or min-is-black
    Other,       // grey, colour, palette or any other kind of samples
};

// What the first picture of an open TIFF holds, with its width and height and
// the photometric read (min-is-white when the tag is missing).
inline Samples SamplesOf(TIFF* tif, uint32_t& w, uint32_t& h, uint16_t& photometric) {
    uint16_t bits = 1, samples = 1;
    if (!tif || !TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h))
        return Samples::NoPicture;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) photometric = PHOTOMETRIC_MINISWHITE;
    if (bits != 1 || samples != 1) return Samples::Other;
    if (photometric != PHOTOMETRIC_MINISWHITE && photometric != PHOTOMETRIC_MINISBLACK) return Samples::Other;
    return Samples::Bilevel;
}

// The same for TIFF bytes in memory.
inline Samples SamplesOf(const void* data, unsigned count) {
    TiffOpen t(data, count);
    uint32_t w = 0, h = 0;
    uint16_t photometric = 0;
    return SamplesOf(t.get(), w, h, photometric);
}

}  // namespace tiffmem
