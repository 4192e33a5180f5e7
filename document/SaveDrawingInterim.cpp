// Interim: see SaveDrawing.h.
#include "document/SaveDrawing.h"

#include "engine/EngineDb.h"
#include "view/ViewList.h"

int SaveDrawingWindow(HWND view, int mode) {
    PDBINFO* r = GetViewInfo(view);
    if (!r || !r->pDb) return 0;
    // Without a file there is no save-as dialog yet: nothing is saved.
    if (mode == 0 || mode == 4 || !r->path[0] || r->openMode) return 0;
    int flags = 0;
    if (!MZioSaveFileOfCWX(r->path, r->pDb, &flags)) return 0;
    for (HWND v : g_viewList) {
        PDBINFO* s = v ? GetViewInfo(v) : nullptr;
        if (s && s->drawingId == r->drawingId) s->modified = 0;
    }
    r->modified = 0;
    return 1;
}
