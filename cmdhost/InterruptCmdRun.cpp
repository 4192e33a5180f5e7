#include "cmdhost/InterruptCmdRun.h"

#include <shlwapi.h>

#include "cmdhost/CadIntHelp.h"
#include "cmdhost/CmdExecutor.h"
#include "cmdhost/HostInterface.h"
#include "cmdhost/InterruptInputCmds.h"
#include "cmdhost/MemoDataDlg.h"
#include "cmdhost/MemoFileDeletion.h"
#include "cmdhost/ViewServices.h"
#include "core/CadSystem.h"
#include "core/CommandLine.h"
#include "core/MsgText.h"
#include "core/NewDrawingWindow.h"
#include "core/ProfileAccess.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"
#include "dialogs/SetConfigDlg.h"
#include "document/AttachServices.h"
#include "document/OpenDrawing.h"
#include "engine/EngineDb.h"
#include "panels/ToolPanel.h"
#include "panels/ToolPanelDisp.h"
#include "pbox/PBoxTable.h"
#include "pbox/RightPopupServices.h"
#include "view/CadStatusBar.h"
#include "view/ElementExtent.h"
#include "view/Geometry.h"
#include "view/InputScaleWnd.h"
#include "view/LayerTiles.h"
#include "view/Redraw.h"
#include "view/ViewInput.h"
#include "view/ViewList.h"
#include "view/ViewScroll.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

int g_interruptActive = 0;

