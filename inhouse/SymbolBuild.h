#pragma once
// Turns a parsed symbol into element records fitted into a preview box.
#include "inhouse/SymbolDef.h"

// Modes: 0 every figure (the K-forms too), 2 the figures not marked 9999,
// 3 only the figures marked 9999 (a frame). Returns the number of elements
// written to out. Scaling needs the figure library's common area set up.
int BuildSymbolElements(const SymbolDef& def, int mode, int defaultColor, double boxX1, double boxY1,
                        double boxX2, double boxY2, ElementRecord (&out)[kSymbolMaxFigures]);
