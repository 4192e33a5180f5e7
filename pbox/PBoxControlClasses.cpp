/*
 * Keeps the fixed table of classic parameter-box control classes and registers or unregisters them
 * with Windows. Registration first registers the command-panel list class, then walks the table in
 * order, giving each class its flat or rounded procedure from the panel button setting.
 * Unregistration removes the same names.
 */
#include "pbox/PBoxControlClasses.h"

#include <iterator>

#include "core/SysParam.h"
#include "panels/CustCmdPanelList.h"
#include "pbox/ClassicButtons.h"
#include "pbox/ClassicControl.h"
#include "pbox/ClassicEdit.h"

namespace {

// The first six classes share kClassicExtraBytes and the "CURNUL" cursor; the last two keep 4
// extra bytes and the arrow.
const PBoxControlClass kClasses[] = {
    {"PBox_Push", PBoxPushFlatProc, PBoxPushRoundProc, kClassicExtraBytes, true},
    {"PBox_Radio", PBoxRadioFlatProc, PBoxRadioRoundProc, kClassicExtraBytes, true},
    {"PBox_Check", PBoxCheckFlatProc, PBoxCheckRoundProc, kClassicExtraBytes, true},
    {"PBox_List", PBoxListProc, PBoxListProc, kClassicExtraBytes, true},
    {"PBox_Edit", PBoxEditProc, PBoxEditProc, kClassicExtraBytes, true},
    {"PBox_Combo", PBoxComboProc, PBoxComboProc, kClassicExtraBytes, true},
    {"Qvex_Edit", PlainEditProc, PlainEditProc, 4, false},
    {"PBox_Text", PBoxTextProc, PBoxTextProc, 4, false},
};

}  // namespace

const PBoxControlClass* GetPBoxControlClasses(int* count)
{
    if (count)
        *count = static_cast<int>(std::size(kClasses));
    return kClasses;
}

int RegisterPBoxControlClasses(HINSTANCE instance)
{
    RegisterCustCmdPanelList(instance);
    // Read once here: windows made later use the procedure registered now, so a changed setting
    // only takes effect after registering again.
    bool flat = g_sysParam.PBOX_PANEL_BUTTON_TYPE == 1;
    HCURSOR invisible = LoadCursorA(instance, "CURNUL");
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    for (const PBoxControlClass& c : kClasses) {
        WNDCLASSA wc = {};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = flat ? c.flatProc : c.roundProc;
        wc.cbWndExtra = c.extraBytes;
        wc.hInstance = instance;
        wc.hCursor = c.invisibleCursor ? invisible : arrow;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        wc.lpszClassName = c.name;
        // A failure leaves the earlier classes registered and answers 0.
        if (!RegisterClassA(&wc))
            return 0;
    }
    return 1;
}

void UnregisterPBoxControlClasses(HINSTANCE instance)
{
    UnregisterCustCmdPanelList(instance);
    for (const PBoxControlClass& c : kClasses)
        UnregisterClassA(c.name, instance);
}
