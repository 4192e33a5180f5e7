/*
 * Tests the engine's undo log by replaying its records the way a host would. UndoStep walks from
 * the current record toward older ones, inverting each record until the previous step's end.
 * RedoStep walks forward, re-applying records until a record that ends a step. Snapshots compare
 * the element chain byte for byte, so every undo and redo must restore exactly the drawing
 * captured at each MZioMakUndoPass. Other tests cover dropping the redo tail, depth trimming,
 * group members, and freeing deleted elements when the log is cleared; each test first turns
 * recording on with MZioUndoFgSet and a depth.
 */
#include <cmath>
#include "tests/engine/EngineFixture.h"

#include <string>
#include <vector>

using namespace enginetest;

namespace {

// Replays one step the way the host's undo service does: newest record first,
// back to the record that ends the previous step.
bool UndoStep(DrawingDb* db)
{
    // undoCurrent is the newest applied record and is null when nothing is left to undo, in which
    // case no record is touched.
    UndoRecord* r = db->undoCurrent;
    if (!r) return false;
    UndoRecord* last = r;
    for (;;) {
        // Each kind is inverted: an add is undone by deleting the element, a delete by re-adding
        // it with its stored argument, a change by swapping in the other state, a member add by
        // removing the member.
        switch (r->kind) {
        case UNDO_ADD: MZioUndoDelElement(r->element, db); break;
        case UNDO_DELETE: MZioUndoAddElement(r->element, db, 1, r->reAddArg); break;
        case UNDO_CHANGE: MZioUndoChgElement(r->element, r->otherState, db, 0); break;
        case UNDO_MEMBER_ADD: MZioUndoDelMemberElement(r->element, 0, db, 0, r->memberArg); break;
        default: break;
        }
        last = r;
        // The step stops at the oldest record, or just before a record whose endOfStep is 1,
        // because that flag marks the last record of the previous step. For example, with records
        // 1 (end), 2 and 3 and current 3, the loop applies 3, then 2, and stops.
        if (!r->older || r->older->endOfStep == 1) break;
        r = r->older;
    }
    // Current moves to the record before the step, which may be null; that null is what makes the
    // next UndoStep return false.
    db->undoCurrent = last->older;
    return true;
}

bool RedoStep(DrawingDb* db)
{
    if (!MZioIsRedo(db)) return false;
    // With nothing applied, redo starts from the oldest record; otherwise it starts from the one
    // after the current record.
    UndoRecord* r = db->undoCurrent ? db->undoCurrent->newer : db->undoOldest;
    UndoRecord* last = r;
    for (; r; r = r->newer) {
        switch (r->kind) {
        case UNDO_ADD: MZioUndoAddElement(r->element, db, 1, r->reAddArg); break;
        case UNDO_DELETE: MZioUndoDelElement(r->element, db); break;
        case UNDO_CHANGE: MZioUndoChgElement(r->element, r->otherState, db, 0); break;
        case UNDO_MEMBER_ADD: MZioUndoAddMemberElement(r->element, r->memberReAddArg, db, 0, r->memberArg); break;
        default: break;
        }
        last = r;
        // Here the record's own endOfStep closes the step, the mirror of UndoStep's check on the
        // older record.
        if (r->endOfStep == 1) break;
    }
    // last is the record that ended the step, so a following UndoStep undoes exactly this step.
    db->undoCurrent = last;
    return true;
}

// The drawing as text: every element of the chain with its data bytes.
std::string Snapshot(DrawingDb* db)
{
    std::string s;
    for (ElementRecord* e = db->firstElement; e; e = e->next) {
        // The fixed-size data part goes in raw and a text element's string is appended after it,
        // so both geometry and text content are compared; '|' separates the elements.
        s.append(reinterpret_cast<const char*>(e), kElementDataSize);
        if (e->type == ELT_TEXT && e->text.string) s += e->text.string;
        s += '|';
    }
    return s;
}

// A drawing that records undo, with one empty group and a member record.
struct UndoGroup {
    Db db;
    ElementRecord* group;
    ElementRecord member = Line(0, 0, 1, 1);
    UndoGroup()
    {
        MZioUndoFgSet(&db, 10);
        ElementRecord g = Record(ELT_GROUP);
        group = MZioAppendElement(&g, &db);
    }
    // Each call appends another copy of the same member record to the group and returns the new
    // member.
    ElementRecord* Add() { return MZioAppendMemberElement(&member, group, &db); }
};

}  // namespace

