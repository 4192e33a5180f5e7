/*
 * Runs the program's start-up and shut-down around one lazily created CCadSystem object.
 * Initialize reads the settings, refuses to start or hands over to a running instance, registers
 * window classes and loads resources. InitMainWindow runs once the frame and status bar exist: it
 * stores their handles, starts DDE, creates the preview databases and the auxiliary windows, and
 * posts the start command. Terminate saves user state only after a complete start, then frees
 * everything. The main, status-bar and MDI-client handles are kept in file-scope statics read by
 * GetMainWnd and its siblings, and g_cadSystemTestHooks can replace message boxes and several
 * creation steps.
 */
#include "core/CadSystem.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "cmdhost/CmdHistory.h"
#include "cmdhost/DdeServer.h"
#include "cmdhost/HostInterface.h"
#include "cmdhost/PreviewDb.h"
#include "core/CommandLine.h"
#include "core/FrameDeps.h"
#include "core/Log.h"
#include "core/MsgText.h"
#include "core/Run.h"
#include "core/SysParam.h"
#include "dialogs/Dentaku.h"
#include "document/CadDbRaster.h"
#include "document/TallyLink.h"
#include "document/LayerModel.h"
#include "document/PageList.h"
#include "engine/EngineDb.h"
#include "view/ViewList.h"
#include "engine/EngineSupport.h"
#include "pbox/PBoxClasses.h"
#include "platform/Handles.h"
#include "panels/CmdPnlButton.h"
#include "panels/ToolPanel.h"
#include "view/InputScaleWnd.h"
#include "view/LayoutView.h"
#include "core/SettingsApply.h"
#include "core/SettingsFolders.h"

char g_mainWndClassName[80] = "";
// Stays -1 until Initialize reads the mode; GetRunModeKind and the choice of start command branch
// on it.
int g_runMode = -1;
CMySemaphore g_instanceSemaphore;
CadSystemTestHooks g_cadSystemTestHooks;

namespace {

HWND s_hWndMain = nullptr;
HWND s_hWndStatusBar = nullptr;
HWND s_hWndMDIClient = nullptr;

// A function-local static, so the holder exists at first use whatever the order of static
// initialisation.
std::unique_ptr<CCadSystem>& SystemHolder() {
    static std::unique_ptr<CCadSystem> holder;
    return holder;
}

void DestroySystem() { SystemHolder().reset(); }

}  // namespace

CCadSystem& GetCadSystem() {
    std::unique_ptr<CCadSystem>& holder = SystemHolder();
    // Created on the first call and destroyed at process exit through atexit. ReleaseCadSystem can
    // destroy it earlier, after which the next call creates a new one.
    if (!holder) {
        holder.reset(new CCadSystem());
        std::atexit(DestroySystem);
    }
    return *holder;
}

void ReleaseCadSystem() { DestroySystem(); }

CCadSystem::CCadSystem() : m_maxCoordValue("CONFIG", "MAX_COORD_VALUE", 1e100), m_popupMenu() {}

CCadSystem::~CCadSystem() = default;

HWND GetMainWnd() { return s_hWndMain; }
HWND GetStatusBarWnd() { return s_hWndStatusBar; }
HWND GetMDIClientWnd() { return s_hWndMDIClient; }
void SetMDIClientWnd(HWND hWnd) { s_hWndMDIClient = hWnd; }

int CCadSystem::GetRunModeKind() const {
    // Modes 0 and 99 are kind 1, modes 1 to 5 are kind 2, mode 10 is kind 3, and any other mode is
    // 0.
    if (g_runMode == 0 || g_runMode == 99) return 1;
    if (g_runMode >= 1 && g_runMode <= 5) return 2;
    if (g_runMode == 10) return 3;
    return 0;
}

void CCadSystem::AdjustFrameShowCmd(int& nCmdShow) const {
    // Run modes 1 to 5 start the frame hidden.
    if (g_runMode >= 1 && g_runMode <= 5) nCmdShow = SW_HIDE;
}

