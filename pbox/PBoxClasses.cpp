#include "pbox/PBoxClasses.h"

#include "panels/CustCmdPanelList.h"
#include "pbox/PopupEntry.h"

// Interim: see the header; the classic parameter-box classes are not registered yet.
// The command-menu editor's grid is registered first; its result is ignored.
int RegisterPBoxClasses(HINSTANCE instance) {
    RegisterCustCmdPanelList(instance);
    int ok = 1;
    if (!RegisterPopupEntryClasses(instance)) ok = 0;
    return ok;
}

int UnregisterPBoxClasses(HINSTANCE instance) {
    UnregisterCustCmdPanelList(instance);
    int ok = 1;
    if (!UnregisterPopupEntryClasses(instance)) ok = 0;
    return ok;
}
