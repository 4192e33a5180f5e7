/*
 * Runs the host's commands. ExecuteCmd takes the id from the low word of wParam: ids 5000-39999
 * load a command module and call its StartCmd export, and ids 4000-4051 run system commands
 * in-process, such as new, open, save, split view and paste. When an interrupt or module command
 * is already active, ExecuteCmd aborts it and re-posts the request through PostExecCommand, which
 * keeps a copy of the text that the host owns until RunBracketed takes it back. Module runs set
 * the g_* per-command globals before StartCmd, and CleanUpAfterModuleCmd returns them to zero
 * afterwards. CallStartCmd can trap a fault inside the module, then resets wait, temp-database and
 * capture state, backs up drawings and clears parameter boxes.
 */
#include "cmdhost/CmdExecutor.h"

#include <wine/exception.h>

#include <cstring>
#include <list>
#include <memory>
#include <string>

#include "cmdhost/CadAppCmd.h"
#include "cmdhost/CmdHistory.h"
#include "cmdhost/CmdWait.h"
#include "cmdhost/ElementServices.h"
#include "cmdhost/HostInterface.h"
#include "cmdhost/HostOwnServices.h"
#include "cmdhost/InterruptCmdRun.h"
#include "view/Redraw.h"
#include "cmdhost/TempDbService.h"
#include "cmdhost/UndoServices.h"
#include "core/CadSystem.h"
#include "core/Log.h"
#include "core/MsgText.h"
#include "core/NewDrawingWindow.h"
#include "core/SettingsFolders.h"
#include "core/SysParam.h"
#include "dialogs/CreateOpenZumenDlg.h"
#include "dialogs/DialogLaunchers.h"
#include "document/DocumentServices.h"
#include "document/LayerPattern.h"
#include "document/SaveDrawing.h"
#include "engine/DrawingRecords.h"
#include "engine/EngineDb.h"
#include "engine/EngineSupport.h"
#include "panels/ToolPanel.h"
#include "panels/ToolPanelDisp.h"
#include "pbox/PBoxClasses.h"
#include "pbox/PBoxTable.h"
#include "pbox/RightPopupServices.h"
#include "view/CadStatusBar.h"
#include "view/InputScaleWnd.h"
#include "view/ViewInput.h"
#include "view/ViewList.h"
#include "view/ViewScroll.h"

// RunModuleCommand sets this per-command state and CleanUpAfterModuleCmd zeroes it; ExecuteCmd
// also clears g_moduleCmdRunning when it aborts a running module to re-post a command.
int g_moduleCmdRunning = 0;
int g_runningCmdId = 0;
int g_saveFlagCmd = 0;
int g_cmdVerNew = 0;
void* g_placementMark = nullptr;
int g_cmdFlag = 0;
// Both members start null, so CallStartCmd uses the real backup and parameter-box services unless
// a caller installs hooks.
CmdFaultServices g_cmdFaultServices;