// ---- the single-instance semaphore ----

CMySemaphore::~CMySemaphore() { Close(); }

void CMySemaphore::Close() {
    if (m_hSemaphore) CloseHandle(m_hSemaphore);
    m_hSemaphore = nullptr;
}

int CMySemaphore::Open() {
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name(path, n);
    size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    m_name = name;
    Close();
    // An existing semaphore of that name means another instance is running, and the answer is 1.
    // Otherwise a new semaphore is created and the answer is 0, or -1 when creation fails.
    m_hSemaphore = OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, FALSE, m_name.c_str());
    if (m_hSemaphore) return 1;
    m_hSemaphore = CreateSemaphoreA(nullptr, 0, 1, m_name.c_str());
    return m_hSemaphore ? 0 : -1;
}

// ---- start-up ----

namespace {

void CopyText(char* dest, size_t size, const char* text) {
    if (!size) return;
    // Copies at most size-1 bytes and always adds the terminator; a zero size writes nothing.
    size_t n = strnlen(text, size - 1);
    memcpy(dest, text, n);
    dest[n] = '\0';
}

}  // namespace

int CadMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    // With quietMessageBoxes set, the box is only logged and the hook's answer returned, so tests
    // run without a dialog.
    if (g_cadSystemTestHooks.quietMessageBoxes) {
        WriteLog(0, "[system      ] : %s / %s", caption, text);
        return g_cadSystemTestHooks.quietAnswer;
    }
    return MessageBoxA(owner, text, caption, type);
}

HCURSOR g_hCursor1 = nullptr;
HCURSOR g_hNullCursor = nullptr;
HCURSOR g_hArrowCursor = nullptr;
int g_curColorNo = 0;

bool CCadSystem::HandOverCommandLine(HWND running, const char* cmdLine) {
    if (!cmdLine || !*cmdLine) {
        // An empty or null line still reaches the running instance, through its own command.
        SendMessageA(running, WM_COMMAND, kCmdHandOverEmpty, 0);
        return true;
    }
    // A global atom holds at most 255 bytes: a longer line goes by WM_COPYDATA.
    CGlobalAtom atom(strlen(cmdLine) <= 255 ? GlobalAddAtomA(cmdLine) : 0);
    // A line that could not be put in an atom, whether too long or because adding failed, falls
    // through to WM_COPYDATA, and the reply to that message decides success.
    if (atom.IsValid()) {
        SendMessageA(running, WM_COMMAND, kCmdHandOverCmdLine, static_cast<LPARAM>(atom.Get()));
        return true;
    }
    COPYDATASTRUCT cds = {};
    cds.dwData = kCopyDataCmdLine;
    // The terminating NUL is counted, so the receiver gets a complete string.
    cds.cbData = static_cast<DWORD>(strlen(cmdLine) + 1);
    cds.lpData = const_cast<char*>(cmdLine);
    return SendMessageA(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)) != 0;
}

