/*
 * Tests of the element store of a drawing database: appending, reading, changing and deleting
 * records in the top-level chain, group and figure-group members, user data, tags and tag text,
 * and the attached data blocks of box and raster records. Each test creates its own database
 * through the fixture's Db, builds records with the fixture's shape helpers and checks results
 * against the chain the host walks through next and member pointers. Most engine calls return the
 * engine's own record pointer or 1 on success, and nullptr or 0 on refusal, and the tests check
 * those values.
 */
#include <cmath>
#include "tests/engine/EngineFixture.h"

#include <string>
#include <vector>

using namespace enginetest;

TEST(EngineElements, ReadFirstNextAndInPlace)
{
    Db db;
    // The three records live on the stack; each append hands back a different pointer, the
    // engine's own record, and appends in call order, so a comes first.
    ElementRecord a = Line(0, 0, 1, 0), b = Circle(5, 5, 2), c = Text(1, 1, "ABC");
    ElementRecord* ea = MZioAppendElement(&a, &db);
    ElementRecord* eb = MZioAppendElement(&b, &db);
    ElementRecord* ec = MZioAppendElement(&c, &db);
    ASSERT_TRUE(ea && eb && ec);
    EXPECT_EQ(ea, db.block.firstElement);
    EXPECT_EQ(3, MZioGetElmNum(&db));
    // The engine's count and a walk of next pointers from firstElement must agree, which ties the
    // counter to the real chain.
    EXPECT_EQ(3, ChainLength(&db));

    // Table of read cases: READ_FIRST_OR_THIS with no previous record gives the first element and
    // with one gives that record; READ_NEXT steps along next and gives nullptr after the last.
    // READ_NEXT from nullptr also starts at the head.
    struct Case {
        ElementRecord* previous;
        int mode;
        ElementRecord* expect;
    } cases[] = {
        {nullptr, READ_FIRST_OR_THIS, ea}, {nullptr, READ_NEXT, ea}, {ea, READ_NEXT, eb},
        {eb, READ_NEXT, ec},               {ec, READ_NEXT, nullptr}, {eb, READ_FIRST_OR_THIS, eb},
    };
    for (const Case& k : cases) {
        ElementRecord buf;
        // The buffer is filled with 0xCC so that a read which returns a record without copying it
        // into the buffer shows up in the memcmp below.
        std::memset(&buf, 0xCC, sizeof buf);
        ElementRecord* got = MZioReadElement(k.previous, k.mode, &buf, &db);
        EXPECT_EQ(k.expect, got);
        // Only the first kElementDataSize bytes are compared, the part of the record a read copies
        // into the caller's buffer.
        if (got) { EXPECT_EQ(0, std::memcmp(&buf, got, kElementDataSize)); }
    }
    // Without a buffer the engine's own record comes back; its text is the engine's copy.
    ElementRecord* t = MZioReadElement(ec, READ_FIRST_OR_THIS, nullptr, &db);
    ASSERT_EQ(ec, t);
    EXPECT_STREQ("ABC", t->text.string);
    // The pointers differ because the engine copied the text when it appended, so c's string can
    // go out of scope without harm.
    EXPECT_NE(c.text.string, t->text.string);
}