namespace {

constexpr int kTextBadModule = 5120;       // "コマンドモジュールが異常です"
constexpr int kTextNoWindowSlot = 7237;    // "これ以上ウィンドウを開けません "
constexpr int kCaptionNewDrawing = 5150;   // "新規図面"
constexpr int kVerNewModules = 150;        // CwCmdVer above this: the wait honours snap kinds
constexpr int kArgBufferSize = 1024;       // the argument text handed to StartCmd

const char kFaultText[] =
    "コマンドの動作中にエラーを検出した為、コマンドを強制終了します。\n"
    "エラーは自動的に回復されますが、念の為図面を保存しておくことをお勧めします。";

// Texts of posted commands: the caller's text may live on a stack or in a buffer that changes
// before the posted message arrives, so the host posts a copy it owns and frees it once the
// message ran.
std::list<std::unique_ptr<std::string>> g_postedTexts;

// Takes the host's copy of a posted text back, or null when the text is not one of ours.
std::unique_ptr<std::string> TakePostedText(const char* text)
{
    // The lookup compares pointers, not contents: an equal string in some other buffer is not
    // found and returns null, and nothing is freed.
    if (!text)
        return nullptr;
    for (auto it = g_postedTexts.begin(); it != g_postedTexts.end(); ++it)
        if ((*it)->c_str() == text) {
            std::unique_ptr<std::string> owned = std::move(*it);
            g_postedTexts.erase(it);
            return owned;
        }
    return nullptr;
}

// With no status bar window the text is dropped without any message being sent.
void StatusText(WPARAM kind, LPARAM value)
{
    if (HWND bar = GetStatusBarWnd())
        SendMessageA(bar, CWM_STATUS_TEXT, kind, value);
}

void StatusMessage(const char* text) { StatusText(kStatusMessage, reinterpret_cast<LPARAM>(text)); }

// The abort is sent, not posted, so the running command has ended before the caller goes on to
// open dialogs or windows.
void AbortRunning() { SendMessageA(GetMainWnd(), CWM_CMD_ABORT, 0, 0); }

// "recent": the caption goes to the top of the recent list and shows as the status message.
void Recent(const char* caption, int id)
{
    PushRecentCmd(caption, id);
    StatusMessage(caption);
}

// Pairs with Recent: it clears the status message that Recent set and then notifies that
// attributes changed.
void Finish()
{
    StatusMessage(nullptr);
    NotifyAttrChanged();
}

// Any non-zero LANGUAGE selects the English captions.
bool English() { return g_sysParam.LANGUAGE != 0; }

int InfoBox(const char* text, const char* caption)
{
    return MessageBoxA(GetMainWnd(), text, caption, MB_OK | MB_ICONINFORMATION);
}

const char* AppTitle() { return g_sysParam.TT[0] ? g_sysParam.TT : "???"; }

// The page information of a drawing, copied out of the engine.
std::unique_ptr<PageInfo> ReadDbInfo(DrawingDb* db)
{
    // Null is returned for a null database or a failed read. The record is zeroed first, so fields
    // the engine does not fill read as zero, and the caller owns the copy.
    if (!db)
        return nullptr;
    auto info = std::make_unique<PageInfo>();
    memset(info.get(), 0, sizeof(PageInfo));
    if (!MZioGetDBInfo(info.get(), db))
        return nullptr;
    return info;
}

// A zeroed drawing record with the configured default paper and drawing scale.
void MakeDefaultDrawingRecord(DrawingInfo* record)
{
    memset(record, 0, sizeof *record);
    // An out-of-range paper type, such as -1 or kPaperSizeRows, falls back to row 0 of the paper
    // table.
    int row = g_sysParam.iDefPaperType;
    if (row < 0 || row >= kPaperSizeRows)
        row = 0;
    const PaperSizeRow& paper = g_paperSizeTable[row];
    record->paperWidth = paper.horiz;
    record->paperHeight = paper.vert;
    record->paperKind = static_cast<int16_t>(paper.code);
    // A non-positive scale becomes 1.0 so that the divisions below stay finite. For example, a
    // width of 420 at scale 2 gives extentX 210.
    record->scale = g_sysParam.dDefPaperScale > 0 ? g_sysParam.dDefPaperScale : 1.0;
    record->extentX = record->paperWidth / record->scale;
    record->extentY = record->paperHeight / record->scale;
}

// The layer pattern chosen in the new-drawing dialog, applied to the view's drawing.
void ApplyChosenLayerPattern(HWND view)
{
    PDBINFO* r = GetViewInfo(view);
    // Does nothing when the view has no record or database, or when no layer-pattern name is
    // configured.
    if (!r || !r->pDb || !g_sysParam.szLPatRd[0])
        return;
    // The input layer and the tool panel are refreshed only when the pattern was actually applied.
    if (ApplyLayerPattern(GetMainWnd(), g_sysParam.szLPatRd, r->pDb)) {
        if (PageInfo* info = MZioGetDbInfoPtr(0, r->pDb))
            r->inputLayer = static_cast<short>(info->layers.inputLayer);
        RefreshToolPanelLayers();
    }
}

// Copies the fields a new drawing takes from the dialog's record.
void CopyNewDrawingInfo(DrawingInfo* to, const DrawingInfo& from)
{
    // Whole fixed-size arrays are copied. Fields of the target that are not listed here keep the
    // values read from the database.
    memcpy(to->drawingName, from.drawingName, sizeof to->drawingName);
    memcpy(to->author, from.author, sizeof to->author);
    memcpy(to->comment, from.comment, sizeof to->comment);
    to->extentX = from.extentX;
    to->extentY = from.extentY;
    to->paperWidth = from.paperWidth;
    to->paperHeight = from.paperHeight;
    to->scale = from.scale;
    to->paperKind = from.paperKind;
    to->originMode = from.originMode;
}

HWND OpenNewDrawingWindow(HWND window, const DrawingInfo* record)
{
    // A null record creates no window at all.
    if (!record)
        return nullptr;
    HWND view = CreateNewDrawingWindow(window, 0, nullptr, nullptr);
    PDBINFO* r = GetViewInfo(view);
    if (!r)
        return nullptr;
    std::unique_ptr<PageInfo> info = ReadDbInfo(r->pDb);
    // If the page information cannot be read, the new view is returned without the record applied
    // to it.
    if (!info)
        return view;
    CopyNewDrawingInfo(&info->drawing, *record);
    MZioSetDBInfo(info.get(), r->pDb);
    FitViewToPaperOf(view);
    // originMode moves the origin of all three view slots to the paper centre, so a 420 x 297
    // paper gives ox -210 and oy -148.5. Slots 1 and 2 also take slot 0's scale.
    if (record->originMode) {
        const double ox = -record->paperWidth / 2, oy = -record->paperHeight / 2;
        for (int slot = 0; slot < 3; ++slot) {
            ViewSlot& s = GetViewSlot(r, slot);
            s.ox = ox;
            s.oy = oy;
            if (slot > 0)
                s.scale = r->slot0.scale;
        }
    }
    // The layer pattern and the paper-scale display come after the record is written, because the
    // pattern changes the database that was just set.
    ApplyChosenLayerPattern(view);
    UpdatePaperScaleDisp();
    return view;
}

// Unlike CopyNewDrawingInfo, this replaces the whole drawing record. The view is marked modified,
// retitled (with its view number only when shared), refitted to the paper and repainted at once.
void ApplyDrawingInfo(HWND view, const DrawingInfo* record, int applyPattern)
{
    PDBINFO* r = GetViewInfo(view);
    if (!r || !record)
        return;
    SetDrawingModified(view);
    if (std::unique_ptr<PageInfo> info = ReadDbInfo(r->pDb)) {
        info->drawing = *record;
        MZioSetDBInfo(info.get(), r->pDb);
    }
    UpdatePaperScaleDisp();
    SetViewTitle(view, r->pDb, r->shared ? r->viewNo : 0);
    if (applyPattern)
        ApplyChosenLayerPattern(view);
    FitViewToPaperOf(view);
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
}

void SaveActiveDrawing(int mode)
{
    SaveDrawingWindow(GetActiveView(), mode);
    StatusMessage(nullptr);
}

// When every view slot is in use, this shows the message box and returns true so the caller stops.
bool NoFreeWindowSlot(HWND window)
{
    if (HasFreeViewSlot())
        return false;
    MessageBoxA(window, GetMsgText(kTextNoWindowSlot), GetMsgText(kCaptionNewDrawing), MB_OK);
    return true;
}

// A new window with the default record is opened before the dialog. Answer 1 applies the record to
// the active view. Answer 2 closes that window and, when the high word of wParam is 1, posts
// command 4006. kOpenResult runs command 4001 and then closes the window. Any other answer except
// -1 and 0 shows the dialog again.
int StartMenu(HWND window, WPARAM wParam)
{
    AbortRunning();
    if (NoFreeWindowSlot(window))
        return 1;
    Recent(GetMsgText(4018), 4050);
    DrawingInfo record;
    MakeDefaultDrawingRecord(&record);
    HWND view = OpenNewDrawingWindow(window, &record);
    for (;;) {
        const int r = RunCreateOpenZumenDlg(&record);
        if (r == 1) {
            ApplyDrawingInfo(GetActiveView(), &record, 1);
            break;
        }
        if (r == 2) {
            // The view is a child of its frame, so the close is posted to the frame. IsWindow
            // guards against a view that is already gone.
            if (view && IsWindow(view))
                PostMessageA(GetParent(view), WM_CLOSE, 0, 0);
            if (HIWORD(wParam) == 1)
                PostMessageA(GetMainWnd(), WM_COMMAND, 4006, 0);
            break;
        }
        if (r == CCreateOpenZumenDlg::kOpenResult) {
            // The open command is sent, not posted, so it runs before the spare new window is
            // closed.
            SendMessageA(GetMainWnd(), WM_COMMAND, 4001, 0);
            if (view && IsWindow(view))
                PostMessageA(GetParent(view), WM_CLOSE, 0, 0);
            break;
        }
        // A dialog that cannot be made (or gives no answer) would be shown again for ever.
        if (r == -1 || r == 0)
            break;
    }
    Finish();
    return 1;
}

// The .tcf file is tried before .otcf, and only the first one that exists is loaded. If neither
// exists, an information box is shown. The result is 1 in every case.
int Paste(HWND window)
{
    if (!GetActiveView())
        return 1;
    const std::string base = ExpandPathMacros("%USER_LOCAL_APPDATA%$CopyPaste", false);
    for (const char* ext : {".tcf", ".otcf"}) {
        const std::string path = base + ext;
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
            LoadPasteDrawing(window, path.c_str());
            return 1;
        }
    }
    InfoBox("貼り付ける図形が選択されていません。「コピー選択」を実行してください。", "確認");
    return 1;
}