namespace {

constexpr int kLastTableId = 1351;

// The help file handed over by SendHelpFileCommand while its command runs.
const char* g_trustedHelpFile = nullptr;

// The frame window the router passes, or the main window for the key assignments,
// which pass none.
HWND MainWindow(HWND window) { return window ? window : GetMainWnd(); }

// Erases the suspended command's drag preview when it tracks the cursor.
void ErasePreview() {
    HWND view = GetActiveView();
    if (view && (g_cmdEvent.mask & PEV_TRACK)) UpdateDragPreview(view, 0, 0, PREVIEW_ERASE);
}

void SetSnapMask(int mask) {
    g_sysParam.LMsFg = mask;
    GetCadSystem().m_setup.LMsFg = mask;
    SyncSnapButtons();
}

// The drawing's name in its information block.
std::string DrawingNameOf(DrawingDb* db) {
    if (!db) return std::string();
    auto info = std::make_unique<PageInfo>();
    MZioGetDBInfo(info.get(), db);
    const char* name = info->drawing.drawingName;
    return std::string(name, strnlen(name, sizeof info->drawing.drawingName));
}

// Window title of a view's frame.
std::string ViewTitle(HWND view) {
    char title[600] = {};
    GetWindowTextA(GetParent(view), title, sizeof title);
    return title;
}

void SetViewFrameTitle(HWND view, const char* text) { SetWindowTextA(GetParent(view), text); }

// A new window on the active drawing (1203 and 1213). The new view shares the
// source's database block by pointer: its own freshly created database is
// released first, and the views of one drawing count the references (the
// shared flag and the drawing id, see DetachClosingView), so that the last view
// to close frees the database once.
int NewWindowOnDrawing(HWND main, bool tilesOff) {
    HWND active = GetActiveView();
    PDBINFO* ar = GetViewInfo(active);
    if (!ar || IsCommandViewLocked()) return 1;
    HWND source = FindNewestViewOfDrawing(ar->path, active);
    PDBINFO* sr = GetViewInfo(source);
    if (!sr || !sr->pDb) return 1;

    HWND created = CreateNewDrawingWindow(main, 1, nullptr, nullptr);
    PDBINFO* nr = GetViewInfo(created);
    if (!created || !nr) return 1;
    StubReturnOne();

    // The new view gives up its own database and takes the source's.
    static_cast<CCadDatabase*>(nr)->Release();
    nr->hDbBlock = sr->hDbBlock;
    nr->pDb = sr->pDb;
    nr->drawingId = sr->drawingId;
    CopyTextBounded(nr->path, sizeof nr->path, sr->path);
    nr->openMode = sr->openMode;

    const int n = sr->viewNo;
    const std::string name = DrawingNameOf(sr->pDb);
    if (sr->path[0] || !name.empty()) {
        SetViewTitle(created, sr->pDb, n + 1);
        SetViewTitle(source, sr->pDb, n);
    } else {
        const std::string title = ViewTitle(source);
        const char* prefix = GetMsgText(5100);
        const size_t len = strlen(prefix);
        const int k = title.compare(0, len, prefix) == 0 ? atoi(title.c_str() + len) : 0;
        char text[300] = {};
        if (k == 0) snprintf(text, sizeof text, "%s : %d", prefix, n + 1);
        else snprintf(text, sizeof text, "%s%d : %d", prefix, k, n + 1);
        SetViewFrameTitle(created, text);
        if (k == 0) snprintf(text, sizeof text, "%s : %d", prefix, n);
        else snprintf(text, sizeof text, "%s%d : %d", prefix, k, n);
        SetViewFrameTitle(source, text);
    }

    *nr = *sr;
    nr->viewNo = n + 1;
    nr->shared = 1;
    sr->shared = 1;
    if (tilesOff) nr->tilesMode = 0;

    FitViewToPaperOf(created);
    // The tool panel read the new view's own database when the view became active.
    UpdatePaperScaleDisp();
    RefreshToolPanelLayers();
    HWND bar = GetStatusBarWnd();
    if (bar) SendMessageA(bar, CWM_STATUS_TEXT, kStatusCount, GetViewElementCount(nullptr));
    return 1;
}

// Opens a help file (1212): the file handed over by SendHelpFileCommand, else
// the configured one.
int OpenHelp(HWND main, LPARAM lParam) {
    const char* file = g_trustedHelpFile && lParam == reinterpret_cast<LPARAM>(g_trustedHelpFile)
                           ? g_trustedHelpFile
                           : g_sysParam.HELPFILE;
    if (!file[0] || GetFileAttributesA(file) == INVALID_FILE_ATTRIBUTES) return 1;
    const char* ext = PathFindExtensionA(file);
    if (lstrcmpiA(ext, ".hlp") == 0) {
        char program[MAX_PATH] = {};
        UINT n = GetSystemDirectoryA(program, sizeof program);
        std::string exe = n && n < sizeof program ? std::string(program) + "\\winhlp32.exe" : std::string();
        if (!exe.empty() && GetFileAttributesA(exe.c_str()) != INVALID_FILE_ATTRIBUTES) {
            std::string line = exe + " \"" + file + "\"";
            WinExec(line.c_str(), SW_SHOW);
        } else {
            WinHelpA(main, file, HELP_FINDER, 0);
        }
        return 1;
    }
    OpenHelpFile(file, 1);
    return 1;
}

// Flips the running module command's pattern-save flag (1307).
void FlipPatternSave() {
    if (!IsModuleCmdRunning()) return;
    char key[32] = {};
    snprintf(key, sizeof key, "%ld", static_cast<long>(GetRunningCmdId()));
    std::string value;
    GetCmdIniProfileString("PTNSAVE", key, "1", value);
    WriteCmdIniProfileString("PTNSAVE", key, atoi(value.c_str()) != 0 ? "0" : "1");
}

// The drawing's attachment record (words: the third is the memo database), or 0.
INT_PTR* AttachRecordOf(DrawingDb* db) { return db ? static_cast<INT_PTR*>(GetDbAttachRecord(db)) : nullptr; }

// Takes the memo out of the active drawing (1311). The memo files are deleted
// when the drawing is saved, so that a drawing closed unsaved keeps its memo.
int DeleteMemo(HWND main) {
    HWND view = GetActiveView();
    DrawingDb* db = GetViewDb(view);
    INT_PTR* rec = AttachRecordOf(db);
    DrawingDb* memo = rec ? reinterpret_cast<DrawingDb*>(rec[2]) : nullptr;
    if (!memo) {
        CadMessageBox(main, "この図面にメモ情報は含まれていません", "確認", MB_OK);
        return 1;
    }
    auto info = std::make_unique<PageInfo>();
    MZioGetDBInfo(info.get(), memo);
    const char* p = info->drawing.fileName;
    const std::string path(p, strnlen(p, sizeof info->drawing.fileName));
    if (CadMessageBox(main, "この図面のメモ情報を削除します。よろしいですか？", "削除の確認", MB_YESNO) != IDYES)
        return 1;
    PDBINFO* r = GetViewInfo(view);
    if (path.size() > 3 && r) {
        if (IsFileReadable(path.c_str())) ScheduleMemoFileDeletion(r->drawingId, path);
        // The companion ".mem" file: the extension replaced, or appended when there is none.
        const size_t dot = path.find_last_of('.');
        const size_t slash = path.find_last_of("\\/");
        std::string companion = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                    ? path.substr(0, dot + 1) + "mem"
                                    : path + ".mem";
        if (IsFileReadable(companion.c_str())) ScheduleMemoFileDeletion(r->drawingId, companion);
    }
    MZioDeleteDB(memo);
    rec[2] = 0;
    if (r) SetDrawingModified(view);
    InvalidateRect(view, nullptr, TRUE);
    return 1;
}

// Previous view (1333): the current slot and its saved copy change places.
int PreviousView() {
    HWND view = GetActiveView();
    PDBINFO* r = GetViewInfo(view);
    if (!r) return 1;
    ViewSlot& cur = CurrentViewSlot(r);
    ViewSlot& prev = GetPrevViewSlot(r, r->curSlot);
    const ViewSlot keep = cur;
    cur = prev;
    prev = keep;
    UpdateDragPreview(view, 0, 0, PREVIEW_ERASE);
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
    UpdateDragPreview(view, 0, 0, PREVIEW_DISCARD);
    return 1;
}

// Zoom to every element (1334).
int ZoomToAllElements() {
    HWND view = GetActiveView();
    DrawingDb* db = GetViewDb(view);
    if (!db) return 1;
    double box[4] = {0, 0, 0, 0};
    bool any = false;
    auto buffer = std::make_unique<ElementRecord>();
    ElementRecord* e = MZioReadElement(nullptr, 0, buffer.get(), db);
    for (int guard = 0; e && guard < 100000000; ++guard) {
        ElementExtent ext;
        if (GetElementExtent(view, db, e, &ext)) {
            if (!any) {
                box[0] = ext.left, box[1] = ext.top, box[2] = ext.right, box[3] = ext.bottom;
                any = true;
            } else {
                if (ext.left < box[0]) box[0] = ext.left;
                if (ext.top > box[1]) box[1] = ext.top;
                if (ext.right > box[2]) box[2] = ext.right;
                if (ext.bottom < box[3]) box[3] = ext.bottom;
            }
        }
        e = MZioReadElement(e, 1, buffer.get(), db);
    }
    if (!any) return 1;
    ZoomViewToBox(CmdPoint3{box[0], box[1], 0.0}, CmdPoint3{box[2], box[3], 0.0});
    return 1;
}

int SetDisplayMode(int mode) {
    HWND view = GetActiveView();
    PDBINFO* r = GetViewInfo(view);
    if (!r) return 1;
    if (r->displayMode != mode) {
        r->displayMode = mode;
        InvalidateRect(view, nullptr, TRUE);
    }
    return 1;
}

}  // namespace

