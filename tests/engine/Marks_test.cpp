/*
 * Tests of marks, the engine's sets of element pointers tied to one database: adding, checking,
 * removing and counting marked elements and walking them forward, backward or into group members.
 * Walk starts a step function at nullptr and feeds each result back in, the way a host walks a
 * mark. The tests also cover how marks react to deleted elements, foreign or stack records, a
 * destroyed mark and the deletion of the database they belong to.
 */
#include <cmath>
#include "tests/engine/EngineFixture.h"

#include <vector>

using namespace enginetest;

namespace {

std::vector<ElementRecord*> Walk(ElementMark* m, ElementRecord* (*step)(void*, ElementMark*))
{
    std::vector<ElementRecord*> out;
    // The 100-item cap ends a walk that never returns nullptr instead of leaving the test to hang.
    for (ElementRecord* e = step(nullptr, m); e && out.size() < 100; e = step(e, m)) out.push_back(e);
    return out;
}

}  // namespace

TEST(EngineMarks, SetWalkDeleteAndCount)
{
    Db db;
    std::vector<ElementRecord*> els;
    for (int i = 0; i < 4; ++i) {
        ElementRecord r = Line(i, 0, i, 1);
        els.push_back(MZioAppendElement(&r, &db));
    }
    ElementMark* m = MZioCreateMark(&db);
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(&db.block, m->db);
    EXPECT_EQ(1, MZioSetMark(els[2], m));
    EXPECT_EQ(1, MZioSetMark(els[0], m));
    EXPECT_EQ(1, MZioSetMark(els[3], m));
    // Marking els[0] a second time still returns 1 but adds no entry, so the count stays 3.
    EXPECT_EQ(1, MZioSetMark(els[0], m));   // again: no duplicate
    EXPECT_EQ(3, MZioGetMarkNum(m));
    // Marks keep insertion order, 2, 0, 3, not chain order, and the back walk gives the same order
    // reversed.
    EXPECT_EQ((std::vector<ElementRecord*>{els[2], els[0], els[3]}), Walk(m, MZioGetNextMark));
    EXPECT_EQ((std::vector<ElementRecord*>{els[3], els[0], els[2]}), Walk(m, MZioGetBackMark));
    EXPECT_EQ(1, MZioChkMark(els[0], m));
    EXPECT_EQ(0, MZioChkMark(els[1], m));
    EXPECT_EQ(1, MZioDelMark(els[0], m));
    // After its removal els[0] is no longer in the mark, so a second removal returns 0.
    EXPECT_EQ(0, MZioDelMark(els[0], m));
    EXPECT_EQ((std::vector<ElementRecord*>{els[2], els[3]}), Walk(m, MZioGetNextMark));
    // A deleted element leaves every mark.
    MZioDeleteElement(els[3], &db);
    EXPECT_EQ((std::vector<ElementRecord*>{els[2]}), Walk(m, MZioGetNextMark));
    EXPECT_EQ(nullptr, MZioGetNextMark(els[1], m));   // not in the mark
    EXPECT_EQ(1, MZioDestroyMark(m));
    EXPECT_EQ(0, MZioDestroyMark(m));   // a destroyed mark is refused
    EXPECT_EQ(0, MZioGetMarkNum(m));
}

TEST(EngineMarks, RefusesForeignElementsAndWalksMembers)
{
    Db db, other;
    ElementRecord r = Line(0, 0, 1, 1);
    ElementRecord* foreign = MZioAppendElement(&r, &other);
    ElementMark* m = MZioCreateMark(&db);
    EXPECT_EQ(0, MZioSetMark(foreign, m));
    // A record of the other database and the stack source record are both refused.
    EXPECT_EQ(0, MZioSetMark(&r, m));
    ElementRecord g = Record(ELT_GROUP);
    ElementRecord* group = MZioAppendElement(&g, &db);
    ElementRecord* inner = MZioAppendElement(&g, &db);
    ElementRecord* a = MZioAppendMemberElement(&r, group, &db);
    ElementRecord* nested = MZioAppendMemberElement(&g, group, &db);
    ElementRecord* b = MZioAppendMemberElement(&r, nested, &db);
    ElementRecord* plain = MZioAppendElement(&r, &db);
    (void)inner;
    MZioSetMark(group, m);
    MZioSetMark(plain, m);
    // The extended walk goes into each marked group's members depth first, group, a, nested, b,
    // before going on to plain; the plain walk gives only the marked elements.
    EXPECT_EQ((std::vector<ElementRecord*>{group, a, nested, b, plain}), Walk(m, MZioGetExtNextMark));
    EXPECT_EQ((std::vector<ElementRecord*>{group, plain}), Walk(m, MZioGetNextMark));
    MZioDestroyMark(m);
    // Marks outlive nothing: deleting the database empties them.
    ElementMark* m2 = MZioCreateMark(&other);
    MZioSetMark(foreign, m2);
    // Deleting the database empties m2, which then counts 0 and yields nothing, but m2 is still
    // destroyed through the engine.
    MZioDeleteDB(&other);
    EXPECT_EQ(0, MZioGetMarkNum(m2));
    EXPECT_EQ(nullptr, MZioGetNextMark(nullptr, m2));
    MZioDestroyMark(m2);
}
