// The fonts of the parameter-box items.
#include "pbox/PBoxFonts.h"

#include "core/StrUtil.h"
#include "core/SysParam.h"
#include "pbox/PBoxClasses.h"

HFONT g_pboxFont = nullptr;
HFONT g_pboxFontBold = nullptr;

int CreatePBoxFonts()
{
    LOGFONTA lf = {};
    lf.lfHeight = 12;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    CopyTextBounded(lf.lfFaceName, g_sysParam.SYSTEMFONT[0] ? g_sysParam.SYSTEMFONT : "ＭＳ ゴシック");
    lf.lfWeight = FW_NORMAL;
    HFONT normal = CreateFontIndirectA(&lf);
    if (!normal)
        return 0;
    if (g_pboxFont)
        DeleteObject(g_pboxFont);
    g_pboxFont = normal;
    if (!g_pboxFontBold) {
        lf.lfWeight = 700;
        g_pboxFontBold = CreateFontIndirectA(&lf);  // lives until the process ends
    }
    CreateKitFonts();
    return g_pboxFontBold ? 1 : 0;
}

void DeletePBoxFont()
{
    if (g_pboxFont)
        DeleteObject(g_pboxFont);
    g_pboxFont = nullptr;
}
