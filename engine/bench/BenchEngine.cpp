// Benchmark of the drawing engine: each figure is a ratio to a baseline
// measured in the same run on the same data; both are the median of five
// runs, shown with the smallest and the largest.
//   append   1,000,000 lines         vs. filling a std::vector of the same records
//   save     the drawing to a file   vs. writing the same number of bytes with WriteFile
//   load     the file                vs. reading those bytes with ReadFile
//   draw     200,000 lines, memory DC vs. MoveToEx/LineTo of the same segments from an array
//   snap     end-point snap queries  vs. a linear scan of the end points
#include "engine/EngineDb.h"
#include "engine/bench/BenchLines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

double Now()
{
    // The counter frequency is read once, on the first call, and kept in a function-local static;
    // each call returns seconds as a double.
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(freq.QuadPart);
}

// Every timed section except the snap queries is repeated this many times, so Of picks index 2 of
// the five sorted times.
constexpr int kRuns = 5;

struct Spread {
    double median = 0, min = 0, max = 0;
};

// The times are taken by value so sorting leaves the caller's order alone; the median is t[size /
// 2], and for the single snap time it is index 0, so median, smallest and largest are the same
// value.
Spread Of(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return {t[t.size() / 2], t.front(), t.back()};
}

// The ratio is engine median over baseline median: 0.30 s against 0.10 s prints 3.00, and a zero
// baseline median prints 0.00 instead of dividing.
void Report(const char* name, const std::vector<double>& engineRuns, const std::vector<double>& baselineRuns)
{
    const Spread e = Of(engineRuns), b = Of(baselineRuns);
    std::printf("%-7s engine %8.4f s (%.4f .. %.4f)  baseline %8.4f s (%.4f .. %.4f)  ratio %6.2f\n", name, e.median,
                e.min, e.max, b.median, b.min, b.max, b.median > 0 ? e.median / b.median : 0.0);
}

// Creates or truncates the file; the result is true only when every byte was written and the flush
// succeeded, so the baseline's time includes pushing the bytes out.
bool WriteBytes(const std::string& path, const std::string& bytes)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(h, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
    ok = FlushFileBuffers(h) && ok;
    CloseHandle(h);
    return ok;
}

// Sizes the string to the file, then reads it in one ReadFile call; a file that cannot be opened
// gives an empty string.
std::string ReadBytes(const std::string& path)
{
    std::string out;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return out;
    LARGE_INTEGER size;
    GetFileSizeEx(h, &size);
    out.resize(size_t(size.QuadPart));
    DWORD got = 0;
    ReadFile(h, &out[0], DWORD(out.size()), &got, nullptr);
    CloseHandle(h);
    return out;
}

}  // namespace

