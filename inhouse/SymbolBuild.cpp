/*
 * Turns a symbol definition's figures into element records fitted to a box, for one of several
 * modes. FillElement fills in each figure, the records are measured from the origin, and every
 * record is then scaled about the origin so its farthest reach fills 80 percent of the box's half
 * width or height. Measuring and scaling go through FigureOps, so InitFigureOpCommon must have run
 * first; otherwise EsElemRotScl refuses and the records keep their unscaled size. Frame figures
 * are marked and dropped only after measuring, so they still shape the scale.
 */
#include "inhouse/SymbolBuild.h"

#include "core/StrUtil.h"
#include "inhouse/FigureOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kFrameMarker = 9999;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Fills the element for one figure; false when the keyword draws nothing in this mode.
bool FillElement(const SymbolFigure& fig, int mode, ElementRecord& e, bool& keepTextSize) {
    std::string k = fig.keyword;
    // A keyword led by K, such as KLINE, draws only in mode 0 and is then read as LINE; a lone K
    // stays K and draws nothing.
    const bool kForm = k.size() > 1 && k[0] == 'K';
    if (kForm) {
        if (mode != 0)
            return false;
        k = k.substr(1);
    }
    const double* v = fig.val;
    if (k == "LINE") {
        e.type = ELT_LINE;
        e.line.x1 = v[0];
        e.line.y1 = v[1];
        e.line.x2 = v[2];
        e.line.y2 = v[3];
    } else if (k == "CIRC") {
        e.type = ELT_CIRCLE;
        e.circle.cx = v[0];
        e.circle.cy = v[1];
        e.circle.radius = v[2];
    } else if (k == "ARC") {
        e.type = ELT_ARC;
        e.arc.cx = v[0];
        e.arc.cy = v[1];
        e.arc.radius = v[2];
        // Angles arrive in degrees: 90 becomes π/2.
        e.arc.startAngle = v[3] * kDegree;
        e.arc.endAngle = v[4] * kDegree;
    } else if (k == "POINT") {
        e.type = ELT_POINT;
        e.point.x = v[0];
        e.point.y = v[1];
    } else if (k == "ELLIPSE") {
        // The second point lies on the major axis, as in the engine's ellipse.
        e.type = ELT_ELLIPSE;
        e.ellipse.cx = v[0];
        e.ellipse.cy = v[1];
        e.ellipse.ratio = v[2];
        e.ellipse.ax = v[3];
        e.ellipse.ay = v[4];
    } else if (k == "CHAR") {
        // The colour set from the figure is read before the type changes, then copied into the
        // text's own colour field.
        const int16_t color = e.style.color;
        e.type = ELT_TEXT;
        e.text.color = color;
        CopyTextBounded(e.text.fontName, "VectorFont");
        e.text.b13 = 1;
        e.text.x = v[0];
        e.text.y = v[1];
        e.text.height = v[2];
        // Aspect is the fourth value over the height: a height of 3 and a value of 6 give 2. A
        // zero height gives 0 instead of dividing by zero.
        e.text.aspect = v[2] != 0.0 ? v[3] / v[2] : 0.0;
        e.text.spacing = v[4];
        e.text.angle = 0.0;
        e.text.string = fig.text;
        e.text.r102[0] = static_cast<uint8_t>((e.text.r102[0] & ~0x20) | 0x80);
        // Only K-form text keeps its height and spacing through the later scaling.
        keepTextSize = kForm;
    } else {
        return false;
    }
    return true;
}

struct Extent {
    // All bounds start at zero, so the origin is always inside: a lone line from (2,1) to (4,3)
    // gives minX 0 and maxX 4.
    double maxX = 0, minX = 0, maxY = 0, minY = 0;
    void Add(double x, double y) {
        maxX = std::max(maxX, x);
        minX = std::min(minX, x);
        maxY = std::max(maxY, y);
        minY = std::min(minY, y);
    }
    void AddRound(double cx, double cy, double r) {
        // A circle or arc adds its whole bounding square, whatever the arc's angles.
        Add(cx + r, cy + r);
        Add(cx - r, cy - r);
    }
};

