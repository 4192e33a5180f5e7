/*
 * Round trips drawings through the engine's file writers and readers, and checks that damaged,
 * hostile or half-written files never change a database. Dump turns a whole database into one byte
 * string, with pointer fields blanked and the data they point to appended, so two databases
 * compare as strings. FillDrawing builds a database that gives every part of the file something to
 * hold, and Saved writes it and checks the flags. Crc and Reseal recompute the checksums the file
 * carries, so an edited file passes the seal and only its content is wrong.
 */
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/EngineFixture.h"
#include "engine/db/SaveSeam.h"

using namespace enginetest;

namespace {

// Appends one element, then its direct members recursively. The fixed part is copied with its
// pointer fields set to null, so no address enters the string. The data they point to is appended
// after it instead: the text, the locked box block of dataSize bytes and the raster pixels of
// pixelSize bytes. The tag string, tag 210 and the 256 user data bytes follow, then the members
// between "m<count>{" and "}".
void PutElementDump(std::string& s, ElementRecord* e)
{
    ElementRecord copy;
    std::memcpy(&copy, e, kElementDataSize);
    if (copy.type == ELT_TEXT) copy.text.string = nullptr;
    if (copy.type == ELT_BOX) copy.box.data = nullptr;
    if (copy.type == ELT_RASTER) copy.raster.compressed = copy.raster.pixels = nullptr;
    s.append(reinterpret_cast<const char*>(&copy), kElementDataSize);
    if (e->type == ELT_TEXT && e->text.string) s += e->text.string;
    if (e->type == ELT_BOX && e->box.data) {
        s.append(static_cast<const char*>(GlobalLock(e->box.data)), e->box.dataSize);
        GlobalUnlock(e->box.data);
    }
    if (e->type == ELT_RASTER && e->raster.pixels) s.append(static_cast<const char*>(e->raster.pixels), e->raster.pixelSize);
    char tag[kTagTextSize];
    if (MZioGetTagString(e, tag)) s += tag;
    s += std::to_string(MZioGetTag(e, 210));
    unsigned char user[256];
    if (MZioGet256UserData(e, user)) s.append(reinterpret_cast<char*>(user), 256);
    s += "m" + std::to_string(e->memberCount) + "{";
    // pending counts the chain entries still left in this group. The chain also runs through
    // nested members, so each group met adds its own memberCount. For FillDrawing's group (line,
    // nested group with one line, line), pending goes 3, 2, 2 (1 plus the nested 1), 1, 0. Only
    // entries whose groupHeader is e are dumped here; the nested line is dumped by the nested
    // group's own call.
    int pending = e->memberCount;
    for (ElementRecord* m = e->member; m && pending > 0; m = m->member) {
        --pending;
        if (IsGroupType(m->type)) pending += m->memberCount;
        if (m->groupHeader == e) PutElementDump(s, m);
    }
    s += "}";
}

// Everything a drawing holds, as bytes, without the addresses.
std::string Dump(DrawingDb* db)
{
    std::string s;
    auto info = std::make_unique<PageInfo>();
    MZioGetDBInfo(info.get(), db);
    // The name array inside PageInfo is zeroed. Each non-empty layer name is appended with its
    // index instead, so names compare as MZioGetLayerName reads them.
    std::memset(info->layers.layerNames, 0, sizeof info->layers.layerNames);
    s.append(reinterpret_cast<const char*>(info.get()), sizeof(PageInfo));
    char name[kLayerNameSize];
    for (int l = 0; l < kLayerCount; ++l)
        if (MZioGetLayerName(0, l, 1, name, db) && *name) s += std::to_string(l) + name;
    auto rec = std::make_unique<PageRecord>();
    // Page records get the same treatment. A 0 passed to MZioGetNextPage starts the walk, and a 0
    // result ends it.
    for (int p = MZioGetNextPage(0, rec.get(), db); p; p = MZioGetNextPage(p, rec.get(), db)) {
        std::memset(rec->info.layers.layerNames, 0, sizeof rec->info.layers.layerNames);
        s.append(reinterpret_cast<const char*>(rec.get()), sizeof(PageRecord));
        for (int l = 0; l < kLayerCount; ++l)
            if (MZioGetLayerName(p, l, 1, name, db) && *name) s += std::to_string(l) + name;
    }
    // Page state and page 0 live in the block itself and are appended raw.
    s.append(reinterpret_cast<const char*>(&db->pageState), sizeof db->pageState);
    s.append(reinterpret_cast<const char*>(&db->page0), sizeof db->page0);
    // Elements go in list order, each followed by the figure group header it refers to when
    // MZioGetFgroupHeaderIdx finds one.
    for (ElementRecord* e = db->firstElement; e; e = e->next) {
        PutElementDump(s, e);
        if (ElementRecord* h = MZioGetFgroupHeaderIdx(e, db)) PutElementDump(s, h);
    }
    return s;
}

// One element of every type, pages, layers, a figure group and extras.
void FillDrawing(DrawingDb* db)
{
    // A drawing name and scale, a named and locked layer 7, and page 3 with its own layer name and
    // display bit. Together with the page 0 settings, these give the header and page records bytes
    // that differ from a new drawing.
    std::strcpy(db->pageInfo0->drawing.drawingName, "空調設備図");
    db->pageInfo0->drawing.scale = 0.02;
    MZioSetLayerName(0, 7, "ダクト", db);
    SetLayerBit(db->pageInfo0->layers.lockMask, 7, true);
    MZioAddPage(3, nullptr, db);
    MZioSetLayerName(3, 1, "page three", db);
    SetPageBit(db->pageState.pageDisplayMask, 3, true);
    db->page0.on = 1;
    db->page0.scale = 2;

    std::vector<ElementRecord> recs = {Line(0, 0, 10, 10, 7), Point(1, 2), Circle(3, 3, 1),
                                       Arc(4, 4, 2, 0.5, 1.5), Text(5, 5, "吹出口 A-1")};
    ElementRecord r;
    r = Record(ELT_ELLIPSE); r.ellipse.cx = 1; r.ellipse.ax = 3; r.ellipse.ratio = 0.5; recs.push_back(r);
    r = Record(ELT_ELLIPTIC_ARC); r.earc.cx = 1; r.earc.ax = 3; r.earc.ratio = 0.5; r.earc.endAngle = 2; recs.push_back(r);
    r = Record(ELT_THREE_POINT); r.tri.x2 = 1; r.tri.y3 = 2; recs.push_back(r);
    r = Record(ELT_FRAME); r.frame.x2 = 420; r.frame.y2 = 297; r.frame.scale = 1; recs.push_back(r);
    // The box sits on page 3 and carries a five-byte global memory block.
    r = Record(ELT_BOX); r.box.x2 = 5; r.box.y2 = 5; r.page = 3;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 5);
    std::memcpy(GlobalLock(block), "block", 5);
    GlobalUnlock(block);
    r.box.data = block; r.box.dataSize = 5; recs.push_back(r);
    std::memset(&r, 0, sizeof r);
    std::vector<uint8_t> pixels(300, 0x5A);
    r.type = ELT_RASTER; r.raster.width = 10; r.raster.height = 10; r.raster.pixels = pixels.data();
    r.raster.pixelSize = 300; r.raster.pixelWidth = 10; r.raster.pixelHeight = 10; recs.push_back(r);
    r = Record(ElementType(99)); recs.push_back(r);   // a type this engine does not know travels unchanged
    // ASSERT_NE in a void helper returns only from FillDrawing; the calling test carries on.
    for (ElementRecord& rec : recs) ASSERT_NE(nullptr, MZioAppendElement(&rec, db));
    GlobalFree(block);

