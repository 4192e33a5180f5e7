#pragma once
// Records of a drawing database that the host reads and writes in place: the
// database block, the page state, the per-page information block with its
// drawing properties and layer block, and the page record.
//
// All records are byte-packed. Members that hold a pointer or a handle are
// pointer-sized, so on this 64-bit build every offset after such a member is
// larger than in the 32-bit layout; code reads these records by member name.
// The drawing file never holds these records as memory images: the engine's
// writer stores them field by field.
#include <windows.h>
#include <cstddef>
#include <cstdint>

struct ElementRecord;
struct UndoRecord;
struct RasterHeader;   // the raster attachment record of the drawing documents
namespace kelvora_engine { class Database; }

constexpr int kMaxPage = 256;        // pages 0 (model page) .. 256
constexpr int kPageCount = kMaxPage + 1;
constexpr int kLayerCount = 1024;    // layers 0 .. 1023 on every page
constexpr int kColorCount = 257;     // colour numbers 0 .. 256
constexpr int kLineStyleCount = 32;
constexpr int kPenWidthCount = 16;
constexpr int kLayerNameSize = 257;  // a layer name and its NUL
constexpr int kGroupNameSize = 11;   // a layer-group name: 10 bytes and the NUL

#pragma pack(push, 1)

// Bit masks: bit n of a layer mask is bit n % 16 of 16-bit word n / 16; bit p of
// a page mask is bit p % 32 of 32-bit word p / 32 (both little-endian, the same
// bits).
struct PageState {
    int32_t currentPage;
    uint8_t engine4[64];
    uint32_t pageDisplayMask[16];   // bit p: page p is drawn
    uint32_t pageDetectMask[16];    // bit p: elements of page p are found by searches
};
static_assert(sizeof(PageState) == 196, "PageState layout");
static_assert(offsetof(PageState, pageDisplayMask) == 68, "PageState layout");
static_assert(offsetof(PageState, pageDetectMask) == 132, "PageState layout");

// The drawing properties of one page (page 0: of the drawing itself).
struct DrawingTime {
    uint16_t year, month, day, dayOfWeek, hour, minute, second;
};
static_assert(sizeof(DrawingTime) == 14, "DrawingTime layout");

struct DrawingInfo {
    int16_t kind;
    char fileName[260];          // external-reference pages: the referenced file
    char formatTag[32];          // "CW2" for pages made in the page dialog
    char text294[257];
    char text551[257];
    char text808[257];
    char drawingName[257];       // the page name
    char text1322[257];
    char text1579[257];
    char text1836[257];
    DrawingTime created;
    DrawingTime updated;
    char text2121[257];
    char text2378[257];
    char text2635[257];
    char memoNumber[257];        // a number kept as text
    char author[257];
    char text3406[257];
    char comment[257];
    double extentX;              // drawing units (paper width / scale)
    double extentY;
    double paperWidth;           // millimetres
    double paperHeight;
    double scale;                // 0.01 for 1:100
    int16_t paperKind;           // a paper-size table code, 0 = custom
    uint8_t reserved3962[16];
    char drawingNumber[32];
    char key1[32];
    char key2[32];
    char key3[32];
    uint8_t reserved4106[113];
    int32_t originMode;          // 0: origin at the paper centre; else lower-left corner
};
static_assert(sizeof(DrawingInfo) == 4223, "DrawingInfo layout");
static_assert(offsetof(DrawingInfo, fileName) == 2, "DrawingInfo layout");
static_assert(offsetof(DrawingInfo, formatTag) == 262, "DrawingInfo layout");
static_assert(offsetof(DrawingInfo, drawingName) == 1065, "DrawingInfo layout");
static_assert(offsetof(DrawingInfo, created) == 2093, "DrawingInfo layout");
static_assert(offsetof(DrawingInfo, updated) == 2107, "DrawingInfo layout");
static_assert(offsetof(DrawingInfo, memoNumber) == 2892, "DrawingInfo layout");
static_assert(offsetof(DrawingInfo, author) == 3149, "DrawingInfo layout");
static_assert(offsetof(DrawingInfo, comment) == 3663, "DrawingInfo layout");
static_assert(offsetof(DrawingInfo, extentX) == 3920, "DrawingInfo layout");
static_assert(offsetof(DrawingInfo, scale) == 3952, "DrawingInfo layout");
static_assert(offsetof(DrawingInfo, paperKind) == 3960, "DrawingInfo layout");
static_assert(offsetof(DrawingInfo, drawingNumber) == 3978, "DrawingInfo layout");
static_assert(offsetof(DrawingInfo, key3) == 4074, "DrawingInfo layout");
static_assert(offsetof(DrawingInfo, originMode) == 4219, "DrawingInfo layout");

