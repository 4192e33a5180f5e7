/*
 * The main MDI frame window builds its command bar inside a rebar, along with a status bar, the
 * MDI client and four docked panes, and then posts itself a message that restores the saved layout
 * and initializes the CAD system. OnCommand routes commands by id range to the command executor,
 * the interrupt and basic command handlers, or the active drawing window, and blocks most of them
 * while no drawing is open. The frame also acts as the message loop's filter and idle handler, and
 * its timer drives element flashing, auxiliary window repaints and the backup check. Closing waits
 * for a running module command, closes every drawing and then sends the configured exit command.
 */
#include "core/MainFrame.h"

#include <commctrl.h>
#include <shellapi.h>

#include "core/AboutDlg.h"
#include "core/AppInstance.h"
#include "core/CommandLine.h"
#include "core/MsgText.h"
#include "core/ProfileAccess.h"
#include "core/CadSystem.h"
#include "core/FrameDeps.h"
#include "core/FrameFlags.h"
#include "core/SysParam.h"
#include "cmdhost/BasicOperation.h"
#include "cmdhost/CmdExecutor.h"
#include "cmdhost/InterruptCmdRun.h"
#include "pbox/PBoxClasses.h"
#include "resources/resource.h"
#include "view/AuxPicture.h"

// Shown state of the menu bar band, flipped by OnViewToolBar and passed to RB_SHOWBAND.
int g_cmdBarVisible = 1;
// Base flash period in ms, set from the timer interval in CreateFrameParts; phase 1 lasts twice
// this long.
unsigned g_flashInterval = 170;
// Tick count of the last flash step, compared in StepElementFlash.
ULONGLONG g_flashLastTime = 0;
int g_flashPhase = 0;
// Set only while CloseAllDrawings is sending WM_CLOSE to the drawing windows.
int g_closeAllActive = 0;
// Set once a close goes ahead, and cleared again if a drawing refuses to close.
int g_appClosing = 0;
// Starts at 1 so that the first timer tick repaints the layout and loupe windows.
int g_viewsDirty = 1;

#ifndef WM_FORWARDMSG
// PreTranslateMessage sends this to the active child so it can translate the message itself.
#define WM_FORWARDMSG 0x037F
#endif

namespace {

// OnViewToolBar and IsCmdBarBandVisible look the band up by this id; it is inserted with this id
// plus the band count at that moment, which is this id when it is the first band.
constexpr UINT kMenuBarBandId = kIdMenuBand;
constexpr UINT kDefaultTimeStep = 170;

// The frame's timer interval: "TIMESTEP", 170 ms before the settings are applied.
UINT TimerInterval() { return g_sysParam.TIMESTEP > 0 ? static_cast<UINT>(g_sysParam.TIMESTEP) : kDefaultTimeStep; }

// Null, destroyed or hidden handles are skipped, so RepaintAuxWindows never invalidates them.
bool IsVisibleAux(HWND hWnd) { return hWnd && IsWindow(hWnd) && IsWindowVisible(hWnd); }

}  // namespace

// Function table used by OnCommand and OnDropFiles: active view lookup, interrupt commands, basic
// commands, and the command-view test.
CMainFrame::RouterTargets CMainFrame::s_router = {GetActiveView, RunInterruptCmd, RunPanelBasicFunction,
                                                     IsCommandView};

// Layout view and loupe windows, repainted from the timer when visible.
extern HWND g_layoutViewWnd;
extern HWND g_loupeWnd;

// Registers the six view toggles for popup menu updates; OnIdle later sets their checks from the
// real visibility.
CMainFrame::CMainFrame() {
    for (UINT id : {kIdMenuBarView, kIdStatusBarView, kIdPaneCmd1, kIdPaneTool, kIdPaneApp, kIdPaneCmd2})
        m_updateUI.UIAddId(id, CUpdateUI::UI_MENUPOPUP);
}

CMainFrame::~CMainFrame() = default;

// Falls back to the fixed class name when the global name is empty.
const char* CMainFrame::GetWndClassName() const { return g_mainWndClassName[0] ? g_mainWndClassName : "Trevik001"; }

HICON CMainFrame::GetClassIcon() const { return LoadIconA(GetWindowModuleInstance(), MAKEINTRESOURCEA(IDR_MAINFRAME)); }

