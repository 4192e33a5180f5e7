/*
 * Opens a drawing file by its type. The program's own formats are loaded through the engine into a
 * new drawing window. Foreign formats run their import command, and success is judged by whether a
 * new view appeared. TIFF goes to the raster import; any other type gets an error box. An
 * own-format load checks that the file exists and activates the file's window if it is already
 * open; only then does it create a window, check write sharing, load, report damage and decide
 * between locked, read-only or untitled. The file also holds the memo file chooser and the
 * file-load flag and text.
 */
#include "document/OpenDrawing.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "cmdhost/CadAppCmd.h"
#include "cmdhost/ElementServices.h"
#include "core/FrameFlags.h"
#include "core/CadSystem.h"
#include "core/Log.h"
#include "core/MsgText.h"
#include "core/NewDrawingWindow.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"
#include "document/DrawingFileType.h"
#include "document/LayerModel.h"
#include "document/RasterImport.h"
#include "document/ShareLock.h"
#include "engine/EngineDb.h"
#include "panels/ToolPanelDisp.h"
#include "view/CadStatusBar.h"
#include "view/ViewList.h"
#include "view/ViewScroll.h"

namespace {

int g_fileLoadFlag = 0;
char g_fileLoadText[MAX_PATH] = {};

// The memo chooser's path buffer: it keeps the last choice.
char g_memoFilePath[1024] = {};
// When set, this replaces GetOpenFileNameA in ChooseMemoFile.
std::function<BOOL(OPENFILENAMEA*)> g_memoDialogForTest;

// The first set bit in the order is the one reported. The failed list puts 0x10 before 0x400 and
// 0x800: flags 0x410 report the 0x400 text after a load but the 0x10 text after a failure.
const int kOrderLoaded[] = {0x80, 0x200, 0x100, 0x2, 0x400, 0x800, 0x10};
const int kOrderFailed[] = {0x80, 0x200, 0x100, 0x2, 0x10, 0x400, 0x800};

// A nonzero return means the drawing loaded; flags receives the load's status bits either way.
int LoadOwnFormat(int type, const char* path, DrawingDb* db, int* flags) {
    return type == kFileTypeOtcf ? MZioLoadFileOfCWU(path, db, flags) : MZioLoadFileOfCWX(path, db, flags);
}

void StatusText(WPARAM kind, LPARAM value) {
    HWND bar = GetStatusBarWnd();
    if (bar) SendMessageA(bar, CWM_STATUS_TEXT, kind, value);
}

// Reports the first damage bit of the list; true when one was reported.
bool ReportDamage(int flags, const int* order, int count) {
    const char* text = LoadDamageText(flags, order, count, false);
    if (!text) return false;
    ShowErrorBox(text);
    return true;
}

// The layer masks and input layer of the loaded drawing into the view record.
void TakeLayerState(PDBINFO* r) {
    // Only page 0's layer block is read.
    PageInfo* info = r->pDb ? MZioGetDbInfoPtr(0, r->pDb) : nullptr;
    if (!info) return;
    PageLayerBlock& lb = info->layers;
    std::memcpy(r->layerMaskA, lb.displayMask, sizeof r->layerMaskA);
    std::memcpy(r->layerMaskB, lb.detectMask, sizeof r->layerMaskB);
    int layer = lb.inputLayer;
    // Unless the system parameter keeps the saved input layer, the layer is chosen again and
    // written back into the page.
    if (g_sysParam.INPUTLAYERLOAD != 1) {
        layer = FindInitialLayer(r->pDb);
        lb.inputLayer = layer;
    }
    // An out-of-range layer such as -1 becomes layer 0 before the narrowing to short.
    if (layer < 0 || layer >= kLayerCount) layer = 0;
    r->inputLayer = static_cast<short>(layer);
}

// Unbinds the window from the file: no path, no lock, untitled.
void Unbind(HWND view, PDBINFO* r) {
    // The share lock is released while the path is still set, then the window becomes untitled.
    ReleaseShareLock(nullptr, r);
    r->path[0] = '\0';
    r->openMode = 0;
}

void CloseDrawingWindow(HWND view) {
    PDBINFO* r = GetViewInfo(view);
    if (r) {
        Unbind(view, r);
        // Marked unmodified once it is no longer bound to the file.
        r->modified = 0;
    }
    HWND frame = GetParent(view);
    if (frame && IsWindow(frame)) SendMessageA(frame, WM_CLOSE, 0, 0);
    // If the frame still exists after WM_CLOSE, the MDI client destroys it.
    if (frame && IsWindow(frame)) {
        HWND client = GetParent(frame);
        if (client) SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(frame), 0);
    }
}

enum class LoadEnd { Clean, Partial, Failed, Declined };