// A dialog result of 0 applies the edited record without a layer pattern. Any other result leaves
// the drawing unchanged.
int EditDrawingInfo()
{
    CloseInputScaleWindow();
    AbortRunning();
    Recent(GetMsgText(4008), 4021);
    HWND view = GetActiveView();
    if (!view) {
        StatusMessage(nullptr);
        return 1;
    }
    std::unique_ptr<PageInfo> info = ReadDbInfo(GetViewDb(view));
    if (info && RunEditZumenDlg(&info->drawing) == 0)
        ApplyDrawingInfo(view, &info->drawing, 0);
    Finish();
    return 1;
}

// The record is static, so the dialog shows the values of the last new drawing. Defaults are built
// only on the first call.
int NewDrawing(HWND window)
{
    static DrawingInfo s_record;
    static bool s_recordMade = false;
    AbortRunning();
    if (NoFreeWindowSlot(window))
        return 1;
    Recent(GetMsgText(4007), 4000);
    if (!s_recordMade) {
        MakeDefaultDrawingRecord(&s_record);
        s_recordMade = true;
    }
    if (RunCreateZumenDlg(&s_record) == 0)
        OpenNewDrawingWindow(window, &s_record);
    Finish();
    return 1;
}

// Without an active view this returns before the abort and before the recent-list entry are made.
int SaveCommand(int id, int textId, int mode)
{
    CloseInputScaleWindow();
    if (!GetActiveView())
        return 1;
    AbortRunning();
    Recent(GetMsgText(textId), id);
    SaveActiveDrawing(mode);
    return 1;
}

