#define NOMINMAX
// Command module: opens an ASCII DXF file as a new drawing. The drawing is made
// through the host messages only: a new drawing window, then every element.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "DxfReader.h"
#include "cmdhost/HostInterface.h"

namespace {

// The bytes of the file; false with the message when it cannot be read.
bool ReadFileBytes(const char* path, std::string& out, int& message) {
    message = kTextReadError;
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(h, &size);
    if (ok && size.QuadPart >= (256LL << 20)) {
        message = kTextNoMemory;
        ok = false;
    }
    if (ok) {
        out.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        ok = out.empty() || (ReadFile(h, &out[0], static_cast<DWORD>(out.size()), &got, nullptr) && got == out.size());
    }
    CloseHandle(h);
    return ok;
}

// A text of the host's message catalogue.
std::string HostText(HWND main, int id) {
    const char* text = reinterpret_cast<const char*>(SendMessageA(main, CWM_GET_MESSAGE_TEXT, 0, id));
    return text ? text : "";
}

// The text with its placeholders (%s, %d, %ld) replaced by the values in
// order; the texts are never handed to printf.
std::string Filled(const std::string& text, std::initializer_list<std::string> values) {
    std::string out;
    auto value = values.begin();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && value != values.end()) {
            const size_t n = text.compare(i, 3, "%ld") == 0 ? 3 : (text.compare(i, 2, "%s") == 0 || text.compare(i, 2, "%d") == 0) ? 2 : 0;
            if (n) {
                out += *value++;
                i += n - 1;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The path and the message below it.
void Report(HWND main, const char* path, const std::string& message) {
    const std::string text = std::string(path) + "\n" + message;
    MessageBoxA(main, text.c_str(), HostText(main, kTextDxfCaption).c_str(), MB_OK | MB_ICONWARNING);
}

// The fault's message, and below it the detail with the line it was found on.
void ReportFault(HWND main, const char* path, const DxfFault& fault) {
    std::string text = HostText(main, fault.message);
    if (fault.detail) text += "\n" + HostText(main, fault.detail);
    if (fault.line) text += Filled(HostText(main, kTextOnLine), {std::to_string(fault.line)});
    Report(main, path, text);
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
    if (!std::isfinite(dxf.minX - margin) || !std::isfinite(dxf.maxX + margin) || !std::isfinite(dxf.minY - margin) ||
        !std::isfinite(dxf.maxY + margin)) {
        SendMessageA(main, CWM_VIEW_FIT_PAPER, 0, 0);
        return;
    }
    CmdRequest req = {};
    req.pt1 = {dxf.minX - margin, dxf.minY - margin, 0.0};
    req.pt2 = {dxf.maxX + margin, dxf.maxY + margin, 0.0};
    SendMessageA(main, CWM_VIEW_ZOOM_RECT, 0, reinterpret_cast<LPARAM>(&req));
}

// One message naming what was left out, a line for each kind; the names come
// from the file, so they are cut short and only the first kinds are named.
void ReportSkipped(HWND main, const char* path, const std::map<std::string, int>& skipped) {
    if (skipped.empty()) return;
    const size_t kKinds = 10, kNameBytes = 40;
    const std::string entry = HostText(main, kTextEntityCount);
    std::string list;
    size_t named = 0;
    for (const auto& s : skipped) {
        if (named++ == kKinds) break;
        list += "\n" + Filled(entry, {s.first.substr(0, kNameBytes), std::to_string(s.second)});
    }
    if (skipped.size() > kKinds)
        list += "\n" + Filled(HostText(main, kTextMoreKinds), {std::to_string(skipped.size() - kKinds)});
    Report(main, path, Filled(HostText(main, kTextNotConverted), {list}));
}

// The DXF name of an element, for the list of what the drawing did not take.
const char* EntityName(const ElementRecord& r) {
    switch (r.type) {
    case ELT_POINT: return "POINT";
    case ELT_CIRCLE: return "CIRCLE";
    case ELT_ARC: return "ARC";
    case ELT_ELLIPSE:
    case ELT_ELLIPTIC_ARC: return "ELLIPSE";
    case ELT_TEXT: return "TEXT";
    default: return "LINE";
    }
}

}  // namespace

// The argument is the path of the file (after the command's own arguments,
// which this module has none of).
extern "C" int WINAPI StartCmd(HWND main, const char* argument) {
    if (!main || !argument || !*argument) return -1;
    std::string bytes;
    int unreadable = 0;
    if (!ReadFileBytes(argument, bytes, unreadable)) {
        Report(main, argument, HostText(main, unreadable));
        return -1;
    }
    DxfImport dxf;
    DxfFault fault;
    if (!ReadDxf(bytes, HostColors(main), dxf, fault)) {
        ReportFault(main, argument, fault);
        return -1;
    }
    std::string().swap(bytes);
    if (!SendMessageA(main, CWM_DB_NEW_WINDOW_DB, 0, 0)) return -1;
    NameLayers(main, dxf.layerNames);
    size_t added = 0;
    for (DxfEntity& e : dxf.entities) {
        if (e.record.type == ELT_TEXT) e.record.text.string = e.text.c_str();
        if (SendMessageA(main, CWM_DB_ADD_ELEMENT, 0, reinterpret_cast<LPARAM>(&e.record))) ++added;
        else ++dxf.skipped[EntityName(e.record)];  // beyond the drawing's coordinates, say
    }
    SendMessageA(main, CWM_DB_UNDO_PASS, 0, 0);
    ZoomToDrawing(main, dxf);
    SendMessageA(main, CWM_VIEW_REPAINT, 0, 0);
    ReportSkipped(main, argument, dxf.skipped);
    return added == dxf.entities.size() ? 1 : -1;
}
