#pragma once
#include <string>
#include <vector>

// Splits one comma-separated line of code page 932 text into fields. Double
// quotes guard commas and blanks at a field's ends; a backslash before a double
// quote gives a literal quote. The parser is the list of its fields.
class CCsvParser : public std::vector<std::string> {
public:
    CCsvParser();
    explicit CCsvParser(const char* line);
    virtual ~CCsvParser();

    // Replaces the fields by those of the line; always 0.
    int Parse(std::string line);

    int GetCount() const { return static_cast<int>(size()); }
    // Field i; an index outside 0..count-1 throws std::out_of_range.
    const std::string& GetAt(int i) const { return at(static_cast<size_t>(i)); }
    const std::string& GetField(int i) const { return GetAt(i); }
};