int CCadSystem::Initialize(HINSTANCE hInstance, HINSTANCE, const char* cmdLine, int) {
    CopyText(g_mainWndClassName, sizeof g_mainWndClassName, "Trevik001");
    m_hInstance = hInstance;
    StubReturnOne();
    m_bInitialized = false;
    m_bStartupComplete = false;

    // The run mode is read first, because later start-up steps branch on it.
    g_runMode = ReadTallyLinkMode(2);
    g_logViewerMsg = RegisterWindowMessageA("CwEsLogMsg");

    OSVERSIONINFOA os = {sizeof os};
    if (GetVersionExA(&os)) {
        // A non-NT platform reporting major version 3 is refused. NT platforms above version 4
        // have the foreground-lock timeout set to 0, so foreground changes are not held back.
        if (os.dwPlatformId != VER_PLATFORM_WIN32_NT && os.dwMajorVersion == 3) {
            CadMessageBox(nullptr, "Windows 3.1 以前のOSでは動作しません", "エラー", MB_OK);
            return kStartNoRun;
        }
        if (os.dwPlatformId == VER_PLATFORM_WIN32_NT && os.dwMajorVersion > 4)
            SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
    }

    PrepareConfigDataFile(1, 1);
    LoadConfigData(0, nullptr);
    PrepareLocalSettingsFile(1, 1);
    LoadLocalSettings(0, nullptr);

    m_bMultiBoot = m_configData.MULTIBOOT;

    // The maximum coordinate is read, with a default text of 1.0e100, and handed to the engine.
    m_maxCoordValue.Read("1.0e100");
    MZioSetMaxCoord(m_maxCoordValue.m_dValue);

    // One instance: hand the command line to the running one.
    if (HWND running = FindWindowA(g_mainWndClassName, nullptr)) {
        // Unless MULTIBOOT is 1, the running instance is raised and given the command line, and
        // this instance stops.
        if (m_bMultiBoot != 1) {
            if (IsIconic(running)) ShowWindow(running, SW_SHOWNORMAL);
            SetWindowPos(running, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
            if (!HandOverCommandLine(running, cmdLine))
                WriteLog(0, "[system      ] : command line not handed over");
            return kStartNoRun;
        }
        // With MULTIBOOT 1, start-up goes on and is marked as another instance.
        m_bOtherInstance = 1;
    }

    int sem = g_cadSystemTestHooks.openSemaphore ? g_cadSystemTestHooks.openSemaphore() : g_instanceSemaphore.Open();
    if (sem == -1) {
        CadMessageBox(nullptr, GetMsgText(7372), "ERROR", MB_OK);
        return kStartSemaphoreFailed;
    }
    // The semaphore already existed: MULTIBOOT 0 refuses to run, and any other value goes on as
    // another instance.
    if (sem == 1) {
        if (m_bMultiBoot == 0) {
            CadMessageBox(nullptr, GetMsgText(7223), GetMsgText(7572), MB_OK);
            return kStartNoRun;
        }
        m_bOtherInstance = 1;
    }

    UINT wheelMsg = RegisterWindowMessageA("MSH_WHEELSUPPORT_MSG");
    HWND wheel = FindWindowA("MouseZ", "Magellan MSWHEEL");
    if (wheel && wheelMsg) SendMessageA(wheel, wheelMsg, 0, 0);

    ClearViewList();

    // A failed configuration step stops start-up before any window class is registered.
    if (!InitSystemConfig()) return kStartConfigFailed;

    m_appCmd.LoadDefFile();
    m_nCmdPanelType = 0;
    Eslib_SetCmdPanelType(0);

    RegisterDentaku(hInstance);
    g_curColorNo = 4;
    g_hCursor1 = LoadCursorA(hInstance, "CURSOR1");
    g_hNullCursor = LoadCursorA(hInstance, "CURNUL");

    RegisterPushButtonClasses(hInstance);
    RegisterPBoxClasses(hInstance);
    RegisterLayerPickerClasses(hInstance);
    RegisterColorPickerClasses(hInstance);
    RegisterLineTypePickerClasses(hInstance);
    RegisterPointPickerClasses(hInstance);
    RegisterLineWidthPickerClasses(hInstance);
    RegisterLineStartPickerClasses(hInstance);
    RegisterLineEndPickerClasses(hInstance);
    RegisterRightPopupClasses(hInstance);
    RegisterLayoutViewClasses(hInstance);

    OpenLogFile();
    g_cmdButtonImages.Build();

    int fonts = g_cadSystemTestHooks.createPBoxFonts ? g_cadSystemTestHooks.createPBoxFonts() : CreatePBoxFonts();
    if (!fonts) {
        // Without its fonts no parameter box can show: say so and do not run.
        WriteLog(0, "[system      ] : parameter-box fonts cannot be created");
        CadMessageBox(nullptr, "フォントを作成できません。\n作業を中止します。", "エラー", MB_OK | MB_ICONERROR);
        return kStartFontsFailed;
    }

    InitPaperSizeTable();
    // A backup-information file left in the backup folder is deleted at start; a backslash is
    // added to the folder name when it lacks one.
    if (!m_configData.File.BACKUPDIR.empty()) {
        std::string inf = m_configData.File.BACKUPDIR;
        if (inf.back() != '\\') inf += '\\';
        inf += "backupfile.inf";
        if (GetFileAttributesA(inf.c_str()) != INVALID_FILE_ATTRIBUTES) DeleteFileA(inf.c_str());
    }
    // The input history is loaded except in run modes 1 to 5.
    if (g_runMode < 1 || g_runMode > 5) LoadInputHistory();

    RegisterInputScaleWindow(hInstance, GetMainWnd());
    g_hArrowCursor = LoadCursorA(nullptr, IDC_ARROW);
    // Set last, so m_bStartupComplete can become true only after every step here has succeeded.
    m_bInitialized = true;
    return kStartRun;
}

int CCadSystem::InitSystemConfig() {
    Eslib_SetTheConfigDataPtr(&m_configData);
    ApplyConfigData(m_configData);
    int buffer = g_cadSystemTestHooks.allocPopupMenuBuffer ? g_cadSystemTestHooks.allocPopupMenuBuffer()
                                                           : AllocPopupMenuBuffer();
    if (!buffer) return 0;
    if (!LoadPopupMenuFile(m_configData.File.m_rmenuPath.c_str())) {
        char text[512];
        snprintf(text, sizeof text, "%s ファイルが無いか異常です。", m_configData.File.m_rmenuPath.c_str());
        CadMessageBox(GetMainWnd(), text, "エラー", MB_OK | MB_ICONERROR);
    }
    WriteLog(0, "[system      ] : Init System Config Ok!                   ");
    ApplySetupToGlobals(m_setup);
    ApplyWindowSettings(m_window);
    m_fileBackup.Init();
    return 1;
}

void CCadSystem::PostStartCommand(HWND hWndFrame, bool cmdLineOpenedDrawing) {
    bool posted = false;
    if (GetRunModeKind() == 2) {
        // Indexed by run modes 1 to 5; entry 0 is never read, because the test below excludes mode
        // 0.
        static const UINT kViewerCmds[] = {0, 20027, 21220, 21221, 21222, 21223};
        if (g_runMode >= 1 && g_runMode <= 5) {
            m_nPendingStartCmd = kViewerCmds[g_runMode];
            PostMessageA(hWndFrame, WM_COMMAND, kViewerCmds[g_runMode], 0);
            posted = true;
            g_startCmdPosted = 1;
        }
    }
    // A start command already posted, as marked by g_startCmdPosted, also counts, so no second one
    // is posted.
    posted = posted || g_startCmdPosted;
    // After a crash the auto-saves of the lost run are offered first.
    if (!posted && m_fileBackup.IsRecoveryMode() && m_fileBackup.OfferRecovery(hWndFrame) == 0) return;
    // Otherwise a non-zero AUTOCMD is posted and remembered as the pending start command.
    if (!posted && m_configData.AUTOCMD != 0) {
        m_nPendingStartCmd = m_configData.AUTOCMD;
        PostMessageA(hWndFrame, WM_COMMAND, m_configData.AUTOCMD, 0);
        return;
    }
    // Last of all, the open command is posted only when no command line opened a drawing,
    // iStartOpenDlgFg is 0 and no view is active.
    if (!posted && !cmdLineOpenedDrawing && m_setup.iStartOpenDlgFg == 0 && !GetActiveView())
        PostMessageA(hWndFrame, WM_COMMAND, MAKEWPARAM(4050, 1), 0);
}

int CCadSystem::InitMainWindow(HWND hWndFrame, HWND hWndStatusBar, const char* cmdLine) {
    // The handles are stored first, so GetMainWnd and GetStatusBarWnd give them to every step
    // below.
    s_hWndMain = hWndFrame;
    s_hWndStatusBar = hWndStatusBar;
    Eslib_InitCadApi(hWndFrame);
    StartDdeServer(hWndFrame);
    InitDdeClient(hWndFrame);
    AllocRasterWorkBuffers();

    ProcessCommandLine(hWndFrame, cmdLine, -1);
    // An AUTOZ file name is posted as an open request, so the file opens once the message loop
    // runs.
    if (g_sysParam.AUTOZ[0]) PostMessageA(hWndFrame, CWM_DB_OPEN_FILE, 0, reinterpret_cast<LPARAM>(g_sysParam.AUTOZ));
    SyncSnapButtons();

    int recent = g_cadSystemTestHooks.loadRecentCmdList ? g_cadSystemTestHooks.loadRecentCmdList() : LoadRecentCmdList();
    // A failed recent-command load stops here with its result recorded, before any auxiliary
    // window is created.
    if (!recent) {
        WriteLog(0, "■ OKAVI    :StackCmd初期化エラー");
        m_nStartupResult = kInitRecentCmdFailed;
        return kInitRecentCmdFailed;
    }
    if (GetRunModeKind() == 2) ShowWindow(hWndFrame, SW_MINIMIZE);

    int result = 0;
    int previews = g_cadSystemTestHooks.createPreviewDbs ? g_cadSystemTestHooks.createPreviewDbs() : CreatePreviewDbs();
    // A preview-database failure is recorded, but start-up goes on, so the windows are still
    // created before the error box appears.
    if (!previews) {
        WriteLog(0, "■ CADio    :ラバーDB作成エラー");
        m_nStartupResult = kInitPreviewDbFailed;
        result = kInitPreviewDbFailed;
    }

    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hWndFrame, GWLP_HINSTANCE));
    const DWORD auxStyle = WS_POPUPWINDOW | WS_DLGFRAME | WS_THICKFRAME;
    g_layoutViewWnd = CreateWindowExA(0, "#LAYOUTVIEW#", "Layout View", auxStyle, 0, 0, 0, 0, hWndFrame, nullptr, inst, nullptr);
    g_loupeWnd = CreateWindowExA(0, "#ROUPEVIEW#", "ルーペ表示", auxStyle, 0, 0, 0, 0, hWndFrame, nullptr, inst, nullptr);
    // Both auxiliary windows start hidden; the layout and loupe services show them on request.
    if (g_layoutViewWnd) ShowWindow(g_layoutViewWnd, SW_HIDE);
    if (g_loupeWnd) ShowWindow(g_loupeWnd, SW_HIDE);
    SetActiveWindow(hWndFrame);
    UpdateWindow(hWndFrame);

    PostStartCommand(hWndFrame, g_cmdLineFileGiven != 0);

    int popup = g_cadSystemTestHooks.createRightPopupWindow
                    ? g_cadSystemTestHooks.createRightPopupWindow(hWndFrame, m_hInstance)
                    : CreateRightPopupWindow(hWndFrame, m_hInstance);
    if (!popup) result = kInitPopupFailed;

    // Any negative result shows one error box and is returned, and m_bStartupComplete then stays
    // false.
    if (result < 0) {
        CadMessageBox(hWndFrame,
                         "システムの初期化に失敗しました。(CMainFrame::SubInitialize)\n作業を中止します。",
                         "エラー", MB_OK | MB_ICONWARNING);
        return result;
    }
    // Complete only when Initialize also finished.
    m_bStartupComplete = m_bInitialized;
    return 0;
}

