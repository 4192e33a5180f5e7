#pragma once
// Small value records stored inside the settings objects: colours kept as
// their texts, button colour triples, paper margins, points and rectangles.
#include <windows.h>

#include <string>

// COLORREF of a colour text: "" -> 0, "COLOR_3DFACE" -> the current button
// face colour, "#RRGGBB" -> that colour. Any other text, and a "#" text that
// does not hold six hexadecimal digits, gives 0.
COLORREF ParseColorText(const std::string& text);

// One colour, stored as its text ("Color").
class ColorRefEx {
public:
    ColorRefEx() = default;
    explicit ColorRefEx(const char* text) : m_text(text), m_color(ParseColorText(m_text)) {}

    // Derives the colour value from the text again.
    void Refresh() { m_color = ParseColorText(m_text); }

    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    std::string m_text;
    COLORREF m_color = 0;
};

// The three colours of an owner-drawn button type ("Bkgnd", "Text", "Disabled").
class ColorBtnAttrEx {
public:
    ColorBtnAttrEx() = default;
    ColorBtnAttrEx(const char* text, const char* bkgnd, const char* disabled);

    void Refresh();

    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    COLORREF m_textColor = 0;
    COLORREF m_bkgndColor = 0;
    COLORREF m_disabledColor = 0;
    std::string m_text;
    std::string m_bkgnd;
    std::string m_disabled;
};

// Four longs: x, y, width, height (the element names stay "left", "top",
// "right", "bottom").
class RectEx {
public:
    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

// The two margin sets of the paper frame and its colours.
class PaperMarginEx {
public:
    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    double left = 25.0;
    double right = 20.0;
    double top = 20.0;
    double bottom = 20.0;
    double left2 = 20.0;
    double right2 = 20.0;
    double top2 = 25.0;
    double bottom2 = 25.0;
    int color = 0;
    int papercolor = 1;
};

class DPointEx {
public:
    DPointEx() = default;
    DPointEx(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
