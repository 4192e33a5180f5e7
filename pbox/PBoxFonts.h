#pragma once
// The fonts of the parameter-box items: 12 pixels, SHIFTJIS, the UI font face setting, normal
// and bold (700). CreatePBoxFonts and DeletePBoxFont are declared in pbox/PBoxClasses.h.
#include <windows.h>

extern HFONT g_pboxFont;
extern HFONT g_pboxFontBold;

// A font of the UI face setting ("ＭＳ ゴシック" when the setting is empty), SHIFTJIS, of the
// given height and weight (0 the default weight); null when it cannot be made.
HFONT CreateUiFont(int height, int weight);
