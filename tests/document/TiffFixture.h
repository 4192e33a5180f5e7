#pragma once
// TIFF files for the raster tests, written by libtiff into memory, and
// Debian's tiffcp to write them again in other layouts and codecs.
#include <windows.h>

#include <spawn.h>
#include <sys/wait.h>
#include <tiffio.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace tifftest {

struct Picture {
    uint32_t width = 8, height = 8;
    uint16_t bits = 1, samples = 1;
    uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    uint16_t compression = COMPRESSION_NONE;
    float xres = 0, yres = 0;          // 0: no resolution tags
    uint16_t unit = RESUNIT_INCH;
    std::vector<std::pair<uint32_t, uint32_t>> black;   // (column, row) set pixels
};

struct Sink {
    std::string bytes;
    toff_t pos = 0;
};

inline tsize_t SinkRead(thandle_t h, tdata_t buf, tsize_t n) {
    Sink* s = static_cast<Sink*>(h);
    if (s->pos >= s->bytes.size()) return 0;
    const size_t take = std::min<size_t>(size_t(n), s->bytes.size() - size_t(s->pos));
    std::memcpy(buf, s->bytes.data() + s->pos, take);
    s->pos += take;
    return tsize_t(take);
}
inline tsize_t SinkWrite(thandle_t h, tdata_t buf, tsize_t n) {
    Sink* s = static_cast<Sink*>(h);
    if (s->bytes.size() < s->pos + size_t(n)) s->bytes.resize(size_t(s->pos) + size_t(n));
    std::memcpy(&s->bytes[size_t(s->pos)], buf, size_t(n));
    s->pos += toff_t(n);
    return n;
}
inline toff_t SinkSeek(thandle_t h, toff_t off, int whence) {
    Sink* s = static_cast<Sink*>(h);
    s->pos = (whence == SEEK_CUR ? s->pos : whence == SEEK_END ? s->bytes.size() : 0) + off;
    return s->pos;
}
inline int SinkClose(thandle_t) { return 0; }
inline toff_t SinkSize(thandle_t h) { return static_cast<Sink*>(h)->bytes.size(); }
inline int SinkMap(thandle_t, tdata_t*, toff_t*) { return 0; }
inline void SinkUnmap(thandle_t, tdata_t, toff_t) {}

// The file bytes of the picture; set pixels are black (0 for min-is-black
// samples, the written bit flipped accordingly).
inline std::string WriteTiff(const Picture& p) {
    Sink sink;
    TIFF* tif = TIFFClientOpen("mem", "w", &sink, SinkRead, SinkWrite, SinkSeek, SinkClose, SinkSize, SinkMap,
                               SinkUnmap);
    if (!tif) return std::string();
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, p.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, p.height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, p.bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, p.samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, p.photometric);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, p.compression);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, p.height);
    std::vector<uint16_t> ramp;
    if (p.photometric == PHOTOMETRIC_PALETTE) {   // a grey ramp
        for (uint32_t i = 0; i < (1u << p.bits); ++i) ramp.push_back(uint16_t(i * 65535 / ((1u << p.bits) - 1)));
        TIFFSetField(tif, TIFFTAG_COLORMAP, ramp.data(), ramp.data(), ramp.data());
    }
    if (p.xres > 0) {
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, p.xres);
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, p.yres);
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, p.unit);
    }
    const size_t line = size_t(TIFFScanlineSize(tif));
    std::vector<uint8_t> row(line);
    for (uint32_t r = 0; r < p.height; ++r) {
        std::fill(row.begin(), row.end(), 0);
        for (const auto& b : p.black) {
            if (b.second != r || p.bits != 1) continue;
            row[b.first >> 3] |= uint8_t(0x80 >> (b.first & 7));
        }
        if (p.bits == 1 && p.photometric == PHOTOMETRIC_MINISBLACK)
            for (auto& byte : row) byte = uint8_t(~byte);
        TIFFWriteScanline(tif, row.data(), r, 0);
    }
    TIFFClose(tif);
    return sink.bytes;
}

// Calls f(tag, entry) for each 12-byte entry of the first directory of a
// file written by WriteTiff (little-endian, classic TIFF).
template <class F>
void ForEachEntry(std::string& s, F f) {
    uint32_t ifd = 0;
    std::memcpy(&ifd, &s[4], 4);
    uint16_t n = 0;
    std::memcpy(&n, &s[ifd], 2);
    for (uint16_t i = 0; i < n; ++i) {
        char* e = &s[ifd + 2 + 12 * i];
        uint16_t tag = 0;
        std::memcpy(&tag, e, 2);
        f(tag, e);
    }
}

// The file with the width and height tags of its first picture rewritten as
// LONG values.
inline std::string WithSize(std::string s, uint32_t width, uint32_t height) {
    ForEachEntry(s, [&](uint16_t tag, char* e) {
        if (tag != TIFFTAG_IMAGEWIDTH && tag != TIFFTAG_IMAGELENGTH) return;
        const uint16_t type = TIFF_LONG;
        const uint32_t v = tag == TIFFTAG_IMAGEWIDTH ? width : height;
        std::memcpy(e + 2, &type, 2);
        std::memcpy(e + 8, &v, 4);
    });
    return s;
}

// Where the first strip of a one-strip file written by WriteTiff begins.
inline uint32_t FirstStripOffset(std::string s) {
    uint32_t offset = 0;
    ForEachEntry(s, [&](uint16_t tag, char* e) {
        if (tag != TIFFTAG_STRIPOFFSETS) return;
        uint16_t type = 0;
        std::memcpy(&type, e + 2, 2);
        std::memcpy(&offset, e + 8, type == TIFF_SHORT ? 2 : 4);
    });
    return offset;
}

// The Unix path of a Windows path, for the Debian tools; empty when Wine has none.
inline std::string UnixPath(const std::string& windowsPath) {
    std::vector<WCHAR> wide(windowsPath.size() + 1);
    if (!MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide.data(), int(wide.size()))) return "";
    char* unixPath = wine_get_unix_file_name(wide.data());
    if (!unixPath) return "";
    std::string out = unixPath;
    HeapFree(GetProcessHeap(), 0, unixPath);
    return out;
}

// Runs Debian's tiffcp with the options over the file `from`, writing `to`
// (Windows paths); true when it ran and ended with 0.
inline bool Tiffcp(const std::vector<std::string>& options, const std::string& from, const std::string& to) {
    std::vector<std::string> args{"tiffcp"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(UnixPath(from));
    args.push_back(UnixPath(to));
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "tiffcp", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    pid_t ended;
    do ended = waitpid(pid, &status, 0);
    while (ended == -1 && errno == EINTR);   // Wine's own signals interrupt the wait
    if (ended != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tifftest
