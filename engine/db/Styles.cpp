// The engine's default drawing style: colours, line styles and pen widths.
#include "engine/db/Database.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace kelvora_engine {

namespace {

// Zeroes the whole record before filling it, so every field other than the name and the three
// channels starts at 0. The name is copied with snprintf, which cuts it to the field size and
// always ends it with a terminator.
void SetColor(ColorRecord& c, int r, int g, int b, const char* name)
{
    std::memset(&c, 0, sizeof c);
    std::snprintf(c.name, sizeof c.name, "%s", name);
    c.red = r;
    c.green = g;
    c.blue = b;
}

}  // namespace

// The caller's buffer must hold kColorCount records. Entries below the size of the fixed table
// come from that table; every later entry is generated from its index.
void DefaultColors(ColorRecord* out)
{
    static const struct { int r, g, b; const char* name; } base[] = {
        {0, 0, 0, "背景"},        {255, 255, 255, "白"},   {255, 0, 0, "赤"},
        {0, 255, 0, "緑"},        {255, 255, 0, "黄"},     {0, 255, 255, "水色"},
        {0, 0, 255, "青"},        {255, 0, 255, "紫"},     {128, 128, 128, "灰"},
        {192, 192, 192, "薄灰"},
    };
    const int nBase = int(sizeof base / sizeof base[0]);
    for (int i = 0; i < kColorCount; ++i) {
        if (i < nBase) {
            SetColor(out[i], base[i].r, base[i].g, base[i].b, base[i].name);
            continue;
        }
        // The rest: hues around the wheel in four brightness bands.
        int k = i - nBase;
        // Each run of 62 entries sweeps the hue once, and each further run lowers value by 0.2.
        // For example, k=0 gives hue 0 and value 1, which is (255,0,0); k=31 gives hue 3.0, which
        // is (0,255,255); k=62 gives hue 0 and value 0.8, which is (204,0,0).
        double hue = (k % 62) / 62.0 * 6.0;
        double value = 1.0 - 0.2 * (k / 62);
        double f = hue - std::floor(hue);
        // p is 0 because saturation is always full. f is how far the hue has moved into its sixth
        // of the wheel.
        double p = 0, q = value * (1 - f), t = value * f;
        double r, g, b;
        // hue stays below 6, so int(hue) is always 0 to 5 and the default case covers 5 only.
        switch (int(hue) % 6) {
        case 0: r = value, g = t, b = p; break;
        case 1: r = q, g = value, b = p; break;
        case 2: r = p, g = value, b = t; break;
        case 3: r = p, g = q, b = value; break;
        case 4: r = t, g = p, b = value; break;
        default: r = value, g = p, b = q; break;
        }
        char name[16];
        std::snprintf(name, sizeof name, "%d", i);
        // Adding 0.5 before the int conversion rounds each channel to the nearest whole value;
        // 0.8*255=204.0 becomes 204.
        SetColor(out[i], int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5), name);
    }
}

// The caller's buffer must hold kLineStyleCount records. Each record is zeroed first, so unused
// dash slots are 0, and the first table entry has a dashCount of 0.
void DefaultLineStyles(LineStyleRecord* out)
{
    static const struct { const char* name; int n; double d[6]; } base[] = {
        {"実線", 0, {}},
        {"破線", 2, {4, 2}},
        {"点線", 2, {1, 1.5}},
        {"一点鎖線", 4, {6, 1.5, 1, 1.5}},
        {"二点鎖線", 6, {6, 1.5, 1, 1.5, 1, 1.5}},
        {"長破線", 2, {10, 3}},
        {"短破線", 2, {2, 1}},
    };
    const int nBase = int(sizeof base / sizeof base[0]);
    for (int i = 0; i < kLineStyleCount; ++i) {
        LineStyleRecord& s = out[i];
        std::memset(&s, 0, sizeof s);
        if (i < nBase) {
            std::snprintf(s.name, sizeof s.name, "%s", base[i].name);
            s.dashCount = base[i].n;
            for (int k = 0; k < base[i].n; ++k) s.dashes[k] = base[i].d[k];
        } else {
            std::snprintf(s.name, sizeof s.name, "線種%d", i);
            s.dashCount = 2;
            // Generated styles take their dash lengths from the index. For example, i=7 gives {9,
            // 2} and i=8 gives {2, 3}.
            s.dashes[0] = 2.0 + (i % 8);
            s.dashes[1] = 1.0 + (i % 3);
        }
    }
}

// Copies exactly kPenWidthCount doubles in table order, which is not sorted; the caller's buffer
// must hold that many.
void DefaultPenWidths(double* out)
{
    static const double widths[kPenWidthCount] = {0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4,
                                                  2.0,  0.1,  0.15, 0.3,  0.4, 0.6, 0.8, 1.2};
    std::memcpy(out, widths, sizeof widths);
}

}  // namespace kelvora_engine

// Returns 1 after filling the buffer. It returns 0 for a null buffer, an unknown table, or a span
// that IsBadWritePtr reports as not writable. The full size is checked before anything is written,
// so a refused call leaves the buffer untouched.
int MzioStyleGet(int table, void* buffer)
{
    using namespace kelvora_engine;
    if (!buffer) return 0;
    switch (table) {
    case STYLE_COLORS:
        if (IsBadWritePtr(buffer, sizeof(ColorRecord) * kColorCount)) return 0;
        DefaultColors(static_cast<ColorRecord*>(buffer));
        return 1;
    case STYLE_LINE_STYLES:
        if (IsBadWritePtr(buffer, sizeof(LineStyleRecord) * kLineStyleCount)) return 0;
        DefaultLineStyles(static_cast<LineStyleRecord*>(buffer));
        return 1;
    case STYLE_PEN_WIDTHS:
        if (IsBadWritePtr(buffer, sizeof(double) * kPenWidthCount)) return 0;
        DefaultPenWidths(static_cast<double*>(buffer));
        return 1;
    default:
        return 0;
    }
}
