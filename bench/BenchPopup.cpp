// Benchmark of the right-click popup: building it (box-less, with the history, the snap buttons
// and the user's menu file) and dismissing it, with a menu file that fills the whole menu buffer,
// as a ratio to the same with the shipped menu file, measured in the same run. A file of half as
// many entries shows how the build grows with the entries (2 is linear, 4 would be quadratic).
// Run under an X display (xvfb-run).
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/BenchTiming.h"
#include "bench/BenchWindow.h"
#include "core/CadSystem.h"
#include "core/SysParam.h"
#include "pbox/PBoxClasses.h"
#include "pbox/PopupMenuDef.h"
#include "pbox/PushButtonKit.h"
#include "pbox/RightPopupServices.h"

namespace {

constexpr int kRuns = 5;

void Pump()
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

std::string TempFile(const char* name)
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    return std::string(dir) + name;
}

bool WriteText(const std::string& path, const std::string& text)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == text.size();
}

// A menu file of entries (with a separator after every tenth) of about the given size in bytes.
std::string MenuFile(size_t bytes)
{
    std::string text;
    for (int i = 0; text.size() < bytes; ++i) {
        text += "項目" + std::to_string(i) + "," + std::to_string(5000 + i % 100) + "\r\n";
        if (i % 10 == 9)
            text += "SEPARATOR\r\n";
    }
    return text;
}

int CountEntries(HWND popup)
{
    int n = 0;
    for (HWND c = GetWindow(popup, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        ++n;
    return n;
}

struct Figure {
    double median, low, high;
    int windows;
};

// Times building and dismissing the popup with the menu file at path loaded.
Figure Measure(HWND host, const std::string& path)
{
    LoadPopupMenuFile(path.c_str());
    Figure f = {};
    double low = 1e9, high = 0;
    auto run = [&] {
        const double t0 = BenchNow();
        ShowRightPopup(host, MAKELPARAM(300, 200), 1);
        f.windows = CountEntries(g_rightPopupWnd);
        CloseRightPopup();
        Pump();
        const double t = BenchNow() - t0;
        low = t < low ? t : low;
        high = t > high ? t : high;
    };
    run();  // warm-up
    low = 1e9;
    high = 0;
    f.median = BenchMedian(kRuns, [&] { run(); });
    f.low = low;
    f.high = high;
    return f;
}

// Times creating, showing and destroying the same number of plain child windows in a hidden
// popup window: what the windows alone cost.
Figure MeasurePlain(HWND host, int count)
{
    Figure f = {0, 1e9, 0, count};
    f.median = BenchMedian(kRuns, [&] {
        const double t0 = BenchNow();
        HWND panel = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 132, 155, host, nullptr, nullptr, nullptr);
        for (int i = 0; i < count; ++i) {
            HWND c = CreateWindowExA(0, "STATIC", "項目", WS_CHILD | WS_CLIPSIBLINGS, 2, 5 + 14 * i, 64, 14, panel,
                                     nullptr, nullptr, nullptr);
            ShowWindow(c, SW_SHOWNA);
        }
        DestroyWindow(panel);
        Pump();
        const double t = BenchNow() - t0;
        f.low = t < f.low ? t : f.low;
        f.high = t > f.high ? t : f.high;
    });
    return f;
}

}  // namespace

int main()
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HWND host = CreateBenchWindow("KvBenchPopupHost", "bench_popup", DefWindowProcA, WS_OVERLAPPEDWINDOW, 800, 600);
    if (!host)
        return 1;
    RegisterPushButtonClasses(instance);
    RegisterPBoxClasses(instance);
    CreatePBoxFonts();
    if (!CreateRightPopupWindow(host, instance) || !AllocPopupMenuBuffer()) {
        std::printf("no popup window or menu buffer\n");
        return 1;
    }
    GetCadSystem().m_configData.Menu.RightMenuMode = 1;
    g_sysParam.RMENU_SNAP = 1;

    const std::string shipped = TempFile("kv_bench_menu_shipped.ini");
    const std::string half = TempFile("kv_bench_menu_half.ini");
    const std::string full = TempFile("kv_bench_menu_full.ini");
    // The shipped file, and files of half and all of the buffer (the reader keeps what fits).
    WriteText(shipped, "線分,5101\r\n元に戻す,1209\r\nやり直し,1208\r\nSEPARATOR\r\n[POPUP]表示,0\r\n用紙全体,1204\r\n[END]\r\n");
    WriteText(half, MenuFile(kPopupMenuBufferSize / 2));
    WriteText(full, MenuFile(kPopupMenuBufferSize + 1000));

    const Figure base = Measure(host, shipped);
    const Figure halfFigure = Measure(host, half);
    const Figure fullFigure = Measure(host, full);
    const Figure plain = MeasurePlain(host, fullFigure.windows);
    std::printf("bench_popup: build and dismiss the right-click popup, median of %d runs (min .. max)\n", kRuns);
    auto line = [](const char* name, const Figure& f) {
        std::printf("  %-28s %5d windows %9.2f ms (%.2f .. %.2f)\n", name, f.windows, f.median * 1000, f.low * 1000,
                    f.high * 1000);
    };
    line("shipped menu file", base);
    line("menu file, half the buffer", halfFigure);
    line("menu file filling the buffer", fullFigure);
    line("plain child windows alone", plain);
    std::printf("  ratio full / shipped      %8.1f\n", base.median > 0 ? fullFigure.median / base.median : 0.0);
    std::printf("  ratio full / plain windows %7.2f\n", plain.median > 0 ? fullFigure.median / plain.median : 0.0);
    std::printf("  ratio full / half         %8.2f (2 grows linearly, 4 with the square)\n",
                halfFigure.median > 0 ? fullFigure.median / halfFigure.median : 0.0);
    DeleteFileA(shipped.c_str());
    DeleteFileA(half.c_str());
    DeleteFileA(full.c_str());
    DestroyWindow(g_rightPopupWnd);
    FreePopupMenuBuffer();
    DestroyWindow(host);
    return 0;
}
