/*
 * Saves the drawing shown in a view. SaveDrawingWindow picks the road by mode and settings: the
 * save-as dialog, an overwrite with or without a question, or a refusal. Every road that writes
 * goes through SaveDrawingFile. That function releases the share lock, checks the target, renders
 * a preview, and picks a writer by file type. Own formats go through WriteReplacing's temporary
 * file, and DXF and DWG go through command modules. PrepareDialog must fill the file-wide g_ofn
 * and g_saveName before SaveAs reads them. When a save fails or is cancelled, the drawing is bound
 * to its old path and lock again.
 */
#include "document/SaveDrawing.h"

#include <shlwapi.h>

#include <cstdio>
#include <cstring>

#include "cmdhost/CadAppCmd.h"
#include "cmdhost/CmdFileRequest.h"
#include "cmdhost/ElementServices.h"
#include "cmdhost/MemoFileDeletion.h"
#include "core/CadSystem.h"
#include "core/FileUtil.h"
#include "core/FrameDeps.h"
#include "core/Log.h"
#include "core/MsgText.h"
#include "core/SettingsApply.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"
#include "document/DrawingFileType.h"
#include "document/RasterHeader.h"
#include "document/RasterImport.h"
#include "document/ShareLock.h"
#include "document/TallyLink.h"
#include "engine/EngineDb.h"
#include "view/CadStatusBar.h"
#include "view/DeviceContextDraw.h"
#include "view/InputScaleWnd.h"
#include "view/ViewList.h"

// Set to 1 after the first successful own-format save; nothing here resets it.
int g_savedThisSession = 0;

