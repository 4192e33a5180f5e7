#define NOMINMAX
#include "DxfReader.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <istream>
#include <limits>
#include <set>
#include <sstream>
#include <streambuf>
#include <string_view>

#include <dxflib/dl_codes.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

namespace {

const double kPi = 3.14159265358979323846;
const double kTwoPi = 2 * kPi;
const int kMaxBlockDepth = 16;
// Block references may multiply without end (arrays, nesting): the import stops
// taking them apart at this many elements and counts the rest as left out.
const size_t kMaxElements = 20000000;
// Every element and every copy of a block taken apart is one step; references
// that multiply beyond this many steps (empty blocks repeated without end) are
// left out.
const size_t kMaxSteps = 2 * kMaxElements;
// Splines of a higher degree are drawn through their control points.
const int kMaxSplineDegree = 25;
const int kByBlock = 0, kByLayer = 256;

struct Vec {
    double x = 0, y = 0;
};
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double Len(Vec a) { return std::hypot(a.x, a.y); }
double Angle(Vec a) { return std::atan2(a.y, a.x); }

// The sweep from a0 to a1 counterclockwise, in (0, 2 pi]; NaN for an angle that
// is not finite. Files write a full turn as 2 pi or 360 degrees rounded to a
// few digits (6.28318530718): an end within a billionth of a turn of a whole
// turn from the start is a full turn, not a sliver.
double Sweep(double a0, double a1) {
    double d = std::fmod(a1 - a0, kTwoPi);
    if (d <= 0) d += kTwoPi;
    const double hair = 1e-9 * kTwoPi;
    return d < hair || d > kTwoPi - hair ? kTwoPi : d;
}

// x' = a x + b y + tx, y' = c x + d y + ty
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec Apply(Vec p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Vec Dir(Vec v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    // This transform after the inner one.
    Affine Of(const Affine& in) const {
        Affine r;
        r.a = a * in.a + b * in.c;
        r.b = a * in.b + b * in.d;
        r.c = c * in.a + d * in.c;
        r.d = c * in.b + d * in.d;
        const Vec t = Apply({in.tx, in.ty});
        r.tx = t.x;
        r.ty = t.y;
        return r;
    }
    static Affine Move(double x, double y) {
        Affine r;
        r.tx = x;
        r.ty = y;
        return r;
    }
    static Affine Scale(double sx, double sy) {
        Affine r;
        r.a = sx;
        r.d = sy;
        return r;
    }
    static Affine Turn(double angle) {
        Affine r;
        r.a = r.d = std::cos(angle);
        r.c = std::sin(angle);
        r.b = -r.c;
        return r;
    }
};

// One entity in the coordinates of its block (or of the drawing).
struct Shape {
    enum Kind { kLine, kPoint, kConic, kText, kInsert } kind = kLine;
    std::string layer;
    int color = kByLayer;
    bool mirrored = false;  // drawn in an object system whose Z points down
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    // conic: centre (x1, y1), conjugate half-axes u and v, parameters t0..t1
    Vec u, v;
    double t0 = 0, t1 = 0;
    bool full = false;
    // text (lower left at x1, y1; code page 932)
    double height = 0, angle = 0, aspect = 1;
    std::string text;
    // block reference
    std::string name;  // block name (raw)
    double sx = 1, sy = 1;
    int cols = 1, rows = 1;
    double colSp = 0, rowSp = 0;
    bool dimension = false;  // the block of a dimension sits in drawing coordinates
};

struct Block {
    double bx = 0, by = 0;
    std::vector<Shape> shapes;
};

// ---- texts -----------------------------------------------------------------

std::u16string Widen(const std::string& s, UINT codePage) {
    if (s.empty()) return std::u16string();
    int n = MultiByteToWideChar(codePage, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    if (n <= 0) {
        codePage = 1252;
        n = MultiByteToWideChar(codePage, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    }
    std::u16string w(static_cast<size_t>(std::max(n, 0)), u'\0');
    if (n > 0) MultiByteToWideChar(codePage, 0, s.data(), static_cast<int>(s.size()), reinterpret_cast<WCHAR*>(&w[0]), n);
    return w;
}

std::string Narrow932(const std::u16string& w) {
    if (w.empty()) return std::string();
    const int n = WideCharToMultiByte(932, 0, reinterpret_cast<const WCHAR*>(w.data()), static_cast<int>(w.size()), nullptr, 0, "?", nullptr);
    std::string s(static_cast<size_t>(std::max(n, 0)), '\0');
    if (n > 0) WideCharToMultiByte(932, 0, reinterpret_cast<const WCHAR*>(w.data()), static_cast<int>(w.size()), &s[0], n, "?", nullptr);
    return s;
}

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// \U+XXXX escapes and the %% codes of a DXF text.
std::u16string DecodeEscapes(const std::u16string& in) {
    std::u16string out;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == u'\\' && i + 6 < in.size() + 1 && in.compare(i, 3, u"\\U+") == 0 && i + 7 <= in.size()) {
            int v = 0;
            bool ok = true;
            for (size_t k = i + 3; k < i + 7; ++k) {
                const int h = HexValue(in[k]);
                if (h < 0) ok = false;
                v = v * 16 + h;
            }
            if (ok) {
                out += static_cast<char16_t>(v);
                i += 6;
                continue;
            }
        }
        if (in[i] == u'%' && i + 2 < in.size() && in[i + 1] == u'%') {
            const char16_t c = static_cast<char16_t>(in[i + 2] >= u'A' && in[i + 2] <= u'Z' ? in[i + 2] + 32 : in[i + 2]);
            const char16_t* sub = nullptr;
            if (c == u'd') sub = u"\x00B0";
            else if (c == u'p') sub = u"\x00B1";
            else if (c == u'c') sub = u"\x2205";
            else if (c == u'%') sub = u"%";
            else if (c == u'u' || c == u'o') sub = u"";
            if (sub) {
                out += sub;
                i += 2;
                continue;
            }
        }
        out += in[i];
    }
    return out;
}

// The paragraphs of an MTEXT, its formatting codes taken out.
std::vector<std::u16string> MTextLines(const std::u16string& in) {
    std::vector<std::u16string> lines(1);
    for (size_t i = 0; i < in.size(); ++i) {
        const char16_t c = in[i];
        if (c == u'{' || c == u'}') continue;
        if (c == u'\n') {
            lines.emplace_back();
            continue;
        }
        if (c != u'\\' || i + 1 >= in.size()) {
            lines.back() += c;
            continue;
        }
        const char16_t k = in[++i];
        switch (k) {
        case u'P': lines.emplace_back(); break;
        case u'~': lines.back() += u' '; break;
        case u'\\': case u'{': case u'}': lines.back() += k; break;
        case u'u': case u'l': case u'O': case u'o': case u'K': case u'k': break;
        case u'S': {  // stacked fraction up to ';'
            size_t end = in.find(u';', i);
            if (end == std::u16string::npos) end = in.size();
            for (size_t j = i + 1; j < end; ++j) lines.back() += (in[j] == u'^' || in[j] == u'#') ? u'/' : in[j];
            i = end;
            break;
        }
        default: {  // \f \H \W \Q \T \A \C \c \p ...: a value up to ';'
            const size_t end = in.find(u';', i);
            i = end == std::u16string::npos ? in.size() : end;
            break;
        }
        }
    }
    return lines;
}

// ---- splines ---------------------------------------------------------------

struct SplinePoint {
    double x, y, z, w;
};

// A point of a rational B-spline (de Boor).
SplinePoint SplineAt(const std::vector<SplinePoint>& p, const std::vector<double>& u, int deg, double t) {
    const int n = static_cast<int>(p.size());
    // The knot span of t: the last k in deg..n-1 with u[k] <= t.
    const int k = std::max(deg, static_cast<int>(std::upper_bound(u.begin() + deg + 1, u.begin() + n, t) - u.begin()) - 1);
    std::vector<SplinePoint> d(deg + 1);
    for (int j = 0; j <= deg; ++j) {
        const SplinePoint& q = p[j + k - deg];
        d[j] = {q.x * q.w, q.y * q.w, q.z * q.w, q.w};
    }
    for (int r = 1; r <= deg; ++r)
        for (int j = deg; j >= r; --j) {
            const double den = u[j + 1 + k - r] - u[j + k - deg];
            const double a = den != 0 ? (t - u[j + k - deg]) / den : 0;
            d[j] = {(1 - a) * d[j - 1].x + a * d[j].x, (1 - a) * d[j - 1].y + a * d[j].y,
                    (1 - a) * d[j - 1].z + a * d[j].z, (1 - a) * d[j - 1].w + a * d[j].w};
        }
    const double w = d[deg].w != 0 ? d[deg].w : 1;
    return {d[deg].x / w, d[deg].y / w, d[deg].z / w, 1};
}

// ---- reading -----------------------------------------------------------------

class Collector : public DL_CreationAdapter {
public:
    explicit Collector(DL_Dxf& dxf) : m_dxf(dxf) {}

    std::map<std::string, int> layerColors;
    std::map<std::string, Block> blocks;
    std::vector<Shape> model;
    // Takes the drawing's shapes as they come, when set; else they wait in model.
    std::function<void(const Shape&)> stream;
    std::map<std::string, int> skipped;

    void Finish() { Flush(); }

    void setVariableString(const std::string& key, const std::string& value, int) override {
        if (key == "$DWGCODEPAGE") {
            const size_t at = value.find_last_of("_");
            const int cp = atoi(value.c_str() + (at == std::string::npos ? 0 : at + 1));
            if (cp > 0 && IsValidCodePage(cp)) m_codePage = static_cast<UINT>(cp);
        } else if (key == "$ACADVER" && value >= "AC1021") {
            m_utf8 = true;
        }
    }

    void addLayer(const DL_LayerData& data) override {
        layerColors[data.name] = std::abs(attributes.getColor());
    }

    void addBlock(const DL_BlockData& data) override {
        Flush();
        Block& b = blocks[data.name];
        b = Block();
        b.bx = data.bpx;
        b.by = data.bpy;
        m_current = &b.shapes;
    }
    void endBlock() override {
        Flush();
        m_current = &model;
    }
    // dxflib reports these at every entity; a POLYLINE ends at its SEQEND,
    // after its VERTEX entities.
    void endSection() override {
        if (!m_inPoly) Flush();
    }
    void endEntity() override {
        if (!m_inPoly) Flush();
    }
    void endSequence() override { Flush(); }

    // A LINE whose groups were read here (QuickLine), with what dxflib's
    // attributes would have given: its layer and its colour number.
    void AddQuickLine(const std::string& layer, int color, const DL_LineData& d) {
        Flush();
        Shape s;
        s.kind = Shape::kLine;
        s.layer = layer;
        s.color = color;
        s.x1 = d.x1, s.y1 = d.y1, s.z1 = d.z1, s.x2 = d.x2, s.y2 = d.y2, s.z2 = d.z2;
        Add(s);
    }

    void addPoint(const DL_PointData& d) override {
        Shape s = Begin(Shape::kPoint, false);
        s.x1 = d.x, s.y1 = d.y, s.z1 = d.z;
        Add(s);
    }
    void addLine(const DL_LineData& d) override {
        Shape s = Begin(Shape::kLine, false);
        s.x1 = d.x1, s.y1 = d.y1, s.z1 = d.z1, s.x2 = d.x2, s.y2 = d.y2, s.z2 = d.z2;
        Add(s);
    }
    void addCircle(const DL_CircleData& d) override {
        if (!(d.radius > 0)) return Count("CIRCLE");
        Shape s = Conic(d.cx, d.cy, d.cz, {d.radius, 0}, {0, d.radius}, 0, kTwoPi, true);
        Add(s);
    }
    void addArc(const DL_ArcData& d) override {
        if (!(d.radius > 0)) return Count("ARC");
        const double a0 = std::fmod(d.angle1 * kPi / 180, kTwoPi), sweep = Sweep(a0, d.angle2 * kPi / 180);
        if (!std::isfinite(sweep)) return Count("ARC");
        Add(Conic(d.cx, d.cy, d.cz, {d.radius, 0}, {0, d.radius}, a0, a0 + sweep, sweep == kTwoPi));
    }
    void addEllipse(const DL_EllipseData& d) override {
        const Vec u{d.mx, d.my};
        if (!(Len(u) > 0) || !(d.ratio > 0)) return Count("ELLIPSE");
        const Vec v{-u.y * d.ratio, u.x * d.ratio};
        const double t0 = std::fmod(d.angle1, kTwoPi), sweep = Sweep(t0, d.angle2);
        if (!std::isfinite(sweep)) return Count("ELLIPSE");
        // The centre of an ellipse is in drawing coordinates, its axes too.
        Shape s = Begin(Shape::kConic, false);
        s.x1 = d.cx, s.y1 = d.cy, s.z1 = d.cz;
        s.u = u, s.v = v, s.t0 = t0, s.t1 = t0 + sweep, s.full = sweep == kTwoPi;
        Add(s);
    }

    void addPolyline(const DL_PolylineData& d) override {
        Flush();
        if (d.flags & (16 | 64)) {  // polygon and polyface meshes
            Count("POLYLINE");
            return;
        }
        m_poly = Begin(Shape::kLine, (d.flags & 8) == 0);
        m_polyClosed = (d.flags & 1) != 0;
        m_polyElevation = d.elevation;
        m_inPoly = true;
        m_vertices.clear();
    }
    void addVertex(const DL_VertexData& d) override {
        if (m_inPoly) m_vertices.push_back(d);
    }

    void addSpline(const DL_SplineData& d) override {
        Flush();
        m_spline = Begin(Shape::kLine, false);
        m_splineDegree = static_cast<int>(d.degree);
        m_inSpline = true;
        m_control.clear();
        m_knots.clear();
        m_fit.clear();
    }
    void addControlPoint(const DL_ControlPointData& d) override {
        if (m_inSpline) m_control.push_back({d.x, d.y, d.z, d.w > 0 ? d.w : 1});
    }
    void addKnot(const DL_KnotData& d) override {
        if (m_inSpline) m_knots.push_back(d.k);
    }
    void addFitPoint(const DL_FitPointData& d) override {
        if (m_inSpline) m_fit.push_back({d.x, d.y, d.z, 1});
    }

    void addText(const DL_TextData& d) override {
        Shape s = Begin(Shape::kText, true);
        s.text = Text(d.text);
        if (s.text.empty() || !(d.height > 0)) return;
        s.height = d.height;
        s.angle = d.angle;
        s.aspect = d.xScaleFactor > 0 ? d.xScaleFactor : 1;
        s.x1 = d.ipx, s.y1 = d.ipy, s.z1 = d.ipz;
        // Justified texts sit on their alignment point.
        if ((d.hJustification != 0 && d.hJustification != 3 && d.hJustification != 5) || d.vJustification != 0) {
            const double w = TextWidth(s);
            double dx = 0, dy = 0;
            if (d.hJustification == 1 || d.hJustification == 4) dx = w / 2;
            if (d.hJustification == 2) dx = w;
            if (d.vJustification == 2 || d.hJustification == 4) dy = d.height / 2;
            if (d.vJustification == 3) dy = d.height;
            const double c = std::cos(s.angle), sn = std::sin(s.angle);
            s.x1 = d.apx - (dx * c - dy * sn);
            s.y1 = d.apy - (dx * sn + dy * c);
        }
        Add(s);
    }
    void addAttribute(const DL_AttributeData& d) override { addText(d); }

    void addMTextChunk(const std::string& text) override { m_mtextChunks += text; }
    void addMText(const DL_MTextData& d) override {
        Shape base = Begin(Shape::kText, true);
        const std::string raw = m_mtextChunks + d.text;
        m_mtextChunks.clear();
        if (!(d.height > 0)) return;
        std::vector<std::string> lines;
        for (const std::u16string& w : MTextLines(DecodeEscapes(Widen(raw, SourceCodePage()))))
            lines.push_back(Narrow932(w));
        const double step = d.height * 5.0 / 3.0 * (d.lineSpacingFactor > 0 ? d.lineSpacingFactor : 1);
        const double total = d.height + step * static_cast<double>(lines.size() - 1);
        const int ap = d.attachmentPoint >= 1 && d.attachmentPoint <= 9 ? d.attachmentPoint : 1;
        const int col = (ap - 1) % 3, row = (ap - 1) / 3;
        const double top = row == 0 ? 0 : row == 1 ? total / 2 : total;
        const double c = std::cos(d.angle), sn = std::sin(d.angle);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].empty()) continue;
            Shape s = base;
            s.text = lines[i];
            s.height = d.height;
            s.angle = d.angle;
            const double dx = -TextWidth(s) * col / 2.0;
            const double dy = top - d.height - step * static_cast<double>(i);
            s.x1 = d.ipx + dx * c - dy * sn;
            s.y1 = d.ipy + dx * sn + dy * c;
            s.z1 = d.ipz;
            Add(s);
        }
    }

    void addInsert(const DL_InsertData& d) override {
        Shape s = Begin(Shape::kInsert, true);
        s.name = d.name;
        s.x1 = d.ipx, s.y1 = d.ipy, s.z1 = d.ipz;
        s.sx = d.sx != 0 ? d.sx : 1;
        s.sy = d.sy != 0 ? d.sy : 1;
        s.angle = d.angle * kPi / 180;
        s.cols = std::max(1, d.cols), s.rows = std::max(1, d.rows);
        s.colSp = d.colSp, s.rowSp = d.rowSp;
        Add(s);
    }

    void addDimAlign(const DL_DimensionData&, const DL_DimAlignedData&) override { Dimension(); }
    void addDimLinear(const DL_DimensionData&, const DL_DimLinearData&) override { Dimension(); }
    void addDimRadial(const DL_DimensionData&, const DL_DimRadialData&) override { Dimension(); }
    void addDimDiametric(const DL_DimensionData&, const DL_DimDiametricData&) override { Dimension(); }
    void addDimAngular(const DL_DimensionData&, const DL_DimAngular2LData&) override { Dimension(); }
    void addDimAngular3P(const DL_DimensionData&, const DL_DimAngular3PData&) override { Dimension(); }
    void addDimOrdinate(const DL_DimensionData&, const DL_DimOrdinateData&) override { Dimension(); }

