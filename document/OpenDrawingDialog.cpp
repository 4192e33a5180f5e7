// The drawing open dialog: the system's open dialog with a preview of the
// selected drawing and the import settings, acting on the chosen files in
// one of its modes: open (0), placement (1), delete (10), external reference (20).
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cmdhost/CadAppCmd.h"
#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/Log.h"
#include "core/MsgText.h"
#include "core/SettingsApply.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"
#include "dialogs/CadFileOpenSettingsDlg.h"
#include "document/DocumentServices.h"
#include "document/DrawingFileDialogIds.h"
#include "document/DrawingFileType.h"
#include "document/FileList.h"
#include "document/FileListDlg.h"
#include "document/OpenDrawing.h"
#include "document/OpenDrawingDialog.h"
#include "document/PageList.h"
#include "document/PlacementDb.h"
#include "document/RasterImport.h"
#include "engine/EngineDb.h"
#include "engine/EngineSupport.h"
#include "view/MonitorRects.h"
#include "view/ViewList.h"

namespace {

enum { kModeOpen = 0, kModePlacement = 1, kModeDelete = 10, kModeExternal = 20 };

// The dialog's state, kept between calls as the program keeps it.
struct OpenDialogState {
    char fileNames[2020];
    char currentFile[512];
    DrawingDb infoDb;
    int infoState;                // 0 empty, 1 own drawing information, 3 JWC head
    PageInfo* info;               // the drawing information of the selection
    int listChoice;               // 1 after the thumbnail list closed the dialog with a choice
    int listClosed;
    int mode;
    int typeIndex;                // the filter index CDN_TYPECHANGE reported, or -1
    const char* filter;           // the filter the dialog runs with
    SystemAttributes savedAttributes;
    bool attributesSaved;
    WNDPROC frameProc;
};
OpenDialogState g_open;

typedef int(WINAPI* JwcHeadProc)(const char*, void*);

void DropInfoDb() {
    if (g_open.infoState) MZioDeleteDB(&g_open.infoDb);
    std::memset(&g_open.infoDb, 0, sizeof g_open.infoDb);
    g_open.infoState = 0;
}

LRESULT CALLBACK OpenDialogFrameProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_ERASEBKGND: return Eslib_OnEraseBkgnd(hWnd, wParam);
    case WM_CTLCOLORBTN: return reinterpret_cast<LRESULT>(Eslib_OnCtlColor(hWnd, wParam, lParam, 3));
    case WM_CTLCOLORSTATIC: return reinterpret_cast<LRESULT>(Eslib_OnCtlColor(hWnd, wParam, lParam, 6));
    case WM_DRAWITEM:
        if (wParam == IDOK) {
            DrawDefaultColorButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return 1;
        }
        // The standard dialog's other push buttons (its Cancel) were made owner-drawn with
        // the OK button; the standard procedure draws nothing for them.
        if (Eslib_OnDrawItem(hWnd, lParam)) return 1;
        break;
    default: break;
    }
    return CallWindowProcA(g_open.frameProc, hWnd, msg, wParam, lParam);
}

// Reads the head of a JWC drawing through its import module into the drawing
// information: 0 read, -1 without the command or its "GetJWCHead".
int LoadJwcHeaderInfo() {
    char line[MAX_PATH] = {};
    if (!GetCmdLine(5104, line, sizeof line)) {
        ShowErrorBox(GetMsgText(5118));
        return -1;
    }
    CCadAppCmd& table = GetCadSystem().m_appCmd;
    std::string module, args;
    HMODULE h = table.LoadCmdModule(5104, module, args, nullptr);
    JwcHeadProc head = h ? reinterpret_cast<JwcHeadProc>(GetProcAddress(h, "GetJWCHead")) : nullptr;
    if (head && g_open.info) head(g_open.currentFile, g_open.info);
    if (h) table.FreeCmdModule();
    return head ? 0 : -1;
}

