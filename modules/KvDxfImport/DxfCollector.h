// The collector of dxflib's records: layers' colours, blocks and the drawing's
// entities become shapes (DxfShapes.h) in the coordinates of their block or of
// the drawing; polylines become lines and arcs, splines lines, texts are decoded to
// code page 932. The drawing's shapes go on as they come when a taker is set.
#pragma once
#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include "DxfCurves.h"
#include "DxfLayers.h"
#include "DxfShapes.h"

namespace dxf {

class Collector : public DL_CreationAdapter {
public:
    // textCodePage: the code page of the texts when the file names none
    // (TextCodePage over the file's texts).
    Collector(DL_Dxf& dxf, UINT textCodePage) : m_dxf(dxf), m_codePage(textCodePage) {
        layers.SetCodePage(m_codePage);
    }

    LayerTable layers;
    std::map<std::string, Block> blocks;
    std::vector<Shape> model;
    // Takes the drawing's shapes as they come, when set; else they wait in model.
    std::function<void(const Shape&)> stream;
    std::map<std::string, int> skipped;
    // The drawing's entities of a paper space layout, left out.
    int paperSpace = 0;

    void Finish() { Flush(); }

    void setVariableString(const std::string& key, const std::string& value, int) override;

    void addLayer(const DL_LayerData& data) override;

    void addBlock(const DL_BlockData& data) override;
    void endBlock() override;
    // dxflib reports these at every entity; a POLYLINE ends at its SEQEND,
    // after its VERTEX entities.
    void endSection() override;
    void endEntity() override;
    void endSequence() override { Flush(); }

    // A LINE whose groups were read here (QuickLine), with what dxflib's
    // attributes would have given: its layer, its colour number and whether it
    // is of a paper space layout.
    void AddQuickLine(const std::string& layer, int color, bool paper, const DL_LineData& d);

    void addPoint(const DL_PointData& d) override;
    void addLine(const DL_LineData& d) override;
    void addCircle(const DL_CircleData& d) override;
    void addArc(const DL_ArcData& d) override;
    void addEllipse(const DL_EllipseData& d) override;

    void addPolyline(const DL_PolylineData& d) override;
    void addVertex(const DL_VertexData& d) override;

    void addSpline(const DL_SplineData& d) override;
    void addControlPoint(const DL_ControlPointData& d) override;
    void addKnot(const DL_KnotData& d) override;
    void addFitPoint(const DL_FitPointData& d) override;

    void addText(const DL_TextData& d) override;
    void addAttribute(const DL_AttributeData& d) override { addText(d); }

    void addMTextChunk(const std::string& text) override { m_mtextChunks += text; }
    // A text value of the entity being read was longer than dxflib's line
    // buffer holds, and is cut.
    void TextCut() { m_textCut = true; }
    void addMText(const DL_MTextData& d) override;

    void addInsert(const DL_InsertData& d) override;

    void addDimAlign(const DL_DimensionData&, const DL_DimAlignedData&) override { Dimension(); }
    void addDimLinear(const DL_DimensionData&, const DL_DimLinearData&) override { Dimension(); }
    void addDimRadial(const DL_DimensionData&, const DL_DimRadialData&) override { Dimension(); }
    void addDimDiametric(const DL_DimensionData&, const DL_DimDiametricData&) override { Dimension(); }
    void addDimAngular(const DL_DimensionData&, const DL_DimAngular2LData&) override { Dimension(); }
    void addDimAngular3P(const DL_DimensionData&, const DL_DimAngular3PData&) override { Dimension(); }
    void addDimOrdinate(const DL_DimensionData&, const DL_DimOrdinateData&) override { Dimension(); }

private:
    UINT SourceCodePage() const { return m_utf8 ? CP_UTF8 : m_codePage; }
    std::string Text(const std::string& raw, bool* lost) const;
    static double TextWidth(const Shape& s);
    void Count(const char* name) { ++skipped[name]; }

    Shape Begin(Shape::Kind kind, bool planar);
    Shape Conic(double cx, double cy, double cz, Vec u, Vec v, double t0, double t1, bool full);
    void Add(const Shape& s);

    void Dimension();
    // The turn of an MTEXT in its object system: its direction vector when it
    // has one (in drawing coordinates, turned into those of a mirrored MTEXT),
    // else its angle, which CAD programs write in degrees in the object system
    // (dxflib takes it for radians unless a newer dxflib wrote the file, so the
    // groups are read here).
    double MTextAngle(bool mirrored);
    // Ends the polyline or spline being read.
    void Flush();
    void AddSegment(Shape s, double x1, double y1, double z1, double x2, double y2, double z2);
    void FlushPolyline();

    // A spline becomes short lines (FlattenSpline): of its control points, or of
    // the cubic through its fit points (FitPointSpline) when those make no
    // curve; else the lines through its control points.
    void FlushSpline();
    DL_Dxf& m_dxf;
    std::vector<Shape>* m_current = &model;
    UINT m_codePage;
    bool m_utf8 = false;
    std::string m_mtextChunks;
    bool m_textCut = false;
    bool m_inPoly = false, m_polyClosed = false;
    double m_polyElevation = 0;
    Shape m_poly;
    std::vector<DL_VertexData> m_vertices;
    bool m_inSpline = false;
    int m_splineDegree = 0;
    bool m_splineClosed = false;
    SplinePoint m_startTangent{}, m_endTangent{};  // zero where the file gives none
    Shape m_spline;
    std::vector<SplinePoint> m_control, m_fit;
    std::vector<double> m_knots;
};

}  // namespace dxf