void TitleSharedView(HWND view, PDBINFO* r, bool untitled)
{
    if (untitled)
        SetUntitledViewTitle(view, r->pDb, r->untitledNo, r->viewNo);
    else
        SetViewTitle(view, r->pDb, r->viewNo);
}

// A second window on the active drawing: the new view takes the drawing's database block and
// the view record of the old one; both are marked as shown in several views, so that closing
// either leaves the database to the other.
int SplitView()
{
    // A view with no record, or a locked command view, is left unsplit.
    HWND view = GetActiveView();
    PDBINFO* old = GetViewInfo(view);
    if (!old || IsCommandViewLocked())
        return 1;
    HWND oldFrame = GetParent(view);
    RECT frameRect;
    // Frames smaller than 100 pixels in either direction are not split, which keeps each half
    // usable.
    if (!GetWindowRect(oldFrame, &frameRect) || frameRect.right - frameRect.left < 100 ||
        frameRect.bottom - frameRect.top < 100)
        return 1;
    EsLayerSplit(0);
    HWND added = CreateNewDrawingWindow(GetMainWnd(), 1, nullptr, nullptr);
    PDBINFO* r = GetViewInfo(added);
    if (!r)
        return 1;
    // The new window's own empty database goes; the record becomes a copy of the old one.
    static_cast<CCadDatabase*>(r)->Release();
    *r = *old;
    // Both records are marked shared, so closing either window leaves the common database to the
    // other one.
    old->shared = 1;
    r->shared = 1;
    r->viewNo = old->viewNo + 1;
    std::unique_ptr<PageInfo> info = ReadDbInfo(old->pDb);
    // The drawing counts as untitled only when it has no file path and no drawing name, or when
    // its page information cannot be read.
    const bool untitled = !old->path[0] && (!info || !info->drawing.drawingName[0]);
    TitleSharedView(view, old, untitled);
    TitleSharedView(added, r, untitled);
    FitViewToPaperOf(added);
    StatusText(kStatusCount, GetViewElementCount(added));

    // Both frames share the old frame's place: side by side, or one above the other.
    POINT topLeft = {frameRect.left, frameRect.top};
    // SetWindowPos places child frames in their parent's client coordinates, so the screen corner
    // is converted first.
    ScreenToClient(GetParent(oldFrame), &topLeft);
    const int w = frameRect.right - frameRect.left, h = frameRect.bottom - frameRect.top;
    HWND addedFrame = GetParent(added);
    // A frame at least as wide as it is high is split side by side: 800 x 600 gives two 400 x 600
    // frames. An odd size such as 801 gives two halves of 400.
    if (w >= h) {
        SetWindowPos(oldFrame, nullptr, topLeft.x, topLeft.y, w / 2, h, SWP_NOZORDER | SWP_NOCOPYBITS);
        SetWindowPos(addedFrame, nullptr, topLeft.x + w / 2, topLeft.y, w / 2, h, SWP_NOZORDER | SWP_NOCOPYBITS);
    } else {
        SetWindowPos(oldFrame, nullptr, topLeft.x, topLeft.y, w, h / 2, SWP_NOZORDER | SWP_NOCOPYBITS);
        SetWindowPos(addedFrame, nullptr, topLeft.x, topLeft.y + h / 2, w, h / 2, SWP_NOZORDER | SWP_NOCOPYBITS);
    }
    return 1;
}

