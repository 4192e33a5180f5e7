/*
 * Serves the database messages of the host interface; the view lock and unlock messages are served
 * here too. ProcessWindowMessage accepts only map id 0, looks the message up in the table below
 * and runs the matching row through RunHostEntry. A message not listed returns FALSE and goes on
 * to the parameter-box part. DbEntries gives the table together with its row count.
 */
#include "cmdhost/CadSysCmdDb.h"

#include "cmdhost/HostInterface.h"
#include "cmdhost/HostMsgTable.h"
#include "cmdhost/ConfigServices.h"
#include "cmdhost/DbPartServices.h"
#include "cmdhost/DdeServices.h"
#include "cmdhost/DrawFileServices.h"
#include "cmdhost/ElementServices.h"
#include "cmdhost/GroupServices.h"
#include "cmdhost/MarkServices.h"
#include "cmdhost/TagServices.h"
#include "cmdhost/TempDbService.h"
#include "cmdhost/UndoServices.h"
#include "cmdhost/ViewServices.h"
#include "dialogs/YesNoServices.h"
#include "engine/DrawingRecords.h"
#include "engine/ElementRecords.h"
#include "pbox/PBoxServices.h"
#include "pbox/RightPopupServices.h"
#include "cmdhost/HostOwnServices.h"