// On failure, the loaded menu is destroyed unless the command bar already holds it; on success,
// the accelerator table is loaded and shared with the system and interrupt command objects.
HWND CMainFrame::CreateEx(HWND parent, const RECT* rect, DWORD style, DWORD exStyle, void* param) {
    if (!style) style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    // The extended style is filled in only when the style is the default one.
    if (!exStyle && style == (WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS))
        exStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    char title[256] = {};
    LoadStringA(GetWindowModuleInstance(), IDR_MAINFRAME, title, sizeof title);
    HMENU menu = LoadMenuA(GetWindowModuleInstance(), MAKEINTRESOURCEA(IDR_MAINFRAME));
    HWND hWnd = Create(parent, rect, title, style, exStyle, menu, param);
    if (!hWnd) {
        // IsMenu guards DestroyMenu against a handle that is no longer a menu.
        if (menu && !IsMenu(menu)) menu = nullptr;
        if (menu && m_cmdBar.GetMenu() != menu) DestroyMenu(menu);
        return nullptr;
    }
    m_accel.Load(kKeyFileName);  // the user's copy, provisioned from the program folder
    // Read after Load, because the table handle comes from the loaded key file.
    m_hAccel = m_accel.GetAccelTable();
    m_sysCmd.SetFrameWindows(hWnd, m_hAccel, &m_accel);
    m_interruptCmd.SetCmdBase(hWnd, m_hAccel, &m_accel);
    m_hWndActiveTool = nullptr;
    return hWnd;
}

// ---- creation ----

LRESULT CMainFrame::OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
    // Starts as SW_SHOWNORMAL; OnRestoreLayout lets the CAD system adjust it before showing.
    m_nCmdShow = 1;
    // A nonzero result would fail WM_CREATE; the shown CreateFrameParts returns 0 on every path.
    if (int r = CreateFrameParts()) return r;
    InitializeDockingFrame();
    CCadSystem& sys = GetCadSystem();
    // Panel pages are set before the panes are created.
    m_cmdPane1.m_panel.SetCurrPage(sys.m_setup.iCmdPanelCurrPage[0]);
    m_cmdPane2.m_panel.SetCurrPage(sys.m_setup.iCmdPanelCurrPage[1]);

    // The frame is hidden and at its created size: the four panes are laid out once, not once
    // per pane (each layout moves every pane and each pane its controls).
    CLayoutBatch batch(*this);
    m_cmdPane1.CreatePaneWindow(*this, RECT{0, 0, 90, 60});
    DockPane(m_cmdPane1, kDockTop, 0, 0.0f, 90, 60);

    // Record 1 gives the app pane width and record 2 the tool pane width; a missing record falls
    // back to 200.
    DockPosRecord recs[4] = {};
    bool present[4] = {};
    ReadLayoutRecords(recs, present);
    int appWidth = present[1] ? static_cast<int>(recs[1].width) : 200;
    m_appPane.CreatePaneWindow(*this, RECT{0, 0, appWidth, 60});
    DockPane(m_appPane, kDockLeft, 0, 0.0f, appWidth, 60);
    int toolWidth = present[2] ? static_cast<int>(recs[2].width) : 200;
    m_toolPane.CreatePaneWindow(*this, RECT{0, 0, toolWidth, 280});
    DockPane(m_toolPane, kDockLeft, 0, 0.0f, toolWidth, 280);
    m_cmdPane2.CreatePaneWindow(*this, RECT{0, 0, 90, 60});
    DockPane(m_cmdPane2, kDockBottom, 0, 0.0f, 90, 60);

    // Posted so that it runs after WM_CREATE has returned and the batched layout has ended.
    PostMessage(CWM_RESTORE_LAYOUT, 0, 0);
    return 0;
}

