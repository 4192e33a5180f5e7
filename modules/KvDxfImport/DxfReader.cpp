// The DXF import's entry points: the open file, the check of a whole file, the
// reading of a checked file (dxflib's records collected, then built into
// element records) and the host colours nearest to DXF's.
#define NOMINMAX
#include "DxfReader.h"

#include <windows.h>

#include <sstream>

#include <dxflib/dl_codes.h>
#include <dxflib/dl_dxf.h>

#include "DxfBlocks.h"
#include "DxfCollector.h"
#include "DxfFeed.h"
#include "DxfScan.h"

DxfColorMap NearestColors(const std::vector<unsigned long>& table) {
    DxfColorMap map(256, 1);
    for (int aci = 1; aci < 256; ++aci) {
        const double r = dxfColors[aci][0] * 255, g = dxfColors[aci][1] * 255, b = dxfColors[aci][2] * 255;
        double best = -1;
        for (size_t n = 1; n < table.size(); ++n) {
            const double dr = r - GetRValue(table[n]), dg = g - GetGValue(table[n]), db = b - GetBValue(table[n]);
            const double d = dr * dr + dg * dg + db * db;
            if (best < 0 || d < best) best = d, map[aci] = static_cast<int>(n);
        }
    }
    return map;
}

DxfFile::~DxfFile() {
    if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
}

bool DxfFile::Open(const char* path, int& message) {
    message = kTextReadError;
    m_handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                           nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_handle, &size)) return false;
    if (size.QuadPart >= (256LL << 20)) {
        message = kTextNoMemory;
        return false;
    }
    m_size = static_cast<uint64_t>(size.QuadPart);
    return true;
}

bool DxfFile::Rewind() const {
    LARGE_INTEGER zero = {};
    return SetFilePointerEx(m_handle, zero, nullptr, FILE_BEGIN) != 0;
}

bool ScanDxf(const DxfFile& file, DxfScan& scan, DxfFault& fault) {
    scan = DxfScan();
    if (file.Size() == 0) return dxf::Refuse(fault, kTextEmptyFile);
    if (!file.Rewind()) return dxf::Refuse(fault, 0, 0, kTextReadError);
    return dxf::Scan(file, scan, fault);
}

void ReadDxf(const DxfFile& file, const DxfScan& scan, const DxfColorMap& colors, DxfSink& sink, DxfImport& out) {
    out = DxfImport();
    out.skipped = scan.skipped;
    DL_Dxf reader;
    dxf::Collector collector(reader, scan.textCodePage);
    dxf::Builder builder(collector.layers, collector.blocks, colors, sink, out);
    // With the blocks and the layers read before the drawing's entities, each
    // entity is taken apart as soon as it is complete.
    if (!scan.blocksAfterEntities && !scan.tablesAfterEntities)
        collector.stream = [&builder](const dxf::Shape& s) { builder.ExpandOne(s, dxf::Affine(), "0", 7, 0); };
    // Reading an empty stream sets dxflib's reader up for a new file.
    std::istringstream none;
    reader.in(none, &collector);
    if (file.Rewind()) dxf::Feed(file, reader, collector);
    collector.Finish();
    for (const auto& s : collector.skipped) out.skipped[s.first] += s.second;
    out.paperSpace += collector.paperSpace;
    builder.Expand(collector.model, dxf::Affine(), "0", 7, 0);
}