// Ids that have no case here return 0, and ExecuteCmd passes that 0 back to its caller.
int RunSystemCmd(HWND window, WPARAM wParam, int id)
{
    switch (id) {
    case 4000:
        return NewDrawing(window);
    case 4001:
        AbortRunning();
        Recent(GetMsgText(4009), id);
        OpenDrawingDialog(window, 0);
        Finish();
        return 1;
    case 4002:
        return SaveCommand(id, 4010, 0);
    case 4005:
        AbortRunning();
        if (HWND view = GetActiveView())
            PostMessageA(GetParent(view), WM_CLOSE, 0, 0);
        return 1;
    case 4006:
        AbortRunning();
        StatusMessage(GetMsgText(4012));
        // The close is only posted, so the status text shown just before is cleared right away,
        // before the window actually closes.
        PostMessageA(window, WM_CLOSE, 0, 0);
        StatusMessage(nullptr);
        return 1;
    case 4008:
        // The dialog launcher's own return value becomes the command result.
        return RunVersionInfoDlg();
    case 4012:
        return SaveCommand(id, 4011, 1);
    case 4013:
        AbortRunning();
        Recent(English() ? "Delete file" : "ﾌｧｲﾙ削除", id);
        OpenDrawingDialog(window, 10);
        Finish();
        return 1;
    case 4021:
        return EditDrawingInfo();
    case 4023:
        RunSetCursorDlg();
        return 1;
    case 4024:
        RunSetMarginDlg();
        return 1;
    case 4025:
        return SplitView();
    case 4027:
        // Without an active view, command 4027 does nothing but still returns 1.
        if (GetActiveView())
            OpenDrawingDialog(window, 1);
        return 1;
    case 4036:
        RunSetCoordDispDlg();
        return 1;
    case 4037:
        AbortRunning();
        Recent(English() ? "Append Page" : "ページ登録", id);
        AppendPagesDialog();
        Finish();
        return 1;
    case 4038:
        AbortRunning();
        Recent(English() ? "Set Page" : "ページ情報設定", id);
        EditPagesDialog();
        Finish();
        return 1;
    case 4039:
        SwitchToViewMode1();
        Finish();
        return 1;
    case 4040:
        SwitchToViewMode0();
        Finish();
        return 1;
    case 4050:
        return StartMenu(window, wParam);
    case 4051:
        return Paste(window);
    default:
        return 0;
    }
}

