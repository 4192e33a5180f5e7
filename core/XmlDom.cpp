// The one source file that talks to MSXML: its headers only compile as C
// interfaces, called through the C macros.
#define CINTERFACE
#define COBJMACROS
#include "core/XmlDom.h"

#include <ole2.h>
#include <msxml2.h>

#include <cstring>

#include "core/FileUtil.h"
#include "core/StrUtil.h"

// COM on this thread for as long as any document or node needs it.
class XmlApartment {
public:
    XmlApartment() {
        // Success includes an apartment already open on this thread, and each successful call
        // needs its own CoUninitialize.
        HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        m_uninit = SUCCEEDED(hr);
        // RPC_E_CHANGED_MODE means COM is already open on this thread in another mode. The DOM can
        // still be used, but this object must not close COM.
        m_usable = m_uninit || hr == RPC_E_CHANGED_MODE;
    }
    ~XmlApartment() {
        if (m_uninit) CoUninitialize();
    }
    bool Usable() const { return m_usable; }

private:
    // Whether the destructor has to balance the CoInitializeEx call.
    bool m_uninit;
    bool m_usable;
};

namespace {

// Owns one BSTR.
class Bstr {
public:
    Bstr() : m_str(nullptr) {}
    // Converts in two passes: the first call measures the UTF-16 length n, and the second fills a
    // BSTR of exactly n characters. Empty text still yields a non-null zero-length BSTR.
    explicit Bstr(const std::string& text, UINT codePage = CP_ACP) : m_str(nullptr) {
        int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        m_str = SysAllocStringLen(nullptr, n);
        if (m_str && n) MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), m_str, n);
    }
    ~Bstr() { SysFreeString(m_str); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR* Out() {
        // Frees any held string first, so handing Out() to an output parameter takes ownership of
        // the returned BSTR without leaking the old one.
        SysFreeString(m_str);
        m_str = nullptr;
        return &m_str;
    }
    BSTR Get() const { return m_str; }
    // A null BSTR counts as length 0.
    UINT Length() const { return m_str ? SysStringLen(m_str) : 0; }
    std::string Ansi(UINT codePage = CP_ACP) const {
        int len = static_cast<int>(Length());
        if (!len) return std::string();
        // Measures the multibyte length first, then converts into a string of exactly that size.
        int n = WideCharToMultiByte(codePage, 0, m_str, len, nullptr, 0, nullptr, nullptr);
        std::string out(n, '\0');
        WideCharToMultiByte(codePage, 0, m_str, len, &out[0], n, nullptr, nullptr);
        return out;
    }

private:
    BSTR m_str;
};

// A string variant that owns its BSTR.
class BstrVariant {
public:
    explicit BstrVariant(const std::string& text) {
        VariantInit(&m_v);
        V_VT(&m_v) = VT_BSTR;
        Bstr b(text);
        // The variant gets its own copy, so VariantClear in the destructor frees only that copy
        // and the temporary Bstr frees its own.
        V_BSTR(&m_v) = SysAllocStringLen(b.Get(), b.Length());
    }
    ~BstrVariant() { VariantClear(&m_v); }
    const VARIANT& Get() const { return m_v; }

private:
    VARIANT m_v;
};

// Not in the import library of this platform.
const IID kIidXmlDomDocument2 = {0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

// Every wrapped pointer, document pointers included, is stored as IUnknown and used through this
// cast.
IXMLDOMNode* AsNode(IUnknown* p) { return reinterpret_cast<IXMLDOMNode*>(p); }

template <typename T>
void SafeRelease(T*& p) {
    // Nulls the pointer, so a second call on the same variable releases nothing.
    if (p) IUnknown_Release(reinterpret_cast<IUnknown*>(p));
    p = nullptr;
}

bool IsShiftJisName(std::string name) {
    // name is a copy, so lowering it leaves the caller's string alone.
    for (char& c : name) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return name == "shift_jis" || name == "shift-jis" || name == "sjis" || name == "x-sjis" ||
           name == "windows-31j" || name == "cp932" || name == "ms_kanji";
}

bool IsValidUtf8(const std::string& s) {
    // Empty input counts as valid. With MB_ERR_INVALID_CHARS any invalid sequence makes the call
    // return 0.
    return s.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()),
                                            nullptr, 0) > 0;
}

