/*
 * Serves a module command's wait for the user's next event: `ServeWaitEvent` runs a nested message
 * loop until an event the current mask accepts arrives. It then fills the `CmdWaitRequest` with a
 * point, element, mark, box item or text and returns the event code. Before the wait, the command
 * sets the mask through `ServeWaitClearMask` and `ServeWaitAddMask`. During the wait, window
 * procedures reached by dispatch leave their event in `g_cmdEvent.event`, a typed point in
 * `g_inputPoint`, or DDE text behind `g_ddePending`. The `Wait` class reads these each pass, and
 * each handler either returns a result or clears the event and keeps waiting. The depth counter
 * and saved lock-layer mode let `AbandonCmdWait` undo what waits unwound by a fault left behind.
 */
#include "cmdhost/CmdWait.h"

#include <cstdlib>
#include <cstring>

#include "cmdhost/CmdExecutor.h"
#include "cmdhost/DdeServer.h"
#include "cmdhost/HostInterface.h"
#include "view/ViewGrid.h"
#include "cmdhost/MarkServices.h"
#include "cmdhost/PointSnaps.h"
#include "cmdhost/SnapChain.h"
#include "cmdhost/TempDbService.h"
#include "cmdhost/ElementServices.h"
#include "cmdhost/InterruptWait.h"
#include "core/CadSystem.h"
#include "core/Log.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "panels/MainAccelerator.h"
#include "panels/ToolPanel.h"
#include "pbox/PBoxEdit.h"
#include "pbox/PBoxTable.h"
#include "view/InputPointDlg.h"
#include "view/InputScaleWnd.h"
#include "view/KeyCursor.h"
#include "view/LayerTiles.h"
#include "view/LoupeWnd.h"
#include "view/Redraw.h"
#include "view/ViewInput.h"
#include "view/ViewList.h"
#include "view/ViewScroll.h"

// Cleared by the next `Fetch` that sees it and by `AbandonCmdWait`, so it skips at most one
// `GetMessageA`.
int g_skipNextFetch = 0;

namespace {

// Waits under way (an interrupt command may wait inside a wait) and the lock-layer search mode
// the outermost one found, to be put back when a fault unwinds them.
int s_waitDepth = 0;
// Saved only when the depth goes from 0 to 1, so a nested wait never overwrites the outermost
// wait's value.
int s_outerLockMode = 0;

}  // namespace

// The mask is a bit set that persists across waits, so a command clears it first and then adds
// bits; the call always answers 1.
LRESULT ServeWaitClearMask(HWND, WPARAM, LPARAM)
{
    g_cmdEvent.mask = 0;
    return 1;
}

LRESULT ServeWaitAddMask(HWND, WPARAM, LPARAM lParam)
{
    // Bits accumulate: adding `PEV_GETPOS` and then `PEV_ESC` leaves both set until the next
    // clear.
    g_cmdEvent.mask |= static_cast<INT32>(lParam);
    return 1;
}

bool WaitPreTranslateMessage(HWND hWndMain, MSG* msg)
{
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return false;  // none of the three translates anything else
    CMainAccelerator* keys = reinterpret_cast<CMainAccelerator*>(SendMessageA(hWndMain, CWM_GET_KEY_TABLE, 0, 0));
    CCadSystem& sys = GetCadSystem();
    // A result of 1 means the key table used the message, and -1 means it passes on untranslated
    // with no accelerator tried. Any other result falls through to the accelerator table and then
    // to the MDI system keys.
    const int r = sys.PreTranslateKey(hWndMain, msg, keys);
    if (r == 1)
        return true;
    if (r == -1)
        return false;
    if (keys && keys->GetAccelTable() && sys.TranslateAccel(hWndMain, keys->GetAccelTable(), msg))
        return true;
    HWND client = GetMDIClientWnd();
    return client && TranslateMDISysAccel(client, msg);
}

