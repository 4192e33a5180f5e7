#include "cmdhost/InterruptInputCmds.h"

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "cmdhost/BasicOperation.h"
#include "cmdhost/CadCmdDisp.h"
#include "cmdhost/CmdExecutor.h"
#include "cmdhost/InterruptCmdRun.h"
#include "core/FrameFlags.h"
#include "view/ViewGrid.h"
#include "cmdhost/InterruptWait.h"
#include "cmdhost/MarkServices.h"
#include "cmdhost/TagServices.h"
#include "cmdhost/ViewServices.h"
#include "core/CadSystem.h"
#include "core/MsgText.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"
#include "dialogs/AttrSettingsDlg.h"
#include "engine/EngineDb.h"
#include "panels/PanelCheckButton.h"
#include "panels/ToolPanel.h"
#include "view/CadStatusBar.h"
#include "view/KeyCursor.h"
#include "view/LayoutView.h"
#include "view/LoupeWnd.h"
#include "view/Redraw.h"
#include "view/ViewInput.h"
#include "view/ViewList.h"

namespace {

// Wait masks of the commands.
constexpr INT32 kMaskClicks = PEV_PBOX | PEV_RDOWN | PEV_LDOWN | PEV_ESC;
constexpr INT32 kMaskLeft = PEV_PBOX | PEV_LDOWN | PEV_ESC;
constexpr INT32 kMaskPoint = PEV_PBOX | PEV_GETPOS | PEV_ESC;
constexpr INT32 kMaskTrack = kMaskPoint | PEV_TRACK;
constexpr INT32 kMaskGroupPick = PEV_GROUPPICK | PEV_PBOX | PEV_GETELEM | PEV_ESC;
constexpr INT32 kMaskLockPick = static_cast<INT32>(PEV_LOCKLAYER | PEV_PBOX | PEV_GETELEM | PEV_ESC);
static_assert(kMaskClicks == 0x2502 && kMaskLeft == 0x2102 && kMaskPoint == 0x2202 && kMaskTrack == 0x2212,
              "interrupt wait masks");
static_assert(kMaskGroupPick == 0x803002 && static_cast<UINT32>(kMaskLockPick) == 0x80003002u,
              "interrupt pick masks");

// Results of the interrupt wait besides the event bits.
constexpr int kWaitEnd = 0;
constexpr int kWaitQuit = 1;

// Tool panel buttons.
constexpr UINT kAttrGetButton = 3408;
constexpr int kGridButton = 3516;
constexpr UINT kMidPointButton = 3999;

constexpr int kRedrawCmd = 1314;

// What one interrupt command keeps while it runs.
struct InterruptContext {
    CmdEvent saved;       // the suspended command's event record
    CmdWaitRequest req;   // this command's own wait request
    CmdPoint3 first;      // first corner or first point
    CmdPoint3 last;       // last cursor point
    int phase;            // 0 no first point, 1 first point taken
    int done;
    int result;           // last wait result
    int (*rubber)(const CmdPoint3&, int);
    HWND rubberView;
    int attrChanged;
    // Put back at the finish: the flag of an interrupt command this one runs inside, and the
    // view lock of the suspended command.
    int outerActive;
    int viewLocked;
    HWND lockedView;
};

// The running command's context (the innermost one while a window selection runs inside
// another interrupt command).
InterruptContext* s_ctx = nullptr;
SearchFilter s_filter = {};

HWND Main() { return GetMainWnd(); }
bool English() { return g_sysParam.LANGUAGE != 0; }
bool MaskHas(INT32 bit) { return (static_cast<UINT32>(g_cmdEvent.mask) & static_cast<UINT32>(bit)) != 0; }

void StatusText(WPARAM kind, const char* text) {
    if (HWND bar = GetStatusBarWnd()) SendMessageA(bar, CWM_STATUS_TEXT, kind, reinterpret_cast<LPARAM>(text));
}
void ClearStatusTexts() {
    StatusText(kStatusMessage, "");
    StatusText(kStatusPrompt, "");
}
void SendToBar(UINT msg) {
    if (HWND bar = GetStatusBarWnd()) SendMessageA(bar, msg, 0, 0);
}
void SendToMain(UINT msg) { SendMessageA(Main(), msg, 0, 0); }

// The suspended command's drag preview is taken off the screen.
void ErasePreview() {
    HWND view = GetActiveView();
    if (view && MaskHas(PEV_TRACK)) UpdateDragPreview(view, 0, 0, PREVIEW_ERASE);
}

// Another interactive interrupt command runs: it is ended and this one is posted again to
// start once it has gone. True when this run is over.
bool EndRunningAndRepost(int id, LPARAM lParam) {
    if (!g_interruptActive) return false;
    ClearStatusTexts();
    SendToMain(CWM_CMD_ABORT);
    PostMessageA(Main(), WM_COMMAND, id, lParam);
    return true;
}

// Sets filter words (0 = the kind) and hands the record to the search.
void SetFilterWords(std::initializer_list<std::pair<int, UINT32>> words) {
    UINT32 w[sizeof(SearchFilter) / sizeof(UINT32)];
    memcpy(w, &s_filter, sizeof w);
    for (const auto& p : words) w[p.first] = p.second;
    memcpy(&s_filter, w, sizeof w);
    SetSearchFilter(0, &s_filter);
}

// One run of an interactive interrupt command: the saved event record, the prompt bar taken
// over, the wait, and the finish that puts everything back.
class InterruptRun {
public:
    InterruptRun() : m_outer(s_ctx) {
        memset(&c, 0, sizeof c);
        s_ctx = &c;
    }
    ~InterruptRun() {
        s_ctx = m_outer;
        // A quit fetched by the wait was consumed there: the program still has to end.
        if (m_quit) PostQuitMessage(GetInterruptQuitCode());
    }
    InterruptRun(const InterruptRun&) = delete;
    InterruptRun& operator=(const InterruptRun&) = delete;

