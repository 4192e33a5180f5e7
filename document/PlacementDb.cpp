/*
 * Owns the placement database, a second engine database that a drawing is loaded into before other
 * code copies from it. Every load first recreates it. Own formats are read directly with one
 * retry, and other known types go through the module of an import command. A successful load marks
 * all elements into g_placementMark, and a failed one frees the database, so g_placementDbLoaded
 * tells callers whether one is held.
 */
#include "document/PlacementDb.h"

#include <cstring>

#include "cmdhost/CadAppCmd.h"
#include "cmdhost/CmdExecutor.h"
#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/Log.h"
#include "core/MsgText.h"
#include "document/DrawingFileType.h"
#include "document/FileList.h"
#include "document/OpenDrawing.h"
#include "engine/EngineDb.h"

DrawingDb g_placementDb = {};
int g_placementDbLoaded = 0;

// A fresh, created database in g_placementDb; false when the engine refuses.
bool RecreatePlacementDb() {
    // Freeing first deletes a database left by an earlier load before its storage is zeroed and
    // reused.
    FreePlacementDb();
    std::memset(&g_placementDb, 0, sizeof g_placementDb);
    if (!MZioCreateDB(&g_placementDb)) return false;
    g_placementDbLoaded = 1;
    return true;
}

void MarkPlacementElements() {
    ElementMark* mark = MZioCreateMark(&g_placementDb);
    // Reading with 0 gives the first element and with 1 the one after e, so each element goes into
    // the new mark.
    for (ElementRecord* e = MZioReadElement(nullptr, 0, nullptr, &g_placementDb); e;
         e = MZioReadElement(e, 1, nullptr, &g_placementDb))
        MZioSetMark(e, mark);
    g_placementMark = mark;
    g_placementDbLoaded = 1;
}

namespace {

// Maps each foreign type to the command whose configured line names its import module; 0 makes the
// caller report an unknown file.
int ImportCommandOf(int type) {
    switch (type) {
    case kFileTypeDxf: return 5103;
    case kFileTypeJwc: return 5104;
    case kFileTypeDwg: return 5105;
    case kFileTypeSfc: return 5107;
    case kFileTypeJww: return 5112;
    default: return 0;
    }
}

}  // namespace

// Loads the path by type into the (created) placement database: 1 / 0.

int LoadPlacementByType(HWND owner, const char* path, DrawingInfo* info, PageLayerBlock* layers) {
    const int type = GetDrawingFileType(path);
    if (type == kFileTypeOtcf || type == kFileTypeTcf) return LoadFileIntoPlacementDb(path, type, owner, info, layers);
    if (const int cmd = ImportCommandOf(type)) return RunModuleLoadingDB(cmd, path, &g_placementDb, info, layers);
    ShowErrorBox("図面ファイルが識別できません");
    return 0;
}

int LoadFileIntoPlacementDb(const char* path, int type, HWND owner, DrawingInfo* info, PageLayerBlock* layers) {
    if (type != kFileTypeOtcf && type != kFileTypeTcf) return 0;
    if (!g_placementDbLoaded && !RecreatePlacementDb()) return 0;
    int flags = 0;
    // At most two loads. After a first failure that reports a newer file version the user is asked
    // whether to go on; any other failure clears the flags and retries without asking.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int loaded = type == kFileTypeOtcf ? MZioLoadFileOfCWU(path, &g_placementDb, &flags)
                                                 : MZioLoadFileOfCWX(path, &g_placementDb, &flags);
        if (loaded) {
            static const int kOrderCwx[] = {0x80, 0x100, 0x2, 0x10, 0x400, 0x800};
            // The flags are checked against the first 6 entries of the order for one own format
            // and the first 4 for the other; any damage text rejects the load.
            const char* damage = LoadDamageText(flags, kOrderCwx, type == kFileTypeTcf ? 6 : 4, true);
            if (damage) {
                ShowErrorBox(damage);
                return 0;
            }
            PageInfo* page = MZioGetDbInfoPtr(0, &g_placementDb);
            if (!page) return 0;
            if (info) std::memcpy(info, &page->drawing, sizeof *info);
            if (layers) std::memcpy(layers, &page->layers, sizeof *layers);
            return 1;
        }
        if (attempt == 1) break;
        if (flags == LOAD_NEWER_VERSION) {
            if (CadMessageBox(owner, GetMsgText(1008), "LoadingError", MB_YESNO) != IDYES) return 0;
        } else {
            flags = 0;
        }
        // The second attempt starts from an empty database, so that nothing
        // of the first one is read twice.
        if (!RecreatePlacementDb()) return 0;
    }
    return 0;
}

int LoadDrawingIntoPlacementDb(HWND owner, const char* path, DrawingInfo* info, PageLayerBlock* layers) {
    // Always 1: a failed creation or load leaves g_placementDbLoaded at 0, which callers check
    // instead.
    if (!RecreatePlacementDb()) return 1;
    if (LoadPlacementByType(owner, path, info, layers) == 1) MarkPlacementElements();
    else FreePlacementDb();
    return 1;
}

void FreePlacementDb() {
    if (g_placementDbLoaded) MZioDeleteDB(&g_placementDb);
    std::memset(&g_placementDb, 0, sizeof g_placementDb);
    g_placementDbLoaded = 0;
}

int LoadPasteDrawing(HWND owner, const char* path) {
    HWND main = GetMainWnd();
    char ini[MAX_PATH] = {};
    CmdConfigRequest request = {};
    request.pszKeyOrValue = const_cast<char*>("CMDINI");
    request.pszSection = ini;
    if (main) SendMessageA(main, CWM_CFG_GET_PATH, 0, reinterpret_cast<LPARAM>(&request));
    // The copy-select setting is checked up to four times with a question between checks; if it is
    // still set after the third yes, the paste is given up.
    for (int asked = 0;; ++asked) {
        if (GetPrivateProfileIntA("COPY_SELECT", "FileWriting", 0, ini) == 0) break;
        if (asked == 3) {
            CadMessageBox(main, "貼り付けに失敗しました。処理を中止します。", "確認", MB_ICONINFORMATION);
            return 0;
        }
        if (CadMessageBox(main, "現在コピー選択中なので、貼り付けはできません。もう一度実行しますか？", "確認",
                          MB_YESNO | MB_ICONINFORMATION) != IDYES)
            return 0;
    }
    // The load flag and text are set before loading; the placement command is posted only after a
    // successful load, and the result is 0 either way.
    SetFileLoadFlag(1);
    SetFileLoadText(path);
    if (RecreatePlacementDb() && LoadPlacementByType(owner, path, nullptr, nullptr) == 1) {
        MarkPlacementElements();
        if (main) {
            UpdateWindow(main);
            PostMessageA(main, WM_COMMAND, 7002, 0);
        }
    }
    // A paste load leaves no thumbnail list behind.
    ClearFileList();
    return 0;
}
