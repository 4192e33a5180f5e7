/*
 * Tests of pages, layers and page information. Pages are numbered 0 to 256; page 0 exists from
 * creation and is neither added again nor counted, and a page may name a parent page, which sets
 * its level. Layer names are stored per page and layer, copied into the engine and cut to
 * kLayerNameSize - 1 characters, and whole layer blocks can move from one database to another. The
 * database information of page 0 is read and written as one block, and the default style tables
 * come from MzioStyleGet.
 */
#include <cmath>
#include "tests/engine/EngineFixture.h"

#include <vector>

using namespace enginetest;

TEST(EnginePages, BoundsAndWalk)
{
    Db db;
    EXPECT_EQ(1, MZioChkPage(0, &db));   // page 0 always exists
    struct Case {
        int page;
        int addResult;
    } cases[] = {{0, 0}, {1, 1}, {256, 1}, {257, 0}, {-1, 0}, {7, 1}, {7, 0}};
    for (const Case& c : cases) EXPECT_EQ(c.addResult, MZioAddPage(c.page, nullptr, &db)) << c.page;
    EXPECT_EQ(3, MZioGetPageCount(&db));
    std::vector<int> walk;
    // Each call takes the number of the last page seen and returns the next larger page, 0 when
    // there is none, so starting from 0 leaves page 0 out of the walk.
    for (int p = MZioGetNextPage(0, nullptr, &db); p; p = MZioGetNextPage(p, nullptr, &db)) walk.push_back(p);
    EXPECT_EQ((std::vector<int>{1, 7, 256}), walk);

    // Pages deleted and added during a walk: the walk goes on from the number.
    std::vector<int> seen;
    for (int p = MZioGetNextPage(0, nullptr, &db); p; p = MZioGetNextPage(p, nullptr, &db)) {
        seen.push_back(p);
        // While the walk stands on page 1, page 7 goes and page 100 comes; since the next step
        // searches from the number 1, it finds 100 and never sees 7.
        if (p == 1) {
            MZioDelPage(7, &db);
            MZioAddPage(100, nullptr, &db);
        }
    }
    EXPECT_EQ((std::vector<int>{1, 100, 256}), seen);
    EXPECT_EQ(nullptr, MZioGetDbInfoPtr(7, &db));
    EXPECT_NE(nullptr, MZioGetDbInfoPtr(100, &db));
    EXPECT_EQ(0, MZioGetPage(0, nullptr, &db));
}

TEST(EnginePages, RecordRoundTripAndLevels)
{
    Db db;
    ASSERT_EQ(1, MZioAddPage(2, nullptr, &db));
    ASSERT_EQ(1, MZioAddPage(3, nullptr, &db));
    // The page record is large, so it goes on the heap; GetPage fills it and ChgPage writes it
    // back.
    auto rec = std::make_unique<PageRecord>();
    ASSERT_EQ(1, MZioGetPage(3, rec.get(), &db));
    EXPECT_EQ(3, rec->pageNumber);
    rec->parentPage = 2;
    rec->externalReference = 1;
    std::strcpy(rec->info.drawing.drawingName, "second floor");
    std::strcpy(rec->info.drawing.formatTag, "CW2");
    rec->placement.scaleX = 0.5;
    ASSERT_EQ(1, MZioChgPage(3, rec.get(), &db));
    PageRecord* live = MZioGetPtPage(3, &db);
    ASSERT_NE(nullptr, live);
    EXPECT_STREQ("second floor", live->info.drawing.drawingName);
    // The format tag written into info is also held, in its first three bytes, in shortFormatTag.
    EXPECT_EQ(0, std::memcmp("CW2", live->shortFormatTag, 3));
    EXPECT_EQ(&live->info, MZioGetDbInfoPtr(3, &db));
    // Levels follow the parent links: page 0 is 0, page 2 has no parent and is 1, and page 3 under
    // page 2 is 2.
    EXPECT_EQ(2, MZioGetPageLv(3, &db));
    EXPECT_EQ(1, MZioGetPageLv(2, &db));
    EXPECT_EQ(0, MZioGetPageLv(0, &db));
    // Starting after 0 the first child of page 2 is 3; starting after 3 there is none and the
    // result is 0.
    EXPECT_EQ(3, MZioGetDownNextPage(2, 0, &db));
    EXPECT_EQ(0, MZioGetDownNextPage(2, 3, &db));
    // Deleting the parent lifts the child to the model page; elements of a deleted page go.
    ElementRecord onPage = Line(0, 0, 1, 1, 0, 2);
    ASSERT_NE(nullptr, MZioAppendElement(&onPage, &db));
    // Deleting page 2 moves page 3 up to level 1 and removes the one element on page 2, which
    // leaves a count of 0.
    EXPECT_EQ(1, MZioDelPage(2, &db));
    EXPECT_EQ(1, MZioGetPageLv(3, &db));
    EXPECT_EQ(0, MZioGetElmNum(&db));
}