namespace {

// When set, SaveAs calls this in place of GetSaveFileNameA.
std::function<BOOL(OPENFILENAMEA*)> g_saveDialogForTest;

// lpstrFile points at g_saveName, so the dialog writes the chosen path into that 1020-byte buffer.
OPENFILENAMEA g_ofn;
char g_saveName[1020];

// Compares full paths with case ignored. When a path cannot be expanded, its raw text is compared
// instead. A null or empty path never matches, so a drawing without a remembered path is never the
// same file.
bool SameFile(const char* a, const char* b) {
    if (!a || !b || !*a || !*b) return false;
    char fa[MAX_PATH], fb[MAX_PATH];
    if (!GetFullPathNameA(a, MAX_PATH, fa, nullptr)) CopyTextBounded(fa, a);
    if (!GetFullPathNameA(b, MAX_PATH, fb, nullptr)) CopyTextBounded(fb, b);
    return lstrcmpiA(fa, fb) == 0;
}

void StatusPrompt(const char* text) {
    HWND bar = GetStatusBarWnd();
    if (bar) SendMessageA(bar, CWM_STATUS_TEXT, kStatusPrompt, reinterpret_cast<LPARAM>(text));
}

// Calls fn for every view record of the view's drawing.
template <class Fn>
void ForDrawingViews(PDBINFO* r, Fn fn) {
    // Several views can show one drawing. They are matched by drawingId, which also includes r's
    // own record.
    for (HWND v : g_viewList) {
        PDBINFO* s = v ? GetViewInfo(v) : nullptr;
        if (s && s->drawingId == r->drawingId) fn(s);
    }
}

bool DiskFull(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

// Returns -1 for a missing path or a folder. The size is built from its high and low 32-bit
// halves.
LONGLONG FileSize(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return -1;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
    return (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The writer returns SAVE_WRITTEN on success or 9999 to ask for a direct write, and adds error
// bits to the flags.
typedef int (*EngineWriter)(const char*, DrawingDb*, int*);

// Writes through a temporary file in the target's folder, then replaces the
// target; the target is untouched unless a complete file took its place. What
// killed saves of the same file left in the folder is removed first.
int WriteReplacing(EngineWriter writer, const char* path, DrawingDb* db, int* flags) {
    RemoveLeftoverSaveTemps(path);
    std::string temp;
    if (!CreateSaveTempFile(path, temp)) {
        if (DiskFull(GetLastError())) *flags |= SAVE_DISK_FULL;
        return 0;
    }
    int result = writer(temp.c_str(), db, flags);
    if (result == 9999) {
        // The engine asks the caller to write straight to the target.
        DeleteFileA(temp.c_str());
        result = writer(path, db, flags);
        return result == SAVE_WRITTEN && FileSize(path) > 0 ? SAVE_WRITTEN : (result == SAVE_WRITTEN ? 0 : result);
    }
    // A writer that reports success but leaves an empty temporary file counts as a failure (0).
    // Any other result code is passed on unchanged. In both cases the target stays as it was.
    if (result != SAVE_WRITTEN || FileSize(temp.c_str()) <= 0) {
        DeleteFileA(temp.c_str());
        return result == SAVE_WRITTEN ? 0 : result;
    }
    if (!MoveFileExA(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // The error is read before DeleteFileA, which could overwrite the last error.
        // MOVEFILE_WRITE_THROUGH makes the move return only once it has been flushed.
        const DWORD error = GetLastError();
        DeleteFileA(temp.c_str());
        if (DiskFull(error)) *flags |= SAVE_DISK_FULL;
        WriteLog(2, "[SAVE ERROR!!]    replace %s failed (%lu)", path, error);
        return 0;
    }
    return SAVE_WRITTEN;
}

// The 176 x 126 preview picture of the view's drawing, kept in its database record.
void RenderPreview(HWND view, DrawingDb* db) {
    // The preview is drawn on a screen-compatible bitmap over the drawing's background colour. The
    // bitmap is selected out before DeleteDC so that it survives and can be kept. The old preview
    // is deleted only when a new bitmap exists.
    HDC screen = GetDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 176, 126);
    HDC mem = bmp ? CreateCompatibleDC(screen) : nullptr;
    if (mem) {
        HGDIOBJ old = SelectObject(mem, bmp);
        RECT rc = {0, 0, 176, 126};
        HBRUSH brush = CreateSolidBrush(GetDrawBkColor());
        FillRect(mem, &rc, brush);
        DeleteObject(brush);
        DrawViewThumbnail(view, 0, 0, mem);
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    ReleaseDC(nullptr, screen);
    if (!bmp) return;
    if (db->previewBitmap) DeleteObject(db->previewBitmap);
    db->previewBitmap = bmp;
}

void CopyInputLayer(PDBINFO* r) {
    // The view record's input layer is narrowed to unsigned short and stored in the database's
    // page info before an own-format write.
    PageInfo* info = MZioGetDbInfoPtr(0, r->pDb);
    if (info) info->layers.inputLayer = static_cast<unsigned short>(r->inputLayer);
}

// The raster data of an ".otcf" drawing are prepared by the raster module.
bool PrepareRasterData(DrawingDb* db) {
    // Returns true when there is nothing to prepare or command 7805 names no module. Returns false
    // when the module does not load, lacks TiffMakeDataForKnl, or that function returns 0. The
    // module is unloaded after the call.
    if (!db->raster || !db->raster->tiffCopy) return true;
    char line[MAX_PATH] = {};
    if (!GetCmdLine(7805, line, sizeof line)) return true;
    HMODULE h = LoadLibraryA(line);
    if (!h) return false;
    typedef int(WINAPI * MakeData)(HWND, int*);
    MakeData make = reinterpret_cast<MakeData>(GetProcAddress(h, "TiffMakeDataForKnl"));
    int value = 0;
    const int ok = make ? make(GetMainWnd(), &value) : 0;
    FreeLibrary(h);
    return ok != 0;
}

void RestorePathAndLock(HWND view, PDBINFO* r, const std::string& remembered, int openMode) {
    // An empty string means SaveAs never unbound the drawing, so there is nothing to restore.
    // Otherwise the path, and the open mode of every view of the drawing, return, and the lock is
    // taken again only outside read mode.
    if (remembered.empty()) return;
    SetDrawingPath(view, 0, remembered.c_str(), 0);
    ForDrawingViews(r, [openMode](PDBINFO* s) { s->openMode = openMode; });
    if (!openMode) AcquireShareLock(nullptr, r);
}

// The overwrite question: the name is passed as an argument, never used as a
// format, so that a "%" in a drawing name is shown as it is.
std::string OverwriteQuestion(const char* drawingName, const char* path) {
    char buf[2048];
    if (path && *path) {
        char target[MAX_PATH + 128];
        // snprintf cuts the path text and the whole question to their buffers if they are too
        // long.
        snprintf(target, sizeof target, GetMsgText(5125), path);
        snprintf(buf, sizeof buf, "%s\n\n%s\n\n[  OK  ]----保存する\n[ｷｬﾝｾﾙ ]--保存しない", drawingName, target);
    } else {
        snprintf(buf, sizeof buf, "%s\n上書きしていいですか？\n\n[  OK  ]----保存する\n[ｷｬﾝｾﾙ ]--保存しない",
                 drawingName);
    }
    return buf;
}

UINT_PTR CALLBACK SaveHook(HWND dlg, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        HWND box = GetParent(dlg);
        RECT rc, work;
        // Centres the dialog box, which is the hook dialog's parent, on the work area. A
        // 600-pixel-wide box on a 1920-pixel work area starting at 0 gets x = 660.
        if (GetWindowRect(box, &rc) && SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
            const int x = work.left + ((work.right - work.left) - (rc.right - rc.left)) / 2;
            const int y = work.top + ((work.bottom - work.top) - (rc.bottom - rc.top)) / 2;
            SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
        return 0;
    }
    if (msg == WM_NOTIFY) {
        const OFNOTIFYA* n = reinterpret_cast<const OFNOTIFYA*>(lParam);
        // The filter is a series of description and pattern pairs, each text ending in a zero
        // byte, closed by an empty text. nFilterIndex counts the pairs from 1.
        if (n && n->hdr.code == CDN_TYPECHANGE && n->lpOFN) {
            const char* filter = n->lpOFN->lpstrFilter;
            const DWORD index = n->lpOFN->nFilterIndex;
            for (DWORD i = 1; filter && *filter; ++i) {
                const char* pattern = filter + strlen(filter) + 1;
                if (i == index) {
                    HWND box = GetParent(dlg);
                    char name[MAX_PATH] = {};
                    GetDlgItemTextA(box, 1152, name, sizeof name);
                    const std::string changed = ApplyFilterExtension(name, pattern);
                    // The name field is rewritten only when the extension really changed.
                    if (changed != name) SetDlgItemTextA(box, 1152, changed.c_str());
                    break;
                }
                filter = pattern + strlen(pattern) + 1;
            }
        }
    }
    return 0;
}

void PrepareDialog(HWND view, DrawingDb* db) {
    PageInfo* info = MZioGetDbInfoPtr(0, db);
    // The default name is the file name without its folder and last extension: "C:\zu\plan.v2.tcf"
    // gives "plan.v2". Shift-JIS lead bytes skip their trail byte, so a trail byte equal to '\' or
    // '.' is not taken as a separator. Without page info the name stays empty.
    g_saveName[0] = '\0';
    if (info) {
        const char* file = info->drawing.fileName;
        const char* base = file;
        for (const char* p = file; *p; ++p) {
            if (IsSjisLeadByte(static_cast<unsigned char>(*p)) && p[1]) {
                ++p;
                continue;
            }
            if (*p == '\\') base = p + 1;
        }
        CopyTextBounded(g_saveName, base);
        char* dot = nullptr;
        for (char* p = g_saveName; *p; ++p) {
            if (IsSjisLeadByte(static_cast<unsigned char>(*p)) && p[1]) {
                ++p;
                continue;
            }
            if (*p == '.') dot = p;
        }
        if (dot) *dot = '\0';
    }
    std::memset(&g_ofn, 0, sizeof g_ofn);
    g_ofn.lStructSize = sizeof g_ofn;
    g_ofn.hwndOwner = view;
    g_ofn.lpstrFilter = g_sysParam.SaveFilter;
    g_ofn.nFilterIndex = 1;
    g_ofn.lpstrFile = g_saveName;
    g_ofn.nMaxFile = sizeof g_saveName;
    // This initial folder is replaced in SaveAs before the dialog opens.
    g_ofn.lpstrInitialDir = g_sysParam.ZUMENDIR;
    g_ofn.lpstrTitle = GetMsgText(5124);
    g_ofn.lpstrDefExt = "";
    // No OFN_FILEMUSTEXIST: a save dialog must accept a new name.
    g_ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    g_ofn.lpfnHook = SaveHook;
}

// The save after an overwrite question: the module's notification command when a
// command module saves the drawing itself, else the file write.
int SaveOrNotify(HWND view, PDBINFO* r, char* path) {
    return r->saveByCmd ? RunViewNotifyCmd(r, 0) : SaveDrawingFile(view, path);
}

int SaveAs(HWND view, PDBINFO* r) {
    std::string remembered;
    const int openMode = r->openMode;
    char initialDir[MAX_PATH];
    CopyTextBounded(initialDir, g_sysParam.ZUMENDIR);
    // A drawing with a path longer than four characters is unbound first: its lock is released,
    // its path is cleared, and the dialog starts in its folder.
    if (std::strlen(r->path) > 4) {
        remembered = r->path;
        ReleaseShareLock(nullptr, r);
        SetDrawingPath(view, 0, "", 0);
        CopyTextBounded(initialDir, remembered);
        PathRemoveFileSpecA(initialDir);
    }
    g_ofn.lpstrInitialDir = initialDir;
    const BOOL chosen = g_saveDialogForTest ? g_saveDialogForTest(&g_ofn) : GetSaveFileNameA(&g_ofn);
    // Cancel, or an empty name, restores the binding and returns 0.
    if (!chosen || !g_saveName[0]) {
        RestorePathAndLock(view, r, remembered, openMode);
        return 0;
    }
    char name[MAX_PATH];
    CopyTextBounded(name, g_saveName);
    const bool sameFile = SameFile(name, remembered.c_str());
    int result = 0;
    // A drawing opened in read mode may not be saved over its own file. The result stays 0 and the
    // binding is restored below.
    if (openMode && sameFile) {
        CadMessageBox(view, GetMsgText(7422), "ERR", MB_OK);
    } else if (sameFile) {
        const std::string question = OverwriteQuestion(name, nullptr);
        if (CadMessageBox(view, question.c_str(), GetMsgText(5126), MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
            result = SaveOrNotify(view, r, name);
    } else {
        // Saving under a new name first notifies the module with 1 and clears read mode on every
        // view of the drawing.
        RunViewNotifyCmd(r, 1);
        ForDrawingViews(r, [](PDBINFO* s) { s->openMode = 0; });
        result = SaveDrawingFile(view, name);
    }
    const int type = GetDrawingFileType(name);
    const bool ownFormatSaved = result == 1 && (type == kFileTypeTcf || type == kFileTypeOtcf);
    // A successful export (1 with a type other than tcf or otcf) leaves the path cleared, as it
    // was above, because SaveDrawingFile binds only own formats.
    const bool exported = result == 1 && !ownFormatSaved;
    // Every exit that did not save keeps the drawing bound to its file.
    if (!ownFormatSaved && !exported) RestorePathAndLock(view, r, remembered, openMode);
    return result;
}

}  // namespace

std::string ApplyFilterExtension(const std::string& name, const char* pattern) {
    // The extension runs from the pattern's first '.' to ';'. With "*.tcf;*.otcf", "plan.dxf" and
    // "plan" both become "plan.tcf", and "PLAN.TCF" is left as it is. A '\' resets the last dot,
    // so "C:\a.b\plan" becomes "C:\a.b\plan.tcf".
    if (name.empty() || !pattern) return name;
    const char* dot = std::strchr(pattern, '.');
    if (!dot) return name;
    std::string ext(dot, std::strcspn(dot, ";"));
    // A bare "." or a wildcard such as ".*" names no extension to apply.
    if (ext.size() < 2 || ext.find('*') != std::string::npos) return name;
    size_t last = std::string::npos;
    for (size_t i = 0; i < name.size(); ++i) {
        if (IsSjisLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size()) {
            ++i;
            continue;
        }
        if (name[i] == '.') last = i;
        if (name[i] == '\\') last = std::string::npos;
    }
    if (last != std::string::npos && lstrcmpiA(name.c_str() + last, ext.c_str()) == 0) return name;
    return (last == std::string::npos ? name : name.substr(0, last)) + ext;
}

void SetSaveDialogForTest(std::function<BOOL(OPENFILENAMEA*)> dialog) { g_saveDialogForTest = std::move(dialog); }

int SaveDrawingWindow(HWND view, int mode) {
    // Mode 4 is handled as mode 0. The RDONLY setting is checked before any mode or view.
    if (mode == 4) mode = 0;
    if (g_sysParam.RDONLY == 1) {
        WriteLog(2, "[Save File] saving is switched off (RDONLY)");
        CadMessageBox(view ? view : GetMainWnd(), "設定により図面の保存はできません", "エラー", MB_OK);
        return kSaveDisabled;
    }
    if (mode == 3) {
        // Mode 3 ignores the given view and takes the newest view of the drawing named in the file
        // request.
        view = FindNewestViewOfDrawing(g_cmdFileRequest.name, nullptr);
        if (!view) return 0;
    } else if (mode != 0 && mode != 1 && mode != 2) {
        return 0;
    }
    PDBINFO* r = GetViewInfo(view);
    if (!r || !r->pDb) return 0;
    PrepareDialog(view, r->pDb);
    if (mode == 0) return SaveAs(view, r);

    const int type = GetDrawingFileType(r->path);
    const bool otherType = type != kFileTypeOtcf && type != kFileTypeDwg && type != kFileTypeTcf;
    // A drawing that a command module saves itself keeps its name.
    if (!r->saveByCmd && (!r->path[0] || (g_sysParam.SAVENAME == 1 && otherType))) return SaveAs(view, r);
    if (r->openMode) {
        CadMessageBox(view, "参照モードで開かれているので保存できません", "エラー", MB_OK);
        return 0;
    }
    char path[MAX_PATH];
    CopyTextBounded(path, r->path);
    // Modes 2 and 3 write without a question, whatever the run mode.
    if (mode == 2 || mode == 3) return SaveDrawingFile(view, path);
    // In run mode 0, mode 1 asks nothing. WriteFromCadSignal follows only a file write that
    // succeeded.
    if (g_runMode == 0) {
        if (r->saveByCmd) return RunViewNotifyCmd(r, 0);
        const int result = SaveDrawingFile(view, path);
        if (result == 1) WriteFromCadSignal();
        return result;
    }
    PageInfo* info = MZioGetDbInfoPtr(0, r->pDb);
    const std::string question = OverwriteQuestion(info ? info->drawing.drawingName : "", r->path);
    if (CadMessageBox(view, question.c_str(), GetMsgText(5126), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return 0;
    return SaveOrNotify(view, r, path);
}

int SaveDrawingFile(HWND view, char* path) {
    CloseInputScaleWindow();
    PDBINFO* r = view ? GetViewInfo(view) : nullptr;
    if (!r || !r->pDb || !path) return 0;
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    WriteLog(2, "[Save File] %s", path);
    // The lock goes first: CheckFileWritable opens the file denying writes, which the drawing's
    // own lock handle, open for writing, would block.
    ReleaseShareLock(nullptr, r);
    if (!CheckFileWritable(nullptr, path)) {
        CadMessageBox(view, GetMsgText(7217), "Error", MB_OK);
        if (!r->openMode) AcquireShareLock(nullptr, r);
        SetCursor(previous);
        return 0;
    }
    RenderPreview(view, r->pDb);
    const int type = GetDrawingFileType(path);
    int flags = 0;
    int result = 0;
    switch (type) {
    case kFileTypeTcf:
        CopyInputLayer(r);
        // The view record is handed to the engine only for the duration of the tcf write.
        r->pDb->viewRecord = reinterpret_cast<INT_PTR>(r);
        result = WriteReplacing(MZioSaveFileOfCWX, path, r->pDb, &flags);
        r->pDb->viewRecord = 0;
        break;
    case kFileTypeOtcf:
        CopyInputLayer(r);
        if (!PrepareRasterData(r->pDb)) {
            ShowErrorBox("ファイルの保存に失敗しました");
            if (!r->openMode) AcquireShareLock(nullptr, r);
            SetCursor(previous);
            return 0;
        }
        result = WriteReplacing(MZioSaveFileOfCWU, path, r->pDb, &flags);
        break;
    case kFileTypeDxf:
    case kFileTypeDwg: {
        // DXF runs command 5111 and DWG runs 5106. The status prompt is then sent a null text.
        result = RunModuleCmd(type == kFileTypeDxf ? 5111 : 5106, path);
        StatusPrompt(nullptr);
        break;
    }
    case kFileTypeJwc:
        ShowErrorBox("現在、この図面フォーマットには対応していません");
        // Emptying the path tells the caller the type cannot be written, and it stops the general
        // failure message below.
        path[0] = '\0';
        break;
    default:
        ShowErrorBox("ファイルの種類が判断できません");
        path[0] = '\0';
        break;
    }
    SetCursor(previous);
    if (result == 1) {
        // Only own formats rebind the drawing. They take the new path, take the lock unless a
        // module saves the drawing, clear undo and the modified flag of every view, and delete
        // scheduled memo files. An export returns 1 with the binding unchanged.
        if (type == kFileTypeTcf || type == kFileTypeOtcf) {
            SetDrawingPath(view, 0, path, 0);
            if (!r->saveByCmd) AcquireShareLock(nullptr, r);
            MZioClearUndoElement(r->pDb);
            ForDrawingViews(r, [](PDBINFO* s) { s->modified = 0; });
            r->modified = 0;
            WriteLog(2, "undo clear            ");
            g_savedThisSession = 1;
            DeleteScheduledMemoFiles(r->drawingId);
        }
        return 1;
    }
    // The drawing keeps the lock on its own file when the save failed.
    if (!r->openMode) AcquireShareLock(nullptr, r);
    if (!path[0]) return 0;
    if (flags) WriteLog(2, "[SAVE ERROR!!]    code = %ld", static_cast<long>(flags));
    if (flags & SAVE_DISK_FULL) ShowErrorBox(GetMsgText(1005));
    else ShowErrorBox("ファイルの保存に失敗しました");
    return 0;
}

int SaveBackupFile(HWND view, const char* path) {
    PDBINFO* r = view ? GetViewInfo(view) : nullptr;
    if (!r || !r->pDb || !path || !*path) return 0;
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    StatusPrompt("バックアップ保存中です");
    int flags = 0;
    // The backup is written directly, without a temporary file. The path, the lock and the
    // modified flags are not touched.
    int result = MZioSaveFileOfCWX(path, r->pDb, &flags);
    SetCursor(previous);
    // The file must also exist afterwards. The disk-full message is shown only when the writer
    // returned 0 with that flag set.
    if (result == 0 || !PathFileExistsA(path)) {
        WriteLog(2, "[BKUP ERROR!!]    [%s] code = %x", path, flags);
        ShowErrorBox(result == 0 && (flags & SAVE_DISK_FULL) ? GetMsgText(1005)
                                                              : "バックアップファイルの書き込みに失敗しました");
        result = 0;
    }
    StatusPrompt(nullptr);
    return result;
}

int RunTiffDataCommand(const char* path) {
    char line[MAX_PATH] = {};
    HMODULE h = GetCmdLine(7805, line, sizeof line) ? LoadLibraryA(line) : nullptr;
    if (!h) {
        ShowErrorBox(GetMsgText(5118));
        return 0;
    }
    typedef int(WINAPI * StartCmdProc)(HWND, const char*);
    StartCmdProc start = reinterpret_cast<StartCmdProc>(GetProcAddress(h, "StartCmd"));
    if (!start) {
        ShowErrorBox(GetMsgText(5120));
        FreeLibrary(h);
        return 0;
    }
    char copy[MAX_PATH];
    // The module gets a writable MAX_PATH copy of the path; a null path becomes empty text.
    // StartCmd's result is ignored, so 1 means only that it was called.
    CopyTextBounded(copy, path ? path : "");
    start(GetMainWnd(), copy);
    FreeLibrary(h);
    return 1;
}