// Finds the declaration's encoding value: [begin, end) of the value inside the
// quotes, or false when the text has no declaration or no encoding in it.
bool FindDeclaredEncoding(const std::string& text, size_t& begin, size_t& end) {
    // The declaration must start at byte 0, so a file with a byte-order mark before "<?xml"
    // reports no declaration. For <?xml version="1.0" encoding='cp932'?>, begin is the index of c
    // and end is the index of the closing quote.
    if (text.compare(0, 5, "<?xml") != 0) return false;
    size_t close = text.find("?>");
    size_t at = text.find("encoding", 5);
    if (close == std::string::npos || at == std::string::npos || at > close) return false;
    size_t q = text.find_first_of("\"'", at);
    if (q == std::string::npos || q > close) return false;
    // The closing quote must be the same character as the opening one.
    size_t q2 = text.find(text[q], q + 1);
    if (q2 == std::string::npos || q2 > close) return false;
    begin = q + 1;
    end = q2;
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, DWORD& error) {
    // Shares read and write access, so a file another process has open can still be read.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return false;
    }
    char buf[65536];
    DWORD got = 0;
    bytes.clear();
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) bytes.append(buf, got);
    CloseHandle(h);
    return true;
}

// Appends UTF-16 text in code page 932; characters the code page lacks become
// character references where references are allowed, else "?".
void AppendEncoded(std::string& out, const OLECHAR* s, UINT len, bool markup, bool attribute, bool refs) {
    // In markup, &, < and > are always escaped. Quotes, tabs and line breaks are escaped only in
    // attributes, the breaks as numeric references so they keep their meaning there. ASCII
    // otherwise passes through unchanged. Each other character is converted to code page 932 on
    // its own, and WC_NO_BEST_FIT_CHARS with the lossy flag rejects approximations.
    for (UINT i = 0; i < len; ++i) {
        OLECHAR c = s[i];
        if (markup) {
            if (c == '&') { out += "&amp;"; continue; }
            if (c == '<') { out += "&lt;"; continue; }
            if (c == '>') { out += "&gt;"; continue; }
            if (attribute && c == '"') { out += "&quot;"; continue; }
            if (attribute && (c == '\t' || c == '\n' || c == '\r')) {
                out += "&#" + std::to_string(c) + ";";
                continue;
            }
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        // A high surrogate with a unit after it is converted as a pair. A high surrogate at the
        // very end is taken alone.
        UINT units = (c >= 0xD800 && c <= 0xDBFF && i + 1 < len) ? 2 : 1;
        char mb[8];
        BOOL lossy = FALSE;
        int n = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, s + i, units, mb, sizeof mb, nullptr, &lossy);
        if (n > 0 && !lossy) {
            out.append(mb, n);
        } else if (refs) {
            // Worked example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 128512, written as
            // "&#128512;".
            unsigned long code = units == 2 ? 0x10000 + ((s[i] - 0xD800) << 10) + (s[i + 1] - 0xDC00) : c;
            out += "&#" + std::to_string(code) + ";";
        } else {
            out += '?';
        }
        // Skips the second unit of a surrogate pair.
        i += units - 1;
    }
}

void AppendBstr(std::string& out, const Bstr& b, bool markup, bool attribute, bool refs) {
    AppendEncoded(out, b.Get(), b.Length(), markup, attribute, refs);
}

void Indent(std::string& out, int depth) {
    out += "\r\n";
    // Each level is one tab after CRLF; depth 2 gives "\r\n\t\t".
    out.append(depth, '\t');
}

HRESULT WriteNode(std::string& out, IXMLDOMNode* node, int depth, bool inlineOnly);

