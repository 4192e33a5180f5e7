#pragma once
// Records of the parametric symbols: a symbol file's lines, the parsed symbol
// with its figures, the parameter table that drives the expressions, and the
// viewer state a host fills before it shows the palette or the preview.
#include "engine/ElementRecords.h"

#include <windows.h>
#include <cstdint>

constexpr int kSymbolLineSize = 160;      // 159 characters and the terminator
constexpr int kSymbolMaxLines = 200;
constexpr int kSymbolMaxFigures = 200;
constexpr int kSymbolParamCount = 20;     // parameters A to T
constexpr int kSymbolDrawElements = 800;  // four copies of a built symbol
constexpr int kSymbolColorCount = 257;    // colour numbers 0 (background) to 256
constexpr int kSymbolPathSize = 256;

using SymbolLines = char[kSymbolMaxLines][kSymbolLineSize];

#pragma pack(push, 1)
struct SymbolFigure {
    char keyword[10];
    int32_t color;               // -1: not given
    int32_t lineType;
    int32_t width;
    int32_t marker;
    double val[10];
    char text[40];
};
static_assert(sizeof(SymbolFigure) == 146, "SymbolFigure layout");

struct SymbolParam {
    char letter;                 // 0: an empty entry
    double value;
};
static_assert(sizeof(SymbolParam) == 9, "SymbolParam layout");
#pragma pack(pop)

struct SymbolDef {
    char key[5][20];             // KEY1 to KEY5
    char code[20];
    int32_t tag;
    char name[40];
    double pos[3][2];            // POS1 to POS3, x and y
    double params[kSymbolParamCount];
    SymbolFigure figures[kSymbolMaxFigures];
    int figureCount;
};

// The expression evaluator's state: the error of the last evaluation (0, -2
// division by zero, -3 missing parenthesis), the text and the cursor in it.
struct SymbolEvalState {
    int error;
    const char* start;
    const char* cursor;
};

// The viewer state. The host fills the colours, the flags, the title and the
// item paths; the palette keeps its layout and selection here.
struct SymbolViewerState {
    COLORREF colors1[kSymbolColorCount];   // preview colours; [0] is the background
    SymbolEvalState eval;
    COLORREF selectColor;
    int fourCopy;                          // draw each symbol four times in its frame
    COLORREF colors2[kSymbolColorCount];   // palette colours; [0] is the background
    WNDPROC gridPrevProc;
    int selected;                          // -1: none
    int itemCount;
    char title[256];                       // empty keeps the template's title
    const char (*paths)[kSymbolPathSize];  // itemCount file paths
    // The palette's layout and run.
    int visibleRows;
    int columns;
    int firstRow;
    int pendingErrors;                     // errors of the first paint, shown after it
    bool firstPaintDone;
    // The element buffers: a built symbol, and the elements drawn.
    ElementRecord built[kSymbolMaxFigures];
    int builtCount;
    ElementRecord drawn[kSymbolDrawElements];
};
