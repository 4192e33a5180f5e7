#pragma once
// Where the children of the tool panel go for a section mask.
#include <windows.h>

#include <string>

// Snap toggle ids and their mask bits (3402 has no button in the panel).
struct SnapButtonDef {
    int id;
    int bit;
    const char* caption;
};
extern const SnapButtonDef kSnapButtons[7];

struct ToolPanelLayout {
    int comboWidth = 161;
    int labelBand = 20;
    SIZE pickerSize = {161, 40};
    int rowHeight = 16;
    int buttonHeight = 23;
    int buttonWidth = 94;
    int separators[10] = {};  // ends at the first 0
    int sectionMask = 0;
    POINT paperRow = {}, xRow = {}, yRow = {}, distRow = {};
    POINT colorCombo = {}, lineTypeCombo = {}, lineSettings = {}, layerChange = {}, layerSplit = {}, layerPicker = {};
    POINT snap[6] = {};   // 3405, 3418, 3412, 3410, 3411, 3404
    POINT input[6] = {};  // 3408, 3516, 3999, 3989, 3406, 3409
};

// Computes the separators and origins of the sections in the mask.
void ComputeToolPanelLayout(ToolPanelLayout& layout, int mask);

// The snap toggle of one kind: the only kind left on stays on; a set 0x01
// becomes 0x60.
int ToggleSnapMask(int mask, int bit);
// 0x01 becomes 0x60.
int NormalizeSnapMask(int mask);

// The coordinate read-out texts.
struct CoordTexts {
    std::string x, y, distance, label;
};
// Formats x and y with "DEGIT" decimals (held to 0..10) in right-aligned fields
// of 12 characters (10 for up to 3 decimals); both are padded to the longer when
// either is longer. In distance mode x and y are offsets from the base point and
// the distance and its label "距離:" are filled.
CoordTexts FormatCoordTexts(double x, double y, int digits, bool distanceMode, double baseX, double baseY);

// The name of the paper-size table row of the code (rows before the last), else "その他".
std::string PaperNameOf(int paperCode);