// Collects every child first, holding one reference each, so the layout can be decided before
// writing. Without text or CDATA, each child goes on its own line at depth + 1 and the closing tag
// goes back to depth. Example: <a><b/><c/></a> gives "<a>\r\n\t<b/>\r\n\t<c/>\r\n</a>". Once
// mixed, all descendants are written inline as well.
HRESULT WriteChildren(std::string& out, IXMLDOMNode* node, int depth, bool inlineOnly) {
    // Any text among the children keeps the content on one line, as written.
    bool mixed = inlineOnly;
    std::vector<IXMLDOMNode*> children;
    IXMLDOMNode* child = nullptr;
    HRESULT hr = IXMLDOMNode_get_firstChild(node, &child);
    while (SUCCEEDED(hr) && child) {
        DOMNodeType type;
        if (SUCCEEDED(IXMLDOMNode_get_nodeType(child, &type)) && (type == NODE_TEXT || type == NODE_CDATA_SECTION)) {
            mixed = true;
        }
        children.push_back(child);
        IXMLDOMNode* next = nullptr;
        hr = IXMLDOMNode_get_nextSibling(child, &next);
        child = next;
    }
    for (IXMLDOMNode* c : children) {
        if (!mixed) Indent(out, depth + 1);
        // After the first failure, including a failed sibling lookup, the remaining children are
        // released without being written.
        if (SUCCEEDED(hr)) hr = WriteNode(out, c, depth + 1, mixed);
        SafeRelease(c);
    }
    if (!mixed && !children.empty()) Indent(out, depth);
    // Any success code is returned as S_OK.
    return FAILED(hr) ? hr : S_OK;
}

HRESULT WriteElement(std::string& out, IXMLDOMNode* node, int depth, bool inlineOnly) {
    Bstr name;
    // Element and attribute names are written without escaping and without references; characters
    // code page 932 lacks become "?".
    HRESULT hr = IXMLDOMNode_get_nodeName(node, name.Out());
    if (FAILED(hr)) return hr;
    out += '<';
    AppendBstr(out, name, false, false, false);
    IXMLDOMNamedNodeMap* attributes = nullptr;
    if (SUCCEEDED(IXMLDOMNode_get_attributes(node, &attributes)) && attributes) {
        LONG count = 0;
        IXMLDOMNamedNodeMap_get_length(attributes, &count);
        for (LONG i = 0; i < count; ++i) {
            IXMLDOMNode* attribute = nullptr;
            // Attributes that cannot be fetched are skipped. Name or text lookups that fail leave
            // empty strings.
            if (FAILED(IXMLDOMNamedNodeMap_get_item(attributes, i, &attribute)) || !attribute) continue;
            Bstr attrName, attrText;
            IXMLDOMNode_get_nodeName(attribute, attrName.Out());
            IXMLDOMNode_get_text(attribute, attrText.Out());
            out += ' ';
            AppendBstr(out, attrName, false, false, false);
            out += "=\"";
            AppendBstr(out, attrText, true, true, true);
            out += '"';
            SafeRelease(attribute);
        }
        SafeRelease(attributes);
    }
    VARIANT_BOOL hasChildren = VARIANT_FALSE;
    // If the query fails the flag stays VARIANT_FALSE, and the element is written self-closed as
    // "<name/>".
    IXMLDOMNode_hasChildNodes(node, &hasChildren);
    if (!hasChildren) {
        out += "/>";
        return S_OK;
    }
    out += '>';
    hr = WriteChildren(out, node, depth, inlineOnly);
    out += "</";
    AppendBstr(out, name, false, false, false);
    out += '>';
    return hr;
}

HRESULT WriteNode(std::string& out, IXMLDOMNode* node, int depth, bool inlineOnly) {
    DOMNodeType type;
    HRESULT hr = IXMLDOMNode_get_nodeType(node, &type);
    if (FAILED(hr)) return hr;
    Bstr text;
    switch (type) {
        case NODE_ELEMENT:
            return WriteElement(out, node, depth, inlineOnly);
        case NODE_TEXT:
            hr = IXMLDOMNode_get_text(node, text.Out());
            // Text is escaped and may use character references. CDATA, comments and the default
            // case below are written raw, with "?" for characters the code page lacks.
            AppendBstr(out, text, true, false, true);
            return hr;
        case NODE_CDATA_SECTION:
            hr = IXMLDOMNode_get_text(node, text.Out());
            out += "<![CDATA[";
            AppendBstr(out, text, false, false, false);
            out += "]]>";
            return hr;
        case NODE_COMMENT:
            hr = IXMLDOMNode_get_text(node, text.Out());
            out += "<!--";
            AppendBstr(out, text, false, false, false);
            out += "-->";
            return hr;
        default:
            // Processing instructions, document types and the rest as the DOM
            // writes them.
            hr = IXMLDOMNode_get_xml(node, text.Out());
            AppendBstr(out, text, false, false, false);
            return hr;
    }
}

}  // namespace

// ---- XmlNode ----------------------------------------------------------------

XmlNode::XmlNode() : m_node(nullptr) {}

