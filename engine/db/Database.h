#pragma once
// The engine's own state of one drawing database, kept behind DrawingDb::engine.
#include "engine/EngineDb.h"
#include "engine/db/UndoPool.h"

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kelvora_engine {

class SpatialIndex;
class MarkImpl;

// Where an element record stands.
enum ElementState : uint32_t {
    STATE_FREE = 0,
    STATE_CHAIN = 1,       // in the element chain of the drawing
    STATE_MEMBER = 2,      // member of a group or figure header
    STATE_HEADER = 3,      // in the figure-header list
    STATE_DETACHED = 4,    // taken out, kept for undo
};
constexpr uint32_t kStateMask = 0xF;

// Data of an element that does not fit its record.
struct ElementExt {
    std::string text;                       // type 5: the string (text.string points here)
    bool hasTagText = false;
    std::string tagText;
    std::map<int, int> tags;
    std::vector<uint8_t> userData;          // empty or kUserDataSize bytes
    std::map<int, INT_PTR> extra;           // extra-data slots

    bool Empty() const
    {
        return text.empty() && !hasTagText && tags.empty() && userData.empty() && extra.empty();
    }
};

// The saved other state of a changed element (undo kind 302). A member taken
// out of a group is recorded as a change of its group: each replay of the
// record puts the member back behind `memberAfter` or takes it out again.
struct SavedState {
    uint8_t data[kElementDataSize];
    std::string text;
    ElementRecord* member = nullptr;
    ElementRecord* memberAfter = nullptr;
};

// Layer names of one page; the page's PageLayerBlock points into them.
struct PageNames {
    std::array<std::unique_ptr<char[]>, kLayerCount> names;
};

class Database {
public:
    explicit Database(DrawingDb* home);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    DrawingDb* home;                        // the block it was created in
    INT_PTR attachRecord[4] = {};           // published as DrawingDb::attach

    // ---- pages ----
    PageInfo* Info(int page);               // live block, 0 for a missing page
    PageRecord* Page(int page);             // pages 1..256
    bool HasPage(int page) const { return page == 0 || (page > 0 && page <= kMaxPage && pages[page]); }
    PageRecord* CreatePage(int page);
    void DeletePage(int page);
    void InitInfo(PageInfo& info);          // defaults of a new page
    // Layer names: the block's pointer table is what the host sees.
    const char* LayerName(int page, int layer);
    bool SetLayerName(int page, int layer, const char* name);
    void AdoptLayerNames(int page, char* const* incoming);   // after a whole-block copy in
    void RepairNamePointers(int page);

    // ---- elements ----
    ElementRecord* Allocate();
    void Release(ElementRecord* e);         // frees the record and what hangs on it
    void ReleaseTree(ElementRecord* e);     // with members
    bool IsElement(const void* p) const;    // an address of a record of this database
    ElementExt& Ext(ElementRecord* e);
    ElementExt* ExtIf(const ElementRecord* e) const { return static_cast<ElementExt*>(e->ext); }
    void LinkLast(ElementRecord* e);
    void LinkAfter(ElementRecord* e, ElementRecord* after);   // after 0: at the head
    void Unlink(ElementRecord* e);
    void LinkHeader(ElementRecord* e);
    // Members of a group form one chain through `member` in pre-order: a nested
    // group is followed by its own members, then by its next sibling. `after`
    // is the node of that chain to insert behind (the group itself for the first
    // place); 0 appends at the end. A member that is a group brings its members.
    void AddMember(ElementRecord* group, ElementRecord* m, ElementRecord* after);
    void RemoveMember(ElementRecord* m);
    void SyncBlock(DrawingDb* db);          // publish the chain head and undo pointers
    // Copies caller data into a record, taking over what the pointers name.
    bool StoreData(ElementRecord* e, const ElementRecord* src);
    void CopyDataOut(const ElementRecord* e, ElementRecord* out) const;
    bool Detectable(const ElementRecord* e) const;
    bool Displayed(const ElementRecord* e) const;
    bool OnLockedLayer(const ElementRecord* e) const;

    ElementRecord* first = nullptr;
    ElementRecord* last = nullptr;
    int count = 0;
    ElementRecord* firstHeader = nullptr;
    ElementRecord* lastHeader = nullptr;
    uint32_t nextSerial = 1;
    uint64_t structureVersion = 0;           // grows with every change of chains and groups

    // ---- undo ----
    int undoDepth = 0;                      // 0 no recording, < 0 unlimited
    UndoRecord* undoNewest = nullptr;
    UndoRecord* undoOldest = nullptr;
    std::unordered_set<void*> savedStates;  // the other states of change records
    UndoPool undoRecords;
    // Undo records that name an element, counted in the element's own engine
    // bytes (a look-up table of a million entries costs more than the append).
    static uint32_t UndoRefs(const ElementRecord* e)
    {
        uint32_t n;
        std::memcpy(&n, e->engineC, sizeof n);
        return n;
    }
    static void SetUndoRefs(ElementRecord* e, uint32_t n) { std::memcpy(e->engineC, &n, sizeof n); }
    static void AddUndoRef(ElementRecord* e)
    {
        if (e) SetUndoRefs(e, UndoRefs(e) + 1);
    }
    // Drops one reference; true when it was the last.
    static bool DropUndoRef(ElementRecord* e)
    {
        const uint32_t n = e ? UndoRefs(e) : 0;
        if (n == 0) return false;
        SetUndoRefs(e, n - 1);
        return n == 1;
    }
    UndoRecord* Record(int kind, ElementRecord* e, DrawingDb* db);
    void DropRecord(UndoRecord* r);
    void DropRedoTail(DrawingDb* db);
    void ClearUndo(DrawingDb* db);
    UndoRecord* Current(DrawingDb* db);     // validated current position
    bool Recording() const;

    // ---- marks ----
    std::unordered_set<MarkImpl*> marks;
    void ForgetInMarks(void* item);

    // ---- spatial index ----
    std::unique_ptr<SpatialIndex> index;
    void IndexInsert(ElementRecord* e);
    void IndexRemove(ElementRecord* e);
    // The extent of a group (or figure header) changed with its members: the
    // index follows for the top element (for a header, every reference).
    void RefreshAncestors(ElementRecord* group);

    HBITMAP ownPreview = nullptr;           // a preview bitmap the engine made

private:
    std::unique_ptr<PageInfo> m_page0;
    std::array<std::unique_ptr<PageRecord>, kPageCount> pages;
    std::array<std::unique_ptr<PageNames>, kPageCount> m_names;
    // Element chunks are fresh pages of the system's, zero already: no pass to clear them
    // (a heap block given back and taken again would need one).
    struct FreeChunk {
        void operator()(uint8_t* p) const { VirtualFree(p, 0, MEM_RELEASE); }
    };
    std::vector<std::unique_ptr<uint8_t[], FreeChunk>> m_chunks;
    std::vector<size_t> m_chunkRecords;        // records in each chunk
    std::vector<ElementRecord*> m_free;
    PageNames& Names(int page);
};

// The database behind a block, 0 for a block that was never created (or is damaged).
Database* FromBlock(DrawingDb* db);
// The database an element record belongs to, 0 for an address that is no live record.
Database* OwnerOf(const void* element);
// Live records of a database: in the chain, a member or a header.
bool IsLive(const ElementRecord* e);
// Registers and unregisters the element chunks of all databases.
void RegisterChunk(uintptr_t start, size_t bytes, Database* db);
void UnregisterChunk(uintptr_t start);
// Every live layer-name buffer of every database.
bool IsLayerNameBuffer(const char* p);
void RegisterNameBuffer(const char* p, bool on);
// Installs a database in a block; the block's previous database, if any, is released.
void Install(DrawingDb* db, std::unique_ptr<Database> impl);

// Default style tables.
void DefaultColors(ColorRecord* out);
void DefaultLineStyles(LineStyleRecord* out);
void DefaultPenWidths(double* out);

// The last node of a group's member chain (the group itself when it has none).
ElementRecord* LastDescendant(ElementRecord* group);
// The direct members of a group, in order.
std::vector<ElementRecord*> DirectMembers(const ElementRecord* group);
// Every member of a group, nested ones included, in chain order.
std::vector<ElementRecord*> AllMembers(const ElementRecord* group);

// Bounds of the element (x min, y min, x max, y max) in model units; false when it has none.
bool ElementBounds(Database& d, const ElementRecord* e, double box[4]);

}  // namespace kelvora_engine
