/*
 * Reads settings through GetAppProfileValue. The base class reads the on/off word stored under key
 * + "_FLG". The double subclass reads that word first and then the key itself. Each read fills a
 * local copy, which is stored back into the member afterwards.
 */
#include "core/IniValue.h"

#include "core/ProfileAccess.h"

CIniValue::CIniValue(const char* section, const char* key, int value)
    : m_section(section ? section : ""), m_key(key ? key : ""), m_value(value) {}

void CIniValue::Read() {
    const std::string flagKey = m_key + "_FLG";
    int value = m_value;
    GetAppProfileValue(&value, kProfileInt, 257, m_section.c_str(), flagKey.c_str(), m_value ? "1" : "0");
    m_value = value;
}

CIniValueDouble::CIniValueDouble(const char* section, const char* key, double value)
    : CIniValue(section, key, 0), m_dValue(value) {}

// The flag word is read before the value, and a null defaultText is passed on as an empty string.
void CIniValueDouble::Read(const char* defaultText) {
    CIniValue::Read();
    double value = m_dValue;
    GetAppProfileValue(&value, kProfileDouble, 257, m_section.c_str(), m_key.c_str(),
                       defaultText ? defaultText : "");
    m_dValue = value;
}
