/*
 * Serves the host messages that belong to the interface object itself and passes every other
 * message to its parts. ProcessWindowMessage first tries ProcessOwnMessage. That answers the
 * command-enable message from the object's own flag, looks any other message up in the table
 * below, and runs a matching row through RunHostEntry. Only when neither claims the message are
 * the wait, database, parameter-box, page and settings parts asked in turn. SetFrameWindows gives
 * the frame window, accelerator table and key object to each part as well as to this object.
 */
#include "cmdhost/CadSysCmd.h"

#include "cmdhost/CmdExecutor.h"
#include "cmdhost/HostInterface.h"
#include "cmdhost/HostMsgTable.h"
#include "cmdhost/HostOwnServices.h"
#include "cmdhost/ConfigServices.h"
#include "cmdhost/DbPartServices.h"
#include "cmdhost/DdeServices.h"
#include "cmdhost/DrawFileServices.h"
#include "document/CadDbRaster.h"
#include "cmdhost/ElementServices.h"
#include "cmdhost/GroupServices.h"
#include "cmdhost/MarkServices.h"
#include "cmdhost/TagServices.h"
#include "cmdhost/TempDbService.h"
#include "cmdhost/UndoServices.h"
#include "cmdhost/ViewServices.h"
#include "dialogs/YesNoServices.h"
#include "engine/ElementRecords.h"
#include "pbox/PBoxServices.h"
#include "pbox/RightPopupServices.h"