    // One group holds a line, a nested group with its own line, and a second line; a separate
    // group of type ELT_GROUP3 holds one line. The group's first line gets tag 210 and a tag
    // string, and the group gets 256 user bytes counting down from 255.
    r = Record(ELT_GROUP2);
    ElementRecord* group = MZioAppendElement(&r, db);
    ElementRecord l = Line(1, 1, 2, 2);
    ElementRecord* member = MZioAppendMemberElement(&l, group, db);
    ElementRecord* nested = MZioAppendMemberElement(&r, group, db);
    MZioAppendMemberElement(&l, nested, db);
    MZioAppendMemberElement(&l, group, db);
    r.type = ELT_GROUP3;
    MZioAppendMemberElement(&l, MZioAppendElement(&r, db), db);
    MZioSetTag(member, 210, 1);
    MZioSetTagString(member, "OKAVI20000");
    unsigned char user[256];
    for (int i = 0; i < 256; ++i) user[i] = uint8_t(255 - i);
    MZioSet256UserData(group, user);

    // A figure group: a header with one line member, and a reference placed at x 50 with scale 1.
    std::memset(&r, 0, sizeof r);
    r.header.baseX = 1;
    ElementRecord* header = MZioCreateFgroupHead(&r, db);
    MZioAppendMemberElement(&l, header, db);
    std::memset(&r, 0, sizeof r);
    r.ref.scale = 1; r.ref.x = 50;
    MZioAppendFgroup(header, &r, db);
}

