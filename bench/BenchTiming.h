#pragma once
// Timing of the benchmarks: seconds from the performance counter, and the median
// time of several runs of one piece of work.
#include <windows.h>

#include <algorithm>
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

template <class F>
double BenchMedian(int runs, F run) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double t0 = BenchNow();
        run();
        times.push_back(BenchNow() - t0);
    }
    std::sort(times.begin(), times.end());
    return times[runs / 2];
}

// The median, smallest and largest time of several runs of one piece of work.
struct BenchSpread {
    double median, min, max;
};

template <class F>
BenchSpread BenchMedianSpread(int runs, F run) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double t0 = BenchNow();
        run();
        times.push_back(BenchNow() - t0);
    }
    std::sort(times.begin(), times.end());
    return {times[runs / 2], times.front(), times.back()};
}