TEST(EngineUndo, UndoAndRedoRestoreExactly)
{
    Db db;
    MZioUndoFgSet(&db, 10);
    // states[k] is the drawing after k passes; states[0] is the empty drawing.
    std::vector<std::string> states{Snapshot(&db)};
    ElementRecord a = Line(0, 0, 1, 0), b = Text(1, 1, "before"), c = Circle(2, 2, 1);
    ElementRecord* ea = MZioAppendElement(&a, &db);
    ElementRecord* eb = MZioAppendElement(&b, &db);
    // Each pass closes one step, so the three passes below give three undoable steps.
    MZioMakUndoPass(&db);
    states.push_back(Snapshot(&db));
    ElementRecord* ec = MZioAppendElement(&c, &db);
    ElementRecord changed = Text(5, 5, "after");
    MZioChangeElement(eb, &changed, &db);
    MZioMakUndoPass(&db);
    states.push_back(Snapshot(&db));
    MZioDeleteElement(ea, &db);   // the first element: it must come back first
    MZioDeleteElement(ec, &db);
    MZioMakUndoPass(&db);
    states.push_back(Snapshot(&db));

    // Undo walks back from the last state: i = 3 must restore states[2], and so on down to i = 1,
    // which restores the empty drawing.
    for (int i = int(states.size()) - 1; i > 0; --i) {
        ASSERT_TRUE(UndoStep(&db.block)) << i;
        EXPECT_EQ(states[i - 1], Snapshot(&db.block)) << "undo to state " << i - 1;
    }
    EXPECT_EQ(0, MZioIsUndo(&db));
    EXPECT_EQ(nullptr, db.block.firstElement);
    // Redo right after everything was undone starts at the oldest record.
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(RedoStep(&db.block)) << i;
        EXPECT_EQ(states[i], Snapshot(&db.block)) << "redo to state " << i;
    }
    EXPECT_EQ(0, MZioIsRedo(&db));
    // eb still points at the changed element, so redo brings back the same element object carrying
    // the new text.
    EXPECT_STREQ("after", eb->text.string);
}

TEST(EngineUndo, NewChangeDropsTheRedoTail)
{
    Db db;
    MZioUndoFgSet(&db, 10);
    ElementRecord a = Line(0, 0, 1, 0);
    MZioAppendElement(&a, &db);
    MZioMakUndoPass(&db);
    // After this undo the step is only redoable; the new append and pass below discard it, so only
    // b remains and one undo empties the drawing.
    ASSERT_TRUE(UndoStep(&db.block));
    EXPECT_EQ(1, MZioIsRedo(&db));
    ElementRecord b = Line(0, 1, 1, 1);
    MZioAppendElement(&b, &db);
    MZioMakUndoPass(&db);
    EXPECT_EQ(0, MZioIsRedo(&db));
    EXPECT_EQ(1, MZioGetElmNum(&db));
    ASSERT_TRUE(UndoStep(&db.block));
    EXPECT_EQ(0, MZioGetElmNum(&db));
    EXPECT_FALSE(UndoStep(&db.block));
}

TEST(EngineUndo, DepthTrimsAndZeroOrNegativeDepths)
{
    struct Case {
        int depth;
        int steps;
        int undoable;   // steps that can be undone afterwards
    } cases[] = {{3, 5, 3}, {1, 4, 1}, {-1, 6, 6}, {0, 3, 0}};
    for (const Case& c : cases) {
        Db db;
        MZioUndoFgSet(&db, c.depth);
        for (int i = 0; i < c.steps; ++i) {
            ElementRecord r = Line(i, 0, i, 1);
            MZioAppendElement(&r, &db);
            MZioMakUndoPass(&db);
            // The test trims to the depth itself after each pass when the depth is positive.
            if (c.depth > 0) MZioCheckUndo(c.depth, 0, &db);
            if (c.depth == 0) MZioClearUndoElement(&db);
        }
        int n = 0;
        while (UndoStep(&db.block)) ++n;
        EXPECT_EQ(c.undoable, n) << "depth " << c.depth;
        // Elements of steps that can no longer be undone stay in the drawing: depth 3 with 5 steps
        // leaves 2.
        EXPECT_EQ(c.steps - c.undoable, MZioGetElmNum(&db)) << "depth " << c.depth;
    }
}