LoadEnd LoadIntoView(int type, const char* path, PDBINFO* r) {
    int flags = 0;
    if (LoadOwnFormat(type, path, r->pDb, &flags)) {
        if (ReportDamage(flags, kOrderLoaded, 7)) return LoadEnd::Partial;
        return LoadEnd::Clean;
    }
    // A newer-version file is loaded only if the user agrees; declining returns Declined, which
    // the caller counts as success.
    if (flags == LOAD_NEWER_VERSION) {
        WriteLog(2, "[ERROR       ] : LOAD FILE CWF/2 Load New Version File");
        if (CadMessageBox(GetMainWnd(), GetMsgText(1008), "LoadingError", MB_YESNO) != IDYES)
            return LoadEnd::Declined;
        // The second load gets LOAD_NEWER_VERSION as its input flag, and the view record is set
        // again before it.
        flags = LOAD_NEWER_VERSION;
        r->pDb->viewRecord = reinterpret_cast<INT_PTR>(r);
        if (!LoadOwnFormat(type, path, r->pDb, &flags)) {
            WriteLog(2, "[ERROR       ] : LOAD FILE CWF/2");
            ShowErrorBox(GetMsgText(1004));
            return LoadEnd::Failed;
        }
        // A clean load rewrites the flag word (0 or damage bits only).
        if (ReportDamage(flags, kOrderLoaded, 7)) return LoadEnd::Partial;
        return LoadEnd::Clean;
    }
    WriteLog(2, "[ERROR       ] : LOAD FILE EDS");
    // The generic message 1004 appears only when no known damage bit explains the failure.
    if (!ReportDamage(flags, kOrderFailed, 7)) ShowErrorBox(GetMsgText(1004));
    return LoadEnd::Failed;
}

// Returns 1 when opened or already open, 0 otherwise; -1 is only an internal marker meaning a new
// window must be made.
int OpenOwnFormat(HWND owner, const char* path, int type) {
    WriteLog(1, "[FileOpen CWF] %s", path ? path : "");
    g_viewsDirty = 1;
    // Empty untitled views are closed before the path is checked, so this happens even for an
    // empty path.
    if (g_cmdOpenShow == 1) CloseEmptyUntitledViews(0);
    if (!path || !*path) return 0;
    if (!HasFreeViewSlot()) {
        WriteLog(1, "これ以上ウィンドウは開けません");
        return 0;
    }
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    int result = 0;
    if (!FindFileExists(path)) {
        char text[MAX_PATH + 64];
        snprintf(text, sizeof text, g_sysParam.LANGUAGE == 0 ? "ファイルが存在しません\n[%s]" : "file [%s] not found.",
                 path);
        CadMessageBox(GetMainWnd(), text, "ERROR", MB_OK);
    } else if (HWND open = FindNewestViewOfDrawing(path, nullptr)) {
        HWND client = GetMDIClientWnd();
        if (client) PostMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetParent(open)), 0);
        result = 1;
    } else {
        result = -1;  // goes on below
    }
    if (result != -1) {
        SetCursor(previous);
        return result;
    }
    HWND view = CreateNewDrawingWindow(owner, 1, nullptr, nullptr);
    PDBINFO* r = view ? GetViewInfo(view) : nullptr;
    if (!r || !r->pDb) {
        if (view) CloseDrawingWindow(view);
        SetCursor(previous);
        return 0;
    }
    GetActiveView();
    // The database points back to this view record during the load; it is cleared at the end of
    // the success branch.
    r->pDb->viewRecord = reinterpret_cast<INT_PTR>(r);
    CopyTextBounded(r->path, path);
    r->untitledNo = 0;

    // Write access is checked before the load. The warning appears only when messages are not
    // suppressed and the run mode kind is 0.
    const bool readOnly = CheckShareWritable(nullptr, r) == 0;
    if (readOnly && g_sysParam.bNoLoadErrMsg != 1 && GetCadSystem().GetRunModeKind() == 0)
        CadMessageBox(GetMainWnd(), GetMsgText(7222), GetMsgText(7380), MB_OK);

    const LoadEnd end = LoadIntoView(type, path, r);
    if (end == LoadEnd::Failed || end == LoadEnd::Declined) {
        // Nothing was loaded: no window stays behind bound to the file.
        CloseDrawingWindow(view);
        result = end == LoadEnd::Declined ? 1 : 0;
    } else {
        if (end == LoadEnd::Clean) {
            // A read-only file opens in mode 1 without a lock; otherwise the share lock is taken.
            if (readOnly) r->openMode = 1;
            else AcquireShareLock(nullptr, r);
            result = 1;
        } else {
            // Part of the drawing was read: it stays on screen, but untitled,
            // so that saving it asks for a name and cannot overwrite the file.
            Unbind(view, r);
            r->modified = 1;
            result = 0;
        }
        TakeLayerState(r);
        RefreshToolPanelLayers();
        SetViewTitle(view, r->pDb, 0);
        // For a Tcf file whose load left the view record set, the view keeps its position instead
        // of fitting the paper.
        if (!(type == kFileTypeTcf && r->pDb->viewRecord != 0)) FitViewToPaperOf(view);
        InvalidateRect(view, nullptr, FALSE);
        r->pDb->viewRecord = 0;
    }
    SetCursor(previous);
    // The element count and scale display are refreshed on every path that got past window
    // creation.
    StatusText(kStatusCount, GetViewElementCount(nullptr));
    UpdatePaperScaleDisp();
    return result;
}

