// Undo records: every change of a drawing is recorded while the undo depth is
// not 0; the host closes steps and replays them with the per-record calls.
#include "engine/db/Database.h"
#include "engine/db/EngineState.h"

#include <algorithm>
#include <cstring>

namespace kelvora_engine {

// Any nonzero depth, negative included, counts as recording.
bool Database::Recording() const { return undoDepth != 0; }

// Reads the position from the given block, or from the home block when db is null. A pointer that
// is neither the newest record nor a live pool record is replaced by undoNewest. That correction
// is written back only to a given db, not to home. A null position stays null.
UndoRecord* Database::Current(DrawingDb* db)
{
    UndoRecord* c = db ? db->undoCurrent : home->undoCurrent;
    // The newest record is ours without a look-up (the common case: recording goes on).
    if (c && c != undoNewest && !undoRecords.Contains(c)) {
        // Not one of ours: the newest record stands.
        c = undoNewest;
        if (db) db->undoCurrent = c;
    }
    return c;
}

namespace {

// Copies the oldest record and the current position into the home block and the given block. It
// skips null blocks and blocks whose engine is another database.
void Publish(Database& d, DrawingDb* db, UndoRecord* current)
{
    UndoRecord* oldest = d.undoOldest;
    for (DrawingDb* b : {d.home, db}) {
        if (!b || b->engine != &d) continue;
        b->undoOldest = oldest;
        b->undoCurrent = current;
    }
}

}  // namespace

// Unlinks r from the older/newer chain and moves the newest and oldest ends past it. For a change
// record it frees the saved state's box data, raster buffers and member reference. It then drops
// r's hold on its element; a detached element is released when DropUndoRef reports true. Finally
// the slot goes back to the pool.
void Database::DropRecord(UndoRecord* r)
{
    if (r->newer) r->newer->older = r->older;
    if (r->older) r->older->newer = r->newer;
    if (undoNewest == r) undoNewest = r->older;
    if (undoOldest == r) undoOldest = r->newer;
    ForgetInMarks(r);   // link marks hold records
    if (r->kind == UNDO_CHANGE) {
        auto* s = static_cast<SavedState*>(r->otherState);
        // Erasing before delete stops MZioUndoChgElement from finding the state in savedStates
        // once it is freed.
        savedStates.erase(s);
        if (s) {
            const ElementRecord* view = reinterpret_cast<const ElementRecord*>(s->data);
            if (view->type == ELT_BOX && view->box.data) GlobalFree(view->box.data);
            if (view->type == ELT_RASTER) {
                if (view->raster.compressed) VirtualFree(view->raster.compressed, 0, MEM_RELEASE);
                if (view->raster.pixels) VirtualFree(view->raster.pixels, 0, MEM_RELEASE);
            }
            if (ElementRecord* m = s->member) {
                if (DropUndoRef(m)) {
                    if ((m->engineFlags & kStateMask) == STATE_DETACHED) ReleaseTree(m);
                }
            }
            delete s;
        }
    }
    ElementRecord* e = r->element;
    if (DropUndoRef(e)) {
        if ((e->engineFlags & kStateMask) == STATE_DETACHED) ReleaseTree(e);
    }
    undoRecords.Delete(r);
}

// Drops every record newer than the current position; with a null position this drops all records.
void Database::DropRedoTail(DrawingDb* db)
{
    UndoRecord* current = Current(db);
    while (undoNewest && undoNewest != current) DropRecord(undoNewest);
}

void Database::ClearUndo(DrawingDb* db)
{
    while (undoNewest) DropRecord(undoNewest);
    Publish(*this, db, nullptr);
}

// A new change first discards the redo tail. If the pool then runs out of memory, null is returned
// and that tail is already gone. AddUndoRef keeps the element while this record points at it.
UndoRecord* Database::Record(int kind, ElementRecord* e, DrawingDb* db)
{
    DropRedoTail(db);
    UndoRecord* r = undoRecords.New();
    if (!r) return nullptr;
    r->kind = kind;
    r->element = e;
    r->db = home;
    r->older = undoNewest;
    if (undoNewest) undoNewest->newer = r;
    undoNewest = r;
    if (!undoOldest) undoOldest = r;
    AddUndoRef(e);
    Publish(*this, db, r);
    return r;
}

}  // namespace kelvora_engine

