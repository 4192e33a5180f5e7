// Benchmark of the layer table model: BuildLayerModel plus ApplyLayerModel on a drawing of
// 16 pages (the model page and 15 more) with 1024 named layers each and 100,000 lines, as a
// ratio to one plain walk of the drawing's elements plus one copy of each page's layer block,
// measured in the same run. Run under an X display (xvfb-run).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/BenchTiming.h"
#include "core/CadSystem.h"
#include "core/NewDrawingWindow.h"
#include "document/DocumentServices.h"
#include "document/LayerModel.h"
#include "engine/EngineDb.h"
#include "engine/bench/BenchLines.h"
#include "view/CadwinFrame.h"
#include "view/ViewList.h"

namespace {

constexpr int kPages = 16;
constexpr int kLines = 100000;
constexpr int kRuns = 5;

template <class F>
double Median(F run) { return BenchMedian(kRuns, run); }

// Hands the registered MDI client to DefFrameProcA only when it exists and is a child of this
// frame. Otherwise, for example while the frame is still being created and before SetMDIClientWnd
// runs below, it passes no client.
LRESULT CALLBACK FrameProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND client = GetMDIClientWnd();
    return DefFrameProcA(hWnd, client && GetParent(client) == hWnd ? client : nullptr, msg, wParam, lParam);
}

}  // namespace

int main() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KvBenchLayersFrame";
    RegisterClassA(&wc);
    HWND frame = CreateWindowA(wc.lpszClassName, "bench_layers", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 800,
                               600, nullptr, nullptr, wc.hInstance, nullptr);
    CLIENTCREATESTRUCT ccs = {};
    HWND client = frame ? CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 780,
                                          560, frame, nullptr, wc.hInstance, &ccs)
                        : nullptr;
    if (!client) {
        std::printf("no window (run under an X display)\n");
        return 1;
    }
    SetMDIClientWnd(client);
    // The run stops unless the new window has a drawing database and is also the active view.
    HWND view = CreateNewDrawingWindow(frame, 0, nullptr, nullptr);
    DrawingDb* db = GetViewDb(view);
    if (!db || GetActiveView() != view) {
        std::printf("no drawing window\n");
        return 1;
    }
    // Page 0 comes with the new drawing, so only pages 1 to 15 are added here.
    for (int page = 1; page < kPages; ++page) AddPage(page, 0);
    char name[64];
    // Every layer of every page gets a name "P<page> L<layer>" and a group name "G<n>" with n =
    // layer / 16, so layer 37 of any page falls in group G2.
    for (int page = 0; page < kPages; ++page) {
        for (int layer = 0; layer < kLayerCount; ++layer) {
            std::snprintf(name, sizeof name, "P%d L%d", page, layer);
            MZioSetLayerName(page, layer, name, db);
            std::snprintf(MZioGetDbInfoPtr(page, db)->layers.groupNames[layer], kGroupNameSize, "G%d", layer / 16);
        }
    }
    // Lines go round-robin over the pages, and the layer steps once per full round. For example, i
    // = 35 lands on page 35 % 16 = 3 and layer (35 / 16) % kLayerCount = 2.
    for (int i = 0; i < kLines; ++i) {
        ElementRecord e = BenchLineRecord(i);
        e.page = i % kPages;
        e.layer = int16_t((i / kPages) % kLayerCount);
        MZioAppendElement(&e, db);
    }

    // The baseline walks every element and copies each page's layer block into one heap buffer.
    // The sums go to a volatile sink so the work is not dropped.
    auto baseline = [&] {
        long sum = 0;
        for (ElementRecord* e = MZioReadElement(nullptr, 0, nullptr, db); e; e = MZioReadElement(e, 1, nullptr, db))
            sum += e->layer + e->page;
        std::unique_ptr<PageLayerBlock> copy(new PageLayerBlock());
        for (int page = 0; page < kPages; ++page) {
            std::memcpy(copy.get(), &MZioGetDbInfoPtr(page, db)->layers, sizeof *copy);
            sum += copy->inputLayer;
        }
        static volatile long sink;
        sink = sum;
    };
    auto model = [&] {
        BuildLayerModel(&g_layerModel);
        ApplyLayerModel(&g_layerModel);
    };
    // One untimed call of each keeps first-call costs out of the medians.
    baseline();
    model();
    const double base = Median(baseline);
    const double t = Median(model);
    std::printf("bench_layers: %d pages x %d named layers, %d lines, median of %d runs\n", kPages, kLayerCount,
                kLines, kRuns);
    std::printf("  element walk + layer block copies %8.2f ms\n", base * 1000);
    // If the baseline median is 0, the ratio prints as 0 rather than dividing by zero.
    std::printf("  build + apply layer model         %8.2f ms   ratio %.1f\n", t * 1000, base > 0 ? t / base : 0.0);
    // The row count is read before FreeLayerModel releases the model. The exit code is 0 only with
    // one row per page.
    const int rows = g_layerModel.rowCount;
    FreeLayerModel(&g_layerModel);
    return rows == kPages ? 0 : 1;
}