int CMainFrame::CreateFrameParts() {
    UINT interval = TimerInterval();
    // The same interval drives OnTimer and is the flash base period.
    SetTimer(m_hWnd, kMainTimerId, interval, nullptr);
    g_flashInterval = interval;
    g_flashLastTime = GetTickCount64();

    // The window menu moves into the command bar and the native menu bar is removed; if the bar
    // cannot be created, the native menu stays.
    if (m_cmdBar.Create(m_hWnd)) {
        m_cmdBar.AttachMenu(::GetMenu(m_hWnd));
        m_cmdBar.LoadImages(IDR_MAINFRAME);
        SetMenu(m_hWnd, nullptr);
    }

    HWND rebar = CreateWindowExA(WS_EX_TOOLWINDOW, REBARCLASSNAMEA, nullptr,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | RBS_VARHEIGHT |
                                     RBS_BANDBORDERS | RBS_AUTOSIZE | CCS_NODIVIDER,
                                 0, 0, 100, 100, m_hWnd, reinterpret_cast<HMENU>(UINT_PTR(kIdRebar)),
                                 GetWindowModuleInstance(), nullptr);
    if (rebar) {
        REBARINFO info = {sizeof info};
        // A rebar that rejects RB_SETBARINFO is destroyed, leaving m_hWndToolBar null so the band
        // lookups return early.
        if (!::SendMessageA(rebar, RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info))) {
            ::DestroyWindow(rebar);
            rebar = nullptr;
        }
    }
    m_hWndToolBar = rebar;
    if (rebar && m_cmdBar.m_hWnd) {
        int count = static_cast<int>(::SendMessageA(rebar, RB_GETBANDCOUNT, 0, 0));
        SIZE min = m_cmdBar.GetMinSize();
        REBARBANDINFOA band = {};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE | RBBIM_ID | RBBIM_SIZE | RBBIM_IDEALSIZE;
        bool hasButtons = ::SendMessageA(m_cmdBar, TB_BUTTONCOUNT, 0, 0) > 0;
        // The chevron is shown only when the command bar has buttons.
        band.fStyle = RBBS_CHILDEDGE | (hasButtons ? RBBS_USECHEVRON : 0);
        band.hwndChild = m_cmdBar;
        band.wID = kMenuBarBandId + count;
        // The band starts at the bar's minimum size, which is also its ideal width.
        band.cxMinChild = min.cx;
        band.cyMinChild = min.cy;
        band.cx = min.cx;
        band.cxIdeal = min.cx;
        ::SendMessageA(rebar, RB_INSERTBANDA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
    }

    m_statusBar.Create(m_hWnd, RECT{0, 0, 200, 30});
    m_hWndStatusBar = m_statusBar;

    // The drawing windows' menu is loaded before the MDI client exists.
    GetCadSystem().m_mainMenu.Load();

    CreateMDIClient(nullptr, kIdFirstMdiChild, kIdMdiClient);
    SetMDIClientWnd(m_hWndClient);
    // The command bar needs the client to track the active child's menu.
    if (m_hWndClient) m_cmdBar.SetMDIClient(m_hWndClient);

    m_updateUI.UIAddStatusBar(m_hWndStatusBar);
    // The app pane toggle is not checked here; OnIdle sets it from the pane's visibility.
    for (UINT id : {kIdMenuBarView, kIdStatusBarView, kIdPaneTool, kIdPaneCmd1, kIdPaneCmd2})
        m_updateUI.UISetCheck(id, TRUE);

    {
        // Under the module lock; registering makes the loop call PreTranslateMessage and OnIdle,
        // and OnDestroy removes both.
        CLock lock(g_windowModule.Lock());
        if (CMessageLoop* loop = g_windowModule.GetMessageLoop()) {
            loop->AddMessageFilter(this);
            loop->AddIdleHandler(this);
        }
    }
    // Dropped files arrive as WM_DROPFILES in OnDropFiles.
    DragAcceptFiles(m_hWnd, TRUE);
    return 0;
}

// The state manager is rebuilt from scratch on every call: the frame, then the rebar, then the
// four panes.
void CMainFrame::BuildLayoutState() {
    m_stateMgr.Clear();
    m_stateMgr.Initialize(m_hWnd, SW_SHOWDEFAULT);
    m_stateMgr.AddRebar(m_hWndToolBar);
    m_stateMgr.AddPanes(*this, {&m_cmdPane1, &m_toolPane, &m_appPane, &m_cmdPane2});
}

bool CMainFrame::RestoreLayout() {
    BuildLayoutState();
    return RestoreLayoutFromFile();
}

LRESULT CMainFrame::OnRestoreLayout(UINT, WPARAM, LPARAM, BOOL&) {
    CCadSystem& sys = GetCadSystem();
    sys.AdjustFrameShowCmd(m_nCmdShow);
    BuildLayoutState();
    // With a normal show, a failed file restore falls back to the default layout maximized; a
    // restored layout is still maximized when the run mode kind is nonzero.
    if (m_nCmdShow == SW_SHOWNORMAL) {
        if (!RestoreLayoutFromFile()) {
            m_stateMgr.RestoreDefault();
            CWindowStateManager::ShowMaximized(m_hWnd);
        } else if (sys.GetRunModeKind() != 0) {
            CWindowStateManager::ShowMaximized(m_hWnd);
        }
    }
    // Shows the frame only if the restore has not shown it already.
    if (!IsWindowVisible()) {
        if (m_nCmdShow == SW_SHOWMAXIMIZED) CWindowStateManager::ShowMaximized(m_hWnd);
        else ShowWindow(m_nCmdShow);
    }

    sys.m_hWndAppPanel = m_appPane.GetPanelWnd();
    // Posted, so the tool panel handles it after this handler returns.
    if (HWND tool = GetToolPanelWnd()) ::PostMessageA(tool, WM_USER, 0, 0);

    int r = sys.InitMainWindow(m_hWnd, m_statusBar, m_strCmdLine.c_str());
    // A negative result from initialization closes the frame at once.
    if (r < 0) {
        SendMessage(WM_CLOSE, 0, 0);
        return 0;
    }
    UpdateLayout();
    sys.RefreshCmdPanel(sys.m_setup.bToolHlp);
    return 0;
}

