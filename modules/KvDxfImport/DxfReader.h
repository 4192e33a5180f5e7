#pragma once
// Reads the entities of an ASCII DXF file into element records of the
// drawing engine's layout (no engine code: the records are handed to the host).
#include <string>
#include <vector>

#include "engine/DrawingRecords.h"
#include "engine/ElementRecords.h"

struct DxfEntity {
    ElementRecord record;
    std::string text;   // the string of a text element
};

// Parses the text of a DXF file. Returns false, with a reason, for a binary
// DXF or a file without an entity section; unknown entities are skipped, and
// a damaged entity (missing or unreadable values) is skipped as a whole.
bool ReadDxfEntities(const std::string& bytes, std::vector<DxfEntity>& out, std::string& reason);