// The copy shares the same COM object and apartment, taking one more reference.
XmlNode::XmlNode(const XmlNode& other) : m_node(other.m_node), m_apartment(other.m_apartment) {
    if (m_node) IUnknown_AddRef(m_node);
}

XmlNode& XmlNode::operator=(const XmlNode& other) {
    if (this != &other) {
        // Adding the new reference before releasing the old one keeps a node alive when both
        // wrappers hold the same pointer.
        if (other.m_node) IUnknown_AddRef(other.m_node);
        SafeRelease(m_node);
        m_node = other.m_node;
        m_apartment = other.m_apartment;
    }
    return *this;
}

// The body releases the node before the m_apartment member is destroyed, so the last node release
// comes before any CoUninitialize.
XmlNode::~XmlNode() { SafeRelease(m_node); }

// Wraps a node pointer the caller owns one reference of.
struct XmlAccess {
    // No AddRef is made: the wrapper takes over the caller's reference. An empty node gets no
    // apartment.
    static XmlNode Wrap(IXMLDOMNode* node, const std::shared_ptr<XmlApartment>& apartment) {
        XmlNode n;
        n.m_node = reinterpret_cast<IUnknown*>(node);
        n.m_apartment = node ? apartment : nullptr;
        return n;
    }
    static IXMLDOMNode* Node(const XmlNode& n) { return AsNode(n.m_node); }
    static const std::shared_ptr<XmlApartment>& Apartment(const XmlNode& n) { return n.m_apartment; }
};

bool XmlNode::IsSameNode(const XmlNode& other) const {
    // Two empty wrappers are equal; one empty wrapper never equals a non-empty one.
    if (!m_node || !other.m_node) return m_node == other.m_node;
    IUnknown* a = nullptr;
    IUnknown* b = nullptr;
    // COM object identity is compared through IUnknown, since different interface pointers to one
    // object may differ.
    IUnknown_QueryInterface(m_node, IID_IUnknown, reinterpret_cast<void**>(&a));
    IUnknown_QueryInterface(other.m_node, IID_IUnknown, reinterpret_cast<void**>(&b));
    bool same = a && a == b;
    SafeRelease(a);
    SafeRelease(b);
    return same;
}

int XmlNode::Type() const {
    DOMNodeType type = NODE_INVALID;
    // An empty node or a failed query gives kXmlNone; otherwise the value is the DOM node type
    // number.
    if (m_node && FAILED(IXMLDOMNode_get_nodeType(AsNode(m_node), &type))) return kXmlNone;
    return m_node ? static_cast<int>(type) : kXmlNone;
}

std::string XmlNode::Name() const {
    Bstr name;
    // Empty for an empty node or a failed lookup.
    if (!m_node || FAILED(IXMLDOMNode_get_nodeName(AsNode(m_node), name.Out()))) return std::string();
    return name.Ansi();
}

HRESULT XmlNode::GetText(std::string& out) const {
    if (!m_node) return E_POINTER;
    Bstr text;
    HRESULT hr = IXMLDOMNode_get_text(AsNode(m_node), text.Out());
    // out is changed only on success, converted to the ANSI code page.
    if (SUCCEEDED(hr)) out = text.Ansi();
    return hr;
}

HRESULT XmlNode::SetText(const std::string& text) {
    if (!m_node) return E_POINTER;
    Bstr b(text);
    return IXMLDOMNode_put_text(AsNode(m_node), b.Get());
}

HRESULT XmlNode::GetValue(std::string& out) const {
    if (!m_node) return E_POINTER;
    VARIANT v;
    VariantInit(&v);
    // Nodes without a value, such as elements, succeed with out cleared.
    HRESULT hr = IXMLDOMNode_get_nodeValue(AsNode(m_node), &v);
    if (SUCCEEDED(hr)) {
        out.clear();
        if (V_VT(&v) == VT_BSTR) {
            Bstr b;
            *b.Out() = V_BSTR(&v);
            V_VT(&v) = VT_EMPTY;
            out = b.Ansi();
        }
    }
    VariantClear(&v);
    return hr;
}

HRESULT XmlNode::SetValue(const std::string& text) {
    if (!m_node) return E_POINTER;
    BstrVariant v(text);
    return IXMLDOMNode_put_nodeValue(AsNode(m_node), v.Get());
}