std::string Saved(DrawingDb* db, const testutil::TempDir& dir, const char* name)
{
    // flags starts at -1, so reading 0 afterwards shows the save wrote it.
    int flags = -1;
    const std::string path = dir.File(name);
    EXPECT_EQ(1, MZioSaveFileOfCWX(path.c_str(), db, &flags));
    EXPECT_EQ(0, flags);
    return path;
}

}  // namespace

TEST(EngineFiles, SaveThenLoadGivesTheSameDrawing)
{
    testutil::TempDir dir;
    Db db;
    FillDrawing(&db.block);
    const std::string before = Dump(&db.block);
    const std::string path = Saved(&db.block, dir, "a.tcf");

    // A zeroed, never created block: the load creates it.
    DrawingDb loaded;
    std::memset(&loaded, 0, sizeof loaded);
    loaded.viewRecord = 0x1234;   // set by a caller that loads into a window
    int flags = 12345;
    ASSERT_EQ(1, MZioLoadFileOfCWX(path.c_str(), &loaded, &flags));
    EXPECT_EQ(0, flags);   // rewritten on success
    EXPECT_EQ(0, loaded.viewRecord);   // no view comes from the file: the caller fits the drawing
    EXPECT_EQ(before, Dump(&loaded));
    EXPECT_EQ(MZioGetElmNum(&db), MZioGetElmNum(&loaded));
    // The same through the other writer and reader.
    const std::string path2 = dir.File("a.otcf");
    ASSERT_EQ(1, MZioSaveFileOfCWU(path2.c_str(), &loaded, &flags));
    Db again;
    ASSERT_EQ(1, MZioLoadFileOfCWU(path2.c_str(), &again, &flags));
    EXPECT_EQ(before, Dump(&again));
    // loaded is a bare DrawingDb rather than a Db, so it is deleted here explicitly.
    MZioDeleteDB(&loaded);
}

TEST(EngineFiles, InfoLoadGivesHeaderPreviewAndPageZero)
{
    testutil::TempDir dir;
    Db db;
    FillDrawing(&db.block);
    // A 176 x 126 bitmap is filled red, then deselected from its memory DC before it becomes the
    // preview.
    HDC screen = GetDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 176, 126);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT rc{0, 0, 176, 126};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(mem, &rc, red);
    DeleteObject(red);
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    db.block.previewBitmap = bmp;
    const std::string path = Saved(&db.block, dir, "info.tcf");
    // The handle is taken off the block before it is deleted, so the database holds no deleted
    // handle.
    db.block.previewBitmap = nullptr;
    DeleteObject(bmp);

    DrawingDb info;
    std::memset(&info, 0, sizeof info);
    int flags = 1;
    // The info load fills the header and the preview but no elements, so the element count stays
    // 0.
    ASSERT_EQ(1, MZioLoadInfoOfCWX(path.c_str(), &info, &flags));
    ASSERT_NE(nullptr, info.pageInfo0);
    EXPECT_STREQ("空調設備図", info.pageInfo0->drawing.drawingName);
    EXPECT_EQ(0, MZioGetElmNum(&info));
    ASSERT_NE(nullptr, info.previewBitmap);
    BITMAP bm{};
    GetObjectA(info.previewBitmap, sizeof bm, &bm);
    EXPECT_EQ(176, bm.bmWidth);
    EXPECT_EQ(126, bm.bmHeight);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ prev = SelectObject(dc, info.previewBitmap);
    // A red pixel shows the preview's contents came back, not only its size.
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(dc, 10, 10));
    SelectObject(dc, prev);
    DeleteDC(dc);
    // The host deletes the bitmap itself before the database; nothing is deleted twice.
    DeleteObject(info.previewBitmap);
    EXPECT_EQ(1, MZioDeleteDB(&info));
}