namespace {

// Labels 333 and 444 of box 0 carry the temporary point's offset.
constexpr int kTempOffsetXItem = 333;
constexpr int kTempOffsetYItem = 444;

// The state of one wait.
class Wait {
public:
    Wait(HWND main, CmdWaitRequest* request) : m_main(main), m_request(request) {}
    LRESULT Run();

private:
    // The mask is read from the global on every test, so a handler that changes it during dispatch
    // takes effect in the same wait.
    UINT32 Mask() const { return static_cast<UINT32>(g_cmdEvent.mask); }
    bool Has(UINT32 bit) const { return (Mask() & bit) != 0; }
    void ErasePreview()
    {
        if (Has(PEV_TRACK))
            UpdateDragPreview(GetActiveView(), 0, 0, 1);
    }
    // Clears the event word, converts the point to input scale and gives the result.
    LRESULT Report(LRESULT result)
    {
        g_keyClick = 0;
        g_cmdEvent.event = 0;
        DrawingToInputPoint(&m_request->pt.x);
        return result;
    }
    // `ReadWaitCursorPoint` always writes the point, while `PlainCursorPoint` keeps the previous
    // point when `GetCursorDrawPoint` fails.
    void CursorPoint() { ReadWaitCursorPoint(&m_request->pt); }
    void PlainCursorPoint()
    {
        double x = m_request->pt.x, y = m_request->pt.y;
        if (GetCursorDrawPoint(&x, &y)) {
            m_request->pt.x = x;
            m_request->pt.y = y;
        }
    }
    bool Fetch(MSG* msg, bool* quit);
    // The handling of one event: a result, or -1 to go on waiting.
    LRESULT OnEvent(UINT32 event);
    LRESULT OnTypedPoint();
    LRESULT OnClick();
    LRESULT OnRightClick();
    LRESULT OnBoxItem();
    LRESULT PickElement(bool keepLockMode);

