// Benchmark of the element tag records: the search for tagged elements (FindTaggedElements) and the
// link hit test a left-button release in a view runs (HitTestLinkElement), on a drawing of 200,000
// lines of which 2,000 carry a record (half of them with a link entry), each as a ratio to the
// engine's bare walk over the elements of the same drawing, measured in the same run. Median of
// five runs, with the smallest and the largest. Run under an X display (xvfb-run).
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/BenchTiming.h"
#include "cmdhost/TagRecord.h"
#include "cmdhost/TagServices.h"
#include "core/CadSystem.h"
#include "engine/EngineDb.h"
#include "engine/bench/BenchLines.h"
#include "view/CadwinView.h"
#include "view/ViewList.h"

namespace {

constexpr int kLines = 200000;
constexpr int kTaggedEvery = 100;   // 2,000 records
constexpr int kRuns = 5;
constexpr int kW = 1000, kH = 800;

LRESULT CALLBACK HostProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

// The record of tagged line i: a room entry, and on every second one a link to a drawing.
std::string RecordOf(int i) {
    std::string text = kTagNewRecord;
    AddTagEntry(text, "ROOM", std::to_string(100 + (i / kTaggedEvery) % 50).c_str());
    if ((i / kTaggedEvery) % 2 == 0) AddTagEntry(text, kTagLinkKey, "C&OP_FN:C:\\plans\\room.tcf");
    return text;
}

void Report(const char* name, const BenchSpread& t, const BenchSpread& base) {
    std::printf("  %-28s %8.2f ms (%.2f .. %.2f)   ratio %.2f\n", name, t.median * 1000, t.min * 1000, t.max * 1000,
                base.median > 0 ? t.median / base.median : 0.0);
}

}  // namespace

int main() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KvBenchTagsHost";
    RegisterClassA(&wc);
    HWND host = CreateWindowA(wc.lpszClassName, "bench_tags", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                              kW, kH, nullptr, nullptr, wc.hInstance, nullptr);
    if (!host) {
        std::printf("no window (run under an X display)\n");
        return 1;
    }
    CCadDatabase database;
    CCadwinView view;
    view.m_pDatabase = &database;
    RECT rc = {0, 0, kW, kH};
    if (!view.Create(host, &rc, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0)) {
        std::printf("no view window\n");
        return 1;
    }
    PDBINFO* r = GetViewInfo(view.m_hWnd);
    if (!r || !r->pDb) {
        std::printf("no drawing database\n");
        return 1;
    }
    // The tag services serve listed drawing views only.
    bool listed = false;
    for (HWND v : g_viewList) listed = listed || v == view.m_hWnd;
    if (!listed) AddViewToList(view.m_hWnd);

    DrawingDb* db = r->pDb;
    ElementRecord* linked = nullptr;
    int records = 0;
    for (int i = 0; i < kLines; ++i) {
        ElementRecord rec = BenchLineRecord(i);
        ElementRecord* e = MZioAppendElement(&rec, db);
        if (!e || i % kTaggedEvery != 0) continue;
        MZioSetTag(e, kTagRecordNumber, 1);
        MZioSetTagString(e, RecordOf(i).c_str());
        ++records;
        if (!linked && (i / kTaggedEvery) % 2 == 0 && i >= kLines / 2) linked = e;
    }
    // Everything in view: 10,000 units across the client.
    r->curSlot = 0;
    r->slot0.scale = double(kW) / 10000.0;
    r->slot0.ox = -5000.0;
    r->slot0.oy = -1000.0;

    volatile int sink = 0;
    auto walk = [&] {
        int n = 0;
        for (ElementRecord* e = MZioReadElement(nullptr, READ_FIRST_OR_THIS, nullptr, db); e;
             e = MZioReadElement(e, READ_NEXT, nullptr, db))
            ++n;
        sink = n;
    };
    auto find = [&](const char* key, const char* value) {
        return [&view, &sink, key, value] {
            ElementMark* mark = FindTaggedElements(view.m_hWnd, key, value);
            sink = mark ? MZioGetMarkNum(mark) : 0;
            if (mark) MZioDestroyMark(mark);
        };
    };
    // A point on the middle of a linked line, and one on an untagged line half a row away (500
    // units, far outside the pick tolerance of any linked line).
    const double onX = linked ? (linked->line.x1 + linked->line.x2) / 2 : 0.0;
    const double onY = linked ? (linked->line.y1 + linked->line.y2) / 2 : 0.0;
    const double besideX = onX + 500.0, besideY = onY;
    auto hitOn = [&] { sink = HitTestLinkElement(view.m_hWnd, onX, onY, 0.0, 0); };
    auto hitBeside = [&] { sink = HitTestLinkElement(view.m_hWnd, besideX, besideY, 0.0, 0); };

    walk();
    const BenchSpread base = BenchMedianSpread(kRuns, walk);
    std::printf("bench_tags: %d lines, %d with a record (%d with a link), median of %d runs (min .. max)\n", kLines,
                records, records / 2, kRuns);
    std::printf("  %-28s %8.2f ms (%.2f .. %.2f)\n", "engine element walk", base.median * 1000, base.min * 1000,
                base.max * 1000);
    Report("find tagged, any record", BenchMedianSpread(kRuns, find(nullptr, nullptr)), base);
    std::printf("  (found %d)\n", static_cast<int>(sink));
    Report("find tagged, link entries", BenchMedianSpread(kRuns, find(kTagLinkKey, nullptr)), base);
    std::printf("  (found %d)\n", static_cast<int>(sink));
    Report("find tagged, key and value", BenchMedianSpread(kRuns, find("ROOM", "107")), base);
    std::printf("  (found %d)\n", static_cast<int>(sink));
    Report("link hit test, on a link", BenchMedianSpread(kRuns, hitOn), base);
    std::printf("  (hit %d)\n", static_cast<int>(sink));
    Report("link hit test, beside it", BenchMedianSpread(kRuns, hitBeside), base);
    std::printf("  (hit %d)\n", static_cast<int>(sink));
    DestroyWindow(view.m_hWnd);
    DestroyWindow(host);
    return 0;
}
