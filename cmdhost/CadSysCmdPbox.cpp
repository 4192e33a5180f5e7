/*
 * Routes the parameter-box messages of the host interface to their handlers through a fixed table.
 * Each entry pairs a CWM_PBOX_* message with an argument kind, a size and a handler.
 * ProcessWindowMessage looks the message up with FindHostMsg and passes the whole entry to
 * RunHostEntry together with the window and both message parameters. Two of the messages are
 * mapped to HostNoop, so they count as handled but do nothing. The open entry is the only one with
 * a non-zero size.
 */
#include "cmdhost/CadSysCmdPbox.h"

#include "cmdhost/HostInterface.h"
#include "cmdhost/HostMsgTable.h"
#include "cmdhost/HostOwnServices.h"
#include "pbox/PBoxServices.h"

namespace {

const HostMsgEntry kEntries[] = {
    {CWM_PBOX_OPEN, ArgKind::TextOrNull, 4096, OpenPBox},
    {CWM_PBOX_CLOSE, ArgKind::Value, 0, ClosePBox},
    {CWM_PBOX_SHOW, ArgKind::Value, 0, ShowPBoxWindow},
    {CWM_PBOX_HIDE, ArgKind::Value, 0, HidePBoxWindow},
    {CWM_PBOX_DISPLAY, ArgKind::PBoxReq, 0, DisplayPBox},
    {CWM_PBOX_ADD_PUSH, ArgKind::PBoxReq, 0, AddPBoxPush},
    {CWM_PBOX_ADD_RADIO, ArgKind::PBoxReq, 0, AddPBoxRadio},
    {CWM_PBOX_ADD_CHECK, ArgKind::PBoxReq, 0, AddPBoxCheck},
    {CWM_PBOX_ADD_LIST, ArgKind::PBoxReq, 0, AddPBoxList},
    {CWM_PBOX_ADD_EDIT, ArgKind::PBoxReq, 0, AddPBoxEdit},
    {CWM_PBOX_GET_LABEL, ArgKind::PBoxReq, 0, GetPBoxItemLabel},
    {CWM_PBOX_NOOP1, ArgKind::None, 0, HostNoop},
    {CWM_PBOX_VALUE, ArgKind::PBoxReq, 0, GetSetPBoxItemValue},
    {CWM_PBOX_VALUE2, ArgKind::PBoxReq, 0, GetSetPBoxItemValue2},
    {CWM_PBOX_COMBO_SEL, ArgKind::PBoxReq, 0, GetSetPBoxComboSel},
    {CWM_PBOX_NOOP2, ArgKind::None, 0, HostNoop},
    {CWM_PBOX_ADD_TEXT, ArgKind::PBoxReq, 0, AddPBoxText},
    {CWM_PBOX_SET_LABEL, ArgKind::PBoxReq, 0, SetPBoxItemLabel},
    {CWM_PBOX_ENABLE, ArgKind::PBoxReq, 0, EnablePBoxItem},
    {CWM_PBOX_SET_COLORS, ArgKind::PBoxReq, 0, SetPBoxItemColors},
    {CWM_PBOX_PRESS, ArgKind::PBoxReq, 0, PressPBoxItem},
    {CWM_PBOX_SET_HISTORY_KEY, ArgKind::PBoxReq, 0, SetPBoxItemHistoryKey},
    {CWM_PBOX_GET_EDIT_TEXT, ArgKind::PBoxReq, 0, GetPBoxEditText},
    {CWM_PBOX_SET_EDIT_WINDOW, ArgKind::PBoxReq, 0, SetPBoxEditText},
    {CWM_PBOX_ADD_COMBO, ArgKind::PBoxReq, 0, AddPBoxCombo},
    {CWM_PBOX_ADD_LIST_ITEM, ArgKind::PBoxReq, 0, AddPBoxOwnerDrawList},
};

}  // namespace

// The count is computed from the array itself, so an entry added to the table needs no other
// change; count must point to writable storage.
const HostMsgEntry* PboxEntries(size_t* count)
{
    *count = sizeof kEntries / sizeof kEntries[0];
    return kEntries;
}

BOOL CCadSysCmdPbox::ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                      LRESULT& lResult, DWORD dwMsgMapID)
{
    // Only the default message map is served; a non-zero map id leaves the message to other
    // handlers.
    if (dwMsgMapID != 0)
        return FALSE;
    size_t count = 0;
    const HostMsgEntry* table = PboxEntries(&count);
    const HostMsgEntry* entry = FindHostMsg(table, count, uMsg);
    // A message missing from the table returns FALSE so that the next handler in the chain can try
    // it.
    if (!entry)
        return FALSE;
    // Once the message is found, TRUE is returned whatever the handler gave back; that value only
    // reaches the sender through lResult.
    lResult = RunHostEntry(*entry, hWnd, wParam, lParam);
    return TRUE;
}