namespace {

// Each row pairs a message with an argument kind, a size and a service. Paired set and get
// messages list the same size, as the drawing-info and layer-info pairs do, so both sides of a
// pair move a block of one size. Adding an element passes its block both ways with
// kElementDataSize. Rows with size 0 take a plain value, a request or nothing.
const HostMsgEntry kEntries[] = {
    {CWM_DB_FF_TAG, ArgKind::Value, 0, ServeDbFfTag},
    {CWM_DB_FF_SELECT, ArgKind::Value, 0, ServeDbFfSelect},
    {CWM_DB_SET_SEARCH_FILTER, ArgKind::InBlock, 4 * sizeof(double), ServeDbSetSearchFilter},
    {CWM_DB_SET_SEARCH_MODE, ArgKind::OutBlock, 4, ServeDbSetSearchMode},
    {CWM_DB_GET_SEARCH_MODE, ArgKind::OutBlock, 4, ServeDbGetSearchMode},
    {CWM_DB_GET_LINK, ArgKind::Request, 0, ServeDbGetLink},
    {CWM_DB_ADD_ELEMENT, ArgKind::InOutBlock, kElementDataSize, ServeDbAddElement},
    {CWM_DB_DELETE_ELEMENT, ArgKind::Request, 0, ServeDbDeleteElement},
    {CWM_DB_CLEAR_ALL, ArgKind::None, 0, ServeDbClearAll},
    {CWM_DB_GET_TAG, ArgKind::Value, 0, ServeDbGetTag},
    {CWM_DB_SET_TAG, ArgKind::Request, 0, ServeDbSetTag},
    {CWM_DB_READ_ELEMENT, ArgKind::Request, 0, ServeDbReadElement},
    {CWM_DB_APPEND_ELEMENT, ArgKind::Request, 0, ServeDbAppendElement},
    {CWM_DB_CHANGE_ELEMENT, ArgKind::Request, 0, ServeDbChangeElement},
    {CWM_DB_MAKE_GROUP, ArgKind::Request, 0, ServeDbMakeGroup},
    {CWM_DB_ADD_TO_GROUP, ArgKind::Request, 0, ServeDbAddToGroup},
    {CWM_DB_UNGROUP, ArgKind::Request, 0, ServeDbUngroup},
    {CWM_DB_GET_GROUP_HEADER, ArgKind::Request, 0, ServeDbGetGroupHeader},
    {CWM_DB_APPEND_GROUP, ArgKind::Request, 0, ServeDbAppendGroup},
    {CWM_DB_READ_FIRST_MEMBER, ArgKind::Request, 0, ServeDbReadFirstMember},
    {CWM_DB_NEW_WINDOW, ArgKind::None, 0, ServeDbNewWindow},
    {CWM_DB_OPEN_FILE, ArgKind::Text, 259, ServeDbOpenFile},
    {CWM_DB_CHECK_MARK, ArgKind::Request, 0, ServeDbCheckMark},
    {CWM_DB_GET_MARK_NUM, ArgKind::Value, 0, ServeDbGetMarkNum},
    {CWM_DB_CREATE_MARK, ArgKind::Value, 0, ServeDbCreateMark},
    {CWM_DB_DESTROY_MARK, ArgKind::Value, 0, ServeDbDestroyMark},
    {CWM_DB_SET_MARK, ArgKind::Request, 0, ServeDbSetMark},
    {CWM_DB_DEL_MARK, ArgKind::Request, 0, ServeDbDelMark},
    {CWM_DB_GET_NEXT_MARK, ArgKind::Request, 0, ServeDbGetNextMark},
    {CWM_DB_SET_COPY_PARAMS, ArgKind::Value, 0, ServeDbSetCopyParams},
    {CWM_DB_COPY_MARKED, ArgKind::Value, 0, ServeDbCopyMarked},
    {CWM_DB_REPLACE_MARKED, ArgKind::Value, 0, ServeDbReplaceMarked},
    {CWM_DB_DELETE_MARKED, ArgKind::Value, 0, ServeDbDeleteMarked},
    {CWM_DB_HILITE_MARKED, ArgKind::Value, 0, ServeDbHiliteMarked},
    {CWM_DB_UNDO_PASS, ArgKind::Request, 0, ServeDbUndoPass},
    {CWM_DB_UNDO, ArgKind::None, 0, ServeDbUndo},
    {CWM_DB_REDO, ArgKind::None, 0, ServeDbRedo},
    {CWM_DB_HILITE_COLOR, ArgKind::Value, 0, ServeDbHiliteColor},
    {CWM_DB_COPY_MARKED_EX, ArgKind::Request, 0, ServeDbCopyMarkedEx},
    {CWM_DB_REPLACE_MARKED_EX, ArgKind::Request, 0, ServeDbReplaceMarkedEx},
    {CWM_DB_SET_UNDO_ENABLE, ArgKind::Value, 0, ServeDbSetUndoEnable},
    {CWM_LOCK_VIEW, ArgKind::None, 0, ServeLockView},
    {CWM_UNLOCK_VIEW, ArgKind::None, 0, ServeUnlockView},
    {CWM_DB_SET_DRAWING_INFO, ArgKind::InBlock, 4223, ServeDbSetDrawingInfo},
    {CWM_DB_GET_DRAWING_INFO, ArgKind::OutBlock, 4223, ServeDbGetDrawingInfo},
    {CWM_DB_SET_LAYER_INFO, ArgKind::InBlock, sizeof(PageLayerBlock), ServeDbSetLayerInfo},
    {CWM_DB_GET_LAYER_INFO, ArgKind::OutBlock, sizeof(PageLayerBlock), ServeDbGetLayerInfo},
    {CWM_DB_GET_VIEW_DB, ArgKind::Value, 0, ServeDbGetViewDb},
    {CWM_DB_NEW_WINDOW_DB, ArgKind::None, 0, ServeDbNewWindowDb},
    {CWM_DB_RESET_DB, ArgKind::Value, 0, ServeDbResetDb},
    {CWM_DB_NOOP, ArgKind::None, 0, HostNoop},
    {CWM_DB_CLEAR_UNDO, ArgKind::Value, 0, ServeDbClearUndo},
    {CWM_DB_GET_TAG_STRING, ArgKind::Request, 0, ServeDbGetTagString},
    {CWM_DB_SET_TAG_STRING, ArgKind::Request, 0, ServeDbSetTagString},
    {CWM_DB_COPY_ELEMENTS, ArgKind::Request, 0, ServeDbCopyElements},
    {CWM_DB_COPY_ELEMENT, ArgKind::Request, 0, ServeDbCopyElement},
    {CWM_DB_TOLERANCE, ArgKind::Request, 0, ServeDbTolerance},
    {CWM_DB_READ_NEXT_MEMBER, ArgKind::Request, 0, ServeDbReadNextMember},
    {CWM_DB_GET_USED_LAYERS, ArgKind::OutBlock, 128, ServeDbGetUsedLayers},
    {CWM_DB_SET_MODIFIED, ArgKind::Request, 0, ServeDbSetModified},
    {CWM_DB_GET_LAYER_NAME, ArgKind::Request, 0, ServeDbGetLayerName},
    {CWM_DB_SET_LAYER_NAME, ArgKind::Request, 0, ServeDbSetLayerName},
    {CWM_DB_GET_EXT_NEXT_MARK, ArgKind::Request, 0, ServeDbGetExtNextMark},
    {CWM_DB_CHANGE_MEMBER, ArgKind::Value, 0, ServeDbChangeMember},
};

}  // namespace

// The count is taken from the array size, so rows can be added without touching it. The pointer is
// written unconditionally, so callers must pass a valid one.
const HostMsgEntry* DbEntries(size_t* count)
{
    *count = sizeof kEntries / sizeof kEntries[0];
    return kEntries;
}

BOOL CCadSysCmdDb::ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                      LRESULT& lResult, DWORD dwMsgMapID)
{
    // Messages sent under any other map id are not served here.
    if (dwMsgMapID != 0)
        return FALSE;
    size_t count = 0;
    const HostMsgEntry* table = DbEntries(&count);
    // A message absent from the table returns FALSE without writing lResult, so a later part of
    // the chain sets the result.
    const HostMsgEntry* entry = FindHostMsg(table, count, uMsg);
    if (!entry)
        return FALSE;
    // Once a row matches, the message is claimed whatever the service returns, even 0, so no later
    // part of the chain sees it.
    lResult = RunHostEntry(*entry, hWnd, wParam, lParam);
    return TRUE;
}