using namespace kelvora_engine;

namespace {

// Steps that are applied (at or older than the current position).
int AppliedSteps(UndoRecord* current)
{
    // Every closed record ends one step; an unclosed current record opens one more.
    int closed = 0;
    // Example: with A(end), B(end), C(open) and current C, closed counts 2 and the open C adds 1,
    // giving 3. With current B the result is 2.
    for (UndoRecord* r = current; r; r = r->older)
        if (r->endOfStep == 1) ++closed;
    return (current && current->endOfStep != 1) ? closed + 1 : closed;
}

// Drops whole steps from the oldest end until no more than steps are applied, recounting after
// each one. If the current record itself is dropped, the position becomes null and the loop stops.
// A first step with no closing record is dropped to the end of the list.
void Trim(Database& d, DrawingDb* db, int steps)
{
    UndoRecord* current = d.Current(db);
    while (current && AppliedSteps(current) > steps) {
        // Drop the oldest step: records up to and including the first that ends a step.
        UndoRecord* r = d.undoOldest;
        bool end = false;
        while (r && !end) {
            UndoRecord* newer = r->newer;
            end = r->endOfStep == 1;
            const bool wasCurrent = r == current;
            d.DropRecord(r);
            if (wasCurrent) current = nullptr;
            r = newer;
        }
    }
    Publish(d, db, current);
}

}  // namespace

// Depth 0 stops recording but keeps the records. A negative depth keeps recording with no trim.
int MZioUndoFgSet(DrawingDb* db, int depth)
{
    Database* d = FromBlock(db);
    if (!d) return 0;
    d->undoDepth = depth;
    if (depth > 0) Trim(*d, db, depth);
    return 1;
}

// Closes a step only when the position is at the newest record; after an undo, nothing is marked.
int MZioMakUndoPass(DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d) return 0;
    UndoRecord* current = d->Current(db);
    if (current && current == d->undoNewest) current->endOfStep = 1;
    return 1;
}

// A steps value of 0 or less clears everything; a positive value trims to that many steps.
int MZioCheckUndo(int steps, int /*reserved*/, DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d) return 0;
    if (steps <= 0) d->ClearUndo(db);
    else Trim(*d, db, steps);
    return 1;
}

int MZioClearUndoElement(DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d) return 0;
    d->ClearUndo(db);
    return 1;
}

int MZioIsUndo(DrawingDb* db)
{
    Database* d = FromBlock(db);
    return (d && d->Current(db)) ? 1 : 0;
}

// With a null position every record is undone, so redo is possible whenever any record exists.
int MZioIsRedo(DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d) return 0;
    UndoRecord* current = d->Current(db);
    if (current) return current->newer ? 1 : 0;
    return d->undoNewest ? 1 : 0;
}

namespace {

bool Owned(Database* d, ElementRecord* e) { return d && e && OwnerOf(e) == d; }

// Accepts the argument only as an element of this database that is in the chain.
ElementRecord* ChainElement(Database* d, INT_PTR arg)
{
    auto* e = reinterpret_cast<ElementRecord*>(arg);
    if (!e || !Owned(d, e) || (e->engineFlags & kStateMask) != STATE_CHAIN) return nullptr;
    return e;
}

}  // namespace

// Puts a detached element back behind its former neighbour. If a neighbour was given but is no
// longer a chain element of this database, the element goes to the end. A zero argument is passed
// on to LinkAfter as null.
int MZioUndoAddElement(ElementRecord* element, DrawingDb* db, int /*flag*/, INT_PTR reAddArg)
{
    Database* d = FromBlock(db);
    if (!Owned(d, element) || (element->engineFlags & kStateMask) != STATE_DETACHED) return 0;
    ElementRecord* after = reinterpret_cast<ElementRecord*>(reAddArg);
    if (after) after = ChainElement(d, reAddArg);
    if (reAddArg && !after) d->LinkLast(element);   // its neighbour is gone: at the end
    else d->LinkAfter(element, after);
    d->SyncBlock(db);
    return 1;
}

