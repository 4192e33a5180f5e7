/*
 * Sets up and tears down the per-view record and the engine database behind it. Create fills the
 * view, numbering and default-attribute fields and allocates a movable global block for the
 * DrawingDb. The block stays locked in pDb until Release frees the raster header, the engine
 * database and the block, in that order.
 */
#include "document/CadDatabase.h"

#include <cstring>

#include "document/RasterHeader.h"
#include "engine/EngineDb.h"

void FreeGlobalPointer(void* p) {
    if (!p) return;
    // GlobalHandle maps the address back to its block; a null address or one without a block does
    // nothing.
    HGLOBAL h = GlobalHandle(p);
    if (!h) return;
    GlobalUnlock(h);
    GlobalFree(h);
}

namespace {


template <class T>
T Limit(T v, T lo, T hi, T fallback) {
    // Out-of-range values take the fallback rather than the nearest bound: a colour of 300 becomes
    // 4.
    return v < lo || v > hi ? fallback : v;
}

}  // namespace

ViewSlot& GetViewSlot(PDBINFO* r, int slot) {
    switch (slot) {
    case 1: return r->slot1;
    case 2: return r->slot2;
    default: return r->slot0;
    }
}

ViewSlot& GetPrevViewSlot(PDBINFO* r, int slot) {
    switch (slot) {
    case 1: return r->prevSlot1;
    case 2: return r->prevSlot2;
    default: return r->prevSlot0;
    }
}

void SaveCurrentViewSlot(PDBINFO* r) { GetPrevViewSlot(r, r->curSlot) = GetViewSlot(r, r->curSlot); }

void FreeRasterHeader(DrawingDb* db) {
    if (!db || !db->raster) return;
    RasterHeader* h = db->raster;
    // The parts are freed first and the header last, since their pointers live in it.
    if (h->bitmap) {
        DeleteObject(h->bitmap);
        h->bitmap = nullptr;
    }
    FreeGlobalPointer(h->tiffCopy);
    h->tiffCopy = nullptr;
    FreeGlobalPointer(h->image);
    h->image = nullptr;
    db->raster = nullptr;
    FreeGlobalPointer(h);
}

CCadDatabase::CCadDatabase() { Clear(); }

CCadDatabase::~CCadDatabase() {
    // A record still marked shared keeps its database.
    if (shared != 1) Release();
}

void CCadDatabase::Clear() {
    PDBINFO* r = this;
    // Only the PDBINFO part is zeroed, through the base pointer.
    memset(static_cast<void*>(r), 0, sizeof(PDBINFO));
}

int CCadDatabase::Create(int numberIt, const int* drawingIdIn, const int* untitledCounter,
                         const int* undoCount, const TextDefaults* textIn, const PenDefaults* pen) {
    // View state.
    slot0 = slot1 = slot2 = ViewSlot{0.0, 0.0, 1.0};
    curSlot = 0;
    viewOffset1 = viewOffset2 = 0;
    viewNo = 1;
    shared = 0;
    openMode = 0;
    tilesMode = 0;
    shareLockFlag = 0;
    hShareLock = nullptr;
    clientWidth = clientHeight = 0;
    tileScrollPage = 0;
    tileSpare = 0;
    reserved863[0] = reserved863[1] = 0;
    saveByCmd = 0;
    shortText[0] = '\0';

    // Numbering; the counters themselves are advanced by the caller.
    untitledNo = numberIt ? (untitledCounter ? *untitledCounter + 1 : untitledNo) : 0;
    if (drawingIdIn) drawingId = *drawingIdIn;

    path[0] = '\0';

    // Default attributes, each limited to its range.
    if (pen) {
        defColor = Limit(pen->color, 0, 256, 4);
        defLineType = Limit(pen->lineType, 0, 31, 0);
        for (int i = 0; i < 3; ++i) defAttr[i] = Limit(pen->attr[i], 0, 15, 0);
    } else {
        defColor = 4;
        defLineType = 0;
        defAttr[0] = defAttr[1] = defAttr[2] = 0;
    }

    memset(layerMaskA, 0xFF, sizeof layerMaskA);
    memset(layerMaskB, 0xFF, sizeof layerMaskB);
    if (textIn) text = *textIn;
    modified = 0;

    // An existing database is freed before a new block replaces it.
    if (hDbBlock && pDb) Release();
    hDbBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DrawingDb));
    if (!hDbBlock) return -1;
    pDb = static_cast<DrawingDb*>(GlobalLock(hDbBlock));
    if (!pDb) {
        GlobalFree(hDbBlock);
        hDbBlock = nullptr;
        return -1;
    }
    displayMode = 3;

    MZioCreateDB(pDb);
    MZioUndoFgSet(pDb, undoCount ? *undoCount : 0);

    PageState& ps = pDb->pageState;
    // Page 0 starts shown and detectable.
    SetPageBit(ps.pageDisplayMask, 0, true);
    SetPageBit(ps.pageDetectMask, 0, true);
    return 0;
}

void CCadDatabase::Release() {
    // Nothing happens unless both the block and its locked pointer are present, so a second call
    // does nothing.
    if (!hDbBlock || !pDb) return;
    FreeRasterHeader(pDb);
    MZioDeleteDB(pDb);
    GlobalUnlock(hDbBlock);
    GlobalFree(hDbBlock);
    hDbBlock = nullptr;
    pDb = nullptr;
}