// ---- the router ----

LRESULT CMainFrame::OnCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    const UINT id = LOWORD(wParam);
    handled = FALSE;
    // From id 5000 up, with no active drawing, only the pane toggles, About, the status bar
    // toggle, the exit command and a pending start command pass; anything else is swallowed.
    if (m_hWnd && id >= 5000 && !s_router.activeView()) {
        // No drawing: only the pane toggles, the version and the status bar pass,
        // and the program's own start and exit commands.
        bool passes = (id >= kIdPaneCmd1 && id <= kIdPaneCmd2) || id == kIdAppAbout || id == kIdStatusBarView;
        CCadSystem& sys = GetCadSystem();
        // m_nExitCmdId is nonzero only inside SendExitCommand, which runs after every drawing has
        // closed.
        if (!passes && id == m_nExitCmdId) passes = true;
        // The pending start command passes once; clearing it blocks a repeat.
        if (!passes && sys.m_nPendingStartCmd && id == sys.m_nPendingStartCmd) {
            sys.m_nPendingStartCmd = 0;
            passes = true;
        }
        if (!passes) {
            handled = TRUE;
            return 0;
        }
    }
    // Every command that gets past the gate counts as activity for the backup timer.
    GetCadSystem().m_fileBackup.StampActivity();

    // The settings sheet (1229) is an interrupt command that passes only while the
    // host interface is enabled.
    if (id == 1229 && !m_sysCmd.m_bEnabled) {
        handled = TRUE;
        return 0;
    }
    // Example: with the host interface enabled, id 4100 goes to CWM_EXEC_COMMAND; any result other
    // than 1 closes the frame when it is hidden or in a nonzero run mode.
    if (id >= 4000 && id <= 39999) {
        if (!m_sysCmd.m_bEnabled) {
            handled = TRUE;
            return 0;
        }
        LRESULT r = SendMessage(CWM_EXEC_COMMAND, wParam, lParam);
        if (r == 1) {
            handled = TRUE;
            return 0;
        }
        if (!IsWindowVisible() || GetCadSystem().GetRunModeKind() != 0) {
            PostMessage(WM_CLOSE, 0, 0);
            handled = TRUE;
        }
        return 0;
    }
    // This test comes after the 1229 check, so the settings sheet is filtered first.
    if (id >= 1200 && id <= 1500) {
        if (s_router.interrupt(m_hWnd, wParam, lParam) == 1) handled = TRUE;
        return 0;
    }
    if (id >= 3000 && id <= 3999) {
        if (s_router.basic(m_hWnd, wParam, lParam) == 1) handled = TRUE;
        return 0;
    }
    // Any other id also goes to the active drawing, and handled stays FALSE so the default
    // processing runs too.
    HWND active = MDIGetActive();
    if (active && ::IsWindow(active)) ::SendMessageA(active, WM_COMMAND, wParam, lParam);
    return 0;
}

// ---- command handlers ----

LRESULT CMainFrame::OnKeyF10(WORD, WORD, HWND, BOOL&) {
    HandleAssignedKeyDown(m_hWnd, VK_F10, 0);
    return 0;
}

LRESULT CMainFrame::OnExit(WORD, WORD, HWND, BOOL&) {
    PostMessage(WM_CLOSE, 0, 0);
    return 0;
}

LRESULT CMainFrame::OnFileNew(WORD, WORD, HWND, BOOL& handled) {
    // If creation fails, handled is cleared so the default processing runs.
    if (!CreateNewDrawingWindow(m_hWnd, 0, nullptr, nullptr)) handled = FALSE;
    return 0;
}

LRESULT CMainFrame::OnCloseDrawing(WORD, WORD, HWND, BOOL&) {
    if (HWND active = MDIGetActive()) ::PostMessageA(active, WM_CLOSE, 0, 0);
    return 0;
}

bool CMainFrame::IsCmdBarBandVisible() const {
    if (!m_hWndToolBar) return false;
    // RB_IDTOINDEX gives -1 when no band has this id.
    int index = static_cast<int>(::SendMessageA(m_hWndToolBar, RB_IDTOINDEX, kMenuBarBandId, 0));
    if (index < 0) return false;
    REBARBANDINFOA band = {};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_STYLE;
    ::SendMessageA(m_hWndToolBar, RB_GETBANDINFOA, index, reinterpret_cast<LPARAM>(&band));
    return (band.fStyle & RBBS_HIDDEN) == 0;
}