int MZioUndoDelElement(ElementRecord* element, DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!Owned(d, element) || (element->engineFlags & kStateMask) != STATE_CHAIN) return 0;
    d->ForgetInMarks(element);
    d->Unlink(element);
    d->SyncBlock(db);
    return 1;
}

// Swaps the element with the saved copy, so one call undoes and the next one redoes. The chain
// index entry is removed before the swap and inserted again from the swapped contents. The text is
// swapped separately, and a text element's string is pointed again at its own extension buffer.
int MZioUndoChgElement(ElementRecord* element, void* otherState, DrawingDb* db, int /*flag*/)
{
    Database* d = FromBlock(db);
    if (!Owned(d, element) || !IsLive(element) || !otherState) return 0;
    // The state must be one that a change record of this database holds.
    if (!d->savedStates.count(otherState)) return 0;
    auto* s = static_cast<SavedState*>(otherState);
    const bool inChain = (element->engineFlags & kStateMask) == STATE_CHAIN;
    if (inChain) d->IndexRemove(element);
    // The data is swapped in three steps through a scratch buffer of kElementDataSize bytes.
    uint8_t tmp[kElementDataSize];
    std::memcpy(tmp, element, kElementDataSize);
    std::memcpy(element, s->data, kElementDataSize);
    std::memcpy(s->data, tmp, kElementDataSize);
    if (element->type == ELT_TEXT || !s->text.empty() || d->ExtIf(element)) {
        ElementExt& ext = d->Ext(element);
        ext.text.swap(s->text);
        if (element->type == ELT_TEXT) element->text.string = ext.text.c_str();
    }
    if (inChain) d->IndexInsert(element);
    else d->RefreshAncestors(element->groupHeader);
    if (ElementRecord* m = s->member) {
        const uint32_t state = m->engineFlags & kStateMask;
        if (state == STATE_DETACHED) {
            ElementRecord* after = s->memberAfter;
            // The saved neighbour is kept only if it is the group or still one of its members;
            // otherwise null is passed on.
            if (after != element) {
                const std::vector<ElementRecord*> members = AllMembers(element);
                if (std::find(members.begin(), members.end(), after) == members.end()) after = nullptr;
            }
            d->AddMember(element, m, after);
        } else if (state == STATE_MEMBER && m->groupHeader == element) {
            // Records the member's successor, so the next call can put it back in the same place.
            s->memberAfter = m->memberLink;
            d->ForgetInMarks(m);
            d->RemoveMember(m);
        }
        d->SyncBlock(db);
    }
    return 1;
}

int MZioUndoAddMemberElement(ElementRecord* element, INT_PTR memberReAddArg, DrawingDb* db, int /*flag*/,
                             INT_PTR memberArg)
{
    Database* d = FromBlock(db);
    auto* group = reinterpret_cast<ElementRecord*>(memberArg);
    if (!Owned(d, element) || !Owned(d, group) || !IsLive(group)) return 0;
    if ((element->engineFlags & kStateMask) != STATE_DETACHED) return 0;
    // Back behind the node that preceded it: the group itself or one of its members.
    auto* after = reinterpret_cast<ElementRecord*>(memberReAddArg);
    if (after != group) {
        const std::vector<ElementRecord*> members = AllMembers(group);
        if (std::find(members.begin(), members.end(), after) == members.end()) after = nullptr;
    }
    d->AddMember(group, element, after);
    return 1;
}

int MZioUndoDelMemberElement(ElementRecord* element, INT_PTR /*reserved*/, DrawingDb* db, int /*flag*/,
                             INT_PTR memberArg)
{
    Database* d = FromBlock(db);
    auto* group = reinterpret_cast<ElementRecord*>(memberArg);
    if (!Owned(d, element) || (element->engineFlags & kStateMask) != STATE_MEMBER) return 0;
    // A null group skips the header check.
    if (group && element->groupHeader != group) return 0;
    d->ForgetInMarks(element);
    d->RemoveMember(element);
    return 1;
}
