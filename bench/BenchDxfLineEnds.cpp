// Benchmark of the DXF import's line ends: one file of random lines (150,000 LINE
// entities unless a count is given, shaped as bench/make_dxf_lines.py writes
// them) written with LF, CR LF, lone CR and CR CR LF line ends, each opened
// through the open road of a real main frame (OpenDrawingFile, as "開く" does,
// into the import module) five times, the four taking turns. Each figure is the
// median time of an open against the median of the LF file in the same run.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchMainFrame.h"
#include "bench/BenchTiming.h"
#include "document/OpenDrawing.h"
#include "fuzz/FuzzChild.h"

namespace {

constexpr int kRuns = 5;

// The file with LF line ends.
std::string RandomLines(int count) {
    std::mt19937 rng(1);
    auto uniform = [&rng](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    std::string s = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
                    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n"
                    "  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n"
                    "  0\nSECTION\n  2\nENTITIES\n";
    char line[256];
    for (int i = 0; i < count; ++i) {
        const double x1 = uniform(1000, 9000), y1 = uniform(2000, 8000);
        const double x2 = x1 + uniform(-200, 200), y2 = y1 + uniform(-200, 200);
        const int color = std::uniform_int_distribution<int>(1, 7)(rng);
        snprintf(line, sizeof line,
                 "  0\nLINE\n  8\n0\n 62\n%d\n 10\n%.4f\n 20\n%.4f\n 30\n0.0\n 11\n%.4f\n 21\n%.4f\n 31\n0.0\n", color,
                 x1, y1, x2, y2);
        s += line;
    }
    return s + "  0\nENDSEC\n  0\nEOF\n";
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? atoi(argv[1]) : 150000;
    if (count <= 0) return std::printf("usage: bench_dxf_line_ends.exe [LINES]\n"), 2;
    CMainFrame frame;
    if (!StartBenchMainFrame(frame, "KvBenchDxfFrame")) return 1;
    if (GetCadSystem().m_appCmd.m_groups.empty()) GetCadSystem().m_appCmd.LoadDefFile();

    char temp[MAX_PATH];
    if (!GetTempPathA(MAX_PATH, temp)) return std::printf("no temporary folder\n"), 1;
    const std::string lf = RandomLines(count);
    struct Kind {
        const char* name;
        const char* end;
        std::string path;
        std::vector<double> times;
        std::string refused;  // why the import did not open it
    } kinds[] = {{"LF", "\n", "", {}, ""}, {"CR LF", "\r\n", "", {}, ""}, {"CR", "\r", "", {}, ""},
                 {"CR CR LF", "\r\r\n", "", {}, ""}};
    for (Kind& k : kinds) {
        std::string bytes;
        bytes.reserve(lf.size() * 3);
        for (char ch : lf) {
            if (ch == '\n')
                bytes += k.end;
            else
                bytes += ch;
        }
        k.path = std::string(temp) + "kv_bench_line_ends_" + std::to_string(&k - kinds) + ".dxf";
        if (!fuzz::WriteBytes(k.path, bytes)) return std::printf("cannot write %s\n", k.path.c_str()), 1;
        std::printf("%-9s %zu bytes\n", k.name, bytes.size());
    }
    // A file the import refuses says so in a box: pressed away, and the file is
    // reported and left out of the runs after it (an earlier build refuses CR CR LF).
    fuzz::BoxPresser presser;
    for (int run = 0; run < kRuns; ++run)
        for (Kind& k : kinds) {
            if (!k.refused.empty()) continue;
            const double t0 = BenchNow();
            const int opened = OpenDrawingFile(frame.m_hWnd, k.path.c_str());
            PumpBenchMessages();
            k.times.push_back(BenchNow() - t0);
            int elements = 0;
            for (HWND v : g_viewList)
                if (v && GetViewInfo(v)) elements += GetViewElementCount(v);
            CloseBenchDrawings(frame);
            const std::vector<std::string> boxes = presser.Take();
            if (opened != 1 || elements != count)
                k.refused = "opened " + std::to_string(opened) + " with " + std::to_string(elements) + " elements: " +
                            (boxes.empty() ? "no message" : fuzz::OneLine(boxes.front()));
        }
    for (Kind& k : kinds) DeleteFileA(k.path.c_str());
    if (!kinds[0].refused.empty()) return std::printf("LF: %s\n", kinds[0].refused.c_str()), 1;
    std::printf("%d LINE entities, open through the import module, median of %d (min .. max):\n", count, kRuns);
    const double base = BenchSpreadOf(kinds[0].times).median;
    for (Kind& k : kinds) {
        if (!k.refused.empty()) {
            std::printf("%-9s %s\n", k.name, k.refused.c_str());
            continue;
        }
        const BenchSpread s = BenchSpreadOf(k.times);
        std::printf("%-9s %.3f s (%.3f .. %.3f)  ratio to LF %.2f\n", k.name, s.median, s.min, s.max, s.median / base);
    }
    return 0;
}