// The database built by the append section is kept for the save, load and snap sections; the draw
// section uses a second database holding the first 200,000 records.
int main()
{
    const int kLines = 1000000;
    const int kDrawn = 200000;
    std::printf("bench_engine: %d line elements\n", kLines);

    // Append.
    std::vector<ElementRecord> records;
    // The records are built once, outside every timing, and both the baseline and the engine read
    // the same array.
    records.reserve(kLines);
    for (int i = 0; i < kLines; ++i) records.push_back(BenchLineRecord(i));
    double t0 = 0;
    std::vector<double> appendRuns, baseAppendRuns;
    DrawingDb db;
    for (int run = 0; run < kRuns; ++run) {
        t0 = Now();
        std::vector<ElementRecord> copy;
        copy.reserve(kLines);
        for (int i = 0; i < kLines; ++i) copy.push_back(records[i]);
        baseAppendRuns.push_back(Now() - t0);
        // Runs after the first release the previous run's database before the block is zeroed;
        // zeroing first would drop the handle to it. After the loop db holds the last run's
        // 1,000,000 elements.
        if (run > 0) MZioDeleteDB(&db);
        std::memset(&db, 0, sizeof db);
        MZioCreateDB(&db);
        t0 = Now();
        for (int i = 0; i < kLines; ++i) MZioAppendElement(&records[i], &db);
        appendRuns.push_back(Now() - t0);
    }
    Report("append", appendRuns, baseAppendRuns);

    // Save and load.
    char tempDir[MAX_PATH];
    GetTempPathA(MAX_PATH, tempDir);
    const std::string path = std::string(tempDir) + "bench_engine.tcf";
    const std::string plain = std::string(tempDir) + "bench_engine.bin";
    // Zero asks for no newer-version acceptance; both calls rewrite the word, and their results
    // are not looked at here.
    int flags = 0;
    std::vector<double> saveRuns, baseSaveRuns, loadRuns, baseLoadRuns;
    std::string bytes;
    int loadedCount = 0;
    for (int run = 0; run < kRuns; ++run) {
        t0 = Now();
        MZioSaveFileOfCWX(path.c_str(), &db, &flags);
        saveRuns.push_back(Now() - t0);
        // The saved file is read back untimed so that the baseline writes exactly as many bytes as
        // the engine's file holds.
        bytes = ReadBytes(path);
        t0 = Now();
        WriteBytes(plain, bytes);
        baseSaveRuns.push_back(Now() - t0);
        t0 = Now();
        std::string back = ReadBytes(plain);
        baseLoadRuns.push_back(Now() - t0);
        // Each run loads into a fresh zeroed block and deletes it after counting; loadedCount
        // keeps the last run's count.
        DrawingDb loaded;
        std::memset(&loaded, 0, sizeof loaded);
        t0 = Now();
        MZioLoadFileOfCWX(path.c_str(), &loaded, &flags);
        loadRuns.push_back(Now() - t0);
        loadedCount = MZioGetElmNum(&loaded);
        MZioDeleteDB(&loaded);
    }
    Report("save", saveRuns, baseSaveRuns);
    Report("load", loadRuns, baseLoadRuns);
    std::printf("        file %zu bytes, %d elements loaded\n", bytes.size(), loadedCount);
    DeleteFileA(path.c_str());
    DeleteFileA(plain.c_str());

    // Draw 200,000 lines into a memory DC.
    DrawingDb drawDb;
    std::memset(&drawDb, 0, sizeof drawDb);
    MZioCreateDB(&drawDb);
    std::vector<POINT> pts(size_t(kDrawn) * 2);
    const int W = 1000, H = 1000;
    // 10,000 drawing units map onto 1,000 pixels, so scale is 0.1 pixel per unit.
    const double scale = double(W) / 10000.0;
    for (int i = 0; i < kDrawn; ++i) {
        MZioAppendElement(&records[i], &drawDb);
        // Drawing point (5000, 1000) lands at the bitmap centre and y grows upwards: record 0
        // starts at (0, 0), which maps to (500 - 500, 500 + 100) = pixel (0, 600).
        pts[2 * i] = {LONG(W / 2 + (records[i].line.x1 - 5000) * scale), LONG(H / 2 - (records[i].line.y1 - 1000) * scale)};
        pts[2 * i + 1] = {LONG(W / 2 + (records[i].line.x2 - 5000) * scale), LONG(H / 2 - (records[i].line.y2 - 1000) * scale)};
    }
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, W, H);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 0));
    HGDIOBJ oldPen = SelectObject(mem, pen);
    // The visible rectangle works out to x 0 .. 10,000 and y -4,000 .. 6,000, the same window the
    // baseline's pixel mapping covers.
    DrawParams p;
    std::memset(&p, 0, sizeof p);
    p.size = sizeof p;
    p.deviceMode = DRAW_DEVICE_DC;
    p.hdc = mem;
    p.rect = {0, 0, W, H};
    p.centerX = W / 2;
    p.centerY = H / 2;
    p.scale = scale;
    p.originX = -5000;
    p.originY = -1000;
    p.visLeft = -W / 2 / scale + 5000;
    p.visRight = W / 2 / scale + 5000;
    p.visTop = H / 2 / scale + 1000;
    p.visBottom = -H / 2 / scale + 1000;
    // Baseline and engine take turns, so that both see the same load of the machine.
    std::vector<double> drawRuns, baseDrawRuns;
    for (int run = 0; run < kRuns; ++run) {
        SelectObject(mem, pen);   // the engine's draw gives the DC back as it found it; made sure
        t0 = Now();
        for (int i = 0; i < kDrawn; ++i) {
            MoveToEx(mem, pts[2 * i].x, pts[2 * i].y, nullptr);
            LineTo(mem, pts[2 * i + 1].x, pts[2 * i + 1].y);
        }
        baseDrawRuns.push_back(Now() - t0);
        t0 = Now();
        // Both the preparation call and the drawing call are inside the timing of every run.
        MZioDrawPre(&drawDb, &p);
        MZioDraw(&drawDb, &p);
        drawRuns.push_back(Now() - t0);
    }
    SelectObject(mem, oldPen);
    DeleteObject(pen);
    Report("draw", drawRuns, baseDrawRuns);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    MZioDeleteDB(&drawDb);

    // Snap queries on the 1,000,000-line drawing.
    const int kQueries = 200;
    double out[3];
    // The index is built here so that the 200 timed queries do not pay for it.
    MZioSerchPoint(0, 0, 0, out, 1, &db, nullptr, nullptr, nullptr);   // builds the index
    int found = 0;
    t0 = Now();
    for (int q = 0; q < kQueries; ++q) {
        const double x = (q * 37 % 1000) * 10.0 + 7.2, y = (q * 91 % 1000) * 10.0 + 3.1;
        found += MZioSerchPoint(x, y, 0, out, 0.5, &db, nullptr, nullptr, nullptr);
    }
    // The snap section is timed once, not kRuns times.
    const std::vector<double> snapRuns{Now() - t0};
    int scanFound = 0;
    t0 = Now();
    for (int q = 0; q < kQueries; ++q) {
        const double x = (q * 37 % 1000) * 10.0 + 7.2, y = (q * 91 % 1000) * 10.0 + 3.1;
        // The scan starts at the engine's tolerance, so an end point counts only when it lies
        // within 0.5, as for MZioSerchPoint.
        double best = 0.5;
        bool hit = false;
        for (const ElementRecord& r : records) {
            for (int k = 0; k < 2; ++k) {
                const double px = k ? r.line.x2 : r.line.x1, py = k ? r.line.y2 : r.line.y1;
                const double d = std::hypot(px - x, py - y);
                if (d <= best) best = d, hit = true;
            }
        }
        scanFound += hit;
    }
    const std::vector<double> scanRuns{Now() - t0};
    Report("snap", snapRuns, scanRuns);
    std::printf("         %d queries, %d found (scan %d)\n", kQueries, found, scanFound);
    MZioDeleteDB(&db);
    return 0;
}
