#pragma once
// Drawing file types by extension, and the file probe of the open road.
#include <windows.h>

enum DrawingFileType : int {
    kFileTypeNone = 0,
    kFileTypeOtcf = 1,
    kFileTypeDxf = 4,
    kFileTypeJwc = 5,   // also ".JWK"
    kFileTypeDwg = 7,
    kFileTypeTif = 8,
    kFileTypeTcf = 12,
    kFileTypeSfc = 13,  // also ".P21"
    kFileTypeJww = 15,
    kFileTypePdf = 16,
};

// The type of a path by the extension after its last "." (at most five
// characters with the dot, case ignored); kFileTypeNone when it names none.
int GetDrawingFileType(const char* path);
// 1 when FindFirstFile finds the path or pattern, else 0.
int FindFileExists(const char* path);
