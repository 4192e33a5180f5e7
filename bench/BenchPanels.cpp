// Benchmark of the command panels: loading a definition file of 100 pages of 40
// buttons and building both panels from it (combo, buttons, tooltips, layout),
// as a ratio to creating the same number of bare child windows in the same run.
// Run under an X display (xvfb-run).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "panels/CmdPanelSet.h"
#include "panels/CmdPnlButton.h"

namespace {

// Two panels of 100 pages by 40 buttons should give 2 x 100 x 40 = 8,000 button windows. The exit
// code checks the built count against that.
constexpr int kPages = 100;
constexpr int kButtons = 40;
constexpr int kPanels = 2;
constexpr int kRuns = 5;

// Only default handling is done here, and the bare child class registered in main reuses this
// procedure.
LRESULT CALLBACK HostProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

// Each page lists 40 items of the form "Button<b>,<4000+b>,tooltip <b>", plus one more item placed
// before button 20. Every line ends in CR LF.
std::string DefinitionFile() {
    std::string text = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<PanelInfo>\r\n";
    for (int p = 0; p < kPages; ++p) {
        text += "\t<Page" + std::to_string(p) + ">\r\n\t\t<data>\r\n";
        for (int b = 0; b < kButtons; ++b) {
            if (b == kButtons / 2) text += "\t\t\t<item>\\n</item>\r\n";
            text += "\t\t\t<item>Button" + std::to_string(b) + "," + std::to_string(4000 + b) + ",tooltip " +
                    std::to_string(b) + "</item>\r\n";
        }
        text += "\t\t</data>\r\n\t</Page" + std::to_string(p) + ">\r\n";
    }
    return text + "</PanelInfo>\r\n";
}

// Each baseline pass and each panel build makes a fresh host and destroys it afterwards, which
// also removes every child window created in it.
HWND MakeHost(const char* cls) {
    return CreateWindowA(cls, "bench_panels", WS_POPUP | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 1200, 80, nullptr,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

int main() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KvBenchPanelsHost";
    RegisterClassA(&wc);
    WNDCLASSA bare = wc;
    bare.lpszClassName = "KvBenchBareChild";
    RegisterClassA(&bare);
    // The probe only checks that a window can be made at all, and it is destroyed at once.
    HWND probe = MakeHost(wc.lpszClassName);
    if (!probe) {
        std::printf("no window (run under an X display)\n");
        return 1;
    }
    DestroyWindow(probe);
    // The button images are built once, outside both timed lambdas.
    g_cmdButtonImages.Build();

    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    // GetTempPathA returns the folder with a trailing separator, so the file name is appended
    // directly.
    const std::string path = std::string(temp) + "kv_bench_panels.def";
    {
        const std::string text = DefinitionFile();
        HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        if (f == INVALID_HANDLE_VALUE || !WriteFile(f, text.data(), DWORD(text.size()), &written, nullptr)) {
            std::printf("cannot write %s\n", path.c_str());
            return 1;
        }
        CloseHandle(f);
    }

    const int windows = kPanels * kPages * kButtons;
    auto bareWindows = [&] {
        for (int p = 0; p < kPanels; ++p) {
            HWND host = MakeHost(wc.lpszClassName);
            // The bare children reuse the buttons' IDs 4000 to 4039 on every page. They are never
            // destroyed one by one; the host's DestroyWindow removes them.
            for (int i = 0; i < kPages * kButtons; ++i)
                CreateWindowA(bare.lpszClassName, "Button", WS_CHILD, 0, 0, 76, 32, host,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(4000 + i % kButtons)), wc.hInstance,
                              nullptr);
            DestroyWindow(host);
        }
    };
    int built = 0;
    // built is reset on each call, so after the loop it holds the last run's count. It only counts
    // buttons that got a window, and stays short if Load fails.
    auto buildPanels = [&] {
        built = 0;
        for (int p = 0; p < kPanels; ++p) {
            HWND host = MakeHost(wc.lpszClassName);
            {
                // The panel set lives in its own block, so it is destroyed before its host window.
                CCmdPanelSet set;
                if (set.Load(path.c_str()) == 0) {
                    set.Build(host, 0);
                    set.Layout();
                    for (const auto& page : set.m_pages)
                        for (const auto& b : page->m_buttons) built += b && b->m_hWnd ? 1 : 0;
                }
            }
            DestroyWindow(host);
        }
    };
    // The two alternate, so that a busy machine slows both alike.
    std::vector<double> baseTimes, panelTimes;
    // Each run times one call of each with BenchMedian(1, ...), so the medians are taken from the
    // run lists below.
    for (int run = 0; run < kRuns; ++run) {
        baseTimes.push_back(BenchMedian(1, bareWindows));
        panelTimes.push_back(BenchMedian(1, buildPanels));
    }
    std::sort(baseTimes.begin(), baseTimes.end());
    std::sort(panelTimes.begin(), panelTimes.end());
    // With 5 runs, index 5 / 2 = 2 of the sorted times is the median.
    const double baseline = baseTimes[kRuns / 2];
    const double panels = panelTimes[kRuns / 2];
    DeleteFileA(path.c_str());
    std::printf("bench_panels: %d pages x %d buttons, %d panels (%d buttons built), median of %d runs\n", kPages,
                kButtons, kPanels, built, kRuns);
    std::printf("  bare child windows        %8.1f ms\n", baseline * 1000);
    std::printf("  load and build the panels %8.1f ms   ratio %.2f (target <= 2)\n", panels * 1000,
                panels / baseline);
    return built == windows ? 0 : 1;
}