    HWND m_main;
    CmdWaitRequest* m_request;
    // 255 lets every snap kind through unless a new-version command supplies a nonzero
    // `snapKinds`.
    int m_kinds = 255;
    // Starts off screen so that the first tracked mouse move always counts as a change.
    POINT m_lastScreen = {-32768, -32768};
};

// Handlers answer -1 to keep waiting; any other value, 0 included, ends the wait with that result.
constexpr LRESULT kGoOn = -1;

// One message is fetched unless something is already pending; a quit ends the wait and is
// posted again, so that the main loop still sees it.
bool Wait::Fetch(MSG* msg, bool* quit)
{
    *quit = false;
    // Something already pending must be handled without blocking in `GetMessageA` until the next
    // message; the skip flag is used up here.
    if (g_inputPoint.typed || g_cmdEvent.event || g_ddePending || g_skipNextFetch) {
        g_skipNextFetch = 0;
        return false;
    }
    const BOOL got = GetMessageA(msg, nullptr, 0, 0);
    // A return of 0 means `WM_QUIT` was taken from the queue; posting it again lets the outer loop
    // see it too.
    if (got == 0) {
        PostQuitMessage(static_cast<int>(msg->wParam));
        *quit = true;
        return false;
    }
    if (got == -1) {
        *quit = true;
        return false;
    }
    return true;
}

LRESULT Wait::Run()
{
    g_inputPoint.typed = 0;
    g_cmdEvent.event = 0;
    // Example: an old-version command, or a `snapKinds` of 0, gives 255.
    m_kinds = g_cmdVerNew && m_request->snapKinds ? m_request->snapKinds : 255;
    g_viewScrolled = 0;
    MSG msg;
    for (;;) {
        bool quit = false;
        const bool fetched = Fetch(&msg, &quit);
        if (quit) {
            g_cmdEvent.event = 0;
            return 0;
        }
        // A message is dispatched only when nothing is pending; the dispatch may itself set an
        // event or a typed point, which is handled in this same pass.
        if (!g_inputPoint.typed && !g_cmdEvent.event) {
            if (g_ddePending) {
                // DDE text that arrived without a fetched message becomes the event directly.
                g_cmdEvent.event = PEV_DDEGET;
            } else if (fetched) {
                if (WaitPreTranslateMessage(m_main, &msg))
                    continue;
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
                if (g_ddePending && g_cmdEvent.event == 0)
                    g_cmdEvent.event = PEV_DDEGET;
            }
        }
        // A typed point is handled before any event, and `OnTypedPoint` clears the event word, so
        // an event that arrived with it is dropped.
        if (g_inputPoint.typed) {
            const LRESULT r = OnTypedPoint();
            if (r != kGoOn)
                return r;
            continue;
        }
        // The switch in `OnEvent` matches the whole word exactly, so a word holding two event bits
        // falls to the default case and is cleared.
        const UINT32 event = static_cast<UINT32>(g_cmdEvent.event);
        if (event == 0)
            continue;
        const LRESULT r = OnEvent(event);
        if (r != kGoOn)
            return r;
    }
}

LRESULT Wait::OnTypedPoint()
{
    g_inputPoint.typed = 0;
    if (Has(PEV_TRACK))
        UpdateDragPreview(GetActiveView(), 0, 0, 1);
    // Without `PEV_GETPOS` in the mask, the typed point is discarded and the wait goes on.
    if (!Has(PEV_GETPOS)) {
        g_cmdEvent.event = 0;
        return kGoOn;
    }
    m_request->pt.x = g_inputPoint.x;
    m_request->pt.y = g_inputPoint.y;
    m_request->pt.z = g_inputPoint.z;
    // The rubber band moves to the typed point before the command receives it.
    MoveRubberBand(m_request->pt);
    g_keyClick = 0;
    WriteLog(0, "[◇ event    ] : GETPOS ANY (%g,%g)", m_request->pt.x, m_request->pt.y);
    g_cmdEvent.event = 0;
    return PEV_GETPOS;
}

LRESULT Wait::OnEvent(UINT32 event)
{
    switch (event) {
    // `PEV_END` ends the wait with 0 whatever the mask holds, and it releases the command's view
    // lock.
    case PEV_END:
        ErasePreview();
        UnlockCommandView();
        g_cmdEvent.event = 0;
        return 0;
    // The preview is erased even when `PEV_ESC` is not accepted; the key is then dropped and the
    // wait continues.
    case PEV_ESC:
        ErasePreview();
        if (Has(PEV_ESC)) {
            WriteLog(0, "[◇ event    ] : ESC");
            g_cmdEvent.event = 0;
            return PEV_ESC;
        }
        break;
    // A redraw is passed on only while tracking, so that the command redraws its preview at the
    // current cursor point.
    case PEV_REDRAW:
        if (Has(PEV_TRACK)) {
            CursorPoint();
            g_viewScrolled = 0;
            return Report(PEV_REDRAW);
        }
        break;
    case PEV_MOUSEMOVE:
        if (Has(PEV_TRACK)) {
            POINT screen = {0, 0};
            GetCursorPos(&screen);
            // Example: two moves both at screen (100,200) are reported once. In key-cursor mode,
            // every move is reported.
            if (IsKeyCursorMode() || screen.x != m_lastScreen.x || screen.y != m_lastScreen.y) {
                m_lastScreen = screen;
                UpdateDragPreview(GetActiveView(), 0, 0, 1);
                CursorPoint();
                g_viewScrolled = 0;
                return Report(PEV_REDRAW);
            }
        }
        break;
    // Undo, redo, info, parameter-save and edit-box escape end the wait whatever the mask holds.
    case PEV_UNDO:
        ErasePreview();
        WriteLog(0, "[◇ event    ] : UNDO");
        g_cmdEvent.event = 0;
        return PEV_UNDO;
    case PEV_LDOWN: {
        const LRESULT r = OnClick();
        if (r != kGoOn)
            return r;
        break;
    }
    case PEV_RDOWN: {
        const LRESULT r = OnRightClick();
        if (r != kGoOn)
            return r;
        break;
    }
    case PEV_REDO:
        ErasePreview();
        WriteLog(0, "[◇ event    ] : REDO");
        g_cmdEvent.event = 0;
        return PEV_REDO;
    case PEV_PBOX:
        ErasePreview();
        if (Has(PEV_PBOX))
            return OnBoxItem();
        break;
    case PEV_DDEGET:
        // The pending flag is cleared even when the mask refuses the text, so refused DDE text is
        // dropped.
        g_ddePending = 0;
        if (Has(PEV_DDEGET)) {
            WriteLog(0, "[◇ event    ] : PEV_DDEGET [%s]", g_ddeText);
            // The command receives the address of the global text buffer, not a copy.
            m_request->result = reinterpret_cast<INT_PTR>(g_ddeText);
            g_cmdEvent.event = 0;
            return PEV_DDEGET;
        }
        break;
    case PEV_INFO:
        ErasePreview();
        WriteLog(0, "[◇ event    ] : INFO");
        g_cmdEvent.event = 0;
        return PEV_INFO;
    case PEV_LAYER_PICK:
        if (Has(PEV_LAYER_PICK)) {
            m_request->result = g_layerTilePick.layer;
            m_request->itemId = g_layerTilePick.page;
            g_cmdEvent.event = 0;
            return PEV_LAYER_PICK;
        }
        break;
    case PEV_PARASAVE:
        WriteLog(0, "[◇ event    ] : PEV_PARASAVE");
        g_cmdEvent.event = 0;
        return PEV_PARASAVE;
    case PEV_EBOX_ESC:
        WriteLog(0, "[◇ event    ] : PEV_EBOX_ESC");
        // The command learns which edit was left.
        m_request->itemKind = g_cmdEvent.pboxKind;
        m_request->itemId = g_cmdEvent.pboxId;
        g_cmdEvent.event = 0;
        return PEV_EBOX_ESC;
    case PEV_MIDPOINT:
        // A midpoint is a point: only a command that asks for one gets it.
        if (Has(PEV_GETPOS)) {
            m_request->pt = g_midPoint;
            return Report(PEV_GETPOS);
        }
        break;
    default:
        break;
    }
    // Any event not taken is cleared here so that the next pass does not see it again.
    g_cmdEvent.event = 0;
    return kGoOn;
}

LRESULT Wait::OnBoxItem()
{
    m_request->itemKind = g_cmdEvent.pboxKind;
    m_request->itemId = g_cmdEvent.pboxId;
    m_request->itemValue = g_cmdEvent.pboxValue;
    const int id = g_cmdEvent.pboxId;
    // For the two offset labels in temporary-point mode, the label's text is fetched from the box
    // and read with `atof`; text that is not a number gives 0.
    if (g_cmdEvent.tempPointMode && (id == kTempOffsetXItem || id == kTempOffsetYItem)) {
        char label[kPBoxLabelMaxLength + 1] = {};  // the longest label a box keeps
        PBoxRequest box;
        std::memset(&box, 0, sizeof box);
        box.box = 0;
        box.id = id;
        box.text = label;
        SendMessageA(m_main, CWM_PBOX_GET_LABEL, 0, reinterpret_cast<LPARAM>(&box));
        // Terminates the label even if the box filled the whole buffer.
        label[sizeof label - 1] = '\0';
        (id == kTempOffsetXItem ? g_tempPointOffset.x : g_tempPointOffset.y) = std::atof(label);
    }
    g_cmdEvent.event = 0;
    return PEV_PBOX;
}

LRESULT Wait::OnRightClick()
{
    if (Has(PEV_GETPOS)) {
        // `RMOUSE` 8 takes the cursor point, and 1 takes only a snapped end point. 255 takes the
        // end point if one is found, else the cursor point; any other mode ignores the right
        // click.
        const int mode = g_sysParam.RMOUSE;
        if (mode == 8) {
            PlainCursorPoint();
            return Report(PEV_GETPOS);
        }
        if (mode == 1 || mode == 255) {
            PlainCursorPoint();
            const double p[3] = {m_request->pt.x, m_request->pt.y, m_request->pt.z};
            double out[3] = {0.0, 0.0, 0.0};
            if (SnapEndPoint(p, out, nullptr)) {
                m_request->pt.x = out[0];
                m_request->pt.y = out[1];
                m_request->pt.z = out[2];
                return Report(PEV_GETPOS);
            }
            if (mode == 255)
                return Report(PEV_GETPOS);
        }
        return kGoOn;
    }
    if (Has(PEV_RDOWN)) {
        PlainCursorPoint();
        return Report(PEV_RDOWN);
    }
    return kGoOn;
}

// Picks an element at the cursor into the request's result; the lock-layer search mode is 0 for
// the pick unless it is 1 (or the caller keeps it).
LRESULT Wait::PickElement(bool keepLockMode)
{
    WriteLog(0, "[◇ event    ] : GETELEM -----");
    CursorPoint();
    ElementRecord* element = nullptr;
    const int lockMode = TqGetLockLaySearchMode();
    // Example: with mode 2 and `keepLockMode` false, the pick runs with mode 0 and mode 2 is
    // restored afterwards; mode 1 is left as it is.
    const bool zeroMode = !keepLockMode && lockMode != 1;
    if (zeroMode)
        TqSetLockLaySearchMode(0);
    const int found = PickElementAt(&element, m_request->pt.x, m_request->pt.y);
    if (zeroMode)
        TqSetLockLaySearchMode(lockMode);
    if (!found)
        return kGoOn;
    m_request->result = reinterpret_cast<INT_PTR>(element);
    WriteLog(0, "[◇ event    ] : GETELEM %ld", static_cast<long>(reinterpret_cast<INT_PTR>(element)));
    return Report(PEV_GETELEM);
}

LRESULT Wait::OnClick()
{
    // Clicks are ignored while a box edit is active.
    if (g_pboxEditActive)
        return kGoOn;
    if (Has(PEV_GETPOS_FREE)) {
        WriteLog(0, "[◇ event    ] : PEV_GETPOS_FREE -----");
        double x = m_request->pt.x, y = m_request->pt.y, z = m_request->pt.z;
        // A keyboard click takes the pointer's point with z; a mouse click takes only x and y from
        // the cursor.
        if (g_keyClick ? GetPointerDrawPoint(&x, &y, &z) : GetCursorDrawPoint(&x, &y)) {
            m_request->pt.x = x;
            m_request->pt.y = y;
            m_request->pt.z = z;
        }
        g_cmdEvent.event = 0;
        return PEV_GETPOS_FREE;
    }
    ErasePreview();
    if (Has(PEV_GETPOS)) {
        CursorPoint();
        // When the mask also asks for an element, a hit element wins over a point; on a miss, the
        // point is read again before snapping.
        if (Has(PEV_GETELEM)) {
            const LRESULT r = PickElement(true);
            if (r != kGoOn)
                return r;
            CursorPoint();
        }
        const CmdPoint3 cursor = m_request->pt;
        // If neither the snap chain nor the free point consumes the candidate mark, it is
        // destroyed below.
        ElementMark* mark = MakeCandidateMark();
        const SnapChainOptions options = {m_kinds, g_sysParam.iSnapShowMode > 0, true};
        // With the grid on, the snap chain runs only when `iGridNoDetFlg` is 1.
        if (!g_gridOn || g_sysParam.iGridNoDetFlg == 1) {
            if (RunSnapChain(m_request, cursor, mark, options))
                return PEV_GETPOS;
        }
        // A free point needs `SNAP_FREE` both in the system setting and in this wait's kinds.
        if ((g_sysParam.LMsFg & SNAP_FREE) && (m_kinds & SNAP_FREE))
            return TakeFreePoint(m_request, cursor, mark, options, g_sysParam.TEMPOLDMODE == 0);
        if (mark)
            MZioDestroyMark(mark);
        return kGoOn;
    }
    if (Has(PEV_GETELEM)) {
        const LRESULT r = PickElement(false);
        if (r == kGoOn)
            WriteLog(0, "[◇ event    ] : GETELEM false");
        return r;
    }
    if (Has(PEV_LDOWN)) {
        CursorPoint();
        WriteLog(0, "[◇ event    ] :L DOWN    (%lf %lf)", m_request->pt.x, m_request->pt.y);
        return Report(PEV_LDOWN);
    }
    if (Has(PEV_GETMARKELEM)) {
        ElementMark* mark = nullptr;
        if (GetElementsNearCursor(&mark)) {
            m_request->result = reinterpret_cast<INT_PTR>(mark);
            CursorPoint();
            WriteLog(0, "[◇ event    ] : GETMARKELEM %ld", static_cast<long>(reinterpret_cast<INT_PTR>(mark)));
            return Report(PEV_GETMARKELEM);
        }
        WriteLog(0, "[◇ event    ] : GETMARKELEM false");
    }
    return kGoOn;
}

}  // namespace