private:
    UINT SourceCodePage() const { return m_utf8 ? CP_UTF8 : m_codePage; }
    std::string Text(const std::string& raw) const {
        return Narrow932(DecodeEscapes(Widen(raw, SourceCodePage())));
    }
    static double TextWidth(const Shape& s) {
        return s.height * s.aspect * static_cast<double>(s.text.size()) / 2.0;
    }
    void Count(const char* name) { ++skipped[name]; }

    Shape Begin(Shape::Kind kind, bool planar) {
        Flush();
        Shape s;
        s.kind = kind;
        s.layer = attributes.getLayer();
        s.color = attributes.getColor();
        if (planar) {
            const DL_Extrusion* e = getExtrusion();
            s.mirrored = e && e->getDirection()[2] < 0;
        }
        return s;
    }
    Shape Conic(double cx, double cy, double cz, Vec u, Vec v, double t0, double t1, bool full) {
        Shape s = Begin(Shape::kConic, true);
        s.x1 = cx, s.y1 = cy, s.z1 = cz;
        s.u = u, s.v = v, s.t0 = t0, s.t1 = t1, s.full = full;
        return s;
    }
    void Add(const Shape& s) {
        if (m_current == &model && stream)
            stream(s);
        else
            m_current->push_back(s);
    }

    void Dimension() {
        Shape s = Begin(Shape::kInsert, false);
        s.name = m_dxf.getStringValue(2, "");
        s.dimension = true;
        if (s.name.empty()) return Count("DIMENSION");
        Add(s);
    }

    void Flush() {
        if (m_inPoly) {
            m_inPoly = false;
            FlushPolyline();
        }
        if (m_inSpline) {
            m_inSpline = false;
            FlushSpline();
        }
    }

    void AddSegment(Shape s, double x1, double y1, double z1, double x2, double y2, double z2) {
        s.kind = Shape::kLine;
        s.x1 = x1, s.y1 = y1, s.z1 = z1, s.x2 = x2, s.y2 = y2, s.z2 = z2;
        Add(s);
    }

    void FlushPolyline() {
        const size_t n = m_vertices.size();
        if (n < 2) return;
        const size_t segments = m_polyClosed ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) {
            const DL_VertexData& a = m_vertices[i];
            const DL_VertexData& b = m_vertices[(i + 1) % n];
            const double za = m_poly.mirrored || a.z == 0 ? m_polyElevation : a.z;
            const double zb = m_poly.mirrored || b.z == 0 ? m_polyElevation : b.z;
            if (a.bulge == 0 || !std::isfinite(a.bulge)) {
                AddSegment(m_poly, a.x, a.y, za, b.x, b.y, zb);
                continue;
            }
            // A bulge is the tangent of a quarter of the arc's sweep; positive turns left.
            const double chord = std::hypot(b.x - a.x, b.y - a.y);
            if (chord == 0) continue;
            const double sweep = 4 * std::atan(a.bulge);
            const double r = chord / (2 * std::sin(std::fabs(sweep) / 2));
            const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
            const double h = r * std::cos(sweep / 2);  // centre from the chord's middle
            const double nx = -(b.y - a.y) / chord, ny = (b.x - a.x) / chord;
            const double side = sweep > 0 ? 1 : -1;
            const double cx = mx + side * h * nx, cy = my + side * h * ny;
            double t0 = std::atan2(a.y - cy, a.x - cx);
            double t1 = t0 + sweep;
            Shape s = m_poly;
            s.kind = Shape::kConic;
            s.x1 = cx, s.y1 = cy, s.z1 = za;
            if (sweep > 0) {
                s.u = {r, 0}, s.v = {0, r};
            } else {  // clockwise: run the parameter the other way
                s.u = {r, 0}, s.v = {0, -r};
                t0 = -t0, t1 = -t1;
            }
            s.t0 = t0, s.t1 = t1;
            Add(s);
        }
    }

    // A spline becomes short lines that stay within a thousandth of the size of
    // its control polygon from the curve, at most a few hundred per control point.
    void FlushSpline() {
        const int deg = m_splineDegree;
        const std::vector<SplinePoint>& p = m_control;
        const int n = static_cast<int>(p.size());
        std::vector<SplinePoint> points;
        if (deg >= 1 && deg <= kMaxSplineDegree && n > deg && static_cast<int>(m_knots.size()) == n + deg + 1) {
            double minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
            for (const SplinePoint& q : p) {
                minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
                minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
            }
            const double tolerance = std::max(std::hypot(maxX - minX, maxY - minY) * 1e-3, 1e-9);
            const double ta = m_knots[deg], tb = m_knots[n];
            if (!(tb > ta)) return Count("SPLINE");
            const int start = std::max(8, 4 * n);
            m_splineBudget = static_cast<size_t>(start) * 64;
            points.push_back(SplineAt(p, m_knots, deg, ta));
            for (int i = 0; i < start; ++i) {
                const double a = ta + (tb - ta) * i / start;
                const double b = i + 1 == start ? tb : ta + (tb - ta) * (i + 1) / start;
                Refine(a, b, points.back(), SplineAt(p, m_knots, deg, b), tolerance, 0, points);
            }
        } else if (m_fit.size() >= 2) {
            points = m_fit;
        } else if (n >= 2) {
            points = p;
        } else {
            return Count("SPLINE");
        }
        for (size_t i = 0; i + 1 < points.size(); ++i)
            AddSegment(m_spline, points[i].x, points[i].y, points[i].z, points[i + 1].x, points[i + 1].y,
                       points[i + 1].z);
    }

    void Refine(double ta, double tb, const SplinePoint& a, const SplinePoint& b, double tolerance, int depth,
                std::vector<SplinePoint>& out) {
        const double tm = (ta + tb) / 2;
        const SplinePoint m = SplineAt(m_control, m_knots, m_splineDegree, tm);
        const double cx = b.x - a.x, cy = b.y - a.y;
        const double len = std::hypot(cx, cy);
        const double off = len > 0 ? std::fabs(cx * (m.y - a.y) - cy * (m.x - a.x)) / len
                                   : std::hypot(m.x - a.x, m.y - a.y);
        if (off > tolerance && depth < 12 && out.size() < m_splineBudget) {
            Refine(ta, tm, a, m, tolerance, depth + 1, out);
            Refine(tm, tb, m, b, tolerance, depth + 1, out);
            return;
        }
        out.push_back(b);
    }

    DL_Dxf& m_dxf;
    std::vector<Shape>* m_current = &model;
    UINT m_codePage = 932;
    bool m_utf8 = false;
    std::string m_mtextChunks;
    bool m_inPoly = false, m_polyClosed = false;
    double m_polyElevation = 0;
    Shape m_poly;
    std::vector<DL_VertexData> m_vertices;
    bool m_inSpline = false;
    int m_splineDegree = 0;
    Shape m_spline;
    std::vector<SplinePoint> m_control, m_fit;
    std::vector<double> m_knots;
    size_t m_splineBudget = 0;  // the most points of the spline being drawn
};

