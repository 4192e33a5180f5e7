#pragma once
#include <string>

#include "core/XmlDom.h"

// An XML definition file: loads the document, removes empty elements, saves it,
// and writes values by element path. Failures leave a text in m_errorText for
// the caller to show.
class CXMLFile {
public:
    CXMLFile();
    virtual ~CXMLFile();
    CXMLFile(const CXMLFile&) = delete;
    CXMLFile& operator=(const CXMLFile&) = delete;

    // Releases any held document and loads the file: 1 loaded, 0 not (no
    // document held afterwards, the reason in m_errorText).
    int Load(const char* path);
    // Removes below the root every node without non-empty text below it.
    void RemoveEmptyElements();
    // The DOM's own save, through a temporary file: 1 saved, 0 not.
    int SaveAs(const char* path);
    // Writes the document indented, as Shift_JIS, through a temporary file, so
    // a failed save leaves the previous file whole: 1 saved, 0 not.
    int SaveIndented(const char* path);

    XmlDocument m_doc;
    std::string m_errorText;
    // 0: validation and external references off; other values on; -1 leaves
    // the parser's defaults.
    int m_parseChecks;

protected:
    int CreateAndLoad(const char* path);
    // Writes value at the path below node (steps joined by "/"): 0 written, -1 not.
    int SetNodeValue(XmlNode node, const std::string& path, const std::string& value, int append);
    // Writes value at the index-th element the path selects: 0 written, -1 not.
    int SetNodeValueAt(const std::string& path, const std::string& value, int index);
    // The text of the first text child: 0, or 1 when the node has none.
    static int GetNodeText(const XmlNode& node, std::string& out);
    HRESULT SetNodeText(XmlNode& node, const std::string& value);
    HRESULT AppendTextElement(XmlNode& parent, const std::string& name, const std::string& value);
    HRESULT AppendElement(XmlNode& parent, const std::string& name, XmlNode& created);
    static bool PruneEmptyChildren(XmlNode& node);

    void SetReadError(HRESULT hr);
    void SetWriteError(HRESULT hr);
};
