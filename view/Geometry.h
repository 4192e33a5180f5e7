#pragma once
// Interim: of the geometry services only the attachment record accessor, which
// reports no attachment until drawings carry memo data, and the scale text of the
// new-drawing dialogs; the transforms and the other helpers come with the view's
// geometry functions.
#include <cstddef>

struct DrawingDb;

inline void* GetDbAttachRecord(DrawingDb*) { return nullptr; }

// "1/100" for a scale below 1 that is within 0.001 of a fraction found by
// continued fractions (at most ten steps deep), else "%g" of the scale.
void FormatScaleText(double scale, char* out, size_t size);

struct ElementRecord;
// The extent of an element (smallest x, largest y, largest x, smallest y) into out; 1 when
// the element has one. Interim: the extents are not built yet; no element has one (0).
inline int GetElementExtent(void*, DrawingDb*, ElementRecord*, double* out) {
    (void)out;
    return 0;
}
