/*
 * Hosts one drawing view in an MDI child frame, with scroll and zoom buttons along its four edges,
 * and runs the frame's close sequence. OnCreate makes eight arrow buttons and twelve text buttons,
 * then the view. UpdateLayout stretches the view over the whole client area and lays the buttons
 * on top, on the edges chosen by m_edgeBits while m_edgeEnabled is set. Button commands only post
 * scroll or zoom messages to the view. OnClose aborts the running command, retrying by re-posting
 * itself, asks to save through NeedsSavePrompt and AskAndSave, then detaches the view; the globals
 * below carry this state across frames and retries.
 */
#include "view/CadwinFrame.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "cmdhost/CadAppCmd.h"
#include "cmdhost/CmdExecutor.h"
#include "cmdhost/HostInterface.h"
#include "cmdhost/ElementServices.h"
#include "cmdhost/ViewServices.h"
#include "core/FrameFlags.h"
#include "core/AppInstance.h"
#include "core/CadSystem.h"
#include "core/MainFrame.h"
#include "core/MsgText.h"
#include "core/SysParam.h"
#include "document/SaveDrawing.h"
#include "engine/EngineDb.h"
#include "panels/ToolPanel.h"
#include "view/InputScaleWnd.h"
#include "view/Redraw.h"
#include "view/ViewInput.h"

// Drawings already asked about during a close-all, one row per drawing id, so a drawing shown in
// several frames is asked once.
SavePromptRow g_savePromptTable[kSavePromptRows] = {};
// Views of closed frames, filled in order by RememberClosedView and emptied by CancelClose.
HWND g_closedViews[kClosedViews] = {};
int g_sessionEnding = 0;
int g_closingByCommand = 0;
// Counts re-posted closes while a command keeps running; reset once a close passes that check or
// gives up.
int g_closeRetryCount = 0;

namespace {

constexpr UINT kFrameResourceId = 129;
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr int kTextButtonSize = 48;
// The three text buttons of an edge, 3 × 48 = 144 pixels, fill this middle span; the two arrow
// buttons share the rest.
constexpr int kMiddleSpan = 144;

struct TextButtonDef {
    int firstIndex;
    int id;
    const char* caption;
};
// Per edge, in the order of creation: zoom in, standard view, zoom out.
constexpr TextButtonDef kTextButtons[] = {
    {CCadwinFrame::kZoomIn, kCmdZoomIn, "拡大"},
    {CCadwinFrame::kStandard, kCmdStandardView, "基準"},
    {CCadwinFrame::kZoomOut, kCmdZoomOut, "縮小"},
};

// Arrow colours from the button colour settings: face, then arrow colour.
void ArrowColors(int kind, COLORREF* face, COLORREF* text) {
    // Colour settings come in pairs, face then arrow: entries 4 and 5 for up, 6 and 7 for down, 8
    // and 9 for left and right alike.
    const int base = kind == kSbArrowUp ? 4 : kind == kSbArrowDown ? 6 : 8;
    *face = g_sysParam.BtnColors[base];
    *text = g_sysParam.BtnColors[base + 1];
}

std::string LoadResourceText(UINT id, const char* fallback) {
    char buf[256] = {};
    if (LoadStringA(g_hInstance, id, buf, sizeof buf) > 0) return buf;
    return fallback;
}

void ClearSavePromptTable() {
    for (SavePromptRow& row : g_savePromptTable) {
        row.used = 0;
        row.drawingId = 0;
        row.path[0] = '\0';
    }
}

void RememberClosedView(HWND view) {
    for (HWND& slot : g_closedViews) {
        if (!slot) {
            // The view goes into the first empty slot; with every slot taken it is not recorded.
            slot = view;
            return;
        }
    }
}

// Runs the close hook: the module that command 4041 names, with the frame window.
void RunCloseHook(HWND frame) {
    char line[MAX_PATH] = {};
    if (!GetCmdLine(4041, line, sizeof line) || !line[0]) return;
    HMODULE module = LoadLibraryA(line);
    if (!module) return;
    using StartCmdFn = int(WINAPI*)(HWND, LPSTR);
    auto start = reinterpret_cast<StartCmdFn>(GetProcAddress(module, "StartCmd"));
    if (start) {
        char arg[32];
        // The frame handle is passed to StartCmd as decimal text, along with the main window
        // handle.
        snprintf(arg, sizeof arg, "%ld", static_cast<long>(reinterpret_cast<INT_PTR>(frame)));
        start(GetMainWnd(), arg);
    }
    // The module is freed as soon as StartCmd returns, so the hook has to finish its work inside
    // that call.
    FreeLibrary(module);
}

}  // namespace

