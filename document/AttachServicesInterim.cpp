// Interim: see AttachServices.h; only the readability test is built.
#include "document/AttachServices.h"

int IsFileReadable(const char* path) {
    if (!path || !*path) return 0;
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    CloseHandle(h);
    return 1;
}

int ChooseMemoFile() { return 0; }

int RotateRasterImage(HWND, int, LPARAM) { return 0; }
