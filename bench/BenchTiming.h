#pragma once
// Timing of the benchmarks: seconds from the performance counter, and the median
// time of several runs of one piece of work.
#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

inline double BenchNow() {
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(freq.QuadPart);
}

// The median, smallest and largest time of several runs of one piece of work.
struct BenchSpread {
    double median, min, max;
};

// The spread of times measured by the caller (interleaved runs of several pieces of work).
inline BenchSpread BenchSpreadOf(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times.back()};
}

template <class F>
BenchSpread BenchMedianSpread(int runs, F run) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double t0 = BenchNow();
        run();
        times.push_back(BenchNow() - t0);
    }
    return BenchSpreadOf(std::move(times));
}

template <class F>
double BenchMedian(int runs, F run) {
    return BenchMedianSpread(runs, run).median;
}
