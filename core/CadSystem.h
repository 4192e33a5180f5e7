#pragma once
// The process-wide system object: the settings objects, the command table, the
// menu, the right-click menu definition, the display commands and the backup
// state; the two start-up steps and the shutdown; the single-instance
// semaphore; the run mode; the handles of the main windows.
#include <windows.h>

#include <string>

#include "cmdhost/CadAppCmd.h"
#include "core/ConfigData.h"
#include "core/IniValue.h"
#include "core/LocalSettings.h"
#include "document/CadFileBackup.h"
#include "cmdhost/CadCmdDisp.h"
#include "panels/MainMenu.h"
#include "pbox/PopupMenuDef.h"

class CMainAccelerator;

// Results of CCadSystem::Initialize.
constexpr int kStartRun = 0;           // the run may start
constexpr int kStartNoRun = 1;         // handed over, refused, or a second copy
constexpr int kStartConfigFailed = -3; // the system configuration failed
constexpr int kStartSemaphoreFailed = -4;  // the start-up check failed (reported)
constexpr int kStartFontsFailed = -5;  // the parameter-box fonts failed (reported)
// Results of CCadSystem::InitMainWindow besides 0.
constexpr int kInitRecentCmdFailed = -555;
constexpr int kInitPreviewDbFailed = -556;
constexpr int kInitPopupFailed = -1;

// Commands a second instance sends to the running one.
constexpr UINT kCmdHandOverCmdLine = 1227;  // lParam a global atom with the command line
constexpr UINT kCmdHandOverEmpty = 1228;    // no command line
// WM_COPYDATA kind of a command line too long for a global atom.
constexpr ULONG_PTR kCopyDataCmdLine = 1227;

class CCadSystem {
public:
    CCadSystem();
    ~CCadSystem();
    CCadSystem(const CCadSystem&) = delete;
    CCadSystem& operator=(const CCadSystem&) = delete;

    // First start-up step, before the main frame exists: 0 run, 1 no run,
    // -3 configuration failed, -4/-5 a reported failure of the start-up check or
    // of the parameter-box fonts (no run either).
    int Initialize(HINSTANCE hInstance, HINSTANCE hPrevInstance, const char* cmdLine, int nCmdShow);
    // The configuration step inside Initialize: 1 ok, 0 failed.
    int InitSystemConfig();
    // Second start-up step, called once by the frame: 0, -555, -556 or -1.
    int InitMainWindow(HWND hWndFrame, HWND hWndStatusBar, const char* cmdLine);
    // Shutdown after the message loop (also when the run never started).
    int Terminate(HINSTANCE hInstance);

    int GetRunModeKind() const;
    void AdjustFrameShowCmd(int& nCmdShow) const;
    std::string GetEngineIniPath() const;
    void SetCurrentLayer(int page, int layer);
    void RefreshCmdPanel(int flag);

    // Keyboard pre-translation shared by the main loop and the command wait loop.
    int PreTranslateKey(HWND hWndMain, MSG* msg, CMainAccelerator* keyTable);
    int OnKeyDown(MSG* msg);
    int OnCharKey(MSG* msg);
    int TranslateAccel(HWND hWnd, HACCEL hAccel, MSG* msg);

    // Settings files (built with the settings): 0 on success, -1 on failure; a
    // null path means the user copy.
    std::string PrepareConfigDataFile(int create, int refresh);
    std::string PrepareLocalSettingsFile(int create, int refresh);
    int LoadConfigData(int apply, const char* path);
    int WriteConfigDataFile(const char* path);
    int LoadLocalSettings(int apply, const char* path);
    int WriteLocalSettings(const char* path);
    int WriteLocalSettingsIni(const char* path);
    void SaveConfigData(int cmdId);

    // True once Initialize returned 0 and InitMainWindow ran to its end without
    // failing: only such a run saves the settings at shutdown.
    bool IsStartupComplete() const { return m_bStartupComplete; }

    int m_bMultiBoot = 0;
    int m_bOtherInstance = 0;
    CCadAppCmd m_appCmd;
    HWND m_hWndAppPanel = nullptr;
    CMainMenu m_mainMenu;
    ConfigData m_configData;
    LocalSettingsSetup m_setup;
    LocalSettingsWindow m_window;
    LocalSettingsStackCmd m_stackCmd;
    CCadFileBackup m_fileBackup;
    int m_bKeyCursor = 0;
    CIniValueDouble m_maxCoordValue;
    int m_nCurPage = 0, m_nCurLayer = 0;
    PopupMenuDef m_popupMenu;
    CCadCmdDisp m_cmdDisp;
    int m_bMDIMaximized = 0;
    HINSTANCE m_hInstance = nullptr;
    int m_nCmdPanelType = 0;
    int m_nRunningCmdId = 0;
    int m_nStartupResult = 0;
    // The start command posted to the frame ("AUTOCMD" or a viewer command): the
    // router lets it pass once although no drawing is open yet.
    UINT m_nPendingStartCmd = 0;

private:
    // Hands the command line to a running instance; false when it could not.
    bool HandOverCommandLine(HWND running, const char* cmdLine);
    void PostStartCommand(HWND hWndFrame, bool cmdLineOpenedDrawing);

    bool m_bInitialized = false;      // Initialize returned 0
    bool m_bStartupComplete = false;  // ... and InitMainWindow succeeded
};

// The system object, built on first use and destroyed at exit.
CCadSystem& GetCadSystem();

// The named semaphore that tells a second copy of the program.
class CMySemaphore {
public:
    CMySemaphore() = default;
    ~CMySemaphore();
    CMySemaphore(const CMySemaphore&) = delete;
    CMySemaphore& operator=(const CMySemaphore&) = delete;
    // 1 another copy holds it (opened), 0 created, -1 neither.
    int Open();
    void Close();
    HANDLE m_hSemaphore = nullptr;
    std::string m_name;
};

extern CMySemaphore g_instanceSemaphore;
extern char g_mainWndClassName[80];
extern int g_runMode;
extern UINT g_logViewerMsg;

HWND GetMainWnd();
HWND GetStatusBarWnd();
HWND GetMDIClientWnd();
void SetMDIClientWnd(HWND hWnd);

// The window classes of the layout view, the loupe and the layer tiles.
int RegisterLayoutViewClasses(HINSTANCE hInstance);
int UnregisterLayoutViewClasses(HINSTANCE hInstance);

// Test seam: start-up steps that a test can make fail. Each is null in a real
// run (the step then runs for real).
struct CadSystemTestHooks {
    int (*allocPopupMenuBuffer)() = nullptr;      // InitSystemConfig step 2
    int (*loadRecentCmdList)() = nullptr;         // InitMainWindow step 6
    int (*createPreviewDbs)() = nullptr;          // InitMainWindow step 8
    int (*createRightPopupWindow)(HWND, HINSTANCE) = nullptr;  // InitMainWindow step 11
    int (*openSemaphore)() = nullptr;             // Initialize step 8
    int (*createPBoxFonts)() = nullptr;           // Initialize step 16
    bool quietMessageBoxes = false;               // log the boxes instead of showing them
    int quietAnswer = IDOK;                       // what a quiet box answers
};
extern CadSystemTestHooks g_cadSystemTestHooks;

// A message box of the system object and the frame (logged instead of shown
// while the test hooks ask for quiet boxes).
int CadMessageBox(HWND owner, const char* text, const char* caption, UINT type);