LRESULT CMainFrame::OnViewToolBar(WORD, WORD, HWND, BOOL&) {
    // The global is flipped even without a rebar, so the check mark follows the global.
    g_cmdBarVisible = !g_cmdBarVisible;
    if (m_hWndToolBar) {
        int index = static_cast<int>(::SendMessageA(m_hWndToolBar, RB_IDTOINDEX, kMenuBarBandId, 0));
        if (index >= 0) ::SendMessageA(m_hWndToolBar, RB_SHOWBAND, index, g_cmdBarVisible);
    }
    m_updateUI.UISetCheck(kIdMenuBarView, g_cmdBarVisible);
    UpdateLayout();
    return 0;
}

LRESULT CMainFrame::OnViewStatusBar(WORD, WORD, HWND, BOOL&) {
    // Uses the real visibility, so the check always matches the bar after the toggle.
    bool visible = ::IsWindowVisible(m_hWndStatusBar) != FALSE;
    ::ShowWindow(m_hWndStatusBar, visible ? SW_HIDE : SW_SHOWNOACTIVATE);
    m_updateUI.UISetCheck(kIdStatusBarView, !visible);
    UpdateLayout();
    return 0;
}

LRESULT CMainFrame::OnAppAbout(WORD, WORD, HWND, BOOL&) {
    CAboutDlg dlg;
    dlg.DoModal(::GetActiveWindow());
    return 0;
}

LRESULT CMainFrame::OnWindowCascade(WORD, WORD, HWND, BOOL&) {
    ::SendMessageA(m_hWndClient, WM_MDICASCADE, 0, 0);
    return 0;
}

LRESULT CMainFrame::OnWindowTile(WORD, WORD, HWND, BOOL&) {
    ::SendMessageA(m_hWndClient, WM_MDITILE, MDITILE_HORIZONTAL, 0);
    return 0;
}

LRESULT CMainFrame::OnWindowArrangeIcons(WORD, WORD, HWND, BOOL&) {
    ::SendMessageA(m_hWndClient, WM_MDIICONARRANGE, 0, 0);
    return 0;
}

namespace {
// EnumChildWindows also reaches nested windows, so every descendant of the MDI client receives
// command 3000.
BOOL CALLBACK SendCommand3000(HWND hWnd, LPARAM) {
    ::SendMessageA(hWnd, WM_COMMAND, 3000, 0);
    return TRUE;
}
// Re-sends the message packed into the MSG that OnCursorSetup passes as lParam.
BOOL CALLBACK SendCursorSetup(HWND hWnd, LPARAM lParam) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    ::SendMessageA(hWnd, msg->message, msg->wParam, msg->lParam);
    return TRUE;
}
}  // namespace

LRESULT CMainFrame::OnCommand3001(WORD, WORD, HWND, BOOL&) {
    if (m_hWndClient) EnumChildWindows(m_hWndClient, SendCommand3000, 0);
    return 0;
}

// Any id other than the first three maps to the second command pane.
CDockPane& CMainFrame::PaneOfCommand(UINT id) {
    switch (id) {
    case kIdPaneCmd1: return m_cmdPane1;
    case kIdPaneTool: return m_toolPane;
    case kIdPaneApp: return m_appPane;
    default: return m_cmdPane2;
    }
}

LRESULT CMainFrame::OnViewPane(WORD, WORD id, HWND, BOOL&) {
    CDockPane& pane = PaneOfCommand(id);
    if (pane.IsPaneVisible()) {
        // Focus returns to the frame, which keeps it from being left on the hidden pane.
        HidePane(pane);
        ::SetFocus(m_hWnd);
    } else {
        ShowPane(pane);
    }
    return 0;
}

// ---- frame messages ----

LRESULT CMainFrame::OnMDIGetActive(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&) {
    // Returns 0 when there is no MDI client.
    return m_hWndClient ? ::SendMessageA(m_hWndClient, uMsg, wParam, lParam) : 0;
}

// The command bar hands its menu messages to this frame, never to the drawing
// frame: the drawing windows' menu is brought up to date here before it opens.
LRESULT CMainFrame::OnInitMenu(UINT, WPARAM, LPARAM, BOOL&) {
    CMainMenu& menu = GetCadSystem().m_mainMenu;
    // Updates only when the command bar shows the main menu and a drawing is active.
    if (menu.GetMenu() && m_cmdBar.GetMenu() == menu.GetMenu() && MDIGetActive()) menu.UpdateMenuState(nullptr);
    return 0;
}

LRESULT CMainFrame::OnCmdStateChanged(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&) {
    if (HWND p = m_cmdPane1.GetPanelWnd()) ::SendMessageA(p, uMsg, wParam, lParam);
    if (HWND p = m_cmdPane2.GetPanelWnd()) ::SendMessageA(p, uMsg, wParam, lParam);
    return 0;
}

LRESULT CMainFrame::OnCursorSetup(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&) {
    MSG msg = {nullptr, uMsg, wParam, lParam, 0, {0, 0}};
    if (m_hWndClient) EnumChildWindows(m_hWndClient, SendCursorSetup, reinterpret_cast<LPARAM>(&msg));
    return 0;
}