void OnSelectionChange(HWND child, HWND frame) {
    char path[512] = {};
    if (SendMessageA(frame, CDM_GETFILEPATH, 511, reinterpret_cast<LPARAM>(path)) <= 0 || !path[0]) return;
    const std::string first = FirstQuotedFileName(path);
    CopyTextBounded(g_open.currentFile, first.c_str());
    DropInfoDb();
    InvalidateRect(GetDlgItem(child, IDC_OPEN_PREVIEW), nullptr, TRUE);
    const int type = GetDrawingFileType(g_open.currentFile);
    int flags = 1;
    if (type == kFileTypeOtcf || type == kFileTypeTcf) {
        if (!MZioCreateDB(&g_open.infoDb)) return;
        g_open.infoState = 1;
        const int loaded = type == kFileTypeOtcf ? MZioLoadInfoOfCWU(g_open.currentFile, &g_open.infoDb, &flags)
                                                 : MZioLoadInfoOfCWX(g_open.currentFile, &g_open.infoDb, &flags);
        if (loaded && g_open.info) MZioGetDBInfo(g_open.info, &g_open.infoDb);
        if (!loaded && g_open.infoDb.previewBitmap) g_open.infoDb.previewBitmap = nullptr;
    } else if (type == kFileTypeJwc) {
        LoadJwcHeaderInfo();
        g_open.infoState = 3;
    }
    PaintPreviewButton(IDC_OPEN_PREVIEW, child);
}

// "一覧": the drawings of the shown folder and file type as a thumbnail grid;
// a choice there closes the standard dialog and goes on with the ticked files.
void OnListButton(HWND child, HWND frame) {
    char folder[512] = {};
    SendMessageA(frame, CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder));
    std::string path = folder;
    AppendBackslash(path);
    ClearFileList();
    int index = g_open.typeIndex > 0 ? g_open.typeIndex - 1 : -1;
    if (index < 0) index = int(SendMessageA(GetDlgItem(frame, cmb1), CB_GETCURSEL, 0, 0));
    FileListRequest request = {path.c_str(), g_open.filter, index, g_open.mode == kModePlacement};
    if (RunFileListDialog(child, request) == 1) {
        g_open.listChoice = 1;
        PostMessageA(frame, WM_COMMAND, IDCANCEL, 0);
        g_open.listClosed = 1;
    } else {
        ClearFileList();
    }
}

// Centred on its monitor and raised by 100 pixels, kept whole on the monitor. Done once the
// standard dialog has laid out its controls and ours: before that its size is not final.
void PlaceOpenDialog(HWND frame) {
    // The monitor call answers whether the monitor is a secondary one; the rectangle is always filled.
    RECT monitor, r;
    GetWindowMonitorRect(frame, &monitor);
    if (!GetWindowRect(frame, &r)) return;
    const int w = r.right - r.left, h = r.bottom - r.top;
    int x = monitor.left + (monitor.right - monitor.left - w) / 2;
    int y = monitor.top + (monitor.bottom - monitor.top - h) / 2 - 100;
    x = std::max(static_cast<int>(monitor.left), std::min(x, static_cast<int>(monitor.right) - w));
    y = std::max(static_cast<int>(monitor.top), std::min(y, static_cast<int>(monitor.bottom) - h));
    SetWindowPos(frame, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The "look in" label of the standard dialog is sized for short texts; a longer one would be
// hidden under the folder box, so the label grows and the box gives up that width on its left.
void WidenLookInLabel(HWND frame) {
    HWND label = GetDlgItem(frame, stc4), box = GetDlgItem(frame, cmb2);
    if (!label || !box) return;
    char text[128] = {};
    GetWindowTextA(label, text, sizeof text);
    RECT lr, br;
    GetWindowRect(label, &lr);
    GetWindowRect(box, &br);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&lr), 2);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&br), 2);
    HDC dc = GetDC(label);
    if (!dc) return;
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)));
    SIZE extent = {};
    GetTextExtentPoint32A(dc, text, lstrlenA(text), &extent);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    const int need = lr.left + extent.cx + 4 - br.left;
    if (need <= 0 || br.right - br.left - need < 80) return;
    SetWindowPos(label, nullptr, 0, 0, lr.right - lr.left + need, lr.bottom - lr.top, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(box, nullptr, br.left + need, br.top, br.right - br.left - need, br.bottom - br.top, SWP_NOZORDER);
}