// ---- checks before dxflib sees the file ------------------------------------------

const std::set<std::string>& HandledEntities() {
    static const std::set<std::string> names = {
        "LINE",   "POINT", "CIRCLE", "ARC",    "ELLIPSE", "TEXT",   "MTEXT",  "LWPOLYLINE", "POLYLINE",
        "VERTEX", "SEQEND", "SPLINE", "INSERT", "ATTRIB",  "ATTDEF", "DIMENSION", "BLOCK", "ENDBLK", "ENDSEC"};
    return names;
}

// The records (by the value of their "0" group) that dxflib is given: the
// sections, the layer table and the entities the import takes. dxflib keeps
// the groups of others in memory (the loops and edges of a hatch, ten times the
// bytes they take in the file), and nothing of them reaches the drawing.
bool ForDxflib(const std::string& record) {
    return HandledEntities().count(record) || record == "SECTION" || record == "EOF" || record == "TABLE" ||
           record == "ENDTAB" || record == "LAYER";
}

// Entities whose counts size arrays inside the reader.
bool HasCounts(const std::string& kind) {
    return kind == "LWPOLYLINE" || kind == "SPLINE" || kind == "LEADER" || kind == "HATCH" || kind == "MLINE";
}

// The lines of a file, read a piece at a time: a line ends at LF with any CRs
// before it (CR LF, and CR CR LF of a file written once more in text mode), or at
// a CR that no LF follows (files with CR line ends); a line break at the end makes
// no empty last line. A line longer than a piece makes the piece grow.
class LineCursor {
public:
    explicit LineCursor(HANDLE file) : m_file(file), m_bytes(kPiece) {}

