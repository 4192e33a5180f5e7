#include "pbox/PBoxClasses.h"

#include "pbox/PBoxControlClasses.h"
#include "pbox/PBoxTable.h"
#include "pbox/PopupEntry.h"

// The classic parameter-box controls (with the command-menu editor's grid) and the popup entries.
int RegisterPBoxClasses(HINSTANCE instance)
{
    for (PBox& box : g_pboxTable) {
        box.hostWord = 0;
        for (PBoxItem& item : box.items)
            item.type = PBOX_FREE;
    }
    int ok = RegisterPBoxControlClasses(instance);
    if (!RegisterPopupEntryClasses(instance))
        ok = 0;
    return ok;
}

int UnregisterPBoxClasses(HINSTANCE instance)
{
    UnregisterPBoxControlClasses(instance);
    return UnregisterPopupEntryClasses(instance) ? 1 : 0;
}
