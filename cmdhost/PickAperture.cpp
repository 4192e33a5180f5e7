// The pick aperture: how far around the pointer, in pixels, an element is picked.
#include "cmdhost/MarkServices.h"

namespace {

int s_pickAperture = 8;

}  // namespace

int GetPickAperture() { return s_pickAperture; }

int SetPickAperture(int pixels)
{
    if (pixels < 1 || pixels > 998)
        return 0;
    const int previous = s_pickAperture;
    s_pickAperture = pixels;
    return previous;
}
