#pragma once
// Geometry helpers of the drawing view.
//
// Interim: only the scale text is here, for the new-drawing dialogs; the
// transforms, element rotation and the other helpers come with the view's
// geometry functions.
#include <cstddef>

// "1/100" for a scale below 1 that is within 0.001 of a fraction found by
// continued fractions (at most ten steps deep), else "%g" of the scale.
void FormatScaleText(double scale, char* out, size_t size);
