/*
 * Creates and frees the two scratch preview databases as zero-filled heap blocks that the engine
 * initialises and tears down. Creation fills only the pointers still null, so a repeat call
 * retries one that failed.
 */
#include "cmdhost/PreviewDb.h"

#include <cstdlib>

#include "engine/EngineDb.h"

DrawingDb* g_previewDb = nullptr;
DrawingDb* g_previewDb2 = nullptr;

namespace {

DrawingDb* CreateScratchDb() {
    auto* db = static_cast<DrawingDb*>(std::calloc(1, sizeof(DrawingDb)));
    // A block the engine cannot initialise is freed again and leaves its global null.
    if (db && !MZioCreateDB(db)) {
        std::free(db);
        db = nullptr;
    }
    return db;
}

void DeleteScratchDb(DrawingDb*& db) {
    if (!db) return;
    MZioDeleteDB(db);
    std::free(db);
    db = nullptr;
}

}  // namespace

int CreatePreviewDbs() {
    if (!g_previewDb) g_previewDb = CreateScratchDb();
    if (!g_previewDb2) g_previewDb2 = CreateScratchDb();
    return g_previewDb && g_previewDb2 ? 1 : 0;
}

void DeletePreviewDbs() {
    DeleteScratchDb(g_previewDb);
    DeleteScratchDb(g_previewDb2);
}
