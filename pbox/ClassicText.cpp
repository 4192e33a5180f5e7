// The classic text control "PBox_Text": a caption on the panel colour. It shows no item, so it
// paints in the default text colour.
#include "pbox/ClassicButtons.h"

#include "core/SysParam.h"
#include "pbox/ClassicControl.h"
#include "pbox/PBoxFonts.h"

LRESULT CALLBACK PBoxTextProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: return 0;
    case WM_PAINT:
        return PaintClassic(w, [&](HDC dc, const RECT& rc) {
            FillClassicRect(dc, rc, g_sysParam.COLOR_PANEL);
            DrawClassicCaption(dc, rc, ClassicWindowText(w), g_pboxFont, GetSysColor(COLOR_BTNTEXT), 0);
        });
    }
    return DefWindowProcA(w, msg, wParam, lParam);
}