TEST(EngineElements, RefusesBadRecordsAndForeignAddresses)
{
    Db db, other;
    ElementRecord ok = Line(0, 0, 1, 1);
    ElementRecord* e = MZioAppendElement(&ok, &db);
    ASSERT_NE(nullptr, e);

    // Line's sixth argument is the page: 257 and -1 lie outside the 0 to 256 range that
    // MZioAddPage takes in the page tests.
    ElementRecord badPage = Line(0, 0, 1, 1, 0, 257);
    ElementRecord negPage = Line(0, 0, 1, 1, 0, -1);
    ElementRecord nan = Line(0, std::nan(""), 1, 1);
    ElementRecord huge = Line(0, 0, 1e300, 1);
    // The coordinate limit is set to 1e100 before the appends, so the 1e300 end point of huge is
    // over it and is refused, like the NaN.
    MZioSetMaxCoord(1.0e100);
    for (ElementRecord* r : {&badPage, &negPage, &nan, &huge}) EXPECT_EQ(nullptr, MZioAppendElement(r, &db));
    // Page-kind 1 forces page 0.
    ElementRecord forced = Line(0, 0, 1, 1, 0, 99);
    // With pageKind 1 the page of 99 is ignored and the stored record gets page 0, so the append
    // succeeds although page 99 was never added.
    forced.pageKind = 1;
    ElementRecord* f = MZioAppendElement(&forced, &db);
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(0, f->page);

    // Addresses of another database, inside a record or on the stack are refused.
    EXPECT_EQ(nullptr, MZioReadElement(e, READ_FIRST_OR_THIS, nullptr, &other));
    EXPECT_EQ(0, MZioDeleteElement(e, &other));
    // A pointer 8 bytes into a real record is not the start of any element, so the read gives
    // nullptr instead of treating it as a record.
    EXPECT_EQ(nullptr, MZioReadElement(reinterpret_cast<ElementRecord*>(reinterpret_cast<char*>(e) + 8),
                                       READ_FIRST_OR_THIS, nullptr, &db));
    // ok is the stack source record, not an element of db, so delete and change both refuse it.
    EXPECT_EQ(0, MZioDeleteElement(&ok, &db));
    EXPECT_EQ(nullptr, MZioChangeElement(&ok, &ok, &db));
    // A never created block answers nothing.
    DrawingDb zero{};
    EXPECT_EQ(nullptr, MZioAppendElement(&ok, &zero));
    EXPECT_EQ(nullptr, MZioReadElement(nullptr, 0, nullptr, &zero));
}

TEST(EngineElements, ChangeKeepsChainAndDisplayFields)
{
    Db db;
    ElementRecord a = Line(0, 0, 1, 0), b = Line(0, 1, 1, 1);
    ElementRecord* ea = MZioAppendElement(&a, &db);
    ElementRecord* eb = MZioAppendElement(&b, &db);
    // Display fields are set straight on the engine record so the test can check that a change
    // leaves them in place.
    ea->displayFlags = ELEMENT_HIGHLIGHTED;
    ea->hiliteColor = 7;
    ElementRecord c = Circle(3, 3, 1);
    // The change is done in place: the same pointer comes back, type and shape come from c, while
    // the next link, display flags and hilite colour stay as they were and the count stays 2.
    EXPECT_EQ(ea, MZioChangeElement(ea, &c, &db));
    EXPECT_EQ(ELT_CIRCLE, ea->type);
    EXPECT_EQ(eb, ea->next);
    EXPECT_EQ(ELEMENT_HIGHLIGHTED, uint32_t(ea->displayFlags));
    EXPECT_EQ(7, ea->hiliteColor);
    EXPECT_EQ(2, MZioGetElmNum(&db));
}

TEST(EngineElements, DeleteUnlinksAndAllDeleteEmpties)
{
    Db db;
    MZioUndoFgSet(&db, 0);
    std::vector<ElementRecord*> els;
    for (int i = 0; i < 5; ++i) {
        ElementRecord r = Line(i, 0, i, 1);
        els.push_back(MZioAppendElement(&r, &db));
    }
    // Deleting the middle of five relinks its neighbours: els[1]->next skips to els[3] and the
    // chain is 4 long.
    EXPECT_EQ(1, MZioDeleteElement(els[2], &db));
    EXPECT_EQ(els[3], els[1]->next);
    EXPECT_EQ(4, ChainLength(&db));
    // els[2] is no longer in the chain, so a second delete returns 0.
    EXPECT_EQ(0, MZioDeleteElement(els[2], &db));   // already gone
    // Deleting the head moves firstElement on to the next record.
    EXPECT_EQ(1, MZioDeleteElement(els[0], &db));
    EXPECT_EQ(els[1], db.block.firstElement);
    // After deleting everything the head is null and the count is 0.
    EXPECT_EQ(1, MZioAllDeleteElement(&db));
    EXPECT_EQ(nullptr, db.block.firstElement);
    EXPECT_EQ(0, MZioGetElmNum(&db));
}

