#include "cmdhost/CadInterruptCmd.h"

#include "cmdhost/HostInterface.h"
#include "cmdhost/InterruptWait.h"
#include "cmdhost/RequestCheck.h"

BOOL CCadInterruptCmd::ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                            LRESULT& lResult, DWORD dwMsgMapID)
{
    if (dwMsgMapID != 0 || uMsg != CWM_INTERRUPT_WAIT)
        return FALSE;
    lResult = CheckedRecord<CmdWaitRequest>(lParam) ? ServeInterruptWait(hWnd, wParam, lParam) : 0;
    return TRUE;
}
