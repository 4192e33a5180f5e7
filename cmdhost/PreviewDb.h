#pragma once
// The two scratch databases of the drag previews, from start-up to shutdown.
#include "engine/DrawingRecords.h"

extern DrawingDb g_previewDb;
extern DrawingDb g_previewDb2;

// 1 when both exist, 0 otherwise.
int CreatePreviewDbs();
// Deletes both and zero-fills their blocks; 1.
int DeletePreviewDbs();
