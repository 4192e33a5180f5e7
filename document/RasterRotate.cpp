// The rotate command of the drawing's raster image: the image kept with the
// drawing and the raster element that shows it turn together about the
// element's centre.
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "core/CadSystem.h"
#include "core/Log.h"
#include "core/MsgText.h"
#include "document/AttachServices.h"
#include "document/CadDatabase.h"
#include "document/CadDbRaster.h"
#include "document/DrawingFileDialogIds.h"
#include "document/RasterHeader.h"
#include "engine/DrawingRecords.h"
#include "engine/EngineDb.h"
#include "view/ViewList.h"

// The dialog's answer: 0 nothing, 1 turn right, 2 turn left, 3 half turn. RotDialogProc writes it
// and RotateRasterImage reads it once DialogBoxParamA has returned, so it is reset to 0 before
// each dialog.
int g_rotateChoice = 0;

namespace {

// Each of the three rotate buttons and Cancel stores its code and closes the dialog with it. Any
// other command returns FALSE and is left to the dialog manager.
INT_PTR CALLBACK RotDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_ROTATE_RIGHT: g_rotateChoice = 1; break;
    case IDC_ROTATE_LEFT: g_rotateChoice = 2; break;
    case IDC_ROTATE_HALF: g_rotateChoice = 3; break;
    case IDCANCEL: g_rotateChoice = 0; break;
    default: return FALSE;
    }
    EndDialog(dialog, g_rotateChoice);
    return TRUE;
}

// The drawing's raster element takes the turned rows; sizes and resolutions
// swap with a quarter turn, the centre stays.
void TurnRasterElement(DrawingDb* db, const uint8_t* bits, uint32_t w, uint32_t h, int choice) {
    ElementRecord rec;
    // Elements are walked by MZioReadElement: the first call starts from null with 0, and each
    // later call continues from the element it returned, with 1.
    for (ElementRecord* e = MZioReadElement(nullptr, 0, &rec, db); e; e = MZioReadElement(e, 1, &rec, db)) {
        if (rec.type != ELT_RASTER) continue;
        // Only a raster element still sized like the image before the turn is changed. After a
        // quarter turn from 100 x 40, w is 40 and h is 100, so the element must read 100 wide and
        // 40 high. After a half turn the sizes match unchanged.
        if (uint32_t(rec.raster.pixelWidth) != (choice == 3 ? w : h) ||
            uint32_t(rec.raster.pixelHeight) != (choice == 3 ? h : w))
            continue;
        rec.raster.pixels = const_cast<uint8_t*>(bits);
        rec.raster.pixelWidth = int32_t(w);
        rec.raster.pixelHeight = int32_t(h);
        // Rows are word aligned. For w = 40 a row takes (40 + 15) / 16 * 2 = 6 bytes, so h = 100
        // gives 600.
        rec.raster.pixelSize = int32_t(size_t((w + 15) / 16) * 2 * h);
        if (choice != 3) {
            std::swap(rec.raster.width, rec.raster.height);
            std::swap(rec.raster.xNum, rec.raster.yNum);
            std::swap(rec.raster.xDen, rec.raster.yDen);
        }
        // The compressed copy is dropped because it holds the rows as they were before the turn.
        rec.raster.compressed = nullptr;
        rec.raster.compressedSize = 0;
        MZioChangeElement(e, &rec, db);
    }
}

}  // namespace

// Returns 1 when the command ends, including when there is nothing to turn or the dialog is
// cancelled. Returns 0 only when the turned image could not be stored, and then the header is left
// unchanged.
int RotateRasterImage(HWND window, int, LPARAM) {
    HWND view = GetActiveView();
    DrawingDb* db = view ? GetViewDb(view) : nullptr;
    RasterHeader* h = db ? db->raster : nullptr;
    if (!h || !h->image || !h->width || !h->height) {
        CadMessageBox(window, GetMsgText(7227), "Error!", MB_OK);
        return 1;
    }
    g_rotateChoice = 0;
    DialogBoxParamA(GetModuleHandleA(nullptr), "RotDialog", window, RotDialogProc, 0);
    if (!g_rotateChoice) return 1;
    WriteLog(2, "rot--------");
    WriteLog(2, "cx,cy = %ld,%ld", long(h->width), long(h->height));
    const auto start = std::chrono::steady_clock::now();
    HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    uint32_t nw = 0, nh = 0;
    // RotateRasterBits returns a buffer that is released with std::free, and writes the turned
    // width and height to nw and nh.
    uint8_t* turned = RotateRasterBits(static_cast<const uint8_t*>(h->image), h->width, h->height, g_rotateChoice,
                                       nw, nh);
    const size_t size = size_t((nw + 15) / 16) * 2 * nh;
    // At least one byte is requested, because a zero-sized moveable block cannot be locked.
    HGLOBAL block = turned ? GlobalAlloc(GMEM_MOVEABLE, size ? size : 1) : nullptr;
    void* image = block ? GlobalLock(block) : nullptr;
    if (!image) {
        if (block) GlobalFree(block);
        std::free(turned);
        SetCursor(cursor);
        WriteLog(2, "メモリが確保できません");
        CadMessageBox(window, GetMsgText(7456), "Error!", MB_OK);
        return 0;
    }
    std::memcpy(image, turned, size);
    FreeGlobalPointer(h->image);
    h->image = image;
    // A quarter turn swaps the factors and the millimetre sizes, then re-centres the image on the
    // origin. For example, 200 x 100 mm becomes 100 x 200 mm, with left -50 and top 100.
    if (g_rotateChoice != 3) {
        std::swap(h->xFactor, h->yFactor);
        std::swap(h->widthMm, h->heightMm);
        h->left = -h->widthMm / 2;
        h->top = h->heightMm / 2;
    }
    h->width = nw;
    h->height = nh;
    // The element is matched against the sizes from before the turn, which TurnRasterElement
    // derives from nw and nh and the choice.
    TurnRasterElement(db, turned, nw, nh, g_rotateChoice);
    std::free(turned);
    SetDrawingModified(view);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    WriteLog(2, "回転 TIFFﾀｲﾑ %lf(s)", seconds);
    SetCursor(cursor);
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
    return 1;
}
