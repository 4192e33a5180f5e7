#pragma once
// Reads a DXF drawing (through dxflib) into element records of the drawing
// engine's layout; no engine code: the records are handed to the host.
#include <map>
#include <string>
#include <vector>

#include "engine/DrawingRecords.h"
#include "engine/ElementRecords.h"

struct DxfEntity {
    ElementRecord record;
    std::string text;  // the string of a text element (code page 932)
};

// Maps a DXF colour number (1..255) to a colour number of the host's table.
using DxfColorMap = std::vector<int>;

struct DxfImport {
    std::vector<DxfEntity> entities;
    // Layer numbers given to the DXF layer names (code page 932).
    std::map<int, std::string> layerNames;
    // Entities the engine cannot hold, by DXF name, with their counts.
    std::map<std::string, int> skipped;
    // Extents of the imported elements; valid when entities is not empty.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Parses the bytes of a DXF file. Returns false, with a reason, for an empty,
// binary, truncated or damaged file; nothing is made then. colors maps DXF
// colour numbers to the host's (an empty map keeps the numbers as they are).
bool ReadDxf(const std::string& bytes, const DxfColorMap& colors, DxfImport& out, std::string& reason);

// The nearest entry of a colour table (RGB values, index = colour number,
// entry 0 unused) for every DXF colour number 1..255.
DxfColorMap NearestColors(const std::vector<unsigned long>& table);
