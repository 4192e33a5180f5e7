#pragma once
// The fonts of the parameter-box items: 12 pixels, SHIFTJIS, the UI font face setting, normal
// and bold (700). CreatePBoxFonts and DeletePBoxFont are declared in pbox/PBoxClasses.h.
#include <windows.h>

extern HFONT g_pboxFont;
extern HFONT g_pboxFontBold;