// Returns 1 when closing this view must ask to save. Outside a close-all, nothing is asked when
// CountDrawingViews reports more than one view; an unmodified drawing is never asked.
int NeedsSavePrompt(HWND view) {
    PDBINFO* r = GetViewInfo(view);
    if (!r || !r->pDb) return 0;
    if (!g_closeAllActive && CountDrawingViews(view) > 1) return 0;
    if (!r->modified) return 0;
    if (!g_closeAllActive) return 1;
    // During a close-all each drawing id is asked once: one already in the table gives 0, a new
    // one is entered with its path.
    for (SavePromptRow& row : g_savePromptTable)
        if (row.used && row.drawingId == r->drawingId) return 0;
    for (SavePromptRow& row : g_savePromptTable) {
        if (row.used) continue;
        row.used = 1;
        row.drawingId = r->drawingId;
        lstrcpynA(row.path, r->path, sizeof row.path);
        return 1;
    }
    // With the table full the drawing is still asked, only not remembered.
    return 1;
}

// The view works on this frame's database member, so it must not be used once the frame is gone.
CCadwinFrame::CCadwinFrame() { m_view.m_pDatabase = &m_database; }

CCadwinFrame::~CCadwinFrame() = default;

int CCadwinFrame::ButtonEdge(int index) {
    if (index < kUp) {
        static const int edges[4] = {kEdgeTop, kEdgeBottom, kEdgeLeft, kEdgeRight};
        // Below kUp the edge is index % 4 in the order top, bottom, left, right, matching the edge
        // number OnCreate adds to each text button's base index.
        return edges[index % 4];
    }
    if (index < kDown) return kEdgeTop;
    if (index < kLeft) return kEdgeBottom;
    if (index < kRight) return kEdgeLeft;
    return kEdgeRight;
}

HICON CCadwinFrame::GetClassIcon() const { return LoadIconA(g_hInstance, MAKEINTRESOURCEA(kFrameResourceId)); }

// The frame deletes itself after its last message, so it must be allocated with new and not
// touched afterwards.
void CCadwinFrame::OnFinalMessage(HWND) { delete this; }

HWND CCadwinFrame::CreateEx(HWND mdiClient, const RECT* rect, const char* caption, DWORD style, DWORD exStyle,
                            void* param) {
    // An empty caption falls back to the resource string, then to a built-in default; the title is
    // cut to 255 bytes.
    std::string title = caption && *caption ? caption : LoadResourceText(kFrameResourceId, "ドキュメント");
    if (title.size() > 255) title.resize(255);
    HWND h = Create(mdiClient, rect, title.c_str(), style, exStyle, kFrameResourceId, param);
    if (h) {
        // Accelerators are loaded only for a created window; PreTranslateMessage translates only
        // while m_hAccel is set.
        m_accel.Load(kKeyFileName);
        m_hAccel = m_accel.GetAccelTable();
    }
    return h;
}

