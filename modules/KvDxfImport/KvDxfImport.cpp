#define NOMINMAX
// Command module: opens an ASCII DXF file as a new drawing. The drawing is made
// through the host messages only: a new drawing window, then every element.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DxfReader.h"
#include "cmdhost/HostInterface.h"
#include "modules/HostTexts.h"

namespace {

using hosttext::Filled;
using hosttext::HostText;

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

// The view shows every imported element, with a small margin, and is painted
// (both zoom requests paint the view they change).
void ZoomToDrawing(HWND main, const DxfImport& dxf) {
    if (!dxf.extents) {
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

// One message naming what was left out, a line for each kind and one for the
// entities of paper space, and how many texts lost characters; the names come
// from the file, so they are cut short and only the first kinds are named.
void ReportSkipped(HWND main, const char* path, const DxfImport& dxf) {
    const std::map<std::string, int>& skipped = dxf.skipped;
    if (skipped.empty() && dxf.paperSpace == 0 && dxf.lostTexts == 0) return;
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
    if (dxf.paperSpace) list += "\n" + Filled(HostText(main, kTextPaperSpace), {std::to_string(dxf.paperSpace)});
    if (dxf.lostTexts) list += "\n" + Filled(HostText(main, kTextLostCharacters), {std::to_string(dxf.lostTexts)});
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

// Hands every element to the host as the reader makes it; what the drawing does
// not take (beyond its coordinates, say) is counted by its DXF name.
class HostSink : public DxfSink {
public:
    explicit HostSink(HWND main) : m_main(main) {}
    size_t added = 0;
    std::map<std::string, int> refused;

    // A hidden layer comes in with its display off: its elements are kept, and
    // the layer's settings show them again.
    void Layer(int number, const std::string& name, bool hidden) override {
        CmdRequest req = {};
        req.nArg1 = number;
        std::string text = name;
        req.pText = &text[0];
        SendMessageA(m_main, CWM_DB_SET_LAYER_NAME, 0, reinterpret_cast<LPARAM>(&req));
        if (!hidden) return;
        std::unique_ptr<PageLayerBlock> layers(new PageLayerBlock());
        if (!SendMessageA(m_main, CWM_DB_GET_LAYER_INFO, 0, reinterpret_cast<LPARAM>(layers.get()))) return;
        SetLayerBit(layers->displayMask, number, false);
        SendMessageA(m_main, CWM_DB_SET_LAYER_INFO, 0, reinterpret_cast<LPARAM>(layers.get()));
    }
    void Element(ElementRecord& record, const std::string& text) override {
        if (record.type == ELT_TEXT) record.text.string = text.c_str();
        if (SendMessageA(m_main, CWM_DB_ADD_ELEMENT, 0, reinterpret_cast<LPARAM>(&record)))
            ++added;
        else
            ++refused[EntityName(record)];
    }

private:
    HWND m_main;
};

}  // namespace

// The argument is the path of the file (after the command's own arguments,
// which this module has none of).
extern "C" int WINAPI StartCmd(HWND main, const char* argument) {
    if (!main || !argument || !*argument) return -1;
    DxfFile file;
    int unreadable = 0;
    if (!file.Open(argument, unreadable)) {
        Report(main, argument, HostText(main, unreadable));
        return -1;
    }
    DxfScan scan;
    DxfFault fault;
    if (!ScanDxf(file, scan, fault)) {
        ReportFault(main, argument, fault);
        return -1;
    }
    if (!SendMessageA(main, CWM_DB_NEW_WINDOW_DB, 0, 0)) return -1;
    HostSink sink(main);
    DxfImport dxf;
    ReadDxf(file, scan, HostColors(main), sink, dxf);
    for (const auto& r : sink.refused) dxf.skipped[r.first] += r.second;
    SendMessageA(main, CWM_DB_UNDO_PASS, 0, 0);
    ZoomToDrawing(main, dxf);  // which paints the view
    ReportSkipped(main, argument, dxf);
    return sink.added == dxf.elements ? 1 : -1;
}
