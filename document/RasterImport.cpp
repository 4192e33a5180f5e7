/*
 * Opens TIFF images as drawings. A TIFF either becomes a new untitled drawing whose first element
 * is the raster added by the raster module, with paper sized to fit it. Or, when link loading is
 * on and a DWG of the same name exists, that DWG is imported and the TIFF loaded into it. Each
 * module is found through a configured command line, loaded for one StartCmd call and freed again.
 */
#include "document/RasterImport.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "cmdhost/CadAppCmd.h"
#include "cmdhost/CmdFileRequest.h"
#include "core/CadSystem.h"
#include "core/Log.h"
#include "core/MsgText.h"
#include "core/NewDrawingWindow.h"
#include "core/PathUtil.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"
#include "document/OpenDrawing.h"
#include "engine/EngineDb.h"
#include "engine/EngineSupport.h"
#include "panels/ToolPanelDisp.h"
#include "view/CadStatusBar.h"
#include "view/ViewList.h"
#include "view/ViewScroll.h"

namespace {

typedef int(WINAPI* StartCmdProc)(HWND, const char*);

void ShowElementCount() {
    HWND bar = GetStatusBarWnd();
    if (bar) SendMessageA(bar, CWM_STATUS_TEXT, kStatusCount, GetViewElementCount(nullptr));
}

// Runs StartCmd of the module that a command's line names; 0 after text 5118
// (no line, no module) or 5120 (no entry).
int RunRasterModule(int cmd, const char* argument) {
    char line[MAX_PATH] = {};
    HMODULE h = nullptr;
    // A missing command line and a module that does not load give the same message.
    if (GetCmdLine(cmd, line, sizeof line)) h = LoadLibraryA(line);
    if (!h) {
        ShowErrorBox(GetMsgText(5118));
        return 0;
    }
    StartCmdProc start = reinterpret_cast<StartCmdProc>(GetProcAddress(h, "StartCmd"));
    if (!start) {
        ShowErrorBox(GetMsgText(5120));
        FreeLibrary(h);
        return 0;
    }
    start(GetMainWnd(), argument);
    FreeLibrary(h);
    ShowElementCount();
    return 1;
}

// The argument text after the module name of a command line.
std::string ArgumentsOf(const char* line) {
    std::string s = line;
    std::string lower = s;
    for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    // The module name ends at the first ".dll" in any letter case, and at least one blank must
    // follow it: "raster.DLL -a" gives "-a", while "raster.dll" and "raster.dllx" give nothing.
    const size_t end = lower.find(".dll");
    if (end == std::string::npos) return std::string();
    size_t rest = end + 4;
    while (rest < s.size() && (s[rest] == ' ' || s[rest] == '\t')) ++rest;
    return rest > end + 4 ? s.substr(rest) : std::string();
}

// Replaces the text after the last dot: "plan.dwg" with "tif" gives "plan.tif"; a path with no
// dot, or only a leading one, comes back unchanged.
std::string SwapExtension(const char* path, const char* ext) {
    std::string s = path ? path : "";
    const size_t dot = s.rfind('.');
    if (dot == std::string::npos || dot == 0) return s;
    return s.substr(0, dot + 1) + ext;
}

}  // namespace

// Landscape rasters are matched against rows 0..6 and the rest against 7..13. Example: a landscape
// raster larger in both directions than row 3 but not than rows 0..2 gives row 2.
int ChooseRasterPaperRow(double width, double height) {
    const int first = width > height ? 0 : 7;
    for (int i = 0; i < 7; ++i) {
        const PaperSizeRow& row = g_paperSizeTable[first + i];
        if (row.horiz < width && row.vert < height) return first + (i == 0 ? 0 : i - 1);
    }
    return first + 6;
}

// Example: 2400 pixels at 300/1 per inch (unit 2) are 8 inches, 203.2 mm.
double RasterPhysicalSize(unsigned pixels, unsigned numerator, unsigned denominator, int unit) {
    if (numerator == 0) return 0.0;
    const double units = static_cast<double>(pixels) * denominator / numerator;
    if (unit == 2) return units * 25.4;
    if (unit == 3) return units * 10.0;
    return units;
}

int IsTiffLinkLoadOn() {
    std::string dir;
    GetModuleDir(dir);
    char relative[MAX_PATH] = {};
    // The ini path is the data path of dwgin.ini appended to the module directory; any failure
    // reads as off.
    if (!Eslib_GetDataPath(7, relative, "dwgin.ini", 0)) return 0;
    std::string ini = dir;
    if (!AppendPath(ini, relative)) return 0;
    return GetPrivateProfileIntA("TIFF", "LINKLOAD", 0, ini.c_str()) != 0 ? 1 : 0;
}

int LoadLinkedTiff(const char* drawingPath, int noQuestion) {
    // Returns 1 when there is nothing to load: link loading off, no readable TIFF beside the
    // drawing, or a declined question.
    if (!IsTiffLinkLoadOn()) return 1;
    const std::string tif = SwapExtension(drawingPath, "tif");
    if (!IsFileReadable(tif.c_str())) return 1;
    UpdateWindow(GetMainWnd());
    if (!noQuestion &&
        CadMessageBox(GetMainWnd(), "この図面にはイメージデータが存在します。\n同時に読み込みますか？", "ファイル読込",
                      MB_YESNO) != IDYES)
        return 1;
    return RunRasterModule(7800, tif.c_str());
}