int CCadSystem::Terminate(HINSTANCE hInstance) {
    // Only a run that started completely has settings worth keeping: a handed-over
    // or refused instance never applied them and must not overwrite the user's.
    if (m_bStartupComplete && m_nStartupResult == 0) {
        SaveInputHistory();
        SaveRecentCmdList();
        FreePopupMenuBuffer();
        WriteLocalSettings(nullptr);
    }
    // From here on, every step runs whether or not start-up completed.
    m_fileBackup.EndRun();
    g_cmdButtonImages.Destroy();
    StopDdeServer(GetMainWnd());
    ExitDdeClient(GetMainWnd());
    MZioAllFreeEBuffer();
    DeletePBoxFont();
    DeletePreviewDbs();
    FreeRasterWorkBuffers();
    FreePageList();
    FreeLayerModel(&g_layerModel);
    StubReturnOne();
    DestroyInputScaleWindow();
    UnregisterPushButtonClasses(hInstance);
    UnregisterPBoxClasses(hInstance);
    UnregisterRightPopupClasses(hInstance);
    UnregisterLayerPickerClasses(hInstance);
    UnregisterColorPickerClasses(hInstance);
    UnregisterLineTypePickerClass(hInstance);
    UnregisterPointPickerClass(hInstance);
    UnregisterLineWidthPickerClass(hInstance);
    UnregisterLineStartPickerClass(hInstance);
    UnregisterLineEndPickerClass(hInstance);
    UnregisterDentaku(hInstance);
    UnregisterRightPopupClasses(hInstance);
    UnregisterLayoutViewClasses(hInstance);
    m_bStartupComplete = false;
    m_bInitialized = false;
    return 0;
}