int SendHelpFileCommand(HWND main, const char* file) {
    const char* saved = g_trustedHelpFile;
    g_trustedHelpFile = file;
    LRESULT r = SendMessageA(main, WM_COMMAND, 1212, reinterpret_cast<LPARAM>(file));
    g_trustedHelpFile = saved;
    return static_cast<int>(r);
}

int RunInterruptCmd(HWND hWnd, WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    HWND main = MainWindow(hWnd);
    SendMessageA(main, CWM_CMD_STATE, id, 1);
    const int r = ExecuteInterruptCmd(hWnd, lParam, id);
    SendMessageA(main, CWM_CMD_STATE, id, 0);
    return r;
}

int ExecuteInterruptCmd(HWND window, LPARAM lParam, int id) {
    HWND main = MainWindow(window);
    // The stack holds entries 0..38: id 1299 would name a 40th entry.
    if (id >= kStackCmdFirstId && id < kStackCmdFirstId + 40) {
        if (id - kStackCmdFirstId >= kStackCmdEntries) return 0;
        return ChooseStackCommand(id - kStackCmdFirstId);
    }
    if (id < 1200 || id > kLastTableId) return 0;
    HWND view = GetActiveView();
    switch (id) {
    case 1200:
        ErasePreview();
        SendMessageA(GetMDIClientWnd(), WM_MDICASCADE, MDITILE_SKIPDISABLED, 0);
        return 1;
    case 1201:
        ErasePreview();
        SendMessageA(GetMDIClientWnd(), WM_MDITILE, MDITILE_SKIPDISABLED, 0);
        return 1;
    case 1203: return NewWindowOnDrawing(main, true);
    case 1213: return NewWindowOnDrawing(main, false);
    case 1204:
        SendMessageA(main, CWM_VIEW_FIT_PAPER, 0, 0);
        return 1;
    case 1208:
        PostMessageA(main, CWM_DB_REDO, 0, 0);
        return 1;
    case 1209:
        PostMessageA(main, CWM_DB_UNDO, 0, 0);
        return 1;
    case 1211:
        g_cmdEvent.event = PEV_ESC;
        return 1;
    case 1212: return OpenHelp(main, lParam);
    case 1214:
    case 1218:
    case 1331:
        return 1;
    case 1215: SetSnapMask(0x08); return 1;
    case 1216: SetSnapMask(0x01); return 1;
    case 1217: SetSnapMask(0xFF); return 1;
    case 1219:
        if (g_pboxHasEnter) {
            g_cmdEvent.event = PEV_PBOX;
            g_cmdEvent.pboxKind = 1;
            g_cmdEvent.pboxId = g_pboxEnterId;
        }
        return 1;
    case 1225:
        ErasePreview();
        if (view) PostMessageA(main, CWM_LAYOUT_TOGGLE, 0, 0);
        return 1;
    case 1227: {
        // The atom belongs to the sending instance, which deletes it when the send returns.
        SendMessageA(main, CWM_CMD_ABORT, 0, 0);
        char text[1024] = {};
        // Only a string atom (0xC000..0xFFFF) is read: anything else, such as a
        // control's window handle, carries no command line.
        if (lParam >= 0xC000 && lParam <= 0xFFFF && GlobalGetAtomNameA(static_cast<ATOM>(lParam), text, sizeof text))
            ProcessCommandLine(main, text, SW_SHOW);
        return 1;
    }
    case 1228:
        SendMessageA(main, CWM_CMD_ABORT, 0, 0);
        PostMessageA(main, CWM_DB_NEW_WINDOW, 0, 0);
        return 1;
    case 1229: {
        CSetConfigDlg sheet("環境設定");
        sheet.DoModal(main);
        return 1;
    }
    case 1230: return ToggleLayerTiles(view);
    case 1234:
        ErasePreview();
        if (view) PostMessageA(main, CWM_LOUPE_TOGGLE, 0, 0);
        return 1;
    case 1302:
        if (HWND bar = GetStatusBarWnd()) SendMessageA(bar, WM_COMMAND, kStatusCmdToggleMsg, 0);
        return 1;
    case 1303:
        SendMessageA(main, WM_SIZE, 0, 0);
        return 1;
    case 1305:
        SendMessageA(main, CWM_CMD_ABORT, 0, 0);
        return 1;
    case 1306:
        g_cmdEvent.event = PEV_PARASAVE;
        return 1;
    case 1307:
        FlipPatternSave();
        return 1;
    case 1311: return DeleteMemo(main);
    case 1313: return ChooseMemoFile();
    case 1314:
        g_cmdEvent.event = PEV_REDRAW;
        if (view) {
            InvalidateRect(view, nullptr, TRUE);
            UpdateWindow(view);
        }
        return 1;
    case 1315: return SetDisplayMode(1);
    case 1316: return SetDisplayMode(2);
    case 1317: return SetDisplayMode(3);
    case 1318:
        if (!HasMemoData(view, GetViewDb(view))) {
            CadMessageBox(window ? window : main, "この図面にはメモデータが存在しません", "メモ", MB_OK);
        } else if (INT_PTR* rec = AttachRecordOf(GetViewDb(view))) {
            RunMemoDataDlg(window ? window : main, view, reinterpret_cast<DrawingDb*>(rec[2]));
        }
        return 1;
    case 1320:
        RotateRasterImage(window, 1320, lParam);
        return 1;
    case 1333: return PreviousView();
    case 1334: return ZoomToAllElements();
    case 1335:
        if (IsInputScaleActive()) CloseInputScaleWindow();
        else OpenInputScaleWindow();
        return 1;
    case 1351:
        if (HWND panel = GetToolPanelWnd()) PostMessageA(panel, WM_COMMAND, 3516, 0);
        return 1;
    case 1205:
    case 1206:
    case 1210:
    case 1235:
    case 1300:
    case 1304:
    case 1332:
    case 1336:
    case 1350:
        return RunInputInterruptCmd(window, lParam, id);
    default:
        return 0;  // no command
    }
}
