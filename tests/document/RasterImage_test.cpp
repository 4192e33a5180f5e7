// Raster images: the TIFF reader library, the sizing and pixel conversions of
// the raster header, the snap's corner test, quarter turns, and the raster
// module that reads a TIFF into a new drawing.
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include "document/RasterModuleFixture.h"

#include "cmdhost/CadAppCmd.h"
#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/MainFrame.h"
#include "core/MsgText.h"
#include "core/NewDrawingWindow.h"
#include "document/CadDatabase.h"
#include "document/CadDbRaster.h"
#include "document/RasterHeader.h"
#include "document/RasterImport.h"
#include "modules/s_rasread/TiffHead.h"
#include "document/TiffFixture.h"

namespace {

using filetest::FileRoadFixture;
using tifftest::Picture;
using tifftest::WriteTiff;

// Exports of s_rasread.dll: the head reader returns 1 when it fills the TiffHead; the bitmap
// reader returns a pixel block and writes its width and height.
typedef int(WINAPI* HeadProc)(const void*, unsigned, TiffHead*);
typedef void*(WINAPI* BmpProc)(const void*, unsigned, unsigned*, unsigned*);

// Loads the library for one test and resolves both exports; a missing library or export leaves
// that function pointer null.
class Reader {
public:
    Reader() : m_lib(LoadLibraryA("s_rasread.dll")) {
        head = reinterpret_cast<HeadProc>(GetProcAddress(m_lib, "GetHeadfromTIFF"));
        bmp = reinterpret_cast<BmpProc>(GetProcAddress(m_lib, "GetBMPfromTIFF"));
    }
    ~Reader() { FreeLibrary(m_lib); }
    HeadProc head = nullptr;
    BmpProc bmp = nullptr;

private:
    HMODULE m_lib;
};

// Rows are padded to whole 16-bit words, so the stride is (w + 15) / 16 * 2 bytes: 4 for w = 20,
// 10 for w = 75. Bits run most significant first, column c in byte c / 8 under mask 0x80 >> (c %
// 8).
bool BitAt(const uint8_t* bits, uint32_t w, uint32_t c, uint32_t r) {
    return (bits[(w + 15) / 16 * 2 * r + c / 8] & (0x80 >> (c % 8))) != 0;
}

// A 20 x 12 picture with an L near its top-left corner.
Picture LPicture() {
    // Nine pixels are set: column 2 on rows 2 to 6 and row 6 on columns 2 to 6, the two strokes
    // sharing (2, 6).
    Picture p;
    p.width = 20;
    p.height = 12;
    for (uint32_t r = 2; r <= 6; ++r) p.black.push_back({2, r});
    for (uint32_t c = 2; c <= 6; ++c) p.black.push_back({c, 6});
    return p;
}

// Every photometric, compression and resolution below must yield the same head and bits. The
// resolution comes back as a whole numerator over 1, and a resolution of 0 reports unit 1 whatever
// unit was written.
TEST(TiffReader, DecodesBilevelPicturesWithTheirHead) {
    Reader reader;
    ASSERT_TRUE(reader.head && reader.bmp);
    struct Case {
        uint16_t photometric, compression;
        float res;
        uint16_t unit;
    } cases[] = {{PHOTOMETRIC_MINISWHITE, COMPRESSION_NONE, 4, RESUNIT_INCH},
                 {PHOTOMETRIC_MINISBLACK, COMPRESSION_PACKBITS, 118, RESUNIT_CENTIMETER},
                 {PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4, 300, RESUNIT_INCH},
                 {PHOTOMETRIC_MINISWHITE, COMPRESSION_LZW, 0, RESUNIT_INCH}};
    for (const Case& c : cases) {
        Picture p = LPicture();
        p.photometric = c.photometric;
        p.compression = c.compression;
        p.xres = p.yres = c.res;
        p.unit = c.unit;
        const std::string bytes = WriteTiff(p);
        ASSERT_FALSE(bytes.empty());
        TiffHead head = {};
        ASSERT_EQ(reader.head(bytes.data(), unsigned(bytes.size()), &head), 1) << c.compression;
        EXPECT_EQ(head.width, 20u);
        EXPECT_EQ(head.height, 12u);
        EXPECT_EQ(head.xNum, unsigned(c.res));
        EXPECT_EQ(head.xDen, 1u);
        EXPECT_EQ(head.unit, c.res > 0 ? c.unit : 1);
        unsigned w = 0, h = 0;
        void* image = reader.bmp(bytes.data(), unsigned(bytes.size()), &w, &h);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(w, 20u);
        ASSERT_EQ(h, 12u);
        const uint8_t* bits = static_cast<const uint8_t*>(image);
        int set = 0;
        // Columns run to 32, past the width of 20, so the padding bits 20 to 31 of each 4-byte row
        // must read clear as well.
        for (uint32_t r = 0; r < h; ++r)
            for (uint32_t col = 0; col < 32; ++col) {
                const bool want = (col == 2 && r >= 2 && r <= 6) || (r == 6 && col >= 2 && col <= 6);
                EXPECT_EQ(BitAt(bits, 20, col, r), want) << col << "," << r << " in " << c.compression;
                set += BitAt(bits, 20, col, r);
            }
        // Exactly the nine pixels of the L, nothing more.
        EXPECT_EQ(set, 9);
        FreeGlobalPointer(image);
    }
}

// The pixels of a 75 x 53 picture (no side a multiple of 8): a diagonal, the
// first row, the last column and a scatter between them.
bool Scatter(uint32_t c, uint32_t r) { return (c * 7 + r * 13) % 11 < 3 || c == r || r == 0 || c == 74; }

// The resolution of 200 is what the head must report for every rewritten variant.
Picture ScatterPicture(uint16_t photometric) {
    Picture p;
    p.width = 75;
    p.height = 53;
    p.photometric = photometric;
    p.xres = p.yres = 200;
    for (uint32_t r = 0; r < p.height; ++r)
        for (uint32_t c = 0; c < p.width; ++c)
            if (Scatter(c, r)) p.black.push_back({c, r});
    return p;
}

// Every layout and codec that Debian's tiffcp writes for a 1-bit picture
// reads back as the same image: rows of 10 bytes (75 bits padded to 80), set
// bits black, the padding clear.
TEST(TiffReader, EveryLayoutAndCodecGivesTheSamePixels) {
    // Both source files are rewritten by tiffcp once per option set; the min-is-black cases start
    // from the min-is-black source, yet must give the same bits.
    Reader reader;
    ASSERT_TRUE(reader.head && reader.bmp);
    testutil::TempDir dir;
    const std::string white = dir.File("white.tif"), black = dir.File("black.tif");
    ASSERT_TRUE(testutil::WriteFileBytes(white, WriteTiff(ScatterPicture(PHOTOMETRIC_MINISWHITE))));
    ASSERT_TRUE(testutil::WriteFileBytes(black, WriteTiff(ScatterPicture(PHOTOMETRIC_MINISBLACK))));
    // Built with the layout that BitAt reads, so the expected image does not depend on how the
    // file stores its pixels.
    std::vector<uint8_t> want(10 * 53, 0);
    for (uint32_t r = 0; r < 53; ++r)
        for (uint32_t c = 0; c < 75; ++c)
            if (Scatter(c, r)) want[10 * r + c / 8] |= uint8_t(0x80 >> (c % 8));
    const struct {
        const char* name;
        bool minIsBlack;
        std::vector<std::string> options;
    } cases[] = {
        {"as written", false, {}},
        {"tiles 16 x 16", false, {"-t", "-w", "16", "-l", "16"}},
        {"tiles 32 x 48, G4", false, {"-t", "-w", "32", "-l", "48", "-c", "g4"}},
        {"one tile larger than the picture, LZW", false, {"-t", "-w", "256", "-l", "256", "-c", "lzw"}},
        {"tiles 64 x 16, G3 2D", false, {"-t", "-w", "64", "-l", "16", "-c", "g3:2d"}},
        {"JBIG", false, {"-c", "jbig"}},
        {"strips of 1 row", false, {"-r", "1"}},
        {"strips of 7 rows, PackBits", false, {"-r", "7", "-c", "packbits"}},
        {"strips of 5 rows, G4", false, {"-r", "5", "-c", "g4"}},
        {"G3 1D", false, {"-c", "g3:1d"}},
        {"G3 2D", false, {"-c", "g3:2d"}},
        {"G3 2D, byte-aligned ends of line", false, {"-c", "g3:2d:fill"}},
        {"Deflate", false, {"-c", "zip"}},
        {"LZMA", false, {"-c", "lzma"}},
        {"ZSTD", false, {"-c", "zstd"}},
        {"LSB fill order, G4", false, {"-f", "lsb2msb", "-c", "g4"}},
        {"big-endian, LZW", false, {"-B", "-c", "lzw"}},
        {"BigTIFF, tiles, ZSTD", false, {"-8", "-t", "-w", "16", "-l", "16", "-c", "zstd"}},
        {"min-is-black", true, {}},
        {"min-is-black, tiles, G4", true, {"-t", "-w", "32", "-l", "32", "-c", "g4"}},
        {"JBIG, LSB fill order", false, {"-f", "lsb2msb", "-c", "jbig"}},
        {"min-is-black, JBIG", true, {"-c", "jbig"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string variant = dir.File("v" + std::to_string(++n) + ".tif");
        // Each case writes its own numbered file, so one failed copy cannot feed a stale file to
        // the next case.
        ASSERT_TRUE(tifftest::Tiffcp(c.options, c.minIsBlack ? black : white, variant)) << c.name;
        const std::string bytes = testutil::ReadFileBytes(variant);
        ASSERT_FALSE(bytes.empty()) << c.name;
        TiffHead head = {};
        EXPECT_EQ(reader.head(bytes.data(), unsigned(bytes.size()), &head), 1) << c.name;
        EXPECT_EQ(head.width, 75u) << c.name;
        EXPECT_EQ(head.height, 53u) << c.name;
        EXPECT_EQ(head.xNum, 200u) << c.name;
        unsigned w = 0, h = 0;
        void* image = reader.bmp(bytes.data(), unsigned(bytes.size()), &w, &h);
        // A missing image is recorded and the loop goes on, so one failing codec does not hide the
        // rest.
        if (!image) {
            ADD_FAILURE() << c.name << ": no image";
            continue;
        }
        EXPECT_EQ(w, 75u) << c.name;
        EXPECT_EQ(h, 53u) << c.name;
        // The global block must be exactly 530 bytes, 10 per row for 53 rows, with no extra rows.
        EXPECT_EQ(GlobalSize(GlobalHandle(image)), want.size()) << c.name;
        EXPECT_EQ(std::memcmp(image, want.data(), want.size()), 0) << c.name;
        FreeGlobalPointer(image);
    }
}

// Malformed, oversized and non-bilevel input must never give both a good head and an image; when
// no image comes back, width and height must have been reset to 0.
TEST(TiffReader, RefusesEverythingElseQuietly) {
    Reader reader;
    const std::string good = WriteTiff(LPicture());
    Picture grey = LPicture();
    grey.bits = 8;
    Picture colour = LPicture();
    colour.bits = 8;
    colour.samples = 3;
    colour.photometric = PHOTOMETRIC_RGB;
    std::string flipped = good;
    // Inverting every third byte damages the header, the directory and the data alike.
    for (size_t i = 0; i < flipped.size(); i += 3) flipped[i] = char(~flipped[i]);
    auto withWidth = [&](uint32_t width, uint32_t height) { return tifftest::WithSize(good, width, height); };
    // A JBIG strip whose own header declares 4,294,901,760 rows of as many
    // pixels: the JBIG library cannot have the memory for that plane and ends
    // the process.
    testutil::TempDir dir;
    ASSERT_TRUE(testutil::WriteFileBytes(dir.File("l.tif"), good));
    ASSERT_TRUE(tifftest::Tiffcp({"-c", "jbig"}, dir.File("l.tif"), dir.File("jbig.tif")));
    std::string boundless = testutil::ReadFileBytes(dir.File("jbig.tif"));
    const uint32_t strip = tifftest::FirstStripOffset(boundless);
    // The eight bytes replaced at offset 4 of the strip must lie inside the file.
    ASSERT_GE(boundless.size(), strip + 20u);
    // Only the JBIG strip's own header changes, so the TIFF directory still reads while the plane
    // it declares cannot be decoded.
    boundless.replace(strip + 4, 8, std::string("\xFF\xFF\0\0\xFF\xFF\0\0", 8));
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"truncated", good.substr(0, good.size() / 2)},
                 {"header only", good.substr(0, 8)},
                 {"flipped", flipped},
                 {"not a tiff", std::string(200, 'x')},
                 {"empty", std::string()},
                 {"zero width", withWidth(0, 12)},
                 {"zero height", withWidth(20, 0)},
                 {"huge", withWidth(200000, 200000)},
                 {"8-bit", WriteTiff(grey)},
                 {"colour", WriteTiff(colour)},
                 {"JBIG of a boundless plane", boundless}};
    for (const auto& c : cases) {
        TiffHead head = {};
        // Width and height start at 7 so that a refused image proves the reader zeroed them.
        unsigned w = 7, h = 7;
        const bool headOk = reader.head(c.bytes.data(), unsigned(c.bytes.size()), &head) == 1;
        void* image = reader.bmp(c.bytes.data(), unsigned(c.bytes.size()), &w, &h);
        EXPECT_TRUE(!headOk || !image) << c.name;
        // This case's head must read, since the TIFF tags are intact, and the bitmap must still be
        // refused.
        if (c.name == std::string("JBIG of a boundless plane")) {
            EXPECT_TRUE(headOk);
            EXPECT_EQ(image, nullptr);
        } else if (c.name != std::string("truncated") && c.name != std::string("flipped")) {
            EXPECT_FALSE(headOk) << c.name;
            EXPECT_EQ(image, nullptr) << c.name;
        }
        if (image) FreeGlobalPointer(image);
        if (!image) {
            EXPECT_EQ(w + h, 0u) << c.name;
        }
    }
}

// Each head is sized against a 420 x 297 paper. Inches: 2480 / 300 * 25.4 = 209.97333 mm.
// Centimetres: 1180 / 118 = 10 cm = 100 mm and 2360 gives 200 mm, with factors 420 / 100 = 4.2 and
// 297 / 200 = 1.485. No unit, a zero numerator or zero denominators fall back to one millimetre
// per pixel with factors 1, and the image is always centred on the origin.
TEST(RasterHeaderMath, ImportSizing) {
    const struct {
        uint32_t w, h, xNum, xDen, yNum, yDen;
        uint16_t unit;
        double wantW, wantH, xf, yf;
    } cases[] = {
        {2480, 3508, 300, 1, 300, 1, 2, 209.97333, 297.01067, 1, 1},
        {1180, 2360, 118, 1, 118, 1, 3, 100, 200, 4.2, 1.485},
        {100, 50, 300, 1, 300, 1, 1, 100, 50, 1, 1},       // no unit: pixels
        {100, 50, 0, 1, 300, 1, 2, 100, 50, 1, 1},         // zero numerator: pixels
        {100, 50, 0, 0, 0, 0, 3, 100, 50, 1, 1},
    };
    for (const auto& c : cases) {
        TiffHead head = {};
        head.width = c.w;
        head.height = c.h;
        head.xNum = c.xNum;
        head.xDen = c.xDen;
        head.yNum = c.yNum;
        head.yDen = c.yDen;
        head.unit = c.unit;
        RasterHeader h = {};
        SizeRasterImport(head, 420, 297, h);
        EXPECT_NEAR(h.widthMm, c.wantW, 1e-4) << c.w;
        EXPECT_NEAR(h.heightMm, c.wantH, 1e-4) << c.w;
        EXPECT_NEAR(h.xFactor, c.xf, 1e-9) << c.w;
        EXPECT_NEAR(h.yFactor, c.yf, 1e-9) << c.w;
        EXPECT_DOUBLE_EQ(h.left, -h.widthMm / 2);
        EXPECT_DOUBLE_EQ(h.top, h.heightMm / 2);
        EXPECT_TRUE(std::isfinite(h.xFactor) && std::isfinite(h.widthMm));
    }
}

// For display factors 1 and 0.01, a pixel turned into a point and moved half a pixel right and
// down (y falls downward, since the top is +heightMm / 2) must turn back into the same pixel. One
// pixel is widthMm / width / d wide, about 0.0847 mm at d = 1.
TEST(RasterHeaderMath, PointsAndPixelsRoundTrip) {
    RasterHeader h = {};
    h.width = 2480;
    h.height = 3508;
    h.widthMm = 209.97;
    h.heightMm = 297.01;
    h.xFactor = 1.0;
    h.yFactor = 1.0;
    for (double d : {1.0, 0.01}) {
        const double pixels[][2] = {{0, 0}, {1240, 1754}, {2479, 3507}, {0, 3507}, {2479, 0}, {17, 99}};
        for (const auto& p : pixels) {
            double x, y, c, r;
            RasterPixelToPoint(h, d, p[0], p[1], x, y);
            // The middle of the pixel maps back onto it.
            RasterPointToPixel(h, d, x + 0.5 * h.widthMm / h.width / d, y - 0.5 * h.heightMm / h.height / d, c, r);
            EXPECT_EQ(c, p[0]) << d;
            EXPECT_EQ(r, p[1]) << d;
        }
        double c, r;
        // A point up and to the left of the image gives negative pixel numbers, still whole.
        RasterPointToPixel(h, d, -200 / d, 200 / d, c, r);   // left of and above the image
        EXPECT_LT(c, 0);
        EXPECT_LT(r, 0);
        EXPECT_EQ(c, std::trunc(c));
    }
    // The rectangle comes back clipped to the image and ordered.
    double p1[2] = {150, -200}, p2[2] = {-300, 10};
    // x of 150 and -300 are clamped to the image's ±widthMm / 2, y of -200 to its bottom, and the
    // corners swapped so p1 holds left and top; the y of 10 is kept to within 0.1.
    RasterRectToPixels(h, 1.0, p1, p2);
    EXPECT_NEAR(p1[0], -h.widthMm / 2, 1e-9);
    EXPECT_NEAR(p1[1], 10, 0.1);
    EXPECT_NEAR(p2[0], h.widthMm / 2, 1e-9);
    EXPECT_NEAR(p2[1], -h.heightMm / 2, 1e-9);
}

// The nine cells are a 3 x 3 neighbourhood numbered row by row with the centre at 4, and a cell
// counts as set when its value reaches the threshold. The centre with any two ring cells that
// touch each other passes; the centre alone or with one cell passes; no centre, opposite cells, or
// an extra cell beside a valid shape fails.
TEST(RasterSnapPattern, CornerTest) {
    auto cells = [](std::initializer_list<int> on) {
        std::array<int, 9> c{};
        for (int i : on) c[size_t(i)] = 1;
        return c;
    };
    const int pairs[12][2] = {{0, 1}, {1, 2}, {0, 3}, {1, 3}, {1, 5}, {2, 5}, {3, 6}, {3, 7}, {5, 7}, {6, 7}, {5, 8}, {7, 8}};
    for (const auto& p : pairs) EXPECT_TRUE(IsRasterCornerPattern(cells({4, p[0], p[1]}).data(), 1)) << p[0] << p[1];
    const struct {
        std::initializer_list<int> on;
        bool pass;
    } cases[] = {{{4}, true},           {{4, 0}, true},          {{4, 8}, true},        {{0, 1}, false},
                 {{4, 3, 5}, false},    {{4, 0, 8}, false},      {{4, 1, 7}, false},    {{4, 2, 6}, false},
                 {{4, 1, 3, 5}, true},  {{4, 1, 3, 7}, true},    {{4, 1, 3, 5, 7}, true}, {{4, 1, 3, 0}, false},
                 {{4, 1, 3, 5, 0}, false}, {{4, 1, 3, 5, 7, 0}, false}, {{4, 0, 2, 6, 8, 1}, false}};
    for (const auto& c : cases) EXPECT_EQ(IsRasterCornerPattern(cells(c.on).data(), 1), c.pass);
    // The threshold decides which cells count as set.
    int counts[9] = {0, 0, 0, 0, 6, 5, 0, 7, 0};
    EXPECT_TRUE(IsRasterCornerPattern(counts, 6));    // centre and 7: one other
    EXPECT_TRUE(IsRasterCornerPattern(counts, 5));    // 5 and 7 touch
    EXPECT_FALSE(IsRasterCornerPattern(counts, 7));   // centre not set
}

// Quarter turns of kind 1 and 2 undo each other, and kind 3 done twice restores the image. Widths
// of 17 and 1 make rows mostly padding, and the linear congruential seed keeps the random pixels
// the same on every run. Each result is owned by the caller and released with free.
TEST(RasterRotation, TurnsBackToTheSameImage) {
    const uint32_t sizes[][2] = {{2480, 3508}, {17, 33}, {1, 40}, {17, 1600}};
    for (const auto& s : sizes) {
        const uint32_t w = s[0], h = s[1];
        const size_t stride = (w + 15) / 16 * 2;
        std::vector<uint8_t> bits(stride * h);
        uint32_t seed = 7;
        for (uint32_t r = 0; r < h; ++r)
            for (uint32_t c = 0; c < w; ++c) {
                seed = seed * 1103515245 + 12345;
                if ((seed >> 16) & 1) bits[stride * r + c / 8] |= uint8_t(0x80 >> (c % 8));
            }
        uint32_t w1, h1, w2, h2;
        std::unique_ptr<uint8_t, decltype(&std::free)> right(RotateRasterBits(bits.data(), w, h, 1, w1, h1), &std::free);
        ASSERT_TRUE(right);
        // A quarter turn swaps the sides.
        EXPECT_EQ(w1, h);
        EXPECT_EQ(h1, w);
        // Pixel (c, r) went to row c, column h - 1 - r.
        EXPECT_EQ(BitAt(right.get(), w1, h - 1, 0), BitAt(bits.data(), w, 0, 0));
        std::unique_ptr<uint8_t, decltype(&std::free)> back(RotateRasterBits(right.get(), w1, h1, 2, w2, h2), &std::free);
        ASSERT_TRUE(back);
        ASSERT_EQ(w2, w);
        ASSERT_EQ(h2, h);
        EXPECT_EQ(std::memcmp(back.get(), bits.data(), bits.size()), 0) << w << "x" << h;
        std::unique_ptr<uint8_t, decltype(&std::free)> half(RotateRasterBits(bits.data(), w, h, 3, w1, h1), &std::free);
        std::unique_ptr<uint8_t, decltype(&std::free)> twice(RotateRasterBits(half.get(), w1, h1, 3, w2, h2), &std::free);
        ASSERT_TRUE(half && twice);
        // The whole buffer is compared, padding included, so turned images must leave their
        // padding clear.
        EXPECT_EQ(std::memcmp(twice.get(), bits.data(), bits.size()), 0) << w << "x" << h;
    }
    uint32_t a, b;
    // A null image or a turn kind of 0 returns null instead of a buffer.
    EXPECT_EQ(RotateRasterBits(nullptr, 1, 1, 1, a, b), nullptr);
    uint8_t one[2] = {0x80, 0};
    EXPECT_EQ(RotateRasterBits(one, 1, 1, 0, a, b), nullptr);
}

class RasterModuleTest : public filetest::RasterModuleFixture {};

// 20 x 12 pixels at 4 per inch are 5 x 3 inches, so widthMm is 5 * 25.4 = 127. The first element
// of the new drawing must be a raster with that size, the head's unit and resolution, and the L's
// pixels: (2, 6) set, (7, 6) clear. Its element width is 127 divided by the drawing scale.
TEST_F(RasterModuleTest, TiffOpensAsAnUntitledDrawingWithItsRasterElement) {
    Picture p = LPicture();
    p.xres = p.yres = 4;   // 5 x 3 inches
    const std::string path = m_dir.File("scan.tif");
    ASSERT_TRUE(testutil::WriteFileBytes(path, WriteTiff(p)));
    const int views = CountViews();
    ASSERT_EQ(ImportTiffDrawing(m_frame, path.c_str()), 1);
    Pump();
    ASSERT_EQ(CountViews(), views + 1);
    DrawingDb* db = GetActiveDb();
    ASSERT_TRUE(db && db->raster && db->raster->image);
    EXPECT_EQ(db->raster->width, 20u);
    EXPECT_NEAR(db->raster->widthMm, 127.0, 1e-9);
    ElementRecord rec = {};
    ASSERT_NE(MZioReadElement(nullptr, 0, &rec, db), nullptr);
    ASSERT_EQ(rec.type, ELT_RASTER);
    EXPECT_EQ(rec.raster.pixelWidth, 20);
    EXPECT_EQ(rec.raster.pixelHeight, 12);
    EXPECT_EQ(rec.raster.unit, 2);
    EXPECT_EQ(rec.raster.xNum, 4);
    ASSERT_TRUE(rec.raster.pixels);
    EXPECT_TRUE(BitAt(static_cast<const uint8_t*>(rec.raster.pixels), 20, 2, 6));
    EXPECT_FALSE(BitAt(static_cast<const uint8_t*>(rec.raster.pixels), 20, 7, 6));
    PageInfo* info = MZioGetDbInfoPtr(0, db);
    ASSERT_NE(info, nullptr);
    EXPECT_NEAR(rec.raster.width, 127.0 / info->drawing.scale, 1e-6);
    // The second raster request kind: one raster element counted.
    RasterRequest count = {};
    count.type = RASTER_COUNT;
    // The counting request answers 1 for the single raster element.
    EXPECT_EQ(HandleRasterRequest(nullptr, 0, reinterpret_cast<LPARAM>(&count)), 1);
}

// Each TIFF drawing is an untitled drawing of its own number: named like the
// untitled drawing before it, two windows would read alike.
TEST_F(RasterModuleTest, EachTiffDrawingTakesTheNextUntitledNumber) {
    // The caption belongs to the view's parent window and must be message 5100 followed by the
    // untitled number, which advances by one per import.
    const std::string path = m_dir.File("scan.tif");
    ASSERT_TRUE(testutil::WriteFileBytes(path, WriteTiff(LPicture())));
    auto caption = [] {
        char text[128] = {};
        GetWindowTextA(GetParent(GetActiveView()), text, sizeof text);
        return std::string(text);
    };
    const int before = g_newDrawingNo;
    for (int i = 1; i <= 2; ++i) {
        ASSERT_EQ(ImportTiffDrawing(m_frame, path.c_str()), 1);
        Pump();
        EXPECT_EQ(caption(), GetMsgText(5100) + std::to_string(before + i));
    }
}

// A TIFF of other samples is told that it is not monochrome; a file that is no
// TIFF, or a damaged one, that it is not a TIFF. No window stays either way.
TEST_F(RasterModuleTest, RefusedFilesSayWhyAndLeaveNothingBehind) {
    Picture grey = LPicture();
    grey.bits = 8;
    grey.photometric = PHOTOMETRIC_MINISBLACK;
    Picture colour = LPicture();
    colour.bits = 8;
    colour.samples = 3;
    colour.photometric = PHOTOMETRIC_RGB;
    Picture palette = LPicture();
    palette.bits = 4;
    palette.photometric = PHOTOMETRIC_PALETTE;
    Picture lzw = LPicture();
    lzw.compression = COMPRESSION_LZW;
    const std::string good = WriteTiff(LPicture());
    // The LZW data between the file's head and its directory made nonsense.
    std::string garbled = WriteTiff(lzw);
    uint32_t directory = 0;
    // Bytes 4 to 7 of the written file hold the directory's offset; everything from byte 8 up to
    // it is overwritten with 0xFF, leaving the header and directory intact.
    std::memcpy(&directory, &garbled[4], 4);
    ASSERT_GT(directory, 8u);
    std::fill(garbled.begin() + 8, garbled.begin() + directory, '\xFF');
    // For TIFFs of other samples the report is the path, a newline and this message.
    const std::string notMonochrome = GetMsgText(7312);
    const struct {
        const char* name;
        std::string bytes;
        bool tiffOfOtherSamples;
    } cases[] = {{"grey.tif", WriteTiff(grey), true},
                 {"colour.tif", WriteTiff(colour), true},
                 {"palette.tif", WriteTiff(palette), true},
                 {"garbled.tif", garbled, false},
                 {"cut.tif", good.substr(0, 20), false},
                 {"text.tif", "hello", false}};
    // Every refused file must return 0, add no view and show exactly one box captioned TIFF, whose
    // text depends only on whether the file was a readable TIFF.
    for (const auto& c : cases) {
        const std::string path = m_dir.File(c.name);
        ASSERT_TRUE(testutil::WriteFileBytes(path, c.bytes));
        const int views = CountViews();
        testutil::BoxAnswerer report("TIFF");
        EXPECT_EQ(ImportTiffDrawing(m_frame, path.c_str()), 0) << c.name;
        Pump();
        // Waits before the captured box texts are read.
        Sleep(100);
        EXPECT_EQ(CountViews(), views) << c.name;
        const auto texts = report.Texts();
        ASSERT_EQ(texts.size(), 1u) << c.name;
        if (c.tiffOfOtherSamples)
            EXPECT_EQ(texts[0], path + "\n" + notMonochrome) << c.name;
        else
            EXPECT_EQ(texts[0], path + "はTIFFファイルではありません") << c.name;
    }
}

// With a new window that holds no raster, each listed request kind and the unknown 99 answers 0;
// kind 7 is handed a summary block as its second point, the rest a point pair. Kind 8 answers 1
// even so, and a null request answers 0.
TEST_F(RasterModuleTest, RequestsWithoutARasterAnswerNothing) {
    HWND view = NewWindow();
    ASSERT_TRUE(view);
    double point[2] = {1, 2};
    RasterHeaderSummary summary = {};
    for (int type : {3, 4, 7, 9, 10, 11, 12, 13, 99}) {
        RasterRequest r = {};
        r.type = type;
        r.point1 = point;
        r.point2 = type == 7 ? static_cast<void*>(&summary) : static_cast<void*>(point);
        EXPECT_EQ(HandleRasterRequest(nullptr, 0, reinterpret_cast<LPARAM>(&r)), 0) << type;
    }
    RasterRequest eight = {};
    eight.type = 8;
    EXPECT_EQ(HandleRasterRequest(nullptr, 0, reinterpret_cast<LPARAM>(&eight)), 1);
    EXPECT_EQ(HandleRasterRequest(nullptr, 0, 0), 0);
}

}  // namespace