TEST(EngineElements, GroupMemberChainsAndCounts)
{
    Db db;
    ElementRecord g = Record(ELT_GROUP);
    ElementRecord* group = MZioAppendElement(&g, &db);
    ASSERT_NE(nullptr, group);
    ElementRecord m1 = Line(0, 0, 1, 0), m2 = Line(1, 0, 1, 1), m3 = Point(2, 2);
    // With nullptr as the record to follow, the member goes first; with a it goes right after a.
    // MZioAppendMemberElement then puts c at the end, after b.
    ElementRecord* a = MZioAppendMemberElementExt(&m1, group, &db, nullptr);
    ElementRecord* b = MZioAppendMemberElementExt(&m2, group, &db, a);
    ElementRecord* c = MZioAppendMemberElement(&m3, group, &db);
    ASSERT_TRUE(a && b && c);
    // Members hang off group->member and go on through each member's member pointer; each keeps a
    // groupHeader back to its group.
    EXPECT_EQ(3, MZioGetMemberNum(group, &db));
    EXPECT_EQ(a, group->member);
    EXPECT_EQ(b, a->member);
    EXPECT_EQ(c, b->member);
    EXPECT_EQ(nullptr, c->member);
    EXPECT_EQ(group, c->groupHeader);
    ElementRecord buf;
    EXPECT_EQ(a, MZioReadFirstMember(group, &buf, &db));
    EXPECT_EQ(b, MZioReadNextMember(a, &buf, &db));
    EXPECT_EQ(ELT_LINE, buf.type);
    EXPECT_EQ(nullptr, MZioReadNextMember(c, &buf, &db));
    // Members are not in the element chain.
    EXPECT_EQ(1, MZioGetElmNum(&db));
    // A nested group is followed by its own members in the one chain, then by
    // its next sibling; the member counts tell a walker where the group ends.
    ElementRecord* nested = MZioAppendMemberElementExt(&g, group, &db, c);
    ElementRecord* n1 = MZioAppendMemberElement(&m1, nested, &db);
    ElementRecord* n2 = MZioAppendMemberElement(&m2, nested, &db);
    // d is placed after nested, which puts it after nested's whole subtree: the chain shows it
    // after n2, not right after nested.
    ElementRecord* d = MZioAppendMemberElementExt(&m3, group, &db, nested);
    ASSERT_TRUE(nested && n1 && n2 && d);
    std::vector<ElementRecord*> chain;
    // pending starts at the direct member count 5 and a nested group adds its own count, so the
    // walk stops after the whole subtree: a 4, b 3, c 2, nested 1+2=3, n1 2, n2 1, d 0.
    int pending = group->memberCount;
    for (ElementRecord* m = group->member; m && pending > 0; m = m->member) {
        chain.push_back(m);
        --pending;
        if (IsGroupType(m->type)) pending += m->memberCount;
    }
    EXPECT_EQ((std::vector<ElementRecord*>{a, b, c, nested, n1, n2, d}), chain);
    EXPECT_EQ(nullptr, d->member);
    // memberCount counts direct members only: a, b, c, nested and d make 5, and n1 and n2 count
    // toward nested's 2.
    EXPECT_EQ(5, group->memberCount);
    EXPECT_EQ(2, nested->memberCount);
    EXPECT_EQ(nested, n2->groupHeader);
    EXPECT_EQ(group, d->groupHeader);
    // Taking the nested group out takes its members with it.
    EXPECT_EQ(1, MZioDeleteElement(nested, &db));
    EXPECT_EQ(d, c->member);
    EXPECT_EQ(4, group->memberCount);
    // A member cannot hang on a line.
    ElementRecord* line = MZioAppendElement(&m1, &db);
    // A line is not a group type, so it cannot take members and the append gives nullptr.
    EXPECT_EQ(nullptr, MZioAppendMemberElement(&m2, line, &db));
}

