// Building element records from shapes: the drawing's shapes and the blocks
// they refer to are taken apart into lines, points, circles, arcs, ellipses and
// texts in drawing coordinates, each handed to the sink as it is made.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DxfLayers.h"
#include "DxfReader.h"
#include "DxfShapes.h"

namespace dxf {

class Builder {
public:
    // layers: the file's layer table; blocks: the blocks by name.
    Builder(const LayerTable& layers, const std::map<std::string, Block>& blocks, const DxfColorMap& colors,
            DxfSink& sink, DxfImport& out)
        : m_layerTable(layers), m_blocks(blocks), m_colors(colors), m_sink(sink), m_out(out) {}

    void Expand(const std::vector<Shape>& shapes, const Affine& m, const std::string& parentLayer, int parentColor,
                int depth);

    // False when the steps ran out.
    bool ExpandOne(const Shape& s, const Affine& m, const std::string& parentLayer, int parentColor, int depth);

private:
    void Insert(const Shape& s, const Affine& m, const std::string& layer, int color, int depth);
    bool Step();
    // The steps a copy of the block takes apart, up to kMaxSteps + 1: one for
    // each of its entities, and for each reference its copies times one more
    // than the steps of its block. A reference that Insert leaves out (to an
    // unknown block, to itself, too deep) counts one; the steps it then takes
    // stay within the budget that Step keeps.
    size_t Weight(const std::string& name, int depth);
    // A layer name of the file as the drawing holds it.
    struct LayerUse {
        int16_t number = 0;
        const LayerState* state = nullptr;  // null: not in the table
    };
    const LayerUse& Layer(const std::string& name);
    int16_t Color(int aci) const;
    void Grow(double x, double y);
    // By the arc's own extent (ConicBox), in drawing coordinates.
    void GrowByConic(Vec c, Vec u, Vec v, const Shape& s);
    ElementRecord& NewRecord(int16_t type, int16_t layer);
    // Hands the record made last to the sink.
    void Put();
    void Emit(const Shape& s, const Affine& m, int16_t layer, int16_t color);
    void EmitConic(const Shape& s, const Affine& m, int16_t layer, int16_t color);
    void EmitText(const Shape& s, const Affine& m, int16_t layer, int16_t color);

    const LayerTable& m_layerTable;
    const std::map<std::string, Block>& m_blocks;
    const DxfColorMap& m_colors;
    DxfSink& m_sink;
    DxfImport& m_out;
    ElementRecord m_record;
    std::string m_text;
    std::set<int> m_named;
    std::set<std::string> m_open;
    std::map<std::string, LayerUse> m_layers;         // by the name as the file writes it
    std::map<std::string, int16_t> m_layerNumbers;   // by LayerTable::Key
    bool m_hidden[kLayerCount] = {};
    int m_nextLayer = 1;
    size_t m_steps = 0;
    std::map<std::string, size_t> m_weights;
    std::set<std::string> m_weighing;
};

}  // namespace dxf
