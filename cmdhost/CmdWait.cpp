#include "cmdhost/CmdWait.h"

#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "panels/MainAccelerator.h"

LRESULT ServeWaitClearMask(HWND, WPARAM, LPARAM)
{
    g_cmdEvent.mask = 0;
    return 1;
}

LRESULT ServeWaitAddMask(HWND, WPARAM, LPARAM lParam)
{
    g_cmdEvent.mask |= static_cast<INT32>(lParam);
    return 1;
}

// Keys of the wait loop go through the same pre-translation and key table as the main loop's, so
// that Esc and the other assigned keys reach the waiting command. 1 when the key was used.
static int PreTranslateWaitKey(HWND hWnd, MSG* msg)
{
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return 0;
    CMainAccelerator* keys = reinterpret_cast<CMainAccelerator*>(SendMessageA(hWnd, CWM_GET_KEY_TABLE, 0, 0));
    CCadSystem& sys = GetCadSystem();
    const int r = sys.PreTranslateKey(hWnd, msg, keys);
    if (r != 0)
        return r == 1;
    return keys && sys.TranslateAccel(hWnd, keys->GetAccelTable(), msg);
}

// Interim: the wait loop without snaps, picks and keyboard pre-translation. It clears the event
// word, runs a nested message loop and returns the first event the mask accepts (PEV_END as 0,
// PEV_ESC as 2); a quit message ends the wait with 1.
LRESULT ServeWaitEvent(HWND hWnd, WPARAM, LPARAM lParam)
{
    CmdWaitRequest* request = reinterpret_cast<CmdWaitRequest*>(lParam);
    g_cmdEvent.event = 0;
    MSG msg;
    for (;;) {
        const INT32 event = g_cmdEvent.event;
        if (event != 0) {
            g_cmdEvent.event = 0;
            if (event == PEV_END)
                return 0;
            if (event == PEV_ESC) {
                if (g_cmdEvent.mask & PEV_ESC)
                    return 2;
                continue;
            }
            if (g_cmdEvent.mask & event) {
                if (event == PEV_PBOX) {
                    request->itemKind = g_cmdEvent.pboxKind;
                    request->itemId = g_cmdEvent.pboxId;
                    request->itemValue = g_cmdEvent.pboxValue;
                }
                return event;
            }
            continue;
        }
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return 1;
        }
        if (got < 0)
            return 1;
        if (PreTranslateWaitKey(hWnd, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}
