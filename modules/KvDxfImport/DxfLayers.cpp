// The layer table of a DXF file, its names compared without regard to case.
#include "DxfLayers.h"

#include "DxfTexts.h"

namespace dxf {

const LayerState* LayerTable::Find(const std::string& name) const {
    if (m_layers.empty()) return nullptr;
    auto it = m_layers.find(Key(name));
    return it != m_layers.end() ? &it->second : nullptr;
}

std::string LayerTable::Key(const std::string& name) const {
    std::string key = name;
    const bool doubleByte = m_codePage != CP_UTF8;
    for (size_t i = 0; i < key.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(key[i]);
        if (c >= 'a' && c <= 'z')
            key[i] = static_cast<char>(c - 'a' + 'A');
        else if (c >= 0x80 && doubleByte && IsDBCSLeadByteEx(m_codePage, c))
            ++i;  // its trail byte may look like a letter
    }
    return key;
}

std::string LayerTable::Name932(const std::string& name, bool* lost) const {
    return Narrow932(Widen(name, m_codePage), lost);
}

}  // namespace dxf
