#pragma once
// Drawing built symbols with GDI, and the short form of a symbol's name.
#include "inhouse/SymbolDef.h"

#include <string>

// A pen for the element's line type, width code and colour number (colours by
// colour number; a number outside the table draws black). The caller deletes it.
HPEN SelectElementPen(const ElementRecord& element, const COLORREF* colors);

// Draws the elements with a symbol point (x, y) at (ox + 48 + x, oy + 43 - y);
// nothing for 800 elements or more.
void DrawSymbolElements(const DRAWITEMSTRUCT* item, int ox, int oy, const ElementRecord* elements, int count,
                        const COLORREF* colors);

// Draws the elements of types 1 to 5 with the symbol's own coordinates (the
// caller sets up the mapping), in the preview's colours.
void DrawSymbolElementsUnshifted(HDC dc, const ElementRecord* elements, int count, const COLORREF* colors);

// A name of 15 bytes or more becomes its first 13 bytes (14 when a double-byte
// character spans byte 13) and "..".
std::string ShortenWithDots(const char* name);
