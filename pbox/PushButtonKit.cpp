// Registration of the button kit's classes and its fonts.
#include "pbox/PushButtonKit.h"

#include "core/Log.h"
#include "core/SettingsApply.h"
#include "core/SysParam.h"
#include "pbox/KitButtons.h"
#include "pbox/PBoxFonts.h"

// Starts null; MakeKitFonts creates it on the first registration and leaves it alone on later
// calls.
HFONT g_kitFontMedium = nullptr;
HFONT g_kitFontLarge = nullptr;

namespace {

// One window class of the kit: its name, the procedure for each look, and the window-extra bytes
// its procedures use for their window longs.
struct KitClass {
    const char* name;
    WNDPROC flatProc;   // "PANEL_BUTTON_TYPE" 1
    WNDPROC roundProc;  // any other look
    int extraBytes;
};

// NPush2 and NPush3 get 12 extra bytes because they also keep the marker long at offset 8; the
// others use only offsets 0 and 4.
const KitClass kKitClasses[] = {
    {"PPush", PPushProc, PPushProc, 8},
    {"NPush", NPushFlatProc, NPushRoundProc, 8},
    {"NPush2", NPush2FlatProc, NPush2RoundProc, 12},
    {"NPush3", NPush3Proc, NPush3Proc, 12},
    {"SCBTN", ScrollZoomButtonProc, ScrollZoomButtonProc, 8},
    {"NPushCmdMenu", NPushCmdMenuProc, NPushCmdMenuProc, 8},
};

// The three fonts, each made once; the command-panel type makes the larger two 12 pixels.
void MakeKitFonts()
{
    // With a non-zero command-panel type the medium and large fonts are also 12 pixels, so all
    // three fonts are the same size.
    const bool reduced = GetCmdPanelType() != 0;
    if (!g_pboxFont)
        g_pboxFont = CreateUiFont(12, FW_DONTCARE);
    if (!g_kitFontMedium)
        g_kitFontMedium = CreateUiFont(reduced ? 12 : 14, FW_DONTCARE);
    if (!g_kitFontLarge)
        g_kitFontLarge = CreateUiFont(reduced ? 12 : 16, FW_DONTCARE);
}

}  // namespace

// Stops at the first failure, and classes registered before it stay registered; RegisterClassA
// also fails when a class already exists, so a second call without unregistering returns 0.
int RegisterPushButtonClasses(HINSTANCE instance)
{
    MakeKitFonts();
    // The kit's copy of "PANEL_BUTTON_TYPE" chooses the look once.
    const bool flat = g_sysParam.PANEL_BUTTON_TYPE == 1;
    for (const KitClass& c : kKitClasses) {
        WNDCLASSA wc = {};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = flat ? c.flatProc : c.roundProc;
        wc.cbWndExtra = c.extraBytes;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        wc.lpszClassName = c.name;
        if (!RegisterClassA(&wc)) {
            WriteLog(0, "[ButtonKit   ] : the window class %s cannot be registered (error %lu)", c.name,
                     GetLastError());
            return 0;
        }
    }
    return 1;
}

int UnregisterPushButtonClasses(HINSTANCE instance)
{
    // Does not stop at a failure, so every class is tried; the result is 0 if any one failed.
    int all = 1;
    for (const KitClass& c : kKitClasses)
        if (!UnregisterClassA(c.name, instance))
            all = 0;
    return all;
}