    void Begin(const char* message, const char* prompt, INT32 mask) {
        c.saved = g_cmdEvent;
        c.outerActive = g_interruptActive;
        c.viewLocked = g_viewInput.viewLocked;
        c.lockedView = g_viewInput.lockedView;
        SendToBar(CWM_STATUS_SAVE);
        StatusText(kStatusMessage, message);
        StatusText(kStatusPrompt, prompt);
        g_cmdEvent.mask = mask;
        c.done = 0;
        g_interruptActive = 1;
    }

    // One event. A box event ends the command and is kept for the suspended command; a
    // fetched quit ends it too.
    int Wait() {
        c.result = SendInterruptWait(0, &c.req);
        if (c.result == PEV_PBOX) {
            // The suspended command keeps its own mask: only the box event goes on to it.
            c.saved.event = g_cmdEvent.event;
            c.saved.pboxKind = g_cmdEvent.pboxKind;
            c.saved.pboxId = g_cmdEvent.pboxId;
            c.saved.pboxValue = g_cmdEvent.pboxValue;
            c.done = 1;
        } else if (c.result == kWaitQuit) {
            m_quit = true;
            c.done = 1;
        }
        return c.result;
    }
    bool Over() const { return c.result == kWaitEnd || c.done; }

    // Waits until the command is over or Esc, handing every other result to onEvent;
    // onEvent answers false when the command is done.
    template <class OnEvent>
    void WaitEach(OnEvent onEvent) {
        for (;;) {
            const int r = Wait();
            if (Over() || r == PEV_ESC || !onEvent(r)) return;
        }
    }

    void SetMask(INT32 mask) { g_cmdEvent.mask = mask; }