XmlNode XmlNode::FirstChild() const {
    IXMLDOMNode* child = nullptr;
    // The DOM reports no child with a null pointer, which Wrap turns into an empty XmlNode; a
    // failed call gives the same result.
    if (!m_node || FAILED(IXMLDOMNode_get_firstChild(AsNode(m_node), &child))) return XmlNode();
    return XmlAccess::Wrap(child, m_apartment);
}

XmlNode XmlNode::NextSibling() const {
    IXMLDOMNode* next = nullptr;
    if (!m_node || FAILED(IXMLDOMNode_get_nextSibling(AsNode(m_node), &next))) return XmlNode();
    return XmlAccess::Wrap(next, m_apartment);
}

XmlNode XmlNode::Parent() const {
    IXMLDOMNode* parent = nullptr;
    if (!m_node || FAILED(IXMLDOMNode_get_parentNode(AsNode(m_node), &parent))) return XmlNode();
    return XmlAccess::Wrap(parent, m_apartment);
}

std::vector<XmlNode> XmlNode::Children() const {
    std::vector<XmlNode> out;
    // Each element is a further reference to the same child.
    for (XmlNode c = FirstChild(); c; c = c.NextSibling()) out.push_back(c);
    return out;
}

HRESULT XmlNode::SelectSingle(const std::string& xpath, XmlNode& out) const {
    // out is reset first, so it is empty on every non-S_OK return.
    out = XmlNode();
    if (!m_node) return E_POINTER;
    Bstr query(xpath);
    IXMLDOMNode* found = nullptr;
    // The query language follows the document's SelectionLanguage property, which CreateAndLoad
    // sets to XPath.
    HRESULT hr = IXMLDOMNode_selectSingleNode(AsNode(m_node), query.Get(), &found);
    if (FAILED(hr)) return hr;
    if (!found) return S_FALSE;
    out = XmlAccess::Wrap(found, m_apartment);
    return S_OK;
}

HRESULT XmlNode::SelectAll(const std::string& xpath, std::vector<XmlNode>& out) const {
    out.clear();
    if (!m_node) return E_POINTER;
    Bstr query(xpath);
    IXMLDOMNodeList* list = nullptr;
    HRESULT hr = IXMLDOMNode_selectNodes(AsNode(m_node), query.Get(), &list);
    if (FAILED(hr)) return hr;
    if (!list) return S_FALSE;
    LONG count = 0;
    IXMLDOMNodeList_get_length(list, &count);
    for (LONG i = 0; i < count; ++i) {
        IXMLDOMNode* item = nullptr;
        // Items that cannot be fetched are skipped, so out may hold fewer than count nodes.
        if (SUCCEEDED(IXMLDOMNodeList_get_item(list, i, &item)) && item) out.push_back(XmlAccess::Wrap(item, m_apartment));
    }
    SafeRelease(list);
    // S_FALSE both for no list and for an empty result.
    return out.empty() ? S_FALSE : S_OK;
}

HRESULT XmlNode::AppendChild(const XmlNode& child) {
    if (!m_node || !child.m_node) return E_POINTER;
    IXMLDOMNode* added = nullptr;
    HRESULT hr = IXMLDOMNode_appendChild(AsNode(m_node), AsNode(child.m_node), &added);
    // The DOM's returned reference is released at once; the child wrapper keeps its own.
    SafeRelease(added);
    return hr;
}

HRESULT XmlNode::InsertBefore(const XmlNode& child, const XmlNode& before) {
    if (!m_node || !child.m_node) return E_POINTER;
    VARIANT ref;
    VariantInit(&ref);
    // An empty before is passed as VT_EMPTY. Otherwise the variant borrows before's pointer
    // without AddRef and is never cleared, so ownership stays with before.
    if (before.m_node) {
        V_VT(&ref) = VT_UNKNOWN;
        V_UNKNOWN(&ref) = before.m_node;
    }
    IXMLDOMNode* added = nullptr;
    HRESULT hr = IXMLDOMNode_insertBefore(AsNode(m_node), AsNode(child.m_node), ref, &added);
    SafeRelease(added);
    return hr;
}

HRESULT XmlNode::RemoveChild(const XmlNode& child) {
    if (!m_node || !child.m_node) return E_POINTER;
    IXMLDOMNode* removed = nullptr;
    HRESULT hr = IXMLDOMNode_removeChild(AsNode(m_node), AsNode(child.m_node), &removed);
    // The removed node stays alive only through the caller's child wrapper.
    SafeRelease(removed);
    return hr;
}