UINT_PTR CALLBACK OpenDialogHook(HWND child, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND frame = GetParent(child);
    switch (msg) {
    case WM_INITDIALOG: {
        g_open.listClosed = 0;
        if (g_sysParam.LANGUAGE) {
            SetDlgItemTextA(child, IDC_OPEN_LIST, "List");
            SetDlgItemTextA(child, IDC_OPEN_SETTINGS, "Setting");
        }
        Eslib_ChgBtnStyleOwnerDraw(frame, 1);
        g_open.frameProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OpenDialogFrameProc)));
        for (int id : {IDC_OPEN_TAB, IDC_OPEN_EDIT, IDC_OPEN_X, IDC_OPEN_Y, 6073, 6074, 6075, IDC_OPEN_STATIC4})
            ShowWindow(GetDlgItem(child, id), SW_HIDE);
        return 0;
    }
    case WM_DESTROY:
        if (g_open.frameProc) {
            SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_open.frameProc));
            g_open.frameProc = nullptr;
        }
        DropInfoDb();
        return 0;
    case WM_NOTIFY: {
        const OFNOTIFYA* n = reinterpret_cast<const OFNOTIFYA*>(lParam);
        if (n->hdr.code == CDN_INITDONE) {
            WidenLookInLabel(frame);
            PlaceOpenDialog(frame);
        }
        if (n->hdr.code == CDN_SELCHANGE) OnSelectionChange(child, frame);
        if (n->hdr.code == CDN_TYPECHANGE && n->lpOFN) g_open.typeIndex = int(n->lpOFN->nFilterIndex);
        return 0;
    }
    case WM_DRAWITEM:
        if (wParam == IDC_OPEN_PREVIEW) {
            PaintPreviewButton(IDC_OPEN_PREVIEW, child);
            return 1;
        }
        // The buttons of the child template are owner-drawn like the standard ones.
        DrawDefaultColorButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return 1;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_OPEN_LIST) OnListButton(child, frame);
        if (LOWORD(wParam) == IDC_OPEN_SETTINGS) {
            CCadFileOpenSettingsDlg settings;
            settings.DoModal(GetActiveWindow());
        }
        return 0;
    case WM_ERASEBKGND: return Eslib_OnEraseBkgnd(child, wParam);
    case WM_CTLCOLORBTN: return reinterpret_cast<UINT_PTR>(Eslib_OnCtlColor(child, wParam, lParam, 3));
    case WM_CTLCOLORSTATIC: return reinterpret_cast<UINT_PTR>(Eslib_OnCtlColor(child, wParam, lParam, 6));
    default: return 0;
    }
}

// Full paths of a multi-select buffer; a single string is one full path.
std::vector<std::string> BufferPaths(const char* buffer) {
    std::vector<std::string> paths;
    SplitOpenFileNames(buffer, paths);
    return paths;
}

void RunExternalReference(const std::vector<std::string>& paths) {
    for (const std::string& p : paths)
        if (!AddExternalReference(p.c_str())) break;
}

void PostPlacement(HWND main) {
    if (!main) return;
    UpdateWindow(main);
    PostMessageA(main, WM_COMMAND, 5950, 0);
}

