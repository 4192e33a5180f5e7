/*
 * Serves the page message CWM_PAGE, whose wParam picks one of 29 sub-functions.
 * ProcessWindowMessage indexes the table directly by wParam. It checks the request record for the
 * sub-functions that take one, then calls the service with lParam alone. Any other message, map id
 * or sub-function number is returned as not handled.
 */
#include "cmdhost/CadSysCmdPage.h"

#include "cmdhost/HostInterface.h"
#include "cmdhost/PageServices.h"
#include "cmdhost/RequestCheck.h"

namespace {

// One row of the page table. Its argument kind decides whether lParam must pass the CmdPageRequest
// check before the service runs.
struct PageEntry {
    int function;
    ArgKind kind;   // None, Value or Request (a CmdPageRequest)
    LRESULT (*service)(LPARAM lParam);
};

// Sub-functions 0 to 28, by wParam.
const PageEntry kPageEntries[] = {
    {CWM_PAGE_GET_CURRENT, ArgKind::None, ServePageGetCurrent},
    {CWM_PAGE_SET_CURRENT, ArgKind::Request, ServePageSetCurrent},
    {CWM_PAGE_GET_STATE, ArgKind::Request, ServePageGetState},
    {CWM_PAGE_SET_STATE, ArgKind::Request, ServePageSetState},
    {CWM_PAGE_CHECK, ArgKind::Value, ServePageCheck},
    {CWM_PAGE_ADD, ArgKind::Request, ServePageAdd},
    {CWM_PAGE_GET_LAYER_INFO, ArgKind::Request, ServePageGetLayerInfo},
    {CWM_PAGE_SET_LAYER_INFO, ArgKind::Request, ServePageSetLayerInfo},
    {CWM_PAGE_GET_INFO, ArgKind::Request, ServePageGetInfo},
    {CWM_PAGE_SET_INFO, ArgKind::Request, ServePageSetInfo},
    {CWM_PAGE_MODE_PAGE, ArgKind::None, ServePageModePage},
    {CWM_PAGE_MODE_MODEL, ArgKind::None, ServePageModeModel},
    {CWM_PAGE_MARK_PAGE, ArgKind::Request, ServePageMarkPage},
    {CWM_PAGE_GET_LEVEL, ArgKind::Request, ServePageGetLevel},
    {CWM_PAGE_GET_DOWN_NEXT, ArgKind::Request, ServePageGetDownNext},
    {CWM_PAGE_ZOOM_ELEMENT, ArgKind::Request, ServePageZoomElement},
    {CWM_PAGE_GET_VIEW_MODE, ArgKind::None, ServePageGetViewMode},
    {CWM_PAGE_GET_KIND, ArgKind::Request, ServePageGetKind},
    {CWM_PAGE_GET_TRANSFORM, ArgKind::Request, ServePageGetTransform},
    {CWM_PAGE_SET_TRANSFORM, ArgKind::Request, ServePageSetTransform},
    {CWM_PAGE_GET_VIEW_RECT, ArgKind::Request, ServePageGetViewRect},
    {CWM_PAGE_SET_TRANS_FLAG, ArgKind::Value, ServePageSetTransFlag},
    {CWM_PAGE_FIND_FRAME, ArgKind::Request, ServePageFindFrame},
    {CWM_PAGE_GET_FIELD1, ArgKind::Request, ServePageGetField1},
    {CWM_PAGE_CHECK_VIEW, ArgKind::Value, ServePageCheckView},
    {CWM_PAGE_PARAM_COPY, ArgKind::Request, ServePageParamCopy},
    {CWM_PAGE_ZOOM_RECT, ArgKind::Request, ServePageZoomRect},
    {CWM_PAGE_GET_NEXT, ArgKind::Value, ServePageGetNext},
    {CWM_PAGE_GET_FIELD5, ArgKind::Value, ServePageGetField5},
};

constexpr int kPageFunctions = sizeof kPageEntries / sizeof kPageEntries[0];
// Rows are picked by position, so their order must follow the sub-function numbers and the count
// must stay 29. Adding or dropping a row fails this assertion.
static_assert(kPageFunctions == 29, "CWM_PAGE has sub-functions 0 to 28");

}  // namespace

BOOL CCadSysCmdPage::ProcessWindowMessage(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                          LRESULT& lResult, DWORD dwMsgMapID)
{
    // WPARAM is unsigned, so this one bound check covers every out-of-range value. A wParam of 29
    // or above returns FALSE, and the next part is asked.
    if (dwMsgMapID != 0 || uMsg != CWM_PAGE || wParam >= static_cast<WPARAM>(kPageFunctions))
        return FALSE;
    const PageEntry& entry = kPageEntries[wParam];
    // A request that fails the check is still claimed with result 0, so the settings part never
    // receives it. Rows of kind Value or None pass lParam unchecked; for example, wParam 4 calls
    // ServePageCheck(lParam) directly.
    if (entry.kind == ArgKind::Request && !CheckedRecord<CmdPageRequest>(lParam)) {
        lResult = 0;
        return TRUE;
    }
    lResult = entry.service(lParam);
    return TRUE;
}