HRESULT XmlNode::GetAttribute(const std::string& name, std::string& value, UINT codePage) const {
    if (!m_node) return E_POINTER;
    IXMLDOMElement* element = nullptr;
    // Fails for any node that is not an element.
    HRESULT hr = IXMLDOMNode_QueryInterface(AsNode(m_node), IID_IXMLDOMElement, reinterpret_cast<void**>(&element));
    if (FAILED(hr)) return hr;
    Bstr attrName(name);
    VARIANT v;
    VariantInit(&v);
    hr = IXMLDOMElement_getAttribute(element, attrName.Get(), &v);
    SafeRelease(element);
    if (FAILED(hr)) return hr;
    // A missing attribute returns S_FALSE and leaves value unchanged.
    if (V_VT(&v) == VT_NULL || V_VT(&v) == VT_EMPTY) {
        hr = S_FALSE;
    } else if (V_VT(&v) != VT_BSTR) {
        hr = DISP_E_TYPEMISMATCH;
    } else {
        Bstr b;
        *b.Out() = V_BSTR(&v);
        V_VT(&v) = VT_EMPTY;
        // codePage lets a caller choose the decoding of the value; other text goes through the
        // ANSI code page.
        value = b.Ansi(codePage);
        hr = S_OK;
    }
    VariantClear(&v);
    return hr;
}

HRESULT XmlNode::SetAttribute(const std::string& name, const std::string& value) {
    if (!m_node) return E_POINTER;
    IXMLDOMElement* element = nullptr;
    HRESULT hr = IXMLDOMNode_QueryInterface(AsNode(m_node), IID_IXMLDOMElement, reinterpret_cast<void**>(&element));
    if (FAILED(hr)) return hr;
    Bstr attrName(name);
    BstrVariant v(value);
    hr = IXMLDOMElement_setAttribute(element, attrName.Get(), v.Get());
    SafeRelease(element);
    return hr;
}

// ---- XmlDocument ------------------------------------------------------------

namespace {

// The document wrapper stores the document pointer itself as its node, so this cast recovers it.
IXMLDOMDocument* DocOf(const XmlNode& n) { return reinterpret_cast<IXMLDOMDocument*>(XmlAccess::Node(n)); }

std::string ParseErrorReason(IXMLDOMDocument* doc) {
    IXMLDOMParseError* error = nullptr;
    std::string reason;
    if (SUCCEEDED(IXMLDOMDocument_get_parseError(doc, &error)) && error) {
        Bstr text;
        LONG line = 0, column = 0;
        IXMLDOMParseError_get_reason(error, text.Out());
        IXMLDOMParseError_get_line(error, &line);
        IXMLDOMParseError_get_linepos(error, &column);
        reason = text.Ansi();
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
        if (line > 0) reason += " (" + std::to_string(line) + ":" + std::to_string(column) + ")";
        SafeRelease(error);
    }
    return reason.empty() ? std::string("XML parse error") : reason;
}

}  // namespace

XmlDocument::XmlDocument() : m_shiftJis(false) {}

XmlDocument::~XmlDocument() = default;

HRESULT XmlDocument::Create(const char* progId) {
    // Any earlier document is dropped before the new one is tried, so a failed Create leaves none.
    m_doc = XmlNode();
    m_shiftJis = false;
    // One apartment per document, shared by every node wrapper taken from it, keeps COM open on
    // this thread until the last of them is gone.
    auto apartment = std::make_shared<XmlApartment>();
    if (!apartment->Usable()) return CO_E_NOTINITIALIZED;
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(Bstr(progId ? progId : "").Get(), &clsid);
    if (FAILED(hr)) return hr;
    IXMLDOMDocument* doc = nullptr;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IXMLDOMDocument,
                          reinterpret_cast<void**>(&doc));
    if (FAILED(hr)) return hr;
    if (!doc) return E_NOINTERFACE;
    // Turning async off makes load and loadXML finish before they return.
    IXMLDOMDocument_put_async(doc, VARIANT_FALSE);
    m_doc = XmlAccess::Wrap(reinterpret_cast<IXMLDOMNode*>(doc), apartment);
    return S_OK;
}

void XmlDocument::Close() {
    m_doc = XmlNode();
    m_shiftJis = false;
}

