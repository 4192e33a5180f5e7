// Benchmark of the host message road: one million CWM_DB_ADD_ELEMENT requests
// sent to a real main frame, as a module sends them, into a drawing window, as
// a ratio to the engine's bare append of the same records, measured in the
// same run. Each figure is the median of five runs, with the smallest and the
// largest. Run under an X display (xvfb-run).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/BenchMainFrame.h"
#include "bench/BenchTiming.h"
#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/MainFrame.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "engine/bench/BenchLines.h"
#include "view/ViewList.h"

namespace {

int kRequests = 1000000;
constexpr int kRuns = 5;

void CloseDrawings(HWND client) {
    for (HWND v : g_viewList)
        if (PDBINFO* r = GetViewInfo(v)) r->modified = 0;
    for (int guard = 0; guard < 100; ++guard) {
        HWND child = GetWindow(client, GW_CHILD);
        if (!child) break;
        SendMessageA(child, WM_CLOSE, 0, 0);
        if (IsWindow(child)) SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
    }
    PumpBenchMessages();
}

LRESULT CALLBACK BareWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return m == CWM_DB_ADD_ELEMENT ? 1 : DefWindowProcA(h, m, w, l);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && atoi(argv[1]) > 0) kRequests = atoi(argv[1]);  // a smaller run for profiling
    CMainFrame frame;
    if (!StartBenchMainFrame(frame, "KvBenchHostFrame"))
        return 1;
    HWND main = frame.m_hWnd;

    // The message road alone: the same number of messages to an ANSI window of
    // ours on this thread whose procedure answers at once (what a message costs
    // under Wine, on the road a module's request takes).
    WNDCLASSA bareClass = {};
    bareClass.lpfnWndProc = BareWindowProc;
    bareClass.hInstance = GetModuleHandleA(nullptr);
    bareClass.lpszClassName = "KvBenchBareWindow";
    RegisterClassA(&bareClass);
    HWND plain = CreateWindowA("KvBenchBareWindow", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    std::vector<double> host, bare, undo, noop, road;
    int hostAdded = 0, bareAdded = 0;
    for (int run = 0; run < kRuns; ++run) {
        if (!SendMessageA(main, CWM_DB_NEW_WINDOW_DB, 0, 0)) {
            std::printf("no drawing window\n");
            return 1;
        }
        PumpBenchMessages();
        ElementRecord record;
        double t0 = BenchNow();
        for (int i = 0; i < kRequests; ++i) {
            record = BenchLineRecord(i);
            if (SendMessageA(main, CWM_DB_ADD_ELEMENT, 0, reinterpret_cast<LPARAM>(&record))) ++hostAdded;
        }
        host.push_back(BenchNow() - t0);
        CloseDrawings(frame.m_hWndClient);

        DrawingDb db;
        std::memset(&db, 0, sizeof db);
        MZioCreateDB(&db);
        t0 = BenchNow();
        for (int i = 0; i < kRequests; ++i) {
            record = BenchLineRecord(i);
            if (MZioAppendElement(&record, &db)) ++bareAdded;
        }
        bare.push_back(BenchNow() - t0);
        MZioDeleteDB(&db);

        // The engine's append as the host's drawing does it: with undo recording.
        std::memset(&db, 0, sizeof db);
        MZioCreateDB(&db);
        MZioUndoFgSet(&db, g_sysParam.iUndoCount);
        t0 = BenchNow();
        for (int i = 0; i < kRequests; ++i) {
            record = BenchLineRecord(i);
            MZioAppendElement(&record, &db);
        }
        undo.push_back(BenchNow() - t0);
        MZioDeleteDB(&db);

        // The host's own road without the service: a no-op request to the main frame.
        t0 = BenchNow();
        for (int i = 0; i < kRequests; ++i) {
            record = BenchLineRecord(i);
            SendMessageA(main, CWM_DB_NOOP, 0, reinterpret_cast<LPARAM>(&record));
        }
        noop.push_back(BenchNow() - t0);

        t0 = BenchNow();
        for (int i = 0; i < kRequests; ++i) {
            record = BenchLineRecord(i);
            SendMessageA(plain, CWM_DB_ADD_ELEMENT, 0, reinterpret_cast<LPARAM>(&record));
        }
        road.push_back(BenchNow() - t0);
    }
    const BenchSpread h = BenchSpreadOf(host), b = BenchSpreadOf(bare), u = BenchSpreadOf(undo),
                      n = BenchSpreadOf(noop), m = BenchSpreadOf(road);
    std::printf("bench_host: %d CWM_DB_ADD_ELEMENT requests, median of %d runs (min .. max)\n", kRequests, kRuns);
    std::printf("host add   %8.3f s (%.3f .. %.3f)\n", h.median, h.min, h.max);
    std::printf("bare add   %8.3f s (%.3f .. %.3f)\n", b.median, b.min, b.max);
    std::printf("undo add   %8.3f s (%.3f .. %.3f)  the engine's append with undo recording\n", u.median, u.min,
                u.max);
    std::printf("host noop  %8.3f s (%.3f .. %.3f)  CWM_DB_NOOP to the main frame: the host's road without a service\n",
                n.median, n.min, n.max);
    std::printf("messages   %8.3f s (%.3f .. %.3f)  the same number of SendMessage calls to a bare window\n", m.median, m.min,
                m.max);
    std::printf("ratio      %8.2f (%.2f .. %.2f)  host add / bare add\n", h.median / b.median, h.min / b.max,
                h.max / b.min);
    std::printf("ratio      %8.2f (%.2f .. %.2f)  host add / (bare add + messages)\n", h.median / (b.median + m.median),
                h.min / (b.max + m.max), h.max / (b.min + m.min));
    std::printf("elements   host %d, bare %d\n", hostAdded, bareAdded);
    DestroyWindow(main);
    PumpBenchMessages();
    return 0;
}
