#pragma once
// CColorNumberCombo: a drop-down list (owner-drawn fixed items) of numbered
// colour swatches; item k shows colour k of its colour array and its number
// (the item data).
#include <windows.h>

#include <vector>

class CColorNumberCombo {
public:
    // Binds the combo box (the colour array stays as it is).
    void Attach(HWND combo) { m_hWnd = combo; }
    // Adds items first..last: text "%d" of n and item data n.
    void FillNumbers(int first, int last);
    // Appends table[start] .. table[count - 1] to the colour array.
    void AddColors(const COLORREF* table, int count, int start);
    // Overwrites colour i with table[start + i] for every i below both count and
    // the array length.
    void SetColors(const COLORREF* table, int count, int start);
    // The colour at the index, 0 outside the array.
    COLORREF GetColor(int index) const;
    int ColorCount() const { return static_cast<int>(m_colors.size()); }
    // Paints one combo-box item: background, framed swatch and number.
    void DrawItem(const DRAWITEMSTRUCT* item) const;

    HWND m_hWnd = nullptr;

private:
    std::vector<COLORREF> m_colors;
};