HWND CCadwinFrame::Create(HWND mdiClient, const RECT* rect, const char* caption, DWORD style, DWORD exStyle,
                          UINT menuId, void* param) {
    if (menuId) {
        m_hMenu = GetCadSystem().m_mainMenu.GetMenu();
        // The menu is borrowed from the main menu; OnDestroy drops the handle rather than
        // destroying it.
        m_hWindowMenu = FindWindowMenu(m_hMenu, 2, nullptr);
    }
    BOOL maximized = FALSE;
    // WM_MDIGETACTIVE reports through lParam whether the active child is maximized; with no active
    // child, the state remembered at the last creation or close is used.
    HWND active = reinterpret_cast<HWND>(::SendMessageA(mdiClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized)));
    if (active) GetCadSystem().m_bMDIMaximized = maximized != FALSE;
    else maximized = GetCadSystem().m_bMDIMaximized ? TRUE : FALSE;
    // Redraw is suspended so the new window is never shown restored before WM_MDIMAXIMIZE; it is
    // turned back on and everything repainted afterwards.
    if (maximized) ::SendMessageA(mdiClient, WM_SETREDRAW, FALSE, 0);
    if (!style) style = kChildStyle | WS_OVERLAPPEDWINDOW;
    HWND h = CreateInClient(mdiClient, rect, caption, style, exStyle, param);
    if (maximized) {
        if (h) ::SendMessageA(mdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(h), 0);
        ::SendMessageA(mdiClient, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(mdiClient, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        HWND main = GetParent(mdiClient);
        if (main) SetFocus(main);
    } else if (h && ::IsWindowVisible(h)) {
        HWND focus = GetFocus();
        // A visible restored window takes focus unless focus is already in it or in one of its
        // children.
        if (focus != h && !IsChild(h, focus)) SetFocus(h);
    }
    return h;
}

BOOL CCadwinFrame::PreTranslateMessage(MSG* msg) {
    return m_hAccel && TranslateAcceleratorA(m_hWnd, m_hAccel, msg) ? TRUE : FALSE;
}

// --- messages ------------------------------------------------------------------

LRESULT CCadwinFrame::OnCreate(UINT, WPARAM, LPARAM, BOOL& handled) {
    static const int arrowKinds[4] = {kSbArrowUp, kSbArrowDown, kSbArrowLeft, kSbArrowRight};
    static const int arrowFirst[4] = {kUp, kDown, kLeft, kRight};
    const RECT none = {0, 0, 0, 0};
    // Two passes give each arrow kind two buttons, at arrowFirst + 0 and + 1, both sending
    // kCmdScrollUp + a.
    for (int pass = 0; pass < 2; ++pass) {
        for (int a = 0; a < 4; ++a) {
            CCadwinScrollButton& b = m_buttons[arrowFirst[a] + pass];
            COLORREF face, text;
            ArrowColors(arrowKinds[a], &face, &text);
            b.SetKind(arrowKinds[a]);
            b.SetStyle(kSbAutoRepeat | kSbSingleEdge);
            b.SetColors(face, text);
            b.Create(m_hWnd, none, kCmdScrollUp + a, kChildStyle);
        }
    }
    for (int edge = 0; edge < 4; ++edge) {
        for (const TextButtonDef& def : kTextButtons) {
            CCadwinScrollButton& b = m_buttons[def.firstIndex + edge];
            // Top and bottom edges get horizontal captions, left and right edges vertical ones.
            b.SetKind(edge < 2 ? kSbCaption : kSbCaptionVertical);
            b.SetStyle(kSbKindFace | kSbAutoRepeat | kSbSingleEdge);
            b.SetColors(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOWTEXT));
            b.SetCaption(def.caption);
            b.Create(m_hWnd, none, def.id, kChildStyle);
        }
    }
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    m_view.Create(m_hWnd, &rc, nullptr, kChildStyle, WS_EX_CLIENTEDGE, nullptr);
    handled = FALSE;
    return 0;
}

LRESULT CCadwinFrame::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) {
    m_hMenu = nullptr;
    handled = FALSE;
    return 0;
}

LRESULT CCadwinFrame::OnInitMenuPopup(UINT, WPARAM, LPARAM, BOOL&) {
    GetCadSystem().m_mainMenu.UpdateMenuState(nullptr);
    return 0;
}