// The per-command state back to neutral after a module command (in this order).
void CleanUpAfterModuleCmd(CCadSystem& sys)
{
    // Runs after every module command, whether StartCmd returned or faulted.
    HWND main = GetMainWnd();
    g_undoEnabled = 1;
    EnableInputScaleCombo(1);
    SetInputScaleBlocked(0);
    g_runningCmdId = 0;
    SendMessageA(main, CWM_CMD_ENABLE, 0, 1);
    g_undoPassSuspended = 0;
    CloseRightPopup();
    g_layerPickLock = 0;
    // The temporary database and the overlays may name what the module owned: gone before it.
    ReleaseCmdTempDbs();
    // The module is freed only after the temporary databases and overlays that may refer to it
    // have been released.
    sys.m_appCmd.FreeCmdModule();
    g_saveFlagCmd = 0;
    sys.m_nRunningCmdId = 0;
    // The configured undo count is restored only when a drawing is active.
    if (DrawingDb* db = GetActiveDb())
        MZioUndoFgSet(db, g_sysParam.iUndoCount);
    MZioFastAccessOff();
    SetRightClickEnter(main, 0, 0);
    g_hiliteColor = 0;
    g_cmdFlag = 0;
    StatusText(kStatusPrompt, 0);
    StatusText(kStatusMessage, 0);
    StatusText(kStatusCount, GetViewElementCount(nullptr));
    // Cleared near the end, so IsCmdActive still reports the command while the earlier steps run.
    g_moduleCmdRunning = 0;
    ResetStackCommands(0);
    ClearPlacementMark(1);
    SetRightPopupHideFlags(main, 0, 0);
    g_cmdVerNew = 0;
}

// The state that the frames unwound by a trapped fault held: nested waits, the view lock, the
// rubber band, an interrupt command's input, the temporary database, the mouse capture.
void ResetAfterFault()
{
    // Abandons the nested waits and the temporary database, unlocks the command view, clears the
    // rubber band and the interrupt flag, zeroes the wait event and mask, and releases the mouse
    // capture.
    AbandonCmdWait();
    AbandonTempDb();
    UnlockCommandView();
    g_rubberActive = 0;
    g_interruptActive = 0;
    g_cmdEvent.event = 0;
    g_cmdEvent.mask = 0;
    ReleaseCapture();
}

// Logs the exception code and address, or zeros when there is no record. It returns
// EXCEPTION_EXECUTE_HANDLER so that every exception kind reaches the handler in CallStartCmd.
LONG WINAPI CatchEveryFault(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD* rec = info ? info->ExceptionRecord : nullptr;
    WriteLog(2, "[CMD FAULT   ] : code %08lx at %p", rec ? rec->ExceptionCode : 0UL,
             rec ? rec->ExceptionAddress : nullptr);
    return EXCEPTION_EXECUTE_HANDLER;
}

