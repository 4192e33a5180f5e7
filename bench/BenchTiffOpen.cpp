// Benchmark of the TIFF reader on large scans: for each file named on the
// command line (Unix paths), the time of GetHeadfromTIFF and GetBMPfromTIFF
// over the file's bytes in memory, as the raster module hands them over, and
// the reader's peak memory: the process's peak resident size during the call
// (reset before it through /proc/self/clear_refs) less its resident size
// before it. Median of five runs, with min and max; the first file is the
// baseline of the ratios.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "modules/s_rasread/TiffHead.h"

namespace {

constexpr int kRuns = 5;

typedef int(WINAPI* HeadProc)(const void*, unsigned, TiffHead*);
typedef void*(WINAPI* BmpProc)(const void*, unsigned, unsigned*, unsigned*);

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when missing.
long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0) return std::stol(line.substr(key.size()));
    return -1;
}

// Sets the peak resident size back to the present one.
bool ResetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    return bool(out.flush());
}

struct Result {
    std::string name;
    size_t bytes = 0;
    unsigned width = 0, height = 0;
    BenchSpread time{};
    double peakMb = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return std::printf("usage: bench_tiff_open FILE.tif... (Unix paths; the first is the baseline)\n"), 2;
    HMODULE reader = LoadLibraryA("s_rasread.dll");
    HeadProc head = reader ? reinterpret_cast<HeadProc>(GetProcAddress(reader, "GetHeadfromTIFF")) : nullptr;
    BmpProc decode = reader ? reinterpret_cast<BmpProc>(GetProcAddress(reader, "GetBMPfromTIFF")) : nullptr;
    if (!head || !decode) return std::printf("s_rasread.dll not found (start the bench by its absolute path)\n"), 1;
    std::vector<Result> results;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.empty()) return std::printf("cannot read %s\n", argv[i]), 1;
        Result r;
        r.name = argv[i];
        r.bytes = bytes.size();
        std::vector<double> times;
        long peakKb = 0;
        for (int run = 0; run < kRuns; ++run) {
            const bool reset = ResetPeak();
            const long before = StatusKb("VmRSS");
            const double t0 = BenchNow();
            TiffHead th = {};
            void* image = head(bytes.data(), unsigned(bytes.size()), &th)
                              ? decode(bytes.data(), unsigned(bytes.size()), &r.width, &r.height)
                              : nullptr;
            times.push_back(BenchNow() - t0);
            const long peak = StatusKb("VmHWM");
            if (!image) return std::printf("%s did not decode\n", argv[i]), 1;
            if (reset && before >= 0 && peak >= before && peak - before > peakKb) peakKb = peak - before;
            HGLOBAL block = GlobalHandle(image);
            GlobalUnlock(block);
            GlobalFree(block);
        }
        r.time = BenchSpreadOf(times);
        r.peakMb = peakKb / 1024.0;
        results.push_back(r);
    }
    const Result& base = results.front();
    for (const Result& r : results) {
        const double imageMb = double((r.width + 15) / 16 * 2) * r.height / (1024.0 * 1024.0);
        std::printf("%s: %u x %u, %.1f MB of TIFF, 1-bit image %.1f MB\n", r.name.c_str(), r.width, r.height,
                    r.bytes / (1024.0 * 1024.0), imageMb);
        std::printf("  open: median %.0f ms (min %.0f, max %.0f), ratio %.2f; reader's peak memory %.1f MB, ratio "
                    "%.2f; %.2f of the image\n",
                    r.time.median * 1e3, r.time.min * 1e3, r.time.max * 1e3, r.time.median / base.time.median,
                    r.peakMb, base.peakMb > 0 ? r.peakMb / base.peakMb : 0.0, r.peakMb / imageMb);
    }
    FreeLibrary(reader);
    return 0;
}