    // The next line without its end; false after the last one. The line
    // before it may no longer be there (the buffer is refilled from its start).
    bool Next(std::string_view& line) {
        for (;;) {
            const char* from = m_bytes.data() + m_at;
            const char* stop = m_bytes.data() + m_have;
            // One pass to the first CR or LF.
            const char* e = from;
            while (e < stop && *e != '\n' && *e != '\r') ++e;
            size_t end = 1;  // the bytes of the line end
            // The CRs before a LF belong to its line end. A CR of a run already
            // found without a LF after it (before m_lone) ends its line alone.
            if (e < stop && *e == '\r' && static_cast<size_t>(e - m_bytes.data()) >= m_lone) {
                const char* f = e + 1;
                while (f < stop && *f == '\r') ++f;
                // A run of CRs at the end of the piece may go on in the next one.
                if (f == stop && !m_ended) {
                    Refill();
                    continue;
                }
                if (f < stop && *f == '\n')
                    end = static_cast<size_t>(f - e) + 1;
                else
                    m_lone = static_cast<size_t>(f - m_bytes.data());
            }
            if (e < stop) {
                line = std::string_view(from, static_cast<size_t>(e - from));
                m_at = static_cast<size_t>(e - m_bytes.data()) + end;
                ++m_number;
                return true;
            }
            if (m_ended) {
                if (from == stop) return false;
                line = std::string_view(from, static_cast<size_t>(stop - from));
                m_at = m_have;
                ++m_number;
                return true;
            }
            Refill();
        }
    }
    // The number of the line Next gave last (the first is 1).
    size_t Number() const { return m_number; }

private:
    static constexpr size_t kPiece = 1 << 20;