    // The flag goes back to what it was, the view lock of the suspended command too.
    void EndActive(bool unlock) {
        g_interruptActive = c.outerActive;
        if (unlock) SendToMain(CWM_UNLOCK_VIEW);
        if (c.viewLocked && c.lockedView && IsWindow(c.lockedView)) {
            g_viewInput.viewLocked = 1;
            g_viewInput.lockedView = c.lockedView;
        }
    }
    void RestoreStatus() { SendToBar(CWM_STATUS_RESTORE); }
    // The suspended command's record; only a box event that ended this command stays pending.
    void RestoreEvent() {
        g_cmdEvent = c.saved;
        if (c.saved.event != PEV_PBOX) g_cmdEvent.event = 0;
    }
    void Finish(bool unlock) {
        EndActive(unlock);
        RestoreStatus();
        RestoreEvent();
    }

    InterruptContext c;

private:
    InterruptContext* m_outer;
    bool m_quit = false;
};

// A command that ends a running one (and is posted again) or finds no active view does not start.
bool CannotStart(int id, LPARAM lParam = 0) { return EndRunningAndRepost(id, lParam) || !GetActiveView(); }

// Cursor moves and redraws of the box zoom and the window selection while the rectangle
// follows the cursor; true when the result was one of them.
bool FollowRubber(InterruptContext& c, int r) {
    if (!MaskHas(PEV_TRACK)) return false;
    if (r == PEV_TRACK) {
        c.rubberView = GetActiveView();
        c.rubber(c.req.pt, 0);
        c.last = c.req.pt;
        return true;
    }
    if (r == PEV_REDRAW) {
        c.rubber(c.req.pt, 0);
        c.last = c.req.pt;
        return true;
    }
    return false;
}

// The first corner of a box: the view is locked so that the second comes from it too.
void TakeFirstCorner(InterruptRun& run) {
    InterruptContext& c = run.c;
    c.last = c.req.pt;
    c.rubberView = GetActiveView();
    SendToMain(CWM_LOCK_VIEW);
    run.SetMask(kMaskTrack);
    c.first = c.req.pt;
    c.phase = 1;
}

// ---- zoom, pan, loupe ----

// A view command of clicks: the preview goes, the texts show, every event but Esc goes to
// onClick (after onBegin when given) until Esc or the end, then everything is put back.
template <class OnClick>
int RunViewClicks(int id, const char* message, const char* prompt, INT32 mask, OnClick onClick,
                  void (*onBegin)() = nullptr) {
    if (CannotStart(id)) return 1;
    ErasePreview();
    InterruptRun run;
    run.Begin(message, prompt, mask);
    if (onBegin) onBegin();
    run.WaitEach([&onClick](int r) {
        onClick(r);
        return true;
    });
    run.Finish(false);
    return 1;
}

int RunZoom() {
    return RunViewClicks(1205, GetMsgText(4000), GetMsgText(4001), kMaskClicks, [](int r) {
        if (r == PEV_LDOWN) ZoomInView(0, 0.0);
        else if (r == PEV_RDOWN) ZoomOutView(0, 0.0);
    });
}

int RunPan() {
    return RunViewClicks(1206, GetMsgText(4002), GetMsgText(4003), kMaskLeft, [](int r) {
        if (r == PEV_LDOWN) PanView(0);
    });
}

int RunLoupe() {
    const bool english = English();
    return RunViewClicks(
        1300, english ? "Roupe" : "ルーペ", english ? "Please order a center point. " : "中心の位置を指定してください",
        kMaskClicks,
        [](int r) {
            if (r == PEV_LDOWN) SetLoupeWindow(3);
        },
        [] { SetLoupeWindow(0); });
}

// ---- grid centre ----

int RunGridCentre() {
    if (CannotStart(1350)) return 1;
    InterruptRun run;
    if (English()) run.Begin("Grid", "A grid center point is instructed. (ESC=Cancel)", kMaskPoint);
    else run.Begin("グリッド", "グリッド中心点を指示(ESC=取消)", kMaskPoint);
    run.WaitEach([&run](int r) {
        if (r != PEV_GETPOS) return true;
        g_gridOrigin = GridOrigin{run.c.req.pt.x, run.c.req.pt.y};
        HWND panel = GetToolPanelWnd();
        if (HWND button = panel ? GetDlgItem(panel, kGridButton) : nullptr) {
            SetCheckButtonOn(button, 1);
            RepaintWindow(button);
        }
        g_gridOn = 1;
        InvalidateDrawingViews(GetActiveView());
        return false;
    });
    run.Finish(false);
    return 1;
}

// ---- zoom by box ----

int RunBoxZoom(LPARAM lParam) {
    if (CannotStart(1210, lParam)) return 1;
    ErasePreview();
    InterruptRun run;
    InterruptContext& c = run.c;
    run.Begin(GetMsgText(4004), GetMsgText(4005), kMaskPoint);
    c.rubber = DrawRubberRectangle;
    c.phase = 0;
    const int snapShowMode = g_sysParam.iSnapShowMode;
    if (g_sysParam.bCurModeChk) {
        g_interruptFreePoint = 1;
        g_sysParam.iSnapShowMode = 0;
    }
    for (;;) {
        const int r = run.Wait();
        if (r == PEV_PBOX && MaskHas(PEV_TRACK)) c.rubber(c.req.pt, 0);
        if (run.Over()) break;
        if (FollowRubber(c, r)) continue;
        if (r == PEV_GETPOS && c.phase == 0) {
            TakeFirstCorner(run);
            StatusText(kStatusPrompt, GetMsgText(4006));
        } else if (r == PEV_GETPOS) {
            SendToMain(CWM_UNLOCK_VIEW);
            run.SetMask(kMaskPoint);
            c.phase = 0;
            // The zoom resets the prompt bar: the command's texts are shown again after it.
            ZoomViewToBox(c.first, c.req.pt);
            StatusText(kStatusMessage, GetMsgText(4004));
            StatusText(kStatusPrompt, GetMsgText(4005));
            if (g_sysParam.WAKUDSPMODE != 0 || lParam == 1) break;
        } else if (r == PEV_ESC && c.phase == 1) {
            SendToMain(CWM_UNLOCK_VIEW);
            run.SetMask(kMaskPoint);
            StatusText(kStatusPrompt, GetMsgText(4005));
            c.phase = 0;
        } else if (r == PEV_ESC) {
            break;
        } else if (MaskHas(PEV_TRACK)) {
            c.rubber(c.last, 0);
        }
    }
    g_sysParam.iSnapShowMode = snapShowMode;
    g_interruptFreePoint = 0;
    run.Finish(true);
    RepaintWindow(g_layoutViewWnd);
    UpdateDragPreview(GetActiveView(), 0, 0, PREVIEW_DISCARD);
    if (!IsKeyCursorMode()) SendMessageA(Main(), WM_COMMAND, kRedrawCmd, 0);
    return 1;
}

// ---- window selection into the placement selection ----

void EmptySelection() {
    ElementMark* mark = static_cast<ElementMark*>(g_placementMark);
    if (!mark) return;
    SetMarkDisplayFlag(0, mark);
    DrawMarkInViews(0, kOwnColors, mark);
    DestroyMark(mark);
    g_placementMark = nullptr;
}

// The elements inside the box of the first corner and the point join the selection.
void SelectBox(InterruptContext& c) {
    const CmdPoint3& a = c.first;
    const CmdPoint3& b = c.req.pt;
    const double box[4] = {a.x < b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.x > b.x ? a.x : b.x,
                           a.y < b.y ? a.y : b.y};
    SetFilterWords({{0, 1}, {1, 0x87FFF}, {2, 0xFFFFFFFFu}, {4, 0xFFFFFF}});
    ElementMark* found = GetElementsInRect(box);
    g_viewsDirty = 1;
    if (found && GetMarkNum(found) > 0) {
        if (!g_placementMark) g_placementMark = CreateMark(GetViewDb(GetActiveView()));
        ElementMark* selection = static_cast<ElementMark*>(g_placementMark);
        if (selection) {
            for (ElementRecord* e = GetNextMark(found, nullptr); e; e = GetNextMark(found, e)) SetMark(selection, e);
            SetMarkDisplayFlag(1, selection);
        }
        DrawMarkInViews(0, 2, found);
    }
    if (found) DestroyMark(found);
    if (!g_placementMark) SendToMain(CWM_UNLOCK_VIEW);
}

int RunWindowSelection() {
    // Inside another interrupt command this one runs nested and gives its flag back.
    if (g_interruptActive) ClearStatusTexts();
    if (!GetActiveView()) return 1;
    EmptySelection();
    InterruptRun run;
    InterruptContext& c = run.c;
    run.Begin("", GetMsgText(5000), kMaskPoint);
    c.rubber = DrawRubberRectangle;
    c.phase = 0;
    for (;;) {
        const int r = run.Wait();
        if (r == PEV_PBOX && MaskHas(PEV_TRACK)) c.rubber(c.req.pt, 0);
        if (run.Over()) break;
        if (FollowRubber(c, r)) continue;
        if (r == PEV_GETPOS && c.phase == 0) {
            TakeFirstCorner(run);
        } else if (r == PEV_GETPOS) {
            run.SetMask(kMaskPoint);
            c.phase = 0;
            SelectBox(c);
        } else if (r == PEV_ESC && c.phase == 1) {
            run.SetMask(kMaskPoint);
            c.phase = 0;
        } else if (r == PEV_ESC) {
            // Esc before a first corner empties the selection; the command waits on.
            EmptySelection();
            SendToMain(CWM_UNLOCK_VIEW);
        } else if (MaskHas(PEV_TRACK)) {
            c.rubber(c.last, 0);
        }
    }
    // The selection stays for the suspended command, shown plain again; the executor
    // releases it after that command.
    if (ElementMark* selection = static_cast<ElementMark*>(g_placementMark)) {
        SetMarkDisplayFlag(0, selection);
        DrawMarkInViews(0, kOwnColors, selection);
    }
    run.Finish(true);
    UpdateDragPreview(GetActiveView(), 0, 0, PREVIEW_DISCARD);
    return 1;
}

// ---- attribute get ----

// The picked element's attributes become the active view's current ones; false when the
// pick-up refuses them.
bool TakeAttributes(HWND view, const ElementRecord* e) {
    PDBINFO* r = GetViewInfo(view);
    if (!r) return false;
    const int type = e->type;
    if (type < ELT_LINE || type > ELT_ELLIPTIC_ARC) return false;
    double scale = 1.0;
    if (type == ELT_TEXT) {
        auto info = std::make_unique<PageInfo>();
        if (r->pDb && MZioGetDBInfo(info.get(), r->pDb)) scale = info->drawing.scale;
    }
    int setLayer = 0;
    if (!PickUpElementAttr(e, &setLayer)) return false;
    if (setLayer == 1) GetCadSystem().SetCurrentLayer(e->page, e->layer);
    const StyledHead& s = e->style;
    switch (type) {
    case ELT_LINE:
    case ELT_ARC:
    case ELT_ELLIPTIC_ARC:
        r->defColor = s.color;
        r->defLineType = s.lineType;
        r->defAttr[0] = s.lineWidth;
        r->defAttr[1] = s.lineEndStart;
        r->defAttr[2] = s.lineEndEnd;
        break;
    case ELT_POINT:
        if (s.color > 0) r->defColor = s.color;
        break;
    case ELT_CIRCLE:
    case ELT_ELLIPSE:
        r->defColor = s.color;
        r->defLineType = s.lineType;
        r->defAttr[0] = s.lineWidth;
        break;
    case ELT_TEXT:
        r->defColor = e->text.color;
        r->text.color = e->text.color;
        r->text.height = e->text.height * scale;
        r->text.widthRatio = e->text.aspect;
        r->text.spacing = e->text.spacing * scale;
        CopyTextBounded(r->text.fontName,
                        std::string(e->text.fontName, strnlen(e->text.fontName, sizeof e->text.fontName)));
        break;
    default:
        break;
    }
    NotifyAttrChanged();
    return true;
}

int RunAttributeGet() {
    if (g_interruptActive) {
        ClearStatusTexts();
        SendToMain(CWM_CMD_ABORT);
        SendToolPanelCommand(kAttrGetButton);
        return 1;
    }
    HWND view = GetActiveView();
    if (!view) {
        SendToolPanelCommand(kAttrGetButton);
        return 1;
    }
    ErasePreview();
    SearchFilter previous = {};
    GetSearchFilter(0, &previous);
    InterruptRun run;
    InterruptContext& c = run.c;
    if (English())
        run.Begin("Attr GET", "Please select the element to want to acquire the attribute. ( ESC=Cancel )",
                  kMaskGroupPick);
    else
        run.Begin("属性GET", "属性を取得したい要素を選択してください( ESC=取消 )", kMaskGroupPick);
    SetFilterWords({{0, 3}, {1, 0x7F}, {2, 0xFFFFFFFFu}, {4, 0xFFFFFF}});
    c.attrChanged = 0;
    bool firstWait = true;
    for (;;) {
        // Bare points cannot be picked in the first wait.
        const int skip = g_pickSkipBarePoints;
        if (firstWait) g_pickSkipBarePoints |= 1;
        const int r = run.Wait();
        if (firstWait) g_pickSkipBarePoints = skip;
        firstWait = false;
        if (run.Over()) break;
        if (r == PEV_GETELEM) {
            c.attrChanged = 1;
            if (ElementRecord* e = reinterpret_cast<ElementRecord*>(c.req.result)) TakeAttributes(GetActiveView(), e);
            break;
        }
        if (r == PEV_ESC) break;
    }
    SetSearchFilter(0, &previous);
    run.RestoreStatus();
    run.RestoreEvent();
    run.EndActive(false);
    if (c.attrChanged == 1) g_cmdEvent.event = PEV_INFO;
    SendToolPanelCommand(kAttrGetButton);
    return 1;
}

// ---- two-point midpoint ----

int RunMidPoint() {
    // Releasing the panel's button ends a running midpoint input.
    if (g_sysParam.iSnap2TenkanMode == 1 && !IsToolPanelButtonDown()) {
        ClearStatusTexts();
        SendToMain(CWM_CMD_ABORT);
        return 1;
    }
    if (EndRunningAndRepost(1332, 0)) return 1;
    if (!GetActiveView()) {
        SendToolPanelCommand(kMidPointButton);
        return 1;
    }
    ErasePreview();
    InterruptRun run;
    InterruptContext& c = run.c;
    run.Begin(English() ? "MidPoint" : "２点間", GetMsgText(4005), kMaskPoint);
    c.phase = 0;
    MZioSerchSetGrpFind(1);
    bool found = false;
    for (;;) {
        const int r = run.Wait();
        if (run.Over()) break;
        if (r == PEV_GETPOS && c.phase == 0) {
            c.first = c.req.pt;
            SendToMain(CWM_ACTIVATE_VIEW);
            SendToMain(CWM_LOCK_VIEW);
            StatusText(kStatusPrompt, GetMsgText(4006));
            c.phase = 1;
        } else if (r == PEV_GETPOS) {
            SendToMain(CWM_UNLOCK_VIEW);
            StatusText(kStatusPrompt, GetMsgText(4005));
            g_midPoint = CmdPoint3{(c.first.x + c.req.pt.x) * 0.5, (c.first.y + c.req.pt.y) * 0.5, 0.0};
            c.phase = 0;
            found = true;
            break;
        } else if (r == PEV_ESC && c.phase == 1) {
            SendToMain(CWM_UNLOCK_VIEW);
            run.SetMask(kMaskPoint);
            StatusText(kStatusPrompt, GetMsgText(4005));
            c.phase = 0;
        } else if (r == PEV_ESC) {
            break;
        }
    }
    run.Finish(c.phase == 1);
    if (found) g_cmdEvent.event = PEV_MIDPOINT;
    RepaintWindow(g_layoutViewWnd);
    UpdateDragPreview(GetActiveView(), 0, 0, PREVIEW_DISCARD);
    if (found && g_sysParam.iSnap2TenkanMode == 1)
        PostMessageA(Main(), WM_COMMAND, 1332, 0);
    else
        SendToolPanelCommand(kMidPointButton);
    return 1;
}

// ---- erase elements ----

void EraseElement(ElementRecord* e) {
    ElementMark* linked = ReadLinkForInterrupt(nullptr, nullptr);
    const bool tagged = linked && ChkMark(linked, e);
    if (!tagged) {
        DeleteElementForInterrupt(e, 1);
        if (HWND view = GetActiveView()) {
            InvalidateRect(view, nullptr, FALSE);
            UpdateWindow(view);
        }
    } else if (CadMessageBox(Main(), "連携情報が含まれている要素を削除しようとしています。\n本当に削除してよろしいですか？",
                             "Delete Check", MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
        DeleteElementForInterrupt(e, 1);
    }
    if (linked) DestroyMark(linked);
}

int RunErase() {
    if (g_interruptActive) {
        ClearStatusTexts();
        SendToMain(CWM_CMD_ABORT);
        return 1;
    }
    if (!GetActiveView()) return 1;
    ErasePreview();
    SearchFilter previous = {};
    GetSearchFilter(0, &previous);
    InterruptRun run;
    run.Begin("要素消去", "消去する要素を指定してください。(ESC=取消)", kMaskLockPick);
    SetFilterWords({{0, 0x13}, {1, 0x87FFF}, {2, 0xFFFFFFFFu}, {3, 0xFFFF}, {4, 0xFFFFFF}, {5, 0xFF}, {6, 0xFF}});
    run.WaitEach([&run](int r) {
        if (r == PEV_GETELEM)
            if (ElementRecord* e = reinterpret_cast<ElementRecord*>(run.c.req.result)) EraseElement(e);
        return true;
    });
    SetSearchFilter(0, &previous);
    run.RestoreStatus();
    run.RestoreEvent();
    run.EndActive(false);
    return 1;
}

}  // namespace

int DrawRubberRectangle(const CmdPoint3& point, int) {
    InterruptContext* c = s_ctx;
    if (!c) return 1;
    const double x1 = c->first.x, y1 = c->first.y, x2 = point.x, y2 = point.y;
    const double sides[4][4] = {{x1, y1, x1, y2}, {x1, y2, x2, y2}, {x2, y2, x2, y1}, {x2, y1, x1, y1}};
    HWND main = Main();
    for (int i = 0; i < 4; ++i) {
        ElementRecord line;
        memset(static_cast<void*>(&line), 0, sizeof line);
        line.type = ELT_LINE;
        line.line.s.color = 3;
        line.line.x1 = sides[i][0];
        line.line.y1 = sides[i][1];
        line.line.x2 = sides[i][2];
        line.line.y2 = sides[i][3];
        CmdRequest add = {};
        add.hView = c->rubberView;
        add.nMode = i;
        add.pMember = reinterpret_cast<INT_PTR>(&line);
        SendMessageA(main, CWM_PREVIEW_ADD, 0, reinterpret_cast<LPARAM>(&add));
    }
    CmdRequest draw = {};
    draw.hView = c->rubberView;
    draw.nMode = 4;
    SendMessageA(main, CWM_PREVIEW_DRAW, 0, reinterpret_cast<LPARAM>(&draw));
    return 1;
}

SearchFilter& InterruptSearchFilter() { return s_filter; }

int RunInputInterruptCmd(HWND, LPARAM lParam, int id) {
    switch (id) {
    case 1205: return RunZoom();
    case 1206: return RunPan();
    case 1210: return RunBoxZoom(lParam);
    case 1235: return RunWindowSelection();
    case 1300: return RunLoupe();
    case 1304: return RunAttributeGet();
    case 1332: return RunMidPoint();
    case 1336: return RunErase();
    case 1350: return RunGridCentre();
    default: return 0;
    }
}
