// Interim: weak stand-ins for the services named in cmdhost/WaitNeeds.h; the element
// services and the interrupt commands define them for good, and their definitions win.
#include "cmdhost/WaitNeeds.h"

__attribute__((weak)) int g_hiliteColor = 0;
__attribute__((weak)) CmdPoint3 g_midPoint = {0.0, 0.0, 0.0};

__attribute__((weak)) void PlayErrorSound(int kind)
{
    MessageBeep(kind == 2 ? MB_ICONHAND : 0xFFFFFFFF);
}
