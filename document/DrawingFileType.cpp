/*
 * Maps a path's extension to a drawing file type and tells whether a path or pattern finds any
 * file.
 */
#include "document/DrawingFileType.h"

#include <cstring>

int GetDrawingFileType(const char* path) {
    if (!path) return kFileTypeNone;
    // Only the last dot counts: "a.b.jww" gives ".jww", which is the JWW type.
    const char* dot = std::strrchr(path, '.');
    if (!dot) return kFileTypeNone;
    const size_t length = std::strlen(dot);
    // The length includes the dot, so ".otcf" at 5 bytes is the longest accepted.
    if (length > 5) return kFileTypeNone;
    if (lstrcmpiA(dot, ".otcf") == 0) return kFileTypeOtcf;
    if (lstrcmpiA(dot, ".tcf") == 0) return kFileTypeTcf;
    // Every table entry has four bytes with its dot, so any other length cannot match.
    if (length != 4) return kFileTypeNone;
    static const struct {
        const char* ext;
        int type;
    } kTypes[] = {{".DXF", kFileTypeDxf}, {".JWC", kFileTypeJwc}, {".JWK", kFileTypeJwc},
                  {".DWG", kFileTypeDwg}, {".TIF", kFileTypeTif}, {".SFC", kFileTypeSfc},
                  {".P21", kFileTypeSfc}, {".JWW", kFileTypeJww}, {".PDF", kFileTypePdf}};
    for (const auto& t : kTypes)
        if (lstrcmpiA(dot, t.ext) == 0) return t.type;
    return kFileTypeNone;
}

int FindFileExists(const char* path) {
    if (!path || !*path) return 0;
    WIN32_FIND_DATAA data;
    // Wildcards work too: any match returns 1, and the search handle is closed straight away.
    HANDLE find = FindFirstFileA(path, &data);
    if (find == INVALID_HANDLE_VALUE) return 0;
    FindClose(find);
    return 1;
}