    void Refill() {
        std::memmove(m_bytes.data(), m_bytes.data() + m_at, m_have - m_at);
        m_have -= m_at;
        m_at = 0;
        m_lone = 0;
        if (m_have == m_bytes.size()) m_bytes.resize(m_bytes.size() * 2);
        DWORD got = 0;
        if (!ReadFile(m_file, m_bytes.data() + m_have, static_cast<DWORD>(m_bytes.size() - m_have), &got, nullptr) ||
            got == 0)
            m_ended = true;
        m_have += got;
    }

    HANDLE m_file;
    std::vector<char> m_bytes;
    size_t m_at = 0, m_have = 0;
    // The end of the last run of CRs that no LF follows: each CR before it is a line end.
    size_t m_lone = 0;
    size_t m_number = 0;
    bool m_ended = false;
};

// A line as text: a NUL byte ends it, as it ends a C string.
std::string_view TextOf(std::string_view line) {
    const size_t nul = line.find('\0');
    return nul == std::string_view::npos ? line : line.substr(0, nul);
}

// The text of a line without the blanks around it.
std::string Trimmed(std::string_view line) {
    line = TextOf(line);
    size_t a = 0, b = line.size();
    while (a < b && (line[a] == ' ' || line[a] == '\t')) ++a;
    while (b > a && (line[b - 1] == ' ' || line[b - 1] == '\t')) --b;
    return std::string(line.substr(a, b - a));
}

// A group code: a number 0..1071 alone on its line, or -1.
int GroupCode(std::string_view line) {
    // Most codes are digits with blanks before them.
    size_t at = 0;
    while (at < line.size() && line[at] == ' ') ++at;
    if (at < line.size() && line.size() - at <= 4) {
        int code = 0;
        size_t i = at;
        for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) code = code * 10 + (line[i] - '0');
        if (i == line.size()) return code <= 1071 ? code : -1;
    }
    const std::string text = Trimmed(line);
    if (text.empty() || text.size() > 9) return -1;
    char* stop = nullptr;
    const long code = strtol(text.c_str(), &stop, 10);
    return *stop || code < 0 || code > 1071 ? -1 : static_cast<int>(code);
}

bool Refuse(DxfFault& fault, int detail, size_t line = 0, int message = kTextNotADrawing) {
    fault.message = message;
    fault.detail = detail;
    fault.line = line;
    return false;
}

// Walks the group codes: the file must be pairs of a numeric code and a value
// ending in "0 EOF", no line longer than DXF allows, counts must fit in what is
// left of the file. Entities dxflib or the engine cannot take are counted by name.
bool Scan(const DxfFile& file, DxfScan& scan, DxfFault& fault) {
    LineCursor cursor(file.Handle());
    std::string_view codeLine, valueLine;
    // The count that reaches furthest, as the line it must fit in, and its own line:
    // the number of lines is known at the end.
    size_t furthest = 0, furthestAt = 0;
    std::map<std::string, int>& skipped = scan.skipped;
    std::string section, entity;
    bool sawEof = false, sawEntities = false;
    while (cursor.Next(codeLine)) {
        if (cursor.Number() == 1 && codeLine.substr(0, 18) == "AutoCAD Binary DXF")
            return Refuse(fault, kTextBinaryDxf, 0, kTextFormatUnsupported);
        if (codeLine.size() > kDxfMaxLine) return Refuse(fault, kTextLineTooLong, cursor.Number());
        const int code = GroupCode(codeLine);
        if (code < 0) return Refuse(fault, kTextCodeNotANumber, cursor.Number());
        if (!cursor.Next(valueLine)) return Refuse(fault, kTextCodeWithoutValue, cursor.Number());
        const size_t line = cursor.Number();
        if (valueLine.size() > kDxfMaxLine) return Refuse(fault, kTextLineTooLong, line);
        if (code == 0 || code == 2 || (code >= 70 && code <= 99)) {
            const std::string value = Trimmed(valueLine);
            if (code == 0) {
                entity = value;
                if (value == "EOF") {
                    sawEof = true;
                    break;
                }
                if (value == "ENDSEC") section.clear();
                if ((section == "ENTITIES" || section == "BLOCKS") && !HandledEntities().count(value)) ++skipped[value];
            } else if (code == 2 && entity == "SECTION") {
                section = value;
                scan.blocksAfterEntities = scan.blocksAfterEntities || (sawEntities && value == "BLOCKS");
                scan.tablesAfterEntities = scan.tablesAfterEntities || (sawEntities && value == "TABLES");
                sawEntities = sawEntities || value == "ENTITIES";
            } else if (HasCounts(entity) && ((code >= 72 && code <= 79) || code >= 90)) {
                const long count = strtol(value.c_str(), nullptr, 10);
                if (count < 0) return Refuse(fault, kTextCountTooLarge, line);
                if (line + static_cast<size_t>(count) > furthest) {
                    furthest = line + static_cast<size_t>(count);
                    furthestAt = line;
                }
            }
        }
    }
    while (cursor.Next(codeLine)) {
    }
    if (furthest > cursor.Number()) return Refuse(fault, kTextCountTooLarge, furthestAt);
    if (!sawEof) return Refuse(fault, kTextNoEndMark);
    if (!sawEntities) return Refuse(fault, kTextNoEntities);
    return true;
}

