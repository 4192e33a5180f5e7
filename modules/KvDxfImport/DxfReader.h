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

// Texts of the host's message catalogue that the import shows, by id.
enum DxfText {
    kTextDxfCaption = 7130,         // the caption of the import's messages
    kTextFormatUnsupported = 7231,  // a drawing format the import does not read
    kTextNotADrawing = 7271,        // a damaged file
    kTextReadError = 7280,          // the file cannot be read
    kTextNoMemory = 7307,           // too large to read
    kTextNotConverted = 7585,       // entities left out; %s: the list
    // The detail of a damaged file.
    kTextCodeNotANumber = 3100,
    kTextCodeWithoutValue = 3101,
    kTextCountTooLarge = 3102,
    kTextNoEndMark = 3103,
    kTextNoEntities = 3104,
    kTextLineTooLong = 3105,
    kTextEmptyFile = 3106,
    kTextBinaryDxf = 3107,
    kTextOnLine = 3108,       // %d: the line a fault was found on
    kTextEntityCount = 3109,  // %s %d: an entity name and how many were left out
    kTextMoreKinds = 3110,    // %d: how many more kinds were left out
};

// The longest line a DXF file may hold (DXF's own limit for a string value),
// without its line end.
const size_t kDxfMaxLine = 2049;

// Why a file is refused: the message and the detail (texts of DxfText) and the
// line the fault was found on (0: the fault has no line).
struct DxfFault {
    int message = kTextNotADrawing;
    int detail = 0;
    size_t line = 0;
};

// Parses the bytes of a DXF file. Returns false, with the fault, for an empty,
// binary, truncated or damaged file; nothing is made then. Any file is read or
// refused in time in proportion to its size. colors maps DXF colour numbers to
// the host's (an empty map keeps the numbers as they are).
bool ReadDxf(const std::string& bytes, const DxfColorMap& colors, DxfImport& out, DxfFault& fault);

// The nearest entry of a colour table (RGB values, index = colour number,
// entry 0 unused) for every DXF colour number 1..255.
DxfColorMap NearestColors(const std::vector<unsigned long>& table);
