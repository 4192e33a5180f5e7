#include "view/Geometry.h"

#include <cmath>

#include "core/FormatText.h"

namespace {

// The fraction num/den near x (0 < x <= 1); false when none is close enough.
bool ContinuedFraction(double x, int& steps, long& num, long& den) {
    if (x > 1) return false;
    if (x == 1) {
        num = den = 1;
        return true;
    }
    double inverse = 1 / x;
    if (!std::isfinite(inverse) || inverse > 2e9) return false;
    long n = static_cast<long>(inverse + 0.5);
    long s = n <= inverse ? 1 : -1;
    double r = std::fabs(inverse - n);
    if (r < 0.001 || steps > 10) {
        num = 1;
        den = n;
    } else {
        ++steps;
        long subNum = 0, subDen = 0;
        if (!ContinuedFraction(r, steps, subNum, subDen)) return false;
        num = subDen;
        den = n * subDen + s * subNum;
    }
    return den != 0 && std::fabs(x - static_cast<double>(num) / den) <= 0.0001;
}

}  // namespace

void FormatScaleText(double scale, char* out, size_t size) {
    if (!out || size == 0) return;
    if (scale > 0 && scale < 1) {
        int steps = 0;
        long num = 0, den = 0;
        if (ContinuedFraction(scale, steps, num, den) &&
            std::fabs(scale - static_cast<double>(num) / den) < 0.001) {
            FormatText(out, size, "%d/%d", static_cast<int>(num), static_cast<int>(den));
            return;
        }
    }
    FormatText(out, size, "%g", scale);
}
