/*
 * Registers the window class named by kCustCmdPanelListClass with the default window procedure, so
 * its windows get default handling on a gray background, with 32 bytes of window extra memory.
 */
#include "dialogs/CustCmdPanelList.h"

// Interim: see the header.
int RegisterCustCmdPanelList(HINSTANCE instance)
{
    WNDCLASSA wc = {};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProcA;
    wc.cbWndExtra = 32;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = kCustCmdPanelListClass;
    return RegisterClassA(&wc) ? 1 : 0;
}