// One group at a time for dxflib's reader: the code line and the value line,
// each ended by LF and cut to what the reader's line buffer holds (longer
// values are texts and names that the drawing cuts shorter still).
class GroupBuffer : public std::streambuf {
public:
    void Set(std::string_view code, std::string_view value) {
        m_text.assign(Cut(code));
        m_text += '\n';
        m_text.append(Cut(value));
        m_text += '\n';
        setg(&m_text[0], &m_text[0], &m_text[0] + m_text.size());
    }

private:
    static std::string_view Cut(std::string_view line) { return line.substr(0, DL_DXF_MAXLINE - 1); }
    std::string m_text;
};

// A value of blanks only. dxflib reads no number from it and leaves its
// result unset: the coordinate would be whatever its stack held before.
bool Blank(std::string_view value) {
    for (char c : value)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

// Group codes of real numbers.
bool RealCode(int code) {
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
           (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059);
}

// A real number as dxflib reads it (a string stream, "," taken for ".", the
// number at the start of the text, 0 when there is none, the largest double
// beyond it), without its stream for the plain decimal numbers of most files.
double RealValue(DL_Dxf& dxf, const std::string& text) {
    if (Blank(text)) return 0;
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && (*first == ' ' || *first == '\t')) ++first;
    while (last > first && (last[-1] == ' ' || last[-1] == '\t')) --last;
    double value = 0;
    const auto read = std::from_chars(first, last, value);
    if (first < last && read.ec == std::errc() && read.ptr == last && std::isfinite(value) &&
        (value == 0 || std::fabs(value) >= std::numeric_limits<double>::min()))
        return value;
    return dxf.toReal(text);
}

// The groups of a LINE, read here instead of by dxflib: nearly every entity of
// a big drawing is a line, and dxflib reads each number of it through a string
// stream of its own. Only the usual groups are taken here, and of each code only
// the last, as dxflib keeps it: a line of any number of groups holds no more than
// one value per code. A line with a group beyond the usual ones (extended data,
// comments, codes that end an entity for dxflib) goes to dxflib.
class QuickLine {
public:
    void Start() { m_given = 0; }
    // False, keeping nothing, for a group beyond the usual ones.
    bool Take(int code, std::string_view value) {
        const int slot = Slot(code);
        if (slot < 0) return false;
        // What dxflib's line buffer holds of the value, up to a NUL byte.
        m_values[slot].assign(TextOf(value.substr(0, DL_DXF_MAXLINE - 1)));
        m_given |= 1u << slot;
        return true;
    }

    // The groups taken, the last of each code, for dxflib.
    template <class Give>
    void Replay(Give give) const {
        for (int k = 0; k < kSlots; ++k)
            if (Given(k)) give(kCodes[k], m_values[k]);
    }

    // The line with the values dxflib gives: the layer is "0" and the colour
    // 256 (by layer) when not given.
    void Emit(DL_Dxf& dxf, Collector& to) const {
        double v[6];
        for (int k = 0; k < 6; ++k) v[k] = Given(kPoints + k) ? RealValue(dxf, m_values[kPoints + k]) : 0.0;
        static const std::string kLayerZero = "0";
        to.AddQuickLine(Given(kLayer) ? m_values[kLayer] : kLayerZero,
                        Given(kColor) ? static_cast<int>(strtol(m_values[kColor].c_str(), nullptr, 10)) : kByLayer,
                        DL_LineData(v[0], v[1], v[2], v[3], v[4], v[5]));
    }

private:
    // Codes that dxflib only stores for a line: layer, colour, the points (x, y,
    // z of the start, then of the end), handle, line type, thickness, line type
    // scale, visibility, space, subclass, extrusion, owner, line weight, true colour.
    static constexpr int kCodes[] = {8,  62, 10, 20, 30,  11,  21,  31,  5,   6,   39,
                                     48, 60, 67, 100, 210, 220, 230, 330, 370, 420};
    static constexpr int kSlots = static_cast<int>(std::size(kCodes));
    static constexpr int kLayer = 0, kColor = 1, kPoints = 2;

    // The slot of a usual code, or -1.
    static int Slot(int code) {
        static const std::array<signed char, 421> slots = [] {
            std::array<signed char, 421> t;
            t.fill(-1);
            for (int k = 0; k < kSlots; ++k) t[kCodes[k]] = static_cast<signed char>(k);
            return t;
        }();
        return code >= 0 && code < static_cast<int>(slots.size()) ? slots[code] : -1;
    }
    bool Given(int slot) const { return (m_given >> slot) & 1u; }

    std::string m_values[kSlots];  // kept between lines, so their strings are reused
    uint32_t m_given = 0;          // a bit for each slot that holds a value
};

// A "0" group no reader knows: dxflib ends the entity it was reading and then
// waits for the next "0" group, while the module takes a line apart itself.
const char kReadHere[] = "KV_READ_HERE";

// Hands the groups of a scanned file to dxflib, up to "0 EOF". dxflib's own
// loop reads the whole stream line by line into a fixed buffer and never ends
// on a longer line (the stream fails, and the loop waits for an end of file
// that never comes); here the loop is ours and dxflib reads one group at a
// time from lines already split and checked. LINE entities are taken apart
// here (QuickLine); records of no use to the import are passed over.
void Feed(const DxfFile& file, DL_Dxf& dxf, Collector& to) {
    LineCursor cursor(file.Handle());
    std::string_view codeLine, valueLine;
    GroupBuffer group;
    std::istream stream(&group);
    // The code goes as its number (the code line itself may be gone, see below); a
    // blank real value goes as 0 (see Blank).
    auto give = [&](int code, std::string_view value) {
        char text[8];
        const char* end = std::to_chars(text, text + sizeof text, code).ptr;
        group.Set(std::string_view(text, static_cast<size_t>(end - text)),
                  RealCode(code) && Blank(TextOf(value)) ? "0" : value);
        stream.clear();
        dxf.readDxfGroups(stream, &to);
    };
    QuickLine line;
    bool inLine = false;   // the groups of a LINE are being taken
    bool waiting = false;  // dxflib's last group was kReadHere: it has nothing pending
    bool skipping = false;  // the groups of a record that dxflib is not given (ForDxflib)
    auto endLine = [&] {
        inLine = false;
        if (!waiting) give(0, kReadHere);  // the entity before the line comes first
        waiting = true;
        line.Emit(dxf, to);
    };
    while (cursor.Next(codeLine)) {
        // Read before the value line: reading that one may refill the cursor's
        // buffer, and then codeLine shows other bytes.
        const int code = GroupCode(codeLine);
        if (!cursor.Next(valueLine)) break;
        if (inLine) {
            if (code != 0) {
                // A group beyond the usual ones: dxflib reads the line, from the
                // groups taken so far on.
                if (!line.Take(code, valueLine)) {
                    inLine = false;
                    give(0, "LINE");
                    line.Replay(give);
                    give(code, valueLine);
                    waiting = false;
                }
                continue;
            }
            endLine();
        }
        if (code == 0 && TextOf(valueLine) == "LINE") {
            line.Start();
            inLine = true;
            skipping = false;
            continue;
        }
        std::string record;
        if (code == 0) {
            record = Trimmed(valueLine);
            skipping = !ForDxflib(record);
        }
        if (skipping) {
            if (!waiting) give(0, kReadHere);  // the entity before it ends
            waiting = true;
            continue;
        }
        give(code, valueLine);
        waiting = false;
        if (record == "EOF") break;
    }
    if (inLine) endLine();
}