TEST(EngineFiles, DamagedFilesAreRefusedWholeAndLeaveTheDatabaseAlone)
{
    testutil::TempDir dir;
    Db db;
    FillDrawing(&db.block);
    const std::string good = testutil::ReadFileBytes(Saved(&db.block, dir, "good.tcf"));
    ASSERT_GT(good.size(), 1000u);

    Db target;
    ElementRecord keep = Line(9, 9, 8, 8);
    MZioAppendElement(&keep, &target);
    const std::string targetBefore = Dump(&target.block);
    const std::string bad = dir.File("bad.tcf");

    // Each refusal must return 0, set at least one flag and no flag outside the load error bits,
    // and leave target's dump unchanged. A damaged file is refused whole.
    auto refused = [&](const std::string& bytes, const std::string& what) {
        ASSERT_TRUE(testutil::WriteFileBytes(bad, bytes));
        int flags = 0;
        EXPECT_EQ(0, MZioLoadFileOfCWX(bad.c_str(), &target, &flags)) << what;
        EXPECT_NE(0, flags) << what;
        EXPECT_EQ(0, flags & ~(LOAD_NEWER_VERSION | LOAD_DAMAGED_ELEMENTS | LOAD_NOT_A_DRAWING | LOAD_DAMAGED_INFO |
                               LOAD_DAMAGED_GROUPS | LOAD_OUT_OF_MEMORY | LOAD_UNKNOWN_COMPRESSION |
                               LOAD_UNKNOWN_FORMAT))
            << what;
        EXPECT_EQ(targetBefore, Dump(&target.block)) << what;
    };

    // Truncations at a fixed set of points, and bit flips at fixed pseudo-random places.
    std::mt19937 rng(20261212);
    // The cuts fall at the start, inside and at the end of the 64-byte header, half way through,
    // and one byte short.
    for (size_t cut : {size_t(0), size_t(7), size_t(63), size_t(64), size_t(100), good.size() / 2, good.size() - 1})
        refused(good.substr(0, cut), "cut at " + std::to_string(cut));
    for (int i = 0; i < 150; ++i) {
        std::string flipped = good;
        // Each flip toggles one bit of one byte. The seeded generator picks the same 150 places on
        // every run.
        size_t at = rng() % flipped.size();
        flipped[at] = char(flipped[at] ^ (1 << (rng() % 8)));
        refused(flipped, "flip at " + std::to_string(at));
    }
    // Not a drawing at all, and trailing garbage.
    refused("hello, this is no drawing", "text");
    // The header stores the file's length at byte 24, so one byte too many is damage as well.
    refused(good + "x", "trailing byte");

    // Flags by kind of damage.
    struct Case {
        std::string bytes;
        int flag;
    } cases[] = {
        {"KVDRAWNX" + good.substr(8), LOAD_NOT_A_DRAWING},
        {good.substr(0, 40), LOAD_NOT_A_DRAWING},
        // The reserved header bytes, which no checksum covers (found by the fuzz driver).
        {good.substr(0, 36) + char(4) + good.substr(37), LOAD_UNKNOWN_FORMAT},
        {good.substr(0, 63) + char(0x80) + good.substr(64), LOAD_UNKNOWN_FORMAT},
    };
    // Here flags must equal the single flag exactly, not merely contain it.
    for (const Case& c : cases) {
        ASSERT_TRUE(testutil::WriteFileBytes(bad, c.bytes));
        int flags = 0;
        EXPECT_EQ(0, MZioLoadFileOfCWX(bad.c_str(), &target, &flags));
        EXPECT_EQ(c.flag, flags);
    }
    // A missing file.
    int flags = 0;
    // A file that cannot be opened is reported as not a drawing.
    EXPECT_EQ(0, MZioLoadFileOfCWX(dir.File("missing.tcf").c_str(), &target, &flags));
    EXPECT_EQ(LOAD_NOT_A_DRAWING, flags);
}