void RunPlacement(HWND owner) {
    int result = 0;
    if (g_open.listChoice) {
        // From the list: the first ticked entry.
        FreePlacementDb();
        const std::vector<std::string> chosen = GetSelectedFileListPaths();
        if (!chosen.empty() && RecreatePlacementDb())
            result = LoadPlacementByType(owner, chosen.front().c_str(), nullptr, nullptr);
    } else {
        result = PlaceTypedDrawings(owner, g_open.fileNames);
    }
    // The engine's attributes come back after every placement load.
    if (g_open.attributesSaved && GetActiveView()) EsSET_SYS_ATR(&g_open.savedAttributes);
    if (result != 1) return;
    MarkPlacementElements();
    PostPlacement(GetMainWnd());
}

void OpenOne(HWND owner, const std::string& path) {
    switch (GetDrawingFileType(path.c_str())) {
    case kFileTypeOtcf:
    case kFileTypeTif:
    case kFileTypeTcf:
    case kFileTypeDxf:   // the program's DXF import is the open road's (5103)
        OpenDrawingFile(owner, path.c_str());
        break;
    case kFileTypeJwc: RunModuleCmd(5104, path.c_str()); break;
    case kFileTypeSfc: RunModuleCmd(5107, path.c_str()); break;
    case kFileTypeJww: RunModuleCmd(5112, path.c_str()); break;
    case kFileTypePdf: RunModuleCmd(5992, path.c_str()); break;
    case kFileTypeDwg: {
        HWND before = GetActiveView();
        RunModuleCmd(5105, path.c_str());
        // Only a window the import made takes the DWG's name.
        HWND made = GetActiveView();
        if (made && made != before) SetDrawingPath(made, 0, path.c_str(), 0);
        PostMessageA(GetMainWnd(), CWM_VIEW_REPAINT, 0, 0);
        LoadLinkedTiff(path.c_str(), 0);
        break;
    }
    default: {
        char text[MAX_PATH + 64];
        wsprintfA(text, "%s\nファイルは、図面と認識できません。", path.c_str());
        ShowErrorBox(text);
        break;
    }
    }
}

bool IsOpenInAView(const std::string& path) { return FindNewestViewOfDrawing(path.c_str(), nullptr) != nullptr; }

void DeleteFiles(HWND owner, const std::vector<std::string>& paths) {
    for (const std::string& p : paths) {
        char text[MAX_PATH + 128];
        wsprintfA(text, GetMsgText(7105), p.c_str());
        if (CadMessageBox(owner, text, "ﾌｧｲﾙ削除", MB_YESNO) != IDYES) continue;
        if (IsOpenInAView(p)) {
            wsprintfA(text, "%s\nこの図面は開いているので削除できません。", p.c_str());
            CadMessageBox(owner, text, "ﾌｧｲﾙ削除", MB_OK);
            continue;
        }
        if (!DeleteFileA(p.c_str())) {
            wsprintfA(text, "%s\nファイルを削除できませんでした。", p.c_str());
            CadMessageBox(owner, text, "ﾌｧｲﾙ削除", MB_OK);
        }
    }
}

}  // namespace

int PlaceTypedDrawings(HWND owner, const char* typed) {
    FreePlacementDb();
    if (!RecreatePlacementDb()) return 0;
    // A typed name may join several drawings with "|"; only the last load decides.
    std::string rest = typed ? typed : "", head, tail;
    while (SplitAtChar(rest, '|', head, tail)) {
        LoadPlacementByType(owner, head.c_str(), nullptr, nullptr);
        rest = tail;
    }
    return LoadPlacementByType(owner, rest.c_str(), nullptr, nullptr);
}

std::string FirstQuotedFileName(const char* text) {
    std::string s = text ? text : "";
    const size_t quote = s.find('"');
    if (quote == std::string::npos || quote == 0 || s[quote - 1] != '\\') return s;
    const size_t end = s.find('"', quote + 1);
    if (end == std::string::npos) return s;
    return s.substr(0, quote) + s.substr(quote + 1, end - quote - 1);
}

int SplitOpenFileNames(const char* buffer, std::vector<std::string>& out) {
    out.clear();
    if (!buffer || !buffer[0]) return -1;
    const char* second = buffer + std::strlen(buffer) + 1;
    if (!*second) {
        out.push_back(buffer);
        return 0;
    }
    std::string folder = buffer;
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    for (const char* p = second; *p; p += std::strlen(p) + 1) out.push_back(folder + p);
    return 0;
}

