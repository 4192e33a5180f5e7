#define NOMINMAX
// Command module: opens an ASCII DXF file as a new drawing. The drawing is made
// through the host messages only: a new drawing window, then every element.
#include <windows.h>

#include <algorithm>
#include <map>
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

// The host's colour table as DXF colour numbers map onto it; an empty map when
// the host has no table (every colour black).
DxfColorMap HostColors(HWND main) {
    std::vector<unsigned long> table(257, 0);
    bool any = false;
    for (int n = 1; n <= 256; ++n) {
        table[n] = static_cast<unsigned long>(SendMessageA(main, CWM_GET_COLOR, 0, n));
        any = any || table[n] != 0;
    }
    return any ? NearestColors(table) : DxfColorMap();
}

void NameLayers(HWND main, const std::map<int, std::string>& names) {
    for (const auto& layer : names) {
        CmdRequest req = {};
        req.nArg1 = layer.first;
        std::string name = layer.second;
        req.pText = &name[0];
        SendMessageA(main, CWM_DB_SET_LAYER_NAME, 0, reinterpret_cast<LPARAM>(&req));
    }
}

// The view shows every imported element, with a small margin.
void ZoomToDrawing(HWND main, const DxfImport& dxf) {
    if (dxf.entities.empty()) {
        SendMessageA(main, CWM_VIEW_FIT_PAPER, 0, 0);
        return;
    }
    double w = dxf.maxX - dxf.minX, h = dxf.maxY - dxf.minY;
    const double margin = std::max(std::max(w, h) * 0.02, 1e-6);
    CmdRequest req = {};
    req.pt1 = {dxf.minX - margin, dxf.minY - margin, 0.0};
    req.pt2 = {dxf.maxX + margin, dxf.maxY + margin, 0.0};
    SendMessageA(main, CWM_VIEW_ZOOM_RECT, 0, reinterpret_cast<LPARAM>(&req));
}

// One message naming what was left out.
void ReportSkipped(HWND main, const char* path, const std::map<std::string, int>& skipped) {
    if (skipped.empty()) return;
    std::string list;
    for (const auto& s : skipped) list += (list.empty() ? "" : ", ") + std::to_string(s.second) + " " + s.first;
    Report(main, path, "not imported (the drawing cannot hold them): " + list);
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
    DxfImport dxf;
    if (!ReadDxf(bytes, HostColors(main), dxf, reason)) {
        Report(main, argument, reason);
        return -1;
    }
    std::string().swap(bytes);
    if (!SendMessageA(main, CWM_DB_NEW_WINDOW_DB, 0, 0)) return -1;
    NameLayers(main, dxf.layerNames);
    size_t added = 0;
    for (DxfEntity& e : dxf.entities) {
        if (e.record.type == ELT_TEXT) e.record.text.string = e.text.c_str();
        if (SendMessageA(main, CWM_DB_ADD_ELEMENT, 0, reinterpret_cast<LPARAM>(&e.record))) ++added;
    }
    SendMessageA(main, CWM_DB_UNDO_PASS, 0, 0);
    ZoomToDrawing(main, dxf);
    SendMessageA(main, CWM_VIEW_REPAINT, 0, 0);
    ReportSkipped(main, argument, dxf.skipped);
    return added == dxf.entities.size() ? 1 : -1;
}