namespace {

// A bitwise reflected CRC-32 over n bytes of s starting at from. The register starts at all ones
// and is inverted at the end.
uint32_t Crc(const std::string& s, size_t from, size_t n)
{
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < from + n; ++i) {
        c ^= uint8_t(s[i]);
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// Re-seals a file after an edit so that only the content is hostile.
void Reseal(std::string& f)
{
    // Sections start at byte 64. Each has a 20-byte head with the payload length as 8 bytes at +8
    // and the payload's CRC at +16. The walk stops at a length that runs past the file, so such a
    // section is left unsealed rather than read out of range.
    size_t o = 64;
    while (o + 20 <= f.size()) {
        uint64_t n;
        std::memcpy(&n, &f[o + 8], 8);
        if (n > f.size() - o - 20) break;
        uint32_t c = Crc(f, o + 20, size_t(n));
        std::memcpy(&f[o + 16], &c, 4);
        o += 20 + size_t(n);
    }
    // The file length goes to byte 24, then the CRC of bytes 0 to 31 goes to byte 32. The header
    // seal comes last because it covers the length.
    uint64_t len = f.size();
    std::memcpy(&f[24], &len, 8);
    uint32_t c = Crc(f, 0, 32);
    std::memcpy(&f[32], &c, 4);
}

}  // namespace

TEST(EngineFiles, HostileButWellSealedFilesAreRefused)
{
    testutil::TempDir dir;
    Db db;
    ElementRecord a = Line(0, 0, 1, 1);
    MZioAppendElement(&a, &db);
    const std::string good = testutil::ReadFileBytes(Saved(&db.block, dir, "h.tcf"));
    const std::string bad = dir.File("hostile.tcf");
    // The element section is the last one; its payload starts with the count.
    size_t elemAt = good.rfind("ELEM");
    ASSERT_NE(std::string::npos, elemAt);
    // The payload starts 20 bytes past the section name, the same head size Reseal steps over.
    const size_t payload = elemAt + 20;

    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
        int flag;
    } cases[] = {
        {"element count far beyond the data", payload, 0x7FFFFFFF, LOAD_DAMAGED_ELEMENTS},
        {"text length beyond the data", payload + 4 + kElementDataSize, 0xFFFFFFF0, LOAD_DAMAGED_ELEMENTS},
        {"page 999", payload + 4 + 7, 999, LOAD_DAMAGED_ELEMENTS},
        {"newer reader version", 12, 99, LOAD_NEWER_VERSION},
        {"compressed section", elemAt + 4, 1, LOAD_UNKNOWN_COMPRESSION},
    };
    // Each case writes 4 bytes at its offset into a fresh copy, reseals it, and loads it into a
    // zeroed block. payload + 4 skips the element count to reach the first record.
    for (const Case& c : cases) {
        std::string f = good;
        std::memcpy(&f[c.offset], &c.value, 4);
        Reseal(f);
        ASSERT_TRUE(testutil::WriteFileBytes(bad, f));
        int flags = 0;
        DrawingDb target;
        std::memset(&target, 0, sizeof target);
        EXPECT_EQ(0, MZioLoadFileOfCWX(bad.c_str(), &target, &flags)) << c.what;
        EXPECT_EQ(c.flag, flags) << c.what;
        EXPECT_EQ(nullptr, target.engine) << c.what;   // the block was never half-filled
    }
    // A newer version is read when the caller accepts it.
    std::string newer = good;
    uint32_t v = 99;
    std::memcpy(&newer[12], &v, 4);
    Reseal(newer);
    ASSERT_TRUE(testutil::WriteFileBytes(bad, newer));
    // Passing LOAD_NEWER_VERSION in flags lets the load accept version 99; flags is cleared to 0
    // on success.
    int flags = LOAD_NEWER_VERSION;
    Db target;
    EXPECT_EQ(1, MZioLoadFileOfCWX(bad.c_str(), &target, &flags));
    EXPECT_EQ(0, flags);
    EXPECT_EQ(1, MZioGetElmNum(&target));
}

TEST(EngineFiles, ASaveThatDiesLeavesThePreviousFile)
{
    testutil::TempDir dir;
    Db db;
    ElementRecord a = Line(0, 0, 1, 1);
    MZioAppendElement(&a, &db);
    const std::string path = Saved(&db.block, dir, "keep.tcf");
    const std::string before = testutil::ReadFileBytes(path);
    for (int i = 0; i < 50; ++i) {
        ElementRecord r = Line(i, i, i + 1, i);
        MZioAppendElement(&r, &db);
    }
    // The point is reset to -1 right after each stopped save, so the check load and the later
    // saves run whole. After every stop the file keeps the bytes of the first save and loads with
    // its single line.
    for (long long point : {0LL, 10LL, 64LL, 5000LL}) {
        kelvora_engine::SetSaveAbortPoint(point);
        int flags = 0;
        EXPECT_EQ(0, MZioSaveFileOfCWX(path.c_str(), &db, &flags)) << point;
        kelvora_engine::SetSaveAbortPoint(-1);
        EXPECT_EQ(before, testutil::ReadFileBytes(path)) << point;
        Db check;
        EXPECT_EQ(1, MZioLoadFileOfCWX(path.c_str(), &check, &flags)) << point;
        EXPECT_EQ(1, MZioGetElmNum(&check));
    }
    // The next whole save replaces it.
    Saved(&db.block, dir, "keep.tcf");
    Db check;
    int flags = 0;
    ASSERT_EQ(1, MZioLoadFileOfCWX(path.c_str(), &check, &flags));
    // 51 is the first line plus the 50 added.
    EXPECT_EQ(51, MZioGetElmNum(&check));
    // A target that cannot be replaced (a folder of that name) fails cleanly.
    const std::string folder = dir.File("folder.tcf");
    CreateDirectoryA(folder.c_str(), nullptr);
    // The save must fail and leave the folder as a folder.
    EXPECT_EQ(0, MZioSaveFileOfCWX(folder.c_str(), &db, &flags));
    EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, GetFileAttributesA(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
}
