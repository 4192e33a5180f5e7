/*
 * Serves the command-wait messages, which clear or add to the event mask and wait for an event, in
 * the same way as the parameter-box family: a three-entry table, a FindHostMsg lookup and a
 * RunHostEntry call. Messages outside the table and non-zero map ids return FALSE.
 */
#include "cmdhost/CadSysCmdWait.h"

#include "cmdhost/HostInterface.h"
#include "cmdhost/HostMsgTable.h"
#include "cmdhost/CmdWait.h"

namespace {

const HostMsgEntry kEntries[] = {
    {CWM_WAIT_CLEAR_MASK, ArgKind::None, 0, ServeWaitClearMask},
    {CWM_WAIT_ADD_MASK, ArgKind::Value, 0, ServeWaitAddMask},
    {CWM_WAIT_EVENT, ArgKind::WaitReq, 0, ServeWaitEvent},
};

}  // namespace

const HostMsgEntry* WaitEntries(size_t* count)
{
    *count = sizeof kEntries / sizeof kEntries[0];
    return kEntries;
}

BOOL CCadSysCmdWait::ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                      LRESULT& lResult, DWORD dwMsgMapID)
{
    if (dwMsgMapID != 0)
        return FALSE;
    size_t count = 0;
    const HostMsgEntry* table = WaitEntries(&count);
    const HostMsgEntry* entry = FindHostMsg(table, count, uMsg);
    if (!entry)
        return FALSE;
    lResult = RunHostEntry(*entry, hWnd, wParam, lParam);
    return TRUE;
}
