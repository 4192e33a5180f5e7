#pragma once
// The layout storage over an XML document ("configMain.xml"): a section is an
// element, a value is an attribute of it, byte values are hexadecimal text.
#include <memory>
#include <string>

#include "core/XmlDom.h"
#include "platform/Storage.h"

class CStgXML : public IStorge {
public:
    CStgXML();
    ~CStgXML() override;

    // A new document of the DOM class with a root element of that name (added
    // to the document by Save); the root becomes the current section.
    HRESULT Create(const char* rootName, const char* domClass);
    // Loads the file and selects its root element by name; E_FAIL when the file
    // is missing, damaged or has another root. A damaged file is kept as a copy
    // with the extension ".bak" before anything can write over it.
    HRESULT Load(const char* path, const char* rootName, const char* domClass);
    // Saves the document (with the declaration "xml" version="1.0" first when the
    // root was made by Create), through a temporary file.
    HRESULT Save(const char* path);

    long OpenSection(IStorge& parent, const char* name, int mode) override;
    long CreateSection(IStorge& parent, const char* name, int mode) override;
    long SetString(const char* name, const char* text) override;
    long GetString(const char* name, char* buffer, unsigned long* size) override;
    std::unique_ptr<IStorge> NewStorage() const override;

    // Makes the first child of node with that name the current section: 0, -1
    // for a name with a comma, 2 when there is none.
    long SelectSection(const XmlNode& node, const char* name);

private:
    struct Document {
        XmlDocument dom;
        XmlNode root;  // the root element made by Create, until Save adds it
    };
    long OpenChild(IStorge& parent, const char* name, bool create);

    std::shared_ptr<Document> m_doc;
    XmlNode m_section;
};