std::string CCadSystem::GetEngineIniPath() const { return GetUserLocalAppDataDir(false) + "\\Trevik.ini"; }

void CCadSystem::SetCurrentLayer(int page, int layer) {
    PDBINFO* r = GetViewInfo(GetActiveView());
    if (!r || !r->pDb) return;
    // A page the drawing lacks or a layer outside the page's table is refused.
    if (layer < 0 || layer >= kLayerCount || page < 0 || page > 256) return;
    // Page 0 is taken without a check; any other page must exist in the drawing.
    if (page != 0 && !MZioChkPage(page, r->pDb)) return;
    PageInfo* info = MZioGetDbInfoPtr(page, r->pDb);
    if (!info) return;
    // The page becomes the drawing's current page, and the layer becomes the input layer of that
    // page and of the view; the system object keeps both.
    r->pDb->pageState.currentPage = page;
    info->layers.inputLayer = layer;
    r->inputLayer = static_cast<short>(layer);
    m_nCurPage = page;
    m_nCurLayer = layer;
}

void CCadSystem::RefreshCmdPanel(int flag) {
    HWND main = GetMainWnd();
    // The panel handle is asked of the main window with message 33772; with no main window or no
    // answer, nothing is sent.
    HWND panel = main ? reinterpret_cast<HWND>(SendMessageA(main, 33772, 0, 0)) : nullptr;
    // flag travels in the high word of the command.
    if (panel) SendMessageA(panel, WM_COMMAND, MAKEWPARAM(100, flag), 0);
}

