#pragma once
// Reading and parsing parametric symbol files. A symbol file is untrusted text:
// every slot is filled with a bounded copy, and what cannot be used is skipped.
#include "inhouse/SymbolDef.h"

#include <string>

// Reads up to 200 non-empty lines of at most 159 characters into lines; a
// longer line is skipped whole. Returns the line count, -1 when the file
// cannot be opened.
int ReadSymbolFile(const char* path, SymbolLines& lines);

// Parses count lines into def. With fill set, the parameter lines also fill
// params (cleared first, one entry per letter). Returns 1 when every field
// could be read, else 0; the rest of the file is used either way.
int ParseSymbolDef(const SymbolLines& lines, int count, int fill, SymbolParam (&params)[kSymbolParamCount],
                   SymbolDef* def);

// Replaces every letter of text by its parameter's value; false when a letter
// has no parameter (out is then left empty).
bool SubstituteParameters(const char* text, const SymbolParam (&params)[kSymbolParamCount], std::string& out);

// Evaluates an arithmetic expression of numbers, + - * / and parentheses; 0
// for an empty text. The error (0, -2 division by zero, -3 missing ")") goes to
// state when one is given.
double EvalExpression(const char* text, SymbolEvalState* state = nullptr);
