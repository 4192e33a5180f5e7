#pragma once
// The storage the window-state manager writes a layout into: sections that hold
// named values. Byte values are stored as text, every byte as two lower-case
// hexadecimal digits and a blank.
#include <windows.h>

#include <memory>
#include <string>

class IStorge {
public:
    enum Mode { kModeRead = 0, kModeWrite = 1 };
    virtual ~IStorge() = default;

    // Makes this storage the child section `name` of parent: 0, or an error
    // (2 absent, -1 a name with a comma).
    virtual long OpenSection(IStorge& parent, const char* name, int mode) = 0;
    // The same, creating the section when it is absent.
    virtual long CreateSection(IStorge& parent, const char* name, int mode) = 0;
    virtual long SetString(const char* name, const char* text) = 0;
    // 0; 2 absent; 1630 not text; 234 buffer too small (*size receives the
    // bytes needed). On success *size receives the length of the text.
    virtual long GetString(const char* name, char* buffer, unsigned long* size) = 0;
    virtual long SetBytes(const char* name, const void* bytes, unsigned long count);
    // 0, or the errors of GetString; 234 when the bytes exceed the buffer
    // (*size receives the byte count).
    virtual long GetBytes(const char* name, void* buffer, unsigned long* size);

    // A new, unattached storage of the same kind (for child sections).
    virtual std::unique_ptr<IStorge> NewStorage() const = 0;
};

// The text form of a byte value and back.
std::string EncodeStorageBytes(const void* bytes, unsigned long count);
// Decodes blank-separated hexadecimal numbers, keeping the low byte of each;
// false when a token is not hexadecimal.
bool DecodeStorageBytes(const char* text, std::string& out);
