#pragma once
// The axis-parallel box of one element in drawing coordinates.
#include <windows.h>

struct DrawingDb;
struct ElementRecord;

struct ElementExtent {
    double left;     // smallest x
    double top;      // largest y
    double right;    // largest x
    double bottom;   // smallest y
};
static_assert(sizeof(ElementExtent) == 4 * sizeof(double), "ElementExtent is four doubles");

// The box of the element into out (all 0 first). 1 for a type with a box; 0 for any other
// type, a figure reference without its template, a group that is not a live element, and a
// box that is not finite (out then stays all 0). The view, or without one the database,
// finds the template of a figure reference.
int GetElementExtent(HWND view, DrawingDb* db, ElementRecord* element, ElementExtent* out);