LRESULT CCadwinFrame::OnGetView(UINT, WPARAM, LPARAM, BOOL&) { return reinterpret_cast<LRESULT>(m_view.m_hWnd); }

LRESULT CCadwinFrame::OnMDIActivate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    NoteViewActivation();
    BOOL viewHandled = TRUE;
    // When the view answers -1, the window in wParam is brought to the top without moving or
    // sizing.
    if (m_view.m_hWnd && m_view.OnMDIActivate(msg, wParam, lParam, viewHandled) == -1) {
        SetWindowPos(reinterpret_cast<HWND>(wParam), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    NoteViewActivation();
    handled = FALSE;
    return 0;
}

LRESULT CCadwinFrame::OnScrollCommand(WORD, WORD id, HWND, BOOL&) {
    // The scroll is posted, so it runs after this command returns; kCmdScrollRight and any other
    // id scroll right.
    ClearCursorOverlayDrawn(m_view.m_hWnd);
    switch (id) {
    case kCmdScrollUp: ::PostMessageA(m_view.m_hWnd, WM_VSCROLL, SB_LINEUP, 0); break;
    case kCmdScrollDown: ::PostMessageA(m_view.m_hWnd, WM_VSCROLL, SB_LINEDOWN, 0); break;
    case kCmdScrollLeft: ::PostMessageA(m_view.m_hWnd, WM_HSCROLL, SB_LINELEFT, 0); break;
    default: ::PostMessageA(m_view.m_hWnd, WM_HSCROLL, SB_LINERIGHT, 0); break;
    }
    return 0;
}

LRESULT CCadwinFrame::OnZoomCommand(WORD, WORD id, HWND, BOOL&) {
    ::PostMessageA(m_view.m_hWnd, WM_COMMAND, id, 0);
    return 0;
}

LRESULT CCadwinFrame::OnEnableEdgeButtons(WORD code, WORD, HWND, BOOL&) {
    // The notification code word carries the value: non-zero enables the edge buttons.
    m_edgeEnabled = code != 0;
    UpdateLayout();
    return 0;
}

LRESULT CCadwinFrame::OnSetEdgeBits(WORD code, WORD, HWND, BOOL&) {
    // The code word is the set of edge bits that ShowEdgeButtons tests against ButtonEdge.
    m_edgeBits = code;
    UpdateLayout();
    return 0;
}

LRESULT CCadwinFrame::OnSize(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&) {
    LRESULT r = DefWindowProc(msg, wParam, lParam);
    if (wParam != SIZE_MINIMIZED) UpdateLayout();
    return r;
}

// --- layout ----------------------------------------------------------------------

void CCadwinFrame::ShowEdgeButtons(BOOL show) {
    for (int i = 0; i < kButtonCount; ++i) {
        if (!m_buttons[i].m_hWnd) continue;
        // A button shows only while buttons are enabled and its edge bit is set; buttons never
        // created are skipped.
        const bool visible = show && (m_edgeBits & ButtonEdge(i));
        ::ShowWindow(m_buttons[i].m_hWnd, visible ? SW_SHOW : SW_HIDE);
    }
}

void CCadwinFrame::UpdateLayout(BOOL) {
    if (!m_hWnd) return;
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    const int W = rc.right, H = rc.bottom, t = m_edgeThickness;
    // Below 144 pixels the arrow buttons shrink to nothing rather than turn negative.
    const int hx = W > kMiddleSpan ? (W - kMiddleSpan) / 2 : 0;
    const int hy = H > kMiddleSpan ? (H - kMiddleSpan) / 2 : 0;
    ShowEdgeButtons(m_edgeEnabled);
    // The view always covers the whole client area; the buttons are placed above it with HWND_TOP.
    if (m_view.m_hWnd) SetWindowPos(m_view.m_hWnd, nullptr, 0, 0, W, H, SWP_NOACTIVATE | SWP_NOZORDER);
    bool arrowsExist = true;
    // Buttons are placed only when every arrow button from kUp on exists.
    for (int i = kUp; i < kButtonCount; ++i) arrowsExist = arrowsExist && m_buttons[i].m_hWnd;
    if (m_edgeEnabled && arrowsExist) {
        auto place = [](CCadwinScrollButton& b, int x, int y, int cx, int cy) {
            SetWindowPos(b.m_hWnd, HWND_TOP, x, y, cx, cy, SWP_NOACTIVATE);
        };
        const int S = kTextButtonSize;
        // Horizontal edges: top (edge 0) at y 0 and bottom (edge 1) at y H - t.
        for (int e = 0; e < 2; ++e) {
            const int y = e == 0 ? 0 : H - t;
            const int arrows = e == 0 ? kUp : kDown;
            // For an 800-pixel width, hx = (800 - 144) / 2 = 328: the first arrow spans 0 to 328,
            // the text buttons start at 328, 376 and 424, and the second arrow spans 472 to 800.
            place(m_buttons[arrows], 0, y, hx, t);
            place(m_buttons[kZoomIn + e], hx, y, S, t);
            place(m_buttons[kStandard + e], hx + S, y, S, t);
            place(m_buttons[kZoomOut + e], hx + 2 * S, y, S, t);
            place(m_buttons[arrows + 1], hx + kMiddleSpan, y, hx, t);
        }
        // Vertical edges: left (edge 2) at x 0 and right (edge 3) at x W - t.
        for (int e = 2; e < 4; ++e) {
            const int x = e == 2 ? 0 : W - t;
            const int arrows = e == 2 ? kLeft : kRight;
            place(m_buttons[arrows], x, 0, t, hy);
            place(m_buttons[kZoomIn + e], x, hy, t, S);
            place(m_buttons[kStandard + e], x, hy + S, t, S);
            place(m_buttons[kZoomOut + e], x, hy + 2 * S, t, S);
            place(m_buttons[arrows + 1], x, hy + kMiddleSpan, t, hy);
        }
        ShowEdgeButtons(TRUE);
    }
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

// --- the close sequence --------------------------------------------------------------

void CCadwinFrame::CancelClose(LPARAM cancelFlag) {
    ClearSavePromptTable();
    // The views closed before belong to windows that are gone: forget them.
    for (HWND& slot : g_closedViews) slot = nullptr;
    g_sessionEnding = 0;
    // Writing 1 tells the caller the close was cancelled.
    if (cancelFlag) *reinterpret_cast<int*>(cancelFlag) = 1;
}

bool CCadwinFrame::AskAndSave(HWND view) {
    char caption[64];
    // The caption is the title setting padded to at least 50 characters.
    snprintf(caption, sizeof caption, "%-50s", g_sysParam.TT);
    char title[256] = {};
    GetWindowTextA(m_hWnd, title, sizeof title);
    std::string text = std::string(title) + "\n\n" + GetMsgText(5001) +
                       "\n\n[はい]----保存する\n[いいえ]--保存しない\n[ｷｬﾝｾﾙ]--終了しない";
    const int answer = MessageBoxA(m_hWnd, text.c_str(), caption, MB_YESNOCANCEL | MB_ICONQUESTION);
    // Returns true when closing may go on: No closes without saving, and Yes continues only when
    // the save reports 1.
    if (answer == IDNO) return true;
    if (answer == IDYES) return SaveDrawingWindow(view, 1) == 1;
    // Cancel, or the box could not be shown: the drawing stays open.
    return false;
}

LRESULT CCadwinFrame::OnClose(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    // A cancel flag is honoured only when wParam is kCloseWithCancelFlag; it is cleared first, so
    // it reads 1 only if the close is cancelled.
    const LPARAM cancelFlag = wParam == kCloseWithCancelFlag ? lParam : 0;
    if (cancelFlag) *reinterpret_cast<int*>(cancelFlag) = 0;
    const HWND view = m_view.m_hWnd;
    // The same handler answers WM_QUERYENDSESSION, where TRUE lets the session end and FALSE
    // refuses it.
    const bool sessionQuery = msg == WM_QUERYENDSESSION;

    SetToolPanelCoord(nullptr);
    CloseInputScaleWindow();
    DrawRubberBand(0, 0, 0);
    g_rubberActive = 0;

    // With g_cmdOpenHidden set, the running command is neither aborted nor waited for.
    if (!g_cmdOpenHidden) {
        ::SendMessageA(GetMainWnd(), CWM_CMD_ABORT, 0, 0);
        // The abort may not end the command at once; unless a command itself started the close,
        // the close is re-posted up to kMaxViewCloseRetries times, returning 0 so the window stays
        // meanwhile.
        if (IsCmdActive() && !g_closingByCommand) {
            if (g_closeRetryCount < kMaxViewCloseRetries) {
                ++g_closeRetryCount;
                if (sessionQuery) ::PostMessageA(GetMainWnd(), WM_CLOSE, 0, 0);
                // The caller's cancel flag lives on its stack and is gone when the close
                // is asked again: the posted close carries none.
                else ::PostMessageA(m_hWnd, WM_CLOSE, cancelFlag ? 0 : wParam, cancelFlag ? 0 : lParam);
                return 0;
            }
            // The command did not end: its data must not be freed under it.
            g_closeRetryCount = 0;
            MessageBoxA(m_hWnd, "コマンドが終了しないため、図面を閉じることができません。\nコマンドを終了してから閉じてください。",
                        g_sysParam.TT, MB_OK | MB_ICONEXCLAMATION);
            CancelClose(cancelFlag);
            return sessionQuery ? FALSE : 0;
        }
        g_closingByCommand = 0;
    }
    // A close that got past the command check lets the next one count from zero.
    g_closeRetryCount = 0;

    HWND panel = GetToolPanelWnd();
    if (panel && ::IsWindow(panel)) {
        ::SendMessageA(panel, WM_COMMAND, 3821, 0);
        ::PostMessageA(panel, WM_COMMAND, MAKEWPARAM(3311, 1), 0);
    }
    if (sessionQuery) g_sessionEnding = 1;

    // NeedsSavePrompt runs before asking: during a close-all it records the drawing so later
    // frames of the same drawing are not asked again.
    if (NeedsSavePrompt(view) && !AskAndSave(view)) {
        CancelClose(cancelFlag);
        return sessionQuery ? FALSE : 0;
    }
    // A session-end query only asks and saves; the window closes for real when
    // the session ends, and stays whole when the session end is cancelled.
    if (sessionQuery) return TRUE;

    // From here on the close is not cancelled: the view is detached and the hook runs with this
    // frame handle.
    DetachClosingView(view);
    RunCloseHook(m_hWnd);
    MZioClearDustMemory();
    PostInfoEvent();
    StubReturnOne();
    UpdateToolPanelInfo();
    RememberClosedView(view);
    g_viewsDirty = 1;

    // After the last view closes, the notify command runs with 3 and the tool panel gets its
    // second notification.
    bool anyView = false;
    for (HWND v : g_viewList) anyView = anyView || v;
    if (!anyView) {
        if (g_viewNotifyOn) RunViewNotifyCmd(nullptr, 3);
        if (panel && ::IsWindow(panel)) ::PostMessageA(panel, WM_COMMAND, MAKEWPARAM(3311, 2), 0);
    }
    ::PostMessageA(GetMainWnd(), CWM_FOCUS_INPUT, 0, 0);
    HWND client = GetParent(m_hWnd);
    BOOL maximized = FALSE;
    // The maximized state is read again from the client's active child so the next frame is
    // created the same way.
    HWND active = client ? reinterpret_cast<HWND>(::SendMessageA(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized)))
                         : nullptr;
    if (active) GetCadSystem().m_bMDIMaximized = maximized != FALSE;
    // Clearing handled lets default processing destroy the window.
    handled = FALSE;
    return 0;
}