namespace {

// The messages the host interface object serves itself, in table order.
const HostMsgEntry kSysCmdEntries[] = {
    {CWM_CMD_ABORT, ArgKind::None, 0, HostCmdAbort},
    {CWM_GET_CUR_ATTR, ArgKind::OutBlock, 339, ServeGetCurAttr},
    {CWM_SET_CUR_ATTR, ArgKind::InBlock, 339, ServeSetCurAttr},
    {CWM_SET_PROMPT, ArgKind::TextOrNull, 1024, ServeSetPrompt},
    {CWM_VIEW_DRAW_ELEMENT, ArgKind::Request, 0, ServeViewDrawElement},
    {CWM_VIEW_DRAW_ELEMENT_EX, ArgKind::Request, 0, ServeViewDrawElementEx},
    {CWM_VIEW_REPAINT, ArgKind::None, 0, ServeViewRepaint},
    {CWM_HILITE_ELEMENT, ArgKind::InBlock, kElementDataSize, ServeHiliteElement},
    {CWM_UNHILITE_ELEMENT, ArgKind::InBlock, kElementDataSize, ServeUnhiliteElement},
    {CWM_UNHILITE_ALL, ArgKind::Value, 0, ServeUnhiliteAll},
    {CWM_VIEW_FIT_PAPER, ArgKind::None, 0, ServeViewFitPaper},
    {CWM_VIEW_DRAW_MARKED, ArgKind::Value, 0, ServeViewDrawMarked},
    {CWM_VIEW_DRAW_MARKED_ALT, ArgKind::Value, 0, ServeViewDrawMarked},
    {CWM_SHOW_ELEMENT_COUNT, ArgKind::None, 0, ServeShowElementCount},
    {CWM_VIEW_ZOOM_RECT, ArgKind::Request, 0, ServeViewZoomRect},
    {CWM_PREVIEW_ADD, ArgKind::Request, 0, ServePreviewAdd},
    {CWM_PREVIEW_DRAW, ArgKind::Request, 0, ServePreviewDraw},
    {CWM_PREVIEW_DRAG, ArgKind::Request, 0, ServePreviewDrag},
    {CWM_MAXIMIZE_VIEW, ArgKind::None, 0, ServeMaximizeView},
    {CWM_MINIMIZE_MAIN, ArgKind::None, 0, ServeMinimizeMain},
    {CWM_GET_ACTIVE_DB, ArgKind::None, 0, ServeGetActiveDb},
    {CWM_ACTIVATE_VIEW, ArgKind::None, 0, ServeActivateView},
    {CWM_DDE_EXECUTE, ArgKind::Text, 4096, ServeDdeExecute},
    {CWM_EXEC_COMMAND, ArgKind::TextOrNull, 1023, HostExecCommand},
    {CWM_DDE_CONNECT, ArgKind::Value, 0, ServeDdeConnect},
    {CWM_DDE_DISCONNECT, ArgKind::Value, 0, ServeDdeDisconnect},
    {CWM_DDE_TRANSACT, ArgKind::Text, 4096, ServeDdeTransact},
    {CWM_DDE_INIT, ArgKind::Text, 255, ServeDdeInit},
    {CWM_DDE_EXIT, ArgKind::Value, 0, ServeDdeExit},
    {CWM_QUERY_CUR_ATTR, ArgKind::OutBlock, 339, ServeQueryCurAttr},
    {CWM_FOCUS_INPUT, ArgKind::None, 0, ServeFocusInput},
    {CWM_GET_ELEMENT_COUNT, ArgKind::None, 0, ServeGetElementCount},
    {CWM_ASK_YESNO, ArgKind::Request, 0, AskYesNo},
    {CWM_ASK_YESNOCANCEL, ArgKind::Request, 0, AskYesNoCancel},
    {CWM_GET_COLOR, ArgKind::Value, 0, ServeGetColor},
    {CWM_GET_MESSAGE_TEXT, ArgKind::Value, 0, ServeGetMessageText},
    {CWM_TAG_CREATE, ArgKind::Request, 0, ServeTagCreate},
    {CWM_TAG_LINK_GET, ArgKind::Request, 0, ServeTagLinkGet},
    {CWM_TAG_COUNT, ArgKind::Request, 0, ServeTagCount},
    {CWM_TAG_UPDATE, ArgKind::Request, 0, ServeTagUpdate},
    {CWM_TAG_CLEAR, ArgKind::Request, 0, ServeTagClear},
    {CWM_OPEN_BY_NAME, ArgKind::Request, 0, ServeOpenByName},
    {CWM_RAISE_DDEGET, ArgKind::None, 0, HostRaiseDdeGet},
    {CWM_LAYOUT_TOGGLE, ArgKind::None, 0, ServeLayoutToggle},
    {CWM_LAYOUT_SHOW, ArgKind::None, 0, ServeLayoutShow},
    {CWM_LAYOUT_HIDE, ArgKind::None, 0, ServeLayoutHide},
    {CWM_MAIN_TO_FRONT, ArgKind::None, 0, ServeMainToFront},
    {CWM_NOOP1, ArgKind::None, 0, HostNoop},
    {CWM_DDE_CONNECT2, ArgKind::Text, 4096, ServeDdeConnect2},
    {CWM_DDE_DISCONNECT2, ArgKind::Value, 0, ServeDdeDisconnect2},
    {CWM_DDE_TRANSACT2, ArgKind::Text, 4096, ServeDdeTransact2},
    {CWM_CLOSE_BY_NAME, ArgKind::Request, 0, ServeCloseByName},
    {CWM_STACK_CLEAR, ArgKind::None, 0, ClearStackCommands},
    {CWM_STACK_ENABLE, ArgKind::Value, 0, EnableStackCommands},
    {CWM_STACK_ADD, ArgKind::PBoxReq, 0, AddStackCommand},
    {CWM_LOUPE_TOGGLE, ArgKind::None, 0, ServeLoupeToggle},
    {CWM_LOUPE_TOGGLE2, ArgKind::None, 0, ServeLoupeToggle},
    {CWM_LOUPE_TOGGLE3, ArgKind::None, 0, ServeLoupeToggle},
    {CWM_TAKE_SELECTION, ArgKind::None, 0, HostTakeSelection},
    {CWM_ELEMENT_EXTENT, ArgKind::Request, 0, ServeElementExtent},
    {CWM_RASTER, ArgKind::Value, 0, HandleRasterRequest},
    {CWM_FAST_ACCESS_ON, ArgKind::None, 0, ServeFastAccessOn},
    {CWM_FAST_ACCESS_OFF, ArgKind::None, 0, ServeFastAccessOff},
    {CWM_POPUP_MODE, ArgKind::Value, 0, SetRightClickEnter},
    {CWM_SET_ELEMENT_CHECK, ArgKind::Value, 0, ServeSetElementCheck},
    {CWM_GET_SHEET_FRAME, ArgKind::Value, 0, ServeGetSheetFrame},
    {CWM_GET_USER_DATA, ArgKind::OutBlock, 256, ServeGetUserData},
    {CWM_SET_USER_DATA, ArgKind::InBlock, 256, ServeSetUserData},
    {CWM_TEMP_DB, ArgKind::Request, 0, ServeTempDb},
    {CWM_POPUP_SET_VALUE, ArgKind::Value, 0, SetRightPopupHideFlags},
    {CWM_SET_LAYOUT_MODE, ArgKind::Request, 0, ServeSetLayoutMode},
    {CWM_GET_COLOR_TABLE, ArgKind::OutBlock, 1028, ServeGetColorTable},
    {CWM_GET_TEMP_DB, ArgKind::None, 0, ServeGetTempDb},
    {CWM_GET_RUNNING_CMD, ArgKind::None, 0, HostGetRunningCmd},
    {CWM_SET_CMD_FLAG, ArgKind::Value, 0, HostSetCmdFlag},
    {CWM_VIEW_DRAW_MARKED_EX, ArgKind::Request, 0, ServeViewDrawMarkedEx},
    {CWM_LOCK_LAYER_PICKER, ArgKind::Value, 0, HostLockLayerPicker},
    {CWM_DRAW_TO_WINDOW, ArgKind::Request, 0, ServeDrawToWindow},
    {CWM_DRAW_TO_WINDOW_EX, ArgKind::Request, 0, ServeDrawToWindowEx},
    {CWM_VIEW_RECT_TO_PIXELS, ArgKind::Request, 0, ServeViewRectToPixels},
    {CWM_SUSPEND_UNDO_PASS, ArgKind::Value, 0, ServeSuspendUndoPass},
    {CWM_PBOX_ITEM_DATA, ArgKind::PBoxReq, 0, GetSetPBoxCalcInput},
    {CWM_CMD_ENABLE, ArgKind::Value, 0, nullptr},  // served by ProcessOwnMessage
    {CWM_GET_UI_LANGUAGE, ArgKind::None, 0, ServeGetUiLanguage},
    {CWM_SAVE_DRAWING, ArgKind::TextOrNull, 259, ServeSaveDrawing},
    {CWM_VIEW_PATH, ArgKind::PathBuffer, MAX_PATH, ServeViewPath},
    {CWM_READ_SUBDB_ELEMENT, ArgKind::Request, 0, ServeReadSubdbElement},
    {CWM_GET_SUBDB_NUMBER, ArgKind::None, 0, ServeGetSubdbNumber},
    {CWM_VIEW_OPTION, ArgKind::Value, 0, ServeViewOption},
    {CWM_FILE_LINK, ArgKind::Value, 0, ServeFileLink},
    {CWM_INPUT_SCALE, ArgKind::Value, 0, ServeInputScale},
    {CWM_SET_KEEP_ATTR, ArgKind::None, 0, ServeSetKeepAttr},
    {CWM_SET_GROUP_FIND, ArgKind::Value, 0, ServeSetGroupFind},
    {CWM_CLEAR_KEEP_CMD, ArgKind::None, 0, ServeClearKeepCmd},
    {CWM_DIC_FUNCTION, ArgKind::Value, 0, ServeDicFunction},
};

}  // namespace

