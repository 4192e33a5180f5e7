// Interim: see SaveDrawing.h.
#include "document/SaveDrawing.h"

#include "cmdhost/MemoFileDeletion.h"
#include "view/ViewList.h"

namespace {

// Interim: the engine's writer has not landed; nothing can be written yet.
bool WriteDrawingFile(PDBINFO*) { return false; }

}  // namespace

int SaveDrawingWindow(HWND view, int mode) {
    PDBINFO* r = GetViewInfo(view);
    if (!r || !r->pDb) return 0;
    // Without a file there is no save-as dialog yet: nothing is saved.
    if (mode == 0 || mode == 4 || !r->path[0] || r->openMode) return 0;
    if (!WriteDrawingFile(r)) return 0;
    for (HWND v : g_viewList) {
        PDBINFO* s = v ? GetViewInfo(v) : nullptr;
        if (s && s->drawingId == r->drawingId) s->modified = 0;
    }
    r->modified = 0;
    DeleteScheduledMemoFiles(r->drawingId);
    return 1;
}
