#pragma once
// The program's one door to MSXML: a document and its nodes over the COM DOM,
// with texts crossing as code page 932 (the ANSI code page). Definition files
// and the layout file are read and written through it.
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

class XmlApartment;

// DOM node types the callers test.
enum XmlNodeType {
    kXmlNone = 0,
    kXmlElement = 1,
    kXmlAttribute = 2,
    kXmlText = 3,
    kXmlCData = 4,
    kXmlProcessingInstruction = 7,
    kXmlComment = 8,
    kXmlDocument = 9,
};

// One DOM node (holds one COM reference); an empty node when none.
class XmlNode {
public:
    XmlNode();
    XmlNode(const XmlNode& other);
    XmlNode& operator=(const XmlNode& other);
    ~XmlNode();

    explicit operator bool() const { return m_node != nullptr; }
    bool IsSameNode(const XmlNode& other) const;

    int Type() const;
    std::string Name() const;
    // The DOM's text property: the text of all descendants.
    HRESULT GetText(std::string& out) const;
    // Replaces every child by one text node holding the text.
    HRESULT SetText(const std::string& text);
    // The node value (the text of a text node).
    HRESULT GetValue(std::string& out) const;
    HRESULT SetValue(const std::string& text);

    XmlNode FirstChild() const;
    XmlNode NextSibling() const;
    XmlNode Parent() const;
    std::vector<XmlNode> Children() const;

    // XPath selection relative to this node: S_OK found, S_FALSE none, or an error.
    HRESULT SelectSingle(const std::string& xpath, XmlNode& out) const;
    HRESULT SelectAll(const std::string& xpath, std::vector<XmlNode>& out) const;

    HRESULT AppendChild(const XmlNode& child);
    HRESULT InsertBefore(const XmlNode& child, const XmlNode& before);
    HRESULT RemoveChild(const XmlNode& child);

    // Attribute of an element: S_OK, S_FALSE when absent, DISP_E_TYPEMISMATCH
    // when its value is not text. The text is converted with the code page.
    HRESULT GetAttribute(const std::string& name, std::string& value, UINT codePage = CP_ACP) const;
    HRESULT SetAttribute(const std::string& name, const std::string& value);

private:
    friend class XmlDocument;
    friend struct XmlAccess;
    IUnknown* m_node;                          // the IXMLDOMNode
    std::shared_ptr<XmlApartment> m_apartment; // keeps COM up while the node lives
};

// A DOM document of a given MSXML class.
class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    explicit operator bool() const { return static_cast<bool>(m_doc); }

    // Initialises COM on the thread (paired with one uninitialise when the
    // document and its nodes are gone) and creates the document of that class
    // ("Msxml2.DOMDocument", "Msxml2.FreeThreadedDOMDocument"); loading is
    // synchronous.
    HRESULT Create(const char* progId);
    // Releases the document (nothing held afterwards).
    void Close();
    // Validation and external references on (true) or off (false).
    HRESULT SetParseChecks(bool on);
    HRESULT SetSelectionLanguageXPath();

    // S_OK loaded; S_FALSE when the file is missing or not well-formed, with the
    // parser's reason; an error when the DOM fails. Files declared as Shift_JIS
    // are decoded here (code page 932).
    HRESULT Load(const std::string& path, std::string* reason);
    HRESULT LoadXml(const std::string& text, std::string* reason);

    // The DOM's own serialisation, written to a temporary file and then moved
    // over the path, so a failed save leaves the old file whole. A document read
    // from a Shift_JIS file is written back as Shift_JIS.
    HRESULT Save(const std::string& path);
    // Writes the document indented by depth with the declaration
    // <?xml version="1.0" encoding="Shift_JIS"?>, in code page 932 (characters
    // it lacks become character references), through a temporary file.
    HRESULT SaveIndented(const std::string& path);
    // The indented Shift_JIS text SaveIndented writes.
    HRESULT SerializeIndented(std::string& out) const;

    XmlNode Root() const;   // the document element
    XmlNode AsNode() const; // the document itself
    XmlNode CreateElement(const std::string& name);
    XmlNode CreateTextNode(const std::string& text);
    XmlNode CreateProcessingInstruction(const std::string& target, const std::string& data);

private:
    HRESULT LoadText(const std::string& text, UINT codePage, std::string* reason);
    HRESULT LoadResult(HRESULT hr, short ok, std::string* reason);

    XmlNode m_doc;
    bool m_shiftJis;
};

// "%08X: <system text>" style message of an HRESULT, the system's own text.
std::string SystemErrorText(HRESULT hr);