// wParam 0, 1 and 2 give the panels and 100 the status bar; any other value gives 0.
LRESULT CMainFrame::OnGetPaneWindow(UINT, WPARAM wParam, LPARAM, BOOL&) {
    switch (wParam) {
    case 0: return reinterpret_cast<LRESULT>(m_cmdPane1.GetPanelWnd());
    case 1: return reinterpret_cast<LRESULT>(m_toolPane.GetPanelWnd());
    case 2: return reinterpret_cast<LRESULT>(m_appPane.GetPanelWnd());
    case 100: return reinterpret_cast<LRESULT>(GetStatusBarWnd());
    default: return 0;
    }
}

LRESULT CMainFrame::OnNcButtonDown(UINT, WPARAM, LPARAM, BOOL& handled) {
    CloseRightPopup();
    handled = FALSE;  // then the default processing
    return 0;
}

// Points into this frame, so it is valid only while the frame exists.
LRESULT CMainFrame::OnGetAccelerator(UINT, WPARAM, LPARAM, BOOL&) { return reinterpret_cast<LRESULT>(&m_accel); }

LRESULT CMainFrame::OnSetActiveToolWnd(UINT, WPARAM wParam, LPARAM lParam, BOOL&) {
    // Only wParam 100 swaps the tool window; the old handle is returned so the caller can put it
    // back.
    if (wParam != 100) return 0;
    HWND previous = m_hWndActiveTool;
    m_hWndActiveTool = reinterpret_cast<HWND>(lParam);
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT CMainFrame::OnSysCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
    // The low four bits of the system command are masked off, as Windows requires.
    UINT cmd = static_cast<UINT>(wParam & 0xFFF0);
    if (GetCadSystem().GetRunModeKind() != 0 &&
        (cmd == SC_MOVE || cmd == SC_MINIMIZE || cmd == SC_MAXIMIZE || cmd == SC_RESTORE))
        return 0;
    handled = FALSE;
    return 0;
}

LRESULT CMainFrame::OnDropFiles(UINT, WPARAM wParam, LPARAM, BOOL&) {
    CDropHandle drop(reinterpret_cast<HDROP>(wParam));  // finished on every road
    HWND view = s_router.activeView();
    // While a command view is active, dropped files are refused with a message box.
    if (view && s_router.isCommandView(view)) {
        SetActiveWindow(m_hWnd);
        CadMessageBox(m_hWnd, GetMsgText(7473), "Loading...", MB_OK);
        return 0;
    }
    PostMessage(CWM_CMD_ABORT, 0, 0);
    if (IsIconic(m_hWnd)) ShowWindow(SW_RESTORE);
    // 0xFFFFFFFF makes DragQueryFileA return the number of files; each file is then opened by a
    // synchronous CWM_DB_OPEN_FILE.
    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        char path[MAX_PATH] = {};
        if (!DragQueryFileA(drop, i, path, sizeof path)) continue;
        SendMessage(CWM_DB_OPEN_FILE, 0, reinterpret_cast<LPARAM>(path));
    }
    return 0;
}

LRESULT CMainFrame::OnCopyData(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    // A second instance hands over a command line too long for a global atom.
    const COPYDATASTRUCT* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!cds || cds->dwData != kCopyDataCmdLine) {
        handled = FALSE;
        return 0;
    }
    std::string text(static_cast<const char*>(cds->lpData), cds->cbData);
    text = text.c_str();  // up to the first NUL
    // Sent, not posted, so the running command is aborted before the new command line is
    // processed.
    SendMessage(CWM_CMD_ABORT, 0, 0);
    ProcessCommandLine(m_hWnd, text.c_str(), SW_SHOW);
    return TRUE;
}

// ---- filter, idle, timer ----

BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
    // Order: the active tool dialog's navigation, then the CAD key hook (1 consumes, -1 passes
    // untranslated), then accelerators, MDI system keys and the active drawing.
    if (m_hWndActiveTool && IsDialogMessageA(m_hWndActiveTool, msg)) return TRUE;
    int r = GetCadSystem().PreTranslateKey(m_hWnd, msg, &m_accel);
    if (r == 1) return TRUE;
    if (r == -1) return FALSE;
    if (!m_hWndClient || !::IsWindow(m_hWndClient)) return FALSE;
    if (m_hAccel && TranslateAcceleratorA(m_hWnd, m_hAccel, msg)) return TRUE;
    if (TranslateMDISysAccel(m_hWndClient, msg)) return TRUE;
    HWND active = MDIGetActive();
    if (active) return static_cast<BOOL>(::SendMessageA(active, WM_FORWARDMSG, 0, reinterpret_cast<LPARAM>(msg)));
    return FALSE;
}

