#include "core/DefFile.h"

namespace {

std::string JoinPath(const char* section, const char* key) {
    return std::string(section ? section : "") + "/" + (key ? key : "");
}

}  // namespace

CDefFile::CDefFile() = default;

CDefFile::CDefFile(const char* path) { CreateAndLoad(path); }

CDefFile::~CDefFile() = default;

int CDefFile::GetString(const char* section, const char* key, const char* def, std::string& out) {
    XmlNode root = m_doc.Root();
    if (!root) {
        SetReadError(E_POINTER);
        return -1;
    }
    XmlNode node;
    HRESULT hr = root.SelectSingle(JoinPath(section, key), node);
    if (FAILED(hr)) {
        SetReadError(hr);
        return -1;
    }
    if (hr == S_OK && GetNodeText(node, out) == 0) return 0;
    out = def ? def : "";
    return 1;
}

int CDefFile::GetStrings(const char* section, const char* key, std::vector<std::string>& out) {
    XmlNode root = m_doc.Root();
    if (!root) {
        SetReadError(E_POINTER);
        return -1;
    }
    std::vector<XmlNode> nodes;
    HRESULT hr = root.SelectAll(JoinPath(section, key), nodes);
    if (FAILED(hr)) {
        SetReadError(hr);
        return -1;
    }
    for (const XmlNode& node : nodes) {
        std::string text;
        hr = node.GetText(text);
        if (FAILED(hr)) {
            SetReadError(hr);
            return -1;
        }
        out.push_back(text);
    }
    return nodes.empty() ? -1 : 0;
}

int CDefFile::GetChildNames(const char* path, std::vector<std::string>& out) {
    XmlNode root = m_doc.Root();
    if (!root) {
        SetReadError(E_POINTER);
        return -1;
    }
    XmlNode node;
    HRESULT hr = root.SelectSingle(path ? path : "", node);
    if (FAILED(hr) || !node) {
        SetReadError(FAILED(hr) ? hr : E_POINTER);
        return -1;
    }
    size_t before = out.size();
    for (XmlNode child = node.FirstChild(); child; child = child.NextSibling()) out.push_back(child.Name());
    return out.size() > before ? 0 : -1;
}

int CDefFile::SetString(const char* section, const char* key, const char* value, int append) {
    XmlNode root = m_doc.Root();
    if (!root) {
        SetWriteError(E_POINTER);
        return -1;
    }
    return SetNodeValue(root, JoinPath(section, key), value ? value : "", append);
}

int CDefFile::SetStringAt(const char* section, const char* key, const char* value, int index) {
    if (index < 0) return SetString(section, key, value, 1);
    if (!m_doc.Root()) {
        SetWriteError(E_POINTER);
        return -1;
    }
    return SetNodeValueAt(JoinPath(section, key), value ? value : "", index);
}