TEST(EngineUndo, MemberAddUndoAndGroupDeleteComeBackWhole)
{
    UndoGroup u;
    Db& db = u.db;
    ElementRecord* group = u.group;
    ElementRecord& m = u.member;
    ElementRecord* a = MZioAppendMemberElement(&m, group, &db);
    MZioMakUndoPass(&db);
    ElementRecord* b = MZioAppendMemberElement(&m, group, &db);
    MZioMakUndoPass(&db);
    EXPECT_EQ(2, group->memberCount);
    ASSERT_TRUE(UndoStep(&db.block));
    EXPECT_EQ(1, group->memberCount);
    // Undoing the second member add leaves a as the group's only member.
    EXPECT_EQ(a, group->member);
    ASSERT_TRUE(RedoStep(&db.block));
    EXPECT_EQ(2, group->memberCount);
    // Members are chained through member: group->member is a, and a->member is b.
    EXPECT_EQ(b, a->member);
    // Deleting the group takes its members with it in one step; the undo below brings back the
    // group with both members in their order.
    MZioDeleteElement(group, &db);
    MZioMakUndoPass(&db);
    EXPECT_EQ(0, MZioGetElmNum(&db));
    ASSERT_TRUE(UndoStep(&db.block));
    EXPECT_EQ(group, db.block.firstElement);
    EXPECT_EQ(2, group->memberCount);
    EXPECT_EQ(a, group->member);
}

// A member deleted on its own (a group pick) comes back into its place on undo
// and leaves again on redo, with the records the host replays.
TEST(EngineUndo, DeletedMemberComesBackIntoItsGroup)
{
    UndoGroup u;
    ElementRecord* a = u.Add();
    ElementRecord* b = u.Add();
    ElementRecord* c = u.Add();
    MZioMakUndoPass(&u.db);
    // A member deleted on its own is logged as a change of its group, not as a delete record, as
    // the checks below show.
    ASSERT_EQ(1, MZioDeleteElement(b, &u.db));
    MZioMakUndoPass(&u.db);
    EXPECT_EQ(2, u.group->memberCount);
    EXPECT_EQ(c, a->member);
    EXPECT_EQ(UNDO_CHANGE, u.db.block.undoCurrent->kind);
    EXPECT_EQ(u.group, u.db.block.undoCurrent->element);

    ASSERT_TRUE(UndoStep(&u.db.block));
    EXPECT_EQ(3, u.group->memberCount);
    EXPECT_EQ(b, a->member);
    EXPECT_EQ(c, b->member);
    // Reading b back returns it, so it is part of the drawing again.
    EXPECT_EQ(b, MZioReadElement(b, 0, nullptr, &u.db));
    ASSERT_TRUE(RedoStep(&u.db.block));
    EXPECT_EQ(2, u.group->memberCount);
    EXPECT_EQ(c, a->member);
    // Dropping the record frees the member that stayed out.
    EXPECT_EQ(1, MZioClearUndoElement(&u.db));
    EXPECT_EQ(nullptr, MZioReadElement(b, 0, nullptr, &u.db));
    // Freeing the member that stayed out leaves the group's two remaining members counted.
    EXPECT_EQ(2, MZioGetMemberNum(u.group, &u.db));
}

TEST(EngineUndo, ClearUndoFreesDeletedElements)
{
    Db db;
    MZioUndoFgSet(&db, 10);
    ElementRecord a = Line(0, 0, 1, 0);
    ElementRecord* e = MZioAppendElement(&a, &db);
    MZioDeleteElement(e, &db);
    MZioMakUndoPass(&db);
    EXPECT_EQ(1, MZioIsUndo(&db));
    // Clearing reports 1 and frees the deleted element, so it can no longer be read and the log is
    // empty.
    EXPECT_EQ(1, MZioClearUndoElement(&db));
    EXPECT_EQ(0, MZioIsUndo(&db));
    EXPECT_EQ(nullptr, db.block.undoOldest);
    EXPECT_EQ(nullptr, MZioReadElement(e, 0, nullptr, &db));   // gone for good
    // A current position that is not one of the engine's records is not followed.
    db.block.undoCurrent = reinterpret_cast<UndoRecord*>(&a);
    // MZioIsUndo reports 0 here even though undoCurrent is not null.
    EXPECT_EQ(0, MZioIsUndo(&db));
}
