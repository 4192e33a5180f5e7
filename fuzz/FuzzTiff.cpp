// Fuzz child of the TIFF reader: mutants open through the open road (the raster
// module and its TIFF reader s_rasread). Seeds: 1-bit pictures in every
// compression the reader takes, written with libtiff.
#include "fuzz/FuzzOpenRoad.h"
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
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fuzz::OpenRoad road;
    fuzz::Adapter adapter;
    adapter.writeSeeds = WriteSeeds;
    adapter.open = [&road](const std::string&, const std::string& path) { return road.Open(path); };
    adapter.afterEach = [&road] { road.CloseDrawings(); };
    if (!(argc == 3 && strcmp(argv[1], "--seeds") == 0) && !road.Start()) return 2;
    return fuzz::RunChild(argc, argv, adapter);
}
