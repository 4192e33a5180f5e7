// Command module: reads a 1-bit TIFF into the active drawing. The host keeps
// the image with the drawing (raster request 1); the module then adds the
// raster element that shows it, centred on the drawing origin.
#include <windows.h>

#include <cstring>
#include <string>

#include "cmdhost/HostInterface.h"
#include "cmdhost/RasterRequest.h"
#include "engine/ElementRecords.h"
#include "document/RasterHeader.h"
#include "modules/HostTexts.h"
#include "modules/s_rasread/TiffHead.h"
#include "modules/s_rasread/TiffMemory.h"

namespace {

enum {
    kTextNotTiff = 7100,         // %s: the path
    kTextNotMonochrome = 7312,   // a TIFF whose picture is not 1-bit
};

typedef int(WINAPI* HeadProc)(const void*, unsigned, TiffHead*);

bool ReadFileBytes(const char* path, std::string& out) {
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(h, &size) && size.QuadPart > 0 && size.QuadPart < (512LL << 20);
    if (ok) {
        out.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        ok = ReadFile(h, &out[0], static_cast<DWORD>(out.size()), &got, nullptr) && got == out.size();
    }
    CloseHandle(h);
    return ok;
}

bool ReadHead(const std::string& bytes, TiffHead& head) {
    HMODULE lib = LoadLibraryA("s_rasread.dll");
    HeadProc proc = lib ? reinterpret_cast<HeadProc>(GetProcAddress(lib, "GetHeadfromTIFF")) : nullptr;
    const bool ok = proc && proc(bytes.data(), static_cast<unsigned>(bytes.size()), &head);
    if (lib) FreeLibrary(lib);
    return ok;
}

using hosttext::Filled;
using hosttext::HostText;

// Why the file was not read: a TIFF of grey, colour or palette samples is told
// so; anything else (no TIFF, a damaged one, a picture beyond the reader's
// limits) is not a TIFF the program reads.
void ReportRefused(HWND main, const char* path, const std::string& bytes) {
    std::string text;
    if (tiffmem::SamplesOf(bytes.data(), static_cast<unsigned>(bytes.size())) == tiffmem::Samples::Other) {
        text = std::string(path) + "\n" + HostText(main, kTextNotMonochrome);
    } else {
        text = Filled(HostText(main, kTextNotTiff), {path});
    }
    MessageBoxA(main, text.c_str(), "TIFF", MB_OK | MB_ICONWARNING);
}

LRESULT Raster(HWND main, RasterRequest& r) {
    return SendMessageA(main, CWM_RASTER, 0, reinterpret_cast<LPARAM>(&r));
}

}  // namespace

// The argument is the path of the TIFF file.
extern "C" int WINAPI StartCmd(HWND main, const char* argument) {
    if (!main || !argument || !*argument) return -1;
    std::string bytes;
    TiffHead head = {};
    RasterRequest r = {};
    if (ReadFileBytes(argument, bytes) && ReadHead(bytes, head)) {
        r.type = RASTER_IMPORT;
        r.byteCount = static_cast<uint32_t>(bytes.size());
        r.data = &bytes[0];
    }
    if (!r.type || !Raster(main, r)) {
        ReportRefused(main, argument, bytes);
        return -1;
    }
    RasterHeaderSummary summary = {};
    RasterRequest ask = {};
    ask.type = RASTER_HEADER;
    ask.point2 = &summary;
    double corner[2] = {0, 0};
    RasterRequest toPoint = {};
    toPoint.type = RASTER_PIXEL_TO_POINT;
    toPoint.point1 = corner;
    if (!Raster(main, ask) || !summary.header || !Raster(main, toPoint)) return -1;
    const RasterHeader& h = *summary.header;

    ElementRecord e = {};
    e.type = ELT_RASTER;
    e.raster.s.color = 1;
    // Pixel (0, 0) is the top-left corner of the image centred on the origin.
    e.raster.width = -2 * corner[0];
    e.raster.height = 2 * corner[1];
    e.raster.cosAngle = 1;
    e.raster.pixels = h.image;
    e.raster.pixelWidth = static_cast<int32_t>(h.width);
    e.raster.pixelHeight = static_cast<int32_t>(h.height);
    e.raster.pixelSize = static_cast<int32_t>((h.width + 15) / 16 * 2 * h.height);
    e.raster.xNum = static_cast<int32_t>(head.xNum);
    e.raster.xDen = static_cast<int32_t>(head.xDen);
    e.raster.yNum = static_cast<int32_t>(head.yNum);
    e.raster.yDen = static_cast<int32_t>(head.yDen);
    e.raster.unit = static_cast<int16_t>(head.unit);
    if (!SendMessageA(main, CWM_DB_ADD_ELEMENT, 0, reinterpret_cast<LPARAM>(&e))) return -1;
    SendMessageA(main, CWM_DB_UNDO_PASS, 0, 0);
    SendMessageA(main, CWM_VIEW_REPAINT, 0, 0);
    return 1;
}