// Returns FALSE, telling the message loop there is no further idle work.
BOOL CMainFrame::OnIdle() {
    m_updateUI.UISetCheck(kIdMenuBarView, IsCmdBarBandVisible());
    m_updateUI.UISetCheck(kIdStatusBarView, ::IsWindowVisible(m_hWndStatusBar));
    m_updateUI.UISetCheck(kIdPaneCmd1, m_cmdPane1.IsPaneVisible());
    m_updateUI.UISetCheck(kIdPaneTool, m_toolPane.IsPaneVisible());
    m_updateUI.UISetCheck(kIdPaneApp, m_appPane.IsPaneVisible());
    m_updateUI.UISetCheck(kIdPaneCmd2, m_cmdPane2.IsPaneVisible());
    m_cmdBar.SyncMdiChild();
    m_updateUI.UIUpdateMenu(m_cmdBar.GetMenu());
    m_updateUI.UIUpdateStatusBar();
    return FALSE;
}

void CMainFrame::RepaintAuxWindows(BOOL erase) {
    for (HWND h : {g_layoutViewWnd, g_loupeWnd}) {
        if (!IsVisibleAux(h)) continue;
        InvalidateRect(h, nullptr, erase);
        UpdateWindow(h);
    }
}

// Example: with a 170 ms interval, a last step at 1000 and phase 0, the next step is at 1171 and
// switches to phase 1; the step after that needs 1171+340+1=1512.
void StepElementFlash(ULONGLONG now) {
    ULONGLONG period = g_flashPhase == 1 ? 2ull * g_flashInterval : g_flashInterval;
    if (now < g_flashLastTime + period + 1) return;  // "now - period" not later than the last step
    g_flashLastTime = now;
    g_flashPhase = !g_flashPhase;
    for (HWND view = GetActiveView(); view; view = GetNextView(view)) {
        SyncViewTransformFlag(view);
        DrawFlashingElements(view, g_flashPhase, 0);
    }
    // Called with null after the loop, once every view has been drawn.
    SyncViewTransformFlag(nullptr);
}

LRESULT CMainFrame::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL&) {
    // The close retry timer fires once and re-posts the saved close parameters.
    if (wParam == kCloseRetryTimerId) {
        KillTimer(m_hWnd, kCloseRetryTimerId);
        PostMessage(WM_CLOSE, m_closeRetryParams.first, m_closeRetryParams.second);
        return 0;
    }
    if (g_activeViewChanged) {
        g_activeViewChanged = 0;
        RepaintAuxWindows(TRUE);
    }
    BlinkKeyCursor();
    // During session end, only the key cursor still blinks.
    if (g_sessionEnding == 1) return 0;
    if (g_viewsDirty) {
        RepaintAuxWindows(FALSE);
        TakeViewsDirty();   // a hidden window's picture is out of date as well
    }
    StepElementFlash(GetTickCount64());
    GetCadSystem().m_fileBackup.CheckTimer();
    return 0;
}

// ---- the close road ----

void CMainFrame::CloseApplication(WPARAM wParam, LPARAM lParam, BOOL& handled) {
    // While a module command runs, each close sends an abort and retries by timer; once the
    // retries exceed kMaxCloseRetries, a yes/no box asks instead.
    if (IsModuleCmdRunning()) {
        SendMessage(CWM_CMD_ABORT, 0, 0);
        if (++m_nCloseRetries <= kMaxCloseRetries) {
            // Asked again shortly, so that the command has time to end.
            m_closeRetryParams = {wParam, lParam};
            SetTimer(m_hWnd, kCloseRetryTimerId, kCloseRetryInterval, nullptr);
        } else {
            KillTimer(m_hWnd, kCloseRetryTimerId);
            m_nCloseRetries = 0;
            // The command ignores the abort: ask instead of retrying for ever.
            if (CadMessageBox(m_hWnd, "実行中のコマンドが終了しません。\nコマンドを終了せずにプログラムを終了しますか？",
                              "終了", MB_YESNO | MB_ICONWARNING) == IDYES) {
                // Cleared so that the re-posted WM_CLOSE passes the running-command check.
                g_moduleCmdRunning = 0;
                PostMessage(WM_CLOSE, wParam, lParam);
            }
        }
        return;
    }
    m_nCloseRetries = 0;
    KillTimer(m_hWnd, kCloseRetryTimerId);
    handled = FALSE;  // the default processing destroys the frame
    g_appClosing = 1;
    // Saved as left, top, width and height: a rect of (10,20,810,620) becomes 10, 20, 800, 600; a
    // minimized frame keeps the old values.
    if (!IsIconic(m_hWnd)) {
        RECT rc = GetWindowRect();
        g_sysParam.WindowRect[0] = rc.left;
        g_sysParam.WindowRect[1] = rc.top;
        g_sysParam.WindowRect[2] = rc.right - rc.left;
        g_sysParam.WindowRect[3] = rc.bottom - rc.top;
    }
    // A refused close keeps the frame open: handled is set back to TRUE and the closing flag is
    // cleared.
    if (!CloseAllDrawings()) {
        handled = TRUE;
        g_appClosing = 0;
        return;
    }
    // Only once every drawing has closed: the notification then tells whether a
    // drawing was saved, also at the close's own questions. The router lets its
    // id pass although no drawing is left.
    SendExitCommand();
}

