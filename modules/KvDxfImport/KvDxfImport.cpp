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

// Hands every element to the host as the reader makes it.
class HostSink : public DxfSink {
public:
    explicit HostSink(HWND main) : m_main(main) {}
    size_t added = 0;

    void Layer(int number, const std::string& name) override {
        CmdRequest req = {};
        req.nArg1 = number;
        std::string text = name;
        req.pText = &text[0];
        SendMessageA(m_main, CWM_DB_SET_LAYER_NAME, 0, reinterpret_cast<LPARAM>(&req));
    }
    void Element(ElementRecord& record, const std::string& text) override {
        if (record.type == ELT_TEXT) record.text.string = text.c_str();
        if (SendMessageA(m_main, CWM_DB_ADD_ELEMENT, 0, reinterpret_cast<LPARAM>(&record))) ++added;
    }

private:
    HWND m_main;
};

// The view shows every imported element, with a small margin.
void ZoomToDrawing(HWND main, const DxfImport& dxf) {
    if (dxf.elements == 0) {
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
    std::string reason;
    DxfFile file;
    if (!file.Open(argument)) {
        Report(main, argument, "the file cannot be read");
        return -1;
    }
    DxfScan scan;
    if (!ScanDxf(file, scan, reason)) {
        Report(main, argument, reason);
        return -1;
    }
    if (!SendMessageA(main, CWM_DB_NEW_WINDOW_DB, 0, 0)) return -1;
    HostSink sink(main);
    DxfImport dxf;
    const bool read = ReadDxf(file, scan, HostColors(main), sink, dxf, reason);
    SendMessageA(main, CWM_DB_UNDO_PASS, 0, 0);
    ZoomToDrawing(main, dxf);
    SendMessageA(main, CWM_VIEW_REPAINT, 0, 0);
    if (!read) Report(main, argument, reason);
    ReportSkipped(main, argument, dxf.skipped);
    return read && sink.added == dxf.elements ? 1 : -1;
}
