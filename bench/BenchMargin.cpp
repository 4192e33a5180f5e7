// Benchmark of the margin pattern files: loading and saving 1,000 and 10,000 patterns with
// CMargin, each as a ratio to reading and writing the same file line by line without parsing,
// measured in the same run; then how the ratio at 10,000 compares with that at 1,000.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include "bench/BenchTiming.h"
#include "core/FileUtil.h"
#include "core/SettingsFile.h"
#include "dialogs/Margin.h"

namespace {

constexpr int kRuns = 5;

template <class F>
double Median(F run) { return BenchMedian(kRuns, run); }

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
    double load = 0, save = 0;          // against the plain lines (0: not measured)
    double loadTime = 0, saveTime = 0;  // seconds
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
    if (source.Save(path.c_str()) != 0) {
        std::printf("  cannot write %s\n", path.c_str());
        return {};
    }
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

// A new folder of this run's own under the temporary folder; empty when none can be made.
std::string MakeRunFolder() {
    char temp[MAX_PATH];
    const DWORD n = GetTempPathA(sizeof temp, temp);
    if (n == 0 || n >= sizeof temp) return {};
    // The unique name of a temporary file becomes the folder's.
    char name[MAX_PATH];
    if (!GetTempFileNameA(temp, "kvm", 0, name)) return {};
    DeleteFileA(name);
    return CreateDirectoryA(name, nullptr) ? name : std::string();
}

int main() {
    const std::string folder = MakeRunFolder();
    if (folder.empty()) {
        std::printf("no temporary folder to work in\n");
        return 1;
    }
    const Ratios atThousand = Measure(folder, 1000);
    const Ratios atTenThousand = Measure(folder, 10000);
    DeleteFileA((folder + "\\bench.dat").c_str());
    DeleteFileA((folder + "\\plain.dat").c_str());
    RemoveDirectoryA(folder.c_str());
    if (!(atThousand.load > 0 && atTenThousand.load > 0)) return 1;
    const double loadGrowth = atTenThousand.load / atThousand.load, saveGrowth = atTenThousand.save / atThousand.save;
    std::printf("ratio at 10,000 / ratio at 1,000: load %.2f, save %.2f (%s 1.5)\n", loadGrowth, saveGrowth,
                loadGrowth <= 1.5 && saveGrowth <= 1.5 ? "within" : "over");
    std::printf("time at 10,000 / time at 1,000: load %.1f, save %.1f (10 is linear)\n",
                atTenThousand.loadTime / atThousand.loadTime, atTenThousand.saveTime / atThousand.saveTime);
    return 0;
}
