/*
 * Loads an XML settings file into a DOM document, writes values at slash-separated element paths,
 * strips elements that carry no text, and saves the result. Load closes any held document and then
 * calls CreateAndLoad. That creates the DOM from a ProgID, applies m_parseChecks, loads the file
 * and switches selection to XPath, so the path steps used by SetNodeValue and SetNodeValueAt are
 * XPath expressions. A failing write or save stores a formatted message in m_errorText through
 * SetReadError or SetWriteError. A failed parse stores the parser's reason instead.
 */
#include "core/XMLFile.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include <windows.h>

#include "core/StrUtil.h"

namespace {

const char kReadError[] = "設定ファイルの読込みに失敗しました。\nError: %08X: %s\n";
const char kWriteError[] = "設定ファイルの書き込みに失敗しました。\nError: %08X: %s\n";
const char kParseError[] = "設定ファイル処理でエラーが発生しました。\n%s";

// Formats the HRESULT as eight hex digits followed by the system message. The buffer fits: "%08X"
// grows by 4 characters and "%s" is replaced by the message, so the result is at most
// strlen(format) + 4 + system.size() plus the terminator, which is under the size reserved.
std::string ErrorText(const char* format, HRESULT hr) {
    std::string system = SystemErrorText(hr);
    std::vector<char> buf(std::strlen(format) + system.size() + 16);
    std::snprintf(buf.data(), buf.size(), format, static_cast<unsigned>(hr), system.c_str());
    return buf.data();
}

}  // namespace

// m_parseChecks 0 means SetParseChecks(false) runs on every load unless the caller changes the
// field first.
CXMLFile::CXMLFile() : m_parseChecks(0) {}

CXMLFile::~CXMLFile() = default;

void CXMLFile::SetReadError(HRESULT hr) { m_errorText = ErrorText(kReadError, hr); }

void CXMLFile::SetWriteError(HRESULT hr) { m_errorText = ErrorText(kWriteError, hr); }

// Closing first means a failed load leaves no document held, because every failing path in
// CreateAndLoad also ends without one.
int CXMLFile::Load(const char* path) {
    m_doc.Close();
    return CreateAndLoad(path);
}

int CXMLFile::CreateAndLoad(const char* path) {
    XmlDocument& doc = m_doc;
    // A missing ProgID or a failed creation returns 0 without setting m_errorText.
    if (FAILED(doc.Create("Msxml2.DOMDocument"))) return 0;
    // With -1 SetParseChecks is not called at all. Any other nonzero value turns both checks on.
    if (m_parseChecks != -1 && FAILED(doc.SetParseChecks(m_parseChecks != 0))) {
        doc.Close();
        return 0;
    }
    std::string reason;
    // A null path becomes an empty string. doc.Load returns S_FALSE both for a parse error and for
    // a file it cannot open, and either reason lands in the parse-error message. Other failing
    // HRESULTs leave m_errorText as it was.
    HRESULT hr = doc.Load(path ? path : "", &reason);
    if (hr != S_OK) {
        if (hr == S_FALSE) {
            // sizeof kParseError already counts the "%s" bytes and the terminator, so adding
            // reason.size() is enough room.
            std::vector<char> buf(sizeof kParseError + reason.size());
            std::snprintf(buf.data(), buf.size(), kParseError, reason.c_str());
            m_errorText = buf.data();
        }
        doc.Close();
        return 0;
    }
    // Its result is ignored. A document that loaded is kept even if XPath could not be selected.
    doc.SetSelectionLanguageXPath();
    return 1;
}

// Returns 0 as soon as the first direct text child is found, even if reading it fails. Later text
// children are not joined in.
int CXMLFile::GetNodeText(const XmlNode& node, std::string& out) {
    for (XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
        if (child.Type() == kXmlText) {
            child.GetValue(out);
            return 0;
        }
    }
    return 1;
}

// Looks only at direct children and takes the first text node among them.
HRESULT CXMLFile::SetNodeText(XmlNode& node, const std::string& value) {
    XmlNode text;
    for (XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
        if (child.Type() == kXmlText) {
            text = child;
            break;
        }
    }
    if (!text) {
        // An element without a value gets one: a text node before its other children.
        if (value.empty()) return S_OK;
        // With no children, FirstChild is empty and InsertBefore passes an empty reference.
        XmlNode created = m_doc.CreateTextNode(value);
        if (!created) return E_FAIL;
        return node.InsertBefore(created, node.FirstChild());
    }
    std::string current;
    HRESULT hr = text.GetValue(current);
    if (FAILED(hr)) return hr;
    // An equal value is not written again.
    return current == value ? S_OK : text.SetValue(value);
}

// An empty value gives an element with no text child. If creating or attaching the text fails, the
// element is never added to parent.
HRESULT CXMLFile::AppendTextElement(XmlNode& parent, const std::string& name, const std::string& value) {
    XmlNode element = m_doc.CreateElement(name);
    if (!element) return E_FAIL;
    if (!value.empty()) {
        XmlNode text = m_doc.CreateTextNode(value);
        if (!text) return E_FAIL;
        HRESULT hr = element.AppendChild(text);
        if (FAILED(hr)) return hr;
    }
    return parent.AppendChild(element);
}

