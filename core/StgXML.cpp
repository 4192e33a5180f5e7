/*
 * Implements the IStorge section-and-value interface over an XML DOM, where each section is an
 * element and each value a string attribute of it. The root storage is made by Create or Load, and
 * child storages opened through OpenSection or CreateSection share its Document by shared_ptr, so
 * the DOM lives as long as any storage refers to it. Each storage holds one current element in
 * m_section; SetString and GetString act only on it and return E_POINTER until a section is
 * selected.
 */
#include "core/StgXML.h"

#include <windows.h>

#include <cstring>

#include "core/PathUtil.h"

namespace {

// Win32 error numbers returned as long, mixed with HRESULTs passed on from the DOM calls; -1 marks
// a name containing a comma.
const long kErrNotFound = ERROR_FILE_NOT_FOUND;             // 2
const long kErrBadName = -1;
const long kErrNotText = ERROR_INVALID_DATATYPE;            // 1630
const long kErrMoreData = ERROR_MORE_DATA;                  // 234

bool HasComma(const char* name) { return name && std::strchr(name, ',') != nullptr; }

}  // namespace

CStgXML::CStgXML() = default;

CStgXML::~CStgXML() = default;

HRESULT CStgXML::Create(const char* rootName, const char* domClass) {
    // The section is cleared first, so a failed Create leaves no section pointing into the
    // previous document.
    m_section = XmlNode();
    m_doc = std::make_shared<Document>();
    HRESULT hr = m_doc->dom.Create(domClass);
    if (FAILED(hr)) return hr;
    m_doc->root = m_doc->dom.CreateElement(rootName ? rootName : "");
    if (!m_doc->root) return E_FAIL;
    m_section = m_doc->root;
    return S_OK;
}

HRESULT CStgXML::Load(const char* path, const char* rootName, const char* domClass) {
    m_section = XmlNode();
    m_doc = std::make_shared<Document>();
    HRESULT hr = m_doc->dom.Create(domClass);
    if (FAILED(hr)) return hr;
    std::string file = path ? path : "";
    std::string reason;
    hr = m_doc->dom.Load(file, &reason);
    // A file that parses but lacks the named root fails the same way as a damaged one.
    if (hr == S_OK && SelectSection(m_doc->dom.AsNode(), rootName) == 0) return S_OK;
    // The copy overwrites any earlier ".bak" and replaces the extension, e.g. "configMain.xml"
    // becomes "configMain.bak"; a missing file is not copied.
    if (GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES) {
        // Not a layout we can read: keep it aside, the next save replaces it.
        CopyFileA(file.c_str(), (RemoveFileExtension(file) + ".bak").c_str(), FALSE);
    }
    m_doc->dom.Close();
    return E_FAIL;
}

HRESULT CStgXML::Save(const char* path) {
    if (!m_doc || !m_doc->dom) return E_POINTER;
    XmlNode& root = m_doc->root;
    // After the first Save the root has a parent, so later saves add neither a second declaration
    // nor the root again; a loaded document has no root here and is saved as it stands.
    if (root && !root.Parent()) {
        XmlNode document = m_doc->dom.AsNode();
        XmlNode declaration = m_doc->dom.CreateProcessingInstruction("xml", "version=\"1.0\"");
        HRESULT hr = declaration ? document.AppendChild(declaration) : E_FAIL;
        if (SUCCEEDED(hr)) hr = document.AppendChild(root);
        if (FAILED(hr)) return hr;
    }
    return m_doc->dom.Save(path ? path : "");
}

long CStgXML::SelectSection(const XmlNode& node, const char* name) {
    if (HasComma(name)) return kErrBadName;
    XmlNode found;
    HRESULT hr = node.SelectSingle(name ? name : "", found);
    if (FAILED(hr)) return hr;
    // On any failure m_section keeps its previous element.
    if (!found) return kErrNotFound;
    m_section = found;
    return 0;
}

long CStgXML::OpenChild(IStorge& parent, const char* name, bool create) {
    CStgXML* p = dynamic_cast<CStgXML*>(&parent);
    if (!p || !p->m_doc || !p->m_section) return E_POINTER;
    // The document is taken over before the lookup, so even a failed open leaves this storage on
    // the parent's document.
    m_doc = p->m_doc;
    long r = SelectSection(p->m_section, name);
    // A new element is created only for not-found with create set; a comma name or a DOM failure
    // is returned as is.
    if (r != kErrNotFound || !create) return r;
    XmlNode element = m_doc->dom.CreateElement(name);
    if (!element) return E_FAIL;
    HRESULT hr = p->m_section.AppendChild(element);
    if (FAILED(hr)) return hr;
    m_section = element;
    return 0;
}

long CStgXML::OpenSection(IStorge& parent, const char* name, int /*mode*/) {
    return OpenChild(parent, name, false);
}

long CStgXML::CreateSection(IStorge& parent, const char* name, int /*mode*/) {
    return OpenChild(parent, name, true);
}

long CStgXML::SetString(const char* name, const char* text) {
    if (HasComma(name)) return kErrBadName;
    if (!m_section) return E_POINTER;
    return m_section.SetAttribute(name ? name : "", text ? text : "");
}

long CStgXML::GetString(const char* name, char* buffer, unsigned long* size) {
    if (HasComma(name)) return kErrBadName;
    if (!m_section || !size) return E_POINTER;
    std::string value;
    HRESULT hr = m_section.GetAttribute(name ? name : "", value, CP_OEMCP);
    if (hr == S_FALSE) return kErrNotFound;
    if (hr == DISP_E_TYPEMISMATCH) return kErrNotText;
    if (FAILED(hr)) return hr;
    // On entry *size is the buffer capacity: for "abc" with *size 3 the call sets *size to 4 and
    // returns 234, and with *size 4 it copies four bytes and sets *size to 3, the length without
    // terminator.
    unsigned long need = static_cast<unsigned long>(value.size()) + 1;
    if (!buffer || *size < need) {
        *size = need;
        return kErrMoreData;
    }
    std::memcpy(buffer, value.c_str(), need);
    *size = need - 1;
    return 0;
}

std::unique_ptr<IStorge> CStgXML::NewStorage() const {
    auto storage = std::make_unique<CStgXML>();
    // The new storage has no section until it is opened under a parent.
    storage->m_doc = m_doc;
    return storage;
}
