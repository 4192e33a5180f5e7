// The collector of dxflib's records: what each record of the file makes, in the
// coordinates of its block or of the drawing.
#define NOMINMAX
#include "DxfCollector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "DxfTexts.h"

namespace dxf {

// Reads the file's code page and version in whichever order they come; SourceCodePage lets the
// UTF-8 of a new enough version win over any code page.
void Collector::setVariableString(const std::string& key, const std::string& value, int) {
    if (key == "$DWGCODEPAGE") {
        // The digits after the last underscore, or the whole value when it has none: ANSI_932
        // gives 932, while a value with no leading digits gives 0 and keeps the code page passed
        // in.
        const size_t at = value.find_last_of("_");
        const int cp = atoi(value.c_str() + (at == std::string::npos ? 0 : at + 1));
        if (cp > 0 && IsValidCodePage(cp)) m_codePage = static_cast<UINT>(cp);
    } else if (key == "$ACADVER" && value >= "AC1021") {
        // A string comparison: AC1024 passes, AC1018 does not.
        m_utf8 = true;
    }
    // Runs after each string variable, so the layer table decodes names with the settings read so
    // far.
    layers.SetCodePage(SourceCodePage());
}

void Collector::addLayer(const DL_LayerData& data) {
    // A layer that is off has its colour negative.
    LayerState layer;
    layer.name = data.name;
    // The colour comes from dxflib's attributes of the record being read: -3 makes an off layer of
    // colour 3, and 0 or 256 become 7.
    const int color = attributes.getColor();
    layer.color = std::abs(color);
    if (layer.color < 1 || layer.color > 255) layer.color = 7;
    layer.off = data.off || color < 0;
    layer.frozen = (data.flags & 1) != 0;
    layers.Add(layer);
}

void Collector::addBlock(const DL_BlockData& data) {
    // Flush first, so that a polyline or spline still open lands in the list it began in. A block
    // name seen again replaces the earlier block.
    Flush();
    Block& b = blocks[data.name];
    b = Block();
    b.bx = data.bpx;
    b.by = data.bpy;
    m_current = &b.shapes;
}

void Collector::endBlock() {
    Flush();
    m_current = &model;
}

void Collector::endSection() {
    // Inside a POLYLINE each VERTEX ends as an entity, so the vertices wait for SEQEND or for the
    // next entity's Begin.
    if (!m_inPoly) Flush();
}

void Collector::endEntity() {
    if (!m_inPoly) Flush();
    m_textCut = false;
}

void Collector::AddQuickLine(const std::string& layer, int color, bool paper, const DL_LineData& d) {
    Flush();
    Shape s;
    s.kind = Shape::kLine;
    s.layer = layer;
    s.color = color;
    // Paper space counts only at the drawing's level; inside a block the flag is dropped.
    s.paper = paper && m_current == &model;
    if (s.paper) ++paperSpace;
    s.x1 = d.x1, s.y1 = d.y1, s.z1 = d.z1, s.x2 = d.x2, s.y2 = d.y2, s.z2 = d.z2;
    Add(s);
}

void Collector::addPoint(const DL_PointData& d) {
    Shape s = Begin(Shape::kPoint, false);
    s.x1 = d.x, s.y1 = d.y, s.z1 = d.z;
    Add(s);
}

void Collector::addLine(const DL_LineData& d) {
    Shape s = Begin(Shape::kLine, false);
    s.x1 = d.x1, s.y1 = d.y1, s.z1 = d.z1, s.x2 = d.x2, s.y2 = d.y2, s.z2 = d.z2;
    Add(s);
}

void Collector::addCircle(const DL_CircleData& d) {
    // The negated test also turns away a NaN radius; the circle is counted as skipped and not
    // drawn.
    if (!(d.radius > 0)) return Count("CIRCLE");
    Shape s = Conic(d.cx, d.cy, d.cz, {d.radius, 0}, {0, d.radius}, 0, kTwoPi, true);
    Add(s);
}

void Collector::addArc(const DL_ArcData& d) {
    if (!(d.radius > 0)) return Count("ARC");
    // Degrees become radians, and fmod keeps the sign of angle1. The sweep runs anticlockwise, so
    // 350° to 10° gives 20°; a sweep of nearly nothing or nearly 2π becomes the whole circle.
    const double a0 = std::fmod(d.angle1 * kPi / 180, kTwoPi), sweep = Sweep(a0, d.angle2 * kPi / 180);
    if (!std::isfinite(sweep)) return Count("ARC");
    Add(Conic(d.cx, d.cy, d.cz, {d.radius, 0}, {0, d.radius}, a0, a0 + sweep, sweep == kTwoPi));
}

void Collector::addEllipse(const DL_EllipseData& d) {
    const Vec u{d.mx, d.my};
    // A zero, negative or NaN axis makes no curve.
    if (!(Len(u) > 0) || !(d.ratio > 0)) return Count("ELLIPSE");
    // The centre of an ellipse is in drawing coordinates, its axes too; the
    // minor axis is the extrusion direction times the major one, so under an
    // extrusion that points down (a mirrored ellipse) the parameter runs
    // clockwise seen from above.
    const DL_Extrusion* e = getExtrusion();
    const double side = e && e->getDirection()[2] < 0 ? -1 : 1;
    // v is u turned a quarter anticlockwise and scaled: u (2,0) with ratio 0.5 gives v (0,1), or
    // (0,-1) under a downward extrusion.
    const Vec v{-u.y * d.ratio * side, u.x * d.ratio * side};
    // The ellipse's parameters are used as radians, with no conversion.
    const double t0 = std::fmod(d.angle1, kTwoPi), sweep = Sweep(t0, d.angle2);
    if (!std::isfinite(sweep)) return Count("ELLIPSE");
    // Not planar: the mirroring is already in v, so mirrored stays unset.
    Shape s = Begin(Shape::kConic, false);
    s.x1 = d.cx, s.y1 = d.cy, s.z1 = d.cz;
    s.u = u, s.v = v, s.t0 = t0, s.t1 = t0 + sweep, s.full = sweep == kTwoPi;
    Add(s);
}

void Collector::addPolyline(const DL_PolylineData& d) {
    Flush();
    if (d.flags & (16 | 64)) {  // polygon and polyface meshes
        Count("POLYLINE");
        return;
    }
    // Planar unless bit 8 is set; only planar polylines take the extrusion's mirroring.
    m_poly = Begin(Shape::kLine, (d.flags & 8) == 0);
    m_polyClosed = (d.flags & 1) != 0;
    m_polyElevation = d.elevation;
    m_inPoly = true;
    m_vertices.clear();
}

void Collector::addVertex(const DL_VertexData& d) {
    if (m_inPoly) m_vertices.push_back(d);
}

void Collector::addSpline(const DL_SplineData& d) {
    Flush();
    m_spline = Begin(Shape::kLine, false);
    m_splineDegree = static_cast<int>(d.degree);
    m_splineClosed = (d.flags & (1 | 2)) != 0;  // closed, periodic
    m_startTangent = {d.tangentStartX, d.tangentStartY, d.tangentStartZ, 0};
    m_endTangent = {d.tangentEndX, d.tangentEndY, d.tangentEndZ, 0};
    m_inSpline = true;
    m_control.clear();
    m_knots.clear();
    m_fit.clear();
}

void Collector::addControlPoint(const DL_ControlPointData& d) {
    if (m_inSpline) m_control.push_back({d.x, d.y, d.z, d.w > 0 ? d.w : 1});
}

void Collector::addKnot(const DL_KnotData& d) {
    if (m_inSpline) m_knots.push_back(d.k);
}

void Collector::addFitPoint(const DL_FitPointData& d) {
    if (m_inSpline) m_fit.push_back({d.x, d.y, d.z, 1});
}

void Collector::addText(const DL_TextData& d) {
    Shape s = Begin(Shape::kText, true);
    s.text = Text(d.text, &s.lost);
    s.lost = s.lost || m_textCut;
    // An empty text, or a height that is not positive, leaves nothing and is not counted.
    if (s.text.empty() || !(d.height > 0)) return;
    s.height = d.height;
    s.angle = d.angle;
    s.aspect = d.xScaleFactor > 0 ? d.xScaleFactor : 1;
    s.x1 = d.ipx, s.y1 = d.ipy, s.z1 = d.ipz;
    // Justified texts sit on their alignment point.
    if ((d.hJustification != 0 && d.hJustification != 3 && d.hJustification != 5) || d.vJustification != 0) {
        // Horizontal 0, 3 and 5 with vertical 0 keep the insertion point. Any other justification
        // steps back from the alignment point by the turned offset: height 2, "AB" and aspect 1
        // give width 2, so right (2) at angle 0 with apx 10 puts x1 at 8.
        const double w = TextWidth(s);
        double dx = 0, dy = 0;
        if (d.hJustification == 1 || d.hJustification == 4) dx = w / 2;
        if (d.hJustification == 2) dx = w;
        // Vertical 2 or horizontal 4 lift by half the height, and vertical 3 lifts by all of it.
        if (d.vJustification == 2 || d.hJustification == 4) dy = d.height / 2;
        if (d.vJustification == 3) dy = d.height;
        const double c = std::cos(s.angle), sn = std::sin(s.angle);
        s.x1 = d.apx - (dx * c - dy * sn);
        s.y1 = d.apy - (dx * sn + dy * c);
    }
    Add(s);
}

void Collector::addMText(const DL_MTextData& d) {
    Shape base = Begin(Shape::kText, true);
    // Chunks that came before the last piece go first. They are cleared before the height check,
    // so none reach the next MTEXT.
    const std::string raw = m_mtextChunks + d.text;
    m_mtextChunks.clear();
    if (!(d.height > 0)) return;
    base.height = d.height;
    base.angle = MTextAngle(base.mirrored);
    // The insertion point is in drawing coordinates; the builder takes the
    // point of a mirrored shape in its object system (x the other way), so it
    // goes there, and the lines are placed about it in that system.
    const double ipx = base.mirrored ? -d.ipx : d.ipx;
    std::vector<Shape> lines;
    for (const std::u16string& w : MTextLines(Widen(raw, SourceCodePage()))) {
        lines.push_back(base);
        lines.back().text = Narrow932(w, &lines.back().lost);
    }
    lines.back().lost = lines.back().lost || m_textCut;
    // Lines lie 5/3 of the height apart, times the spacing factor: height 3 gives a step of 5, so
    // three lines are 3 + 2·5 = 13 high.
    const double step = d.height * 5.0 / 3.0 * (d.lineSpacingFactor > 0 ? d.lineSpacingFactor : 1);
    const double total = d.height + step * static_cast<double>(lines.size() - 1);
    const int ap = d.attachmentPoint >= 1 && d.attachmentPoint <= 9 ? d.attachmentPoint : 1;
    // Attachment points 1 to 9 run left to right and top to bottom; any other value counts as 1.
    const int col = (ap - 1) % 3, row = (ap - 1) / 3;
    const double top = row == 0 ? 0 : row == 1 ? total / 2 : total;
    const double c = std::cos(base.angle), sn = std::sin(base.angle);
    for (size_t i = 0; i < lines.size(); ++i) {
        Shape& s = lines[i];
        // An empty line adds nothing but still takes its step.
        if (s.text.empty()) continue;
        const double dx = -TextWidth(s) * col / 2.0;
        // The first baseline sits one height below the top. For point 8 with those three lines,
        // top is 13, the baselines lie 10, 5 and 0 above the insertion point, and each line moves
        // left by half its width.
        const double dy = top - d.height - step * static_cast<double>(i);
        s.x1 = ipx + dx * c - dy * sn;
        s.y1 = d.ipy + dx * sn + dy * c;
        s.z1 = d.ipz;
        Add(s);
    }
}

double Collector::MTextAngle(bool mirrored) {
    const double dx = m_dxf.getRealValue(11, 0), dy = m_dxf.getRealValue(21, 0);
    // A mirrored MTEXT negates x, so direction (1,0) gives π.
    if ((dx != 0 || dy != 0) && std::isfinite(dx) && std::isfinite(dy)) return std::atan2(dy, mirrored ? -dx : dx);
    const double degrees = m_dxf.getRealValue(50, 0);
    // A missing group 50 reads as 0, and a non-finite one also gives 0.
    return std::isfinite(degrees) ? degrees * kPi / 180 : 0;
}

void Collector::addInsert(const DL_InsertData& d) {
    Shape s = Begin(Shape::kInsert, true);
    s.name = d.name;
    s.x1 = d.ipx, s.y1 = d.ipy, s.z1 = d.ipz;
    // A scale of 0 becomes 1, and array counts below 1 become a single copy.
    s.sx = d.sx != 0 ? d.sx : 1;
    s.sy = d.sy != 0 ? d.sy : 1;
    s.angle = d.angle * kPi / 180;
    s.cols = std::max(1, d.cols), s.rows = std::max(1, d.rows);
    s.colSp = d.colSp, s.rowSp = d.rowSp;
    Add(s);
}

std::string Collector::Text(const std::string& raw, bool* lost) const {
    return Narrow932(DecodeEscapes(Widen(raw, SourceCodePage())), lost);
}

double Collector::TextWidth(const Shape& s) {
    // Half the height per byte of the code page 932 text, times the aspect, so a two-byte
    // character is one height wide.
    return s.height * s.aspect * static_cast<double>(s.text.size()) / 2.0;
}

Shape Collector::Begin(Shape::Kind kind, bool planar) {
    // Flush first: whatever entity follows a polyline's or spline's last piece ends that curve.
    Flush();
    Shape s;
    s.kind = kind;
    s.layer = attributes.getLayer();
    s.color = attributes.getColor();
    // Only the drawing's own entities belong to a layout; those of paper space
    // are counted here, once for each entity, and never drawn.
    s.paper = attributes.isInPaperSpace() && m_current == &model;
    if (s.paper) ++paperSpace;
    if (planar) {
        const DL_Extrusion* e = getExtrusion();
        s.mirrored = e && e->getDirection()[2] < 0;
    }
    return s;
}

Shape Collector::Conic(double cx, double cy, double cz, Vec u, Vec v, double t0, double t1, bool full) {
    Shape s = Begin(Shape::kConic, true);
    s.x1 = cx, s.y1 = cy, s.z1 = cz;
    s.u = u, s.v = v, s.t0 = t0, s.t1 = t1, s.full = full;
    return s;
}

void Collector::Add(const Shape& s) {
    // Paper space shapes were already counted in Begin and stop here. Drawing shapes go to stream
    // when it is set; block shapes always stay in their block's list.
    if (s.paper) return;
    if (m_current == &model && stream)
        stream(s);
    else
        m_current->push_back(s);
}

void Collector::Dimension() {
    Shape s = Begin(Shape::kInsert, false);
    s.name = m_dxf.getStringValue(2, "");
    s.dimension = true;
    // A paper space dimension with no block goes on to Add, which drops it, so it is counted once,
    // in paperSpace.
    if (s.name.empty() && !s.paper) return Count("DIMENSION");
    Add(s);
}

void Collector::Flush() {
    if (m_inPoly) {
        m_inPoly = false;
        FlushPolyline();
    }
    if (m_inSpline) {
        m_inSpline = false;
        FlushSpline();
    }
}

void Collector::AddSegment(Shape s, double x1, double y1, double z1, double x2, double y2, double z2) {
    // s is a copy of the polyline's or spline's template, keeping its layer, colour and flags.
    s.kind = Shape::kLine;
    s.x1 = x1, s.y1 = y1, s.z1 = z1, s.x2 = x2, s.y2 = y2, s.z2 = z2;
    Add(s);
}

void Collector::FlushPolyline() {
    const size_t n = m_vertices.size();
    // Fewer than two vertices draw nothing and are not counted.
    if (n < 2) return;
    // A closed polyline adds a segment from the last vertex back to the first, so four vertices
    // make four segments.
    const size_t segments = m_polyClosed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const DL_VertexData& a = m_vertices[i];
        const DL_VertexData& b = m_vertices[(i + 1) % n];
        // A mirrored polyline, or a vertex at z 0, takes the polyline's elevation.
        const double za = m_poly.mirrored || a.z == 0 ? m_polyElevation : a.z;
        const double zb = m_poly.mirrored || b.z == 0 ? m_polyElevation : b.z;
        // A vertex's bulge shapes the segment after it; a zero or non-finite bulge gives a
        // straight segment.
        if (a.bulge == 0 || !std::isfinite(a.bulge)) {
            AddSegment(m_poly, a.x, a.y, za, b.x, b.y, zb);
            continue;
        }
        ConicArc arc;
        // Coincident vertices make no arc, and that segment is dropped. A bulge of 1 gives a half
        // circle (4·atan 1 = π), and the arc takes za only.
        if (!BulgeArc({a.x, a.y}, {b.x, b.y}, a.bulge, arc)) continue;
        Shape s = m_poly;
        s.kind = Shape::kConic;
        s.x1 = arc.c.x, s.y1 = arc.c.y, s.z1 = za;
        s.u = arc.u, s.v = arc.v;
        s.t0 = arc.t0, s.t1 = arc.t1;
        Add(s);
    }
}

