/*
 * Reads and writes definition-file values by joining a section and key into an element path below
 * the document root and selecting it in the XML document. Readers return 0, 1 or -1 and record
 * failures through SetReadError; writers record failures through SetWriteError and leave the
 * writing to SetNodeValue and SetNodeValueAt. The root-based overloads only build the path and
 * pass it on, so the error rules live in the node-based ones.
 */
#include "core/DefFile.h"

namespace {

// Null parts become empty: ("General", "Font") gives "General/Font", and ("General", nullptr)
// gives "General/".
std::string JoinPath(const char* section, const char* key) {
    return std::string(section ? section : "") + "/" + (key ? key : "");
}

}  // namespace

CDefFile::CDefFile() = default;

CDefFile::CDefFile(const char* path) { CreateAndLoad(path); }

CDefFile::~CDefFile() = default;

int CDefFile::GetString(const char* section, const char* key, const char* def, std::string& out) {
    return GetString(m_doc.Root(), JoinPath(section, key).c_str(), def, out);
}

int CDefFile::GetString(const XmlNode& base, const char* path, const char* def, std::string& out) {
    if (!base) {
        SetReadError(E_POINTER);
        return -1;
    }
    XmlNode node;
    HRESULT hr = base.SelectSingle(path ? path : "", node);
    if (FAILED(hr)) {
        SetReadError(hr);
        return -1;
    }
    // SelectSingle may succeed with a code other than S_OK when nothing matches. That case, and a
    // text read that does not return 0, both fall through to the default, giving 1 rather than -1.
    if (hr == S_OK && GetNodeText(node, out) == 0) return 0;
    out = def ? def : "";
    return 1;
}

int CDefFile::GetStrings(const char* section, const char* key, std::vector<std::string>& out) {
    return GetStrings(m_doc.Root(), JoinPath(section, key).c_str(), out);
}

int CDefFile::GetStrings(const XmlNode& base, const char* path, std::vector<std::string>& out) {
    if (!base) {
        SetReadError(E_POINTER);
        return -1;
    }
    std::vector<XmlNode> nodes;
    HRESULT hr = base.SelectAll(path ? path : "", nodes);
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
    // No match yields -1 with no error recorded. If GetText fails partway, the texts already
    // pushed stay in out.
    return nodes.empty() ? -1 : 0;
}

int CDefFile::GetChildNames(const char* path, std::vector<std::string>& out) {
    XmlNode node;
    if (!SelectPath(path, node)) return -1;
    size_t before = out.size();
    for (XmlNode child = node.FirstChild(); child; child = child.NextSibling()) out.push_back(child.Name());
    // The size is compared with its value on entry because out may already hold names. Every child
    // node kind counts here, unlike GetChildElements.
    return out.size() > before ? 0 : -1;
}

int CDefFile::GetChildElements(const char* path, std::vector<XmlNode>& out) {
    XmlNode node;
    if (!SelectPath(path, node)) return -1;
    size_t before = out.size();
    for (XmlNode child = node.FirstChild(); child; child = child.NextSibling())
        if (child.Type() == kXmlElement) out.push_back(child);
    return out.size() > before ? 0 : -1;
}

bool CDefFile::SelectPath(const char* path, XmlNode& node) {
    XmlNode root = m_doc.Root();
    if (!root) {
        SetReadError(E_POINTER);
        return false;
    }
    HRESULT hr = root.SelectSingle(path ? path : "", node);
    // A successful select with a null node still fails, and E_POINTER is recorded for it.
    if (FAILED(hr) || !node) {
        SetReadError(FAILED(hr) ? hr : E_POINTER);
        return false;
    }
    return true;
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
    // A negative index means append mode, so the element path is created as needed rather than
    // indexed.
    if (index < 0) return SetString(section, key, value, 1);
    if (!m_doc.Root()) {
        SetWriteError(E_POINTER);
        return -1;
    }
    return SetNodeValueAt(JoinPath(section, key), value ? value : "", index);
}
