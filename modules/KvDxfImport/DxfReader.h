#pragma once
// Reads a DXF drawing (through dxflib) into element records of the drawing
// engine's layout; no engine code: the records are handed to a sink as they are
// made, so neither the file's text nor the drawing is ever held whole here.
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/DrawingRecords.h"
#include "engine/ElementRecords.h"

// An open DXF file, read in pieces.
class DxfFile {
public:
    DxfFile() = default;
    ~DxfFile();
    DxfFile(const DxfFile&) = delete;
    DxfFile& operator=(const DxfFile&) = delete;
    // False for a file that cannot be opened or is larger than the import takes.
    bool Open(const char* path);
    HANDLE Handle() const { return m_handle; }
    uint64_t Size() const { return m_size; }
    // Back to the first byte.
    bool Rewind() const;

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    uint64_t m_size = 0;
};

// What the first pass over a file finds before anything is made.
struct DxfScan {
    // Entities the import does not take, by DXF name, with their counts.
    std::map<std::string, int> skipped;
    // A BLOCKS section starts after the ENTITIES section: the drawing's entities
    // wait for the whole file before they are taken apart.
    bool blocksAfterEntities = false;
};

// Checks the whole file: it must be pairs of a numeric group code and a value
// ending in "0 EOF", with an ENTITIES section, and the counts in it must fit in
// what is left of the file. False, with a reason, for an empty, binary,
// truncated or damaged file.
bool ScanDxf(const DxfFile& file, DxfScan& scan, std::string& reason);

// Receives the elements in drawing order.
class DxfSink {
public:
    virtual ~DxfSink() = default;
    // A layer number given to a DXF layer name (code page 932), before its first element.
    virtual void Layer(int number, const std::string& name) = 0;
    // An element; the string of a text element is in `text` (code page 932).
    virtual void Element(ElementRecord& record, const std::string& text) = 0;
};

// Maps a DXF colour number (1..255) to a colour number of the host's table.
using DxfColorMap = std::vector<int>;

// What an import made, besides its elements.
struct DxfImport {
    size_t elements = 0;
    // Entities the engine cannot hold, by DXF name, with their counts.
    std::map<std::string, int> skipped;
    // Extents of the imported elements; valid when elements is not 0.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Reads a file that ScanDxf passed and hands every element to the sink. colors
// maps DXF colour numbers to the host's (an empty map keeps the numbers as they
// are). False, with a reason, when the reader cannot start.
bool ReadDxf(const DxfFile& file, const DxfScan& scan, const DxfColorMap& colors, DxfSink& sink, DxfImport& out,
             std::string& reason);

// The nearest entry of a colour table (RGB values, index = colour number,
// entry 0 unused) for every DXF colour number 1..255.
DxfColorMap NearestColors(const std::vector<unsigned long>& table);