void Collector::FlushSpline() {
    std::vector<SplinePoint> points;
    SplineFit made = FlattenSpline(m_control, m_knots, m_splineDegree, points);
    // The control points are tried first; the fit points are used only when these fail and there
    // are at least two.
    if (made != SplineFit::kDone && m_fit.size() >= 2) {
        // Written with fit points only: the cubic through them, whatever
        // degree the file gives.
        std::vector<SplinePoint> control;
        std::vector<double> knots;
        points.clear();
        // When no curve can be fitted, made keeps the control points' result.
        if (FitPointSpline(m_fit, m_startTangent, m_endTangent, m_splineClosed, control, knots))
            made = FlattenSpline(control, knots, 3, points);
    }
    switch (made) {
    case SplineFit::kDone: break;
    case SplineFit::kEmpty: return Count("SPLINE");
    // When the control data make no curve, two or more control points are joined straight;
    // otherwise the spline is counted as skipped.
    case SplineFit::kNotACurve:
        if (m_control.size() >= 2)
            points = m_control;
        else
            return Count("SPLINE");
        break;
    }
    // Each consecutive pair of points makes a segment, so a single point makes none.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        AddSegment(m_spline, points[i].x, points[i].y, points[i].z, points[i + 1].x, points[i + 1].y,
                   points[i + 1].z);
}

}  // namespace dxf
