// Fuzz child of the margin pattern files ("margin.dat", ".mgn") and the layer
// pattern file ("LayerPattern.ini"). A margin mutant is loaded as a list; a
// layer pattern mutant is named to the program as its pattern file (the main
// frame's configuration path) and every pattern in it is listed, read entry by
// entry and applied to a drawing. Seeds: files the programs' own writers make.
#include "bench/BenchMainFrame.h"
#include "cmdhost/HostInterface.h"
#include "dialogs/Margin.h"
#include "document/LayerPattern.h"
#include "engine/EngineDb.h"
#include "fuzz/FuzzChild.h"

#include <cstring>

namespace {

std::string g_patternFile;  // the mutant the frame names as the pattern file
WNDPROC g_frameProc = nullptr;

LRESULT CALLBACK FrameProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    if (msg == CWM_CFG_GET_PATH) {
        auto* request = reinterpret_cast<CmdConfigRequest*>(l);
        lstrcpynA(request->pszSection, g_patternFile.c_str(), MAX_PATH);
        return 1;
    }
    return CallWindowProcA(g_frameProc, wnd, msg, w, l);
}

bool WriteSeeds(const std::string& folder) {
    CMargin margins;
    const double values[][kMarginValues] = {
        {10, 10, 15, 10, 10, 10, 15, 10}, {5.5, 5, 5, 5, 5, 5, 5, 99.75}, {0, 0, 0, 0, 0, 0, 0, 0}};
    const char* names[] = {"標準", "狭い", "なし"};
    for (int i = 0; i < 3; ++i) {
        CMarginData d;
        d.Set(names[i], values[i]);
        margins.m_list.push_back(d);
    }
    if (margins.Save((folder + "\\margin.dat").c_str()) != 0) return false;
    if (margins.Save((folder + "\\exchange.mgn").c_str()) != 0) return false;

    const std::string file = folder + "\\LayerPattern.ini";
    WritePrivateProfileStringA("VER", "VER", "3.0", file.c_str());
    const char* patterns[] = {"空調", "衛生", "電気"};
    for (int p = 0; p < 3; ++p) {
        WriteQuotedProfileString("PLISTNAME", std::to_string(p).c_str(), patterns[p], file.c_str());
        for (int e = 0; e < 6; ++e) {
            char value[64];
            std::snprintf(value, sizeof value, "%04d%c%cレイヤ%d", p * 10 + e, e % 2 ? '1' : '0', '1', e);
            WriteQuotedProfileString(patterns[p], std::to_string(e).c_str(), value, file.c_str());
            WriteQuotedProfileString(patterns[p], (std::to_string(e) + "Grp").c_str(), "ダクト", file.c_str());
        }
    }
    return true;
}

int OpenLayerPatterns(HWND frame, DrawingDb* db, const std::string& path) {
    g_patternFile = path;
    static char names[kLayerPatternMax][kLayerPatternNameSize];
    const int count = ReadLayerPatternNames(names);
    // Applying a pattern reads each of its entries, as the program does.
    for (int i = 0; i < count && i < kLayerPatternMax; ++i) ApplyLayerPattern(frame, names[i], db);
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    fuzz::Adapter adapter;
    adapter.writeSeeds = WriteSeeds;
    CMainFrame frame;
    DrawingDb db;
    std::memset(&db, 0, sizeof db);
    if (!(argc == 3 && strcmp(argv[1], "--seeds") == 0)) {
        if (!StartBenchMainFrame(frame, "KvFuzzPatternFrame") || !MZioCreateDB(&db)) return 2;
        g_cadSystemTestHooks.quietMessageBoxes = false;
        g_frameProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(frame.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FrameProc)));
    }
    adapter.open = [&frame, &db](const std::string& seed, const std::string& path) {
        if (seed.find("LayerPattern") != std::string::npos) return OpenLayerPatterns(frame.m_hWnd, &db, path);
        CMargin margins;
        return margins.Load(path.c_str());
    };
    return fuzz::RunChild(argc, argv, adapter);
}
