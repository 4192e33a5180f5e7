#pragma once
// The two scratch databases of the drag previews: g_previewDb holds the set
// shown on the screen, g_previewDb2 collects the elements of the next one.
struct DrawingDb;

extern DrawingDb* g_previewDb;
extern DrawingDb* g_previewDb2;

// Creates both (after the engine is initialised); 0 when either fails.
int CreatePreviewDbs();
void DeletePreviewDbs();
