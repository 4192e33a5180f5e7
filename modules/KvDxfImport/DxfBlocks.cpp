// Building element records from shapes: block references are taken apart
// (nested placements, arrays, dimensions' blocks) within a budget of elements
// and steps; colours and layers are resolved, and each element goes to the sink.
#define NOMINMAX
#include "DxfBlocks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "DxfCurves.h"
#include "DxfTexts.h"

namespace dxf {

namespace {

// References nested this deep are skipped, and Weight counts a block at this depth as 1.
const int kMaxBlockDepth = 16;
// Block references may multiply without end (arrays, nesting): the import stops
// taking them apart at this many elements and counts the rest as left out.
const size_t kMaxElements = 20000000;
// Every element and every copy of a block taken apart is one step; references
// that multiply beyond this many steps (empty blocks repeated without end) are
// left out.
const size_t kMaxSteps = 2 * kMaxElements;

// A dimension draws its block once; an insert draws it rows × cols times, e.g. a 3 × 4 array gives
// 12.
size_t Copies(const Shape& s) {
    return s.dimension ? 1 : static_cast<size_t>(s.rows) * static_cast<size_t>(s.cols);
}

// a times b, or kMaxSteps + 1 when that is more.
size_t Times(size_t a, size_t b) {
    const size_t most = kMaxSteps + 1;
    // Saturates rather than overflowing. With most = 40,000,001 and a = 3, any b above 13,333,333
    // gives most; a = 0 gives 0.
    return a != 0 && b > most / a ? most : std::min(a * b, most);
}

bool Finite(Vec v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The blocks of the paper space layouts: *Paper_Space, *Paper_Space0, ... in any case.
bool PaperSpaceBlock(const std::string& name) {
    // The match is case-insensitive on the prefix, so names with any suffix match; names shorter
    // than the prefix are rejected before the characters are compared.
    static const char kPrefix[] = "*paper_space";
    const size_t n = sizeof kPrefix - 1;
    if (name.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != kPrefix[i]) return false;
    return true;
}

}  // namespace

// Stops at the first shape refused for lack of steps. Top-level shapes are never refused, because
// only nested ones take a step.
void Builder::Expand(const std::vector<Shape>& shapes, const Affine& m, const std::string& parentLayer, int parentColor,
                     int depth) {
    for (const Shape& s : shapes)
        if (!ExpandOne(s, m, parentLayer, parentColor, depth)) return;
}

bool Builder::ExpandOne(const Shape& s, const Affine& m, const std::string& parentLayer, int parentColor, int depth) {
    if (depth > 0 && !Step()) return false;  // the drawing's own entities are as many as the file holds
    // The parts of a block on layer "0" take the reference's layer, and so show
    // and hide with it. A reference on a frozen layer hides all its parts: they
    // go to its layer, with their own colours, and show again with it.
    const LayerUse* parent = depth > 0 ? &Layer(parentLayer) : nullptr;
    const bool frozenParent = parent && parent->state && parent->state->frozen;
    // A part on layer "0" inside a block takes the reference's layer.
    const std::string& own = depth > 0 && s.layer == "0" ? parentLayer : s.layer;
    const LayerUse& use = frozenParent ? *parent : Layer(own);
    int color = s.color;
    // ByBlock at the top level has no block to inherit from and becomes 7.
    if (color == kByBlock) color = depth > 0 ? parentColor : 7;
    if (color == kByLayer) {
        // Under a frozen parent, a ByLayer part takes its colour from its own layer, not from the
        // parent's, so it keeps its own colour.
        const LayerState* state = frozenParent ? m_layerTable.Find(own) : use.state;
        color = state ? state->color : 7;
    }
    // Any number outside 1..255, such as 0 or a negative value, becomes 7.
    if (color < 1 || color > 255) color = 7;
    const Affine sm = s.mirrored ? m.Of(Affine::Scale(-1, 1)) : m;
    if (s.kind == Shape::kInsert)
        Insert(s, sm, frozenParent ? parentLayer : own, color, depth);
    else
        Emit(s, sm, use.number, Color(color));
    return true;
}

// Keeps counting after the budget has passed, so m_steps > kMaxSteps means the budget ran out.
bool Builder::Step() { return ++m_steps <= kMaxSteps; }

void Builder::Insert(const Shape& s, const Affine& m, const std::string& layer, int color, int depth) {
    const char* kind = s.dimension ? "DIMENSION" : "INSERT";
    // Counted separately in paperSpace, not as a skipped reference.
    if (PaperSpaceBlock(s.name)) {  // a layout is never drawn into the model
        ++m_out.paperSpace;
        return;
    }
    auto it = m_blocks.find(s.name);
    // Skips unknown blocks, references that are too deep, blocks already being expanded (a block
    // reaching itself directly or through others) and references met after the budget has run out.
    if (it == m_blocks.end() || depth >= kMaxBlockDepth || m_open.count(s.name) || m_steps >= kMaxSteps) {
        ++m_out.skipped[kind];
        return;
    }
    const Block& b = it->second;
    // Example: a 2 × 3 array of a block weighing 4 needs 6 × 5 = 30. With 19,999,990 elements
    // already out, 19,999,990 + 30 exceeds the limit, and the whole reference is skipped rather
    // than drawn in part.
    const size_t need = Times(Copies(s), 1 + Weight(s.name, depth + 1));
    if (m_out.elements + need > kMaxElements || m_steps + need > kMaxSteps) {
        ++m_out.skipped[kind];
        return;
    }
    // The mark is removed afterwards, so sibling references to the same block still expand.
    m_open.insert(s.name);
    if (s.dimension) {
        Expand(b.shapes, m, layer, color, depth + 1);
    } else {
        for (int row = 0; row < s.rows; ++row)
            for (int col = 0; col < s.cols; ++col) {
                if (!Step()) {
                    row = s.rows;
                    break;
                }
                // Each cell is offset by col × colSp and row × rowSp, e.g. (20, 5) for column 2
                // and row 1 with spacings 10 and 5, and the block's base point bx, by is taken off
                // first.
                const Affine local = Affine::Move(s.x1, s.y1)
                                         .Of(Affine::Turn(s.angle))
                                         .Of(Affine::Move(col * s.colSp, row * s.rowSp))
                                         .Of(Affine::Scale(s.sx, s.sy))
                                         .Of(Affine::Move(-b.bx, -b.by));
                Expand(b.shapes, m.Of(local), layer, color, depth + 1);
            }
    }
    m_open.erase(s.name);
    // The budget ran out inside this reference; it is counted as skipped even though part of it
    // was emitted.
    if (m_steps > kMaxSteps) ++m_out.skipped[kind];
}

// Memoises how many elements and steps a block expands into: each nested insert adds copies × (1 +
// weight) and each other shape adds 1. A block that is unknown, too deep or being weighed counts
// as 1, and an empty block weighs 0.
size_t Builder::Weight(const std::string& name, int depth) {
    auto known = m_weights.find(name);
    if (known != m_weights.end()) return known->second;
    auto it = m_blocks.find(name);
    if (it == m_blocks.end() || depth >= kMaxBlockDepth || m_weighing.count(name)) return 1;
    m_weighing.insert(name);
    size_t w = 0;
    for (const Shape& s : it->second.shapes)
        w = std::min(w + (s.kind == Shape::kInsert ? Times(Copies(s), 1 + Weight(s.name, depth + 1)) : 1),
                     kMaxSteps + 1);
    m_weighing.erase(name);
    m_weights[name] = w;
    return w;
}

// Cached per name; names with the same table key share one layer number.
const Builder::LayerUse& Builder::Layer(const std::string& name) {
    auto it = m_layers.find(name);
    if (it != m_layers.end()) return it->second;
    LayerUse use;
    use.state = m_layerTable.Find(name);
    const std::string key = m_layerTable.Key(name);
    auto known = m_layerNumbers.find(key);
    if (known != m_layerNumbers.end()) {
        use.number = known->second;
    } else {
        // "0" is always number 0. Other keys are numbered in order of first use, capped at
        // kLayerCount - 1, so the layers beyond the cap share the last number.
        const int n = key == "0" ? 0 : std::min(m_nextLayer++, kLayerCount - 1);
        use.number = static_cast<int16_t>(n);
        m_layerNumbers[key] = use.number;
        // The sink learns of each number once, under the first name that received it.
        if (m_named.insert(n).second) {
            m_hidden[n] = use.state && use.state->Hidden();
            bool lost = false;
            std::string shown = m_layerTable.Name932(use.state ? use.state->name : name, &lost);
            const size_t fit = Fit932(shown, kLayerNameSize - 1);
            // A name that could not be converted fully, or was cut to fit, counts as a lost text.
            if (lost || fit < shown.size()) ++m_out.lostTexts;
            m_sink.Layer(n, shown.substr(0, fit), m_hidden[n]);
        }
    }
    return m_layers.emplace(name, use).first->second;
}

int16_t Builder::Color(int aci) const {
    // Colour numbers in range are mapped through m_colors; all others pass through unchanged.
    if (aci >= 1 && aci < static_cast<int>(m_colors.size())) return static_cast<int16_t>(m_colors[aci]);
    return static_cast<int16_t>(aci);
}

void Builder::Grow(double x, double y) {
    // The extents start at the first shown point; points on hidden layers never widen them.
    if (m_hidden[m_record.layer]) return;  // the view is fitted to what it shows
    if (!m_out.extents) {
        m_out.minX = m_out.maxX = x;
        m_out.minY = m_out.maxY = y;
        m_out.extents = true;
    }
    m_out.minX = std::min(m_out.minX, x), m_out.maxX = std::max(m_out.maxX, x);
    m_out.minY = std::min(m_out.minY, y), m_out.maxY = std::max(m_out.maxY, y);
}

void Builder::GrowByConic(Vec c, Vec u, Vec v, const Shape& s) {
    Vec lo, hi;
    ConicBox(c, u, v, s.t0, s.t1, s.full, lo, hi);
    Grow(lo.x, lo.y), Grow(hi.x, hi.y);
}

ElementRecord& Builder::NewRecord(int16_t type, int16_t layer) {
    ElementRecord& r = m_record;
    // All element kinds share one record, which is zeroed so that fields of an earlier element do
    // not carry over. m_text is cleared so that non-text elements go out with empty text.
    std::memset(&r, 0, sizeof r);
    r.type = type;
    r.layer = layer;
    m_text.clear();
    return r;
}

void Builder::Put() {
    m_sink.Element(m_record, m_text);
    ++m_out.elements;
}

void Builder::Emit(const Shape& s, const Affine& m, int16_t layer, int16_t color) {
    switch (s.kind) {
    case Shape::kLine: {
        const Vec a = m.Apply({s.x1, s.y1}), b = m.Apply({s.x2, s.y2});
        if (!Finite(a) || !Finite(b)) return;
        ElementRecord& r = NewRecord(ELT_LINE, layer);
        r.line.s.color = color;
        // The transform is two-dimensional, so z values are kept as given.
        r.line.x1 = a.x, r.line.y1 = a.y, r.line.z1 = s.z1;
        r.line.x2 = b.x, r.line.y2 = b.y, r.line.z2 = s.z2;
        Grow(a.x, a.y), Grow(b.x, b.y);
        Put();
        return;
    }
    case Shape::kPoint: {
        const Vec a = m.Apply({s.x1, s.y1});
        if (!Finite(a)) return;
        ElementRecord& r = NewRecord(ELT_POINT, layer);
        r.point.s.color = color;
        r.point.x = a.x, r.point.y = a.y, r.point.z = s.z1;
        r.point.size = 1.0;
        Grow(a.x, a.y);
        Put();
        return;
    }
    case Shape::kConic: EmitConic(s, m, layer, color); return;
    case Shape::kText: EmitText(s, m, layer, color); return;
    case Shape::kInsert: return;
    }
}

void Builder::EmitConic(const Shape& s, const Affine& m, int16_t layer, int16_t color) {
    const Vec c = m.Apply({s.x1, s.y1});
    Vec u = m.Dir(s.u), v = m.Dir(s.v);
    // Shapes with a non-finite point or a zero-length axis are dropped.
    if (!Finite(c) || !Finite(u) || !Finite(v) || Len(u) == 0 || Len(v) == 0) return;
    // A mirroring transform flips the sign of the cross product; direction 0 is counterclockwise
    // and 1 is clockwise.
    const bool ccw = Cross(u, v) > 0;
    if (IsRound(u, v)) {
        const double r = Len(u);
        if (s.full) {
            ElementRecord& e = NewRecord(ELT_CIRCLE, layer);
            e.circle.s.color = color;
            e.circle.cx = c.x, e.circle.cy = c.y, e.circle.cz = s.z1;
            e.circle.radius = r;
            e.circle.d81 = 1.0;
        } else {
            ElementRecord& e = NewRecord(ELT_ARC, layer);
            e.arc.s.color = color;
            e.arc.cx = c.x, e.arc.cy = c.y, e.arc.cz = s.z1;
            e.arc.radius = r;
            e.arc.startAngle = Angle(ConicPoint(u, v, s.t0));
            e.arc.endAngle = Angle(ConicPoint(u, v, s.t1));
            e.arc.direction = ccw ? 0 : 1;
            e.arc.d99 = 1.0;
        }
        GrowByConic(c, u, v, s);
        Put();
        return;
    }
    Vec a, b;
    PrincipalAxes(u, v, a, b);
    // The axis end stored below is c + a, and the ratio is |b| / |a|.
    const double ratio = Len(b) / Len(a);
    if (s.full) {
        ElementRecord& e = NewRecord(ELT_ELLIPSE, layer);
        e.ellipse.s.color = color;
        e.ellipse.cx = c.x, e.ellipse.cy = c.y, e.ellipse.cz = s.z1;
        e.ellipse.ax = c.x + a.x, e.ellipse.ay = c.y + a.y, e.ellipse.az = s.z1;
        e.ellipse.ratio = ratio;
        e.ellipse.d105 = 1.0;
    } else {
        ElementRecord& e = NewRecord(ELT_ELLIPTIC_ARC, layer);
        e.earc.s.color = color;
        e.earc.cx = c.x, e.earc.cy = c.y, e.earc.cz = s.z1;
        e.earc.ax = c.x + a.x, e.earc.ay = c.y + a.y, e.earc.az = s.z1;
        e.earc.ratio = ratio;
        e.earc.startAngle = Angle(ConicPoint(u, v, s.t0));
        e.earc.endAngle = Angle(ConicPoint(u, v, s.t1));
        e.earc.direction = ccw ? 0 : 1;
        e.earc.d123 = 1.0;
    }
    GrowByConic(c, u, v, s);
    Put();
}

void Builder::EmitText(const Shape& s, const Affine& m, int16_t layer, int16_t color) {
    const Vec p = m.Apply({s.x1, s.y1});
    // The lengths of the turned unit vectors give the transform's scale along the text and across
    // it.
    const Vec dir = m.Dir({std::cos(s.angle), std::sin(s.angle)});
    const Vec up = m.Dir({-std::sin(s.angle), std::cos(s.angle)});
    if (!Finite(p) || Len(dir) == 0 || Len(up) == 0) return;
    ElementRecord& r = NewRecord(ELT_TEXT, layer);
    m_text.assign(s.text, 0, Fit932(s.text, kTextStringSize - 1));
    if (s.lost || m_text.size() < s.text.size()) ++m_out.lostTexts;
    r.text.color = color;
    r.text.x = p.x, r.text.y = p.y, r.text.z = s.z1;
    r.text.angle = Angle(dir);
    // Example: height 2.5 and aspect 1 under unit scale with 8 bytes of text give a width of 2.5 ×
    // 1 × 8 / 2 = 10.
    r.text.height = s.height * Len(up);
    r.text.aspect = s.aspect * Len(dir) / Len(up);
    r.text.lineHeight = r.text.height;
    r.text.width = r.text.height * r.text.aspect * static_cast<double>(m_text.size()) / 2.0;
    r.text.d156 = 1.0;
    const double c = std::cos(r.text.angle), sn = std::sin(r.text.angle);
    const double w = r.text.width, h = r.text.height;
    // Grows the extents by the four corners of the text's estimated box.
    Grow(p.x, p.y), Grow(p.x + w * c, p.y + w * sn), Grow(p.x - h * sn, p.y + h * c),
        Grow(p.x + w * c - h * sn, p.y + w * sn + h * c);
    Put();
}

}  // namespace dxf