int RunModuleCommand(WPARAM, int id, const char* text)
{
    CCadSystem& sys = GetCadSystem();
    // Command 5104 without an active view returns 1 without loading any module.
    if (id == 5104 && !GetActiveView())
        return 1;
    std::string module, args;
    UINT savedMode = 0;
    // A module that does not load returns 0, so the command counts as not run.
    HMODULE h = sys.m_appCmd.LoadCmdModule(id, module, args, &savedMode);
    if (!h)
        return 0;
    // Caller text is appended after a space: module args "a" and text "b" become "a b".
    if (text) {
        args += ' ';
        args += text;
    }
    // Restores the error mode that LoadCmdModule handed back.
    SetErrorMode(savedMode);
    auto start = reinterpret_cast<StartCmdProc>(GetProcAddress(h, "StartCmd"));
    auto saveFg = reinterpret_cast<CwCmdSaveFgProc>(GetProcAddress(h, "CwCmdSaveFg"));
    auto ver = reinterpret_cast<CwCmdVerProc>(GetProcAddress(h, "CwCmdVer"));
    // StartCmd is required, while CwCmdSaveFg and CwCmdVer are optional. A module without StartCmd
    // is freed and reported, and the result is 1.
    if (!start) {
        ShowErrorBox(GetMsgText(kTextBadModule));
        sys.m_appCmd.FreeCmdModule();
        return 1;
    }
    // The module gets a buffer of its own; an argument text that does not fit is refused.
    char argText[kArgBufferSize];
    // The text must leave room for its terminator: 1023 bytes fit and 1024 are refused.
    if (args.size() >= sizeof argText) {
        WriteLog(2, "[CmdExecutor ] : %d : argument text of %u bytes refused", id,
                 static_cast<unsigned>(args.size()));
        ShowErrorBox(GetMsgText(5119));
        sys.m_appCmd.FreeCmdModule();
        return 0;
    }
    // The copy includes the terminating zero, which the size check above guarantees fits.
    memcpy(argText, args.c_str(), args.size() + 1);

    g_moduleCmdRunning = 1;
    char title[kRecentCmdNameSize];
    // The status message and the recent-list entry appear only when a title is found for the id.
    if (GetCmdTitle(id, title, sizeof title)) {
        StatusMessage(title);
        PushRecentCmd(title, id);
    }
    sys.m_nRunningCmdId = id;
    // The flag is set only when CwCmdSaveFg exists and returns exactly 1.
    g_saveFlagCmd = saveFg && saveFg() == 1;
    // A version above 150 sets the flag: 151 gives 1, and 150 or a missing export gives 0.
    g_cmdVerNew = ver && ver() > kVerNewModules;
    EnableInputScaleCombo(0);
    g_runningCmdId = id;

    // Faults are trapped only when SAFE is non-zero.
    const int result = CallStartCmd(reinterpret_cast<FARPROC>(start), argText, g_sysParam.SAFE);

    CleanUpAfterModuleCmd(sys);
    // A result of -1, whether from a trapped fault or from the module itself, maps to 0. Every
    // other result maps to 1.
    return result == -1 ? 0 : 1;
}

}  // namespace

// Without trap the module is called directly, and the host neither catches a fault nor sets the
// focus afterwards.
int CallStartCmd(FARPROC startCmd, char* args, int trap)
{
    auto start = reinterpret_cast<StartCmdProc>(startCmd);
    HWND main = GetMainWnd();
    if (!trap)
        return start(main, args);
    // These locals are volatile so that their values are kept when control passes into the
    // exception handler.
    volatile int result = -1;
    volatile int faulted = 0;
    __TRY {
        result = start(main, args);
    }
    __EXCEPT(CatchEveryFault) {
        faulted = 1;
    }
    __ENDTRY
    if (!faulted) {
        if (HWND view = GetActiveView())
            SetFocus(view);
        return result;
    }
    // The reset comes before the error box, so no stale wait or capture is active while the box is
    // shown. Backup and parameter-box clean-up follow, through the hooks when they are set.
    ResetAfterFault();
    ShowErrorBox(kFaultText);
    if (g_cmdFaultServices.backupModifiedDrawings)
        g_cmdFaultServices.backupModifiedDrawings();
    else
        GetCadSystem().m_fileBackup.BackupModifiedDrawings();
    if (g_cmdFaultServices.clearAllPBoxes)
        g_cmdFaultServices.clearAllPBoxes();
    else
        ClearAllPBoxes();
    return -1;
}

// The posted lParam points at the host's copy, not at the caller's text. A null text posts 0.
int PostExecCommand(HWND main, WPARAM wParam, const char* text)
{
    LPARAM lParam = 0;
    if (text) {
        g_postedTexts.push_back(std::make_unique<std::string>(text));
        lParam = reinterpret_cast<LPARAM>(g_postedTexts.back()->c_str());
    }
    if (PostMessageA(main, CWM_EXEC_COMMAND, wParam, lParam))
        return 1;
    // If the post fails, the copy that was just pushed is removed again, because no message will
    // arrive to free it.
    if (text)
        g_postedTexts.pop_back();
    return 0;
}