// The lock-layer search mode is 1 during a wait whose mask asks for it, and restored whatever
// ends the wait.
LRESULT ServeWaitEvent(HWND hWnd, WPARAM, LPARAM lParam)
{
    CmdWaitRequest* request = reinterpret_cast<CmdWaitRequest*>(lParam);
    const int savedLock = TqGetLockLaySearchMode();
    // Only the outermost wait records the mode that `AbandonCmdWait` restores.
    if (s_waitDepth++ == 0)
        s_outerLockMode = savedLock;
    if (static_cast<UINT32>(g_cmdEvent.mask) & PEV_LOCKLAYER)
        TqSetLockLaySearchMode(1);
    Wait wait(hWnd, request);
    const LRESULT result = wait.Run();
    // Each wait restores the mode it found on entry, so an inner wait hands back the outer wait's
    // mode 1.
    TqSetLockLaySearchMode(savedLock);
    if (s_waitDepth > 0)
        --s_waitDepth;
    return result;
}

void AbandonCmdWait()
{
    // Waits unwound by a fault never decrement the depth, so it is reset here outright after the
    // outermost mode is restored.
    if (s_waitDepth > 0)
        TqSetLockLaySearchMode(s_outerLockMode);
    s_waitDepth = 0;
    g_skipNextFetch = 0;
    ClearTempOverlays();
}