// Returns the table and its row count; the count comes from the array size, so adding or removing
// a row needs no other change. Several messages share one service: the two marked-draw messages
// and the three loupe toggles. The command-enable row carries no service, because
// ProcessOwnMessage answers that message before any lookup.
const HostMsgEntry* SysCmdEntries(size_t* count)
{
    *count = sizeof kSysCmdEntries / sizeof kSysCmdEntries[0];
    return kSysCmdEntries;
}

void CCadSysCmd::SetFrameWindows(HWND hWndMain, HACCEL hAccel, CMainAccelerator* pKeyTable)
{
    // This object takes its copy first. Each part is a separate CCadCmd, so each gets its own copy
    // of the frame window, accelerator table and key object.
    SetCmdBase(hWndMain, hAccel, pKeyTable);
    m_db.SetCmdBase(hWndMain, hAccel, pKeyTable);
    m_pbox.SetCmdBase(hWndMain, hAccel, pKeyTable);
    m_page.SetCmdBase(hWndMain, hAccel, pKeyTable);
    m_config.SetCmdBase(hWndMain, hAccel, pKeyTable);
    m_wait.SetCmdBase(hWndMain, hAccel, pKeyTable);
}

BOOL CCadSysCmd::ProcessOwnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    // Checked before the table lookup because this message's table row has a null service; the row
    // is therefore never run through RunHostEntry.
    if (uMsg == CWM_CMD_ENABLE) {
        // wParam 1 reads the flag; anything else sets it.
        if (wParam == 1) {
            lResult = m_bEnabled;
        } else {
            // Any lParam is stored as it is, not reduced to 0 or 1. For example, wParam 0 with
            // lParam 5 stores 5 and answers 1, and a later read with wParam 1 answers 5.
            m_bEnabled = static_cast<int>(lParam);
            lResult = 1;
        }
        return TRUE;
    }
    // The table is fetched through SysCmdEntries on every message. A message missing from it
    // returns FALSE, so the parts get their turn.
    size_t count = 0;
    const HostMsgEntry* table = SysCmdEntries(&count);
    const HostMsgEntry* entry = FindHostMsg(table, count, uMsg);
    if (!entry)
        return FALSE;
    // RunHostEntry receives the whole row (argument kind, size and service), and its result
    // becomes the message result.
    lResult = RunHostEntry(*entry, hWnd, wParam, lParam);
    return TRUE;
}

BOOL CCadSysCmd::ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                      LRESULT& lResult, DWORD dwMsgMapID)
{
    // Only map id 0 is served; any other map id returns FALSE here and in every part.
    if (dwMsgMapID != 0)
        return FALSE;
    // A message found in this object's own table is never offered to a part, even if a part also
    // lists it.
    if (ProcessOwnMessage(hWnd, uMsg, wParam, lParam, lResult))
        return TRUE;
    // The || chain stops at the first part that returns true, so the order (wait, database,
    // parameter box, page, settings) decides which part answers. For example, the page part claims
    // every CWM_PAGE message with an in-range sub-function, even one whose request check fails, so
    // the settings part never sees it. When all the parts return false, the frame gets FALSE.
    return m_wait.ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0) ||
           m_db.ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0) ||
           m_pbox.ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0) ||
           m_page.ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0) ||
           m_config.ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0);
}
