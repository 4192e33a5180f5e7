#include "pbox/PBoxClasses.h"

#include "pbox/PopupEntry.h"

// Interim: see the header; the classic parameter-box classes are not registered yet.
int RegisterPBoxClasses(HINSTANCE instance) {
    int ok = 1;
    if (!RegisterPopupEntryClasses(instance)) ok = 0;
    return ok;
}

int UnregisterPBoxClasses(HINSTANCE instance) {
    int ok = 1;
    if (!UnregisterPopupEntryClasses(instance)) ok = 0;
    return ok;
}
