// The fonts of the parameter-box items.
#include "pbox/PBoxFonts.h"

#include "core/StrUtil.h"
#include "core/SysParam.h"
#include "pbox/PBoxClasses.h"

HFONT g_pboxFont = nullptr;
HFONT g_pboxFontBold = nullptr;

HFONT CreateUiFont(int height, int weight)
{
    LOGFONTA lf = {};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    CopyTextBounded(lf.lfFaceName, g_sysParam.SYSTEMFONT[0] ? g_sysParam.SYSTEMFONT : "ＭＳ ゴシック");
    return CreateFontIndirectA(&lf);
}

int CreatePBoxFonts()
{
    // The button kit makes the 12-pixel font at its registration; it is kept.
    if (!g_pboxFont)
        g_pboxFont = CreateUiFont(12, FW_NORMAL);
    if (!g_pboxFont)
        return 0;
    if (!g_pboxFontBold)
        g_pboxFontBold = CreateUiFont(12, 700);  // lives until the process ends
    return g_pboxFontBold ? 1 : 0;
}

void DeletePBoxFont()
{
    if (g_pboxFont)
        DeleteObject(g_pboxFont);
    g_pboxFont = nullptr;
}
