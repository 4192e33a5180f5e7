#pragma once
// The drop-down of a combo item: the modeless pop-up "COMBO" with one list box of the item's
// entries, placed under (or above) the item. A pick posts CWM_EDIT_COMMIT to the item with the
// entry as the combo text; the pop-up destroys itself when it closes.
#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>

struct PBoxItem;

// Opens the drop-down for the item window; null when it cannot be made.
HWND OpenComboDropDown(HWND owner, const PBoxItem& item);
// Closes the open drop-down of the item window, if it has one (the item window is going: the
// pop-up, owned by its top-level window, would outlive it).
void CloseComboDropDownOf(HWND item);

// The entries of a suggestion label: cut at every comma that is not the second byte of a
// double-byte character, each entry cut on a character to at most 255 bytes.
std::vector<std::string> SplitComboEntries(const char* label);

// Top and height of a drop-down under an item whose bottom edge is b on a screen H high:
// above it (200) when less than `above` pixels are left, the rest of the screen when less
// than 200 (minus `margin`), else `full`.
void PlaceDropDown(int b, int screenHeight, int above, int margin, int full, int& top, int& height);
