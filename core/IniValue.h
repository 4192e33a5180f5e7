#pragma once
// One setting of the program's own ini file with its section, key and
// default: an on/off word read from key + "_FLG", and for CIniValueDouble the
// value itself.
#include <string>

class CIniValue {
public:
    CIniValue(const char* section, const char* key, int value);

    // Reads key + "_FLG" of the section; the current value gives the default
    // ("1" when non-zero, else "0").
    virtual void Read();

    std::string m_section;
    std::string m_key;
    int m_value;
};

class CIniValueDouble : public CIniValue {
public:
    CIniValueDouble(const char* section, const char* key, double value);

    // CIniValue::Read, then the value of the key itself with defaultText.
    void Read(const char* defaultText);

    double m_dValue;
};
