#pragma once
#include <string>
#include <vector>

#include "core/XMLFile.h"

// A definition file read and written by element path: section and key joined
// by "/" below the root element, in the manner of an ini file.
class CDefFile : public CXMLFile {
public:
    CDefFile();
    // Loads the file; the caller tests m_doc and shows m_errorText when it is empty.
    explicit CDefFile(const char* path);
    ~CDefFile() override;

    // 0 found (out = the value); 1 no value (out = the default, empty for null);
    // -1 failure (out unchanged, m_errorText set).
    int GetString(const char* section, const char* key, const char* def, std::string& out);
    // Appends the whole text of every element the path selects: 0 when at least
    // one matched, -1 when none did or on failure.
    int GetStrings(const char* section, const char* key, std::vector<std::string>& out);
    // The same, with the path taken below the node instead of the root.
    int GetString(const XmlNode& base, const char* path, const char* def, std::string& out);
    int GetStrings(const XmlNode& base, const char* path, std::vector<std::string>& out);
    // Appends the node names of the children of the element at path (used
    // whole): 0 when it has at least one, -1 otherwise.
    int GetChildNames(const char* path, std::vector<std::string>& out);
    // Appends the child elements of the element at path (used whole), in
    // file order: 0 when it has at least one, -1 otherwise. Reading each one
    // below its own node costs no search among its siblings.
    int GetChildElements(const char* path, std::vector<XmlNode>& out);
    // Update mode (append 0) sets the value of the element at the path, never
    // creating elements; append mode adds an element, creating missing ones on
    // the way. 0 written, -1 not.
    int SetString(const char* section, const char* key, const char* value, int append);
    // index < 0: as SetString in append mode; otherwise the index-th element the
    // path selects gets the value as its whole text. 0 written, -1 not.
    int SetStringAt(const char* section, const char* key, const char* value, int index);

private:
    // The element at path below the root; false (m_errorText set) when there is none.
    bool SelectPath(const char* path, XmlNode& node);
};
