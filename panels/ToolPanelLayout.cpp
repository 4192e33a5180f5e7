/*
 * Computes pixel origins for the tool panel's sections from a section mask, plus the snap-mask
 * rules, the coordinate text formatting and the paper-name lookup the panel uses.
 * ComputeToolPanelLayout fills a caller-owned layout one enabled section at a time, each starting
 * at the running y the previous one left.
 */
#include "panels/ToolPanelLayout.h"

#include <cmath>
#include <cstdio>

#include "core/SysParam.h"

const SnapButtonDef kSnapButtons[7] = {{3402, 0x01, ""},         {3404, 0x04, "中点検出"},
                                       {3405, 0x08, "任意点検出"}, {3418, 0x10, "円中心検出"},
                                       {3410, 0x20, "端点検出"},   {3411, 0x40, "交点検出"},
                                       {3412, 0x80, "線上点検出"}};

void ComputeToolPanelLayout(ToolPanelLayout& l, int mask) {
    const int p = l.buttonHeight + 2, right = l.buttonWidth + 5, h = l.rowHeight;
    int seps = 0;
    for (int& s : l.separators) s = 0;
    l.sectionMask = mask;
    int y = 2;
    // A separator goes 9 pixels above the next section, only once y reaches 9 and while fewer than
    // ten are stored; unused slots stay 0, which ends the list.
    auto separator = [&]() {
        if (y >= 9 && seps < 10) l.separators[seps++] = y - 9;
    };
    if (mask & 0x01) {
        l.paperRow = {3, 0};
        l.xRow = {5, h + 8};
        l.yRow = {5, 2 * h + 8};
        l.distRow = {5, 3 * h + 8};
        l.separators[seps++] = h + 3;
        // With rowHeight 16 the next section starts at y = 4*16+20 = 84, and the separator above
        // was stored at 19.
        y = 4 * h + 20;
    }
    if (mask & 0x02) {
        separator();
        l.colorCombo = {3, y};
        l.lineTypeCombo = {3, y + p};
        l.lineSettings = {3, y + 2 * p};
        l.layerChange = {3, y + 3 * p};
        l.layerSplit = {right, y + 3 * p};
        l.layerPicker = {3, y + 4 * p};
        y += 152;
    }
    if (mask & 0x04) {
        separator();
        const POINT s[6] = {{3, y}, {3, y + p}, {3, y + 2 * p}, {right, y}, {right, y + p}, {right, y + 2 * p}};
        for (int i = 0; i < 6; ++i) l.snap[i] = s[i];
        // With buttonHeight 23 (p = 25) the snap section takes 2*25+23+18 = 91 pixels.
        y += 2 * p + 23 + 18;
    }
    if (mask & 0x08) {
        separator();
        const POINT s[6] = {{3, y}, {3, y + p}, {3, y + 2 * p}, {right, y}, {right, y + p}, {right, y + 2 * p}};
        for (int i = 0; i < 6; ++i) l.input[i] = s[i];
    }
}

// A set 0x01 bit is replaced by 0x60: 0x05 becomes 0x64.
int NormalizeSnapMask(int mask) { return (mask & 0x01) ? ((mask & ~0x01) | 0x60) : mask; }

int ToggleSnapMask(int mask, int bit) {
    // Toggling the only bit that is set does nothing, so ToggleSnapMask(0x20, 0x20) stays 0x20.
    if (mask != bit) mask ^= bit;
    return NormalizeSnapMask(mask);
}

namespace {

// Room for any double with up to 10 decimals in a field of up to 12.
constexpr size_t kNumberRoom = 400;

std::string Number(double v, int width, int digits) {
    char buf[kNumberRoom];
    snprintf(buf, sizeof buf, "%*.*f", width, digits, v);
    return buf;
}

std::string PadTo(const std::string& s, size_t n) { return s.size() >= n ? s : std::string(n - s.size(), ' ') + s; }

}  // namespace

CoordTexts FormatCoordTexts(double x, double y, int digits, bool distanceMode, double baseX, double baseY) {
    const int d = digits < 0 ? 0 : digits > 10 ? 10 : digits;
    const int w = d > 3 ? 12 : 10;
    CoordTexts t;
    if (distanceMode) {
        x -= baseX;
        y -= baseY;
        t.distance = Number(std::sqrt(x * x + y * y), w, d);
        t.label = "距離:";
    }
    t.x = Number(x, w, d);
    t.y = Number(y, w, d);
    // With 4 decimals the width is 12; an x of 12345678.1234 takes 13 characters, so y is padded
    // to 13 as well.
    if (t.x.size() > static_cast<size_t>(w) || t.y.size() > static_cast<size_t>(w)) {
        const size_t n = t.x.size() > t.y.size() ? t.x.size() : t.y.size();
        t.x = PadTo(t.x, n);
        t.y = PadTo(t.y, n);
    }
    return t;
}

std::string PaperNameOf(int paperCode) {
    // The last table row is never compared. The name is read up to its first NUL or the whole
    // field, so an unterminated name stays bounded.
    for (int i = 0; i < kPaperSizeRows - 1; ++i)
        if (g_paperSizeTable[i].code == static_cast<WORD>(paperCode))
            return std::string(g_paperSizeTable[i].name, strnlen(g_paperSizeTable[i].name, sizeof g_paperSizeTable[i].name));
    return "その他";
}