TEST(EngineElements, FigureGroupsAndReferences)
{
    Db db;
    ElementRecord hrec;
    // The header record starts zeroed; only its base point (10, 20) is set, and member coordinates
    // are taken relative to it.
    std::memset(&hrec, 0, sizeof hrec);
    hrec.header.baseX = 10;
    hrec.header.baseY = 20;
    ElementRecord* header = MZioCreateFgroupHead(&hrec, &db);
    ASSERT_NE(nullptr, header);
    EXPECT_EQ(ELT_FIGURE_HEADER, header->type);
    ElementRecord m = Line(10, 20, 12, 20);
    ASSERT_NE(nullptr, MZioAppendMemberElement(&m, header, &db));
    ElementRecord ref = Record(ELT_FIGURE_REF);
    ref.ref.scale = 2;
    ref.ref.x = 100;
    ref.ref.y = 100;
    // The reference ties the header to an insertion point (100, 100) with scale 2;
    // MZioGetFgroupHeaderIdx leads back from the reference to the header and gives nullptr for a
    // plain line.
    ElementRecord* r = MZioAppendFgroup(header, &ref, &db);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(header, MZioGetFgroupHeaderIdx(r, &db));
    EXPECT_EQ(1, MZioGetMemberNum(header, &db));
    EXPECT_EQ(1, MZioGetElmNum(&db));   // the header is not an element of the drawing
    ElementRecord line = Line(0, 0, 1, 1);
    EXPECT_EQ(nullptr, MZioGetFgroupHeaderIdx(MZioAppendElement(&line, &db), &db));
    // The reference's member lands at insertion + 2 * (member - base): an end point at (104, 100).
    ElementMark* mark = MZioCreateMark(&db);
    MZioSetMark(r, mark);
    double out[3];
    // Worked: the member end (12, 20) minus base (10, 20) is (2, 0), times 2 is (4, 0), plus (100,
    // 100) is (104, 100); probing at (104.1, 100) with 0.5 finds it, returns 1 and writes it to
    // out.
    EXPECT_EQ(1, MZioSerchPoint(104.1, 100, 0, out, 0.5, &db, nullptr, nullptr, mark));
    EXPECT_DOUBLE_EQ(104, out[0]);
    EXPECT_DOUBLE_EQ(100, out[1]);
    MZioDestroyMark(mark);
}

TEST(EngineElements, UserDataTagsAndTagTextAreBounded)
{
    Db db;
    ElementRecord r = Line(0, 0, 1, 1);
    ElementRecord* e = MZioAppendElement(&r, &db);
    // in holds each byte value 0 to 255 once, so any change of order or value in the round trip
    // fails the memcmp.
    unsigned char in[256], out[256];
    for (int i = 0; i < 256; ++i) in[i] = uint8_t(i);
    EXPECT_EQ(0, MZioGet256UserData(e, out));   // none yet
    EXPECT_EQ(1, MZioSet256UserData(e, in));
    EXPECT_EQ(1, MZioGet256UserData(e, out));
    EXPECT_EQ(0, std::memcmp(in, out, 256));

    // Tag number 0 is refused and 210 is taken; 211 was never set and reads 0.
    EXPECT_EQ(0, MZioSetTag(e, 0, 5));
    EXPECT_EQ(1, MZioSetTag(e, 210, 1));
    EXPECT_EQ(1, MZioGetTag(e, 210));
    EXPECT_EQ(0, MZioGetTag(e, 211));

    // A tag text longer than the readers' 300-byte buffers is cut to fit them.
    std::string longText = "OKAVI20000" + std::string(500, 'x');
    EXPECT_EQ(1, MZioSetTagString(e, longText.c_str()));
    char buf[kTagTextSize + 16];
    // buf is filled with '#' and is 16 bytes longer than kTagTextSize, so a write past the cut
    // would overwrite buf[kTagTextSize].
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(1, MZioGetTagString(e, buf));
    // The stored text is cut to kTagTextSize - 1 characters plus the terminator, and the byte
    // after it keeps its '#'.
    EXPECT_EQ(size_t(kTagTextSize - 1), std::strlen(buf));
    EXPECT_EQ('#', buf[kTagTextSize]);
    // Setting nullptr clears the tag text; the read then returns 0 and leaves an empty string.
    EXPECT_EQ(1, MZioSetTagString(e, nullptr));
    EXPECT_EQ(0, MZioGetTagString(e, buf));
    EXPECT_STREQ("", buf);

    // Parameters travel with a copy.
    ElementRecord* f = MZioAppendElement(&r, &db);
    MZioSetTag(e, 7, 70);
    // The copy carries tag 7 = 70 from e over to f.
    EXPECT_EQ(1, MZioElementParamCopy(e, f));
    EXPECT_EQ(70, MZioGetTag(f, 7));
}

