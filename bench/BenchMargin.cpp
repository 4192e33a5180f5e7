// Benchmark of the margin pattern files: loading and saving 1,000 and 10,000 patterns with
// CMargin, each as a ratio to reading and writing the same file line by line without parsing,
// measured in the same run; then how the ratio at 10,000 compares with that at 1,000.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include "core/FileUtil.h"
#include "core/SettingsFile.h"
#include "dialogs/Margin.h"

namespace {

constexpr int kRuns = 5;

double Now() {
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(freq.QuadPart);
}

template <class F>
double Median(F run) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const double start = Now();
        run();
        times.push_back(Now() - start);
    }
    std::sort(times.begin(), times.end());
    return times[kRuns / 2];
}

// The same file read and written as lines, nothing parsed, through the same file calls.
std::vector<std::string> ReadLines(const std::string& path) {
    std::string bytes, error;
    ReadWholeFile(path, bytes, error);
    std::vector<std::string> lines;
    for (size_t pos = 0; pos < bytes.size();) {
        size_t lf = bytes.find('\n', pos);
        if (lf == std::string::npos) lf = bytes.size();
        lines.push_back(bytes.substr(pos, lf - pos));
        pos = lf + 1;
    }
    return lines;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\n";
    WriteFileReplacing(path, bytes);
}

struct Ratios {
    double load, save;          // against the plain lines
    double loadTime, saveTime;  // seconds
};

Ratios Measure(const std::string& folder, int count) {
    CMargin source;
    for (int i = 0; i < count; ++i) {
        CMarginData p;
        const double values[kMarginValues] = {i % 50 + 0.25, 20, 25, 20, 25.5, 25, 20, 12.125};
        p.Set(("パターン" + std::to_string(i)).c_str(), values);
        source.m_list.push_back(p);
    }
    const std::string path = folder + "\\bench.dat", plain = folder + "\\plain.dat";
    source.Save(path.c_str());
    size_t loaded = 0;
    const double load = Median([&] {
        CMargin m;
        m.Load(path.c_str());
        loaded = m.m_list.size();
    });
    size_t lines = 0;
    const double read = Median([&] { lines = ReadLines(path).size(); });
    const double save = Median([&] { source.Save(path.c_str()); });
    const std::vector<std::string> text = ReadLines(path);
    const double write = Median([&] { WriteLines(plain, text); });
    if (loaded != static_cast<size_t>(count) || lines < loaded) std::printf("  (unexpected count %zu)\n", loaded);
    std::printf("%6d patterns: load %.4f s / read %.4f s = %.2f; save %.4f s / write %.4f s = %.2f\n", count, load,
                read, load / read, save, write, save / write);
    return {load / read, save / write, load, save};
}

}  // namespace

int main() {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string folder = std::string(temp) + "kv_bench_margin";
    CreateDirectoryA(folder.c_str(), nullptr);
    const Ratios atThousand = Measure(folder, 1000);
    const Ratios atTenThousand = Measure(folder, 10000);
    const double loadGrowth = atTenThousand.load / atThousand.load, saveGrowth = atTenThousand.save / atThousand.save;
    std::printf("ratio at 10,000 / ratio at 1,000: load %.2f, save %.2f (%s 1.5)\n", loadGrowth, saveGrowth,
                loadGrowth <= 1.5 && saveGrowth <= 1.5 ? "within" : "over");
    std::printf("time at 10,000 / time at 1,000: load %.1f, save %.1f (10 is linear)\n",
                atTenThousand.loadTime / atThousand.loadTime, atTenThousand.saveTime / atThousand.saveTime);
    DeleteFileA((folder + "\\bench.dat").c_str());
    DeleteFileA((folder + "\\plain.dat").c_str());
    RemoveDirectoryA(folder.c_str());
    return 0;
}
