// The feeding of a scanned DXF file to dxflib, one group at a time: LINE
// entities are taken apart here, and records of no use to the import are
// passed over.
#pragma once
#include <dxflib/dl_dxf.h>

#include "DxfCollector.h"
#include "DxfReader.h"

namespace dxf {

// Hands the groups of a scanned file to dxflib, up to "0 EOF". dxflib's own
// loop reads the whole stream line by line into a fixed buffer and never ends
// on a longer line (the stream fails, and the loop waits for an end of file
// that never comes); here the loop is ours and dxflib reads one group at a
// time from lines already split and checked. LINE entities are taken apart
// here (QuickLine); records of no use to the import are passed over.
void Feed(const DxfFile& file, DL_Dxf& dxf, Collector& to);

}  // namespace dxf
