#pragma once
// The main frame: the one top-level window, an MDI frame with docking panes.
// Every command id and every host message of the command modules arrives here:
// WM_COMMAND goes through the router by id range, the frame's own messages to
// its handlers, and everything else to the host-interface objects.
#include <windows.h>

#include <string>
#include <utility>

#include "core/MDICommandBarCtrlEx.h"
#include "core/PanelDockWin.h"
#include "platform/DockingFrame.h"
#include "platform/MessageLoop.h"
#include "platform/UpdateUI.h"
#include "platform/WindowState.h"
#include "panels/MainAccelerator.h"
#include "view/CadStatusBar.h"
#include "cmdhost/CadInterruptCmd.h"
#include "cmdhost/CadSysCmd.h"
#include "cmdhost/HostInterface.h"

class IStorge;
struct DockPosRecord;

// Private messages of the frame.
constexpr UINT CWM_RESTORE_LAYOUT = 1026;  // posted once by OnCreate
#ifndef CWM_CURSOR_SETUP
#define CWM_CURSOR_SETUP 33771
#endif
#ifndef CWM_GET_PANE_WINDOW
#define CWM_GET_PANE_WINDOW 33772
#endif
#ifndef CWM_GET_KEY_TABLE
#define CWM_GET_KEY_TABLE 33869
#endif
#ifndef CWM_SET_MODELESS
#define CWM_SET_MODELESS 33870
#endif

// Ids of the frame's bars and panes.
constexpr UINT kIdMenuBarView = 59392;    // menu-bar band shown
constexpr UINT kIdStatusBarView = 59393;  // status bar shown
constexpr UINT kIdPaneCmd1 = 40000, kIdPaneTool = 40001, kIdPaneApp = 40002, kIdPaneCmd2 = 40003;
constexpr UINT kIdAppAbout = 57664;
constexpr UINT kIdRebar = 0xE800;
constexpr UINT kIdMenuBand = 0xEB00;
constexpr UINT kIdMdiClient = 0xE900;
constexpr UINT kIdFirstMdiChild = 0xFF00;
constexpr UINT kMainTimerId = 1;
// A close while a module command runs is asked again every 100 ms, at most 50
// times; then the user decides.
constexpr int kMaxCloseRetries = 50;
constexpr UINT kCloseRetryTimerId = 2;
constexpr UINT kCloseRetryInterval = 100;

class CMainFrame : public CMdiDockingFrame, public CMessageFilter, public CIdleHandler {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Creates the frame window (title string 128, menu 128) under the class name
    // of the system object; loads the key file and hands the frame to the host
    // interface.
    HWND CreateEx(HWND parent = nullptr, const RECT* rect = nullptr, DWORD style = 0, DWORD exStyle = 0,
                  void* param = nullptr);

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnIdle() override;