void DrawNoPreviewText(HDC dc, int x, int y) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    const char text[] = "プレビュー表示無し";
    TextOutA(dc, x, y, text, int(std::strlen(text)));
}

void PaintPreviewButton(int id, HWND dialog) {
    HWND button = GetDlgItem(dialog, id);
    if (!button) return;
    RECT r;
    GetClientRect(button, &r);
    HDC dc = GetDC(button);
    if (!dc) return;
    HBITMAP picture = g_open.infoState == 1 ? g_open.infoDb.previewBitmap : nullptr;
    HDC src = picture ? CreateCompatibleDC(dc) : nullptr;
    if (src) {
        HGDIOBJ old = SelectObject(src, picture);
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, 0, 0, r.right, r.bottom, src, 0, 0, 176, 124, SRCCOPY);
        SelectObject(src, old);
        DeleteDC(src);
    } else {
        HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
        FillRect(dc, &r, grey);
        DeleteObject(grey);
        DrawNoPreviewText(dc, 30, 55);
    }
    ReleaseDC(button, dc);
}

int OpenDrawingDialog(HWND owner, int mode) {
    std::memset(g_open.fileNames, 0, sizeof g_open.fileNames);
    SetFileLoadFlag(1);
    std::unique_ptr<PageInfo> info(new PageInfo());
    g_open.info = info.get();
    g_open.attributesSaved = false;
    if (mode == kModePlacement && GetActiveView())
        g_open.attributesSaved = EsGET_SYS_ATR(&g_open.savedAttributes) != 0;

    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.hInstance = GetModuleHandleA(nullptr);
    ofn.lpstrFilter = mode == kModePlacement ? g_sysParam.OpenFilter1
                      : mode == kModeExternal ? g_sysParam.OpenFilter2
                                              : g_sysParam.OpenFilter0;
    g_open.filter = ofn.lpstrFilter;
    // Each run starts on its mode's first filter: a type chosen in an earlier
    // run says nothing about this one.
    g_open.typeIndex = -1;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = g_open.fileNames;
    ofn.nMaxFile = sizeof g_open.fileNames;
    ofn.lpstrInitialDir = g_sysParam.ZUMENDIR;
    ofn.lpstrTitle = mode == kModePlacement ? "図面配置"
                     : mode == kModeExternal ? "外部参照"
                     : mode == kModeDelete   ? "ﾌｧｲﾙ削除"
                                             : GetMsgText(5123);
    ofn.lpstrDefExt = "";
    ofn.lpfnHook = OpenDialogHook;
    ofn.lpTemplateName = MAKEINTRESOURCEA(IDD_OPEN_DRAWING_CHILD);
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_HIDEREADONLY;
    if (mode != kModePlacement) ofn.Flags |= OFN_ALLOWMULTISELECT | OFN_ENABLESIZING;
    g_open.listChoice = 0;
    g_open.listClosed = 0;
    g_open.mode = mode;

    const BOOL chosen = GetOpenFileNameA(&ofn);
    if (chosen == 1 || g_open.listClosed) {
        const std::vector<std::string> paths =
            g_open.listChoice ? GetSelectedFileListPaths() : BufferPaths(g_open.fileNames);
        if (mode == kModeExternal) {
            RunExternalReference(paths);
        } else if (mode == kModePlacement) {
            RunPlacement(owner);
        } else if (mode == kModeDelete) {
            DeleteFiles(owner, paths);
        } else if (!HasFreeViewSlot()) {
            CadMessageBox(GetMainWnd(), GetMsgText(7237), "Open", MB_OK);
        } else {
            for (const std::string& p : paths) OpenOne(owner, p);
        }
    }
    ClearFileList();
    g_open.info = nullptr;
    return 0;
}
