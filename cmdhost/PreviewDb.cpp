#include "cmdhost/PreviewDb.h"

#include <cstring>

#include "engine/EngineDb.h"

DrawingDb g_previewDb = {};
DrawingDb g_previewDb2 = {};

// A second creation releases the databases of the first instead of losing them.
int CreatePreviewDbs()
{
    MZioDeleteDB(&g_previewDb);
    MZioDeleteDB(&g_previewDb2);
    TqCreateMemPools(&g_previewDb2);
    TqCreateMemPools(&g_previewDb);
    std::memset(&g_previewDb, 0, sizeof g_previewDb);
    std::memset(&g_previewDb2, 0, sizeof g_previewDb2);
    if (!MZioCreateDB(&g_previewDb2))
        return 0;
    return MZioCreateDB(&g_previewDb) ? 1 : 0;
}

int DeletePreviewDbs()
{
    MZioDeleteDB(&g_previewDb);
    std::memset(&g_previewDb, 0, sizeof g_previewDb);
    MZioDeleteDB(&g_previewDb2);
    std::memset(&g_previewDb2, 0, sizeof g_previewDb2);
    return 1;
}
