#pragma once
// The command host's file request: the name given with CWM_SAVE_DRAWING, the
// open-mode word (1: an open by name closes no empty untitled window; set and
// cleared through CWM_FILE_LINK) and the word after it, which the TIFF road sets
// before it runs a raster module.
#include <windows.h>

struct CmdFileRequest {
    char name[MAX_PATH];
    int openMode;
    int tiffOpen;
};
static_assert(sizeof(CmdFileRequest::name) == 260, "the name is 260 bytes");

extern CmdFileRequest g_cmdFileRequest;
