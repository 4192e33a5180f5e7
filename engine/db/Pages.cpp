// Pages 1..256 with their records and the layer tables of every page.
#include "engine/db/Database.h"
#include "engine/db/EngineState.h"

#include <cstring>

using namespace kelvora_engine;

namespace {

// Null is rejected before the Win32 IsBadReadPtr and IsBadWritePtr probes.
bool Readable(const void* p, size_t n) { return p && !IsBadReadPtr(p, n); }
bool Writable(void* p, size_t n) { return p && !IsBadWritePtr(p, n); }

// Copies a page record in, keeping the engine's own words and name storage.
void CopyPageIn(Database& d, int page, PageRecord& rec, const PageRecord& in)
{
    // Both name-pointer arrays are saved before the whole-record memcpy overwrites them. The
    // database's own pointers are then restored, and the caller's names are handed to
    // AdoptLayerNames instead of being kept as raw pointers.
    char* incoming[kLayerCount];
    std::memcpy(incoming, in.info.layers.layerNames, sizeof incoming);
    char* own[kLayerCount];
    std::memcpy(own, rec.info.layers.layerNames, sizeof own);
    // engine0 survives the copy, and the page number is forced to the slot number whatever the
    // caller sent.
    const int32_t engine0 = rec.engine0;
    std::memcpy(&rec, &in, sizeof(PageRecord));
    rec.engine0 = engine0;
    rec.pageNumber = page;
    std::memcpy(rec.info.layers.layerNames, own, sizeof own);
    d.AdoptLayerNames(page, incoming);
    // The short format tag is refreshed from the drawing's tag after the copy, so the two agree.
    std::memcpy(rec.shortFormatTag, rec.info.drawing.formatTag, sizeof rec.shortFormatTag);
}

void CopyPageOut(Database& d, int page, PageRecord* out)
{
    // RepairNamePointers runs before the raw copy, so the caller receives the record as the
    // database has just settled it.
    d.RepairNamePointers(page);
    std::memcpy(out, d.Page(page), sizeof(PageRecord));
}

}  // namespace

int MZioGetPage(int page, PageRecord* out, DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d || !d->Page(page) || !Writable(out, sizeof(PageRecord))) return 0;
    CopyPageOut(*d, page, out);
    return 1;
}

int MZioChgPage(int page, const PageRecord* in, DrawingDb* db)
{
    Database* d = FromBlock(db);
    PageRecord* rec = d ? d->Page(page) : nullptr;
    if (!rec || !Readable(in, sizeof(PageRecord))) return 0;
    // Passing the stored record back in is accepted as a no-op.
    if (in == rec) return 1;
    CopyPageIn(*d, page, *rec, *in);
    return 1;
}

int MZioAddPage(int page, const PageRecord* in, DrawingDb* db)
{
    Database* d = FromBlock(db);
    // Only pages 1..kMaxPage that do not exist yet can be added. A null in creates a page with
    // CreatePage's defaults.
    if (!d || page <= 0 || page > kMaxPage || d->Page(page)) return 0;
    if (in && !Readable(in, sizeof(PageRecord))) return 0;
    PageRecord* rec = d->CreatePage(page);
    if (!rec) return 0;
    if (in) CopyPageIn(*d, page, *rec, *in);
    // A parent outside 1..kMaxPage, or the page itself, is reset to 0, meaning no parent.
    if (rec->parentPage < 0 || rec->parentPage > kMaxPage || rec->parentPage == page) rec->parentPage = 0;
    d->RepairNamePointers(page);
    return 1;
}

int MZioDelPage(int page, DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d || !d->Page(page)) return 0;
    // The page's elements go with it, without undo records.
    const int depth = d->undoDepth;
    d->undoDepth = 0;
    for (ElementRecord* e = d->first; e;) {
        ElementRecord* next = e->next;
        if (e->page == page) MZioDeleteElement(e, db);
        e = next;
    }
    d->undoDepth = depth;
    // Child pages are lifted to the top level, so no parentPage is left naming the deleted page.
    for (int p = 1; p <= kMaxPage; ++p)
        if (PageRecord* r = d->Page(p); r && r->parentPage == page) r->parentPage = 0;
    d->DeletePage(page);
    // The page's display and detect bits are cleared, and it stops being the current page, before
    // the block is synced.
    SetPageBit(db->pageState.pageDisplayMask, page, false);
    SetPageBit(db->pageState.pageDetectMask, page, false);
    if (db->pageState.currentPage == page) db->pageState.currentPage = 0;
    d->SyncBlock(db);
    return 1;
}

