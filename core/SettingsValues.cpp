/*
 * Converts colour texts into COLORREF values and defines how the small value records of the
 * settings are read and written through the settings archive. Each colour record keeps its text as
 * the stored form and re-derives the COLORREF with Refresh after every serialize, so a loaded text
 * and its colour value always match.
 */
#include "core/SettingsValues.h"

#include "core/SettingsArchive.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Only the first seven characters are checked: "#1A2B3C" gives red 0x1A = 26, green 43 and blue
// 60, and any text after the six digits is ignored; hex digits may be upper or lower case.
COLORREF ParseColorText(const std::string& text) {
    if (text.empty()) return 0;
    // Read from the system at parse time, so a later Refresh picks up a changed button face
    // colour.
    if (text == "COLOR_3DFACE") return GetSysColor(COLOR_3DFACE);
    if (text[0] != '#' || text.size() < 7) return 0;
    int digits[6];
    for (int i = 0; i < 6; ++i) {
        digits[i] = HexDigit(text[1 + i]);
        if (digits[i] < 0) return 0;
    }
    const int red = digits[0] * 16 + digits[1];
    const int green = digits[2] * 16 + digits[3];
    const int blue = digits[4] * 16 + digits[5];
    return RGB(red, green, blue);
}

template <class Archive>
void ColorRefEx::serialize(Archive& ar, unsigned int) {
    settings_archive::Text(ar, "Color", m_text);
    Refresh();
}

ColorBtnAttrEx::ColorBtnAttrEx(const char* text, const char* bkgnd, const char* disabled)
    : m_text(text), m_bkgnd(bkgnd), m_disabled(disabled) {
    Refresh();
}

void ColorBtnAttrEx::Refresh() {
    m_textColor = ParseColorText(m_text);
    m_bkgndColor = ParseColorText(m_bkgnd);
    m_disabledColor = ParseColorText(m_disabled);
}

template <class Archive>
void ColorBtnAttrEx::serialize(Archive& ar, unsigned int) {
    // Written in the order Bkgnd, Text, Disabled, which differs from the constructor's argument
    // order text, bkgnd, disabled.
    settings_archive::Text(ar, "Bkgnd", m_bkgnd);
    settings_archive::Text(ar, "Text", m_text);
    settings_archive::Text(ar, "Disabled", m_disabled);
    Refresh();
}

template <class Archive>
void RectEx::serialize(Archive& ar, unsigned int) {
    using settings_archive::make_nvp;
    // The fields pass through long locals, so the archive always sees long; after a load the
    // locals are copied back into the fields.
    long l = left, t = top, r = right, b = bottom;
    ar & make_nvp("left", l);
    ar & make_nvp("top", t);
    ar & make_nvp("right", r);
    ar & make_nvp("bottom", b);
    left = static_cast<LONG>(l);
    top = static_cast<LONG>(t);
    right = static_cast<LONG>(r);
    bottom = static_cast<LONG>(b);
}

template <class Archive>
void PaperMarginEx::serialize(Archive& ar, unsigned int) {
    using settings_archive::Double;
    using settings_archive::make_nvp;
    Double(ar, "left", left);
    Double(ar, "right", right);
    Double(ar, "top", top);
    Double(ar, "bottom", bottom);
    Double(ar, "left2", left2);
    Double(ar, "right2", right2);
    Double(ar, "top2", top2);
    Double(ar, "bottom2", bottom2);
    ar & make_nvp("color", color);
    ar & make_nvp("papercolor", papercolor);
}

template <class Archive>
void DPointEx::serialize(Archive& ar, unsigned int) {
    settings_archive::Double(ar, "x", x);
    settings_archive::Double(ar, "y", y);
    settings_archive::Double(ar, "z", z);
}

KELVORA_SETTINGS_SERIALIZE(ColorRefEx)
KELVORA_SETTINGS_SERIALIZE(ColorBtnAttrEx)
KELVORA_SETTINGS_SERIALIZE(RectEx)
KELVORA_SETTINGS_SERIALIZE(PaperMarginEx)
KELVORA_SETTINGS_SERIALIZE(DPointEx)
