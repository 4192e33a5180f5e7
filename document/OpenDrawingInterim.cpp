// Interim: the open road is not built yet; nothing is opened.
#include "document/OpenDrawing.h"

#include "core/Log.h"

int OpenDrawingFile(HWND, const char* path)
{
    WriteLog(0, "[OPEN        ] : %s: the open road is not available", path ? path : "");
    return 0;
}
