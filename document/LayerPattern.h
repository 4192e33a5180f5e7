#pragma once
// The layer pattern file: named lists of layers saved from a page and loaded into
// a page or a new drawing.
//
// Interim: only the list of pattern names is offered, and it is empty until the
// layer pattern files are built; the new-drawing dialog then offers "設定しない" only.

constexpr int kLayerPatternMax = 300;
constexpr int kLayerPatternNameSize = 21;

// Reads up to 300 pattern names (each cleared to 21 zero bytes first); their count.
int ReadLayerPatternNames(char (*names)[kLayerPatternNameSize]);