int CountOpenViews() {
    int n = 0;
    for (HWND v : g_viewList)
        if (v && GetViewInfo(v)) ++n;
    return n;
}

// Module command numbers for foreign types; 0 means the type has no import module.
int ImportCommandOf(int type) {
    switch (type) {
    case kFileTypeDxf: return 5103;
    case kFileTypeJwc: return 5104;
    case kFileTypeDwg: return 5105;
    case kFileTypeSfc: return 5107;
    case kFileTypeJww: return 5112;
    case kFileTypePdf: return 5992;
    default: return 0;
    }
}

}  // namespace

const char* LoadDamageText(int flags, const int* order, int count, bool placement) {
    for (int i = 0; i < count; ++i) {
        // Bits not named in the order are ignored, so a different order changes which text wins.
        if (!(flags & order[i])) continue;
        switch (order[i]) {
        case 0x80: return "図面情報が異常です";
        case 0x200: return "メモリが不足しています\n読込を中断しました";
        case 0x100: return placement ? "シンボル情報が異常です" : "FGRP情報が異常です";
        case 0x2: return "要素情報が異常です";
        case 0x400: return "未知の圧縮形式のファイルです。処理を続行できません。";
        case 0x800: return "未知の形式のファイルです。処理を続行できません。";
        case 0x10: return "ファイルが異常です。図面と認識できません。";
        }
    }
    return nullptr;
}

int OpenDrawingFile(HWND owner, const char* path) {
    const int type = GetDrawingFileType(path);
    // Only Otcf and Tcf go through the engine load; the other types are routed below.
    if (type == kFileTypeOtcf || type == kFileTypeTcf) return OpenOwnFormat(owner, path, type);
    if (const int cmd = ImportCommandOf(type)) {
        // The import module makes the drawing in a new window: without one,
        // nothing was opened, whatever the module runner says.
        const int views = CountOpenViews();
        if (!RunModuleCmd(cmd, path)) return 0;
        if (CountOpenViews() <= views) {
            WriteLog(1, "[FileOpen    ] : %s: the import made no drawing", path);
            return 0;
        }
        StatusText(kStatusMessage, reinterpret_cast<LPARAM>(" "));
        StatusText(kStatusPrompt, 0);
        return 1;
    }
    if (type == kFileTypeTif) {
        const int result = OpenTiffFile(owner, path);
        StatusText(kStatusMessage, reinterpret_cast<LPARAM>(" "));
        StatusText(kStatusPrompt, 0);
        return result;
    }
    StatusText(kStatusMessage, reinterpret_cast<LPARAM>(" "));
    StatusText(kStatusPrompt, 0);
    char text[MAX_PATH + 64];
    snprintf(text, sizeof text, "%s\nファイルは、図面と認識できません。", path ? path : "");
    ShowErrorBox(text);
    return 0;
}

int IsFileReadable(const char* path) {
    if (!path || !*path) return 0;
    // The file is opened with read sharing and closed at once; nothing is read.
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    CloseHandle(h);
    return 1;
}

int ChooseMemoFile() {
    static const char kFilter[] = "memoファイル\0*.mem*\0All Files\0*.*\0";
    // Emptied before each choice, so a dialog that stores nothing leaves an empty path.
    g_memoFilePath[0] = '\0';
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetMainWnd();
    ofn.lpstrFilter = kFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = g_memoFilePath;
    ofn.nMaxFile = sizeof g_memoFilePath;
    ofn.lpstrInitialDir = g_sysParam.ZUMENDIR;
    ofn.lpstrTitle = "メモの読込";
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    if (g_memoDialogForTest)
        g_memoDialogForTest(&ofn);
    else
        GetOpenFileNameA(&ofn);
    // The dialog's result is dropped; the choice exists only in g_memoFilePath.
    return 1;
}

void SetMemoDialogForTest(std::function<BOOL(OPENFILENAMEA*)> dialog) { g_memoDialogForTest = std::move(dialog); }

void SetFileLoadFlag(int value) { g_fileLoadFlag = value; }
int GetFileLoadFlag() { return g_fileLoadFlag; }
// A null text is stored as an empty string, bounded to MAX_PATH bytes.
void SetFileLoadText(const char* text) { CopyTextBounded(g_fileLoadText, text ? text : ""); }

