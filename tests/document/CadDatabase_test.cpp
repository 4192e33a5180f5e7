/*
 * Checks CCadDatabase::Create: how it limits the default pen values, what it puts in a new record,
 * how it numbers untitled drawings, that it copies the text defaults, and that calling it again
 * gives an empty database. Further cases cover deleting records that share a database,
 * FreeRasterHeader, and the view slot accessors that follow curSlot.
 */
#include "common/TestCommon.h"

#include <cstring>

#include "document/CadDatabase.h"
#include "document/RasterHeader.h"
#include "engine/EngineDb.h"

namespace {

// A pen input paired with the color, line type and three attributes Create is expected to keep.
struct PenCase {
    PenDefaults pen;
    int color, lineType, attr0, attr1, attr2;
};

TEST(CadDatabaseTest, DefaultAttributesAreLimitedToTheirRanges) {
    // The cases show the ranges kept: color 0 to 256, with anything outside replaced by 4; line
    // type 0 to 31, otherwise 0; each attribute 0 to 15, otherwise 0.
    const PenCase cases[] = {
        {{257, 3, {1, 2, 3}}, 4, 3, 1, 2, 3},
        {{-1, 31, {15, 0, 7}}, 4, 31, 15, 0, 7},
        {{256, 32, {16, -1, 15}}, 256, 0, 0, 0, 15},
        {{0, -5, {0, 0, 99}}, 0, 0, 0, 0, 0},
    };
    for (const PenCase& c : cases) {
        CCadDatabase db;
        // Create returns 0 on success.
        ASSERT_EQ(db.Create(0, nullptr, nullptr, nullptr, nullptr, &c.pen), 0);
        EXPECT_EQ(db.defColor, c.color);
        EXPECT_EQ(db.defLineType, c.lineType);
        EXPECT_EQ(db.defAttr[0], c.attr0);
        EXPECT_EQ(db.defAttr[1], c.attr1);
        EXPECT_EQ(db.defAttr[2], c.attr2);
    }
}

TEST(CadDatabaseTest, CreateWithoutArgumentsSetsUpTheRecord) {
    CCadDatabase db;
    ASSERT_EQ(db.Create(0, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(db.defColor, 4);
    EXPECT_EQ(db.defLineType, 0);
    EXPECT_EQ(db.untitledNo, 0);
    EXPECT_EQ(db.drawingId, 0);
    EXPECT_EQ(db.viewNo, 1);
    EXPECT_EQ(db.displayMode, 3);
    EXPECT_EQ(db.curSlot, 0);
    EXPECT_DOUBLE_EQ(db.slot0.scale, 1.0);
    EXPECT_DOUBLE_EQ(db.slot2.scale, 1.0);
    EXPECT_STREQ(db.path, "");
    ASSERT_NE(db.pDb, nullptr);
    ASSERT_NE(db.hDbBlock, nullptr);
    // Every word of both layer masks starts with all 16 bits set.
    for (int i = 0; i < kLayerMaskWords; ++i) {
        EXPECT_EQ(db.layerMaskA[i], 0xFFFF);
        EXPECT_EQ(db.layerMaskB[i], 0xFFFF);
    }
    // Page 0 is both displayed and detectable in a new database.
    EXPECT_TRUE(TestPageBit(db.pDb->pageState.pageDisplayMask, 0));
    EXPECT_TRUE(TestPageBit(db.pDb->pageState.pageDetectMask, 0));
    EXPECT_EQ(MZioGetElmNum(db.pDb), 0);
}

TEST(CadDatabaseTest, NumberingTakesTheNextUntitledNumberAndTheDrawingId) {
    const int counter = 5, id = 42;
    CCadDatabase numbered, plain;
    numbered.Create(1, &id, &counter, nullptr, nullptr, nullptr);
    plain.Create(0, &id, &counter, nullptr, nullptr, nullptr);
    // Only with the first argument set does the record take counter + 1 (5 becomes 6); the drawing
    // id is copied either way and the counter is left at 5.
    EXPECT_EQ(numbered.untitledNo, 6);
    EXPECT_EQ(plain.untitledNo, 0);
    EXPECT_EQ(numbered.drawingId, 42);
    EXPECT_EQ(counter, 5);
}

TEST(CadDatabaseTest, TextDefaultsAreCopied) {
    TextDefaults text = {};
    strcpy(text.fontName, "ＭＳ 明朝");
    text.height = 3.5;
    text.color = 7;
    CCadDatabase db;
    db.Create(0, nullptr, nullptr, nullptr, &text, nullptr);
    EXPECT_STREQ(db.text.fontName, "ＭＳ 明朝");
    EXPECT_DOUBLE_EQ(db.text.height, 3.5);
    EXPECT_EQ(db.text.color, 7);
}

TEST(CadDatabaseTest, CreateAgainReplacesTheDatabase) {
    CCadDatabase db;
    db.Create(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    // A minimal line element, enough to give the database a count of 1.
    ElementRecord line = {};
    line.type = ELT_LINE;
    line.style.color = 1;
    line.line.x2 = 10.0;
    ASSERT_NE(MZioAppendElement(&line, db.pDb), nullptr);
    ASSERT_EQ(MZioGetElmNum(db.pDb), 1);
    ASSERT_EQ(db.Create(0, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    // The second Create leaves a database with no elements.
    EXPECT_EQ(MZioGetElmNum(db.pDb), 0);
}

// Two records point at one database. Deleting the first with shared set leaves the database
// usable; the owner, once shared is cleared, releases it.
TEST(CadDatabaseTest, ASharedRecordLeavesTheDatabaseToTheLastView) {
    auto* owner = new CCadDatabase();
    owner->Create(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    auto* second = new CCadDatabase();
    second->hDbBlock = owner->hDbBlock;
    second->pDb = owner->pDb;
    second->shared = 1;
    owner->shared = 1;
    delete second;  // shared: the database stays
    ElementRecord line = {};
    line.type = ELT_LINE;
    line.line.x2 = 1.0;
    EXPECT_NE(MZioAppendElement(&line, owner->pDb), nullptr);
    EXPECT_EQ(MZioGetElmNum(owner->pDb), 1);
    owner->shared = 0;
    delete owner;  // the last view releases it
}

TEST(CadDatabaseTest, ReleaseFreesTheRasterHeaderAndItsBlocks) {
    CCadDatabase db;
    db.Create(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The header is in moveable global memory, locked to fill it in, and carries two 64-byte
    // blocks and an 8 by 8 bitmap.
    HGLOBAL headerMem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(RasterHeader));
    auto* header = static_cast<RasterHeader*>(GlobalLock(headerMem));
    ASSERT_NE(header, nullptr);
    header->tiffCopy = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 64);
    header->image = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 64);
    header->bitmap = CreateBitmap(8, 8, 1, 1, nullptr);
    HBITMAP bitmap = header->bitmap;
    db.pDb->raster = header;
    FreeRasterHeader(db.pDb);
    EXPECT_EQ(db.pDb->raster, nullptr);
    // After FreeRasterHeader, the pointer is cleared, the bitmap handle has no object type, and
    // the header's memory handle is no longer valid.
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    EXPECT_EQ(GlobalFlags(headerMem), static_cast<UINT>(GMEM_INVALID_HANDLE));
}

TEST(CadDatabaseTest, SlotAccessorsFollowTheCurrentSlot) {
    CCadDatabase db;
    db.Create(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    for (int slot = 0; slot < 3; ++slot) {
        db.curSlot = slot;
        // CurrentViewSlot yields the slot chosen by curSlot and is assigned through;
        // SaveCurrentViewSlot copies it to that slot's previous copy, which GetPrevViewSlot reads
        // back.
        CurrentViewSlot(&db) = ViewSlot{1.0 + slot, 2.0, 3.0};
        SaveCurrentViewSlot(&db);
        EXPECT_DOUBLE_EQ(GetPrevViewSlot(&db, slot).ox, 1.0 + slot);
    }
    // Each slot keeps the ox written while it was current: 1, 2 and 3.
    EXPECT_DOUBLE_EQ(db.slot0.ox, 1.0);
    EXPECT_DOUBLE_EQ(db.slot1.ox, 2.0);
    EXPECT_DOUBLE_EQ(db.slot2.ox, 3.0);
    EXPECT_DOUBLE_EQ(db.prevSlot2.ox, 3.0);
}

}  // namespace