// The layer table of one page.
struct PageLayerBlock {
    int32_t inputLayer;                        // the layer new elements go to
    uint16_t displayMask[64];                  // 1024 bits
    uint16_t detectMask[64];
    uint16_t lockMask[64];
    char* layerNames[kLayerCount];             // engine-owned; null or a NUL-terminated name
    char groupNames[kLayerCount][kGroupNameSize];
    uint8_t engine[4096];
};
static_assert(offsetof(PageLayerBlock, displayMask) == 4, "PageLayerBlock layout");
static_assert(offsetof(PageLayerBlock, detectMask) == 132, "PageLayerBlock layout");
static_assert(offsetof(PageLayerBlock, lockMask) == 260, "PageLayerBlock layout");
static_assert(offsetof(PageLayerBlock, layerNames) == 388, "PageLayerBlock layout");
static_assert(offsetof(PageLayerBlock, groupNames) == 388 + kLayerCount * sizeof(char*),
              "PageLayerBlock layout");
static_assert(sizeof(PageLayerBlock) == 19844 + kLayerCount * (sizeof(char*) - 4),
              "PageLayerBlock layout");

// One line style: name, dash count and dash lengths (mm).
struct LineStyleRecord {
    char name[257];
    int32_t dashCount;
    double dashes[16];
};
static_assert(sizeof(LineStyleRecord) == 389, "LineStyleRecord layout");

// One colour: name and red, green, blue (0..255 in the low byte).
struct ColorRecord {
    char name[257];
    int32_t red;
    int32_t green;
    int32_t blue;
};
static_assert(sizeof(ColorRecord) == 269, "ColorRecord layout");

// The information block of one page.
struct PageInfo {
    DrawingInfo drawing;
    uint8_t engine4223[12];
    double lengthEps;            // length tolerance
    double angleEpsCos;          // angle tolerance as cosine and sine
    double angleEpsSin;
    uint8_t engine4259[50];
    PageLayerBlock layers;
    LineStyleRecord lineStyles[kLineStyleCount];
    ColorRecord colors[kColorCount];
    double penWidths[kPenWidthCount];   // millimetres
};
static_assert(offsetof(PageInfo, lengthEps) == 4235, "PageInfo layout");
static_assert(offsetof(PageInfo, angleEpsCos) == 4243, "PageInfo layout");
static_assert(offsetof(PageInfo, layers) == 4309, "PageInfo layout");
static_assert(offsetof(PageInfo, lineStyles) == 4309 + sizeof(PageLayerBlock), "PageInfo layout");
static_assert(sizeof(PageInfo::lineStyles) == 12448, "PageInfo layout");
static_assert(sizeof(PageInfo::colors) == 69133, "PageInfo layout");
static_assert(sizeof(PageInfo) == 105862 + kLayerCount * (sizeof(char*) - 4), "PageInfo layout");