HRESULT XmlDocument::SetParseChecks(bool on) {
    if (!m_doc) return E_POINTER;
    VARIANT_BOOL v = on ? VARIANT_TRUE : VARIANT_FALSE;
    // Both properties are always set; the first failure is the one returned.
    HRESULT hr = IXMLDOMDocument_put_resolveExternals(DocOf(m_doc), v);
    HRESULT hr2 = IXMLDOMDocument_put_validateOnParse(DocOf(m_doc), v);
    return FAILED(hr) ? hr : hr2;
}

HRESULT XmlDocument::SetSelectionLanguageXPath() {
    if (!m_doc) return E_POINTER;
    IXMLDOMDocument2* doc2 = nullptr;
    HRESULT hr = IXMLDOMDocument_QueryInterface(DocOf(m_doc), kIidXmlDomDocument2, reinterpret_cast<void**>(&doc2));
    if (FAILED(hr)) return hr;
    BstrVariant xpath("XPath");
    Bstr property("SelectionLanguage");
    hr = IXMLDOMDocument2_setProperty(doc2, property.Get(), xpath.Get());
    SafeRelease(doc2);
    return hr;
}

// Parses text of the given code page.
HRESULT XmlDocument::LoadText(const std::string& text, UINT codePage, std::string* reason) {
    if (!m_doc) return E_POINTER;
    // The bytes are decoded from codePage to UTF-16 before loadXML parses them.
    Bstr b(text, codePage);
    VARIANT_BOOL ok = VARIANT_FALSE;
    HRESULT hr = IXMLDOMDocument_loadXML(DocOf(m_doc), b.Get(), &ok);
    return LoadResult(hr, ok, reason);
}

HRESULT XmlDocument::LoadResult(HRESULT hr, short ok, std::string* reason) {
    if (FAILED(hr)) return hr;
    // The parser refused the input: the reason is read from the document and S_FALSE is returned.
    if (ok != VARIANT_TRUE) {
        if (reason) *reason = ParseErrorReason(DocOf(m_doc));
        return S_FALSE;
    }
    return S_OK;
}

HRESULT XmlDocument::LoadXml(const std::string& text, std::string* reason) {
    return LoadText(text, CP_ACP, reason);
}

HRESULT XmlDocument::Load(const std::string& path, std::string* reason) {
    if (!m_doc) return E_POINTER;
    // Cleared first, so a failed load never leaves the Shift_JIS save path selected.
    m_shiftJis = false;
    std::string bytes;
    DWORD error = 0;
    if (!ReadWholeFile(path, bytes, error)) {
        if (reason) *reason = SystemErrorText(HRESULT_FROM_WIN32(error)) + " " + path;
        return S_FALSE;
    }
    size_t begin = 0, end = 0;
    bool declared = FindDeclaredEncoding(bytes, begin, end);
    bool bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 || bytes.compare(0, 2, "\xFF\xFE") == 0 ||
               bytes.compare(0, 2, "\xFE\xFF") == 0;
    // Shift_JIS is chosen only without a byte-order mark: either the declaration names one of its
    // aliases, or there is no declaration and the bytes are not valid UTF-8.
    bool shiftJis = !bom && ((declared && IsShiftJisName(bytes.substr(begin, end - begin))) ||
                             (!declared && !IsValidUtf8(bytes)));
    if (shiftJis) {
        // The DOM has no decoder for it: decode here and parse the text, with
        // the encoding taken out of the declaration.
        if (declared) {
            // Erases from just after the text before "encoding" through the closing quote, so
            // <?xml version="1.0" encoding="Shift_JIS"?> becomes <?xml version="1.0"?>.
            size_t attr = bytes.rfind("encoding", begin);
            size_t from = bytes.find_last_not_of(" \t\r\n", attr - 1) + 1;
            bytes.erase(from, end + 1 - from);
        }
        HRESULT hr = LoadText(bytes, 932, reason);
        // Set only after a successful parse; it makes Save use SaveIndented.
        m_shiftJis = hr == S_OK;
        return hr;
    }
    BstrVariant source(path);
    VARIANT_BOOL ok = VARIANT_FALSE;
    // Every other case lets the DOM read and decode the file from the path itself.
    HRESULT hr = IXMLDOMDocument_load(DocOf(m_doc), source.Get(), &ok);
    return LoadResult(hr, ok, reason);
}