// ---- from shapes to element records ------------------------------------------

class Builder {
public:
    Builder(const Collector& c, const DxfColorMap& colors, DxfSink& sink, DxfImport& out)
        : m_c(c), m_colors(colors), m_sink(sink), m_out(out) {}

    void Expand(const std::vector<Shape>& shapes, const Affine& m, const std::string& parentLayer, int parentColor,
                int depth) {
        for (const Shape& s : shapes)
            if (!ExpandOne(s, m, parentLayer, parentColor, depth)) return;
    }

    // False when the steps ran out.
    bool ExpandOne(const Shape& s, const Affine& m, const std::string& parentLayer, int parentColor, int depth) {
        if (depth > 0 && !Step()) return false;  // the drawing's own entities are as many as the file holds
        const std::string& layer = depth > 0 && s.layer == "0" ? parentLayer : s.layer;
        int color = s.color;
        if (color == kByBlock) color = depth > 0 ? parentColor : 7;
        if (color == kByLayer) {
            auto it = m_c.layerColors.find(layer);
            color = it != m_c.layerColors.end() ? it->second : 7;
        }
        if (color < 1 || color > 255) color = 7;
        const Affine sm = s.mirrored ? m.Of(Affine::Scale(-1, 1)) : m;
        if (s.kind == Shape::kInsert)
            Insert(s, sm, layer, color, depth);
        else
            Emit(s, sm, Layer(layer), Color(color));
        return true;
    }

private:
    void Insert(const Shape& s, const Affine& m, const std::string& layer, int color, int depth) {
        const char* kind = s.dimension ? "DIMENSION" : "INSERT";
        auto it = m_c.blocks.find(s.name);
        if (it == m_c.blocks.end() || depth >= kMaxBlockDepth || m_open.count(s.name) || m_steps >= kMaxSteps) {
            ++m_out.skipped[kind];
            return;
        }
        const Block& b = it->second;
        const size_t need = Times(Copies(s), 1 + Weight(s.name, depth + 1));
        if (m_out.elements + need > kMaxElements || m_steps + need > kMaxSteps) {
            ++m_out.skipped[kind];
            return;
        }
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
                    const Affine local = Affine::Move(s.x1, s.y1)
                                             .Of(Affine::Turn(s.angle))
                                             .Of(Affine::Move(col * s.colSp, row * s.rowSp))
                                             .Of(Affine::Scale(s.sx, s.sy))
                                             .Of(Affine::Move(-b.bx, -b.by));
                    Expand(b.shapes, m.Of(local), layer, color, depth + 1);
                }
        }
        m_open.erase(s.name);
        if (m_steps > kMaxSteps) ++m_out.skipped[kind];
    }

    bool Step() { return ++m_steps <= kMaxSteps; }

    static size_t Copies(const Shape& s) {
        return s.dimension ? 1 : static_cast<size_t>(s.rows) * static_cast<size_t>(s.cols);
    }
    // a times b, or kMaxSteps + 1 when that is more.
    static size_t Times(size_t a, size_t b) {
        const size_t most = kMaxSteps + 1;
        return a != 0 && b > most / a ? most : std::min(a * b, most);
    }
    // The steps a copy of the block takes apart, up to kMaxSteps + 1: one for
    // each of its entities, and for each reference its copies times one more
    // than the steps of its block. A reference that Insert leaves out (to an
    // unknown block, to itself, too deep) counts one; the steps it then takes
    // stay within the budget that Step keeps.
    size_t Weight(const std::string& name, int depth) {
        auto known = m_weights.find(name);
        if (known != m_weights.end()) return known->second;
        auto it = m_c.blocks.find(name);
        if (it == m_c.blocks.end() || depth >= kMaxBlockDepth || m_weighing.count(name)) return 1;
        m_weighing.insert(name);
        size_t w = 0;
        for (const Shape& s : it->second.shapes)
            w = std::min(w + (s.kind == Shape::kInsert ? Times(Copies(s), 1 + Weight(s.name, depth + 1)) : 1),
                         kMaxSteps + 1);
        m_weighing.erase(name);
        m_weights[name] = w;
        return w;
    }

    int16_t Layer(const std::string& name) {
        auto it = m_layers.find(name);
        if (it != m_layers.end()) return it->second;
        int n = name == "0" ? 0 : std::min(m_nextLayer++, kLayerCount - 1);
        m_layers[name] = static_cast<int16_t>(n);
        if (m_named.insert(n).second) m_sink.Layer(n, name.substr(0, kLayerNameSize - 1));
        return static_cast<int16_t>(n);
    }

    int16_t Color(int aci) const {
        if (aci >= 1 && aci < static_cast<int>(m_colors.size())) return static_cast<int16_t>(m_colors[aci]);
        return static_cast<int16_t>(aci);
    }

    void Grow(double x, double y) {
        if (m_out.elements == 0 && !m_grown) {
            m_out.minX = m_out.maxX = x;
            m_out.minY = m_out.maxY = y;
            m_grown = true;
        }
        m_out.minX = std::min(m_out.minX, x), m_out.maxX = std::max(m_out.maxX, x);
        m_out.minY = std::min(m_out.minY, y), m_out.maxY = std::max(m_out.maxY, y);
    }

    ElementRecord& NewRecord(int16_t type, int16_t layer) {
        ElementRecord& r = m_record;
        std::memset(&r, 0, sizeof r);
        r.type = type;
        r.layer = layer;
        m_text.clear();
        return r;
    }

    // Hands the record made last to the sink.
    void Put() {
        m_sink.Element(m_record, m_text);
        ++m_out.elements;
    }

    void Emit(const Shape& s, const Affine& m, int16_t layer, int16_t color) {
        switch (s.kind) {
        case Shape::kLine: {
            const Vec a = m.Apply({s.x1, s.y1}), b = m.Apply({s.x2, s.y2});
            if (!Finite(a) || !Finite(b)) return;
            ElementRecord& r = NewRecord(ELT_LINE, layer);
            r.line.s.color = color;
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

    static bool Finite(Vec v) { return std::isfinite(v.x) && std::isfinite(v.y); }

    void EmitConic(const Shape& s, const Affine& m, int16_t layer, int16_t color) {
        const Vec c = m.Apply({s.x1, s.y1});
        Vec u = m.Dir(s.u), v = m.Dir(s.v);
        if (!Finite(c) || !Finite(u) || !Finite(v) || Len(u) == 0 || Len(v) == 0) return;
        const bool ccw = Cross(u, v) > 0;
        auto at = [&](double t) { return Vec{u.x * std::cos(t) + v.x * std::sin(t), u.y * std::cos(t) + v.y * std::sin(t)}; };
        const double lu = Len(u), lv = Len(v);
        const bool round = std::fabs(lu - lv) <= 1e-9 * std::max(lu, lv) && std::fabs(Dot(u, v)) <= 1e-9 * lu * lv;
        if (round) {
            const double r = lu;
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
                e.arc.startAngle = Angle(at(s.t0));
                e.arc.endAngle = Angle(at(s.t1));
                e.arc.direction = ccw ? 0 : 1;
                e.arc.d99 = 1.0;
            }
            Grow(c.x - r, c.y - r), Grow(c.x + r, c.y + r);
            Put();
            return;
        }
        // Principal axes from the conjugate half-axes.
        double ts = 0.5 * std::atan2(2 * Dot(u, v), Dot(u, u) - Dot(v, v));
        Vec a = at(ts), b = at(ts + kPi / 2);
        if (Len(b) > Len(a)) std::swap(a, b);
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
            e.earc.startAngle = Angle(at(s.t0));
            e.earc.endAngle = Angle(at(s.t1));
            e.earc.direction = ccw ? 0 : 1;
            e.earc.d123 = 1.0;
        }
        const double hx = std::hypot(a.x, b.x), hy = std::hypot(a.y, b.y);
        Grow(c.x - hx, c.y - hy), Grow(c.x + hx, c.y + hy);
        Put();
    }

    void EmitText(const Shape& s, const Affine& m, int16_t layer, int16_t color) {
        const Vec p = m.Apply({s.x1, s.y1});
        const Vec dir = m.Dir({std::cos(s.angle), std::sin(s.angle)});
        const Vec up = m.Dir({-std::sin(s.angle), std::cos(s.angle)});
        if (!Finite(p) || Len(dir) == 0 || Len(up) == 0) return;
        ElementRecord& r = NewRecord(ELT_TEXT, layer);
        m_text.assign(s.text, 0, kTextStringSize - 1);
        r.text.color = color;
        r.text.x = p.x, r.text.y = p.y, r.text.z = s.z1;
        r.text.angle = Angle(dir);
        r.text.height = s.height * Len(up);
        r.text.aspect = s.aspect * Len(dir) / Len(up);
        r.text.lineHeight = r.text.height;
        r.text.width = r.text.height * r.text.aspect * static_cast<double>(m_text.size()) / 2.0;
        r.text.d156 = 1.0;
        const double c = std::cos(r.text.angle), sn = std::sin(r.text.angle);
        const double w = r.text.width, h = r.text.height;
        Grow(p.x, p.y), Grow(p.x + w * c, p.y + w * sn), Grow(p.x - h * sn, p.y + h * c),
            Grow(p.x + w * c - h * sn, p.y + w * sn + h * c);
        Put();
    }

    const Collector& m_c;
    const DxfColorMap& m_colors;
    DxfSink& m_sink;
    DxfImport& m_out;
    ElementRecord m_record;
    std::string m_text;
    std::set<int> m_named;
    std::set<std::string> m_open;
    std::map<std::string, int16_t> m_layers;
    int m_nextLayer = 1;
    bool m_grown = false;
    size_t m_steps = 0;
    std::map<std::string, size_t> m_weights;
    std::set<std::string> m_weighing;
};

}  // namespace

