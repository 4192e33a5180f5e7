// Benchmark of the bulk copy: CWM_DB_COPY_MARKED of 100,000 marked lines with a move, sent to a
// real main frame as a module sends it, as a ratio to the engine's bare append of the same
// records into a drawing, measured in the same run. Each figure is the median of five runs, with
// the smallest and the largest. Run under an X display (xvfb-run).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/BenchMainFrame.h"
#include "bench/BenchTiming.h"
#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/MainFrame.h"
#include "engine/EngineDb.h"
#include "engine/bench/BenchLines.h"
#include "view/ViewList.h"

namespace {

// Number of line records per run; a positive first argument replaces it, and a non-numeric one
// makes atoi return 0, so the default stays.
int kLines = 100000;
constexpr int kRuns = 5;

// Clears the modified flag of every listed view before closing, then closes the frame's MDI
// children one at a time until none is left.
void CloseDrawings(HWND client)
{
    for (HWND v : g_viewList)
        if (PDBINFO* r = GetViewInfo(v)) r->modified = 0;
    // The guard caps the loop at 100 rounds, so a child that survives both the close and the
    // destroy cannot keep the loop going forever.
    for (int guard = 0; guard < 100; ++guard) {
        HWND child = GetWindow(client, GW_CHILD);
        if (!child) break;
        SendMessageA(child, WM_CLOSE, 0, 0);
        // A child still alive after WM_CLOSE is removed through the MDI client with WM_MDIDESTROY.
        if (IsWindow(child)) SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
    }
    // Handles what the closes posted before the next run starts.
    PumpBenchMessages();
}

}  // namespace

int main(int argc, char** argv)
{
    // Unbuffered, so each line shows at once even if the program stops early.
    setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc > 1 && atoi(argv[1]) > 0) kLines = atoi(argv[1]);
    CMainFrame frame;
    if (!StartBenchMainFrame(frame, "KvBenchCopyFrame"))
        return 1;
    HWND main = frame.m_hWnd;

    // Nine values handed to CWM_DB_SET_COPY_PARAMS by pointer; their layout is the host's, and the
    // array must live until the send returns.
    const double move[9] = {1, 1, 0, 0, 1, 0, 0, 5, 5};
    std::vector<double> copy, bare;
    int copied = 0, appended = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Each run opens a fresh drawing; a zero reply means no window was made, and the benchmark
        // stops.
        if (!SendMessageA(main, CWM_DB_NEW_WINDOW_DB, 0, 0)) {
            std::printf("no drawing window\n");
            return 1;
        }
        PumpBenchMessages();
        DrawingDb* db = GetActiveDb();
        // The mark collects every appended line, so it holds kLines elements and is the set the
        // copy reads.
        ElementMark* mark = MZioCreateMark(db);
        for (int i = 0; i < kLines; ++i) {
            const ElementRecord record = BenchLineRecord(i);
            MZioSetMark(MZioAppendElement(&record, db), mark);
        }
        SendMessageA(main, CWM_DB_SET_COPY_PARAMS, 0, reinterpret_cast<LPARAM>(move));
        // Only the copy request is timed; filling the drawing before it is not.
        double t0 = BenchNow();
        ElementMark* copies = reinterpret_cast<ElementMark*>(SendMessageA(main, CWM_DB_COPY_MARKED, 0,
                                                                          reinterpret_cast<LPARAM>(mark)));
        copy.push_back(BenchNow() - t0);
        // The reply is a new mark of the copies or null; the count kept is that of the last run.
        copied = copies ? MZioGetMarkNum(copies) : 0;
        if (copies) MZioDestroyMark(copies);
        MZioDestroyMark(mark);
        CloseDrawings(frame.m_hWndClient);

        // The baseline appends the same records into a standalone database with no window, zeroed
        // before MZioCreateDB.
        DrawingDb target;
        std::memset(&target, 0, sizeof target);
        MZioCreateDB(&target);
        appended = 0;
        t0 = BenchNow();
        for (int i = 0; i < kLines; ++i) {
            const ElementRecord record = BenchLineRecord(i);
            if (MZioAppendElement(&record, &target)) ++appended;
        }
        bare.push_back(BenchNow() - t0);
        MZioDeleteDB(&target);
    }
    const BenchSpread c = BenchSpreadOf(copy), b = BenchSpreadOf(bare);
    std::printf("bench_copy: CWM_DB_COPY_MARKED of %d lines, median of %d runs (min .. max)\n", kLines, kRuns);
    std::printf("bulk copy  %8.4f s (%.4f .. %.4f)\n", c.median, c.min, c.max);
    std::printf("bare append %7.4f s (%.4f .. %.4f)\n", b.median, b.min, b.max);
    // Each bound pairs one figure's extreme with the other's opposite: copy 0.8 .. 1.2 s against
    // append 0.4 .. 0.5 s gives 1.60 .. 3.00.
    std::printf("ratio      %8.2f (%.2f .. %.2f)  bulk copy / bare append\n", c.median / b.median, c.min / b.max,
                c.max / b.min);
    std::printf("elements   copied %d, appended %d\n", copied, appended);
    // Pumping after the destroy lets the frame's teardown messages run before the process ends.
    DestroyWindow(main);
    PumpBenchMessages();
    return 0;
}
