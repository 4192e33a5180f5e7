/*
 * Carries out the small host services itself: each either writes a shared event or flag, or passes
 * its arguments on to the command executor. Several set g_cmdEvent.event, which the wait loops
 * read to end or wake the waiting command.
 */
#include "cmdhost/HostOwnServices.h"

#include "cmdhost/CmdExecutor.h"
#include "cmdhost/HostInterface.h"

int g_layerPickLock = 0;

namespace {

// The prompt bar's message kinds (the status bar answers WM_USER with wParam the kind).
constexpr UINT kStatusText = WM_USER;
constexpr WPARAM kStatusMessage = 1;
constexpr WPARAM kStatusPrompt = 2;

HWND StatusBarOf(HWND hWndMain)
{
    return reinterpret_cast<HWND>(SendMessageA(hWndMain, CWM_GET_PANE_WINDOW, 100, 0));
}

}  // namespace

// Ends the waiting command; resets the prompt bar while the host interface is enabled.
LRESULT HostCmdAbort(HWND hWnd, WPARAM, LPARAM)
{
    g_cmdEvent.event = PEV_END;
    // The end event is set before this check, so the waiting command ends even when the interface
    // reports disabled; then the result is 0 and the prompt bar is left unchanged.
    if (SendMessageA(hWnd, CWM_CMD_ENABLE, 1, 0) == 0)
        return 0;
    if (HWND status = StatusBarOf(hWnd)) {
        SendMessageA(status, kStatusText, kStatusMessage, reinterpret_cast<LPARAM>(" "));
        SendMessageA(status, kStatusText, kStatusPrompt, 0);
    }
    return 1;
}

LRESULT HostExecCommand(HWND, WPARAM wParam, LPARAM lParam)
{
    return RunCmdFromMessage(wParam, reinterpret_cast<const char*>(lParam));
}

LRESULT HostRaiseDdeGet(HWND, WPARAM, LPARAM)
{
    g_cmdEvent.event = PEV_DDEGET;
    return 1;
}

LRESULT HostNoop(HWND, WPARAM, LPARAM)
{
    return 1;
}

LRESULT HostTakeSelection(HWND, WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(TakePlacementMark());
}

LRESULT HostGetRunningCmd(HWND, WPARAM, LPARAM)
{
    return GetRunningCmdId();
}

LRESULT HostSetCmdFlag(HWND, WPARAM, LPARAM lParam)
{
    // Any non-zero lParam stores 1, so the result is always 0 or 1.
    g_cmdFlag = lParam != 0;
    return g_cmdFlag;
}

LRESULT HostLockLayerPicker(HWND, WPARAM, LPARAM lParam)
{
    g_layerPickLock = static_cast<int>(lParam);
    return 0;
}