PageRecord* MZioGetPtPage(int page, DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d || !d->Page(page)) return nullptr;
    d->RepairNamePointers(page);
    return d->Page(page);
}

int MZioGetNextPage(int previous, PageRecord* out, DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d) return 0;
    // A negative or zero previous starts at page 1. The result is the next existing page number,
    // or 0 after the last one. A null out only finds the number.
    for (int p = previous < 0 ? 1 : previous + 1; p <= kMaxPage; ++p) {
        if (!d->Page(p)) continue;
        if (out) {
            if (!Writable(out, sizeof(PageRecord))) return 0;
            CopyPageOut(*d, p, out);
        }
        return p;
    }
    return 0;
}

int MZioGetPageCount(DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d) return 0;
    int n = 0;
    for (int p = 1; p <= kMaxPage; ++p)
        if (d->Page(p)) ++n;
    return n;
}

int MZioChkPage(int page, DrawingDb* db)
{
    Database* d = FromBlock(db);
    return (d && d->HasPage(page)) ? 1 : 0;
}

int MZioGetPageLv(int page, DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d || page <= 0 || !d->Page(page)) return 0;
    int level = 1;
    // guard stops the walk after kMaxPage + 1 steps, so a cycle of parents cannot loop forever.
    // Example: page 5 with parent 3, whose parent is 0, gives level 2.
    for (int p = d->Page(page)->parentPage, guard = 0; p > 0 && guard <= kMaxPage; ++guard) {
        PageRecord* r = d->Page(p);
        if (!r) break;
        ++level;
        p = r->parentPage;
    }
    return level;
}

int MZioGetDownNextPage(int page, int previousChild, DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d || !d->HasPage(page)) return 0;
    // Child pages are found in ascending page order. p != page skips a page that names itself as
    // parent.
    for (int p = previousChild < 0 ? 1 : previousChild + 1; p <= kMaxPage; ++p)
        if (PageRecord* r = d->Page(p); r && r->parentPage == page && p != page) return p;
    return 0;
}

// ---- layers ----------------------------------------------------------------------------------

int MZioGetLayerName(int page, int layer, int /*flag*/, char* out257, DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d || !d->HasPage(page) || layer < 0 || layer >= kLayerCount || !Writable(out257, kLayerNameSize))
        return 0;
    const char* name = d->LayerName(page, layer);
    // A null name gives an empty string. Longer names are cut to kLayerNameSize - 1 bytes and
    // always terminated.
    size_t n = name ? strnlen(name, kLayerNameSize - 1) : 0;
    if (n) std::memcpy(out257, name, n);
    out257[n] = '\0';
    return 1;
}

int MZioSetLayerName(int page, int layer, const char* name, DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d || !d->HasPage(page) || layer < 0 || layer >= kLayerCount) return 0;
    // A null name is passed on to SetLayerName. Otherwise the string must be readable up to
    // kLayerNameSize bytes.
    if (name && IsBadStringPtrA(name, kLayerNameSize)) return 0;
    return d->SetLayerName(page, layer, name) ? 1 : 0;
}

int MZioGetLayerInfo(int page, PageLayerBlock* out, DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d || !d->HasPage(page) || !Writable(out, sizeof(PageLayerBlock))) return 0;
    PageInfo* info = d->Info(page);
    // LayerName is called for each slot before the copy, so every pointer copied out has already
    // been settled.
    for (int i = 0; i < kLayerCount; ++i) d->LayerName(page, i);   // settles every pointer
    std::memcpy(out, &info->layers, sizeof(PageLayerBlock));
    return 1;
}

int MZioSetLayerInfo(int page, const PageLayerBlock* in, DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d || !d->HasPage(page) || !Readable(in, sizeof(PageLayerBlock))) return 0;
    PageLayerBlock& lb = d->Info(page)->layers;
    // This follows the same pattern as CopyPageIn: the block's own name pointers are kept, the
    // incoming names go to AdoptLayerNames, and every group name is forcibly terminated.
    if (in == &lb) return 1;
    char* incoming[kLayerCount];
    std::memcpy(incoming, in->layerNames, sizeof incoming);
    char* own[kLayerCount];
    std::memcpy(own, lb.layerNames, sizeof own);
    std::memcpy(&lb, in, sizeof(PageLayerBlock));
    std::memcpy(lb.layerNames, own, sizeof own);
    for (auto& g : lb.groupNames) g[kGroupNameSize - 1] = '\0';
    d->AdoptLayerNames(page, incoming);
    return 1;
}
