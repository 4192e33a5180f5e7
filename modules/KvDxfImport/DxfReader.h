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

// Maps a DXF colour number (1..255) to a colour number of the host's table.
using DxfColorMap = std::vector<int>;

// What an import made, besides its elements.
struct DxfImport {
    size_t elements = 0;
    // Entities the engine cannot hold, by DXF name, with their counts.
    std::map<std::string, int> skipped;
    // Text elements and layer names that lost or changed characters: bytes of
    // no character, characters code page 932 lacks, or the end of a text longer
    // than an element holds.
    size_t lostTexts = 0;
    // Entities of the paper space layouts, left out.
    int paperSpace = 0;
    // Extents of the imported elements on shown layers; valid when extents is set.
    bool extents = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Receives the elements in drawing order.
class DxfSink {
public:
    virtual ~DxfSink() = default;
    // A layer number given to a DXF layer name (code page 932), before its first
    // element; hidden: the layer is off or frozen in the file.
    virtual void Layer(int number, const std::string& name, bool hidden) = 0;
    // An element; the string of a text element is in `text` (code page 932).
    virtual void Element(ElementRecord& record, const std::string& text) = 0;
};

// What the check of a whole file finds before anything is made.
struct DxfScan {
    // Entities the import does not take, by DXF name, with their counts.
    std::map<std::string, int> skipped;
    // A BLOCKS section starts after the ENTITIES section: the drawing's entities
    // wait for the whole file before they are taken apart.
    bool blocksAfterEntities = false;
    // A TABLES section starts after the ENTITIES section: the same wait, for the
    // layers' colours that entities of colour "by layer" take.
    bool tablesAfterEntities = false;
    // The code page of the texts when the file names none: 932, or 1252 when
    // more of its texts and layer names read as Latin-1 than as Japanese
    // (dxf::TextCodePage).
    UINT textCodePage = 932;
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
    kTextLostCharacters = 3111,  // %d: how many texts lost characters
    kTextPaperSpace = 3112,   // %d: how many entities of paper space were left out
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

// An open DXF file, read in pieces.
class DxfFile {
public:
    DxfFile() = default;
    ~DxfFile();
    DxfFile(const DxfFile&) = delete;
    DxfFile& operator=(const DxfFile&) = delete;
    // False, with the message (a DxfText), for a file that cannot be opened or
    // is larger than the import takes.
    bool Open(const char* path, int& message);
    HANDLE Handle() const { return m_handle; }
    uint64_t Size() const { return m_size; }
    // Back to the first byte.
    bool Rewind() const;

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    uint64_t m_size = 0;
};

// Checks the whole file before anything is made. Returns false, with the fault,
// for an empty, binary, truncated or damaged file. Any file is checked in time
// in proportion to its size.
bool ScanDxf(const DxfFile& file, DxfScan& scan, DxfFault& fault);

// Reads a file that ScanDxf passed and hands every element to the sink, in time
// in proportion to the file's size. colors maps DXF colour numbers to the host's
// (an empty map keeps the numbers as they are).
void ReadDxf(const DxfFile& file, const DxfScan& scan, const DxfColorMap& colors, DxfSink& sink, DxfImport& out);

// The nearest entry of a colour table (RGB values, index = colour number,
// entry 0 unused) for every DXF colour number 1..255.
DxfColorMap NearestColors(const std::vector<unsigned long>& table);
