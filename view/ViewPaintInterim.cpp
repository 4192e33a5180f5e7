// Interim: a layer tile paints its caption on white until the view paint lands.
#include "view/ViewPaint.h"

#include "view/LayerTiles.h"

int DrawLayerTileWindow(HWND window, WPARAM, LPARAM, PDBINFO* record, int paintIndex) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (dc) {
        RECT rc;
        GetClientRect(window, &rc);
        FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        char caption[257] = {};
        if (TileExists(record, paintIndex - 100)) GetTileCaption(record, paintIndex - 100, 0, caption);
        DrawTextA(dc, caption, -1, &rc, DT_SINGLELINE | DT_CENTER | DT_TOP);
        FrameRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    }
    EndPaint(window, &ps);
    return 1;
}
