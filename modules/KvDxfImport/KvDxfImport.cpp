// Command module: opens an ASCII DXF file as a new drawing. The drawing is made
// through the host messages only: a new drawing window, then every element.
#include <windows.h>

#include <string>
#include <vector>

#include "DxfReader.h"
#include "cmdhost/HostInterface.h"

namespace {

bool ReadFileBytes(const char* path, std::string& out) {
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(h, &size) && size.QuadPart < (256LL << 20);
    if (ok) {
        out.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        ok = out.empty() || (ReadFile(h, &out[0], static_cast<DWORD>(out.size()), &got, nullptr) && got == out.size());
    }
    CloseHandle(h);
    return ok;
}

void Report(HWND main, const char* path, const std::string& reason) {
    std::string text = std::string(path) + "\nDXF: " + reason;
    MessageBoxA(main, text.c_str(), "DXF", MB_OK | MB_ICONWARNING);
}

}  // namespace

// The argument is the path of the file (after the command's own arguments,
// which this module has none of).
extern "C" int WINAPI StartCmd(HWND main, const char* argument) {
    if (!main || !argument || !*argument) return -1;
    std::string bytes, reason;
    if (!ReadFileBytes(argument, bytes)) {
        Report(main, argument, "the file cannot be read");
        return -1;
    }
    std::vector<DxfEntity> entities;
    if (!ReadDxfEntities(bytes, entities, reason)) {
        Report(main, argument, reason);
        return -1;
    }
    if (!SendMessageA(main, CWM_DB_NEW_WINDOW_DB, 0, 0)) return -1;
    int added = 0;
    for (DxfEntity& e : entities) {
        if (e.record.type == ELT_TEXT) e.record.text.string = e.text.c_str();
        if (SendMessageA(main, CWM_DB_ADD_ELEMENT, 0, reinterpret_cast<LPARAM>(&e.record))) ++added;
    }
    SendMessageA(main, CWM_DB_UNDO_PASS, 0, 0);
    SendMessageA(main, CWM_VIEW_FIT_PAPER, 0, 0);
    SendMessageA(main, CWM_VIEW_REPAINT, 0, 0);
    return added == static_cast<int>(entities.size()) ? 1 : -1;
}