// How far the symbol reaches from its origin in each direction.
Extent Measure(const ElementRecord* elements, int count) {
    Extent ext;
    for (int i = 0; i < count; ++i) {
        const ElementRecord& e = elements[i];
        switch (e.type) {
        case ELT_LINE:
            ext.Add(e.line.x1, e.line.y1);
            ext.Add(e.line.x2, e.line.y2);
            break;
        case ELT_CIRCLE:
            ext.AddRound(e.circle.cx, e.circle.cy, std::fabs(e.circle.radius));
            break;
        case ELT_ARC:
            ext.AddRound(e.arc.cx, e.arc.cy, std::fabs(e.arc.radius));
            break;
        case ELT_ELLIPSE: {
            const EsPoint2 c{e.ellipse.cx, e.ellipse.cy};
            const EsPoint2 a{e.ellipse.ax, e.ellipse.ay};
            double r = 0.0;
            // The distance from the centre to the axis point is one semi-axis; a ratio above 1
            // makes the other one the longer. A refused EsCAL2DPP leaves r at 0, so the ellipse
            // then adds only its centre.
            EsCAL2DPP(&c, &a, &r);
            if (e.ellipse.ratio > 1.0)
                r *= e.ellipse.ratio;
            ext.AddRound(c.x, c.y, r);
            break;
        }
        default:
            break;   // points and texts are not measured
        }
    }
    return ext;
}

double Reach(double extreme) {
    // A bound near zero would divide by zero, so it counts as 1: a symbol lying wholly right of
    // the origin gives halfW over 1 for its left side.
    return std::fabs(extreme) < 1e-10 ? 1.0 : extreme;
}

}  // namespace

int BuildSymbolElements(const SymbolDef& def, int mode, int defaultColor, double boxX1, double boxY1,
                        double boxX2, double boxY2, ElementRecord (&out)[kSymbolMaxFigures]) {
    bool keepSize[kSymbolMaxFigures] = {};
    int count = 0;
    // Figures stop at the first empty keyword, or at the array's size whatever figureCount says.
    for (int i = 0; i < def.figureCount && i < kSymbolMaxFigures; ++i) {
        const SymbolFigure& fig = def.figures[i];
        if (fig.keyword[0] == '\0')
            break;
        ElementRecord e;
        std::memset(&e, 0, sizeof(e));
        // A colour number outside the table draws in the default colour.
        const bool colorInTable = fig.color >= 0 && fig.color < kSymbolColorCount;
        e.style.color = static_cast<int16_t>(colorInTable ? fig.color : defaultColor);
        e.style.lineType = static_cast<uint8_t>(fig.lineType < 0 ? 0 : fig.lineType);
        e.style.lineWidth = static_cast<uint8_t>(fig.width < 0 ? 0 : fig.width);
        const bool frame = fig.marker == kFrameMarker;
        // Mode 2 marks frame figures and mode 3 marks the others; marked records are measured and
        // scaled, then dropped at the end.
        if ((mode == 2 && frame) || (mode == 3 && !frame))
            e.layer = kFrameMarker;
        bool keep = false;
        if (!FillElement(fig, mode, e, keep))
            continue;
        // keepSize is indexed by output position, so it stays in step with out when a figure is
        // skipped.
        keepSize[count] = keep;
        out[count++] = e;
    }

    const Extent ext = Measure(out, count);
    const double halfW = std::fabs(boxX2 - boxX1) / 2.0;
    const double halfH = std::fabs(boxY2 - boxY1) / 2.0;
    // With box (0,0)-(20,10) and bounds maxX 4, minX -2, maxY 2, minY -1, the ratios are 2.5, 5,
    // 2.5 and 5, so the scale is 0.8 times 2.5, which is 2.
    const double scale = 0.8 * std::min({std::fabs(halfW / Reach(ext.maxX)), std::fabs(halfW / Reach(ext.minX)),
                                         std::fabs(halfH / Reach(ext.maxY)), std::fabs(halfH / Reach(ext.minY))});
    const EsPoint3 origin{0.0, 0.0, 0.0};
    for (int i = 0; i < count; ++i) {
        ElementRecord& e = out[i];
        // Height and spacing are saved before scaling so that K-form text can get them back; for
        // other types they are read but not used.
        const double height = e.text.height;
        const double spacing = e.text.spacing;
        // A zero angle about the origin leaves directions as they are and only multiplies
        // distances and sizes.
        EsElemRotScl(&e, &origin, 0.0, scale);
        if (e.type == ELT_TEXT && keepSize[i]) {
            e.text.height = height;
            e.text.spacing = spacing;
        }
    }

    int kept = 0;
    // Kept records move forward and keep their order.
    for (int i = 0; i < count; ++i)
        if (out[i].layer != kFrameMarker)
            out[kept++] = out[i];
    return kept;
}