int ExecuteCmd(HWND window, WPARAM wParam, const char* text)
{
    const int id = LOWORD(wParam);
    // Armed for every call, including the ids that are ignored just below.
    g_readOnlyMsgArmed = 1;
    // Ids 6203 and 5005 are dropped here and report success.
    if (id == 6203 || id == 5005)
        return 1;
    HWND main = GetMainWnd();
    // While an interrupt command is active, that command is aborted and this one is posted to run
    // later. The request is re-posted with a fresh copy of its text, so it survives even after the
    // caller's text is freed.
    if (g_interruptActive == 1) {
        AbortRunning();
        PostExecCommand(main, wParam, text);
        g_interruptActive = 0;
        return 1;
    }
    // A running module command is handled the same way: it is aborted, the prompt is cleared and
    // the request is re-posted.
    if (g_moduleCmdRunning == 1) {
        AbortRunning();
        StatusText(kStatusPrompt, 0);
        PostExecCommand(main, wParam, text);
        g_moduleCmdRunning = 0;
        return 1;
    }
    CCadSystem& sys = GetCadSystem();
    sys.m_fileBackup.CountCommand();
    // In a read-only view, a refused command returns 0 when the run-mode kind is 2 and returns 1
    // otherwise. A message box is shown in both cases.
    if (!IsCmdAllowed(id)) {
        if (sys.GetRunModeKind() == 2) {
            MessageBoxA(main, "対象図面は参照モードで開かれています。作業を中止します。", AppTitle(),
                        MB_OK | MB_ICONINFORMATION);
            return 0;
        }
        MessageBoxA(main, "この図面は参照モードで開かれています。", AppTitle(), MB_OK | MB_ICONINFORMATION);
        return 1;
    }
    if (id >= 5000 && id <= 39999)
        return RunModuleCommand(wParam, id, text);
    if (id >= 4000 && id <= 4051)
        return RunSystemCmd(window, wParam, id);
    return 0;
}

namespace {

// The owned copy lives until this function returns, so the text stays valid during ExecuteCmd,
// even if ExecuteCmd re-posts it as a new copy.
int RunBracketed(HWND window, WPARAM wParam, const char* text)
{
    // A re-posted command carries the host's own copy of its text: freed when the command ends.
    std::unique_ptr<std::string> owned = TakePostedText(text);
    HWND main = GetMainWnd();
    const WPARAM id = LOWORD(wParam);
    CloseRightPopup();
    // Both state messages are sent on every path, including the early returns inside ExecuteCmd.
    SendMessageA(main, CWM_CMD_STATE, id, 1);
    const int result = ExecuteCmd(window, wParam, text);
    SendMessageA(main, CWM_CMD_STATE, id, 0);
    return result;
}

}  // namespace

int RunCmdFromMessage(WPARAM wParam, const char* text)
{
    return RunBracketed(GetMainWnd(), wParam, text);
}

int RunCmdFromView(HWND window, WPARAM wParam, const char* text)
{
    return RunBracketed(window, wParam, text);
}

// Only a view opened in mode 1 restricts commands, to the read-only set. Without an active view,
// every command is allowed.
int IsCmdAllowed(int id)
{
    PDBINFO* r = GetViewInfo(GetActiveView());
    if (r && r->openMode == 1)
        return GetCadSystem().m_appCmd.IsReadOnlyCmd(id);
    return 1;
}

int IsCmdActive()
{
    return g_interruptActive || g_moduleCmdRunning ? 1 : 0;
}

int IsModuleCmdRunning()
{
    return g_moduleCmdRunning;
}

int GetRunningCmdId()
{
    return GetCadSystem().m_nRunningCmdId;
}

// A how of 1 destroys the mark and forgets it. A how of 0 only forgets it and leaves the mark to
// whoever holds it. Any other value changes nothing.
void ClearPlacementMark(int how)
{
    if (how == 1) {
        if (g_placementMark)
            MZioDestroyMark(static_cast<ElementMark*>(g_placementMark));
        g_placementMark = nullptr;
    } else if (how == 0) {
        g_placementMark = nullptr;
    }
}

// Ownership passes to the caller, and the mark is forgotten so no later clear destroys it.
void* TakePlacementMark()
{
    void* mark = g_placementMark;
    g_placementMark = nullptr;
    return mark;
}