int RegisterLayoutViewClasses(HINSTANCE hInstance) {
    // A background of -1 means the class gets no brush.
    struct ClassDef {
        const char* name;
        WNDPROC proc;
        int extra;
        int background;
    } defs[] = {{"LAY_WND", LayerTileWndProc, 8, -1},
                {"#LAYOUTVIEW#", LayoutViewWndProc, 4, BLACK_BRUSH},
                {"#ROUPEVIEW#", LoupeWndProc, 4, BLACK_BRUSH}};
    for (const ClassDef& d : defs) {
        WNDCLASSA wc = {};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = d.proc;
        wc.cbWndExtra = d.extra * 2;  // pointer-sized slots on this build
        wc.hInstance = hInstance;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = d.background < 0 ? nullptr : static_cast<HBRUSH>(GetStockObject(d.background));
        wc.lpszClassName = d.name;
        // Registration stops at the first failure and answers 0, leaving the classes registered
        // before it in place.
        if (!RegisterClassA(&wc)) return 0;
    }
    return 1;
}

int UnregisterLayoutViewClasses(HINSTANCE hInstance) {
    // Always answers 1, whatever each unregister call returns.
    UnregisterClassA("LAY_WND", hInstance);
    UnregisterClassA("#LAYOUTVIEW#", hInstance);
    UnregisterClassA("#ROUPEVIEW#", hInstance);
    return 1;
}