int CMainFrame::CloseAllDrawings() {
    g_closeAllActive = 1;
    // The child list is collected first, because closing windows changes the sibling chain; owned
    // windows are skipped.
    std::vector<HWND> children;
    for (HWND h = m_hWndClient ? GetWindow(m_hWndClient, GW_CHILD) : nullptr; h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (!GetWindow(h, GW_OWNER)) children.push_back(h);
    }
    for (HWND h : children) {
        // An earlier close may already have destroyed a later window.
        if (!::IsWindow(h)) continue;
        int refused = 0;
        ::SendMessageA(h, WM_CLOSE, 100, reinterpret_cast<LPARAM>(&refused));
        if (refused) {
            g_closeAllActive = 0;
            return 0;
        }
    }
    g_closeAllActive = 0;
    return 1;
}

LRESULT CMainFrame::OnQueryEndSession(UINT, WPARAM, LPARAM, BOOL&) {
    // The session ends: the normal close road, with its prompts; a drawing the
    // user keeps open cancels the end of the session.
    BOOL handled = TRUE;
    OnClose(WM_CLOSE, 0, 0, handled);
    if (handled) return FALSE;  // the close was refused
    DestroyWindow();
    return TRUE;
}

LRESULT CMainFrame::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) {
    // The frame's own menu; the drawing windows' menu belongs to CMainMenu.
    HMENU menu = m_cmdBar.GetFrameMenu() ? m_cmdBar.GetFrameMenu() : m_cmdBar.GetMenu();
    m_cmdBar.AttachMenu(nullptr);
    if (menu && menu != GetCadSystem().m_mainMenu.GetMenu()) DestroyMenu(menu);
    GetCadSystem().m_mainMenu.Destroy();
    {
        CLock lock(g_windowModule.Lock());
        if (CMessageLoop* loop = g_windowModule.GetMessageLoop()) {
            loop->RemoveMessageFilter(this);
            loop->RemoveIdleHandler(this);
        }
    }
    KillTimer(m_hWnd, kMainTimerId);
    // Ends the message loop; handled is cleared so the default destruction still runs.
    PostQuitMessage(0);
    handled = FALSE;
    return 0;
}

// Runs only with boot switch text and a positive DESTROY id in the profile; the id is sent as
// WM_COMMAND with the text as lParam.
void CMainFrame::SendExitCommand() {
    if (!g_bootSwitchText[0]) return;
    char value[80] = {};
    GetAppProfileValue(value, kProfileText, sizeof value, "DESTROY", g_bootKey, "");
    int id = atoi(value);
    if (id <= 0) return;
    size_t len = strnlen(g_bootSwitchText, kBootTextSize);
    const char* suffix = g_savedThisSession ? "/Save1" : "/Save0";
    // A 6-byte suffix is appended only if len is at most kBootTextSize - 7, which leaves room for
    // the NUL.
    if (len + strlen(suffix) < kBootTextSize) memcpy(g_bootSwitchText + len, suffix, strlen(suffix) + 1);
    m_nExitCmdId = static_cast<UINT>(id);
    SendMessage(WM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(g_bootSwitchText));
    m_nExitCmdId = 0;
}

// ---- helpers ----

HMENU FindWindowMenu(HMENU menuBar, int n, const char* caption) {
    int c = menuBar ? GetMenuItemCount(menuBar) : -1;
    if (c == -1) return nullptr;
    if (n <= 0 || n > c) n = 2;
    int pos = c - n;
    HMENU candidate = GetSubMenu(menuBar, pos);
    if (!candidate) return nullptr;
    char text[256] = {};
    GetMenuStringA(menuBar, pos, text, sizeof text, MF_BYPOSITION);
    if (caption && *caption) return strcmp(text, caption) == 0 ? candidate : nullptr;
    return strstr(text, "ｳｨﾝﾄﾞｳ(&W)") ? candidate : nullptr;
}

void SetActiveToolWnd(HWND hWnd) {
    // Sends wParam 100, the only value OnSetActiveToolWnd accepts.
    if (HWND main = GetMainWnd()) ::SendMessageA(main, CWM_SET_MODELESS, 100, reinterpret_cast<LPARAM>(hWnd));
}
