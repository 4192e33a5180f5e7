/*
 * Serves the settings messages. ProcessWindowMessage looks the message up in a ten-row table and
 * runs the matching row through RunHostEntry. It returns FALSE for any message not listed and for
 * any map id other than 0.
 */
#include "cmdhost/CadSysCmdConfig.h"

#include "cmdhost/HostInterface.h"
#include "cmdhost/HostMsgTable.h"
#include "cmdhost/ConfigServices.h"

namespace {

// Every row except the two plain getters takes a settings request. ConfigEntries takes the row
// count from the array size.
const HostMsgEntry kEntries[] = {
    {CWM_CFG_READ, ArgKind::ConfigReq, 0, ServeCfgRead},
    {CWM_CFG_GET_PATH, ArgKind::ConfigReq, 0, ServeCfgGetPath},
    {CWM_CFG_READ_KEYS, ArgKind::ConfigReq, 0, ServeCfgReadKeys},
    {CWM_CFG_WRITE, ArgKind::ConfigReq, 0, ServeCfgWrite},
    {CWM_CFG_WRITE_CMD, ArgKind::ConfigReq, 0, ServeCfgWriteCmd},
    {CWM_CFG_READ_CMD, ArgKind::ConfigReq, 0, ServeCfgReadCmd},
    {CWM_CFG_GET_PTNSAVE, ArgKind::None, 0, ServeCfgGetPtnsave},
    {CWM_CFG_GET_SYSTEM, ArgKind::None, 0, ServeCfgGetSystem},
    {CWM_CFG_GET_PROFILE, ArgKind::ConfigReq, 0, ServeCfgGetProfile},
    {CWM_CFG_WRITE_PROFILE, ArgKind::ConfigReq, 0, ServeCfgWriteProfile},
};

}  // namespace

const HostMsgEntry* ConfigEntries(size_t* count)
{
    *count = sizeof kEntries / sizeof kEntries[0];
    return kEntries;
}

BOOL CCadSysCmdConfig::ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                      LRESULT& lResult, DWORD dwMsgMapID)
{
    if (dwMsgMapID != 0)
        return FALSE;
    size_t count = 0;
    const HostMsgEntry* table = ConfigEntries(&count);
    const HostMsgEntry* entry = FindHostMsg(table, count, uMsg);
    if (!entry)
        return FALSE;
    // A message that is found is always claimed, and the service's result becomes the message
    // result.
    lResult = RunHostEntry(*entry, hWnd, wParam, lParam);
    return TRUE;
}
