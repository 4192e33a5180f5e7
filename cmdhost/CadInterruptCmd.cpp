/*
 * Takes the interrupt wait message under map id 0. WaitEvent runs only when lParam passes the
 * CmdWaitRequest check; otherwise the result is 0, but the message is still claimed.
 */
#include "cmdhost/CadInterruptCmd.h"

#include "cmdhost/HostInterface.h"
#include "cmdhost/RequestCheck.h"

BOOL CCadInterruptCmd::ProcessWindowMessage(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                            LRESULT& lResult, DWORD dwMsgMapID)
{
    if (dwMsgMapID != 0 || uMsg != CWM_INTERRUPT_WAIT)
        return FALSE;
    lResult = CheckedRecord<CmdWaitRequest>(lParam) ? WaitEvent(uMsg, wParam, lParam) : 0;
    return TRUE;
}