int ImportTiffDrawing(HWND owner, const char* tiffPath) {
    HWND view = CreateNewDrawingWindow(owner, 1, nullptr, nullptr);
    if (!view) return 0;
    UpdateWindow(view);
    HWND active = GetActiveView();
    PDBINFO* r = GetViewInfo(active);
    DrawingDb* db = r ? r->pDb : nullptr;
    if (!db) return 0;
    FitViewToPaperOf(active);

    char line[MAX_PATH] = {};
    // Unlike RunRasterModule, this passes the arguments after the module name in the command line
    // ahead of the TIFF path.
    HMODULE h = GetCmdLine(7800, line, sizeof line) ? LoadLibraryA(line) : nullptr;
    StartCmdProc start = h ? reinterpret_cast<StartCmdProc>(GetProcAddress(h, "StartCmd")) : nullptr;
    if (!start) {
        CadMessageBox(GetMainWnd(), GetMsgText(7218), GetMsgText(7380), MB_OK);
        if (h) FreeLibrary(h);
        // Nothing was imported: the empty window goes again.
        r->modified = 0;
        SendMessageA(GetParent(active), WM_CLOSE, 0, 0);
        return 0;
    }
    const std::string args = ArgumentsOf(line);
    const std::string argument = args.empty() ? std::string(tiffPath) : args + " " + tiffPath;
    start(GetMainWnd(), argument.c_str());
    FreeLibrary(h);

    ElementRecord rec = {};
    ElementRecord* e = MZioReadElement(nullptr, 0, &rec, db);
    if (!e || rec.type != ELT_RASTER) {
        // The module refused the file (it said why): the empty window goes again.
        r->modified = 0;
        SendMessageA(GetParent(active), WM_CLOSE, 0, 0);
        return 0;
    }
    {
        PageInfo info;
        MZioGetDBInfo(&info, db);
        // Orientation and paper row follow the raster's size; a portrait raster also loses any
        // rotation the module set.
        const bool landscape = rec.raster.width > rec.raster.height;
        const int row = ChooseRasterPaperRow(rec.raster.width, rec.raster.height);
        // With originMode set, the raster position is half its physical width and height;
        // otherwise it is 0,0.
        if (info.drawing.originMode) {
            rec.raster.x = RasterPhysicalSize(rec.raster.pixelWidth, rec.raster.xNum, rec.raster.xDen,
                                              rec.raster.unit) / 2;
            rec.raster.y = RasterPhysicalSize(rec.raster.pixelHeight, rec.raster.yNum, rec.raster.yDen,
                                              rec.raster.unit) / 2;
        } else {
            rec.raster.x = rec.raster.y = 0;
        }
        if (!landscape) {
            rec.raster.angle = 0;
            rec.raster.sinAngle = 0;
            rec.raster.cosAngle = 1;
        }
        MZioChangeElement(e, &rec, db);
        const PaperSizeRow& paper = g_paperSizeTable[row];
        info.drawing.extentX = info.drawing.paperWidth = paper.horiz;
        info.drawing.extentY = info.drawing.paperHeight = paper.vert;
        info.drawing.paperKind = static_cast<int16_t>(paper.code);
        // The drawing stays untitled: a drawing named after the TIFF may be
        // another, unrelated file that a later save would overwrite. Now that
        // it holds the picture it takes the next untitled number, as an
        // imported DXF drawing does; with the current one it would read like
        // the untitled drawing before it.
        r->untitledNo = ++g_newDrawingNo;
        CopyTextBounded(info.drawing.drawingName, sizeof info.drawing.drawingName,
                        UntitledName(g_newDrawingNo).c_str());
        MZioSetDBInfo(&info, db);
        FitViewToPaperOf(active);
        r->modified = 0;
    }
    SetViewTitle(active, db, 0);
    ShowElementCount();
    // The tool panel showed the paper of the new, empty drawing.
    UpdatePaperScaleDisp();
    return 1;
}

int OpenTiffFile(HWND owner, const char* path) {
    const std::string dwg = SwapExtension(path, "dwg");
    // With a same-named DWG, its import runs first and the TIFF follows without a second question.
    if (IsTiffLinkLoadOn() && IsFileReadable(dwg.c_str())) {
        if (CadMessageBox(GetMainWnd(), GetMsgText(7212), GetMsgText(7281), MB_YESNO) != IDYES) return 0;
        // Both branches set the open request to mode 0 with the TIFF flag before any module runs.
        g_cmdFileRequest.openMode = 0;
        g_cmdFileRequest.tiffOpen = 1;
        if (!RunRasterModule(5105, dwg.c_str())) return 0;
        return LoadLinkedTiff(dwg.c_str(), 1);
    }
    g_cmdFileRequest.openMode = 0;
    g_cmdFileRequest.tiffOpen = 1;
    return ImportTiffDrawing(owner, path);
}