HRESULT XmlDocument::Save(const std::string& path) {
    if (!m_doc) return E_POINTER;
    // Documents decoded here as Shift_JIS are written by the indented writer, which declares
    // Shift_JIS.
    if (m_shiftJis) return SaveIndented(path);
    std::string temp;
    // The DOM writes to a temporary file next to the target, which is then moved over the target
    // with write-through.
    if (!CreateTempFileBeside(path, temp)) return HRESULT_FROM_WIN32(GetLastError());
    BstrVariant target(temp);
    HRESULT hr = IXMLDOMDocument_save(DocOf(m_doc), target.Get());
    if (SUCCEEDED(hr) && !MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        hr = HRESULT_FROM_WIN32(GetLastError());
    }
    // The temporary file is deleted whenever the save or the move failed.
    if (FAILED(hr)) DeleteFileA(temp.c_str());
    return hr;
}

HRESULT XmlDocument::SerializeIndented(std::string& out) const {
    if (!m_doc) return E_POINTER;
    // Writes its own Shift_JIS declaration and skips any existing one below. Each top-level node
    // starts on a new line at depth 0, and the text ends with CRLF.
    out = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>";
    HRESULT hr = S_OK;
    for (XmlNode child = m_doc.FirstChild(); child && SUCCEEDED(hr); child = child.NextSibling()) {
        if (child.Type() == kXmlProcessingInstruction && child.Name() == "xml") continue;
        out += "\r\n";
        hr = WriteNode(out, XmlAccess::Node(child), 0, false);
    }
    out += "\r\n";
    return hr;
}

HRESULT XmlDocument::SaveIndented(const std::string& path) {
    std::string text;
    HRESULT hr = SerializeIndented(text);
    if (FAILED(hr)) return hr;
    // The error code comes from GetLastError after WriteFileReplacing fails.
    if (!WriteFileReplacing(path, text)) return HRESULT_FROM_WIN32(GetLastError());
    return S_OK;
}

XmlNode XmlDocument::Root() const {
    if (!m_doc) return XmlNode();
    IXMLDOMElement* root = nullptr;
    // Empty when there is no document or no document element.
    if (FAILED(IXMLDOMDocument_get_documentElement(DocOf(m_doc), &root)) || !root) return XmlNode();
    return XmlAccess::Wrap(reinterpret_cast<IXMLDOMNode*>(root), XmlAccess::Apartment(m_doc));
}

// The copy shares the document object and its apartment.
XmlNode XmlDocument::AsNode() const { return m_doc; }

XmlNode XmlDocument::CreateElement(const std::string& name) {
    if (!m_doc) return XmlNode();
    Bstr b(name);
    IXMLDOMElement* element = nullptr;
    // The new element belongs to this document but is not attached anywhere until it is appended.
    if (FAILED(IXMLDOMDocument_createElement(DocOf(m_doc), b.Get(), &element)) || !element) return XmlNode();
    return XmlAccess::Wrap(reinterpret_cast<IXMLDOMNode*>(element), XmlAccess::Apartment(m_doc));
}

XmlNode XmlDocument::CreateTextNode(const std::string& text) {
    if (!m_doc) return XmlNode();
    Bstr b(text);
    IXMLDOMText* node = nullptr;
    // As with elements, the text node stays unattached until a caller inserts it.
    if (FAILED(IXMLDOMDocument_createTextNode(DocOf(m_doc), b.Get(), &node)) || !node) return XmlNode();
    return XmlAccess::Wrap(reinterpret_cast<IXMLDOMNode*>(node), XmlAccess::Apartment(m_doc));
}

XmlNode XmlDocument::CreateProcessingInstruction(const std::string& target, const std::string& data) {
    if (!m_doc) return XmlNode();
    Bstr t(target), d(data);
    IXMLDOMProcessingInstruction* pi = nullptr;
    // An unattached processing instruction, or an empty XmlNode on failure.
    if (FAILED(IXMLDOMDocument_createProcessingInstruction(DocOf(m_doc), t.Get(), d.Get(), &pi)) || !pi) {
        return XmlNode();
    }
    return XmlAccess::Wrap(reinterpret_cast<IXMLDOMNode*>(pi), XmlAccess::Apartment(m_doc));
}

std::string SystemErrorText(HRESULT hr) {
    char* text = nullptr;
    // The message comes from the system table in the default language, in a buffer the system
    // allocates and LocalFree releases.
    DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string out = n && text ? std::string(text, n) : std::string();
    if (text) LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
    return out;
}