DxfColorMap NearestColors(const std::vector<unsigned long>& table) {
    DxfColorMap map(256, 1);
    for (int aci = 1; aci < 256; ++aci) {
        const double r = dxfColors[aci][0] * 255, g = dxfColors[aci][1] * 255, b = dxfColors[aci][2] * 255;
        double best = -1;
        for (size_t n = 1; n < table.size(); ++n) {
            const double dr = r - GetRValue(table[n]), dg = g - GetGValue(table[n]), db = b - GetBValue(table[n]);
            const double d = dr * dr + dg * dg + db * db;
            if (best < 0 || d < best) best = d, map[aci] = static_cast<int>(n);
        }
    }
    return map;
}

DxfFile::~DxfFile() {
    if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
}

bool DxfFile::Open(const char* path, int& message) {
    message = kTextReadError;
    m_handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                           nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_handle, &size)) return false;
    if (size.QuadPart >= (256LL << 20)) {
        message = kTextNoMemory;
        return false;
    }
    m_size = static_cast<uint64_t>(size.QuadPart);
    return true;
}

bool DxfFile::Rewind() const {
    LARGE_INTEGER zero = {};
    return SetFilePointerEx(m_handle, zero, nullptr, FILE_BEGIN) != 0;
}

bool ScanDxf(const DxfFile& file, DxfScan& scan, DxfFault& fault) {
    scan = DxfScan();
    if (file.Size() == 0) return Refuse(fault, kTextEmptyFile);
    if (!file.Rewind()) return Refuse(fault, 0, 0, kTextReadError);
    return Scan(file, scan, fault);
}

void ReadDxf(const DxfFile& file, const DxfScan& scan, const DxfColorMap& colors, DxfSink& sink, DxfImport& out) {
    out = DxfImport();
    out.skipped = scan.skipped;
    DL_Dxf dxf;
    Collector collector(dxf);
    Builder builder(collector, colors, sink, out);
    // With the blocks and the layers read before the drawing's entities, each
    // entity is taken apart as soon as it is complete.
    if (!scan.blocksAfterEntities && !scan.tablesAfterEntities)
        collector.stream = [&builder](const Shape& s) { builder.ExpandOne(s, Affine(), "0", 7, 0); };
    // Reading an empty stream sets dxflib's reader up for a new file.
    std::istringstream none;
    dxf.in(none, &collector);
    if (file.Rewind()) Feed(file, dxf, collector);
    collector.Finish();
    for (const auto& s : collector.skipped) out.skipped[s.first] += s.second;
    builder.Expand(collector.model, Affine(), "0", 7, 0);
}
