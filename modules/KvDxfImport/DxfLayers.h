// The layer table of a DXF file: each layer's colour and whether it is shown.
// DXF layer names do not depend on case ("wall" is the table's "WALL"); names
// are compared with their ASCII letters folded, the bytes after a lead byte of
// the file's double-byte code page left as they are.
#pragma once
#include <windows.h>

#include <map>
#include <string>

namespace dxf {

struct LayerState {
    std::string name;  // as the table writes it
    int color = 7;     // 1..255
    bool off = false;
    bool frozen = false;
    bool Hidden() const { return off || frozen; }
};

class LayerTable {
public:
    // The code page of the file's names (CP_UTF8 for UTF-8).
    void SetCodePage(UINT codePage) { m_codePage = codePage; }
    // A layer of the table; a later entry of the same name replaces it.
    void Add(const LayerState& layer) { m_layers[Key(layer.name)] = layer; }
    // The table's layer of that name in any case, or null.
    const LayerState* Find(const std::string& name) const;
    // The name as layers are compared.
    std::string Key(const std::string& name) const;
    // The name in code page 932 (Narrow932), as the drawing holds it.
    std::string Name932(const std::string& name, bool* lost) const;

private:
    UINT m_codePage = 932;
    std::map<std::string, LayerState> m_layers;
};

}  // namespace dxf