TEST(EngineElements, BoxDataBlockIsTheEnginesOwnCopy)
{
    Db db;
    ElementRecord r = Record(ELT_BOX);
    r.box.x2 = r.box.y2 = 10;
    // A moveable global block holds 16 known bytes; the record carries the handle and its size.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
    std::memcpy(GlobalLock(block), "0123456789abcdef", 16);
    GlobalUnlock(block);
    r.box.data = block;
    r.box.dataSize = 16;
    ElementRecord* e = MZioAppendElement(&r, &db);
    ASSERT_NE(nullptr, e);
    // The element's handle differs from the host's because the engine stored its own copy of the
    // data.
    EXPECT_NE(block, e->box.data);
    // The host frees what it handed over after a change; the element keeps its data.
    EXPECT_EQ(e, MZioChangeElement(e, &r, &db));
    // The change was made with r still holding block, and the host frees it afterwards; the
    // element's data must still lock and read back the same bytes, so the change copied the data
    // again.
    GlobalFree(block);
    const char* p = static_cast<const char*>(GlobalLock(e->box.data));
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0, std::memcmp(p, "0123456789abcdef", 16));
    GlobalUnlock(e->box.data);
}

TEST(EngineElements, RasterCompressAndExpand)
{
    Db db;
    ElementRecord r = Record(ELT_RASTER);
    r.raster.width = r.raster.height = 10;
    // 3000 bytes of value 7 with one 9 at index 1500 compress to fewer than 100 bytes, and the
    // single odd byte checks that expansion keeps positions.
    std::vector<uint8_t> pixels(3000, 7);
    pixels[1500] = 9;
    r.raster.pixels = pixels.data();
    r.raster.pixelSize = int32_t(pixels.size());
    ElementRecord* e = MZioAppendElement(&r, &db);
    ASSERT_NE(nullptr, e);
    void* out = nullptr;
    // The compressed block is written to out and is the same pointer as e->raster.compressed.
    EXPECT_EQ(1, MZioCompRstrData(&db, e, 0, &out));
    EXPECT_EQ(e->raster.compressed, out);
    EXPECT_LT(e->raster.compressedSize, 100);
    // The host releases the pixels after compression, then asks for them again.
    VirtualFree(e->raster.pixels, 0, MEM_RELEASE);
    e->raster.pixels = nullptr;
    e->raster.pixelSize = 0;
    // Expansion rebuilds all 3000 pixels from the compressed block, equal to the original bytes.
    EXPECT_EQ(1, MZioExpandRstrData(&db, e, 1));
    ASSERT_EQ(3000, e->raster.pixelSize);
    EXPECT_EQ(0, std::memcmp(pixels.data(), e->raster.pixels, 3000));
}

TEST(EngineElements, DictionaryGivesTextFrame)
{
    // Text at (10, 20) with width 8 and height 2 gives the frame corners traced below: x 10 to
    // 10+8=18 and y 20 to 20+2=22.
    ElementRecord t = Text(10, 20, "ABCD");
    t.text.width = 8;
    t.text.height = 2;
    DicFunctionRequest req{};
    // With function 18 the record is passed by pointer in element.
    req.function = 18;
    req.element = &t;
    ASSERT_EQ(1, MZioDicFunction(&req));
    EXPECT_DOUBLE_EQ(10, req.corners[0][0]);
    EXPECT_DOUBLE_EQ(18, req.corners[1][0]);
    EXPECT_DOUBLE_EQ(22, req.corners[2][1]);
    // A module's request carries the record in its first text area.
    char area[356] = {};
    std::memcpy(area, &t, kElementDataSize);
    DicFunctionRequest byText{};
    byText.function = 18;
    byText.text1 = area;
    ASSERT_EQ(1, MZioDicFunction(&byText));
    EXPECT_DOUBLE_EQ(22, byText.corners[2][1]);
    // Not a text, and functions of dictionaries the engine does not carry.
    ElementRecord line = Line(0, 0, 1, 1);
    byText.text1 = reinterpret_cast<char*>(&line);
    // The line record in text1 is not a text, so function 18 returns 0; function 17 with a text
    // record also returns 0.
    EXPECT_EQ(0, MZioDicFunction(&byText));
    req.function = 17;
    EXPECT_EQ(0, MZioDicFunction(&req));
}
