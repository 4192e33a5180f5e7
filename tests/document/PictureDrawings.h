#pragma once
// Drawing files for the open dialog and file list tests, written by the engine:
// one line and a stored picture of one colour (176 x 126), or no picture.
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/EngineDb.h"

namespace picturetest {

// Writes a ".tcf" (or ".otcf") drawing; picture colour CLR_INVALID stores none.
inline bool WritePictureDrawing(const std::string& path, COLORREF colour, double lineLength = 100.0) {
    auto db = std::make_unique<DrawingDb>();
    std::memset(db.get(), 0, sizeof *db);
    if (!MZioCreateDB(db.get())) return false;
    ElementRecord r = {};
    r.type = ELT_LINE;
    r.line.x2 = lineLength;
    MZioAppendElement(&r, db.get());
    HBITMAP bmp = nullptr;
    if (colour != CLR_INVALID) {
        HDC screen = GetDC(nullptr);
        bmp = CreateCompatibleBitmap(screen, 176, 126);
        HDC mem = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(mem, bmp);
        RECT rc = {0, 0, 176, 126};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(mem, &rc, brush);
        DeleteObject(brush);
        SelectObject(mem, old);
        DeleteDC(mem);
        ReleaseDC(nullptr, screen);
        db->previewBitmap = bmp;
    }
    int flags = 0;
    const bool otcf = path.size() > 5 && lstrcmpiA(path.c_str() + path.size() - 5, ".otcf") == 0;
    const int saved = otcf ? MZioSaveFileOfCWU(path.c_str(), db.get(), &flags)
                           : MZioSaveFileOfCWX(path.c_str(), db.get(), &flags);
    db->previewBitmap = nullptr;
    if (bmp) DeleteObject(bmp);
    MZioDeleteDB(db.get());
    return saved == SAVE_WRITTEN;
}

}  // namespace picturetest