    // The router (WM_COMMAND).
    LRESULT OnCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& handled);

    BEGIN_MESSAGE_TABLE(CMainFrame)
        MSG_ENTRY(WM_COMMAND, OnCommand)
        CMD_ENTRY(1240, OnKeyF10)
        CMD_ENTRY(4006, OnExit)
        CMD_ENTRY(4000, OnFileNew)
        CMD_ENTRY(4005, OnCloseDrawing)
        CMD_ENTRY(kIdMenuBarView, OnViewToolBar)
        CMD_ENTRY(kIdStatusBarView, OnViewStatusBar)
        CMD_ENTRY(kIdAppAbout, OnAppAbout)
        CMD_ENTRY(1200, OnWindowCascade)
        CMD_ENTRY(1201, OnWindowTile)
        CMD_ENTRY(57649, OnWindowArrangeIcons)
        CMD_ENTRY(3001, OnCommand3001)
        CMD_RANGE_ENTRY(kIdPaneCmd1, kIdPaneCmd2, OnViewPane)
        MSG_ENTRY(WM_MDIGETACTIVE, OnMDIGetActive)
        MSG_ENTRY(WM_CREATE, OnCreate)
        MSG_ENTRY(CWM_RESTORE_LAYOUT, OnRestoreLayout)
        MSG_ENTRY(WM_CLOSE, OnClose)
        MSG_ENTRY(WM_DESTROY, OnDestroy)
        MSG_ENTRY(WM_TIMER, OnTimer)
        MSG_ENTRY(WM_INITMENU, OnInitMenu)
        MSG_ENTRY(WM_QUERYENDSESSION, OnQueryEndSession)
        MSG_ENTRY(CWM_CMD_STATE, OnCmdStateChanged)
        MSG_ENTRY(WM_DROPFILES, OnDropFiles)
        MSG_ENTRY(CWM_CURSOR_SETUP, OnCursorSetup)
        MSG_ENTRY(CWM_GET_PANE_WINDOW, OnGetPaneWindow)
        MSG_ENTRY(WM_NCLBUTTONDOWN, OnNcButtonDown)
        MSG_ENTRY(WM_NCRBUTTONDOWN, OnNcButtonDown)
        MSG_ENTRY(CWM_GET_KEY_TABLE, OnGetAccelerator)
        MSG_ENTRY(CWM_SET_MODELESS, OnSetActiveToolWnd)
        MSG_ENTRY(WM_SYSCOMMAND, OnSysCommand)
        MSG_ENTRY(WM_COPYDATA, OnCopyData)
        CHAIN_ENTRY(m_sysCmd)
        CHAIN_ENTRY(m_interruptCmd)
        CHAIN_ENTRY(m_updateUI)
        CHAIN_BASE_ENTRY(CMdiDockingFrame)
    END_MESSAGE_TABLE()

    // The close road after the layout save: 0 when the close went on.
    void CloseApplication(WPARAM wParam, LPARAM lParam, BOOL& handled);
    // Sends WM_CLOSE (wParam 100) to every drawing window; 0 when one refused.
    int CloseAllDrawings();

    // Layout file (configMain.xml).
    static std::string GetLayoutFilePath(int userCopy);
    int LoadDockPos(int n, IStorge& storage, DockPosRecord& rec);
    int SaveDockPos(int n, IStorge& storage, const DockPosRecord& rec);
    int StoreDockPositions(IStorge& storage);
    int RestoreDockPositions(IStorge& storage);
    // Saves the layout as the close does (the user's copy); false when nothing was written.
    bool SaveLayout();
    // Builds the layout state (rebar, then the panes) and, for a normal start,
    // restores it from the layout file; false when no file was loaded.
    bool RestoreLayout();
    void BuildLayoutState();

    bool IsCmdBarBandVisible() const;
    CDockPane& PaneOfCommand(UINT id);

    CUpdateUI m_updateUI;
    CMDICommandBarCtrlEx m_cmdBar;
    CCadStatusBar m_statusBar;
    CMainAccelerator m_accel;
    int m_nCmdShow = 1;
    std::string m_strCmdLine;
    CCmdPanelDockWin m_cmdPane1{"コマンドメニュー"};
    CCmdPanelDockWin m_cmdPane2{"コマンドメニュー２"};
    CDrwPanelDockWin m_toolPane;
    CAppPanelDockWin m_appPane;
    CWindowStateManager m_stateMgr;
    CCadSysCmd m_sysCmd;
    CCadInterruptCmd m_interruptCmd;
    HWND m_hWndActiveTool = nullptr;

    HACCEL m_hAccel = nullptr;   // the frame's accelerator table (from the key file)
    int m_nCloseRetries = 0;     // WM_CLOSE re-posted while a module command ends
    UINT m_nExitCmdId = 0;       // the exit command while it is being sent
    std::pair<WPARAM, LPARAM> m_closeRetryParams;

    // Where the router sends ids; a test puts recording stand-ins here.
    struct RouterTargets {
        HWND (*activeView)();
        int (*interrupt)(HWND, WPARAM, LPARAM);
        int (*basic)(HWND, WPARAM, LPARAM);
        int (*isCommandView)(HWND);
    };
    static RouterTargets s_router;

protected:
    const char* GetWndClassName() const override;
    HBRUSH GetClassBackground() const override { return nullptr; }
    HICON GetClassIcon() const override;

private:
    int CreateFrameParts();
    // Reads the four pane records of the layout file (OnCreate step 6).
    void ReadLayoutRecords(DockPosRecord recs[4], bool present[4]);
    // Restores the state manager and the pane records from the layout file;
    // false when the file could not be loaded.
    bool RestoreLayoutFromFile();
    // Sends the "DESTROY" command of the start switches, when there is one.
    void SendExitCommand();
    void RepaintAuxWindows(BOOL erase);

    LRESULT OnKeyF10(WORD, WORD, HWND, BOOL&);
    LRESULT OnExit(WORD, WORD, HWND, BOOL&);
    LRESULT OnFileNew(WORD, WORD, HWND, BOOL&);
    LRESULT OnCloseDrawing(WORD, WORD, HWND, BOOL&);
    LRESULT OnViewToolBar(WORD, WORD, HWND, BOOL&);
    LRESULT OnViewStatusBar(WORD, WORD, HWND, BOOL&);
    LRESULT OnAppAbout(WORD, WORD, HWND, BOOL&);
    LRESULT OnWindowCascade(WORD, WORD, HWND, BOOL&);
    LRESULT OnWindowTile(WORD, WORD, HWND, BOOL&);
    LRESULT OnWindowArrangeIcons(WORD, WORD, HWND, BOOL&);
    LRESULT OnCommand3001(WORD, WORD, HWND, BOOL&);
    LRESULT OnViewPane(WORD, WORD, HWND, BOOL&);
    LRESULT OnMDIGetActive(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnRestoreLayout(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnInitMenu(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnQueryEndSession(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCmdStateChanged(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDropFiles(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCursorSetup(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnGetPaneWindow(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnNcButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnGetAccelerator(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSetActiveToolWnd(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSysCommand(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCopyData(UINT, WPARAM, LPARAM, BOOL&);
};

// Frame globals.
extern int g_cmdBarVisible;
extern unsigned g_flashInterval;
extern ULONGLONG g_flashLastTime;
extern int g_flashPhase;
extern int g_closeAllActive;
extern int g_appClosing;

// One step of the flashing of marked elements (timer 1): phase 1 lasts twice
// g_flashInterval, phase 0 once. `now` is a monotonic millisecond tick.
void StepElementFlash(ULONGLONG now);
// The window-list submenu of a menu bar (see the drawing window's menu).
HMENU FindWindowMenu(HMENU menuBar, int n, const char* caption);
// A modeless tool window asks the frame to offer it every message first.
void SetActiveToolWnd(HWND hWnd);