// created is set even when appending it fails.
HRESULT CXMLFile::AppendElement(XmlNode& parent, const std::string& name, XmlNode& created) {
    created = m_doc.CreateElement(name);
    if (!created) return E_FAIL;
    return parent.AppendChild(created);
}

// Walks the path one step at a time, evaluating each step with SelectSingle relative to the
// current node. In append mode, missing steps are created. For "a/b/c" with a existing and b
// missing, b is appended under a and then c is appended under b with the value. In update mode,
// any missing step returns -1 with no message.
int CXMLFile::SetNodeValue(XmlNode node, const std::string& path, const std::string& value, int append) {
    std::string rest = path;
    for (;;) {
        std::string head, tail;
        // When SplitAtChar reports no split, head is the final step.
        bool last = !SplitAtChar(rest, '/', head, tail);
        XmlNode found;
        HRESULT hr = node.SelectSingle(head, found);
        // No match comes back as S_FALSE, not as a failure, so only a real query error sets the
        // message.
        if (FAILED(hr)) {
            SetWriteError(hr);
            return -1;
        }
        if (last) {
            // Append mode adds one more element of the list; update mode sets
            // the element's value, giving it a text when it had none.
            hr = (append || !found) ? (append ? AppendTextElement(node, head, value) : S_FALSE)
                                    : SetNodeText(found, value);
            // S_FALSE here marks update mode with no matching element; m_errorText is left as it
            // was.
            if (hr == S_FALSE) return -1;  // update mode never creates elements
            if (FAILED(hr)) {
                SetWriteError(hr);
                return -1;
            }
            return 0;
        }
        if (!found) {
            if (!append) return -1;
            hr = AppendElement(node, head, found);
            if (FAILED(hr)) {
                SetWriteError(hr);
                return -1;
            }
        }
        // node is a by-value copy, so moving down the path leaves the caller's node alone.
        node = found;
        rest = tail;
    }
}

// Selects from the document element, so path is evaluated relative to the root. The value is
// written through the DOM text property, not through a text child as SetNodeText does.
int CXMLFile::SetNodeValueAt(const std::string& path, const std::string& value, int index) {
    std::vector<XmlNode> nodes;
    HRESULT hr = m_doc.Root().SelectAll(path, nodes);
    if (FAILED(hr)) {
        SetWriteError(hr);
        return -1;
    }
    // No matches leave nodes empty, so this also covers a path that selects nothing. The sign is
    // checked before the cast to size_t.
    if (index < 0 || static_cast<size_t>(index) >= nodes.size()) return -1;
    hr = nodes[index].SetText(value);
    if (FAILED(hr)) {
        SetWriteError(hr);
        return -1;
    }
    return 0;
}

// Returns true when some non-empty text lies below node, removing each child whose subtree has
// none. Only child nodes count, so an element holding only attributes, comments or empty text is
// removed. For <a><b/><c>x</c></a>, b is removed and c and a are kept.
bool CXMLFile::PruneEmptyChildren(XmlNode& node) {
    bool keeps = false;
    XmlNode child = node.FirstChild();
    while (child) {
        // The next sibling is fetched before child can be removed.
        XmlNode next = child.NextSibling();
        if (child.Type() == kXmlText) {
            std::string text;
            child.GetValue(text);
            // A non-empty text child ends the walk here, so later siblings are neither checked nor
            // pruned.
            if (!text.empty()) return true;  // later children are left as they are
        }
        if (PruneEmptyChildren(child)) {
            keeps = true;
        } else {
            // The result of RemoveChild is not checked.
            node.RemoveChild(child);
        }
        child = next;
    }
    return keeps;
}

void CXMLFile::RemoveEmptyElements() {
    XmlNode root = m_doc.Root();
    // The root itself is never removed, even when nothing below it survives.
    if (root) PruneEmptyChildren(root);
}

// With no document it returns 0 and leaves m_errorText unset. A document loaded as Shift_JIS is
// saved indented by XmlDocument::Save.
int CXMLFile::SaveAs(const char* path) {
    if (!m_doc) return 0;
    HRESULT hr = m_doc.Save(path ? path : "");
    if (FAILED(hr)) {
        SetWriteError(hr);
        return 0;
    }
    return 1;
}

int CXMLFile::SaveIndented(const char* path) {
    if (!m_doc) return 0;
    HRESULT hr = m_doc.SaveIndented(path ? path : "");
    if (FAILED(hr)) {
        SetWriteError(hr);
        // Unlike SaveAs, the failure is also shown at once in a message box.
        MessageBoxA(nullptr, m_errorText.c_str(), "エラー", MB_OK | MB_ICONERROR);
        return 0;
    }
    return 1;
}