TEST(EngineLayers, NamesBoundsAndForeignPointers)
{
    Db db, other;
    char name[kLayerNameSize];
    struct Case {
        int page, layer;
        int result;
    } cases[] = {{0, 0, 1}, {0, 1023, 1}, {0, 1024, 0}, {0, -1, 0}, {5, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, MZioSetLayerName(c.page, c.layer, "壁", &db)) << c.layer;
        EXPECT_EQ(c.result, MZioGetLayerName(c.page, c.layer, 1, name, &db)) << c.layer;
        if (c.result) { EXPECT_STREQ("壁", name); }
    }
    // A name of 300 bytes is cut to 256.
    std::string longName(300, 'n');
    EXPECT_EQ(1, MZioSetLayerName(0, 2, longName.c_str(), &db));
    MZioGetLayerName(0, 2, 1, name, &db);
    EXPECT_EQ(size_t(kLayerNameSize - 1), std::strlen(name));

    // A layer block copied from another database: names are copied, not shared.
    MZioSetLayerName(0, 5, "duct", &other);
    auto block = std::make_unique<PageLayerBlock>();
    ASSERT_EQ(1, MZioGetLayerInfo(0, block.get(), &other));
    SetLayerBit(block->lockMask, 5, true);
    block->inputLayer = 5;
    ASSERT_EQ(1, MZioSetLayerInfo(0, block.get(), &db));
    PageInfo* info = MZioGetDbInfoPtr(0, &db);
    EXPECT_EQ(5, info->layers.inputLayer);
    EXPECT_TRUE(TestLayerBit(info->layers.lockMask, 5));
    ASSERT_NE(nullptr, info->layers.layerNames[5]);
    EXPECT_STREQ("duct", info->layers.layerNames[5]);
    // The pointers differ because SetLayerInfo copied the name text instead of taking over other's
    // pointer, so deleting other leaves the name intact.
    EXPECT_NE(block->layerNames[5], info->layers.layerNames[5]);
    MZioDeleteDB(&other);   // the other database's names go away; ours stay
    EXPECT_STREQ("duct", info->layers.layerNames[5]);

    // A stale pointer (a block restored from an old copy) does not replace a name.
    block->layerNames[5] = reinterpret_cast<char*>(0x1234);
    ASSERT_EQ(1, MZioSetLayerInfo(0, block.get(), &db));
    EXPECT_STREQ("duct", info->layers.layerNames[5]);
    MZioGetLayerName(0, 5, 1, name, &db);
    EXPECT_STREQ("duct", name);
}

TEST(EngineInfo, GetAndSetWholeBlock)
{
    Db db;
    auto info = std::make_unique<PageInfo>();
    ASSERT_EQ(1, MZioGetDBInfo(info.get(), &db));
    // pageInfo0 in the block is the record GetDbInfoPtr gives for page 0, and GetDBInfo copies it
    // into the caller's block.
    EXPECT_EQ(db.block.pageInfo0, MZioGetDbInfoPtr(0, &db));
    EXPECT_GT(info->drawing.paperWidth, 0);
    std::strcpy(info->drawing.drawingName, "設備図");
    info->drawing.scale = 0.01;
    info->colors[3].red = 12;
    // The whole block is written back, so drawing name, scale and colour table entries change in
    // one call.
    ASSERT_EQ(1, MZioSetDBInfo(info.get(), &db));
    EXPECT_STREQ("設備図", db.block.pageInfo0->drawing.drawingName);
    EXPECT_DOUBLE_EQ(0.01, db.block.pageInfo0->drawing.scale);
    EXPECT_EQ(12, db.block.pageInfo0->colors[3].red);
    // The default style tables.
    std::vector<ColorRecord> colors(kColorCount);
    // The default colour table has red 255 at index 2, pen widths start above 0, and selector 9 is
    // refused with 0.
    EXPECT_EQ(1, MzioStyleGet(STYLE_COLORS, colors.data()));
    EXPECT_EQ(255, colors[2].red);
    double widths[kPenWidthCount];
    EXPECT_EQ(1, MzioStyleGet(STYLE_PEN_WIDTHS, widths));
    EXPECT_GT(widths[0], 0);
    EXPECT_EQ(0, MzioStyleGet(9, widths));
}