// Where a page sits in the model.
struct PagePlacement {
    double scaleX;
    double scaleY;           // used when separateYScale is non-zero
    double tilt;             // radians
    double zero[2];
    double engine40;
    double origin[3];
    double cosTilt;
    double sinTilt;
    double engine88;
    uint8_t separateYScale;
};
static_assert(sizeof(PagePlacement) == 97, "PagePlacement layout");
static_assert(offsetof(PagePlacement, origin) == 48, "PagePlacement layout");
static_assert(offsetof(PagePlacement, separateYScale) == 96, "PagePlacement layout");

// A page 1..256 as a whole.
struct PageRecord {
    int32_t engine0;
    int32_t externalReference;   // 1: the page shows a referenced drawing file
    int32_t referenceChanged;
    int32_t pageKind;
    int32_t geodetic;
    int32_t parentPage;          // 0: placed on the model page
    int32_t pageNumber;
    PageInfo info;
    char shortFormatTag[5];
    uint8_t engineTail[260];
    PagePlacement placement;
    PagePlacement absolutePlacement;   // combined with the parents' placements
};
static_assert(offsetof(PageRecord, externalReference) == 4, "PageRecord layout");
static_assert(offsetof(PageRecord, parentPage) == 20, "PageRecord layout");
static_assert(offsetof(PageRecord, pageNumber) == 24, "PageRecord layout");
static_assert(offsetof(PageRecord, info) == 28, "PageRecord layout");
static_assert(offsetof(PageRecord, shortFormatTag) == 28 + sizeof(PageInfo), "PageRecord layout");
static_assert(sizeof(PageRecord) == 106349 + kLayerCount * (sizeof(char*) - 4), "PageRecord layout");

// The page-0 view transform kept in the database block.
struct Page0Transform {
    int32_t on;
    double scale;
    uint8_t engine8[8];
    double tilt;                 // radians
    uint8_t engine28[24];
    double origin[3];
    double cosTilt;
    double sinTilt;
    uint8_t engine92[9];
};
static_assert(sizeof(Page0Transform) == 101, "Page0Transform layout");

// The database block: allocated zero-filled by its owner; its address is the
// handle of every database call.
struct DrawingDb {
    INT_PTR viewRecord;                 // the view record while a file is loaded or saved; a load clears it
    kelvora_engine::Database* engine;   // the engine's own state; 0 until created
    ElementRecord* firstElement;        // head of the element chain (next at ElementRecord::next)
    INT_PTR* attach;                    // the engine's attachment record: pointer-sized words, the
                                        // third the memo-data database (0 when none); 0 until created
    HBITMAP previewBitmap;              // 176 x 126 preview picture, or 0
    uint8_t engine40[16];
    RasterHeader* raster;               // the raster attachment record, or 0
    int32_t highlightPresent;           // the host writes 1 when it highlights
    uint8_t engine68[8];
    UndoRecord* undoOldest;
    UndoRecord* undoCurrent;            // newest applied record; 0 = everything undone
    uint8_t engine92[12];
    PageInfo* pageInfo0;                // page 0's information block, or 0
    PageState pageState;
    uint8_t engine308[4];
    Page0Transform page0;
};
static_assert(offsetof(DrawingDb, pageState) + sizeof(PageState) + 4 ==
              offsetof(DrawingDb, page0), "DrawingDb layout");
static_assert(sizeof(DrawingDb) == offsetof(DrawingDb, page0) + 101, "DrawingDb layout");

#pragma pack(pop)

// Bit helpers for the masks above.
inline bool TestLayerBit(const uint16_t* mask, int n) { return (mask[n >> 4] >> (n & 15)) & 1; }
inline void SetLayerBit(uint16_t* mask, int n, bool on)
{
    if (on) mask[n >> 4] |= uint16_t(1u << (n & 15)); else mask[n >> 4] &= uint16_t(~(1u << (n & 15)));
}
inline bool TestPageBit(const uint32_t* mask, int p) { return (mask[p >> 5] >> (p & 31)) & 1; }
inline void SetPageBit(uint32_t* mask, int p, bool on)
{
    if (on) mask[p >> 5] |= 1u << (p & 31); else mask[p >> 5] &= ~(1u << (p & 31));
}
