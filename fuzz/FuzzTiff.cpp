// Fuzz child of the TIFF reader s_rasread: each mutant is handed to the reader as
// the host's raster import hands it (head, then picture), and the picture is
// sized for the paper as the import sizes it; a refused mutant is asked, as the
// raster module asks, whether it is a TIFF of other samples. Seeds: 1-bit
// pictures in the compressions libtiff writes, and Debian's tiffcp's copies of
// them in tiles, JBIG, strips of a few rows, BigTIFF, big-endian and LSB fill
// order.
#include "document/CadDatabase.h"
#include "document/CadDbRaster.h"
#include "document/RasterHeader.h"
#include "fuzz/FuzzChild.h"
#include "modules/s_rasread/TiffHead.h"
#include "modules/s_rasread/TiffMemory.h"
#include "tests/document/TiffFixture.h"

namespace {

bool WriteSeeds(const std::string& folder) {
    using tifftest::Picture;
    struct Seed {
        const char* name;
        uint16_t compression;
        uint16_t photometric;
        uint32_t width, height;
        float res;
    } seeds[] = {
        {"plain.tif", COMPRESSION_NONE, PHOTOMETRIC_MINISWHITE, 64, 40, 200},
        {"packbits.tif", COMPRESSION_PACKBITS, PHOTOMETRIC_MINISWHITE, 97, 33, 400},
        {"fax3.tif", COMPRESSION_CCITTFAX3, PHOTOMETRIC_MINISWHITE, 120, 60, 200},
        {"fax4.tif", COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE, 130, 70, 300},
        {"lzw.tif", COMPRESSION_LZW, PHOTOMETRIC_MINISBLACK, 50, 50, 0},
        {"rle.tif", COMPRESSION_CCITTRLE, PHOTOMETRIC_MINISWHITE, 33, 21, 100},
    };
    for (const Seed& s : seeds) {
        Picture p;
        p.width = s.width;
        p.height = s.height;
        p.compression = s.compression;
        p.photometric = s.photometric;
        p.xres = p.yres = s.res;
        for (uint32_t r = 0; r < p.height; ++r)
            for (uint32_t c = 0; c < p.width; ++c)
                if ((r * 7 + c * 3) % 11 < 3 || c == r) p.black.push_back({c, r});
        const std::string bytes = tifftest::WriteTiff(p);
        if (bytes.empty() || !fuzz::WriteBytes(folder + "\\" + s.name, bytes)) return false;
    }
    const struct {
        const char* name;
        const char* from;
        std::vector<std::string> options;
    } copies[] = {
        {"tiles-g4.tif", "fax4.tif", {"-t", "-w", "32", "-l", "32", "-c", "g4"}},
        {"tiles-plain.tif", "plain.tif", {"-t", "-w", "16", "-l", "16", "-c", "none"}},
        {"tiles-bigtiff-zstd.tif", "packbits.tif", {"-8", "-t", "-w", "64", "-l", "16", "-c", "zstd"}},
        {"jbig.tif", "fax3.tif", {"-c", "jbig"}},
        {"jbig-min-is-black.tif", "lzw.tif", {"-c", "jbig"}},
        {"strips-lzma.tif", "lzw.tif", {"-r", "3", "-c", "lzma"}},
        {"big-endian-zip.tif", "plain.tif", {"-B", "-c", "zip", "-r", "7"}},
        {"lsb-g3-2d.tif", "rle.tif", {"-f", "lsb2msb", "-c", "g3:2d"}},
    };
    for (const auto& c : copies)
        if (!tifftest::Tiffcp(c.options, folder + "\\" + c.from, folder + "\\" + c.name)) return false;
    return true;
}

}  // namespace

typedef int(WINAPI* HeadProc)(const void*, unsigned, TiffHead*);
typedef void*(WINAPI* BmpProc)(const void*, unsigned, unsigned*, unsigned*);

int main(int argc, char** argv) {
    HMODULE reader = LoadLibraryA("s_rasread.dll");
    HeadProc head = reader ? reinterpret_cast<HeadProc>(GetProcAddress(reader, "GetHeadfromTIFF")) : nullptr;
    BmpProc bmp = reader ? reinterpret_cast<BmpProc>(GetProcAddress(reader, "GetBMPfromTIFF")) : nullptr;
    if (!head || !bmp) {
        std::printf("no s_rasread.dll\n");
        return 2;
    }
    fuzz::Adapter adapter;
    adapter.writeSeeds = WriteSeeds;
    adapter.open = [head, bmp](const std::string&, const std::string& path) {
        const std::string bytes = fuzz::ReadBytes(path);
        TiffHead th = {};
        if (bytes.empty() || !head(bytes.data(), unsigned(bytes.size()), &th)) {
            tiffmem::SamplesOf(bytes.data(), unsigned(bytes.size()));
            return 0;
        }
        unsigned w = 0, h = 0;
        void* image = bmp(bytes.data(), unsigned(bytes.size()), &w, &h);
        if (!image) {
            tiffmem::SamplesOf(bytes.data(), unsigned(bytes.size()));
            return 0;
        }
        th.width = w;
        th.height = h;
        RasterHeader header = {};
        SizeRasterImport(th, 420, 297, header);
        FreeGlobalPointer(image);
        return 1;
    };
    return fuzz::RunChild(argc, argv, adapter);
}
