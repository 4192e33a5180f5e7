/*
 * Serves the drawing, file, input-scale and dictionary host messages. Each entry turns wParam and
 * lParam into a call on the active view's record, on the module's request record, or on shared
 * settings. Before a service reads or writes a module pointer, it checks the needed size with the
 * readable or writable block tests. Several services share globals with other parts of the
 * program: the command file request (open mode, save name), the paper margins, the colour table
 * and the system parameters. Dictionary requests are copied field by field into a zeroed request
 * for the engine function held in a replaceable pointer, and the results are copied back into the
 * module's record.
 */
#include "cmdhost/DrawFileServices.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "cmdhost/CadAppCmd.h"
#include "cmdhost/CmdExecutor.h"
#include "cmdhost/CmdFileRequest.h"
#include "cmdhost/ElementServices.h"
#include "cmdhost/HostInterface.h"
#include "cmdhost/RequestCheck.h"
#include "cmdhost/ServiceChecks.h"
#include "cmdhost/ViewServices.h"
#include "core/SettingsApply.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"
#include "document/OpenDrawing.h"
#include "document/RasterImport.h"
#include "document/SaveDrawing.h"
#include "engine/EngineDb.h"
#include "view/DeviceContextDraw.h"
#include "view/ElementExtent.h"
#include "view/Geometry.h"
#include "view/InputScaleWnd.h"
#include "view/ViewList.h"

namespace {

// Only a cast: the services read and write the module's own request record.
CmdRequest* Request(LPARAM lParam) { return reinterpret_cast<CmdRequest*>(lParam); }

// The record of the active drawing view, 0 without one.
PDBINFO* ActiveViewInfo(HWND* view = nullptr)
{
    // The handle is stored even when it is 0, so a caller that passes view sees that no view is
    // active.
    HWND active = GetActiveView();
    if (view)
        *view = active;
    return active ? GetViewInfo(active) : nullptr;
}

// Applies fn to every view of r's drawing when it is shown in several views, else to r alone.
template <class Fn>
void ForDrawingOrView(PDBINFO* r, Fn fn)
{
    // A shared record stands for a drawing open in several views, so the change reaches every one
    // of them.
    if (r->shared)
        ForEachViewOfDrawing(r, fn);
    else
        fn(r);
}

// A module's path: a readable text shorter than a path buffer.
const char* CheckedPath(LPARAM lParam)
{
    const char* path = reinterpret_cast<const char*>(lParam);
    // The limit of MAX_PATH - 1 leaves room for the zero when the path is copied into a MAX_PATH
    // buffer. A text that is not readable within that length gives nullptr.
    return IsReadableText(path, MAX_PATH - 1) ? path : nullptr;
}

// The memo-data database of a drawing, 0 when it has none.
DrawingDb* MemoDbOf(DrawingDb* db)
{
    // The attach record is read as pointer-sized words, with the memo database in word 2. A null
    // db, or a drawing without an attach record, gives 0.
    const INT_PTR* attach = db ? static_cast<const INT_PTR*>(GetDbAttachRecord(db)) : nullptr;
    return attach ? reinterpret_cast<DrawingDb*>(attach[2]) : nullptr;
}

COLORREF ColorOfRecord(const ColorRecord& c)
{
    // Each channel is masked to its low byte, so a wider stored value cannot spill into the
    // neighbouring channel of the COLORREF.
    return RGB(c.red & 0xFF, c.green & 0xFF, c.blue & 0xFF);
}

// The dictionary engine the dictionary services call. It starts as the engine's own function and
// changes only through SetDicEngineForTest.
int (*g_dicEngine)(DicFunctionRequest*) = MZioDicFunction;

}  // namespace

void SetDicEngineForTest(int (*engine)(DicFunctionRequest*))
{
    // A null engine restores the engine's own function, so the pointer is never left null.
    g_dicEngine = engine ? engine : MZioDicFunction;
}

// ---- single-purpose messages --------------------------------------------------------------------

LRESULT ServeElementExtent(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = Request(lParam);
    // The request's fields are reused here: nArg1 carries the database, pElement the element, and
    // nFlag the module's output record.
    DrawingDb* db = reinterpret_cast<DrawingDb*>(req->nArg1);
    ElementRecord* element = reinterpret_cast<ElementRecord*>(req->pElement);
    ElementExtent* out = reinterpret_cast<ElementExtent*>(req->nFlag);
    // A view or database of 0 is allowed and passed on as 0. A non-zero one must be known, or the
    // call answers 0 and writes nothing.
    if (req->hView && !CheckedViewInfo(req->hView))
        return 0;
    if (db && !IsKnownDatabase(db))
        return 0;
    // A live element or a module's copy of one; only a live group's member links are followed.
    if (!IsLiveElement(element) && !IsReadableBlock(element, kElementDataSize))
        return 0;
    if (!IsWritableBlock(out, sizeof *out))
        return 0;
    return GetElementExtent(req->hView, db, element, out);
}

LRESULT ServeSetElementCheck(HWND, WPARAM wParam, LPARAM lParam)
{
    // wParam must be nonzero with low word 100. Any other value is refused with 0, and the mode
    // stays as it was.
    if (wParam == 0 || (wParam & 0xFFFF) != 100)
        return 0;
    return MZioSetElementCheckMode(static_cast<int>(lParam));
}

LRESULT ServeGetSheetFrame(HWND, WPARAM, LPARAM lParam)
{
    // lParam may be 0. The service then only reports whether a sheet frame exists and writes no
    // coordinates.
    double* out = reinterpret_cast<double*>(lParam);
    if (out && !IsWritableBlock(out, 4 * sizeof(double)))
        return 0;
    PDBINFO* r = ActiveViewInfo();
    // The sheet lies inside the margin frame; without one there is no sheet frame.
    if (!r || !r->pDb || g_paperMargin.color <= 0)
        return 0;
    // The PageInfo lives on the heap, and unique_ptr frees it on each return path.
    auto info = std::make_unique<PageInfo>();
    if (!MZioGetDBInfo(info.get(), r->pDb))
        return 0;
    const DrawingInfo& d = info->drawing;
    double scale = d.scale;
    // A scale near zero, one at or above 1e8, or NaN (which fails the >= test) falls back to 1.0,
    // so the divisions below stay finite.
    if (!(std::fabs(scale) >= 1e-8) || scale >= 1e8)
        scale = 1.0;
    const double w = d.extentX, h = d.extentY;
    // A landscape sheet uses the first margin set. A portrait or square sheet (h equal to w) uses
    // the second.
    const bool landscape = h < w;
    const PaperMarginEx& m = g_paperMargin;
    if (out) {
        // The sheet is centred on the origin, and each paper margin is divided by scale to reach
        // drawing units. For example, w 420, scale 1 and left margin 20 give out[0] = 20 - 210 =
        // -190. The order is left, top, right, bottom.
        out[0] = (landscape ? m.left : m.left2) / scale - w / 2;
        out[1] = h / 2 - (landscape ? m.top : m.top2) / scale;
        out[2] = w / 2 - (landscape ? m.right : m.right2) / scale;
        out[3] = (landscape ? m.bottom : m.bottom2) / scale - h / 2;
    }
    return 1;
}

LRESULT ServeGetColorTable(HWND, WPARAM wParam, LPARAM lParam)
{
    INT32* out = reinterpret_cast<INT32*>(lParam);
    const int kind = static_cast<int>(wParam);
    const COLORREF background = GetDrawBkColor();
    // A kind that is a multiple of 100 answers the settings palette, and there only low word 100
    // gives contrast colours. Other kinds read the active drawing's own colour records, and answer
    // 0 without an active drawing.
    if (kind % 100 == 0) {
        // The palette of the settings, its entry 0 the drawing background.
        out[0] = static_cast<INT32>(background);
        const bool contrast = (wParam & 0xFFFF) == 100;
        for (int i = 1; i < kColorTableSize; ++i)
            out[i] = static_cast<INT32>(contrast ? GetContrastColor(g_colorTable[i], background) : g_colorTable[i]);
        return 1;
    }
    PDBINFO* r = ActiveViewInfo();
    PageInfo* info = r && r->pDb ? MZioGetDbInfoPtr(0, r->pDb) : nullptr;
    if (!info)
        return 0;
    // Here contrast depends on the hundreds: kind 105 gives 105 - 5 = 100, so contrast; kinds 5
    // and 205 do not.
    const bool contrast = kind - kind % 100 == 100;
    out[0] = static_cast<INT32>(background);
    for (int i = 1; i < kColorTableSize; ++i) {
        const COLORREF c = ColorOfRecord(info->colors[i]);
        out[i] = static_cast<INT32>(contrast ? GetContrastColor(c, background) : c);
    }
    return 1;
}

LRESULT ServeDrawToWindow(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = Request(lParam);
    return DrawMarkToDC(req->hView, 0, req);
}

LRESULT ServeDrawToWindowEx(HWND, WPARAM wParam, LPARAM lParam)
{
    CmdRequest* req = Request(lParam);
    // wParam 1 draws the raster elements. Any other value draws the request's element.
    return wParam == 1 ? DrawRasterElementsToDC(req->hView, 0, req) : DrawElementToDC(req->hView, 0, req);
}

LRESULT ServeViewRectToPixels(HWND, WPARAM, LPARAM lParam)
{
    return DrawingRectToClient(0, 0, Request(lParam));
}

LRESULT ServeSaveDrawing(HWND, WPARAM, LPARAM lParam)
{
    HWND view = nullptr;
    const char* name = reinterpret_cast<const char*>(lParam);
    if (!ActiveViewInfo(&view))
        return name ? 0 : 1;   // a named save with nothing open saved nothing
    // The name goes into g_cmdFileRequest before the mode 3 save is called. Without a name, mode 2
    // is used and the request is left as it was.
    if (!name)
        return SaveDrawingWindow(view, 2);
    CopyTextBounded(g_cmdFileRequest.name, name);
    return SaveDrawingWindow(view, 3);
}

LRESULT ServeViewPath(HWND, WPARAM wParam, LPARAM lParam)
{
    PDBINFO* r = ActiveViewInfo();
    if (!r)
        return 0;
    char* text = reinterpret_cast<char*>(lParam);
    // wParam 0 copies the path into the module's buffer, bounded to MAX_PATH. Any other value
    // writes the module's text as the path of each view of the drawing.
    if (wParam == 0) {
        CopyTextBounded(text, MAX_PATH, r->path);
        return 1;
    }
    ForDrawingOrView(r, [text](PDBINFO* s) { CopyTextBounded(s->path, text); });
    return 1;
}

LRESULT ServeReadSubdbElement(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = Request(lParam);
    // pMember carries the module's buffer. Null is allowed; a non-null buffer must take
    // kElementDataSize bytes. The element pointer read back is returned as the message result.
    void* buffer = reinterpret_cast<void*>(req->pMember);
    if (!CheckedViewInfo(req->hView) || (buffer && !IsWritableBlock(buffer, kElementDataSize)))
        return 0;
    return reinterpret_cast<LRESULT>(ReadMemoElement(req->hView, reinterpret_cast<void*>(req->pElement),
                                                     static_cast<int>(req->nFlag), buffer));
}

LRESULT ServeGetSubdbNumber(HWND, WPARAM, LPARAM)
{
    PDBINFO* r = ActiveViewInfo();
    // The memo database is reached through the active drawing's attach record. Without an active
    // view, a drawing database or a memo database, the answer is 0.
    DrawingDb* memo = r ? MemoDbOf(r->pDb) : nullptr;
    if (!memo)
        return 0;
    auto info = std::make_unique<PageInfo>();
    if (!MZioGetDBInfo(info.get(), memo))
        return 0;
    const char* text = info->drawing.memoNumber;
    // The text of a damaged file may lack its zero.
    return std::atoi(std::string(text, strnlen(text, sizeof info->drawing.memoNumber)).c_str());
}

// ---- CWM_VIEW_OPTION ----------------------------------------------------------------------------

LRESULT ServeViewOption(HWND, WPARAM wParam, LPARAM lParam)
{
    HWND view = nullptr;
    PDBINFO* r = ActiveViewInfo(&view);
    // Functions 0 and 6 answer -1 without an active view, so a stored 0 is not mistaken for no
    // view. Functions that change the view answer 0 instead.
    switch (wParam) {
    case 0:
        return r ? r->saveByCmd : -1;
    case 1:
        if (!r || (lParam != 0 && lParam != 1))
            return 0;
        ForDrawingOrView(r, [lParam](PDBINFO* s) { s->saveByCmd = static_cast<int>(lParam); });
        return 1;
    case 2:
        return g_runningCmdId;
    case 3:
        if (!r)
            return 0;
        // lParam 2 reads the open mode. A value of 0 or 1 sets it in every view of the drawing,
        // then reapplies the drawing's info to the active view.
        if (lParam == 2)
            return r->openMode;
        if (lParam != 0 && lParam != 1)
            return 0;
        ForDrawingOrView(r, [lParam](PDBINFO* s) { s->openMode = static_cast<int>(lParam); });
        ApplyDrawingInfoToView(0, view);
        return 1;
    case 4: {
        // The line stays in the host's buffer for the module to read.
        static char line[MAX_PATH];
        // Each call overwrites the same static buffer, so a pointer a module kept from an earlier
        // call sees the newer line.
        line[0] = '\0';
        return GetCmdLine(static_cast<int>(lParam), line, sizeof line) ? reinterpret_cast<LRESULT>(line) : 0;
    }
    case 5:
        return RunViewNotifyCmd(nullptr, 4);
    case 6:
        return r ? r->modified : -1;
    case 7:
        return r ? SaveDrawingWindow(view, 4) : 0;
    case 8:
        return g_sysParam.bBkColor;
    case 9:
        return g_sysParam.bColorMode;
    default:
        return 0;
    }
}

// ---- CWM_FILE_LINK ------------------------------------------------------------------------------

LRESULT ServeFileLink(HWND, WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case 0: {
        const char* path = CheckedPath(lParam);
        if (!path)
            return 0;
        char copy[MAX_PATH];
        CopyTextBounded(copy, path);
        return LoadLinkedTiff(copy, 0);
    }
    case 1:
        // Open mode 1 makes a hidden open by name keep the empty untitled windows. Function 2 puts
        // the mode back to 0.
        g_cmdFileRequest.openMode = 1;
        return 1;
    case 2:
        g_cmdFileRequest.openMode = 0;
        return 1;
    case 3:
        return g_cmdFileRequest.tiffOpen;
    case 5: {
        const char* path = CheckedPath(lParam);
        if (!path)
            return 0;
        // Unlike function 0, function 5 copies into a static buffer, so the text outlives this
        // call.
        static char buffer[MAX_PATH];
        CopyTextBounded(buffer, path);
        return RunTiffDataCommand(buffer);
    }
    case 6:
        SetFileLoadFlag(static_cast<int>(lParam));
        return 1;
    case 7: {
        // lParam 0 is passed on as it is. A non-null text must pass the path check first.
        if (lParam && !CheckedPath(lParam))
            return 0;
        SetFileLoadText(reinterpret_cast<const char*>(lParam));
        return 1;
    }
    default:
        return 0;
    }
}

// ---- CWM_INPUT_SCALE ----------------------------------------------------------------------------

namespace {

// The element record a function scales, when the module's record can be written whole.
ElementRecord* ElementArg(const void* p)
{
    // The const is dropped because the scaling functions write the record. The whole
    // kElementDataSize bytes must be writable.
    ElementRecord* e = static_cast<ElementRecord*>(const_cast<void*>(p));
    return IsWritableBlock(e, kElementDataSize) ? e : nullptr;
}

// Functions 12 and 13: lParam holds two pointer-sized words, the view and the element record.
// The view is 0 (no view: ratio 1.0) or an open drawing view.
bool ViewAndElement(LPARAM lParam, HWND* view, ElementRecord** element)
{
    // view and element are written even when the check fails, and callers use them only on true.
    const INT_PTR* words = reinterpret_cast<const INT_PTR*>(lParam);
    if (!IsReadableBlock(words, 2 * sizeof(INT_PTR)))
        return false;
    *view = reinterpret_cast<HWND>(words[0]);
    *element = ElementArg(reinterpret_cast<const void*>(words[1]));
    return *element && (!*view || CheckedViewInfo(*view));
}

}  // namespace

LRESULT ServeInputScale(HWND, WPARAM wParam, LPARAM lParam)
{
    // lParam is read per function: as one double, a pair of doubles, an element record, or
    // (functions 12 and 13) two words. Each case checks its own size.
    double* value = reinterpret_cast<double*>(lParam);
    switch (wParam) {
    // The window is opened or closed only when its state differs, so functions 1 and 2 can be
    // repeated and each returns 1.
    case 1:
        if (!IsInputScaleActive())
            OpenInputScaleWindow();
        return 1;
    case 2:
        if (IsInputScaleActive())
            CloseInputScaleWindow();
        return 1;
    case 3:
        return IsInputScaleActive();
    case 4:
    case 5:
        if (!IsWritableBlock(value, sizeof *value))
            return 0;
        *value = wParam == 4 ? GetDrawingToInputRatio() : GetInputToDrawingRatio();
        return 1;
    case 6:
    case 8: {
        ElementRecord* e = ElementArg(value);
        if (!e)
            return 0;
        return wParam == 6 ? ScaleElementToInput(e) : ScaleElementToDrawing(e);
    }
    case 7:
    case 9:
        if (!IsWritableBlock(value, 2 * sizeof *value))
            return 0;
        return wParam == 7 ? ConvertPointToInput(value) : ConvertPointToDrawing(value);
    case 10:
        return SetInputScaleBlocked(1);
    case 11:
        return SetInputScaleBlocked(0);
    case 12:
    case 13: {
        HWND view = nullptr;
        ElementRecord* e = nullptr;
        if (!ViewAndElement(lParam, &view, &e))
            return 0;
        return wParam == 12 ? ScaleElementToDrawingOfView(view, e) : ScaleElementToInputOfView(view, e);
    }
    // Function 20 sets the mode from whether lParam is nonzero and answers 0.
    case 20:
        SetInputScaleMode(lParam != 0);
        return 0;
    default:
        return 0;
    }
}

// ---- CWM_DIC_FUNCTION ---------------------------------------------------------------------------

namespace {

// These are prefix lengths of the module's record, each ending just past the last field a function
// uses. For example, kDicToCode ends after nCode, and kDicToText1 covers every byte before text2.
constexpr size_t kDicAll = sizeof(DicRequest);
constexpr size_t kDicToCode = offsetof(DicRequest, nCode) + sizeof(INT32);
constexpr size_t kDicToKind = offsetof(DicRequest, nKind) + sizeof(INT32);
constexpr size_t kDicToText = offsetof(DicRequest, pText) + sizeof(INT_PTR);
constexpr size_t kDicToText1 = offsetof(DicRequest, text2);
constexpr size_t kDicToText2 = offsetof(DicRequest, dValue1);
constexpr size_t kDicToValue1 = offsetof(DicRequest, dValue2);
constexpr size_t kDicToValue2 = offsetof(DicRequest, dResult);

// How many bytes of the module's record a function reads or writes; 0: none.
size_t DicRecordSize(WPARAM function, const DicRequest* rec)
{
    switch (function) {
    // These functions are checked over the whole record.
    case 1: case 2: case 20: case 3:
        return kDicAll;
    case 4: case 5: case 6: case 7: case 10: case 11: case 12: case 14: case 18: case 22: case 24:
        return kDicToCode;
    case 8: case 9:
        return kDicToValue1;
    case 13:
        return kDicToText1;
    case 15: case 16: case 17:
        return kDicToValue2;
    case 23:
        return kDicToKind;
    case 21:
        // The kind decides which further fields are used.
        if (!IsReadableBlock(rec, kDicToKind))
            return kDicToKind;
        switch (rec->nKind) {
        case 1: case 2: return kDicToText;
        case 3: case 4: return kDicToText2;
        default: return kDicToKind;
        }
    // Function 19 and unknown functions need no record here. Function 19 is answered before the
    // check.
    default:
        return 0;
    }
}

}  // namespace

LRESULT ServeDicFunction(HWND, WPARAM wParam, LPARAM lParam)
{
    // Only functions 1 to 24 are served. Function 19 answers 123 when EXTDIC is set, else 1, and
    // does not touch lParam.
    if (wParam < 1 || wParam > 24)
        return 0;
    if (wParam == 19)
        return g_sysParam.EXTDIC ? 123 : 1;
    DicRequest* rec = reinterpret_cast<DicRequest*>(lParam);
    // One check covers the whole function, so the cases below use the record's fields without
    // further tests.
    if (!IsWritableBlock(rec, DicRecordSize(wParam, rec)))
        return 0;

    const int function = static_cast<int>(wParam);
    // Functions 1, 2 and 20 hand the module's record itself to the engine. The other functions
    // build a zeroed request, so their unused fields reach the engine as zero.
    if (function == 1 || function == 2 || function == 20)
        return g_dicEngine(reinterpret_cast<DicFunctionRequest*>(rec));

    DicFunctionRequest req = {};
    req.function = function;
    switch (function) {
    case 3: {
        req.text2 = rec->text2;
        req.code = rec->nCode;
        req.code2 = rec->nCode2;
        return g_dicEngine(&req);
    }
    case 4: case 6: case 5: case 7:
        req.text2 = rec->text2;
        req.code = rec->nCode;
        if (function == 5 || function == 7) {
            req.kind = rec->nKind;
            req.text = rec->pText;
        }
        req.value1 = rec->dValue1;
        req.value2 = rec->dValue2;
        g_dicEngine(&req);
        // Only the result goes back; the module's other fields are left as they were.
        rec->dResult = req.result;
        return 1;
    case 8: case 9:
        req.text2 = rec->text2;
        g_dicEngine(&req);
        rec->dValue1 = req.value1;
        return 1;
    case 10: case 12:
        req.code = rec->nCode;
        req.text1 = rec->text1;
        g_dicEngine(&req);
        rec->dValue1 = req.value1;
        rec->dValue2 = req.value2;
        return 1;
    case 11: case 14:
        req.code = rec->nCode;
        req.kind = rec->nKind;
        req.text = rec->pText;
        req.text1 = rec->text1;
        req.param = rec->nParam;
        g_dicEngine(&req);
        rec->dValue1 = req.value1;
        // Function 11 gets both values back; function 14 gets only the first.
        if (function == 11)
            rec->dValue2 = req.value2;
        return 1;
    case 13:
        req.text1 = rec->text1;
        g_dicEngine(&req);
        rec->nKind = req.kind;
        return 1;
    case 15: case 16: case 17:
        if (function == 17)
            req.kind = rec->nKind;
        req.text1 = rec->text1;
        g_dicEngine(&req);
        rec->dValue1 = req.value1;
        rec->dValue2 = req.value2;
        return 1;
    case 18:
        req.text1 = rec->text1;
        req.code = rec->nCode;
        g_dicEngine(&req);
        return 1;
    case 21:
        if (rec->nKind == 1 || rec->nKind == 2) {
            // Kinds 1 and 2 are answered by MZioGetFontNum, stored in pText. Kinds 3 and 4 go to
            // the engine with pText and text2, and nothing is copied back. Any other kind does
            // nothing and still answers 1.
            rec->pText = MZioGetFontNum(rec->nKind);
        } else if (rec->nKind == 3 || rec->nKind == 4) {
            req.kind = rec->nKind;
            req.text = rec->pText;
            req.text2 = rec->text2;
            g_dicEngine(&req);
        }
        return 1;
    case 22:
        req.code = rec->nCode;
        g_dicEngine(&req);
        // Function 22 answers 0 even after the engine has run.
        return 0;
    case 23:
        // Function 23 writes MZioGetFontNum(0) into nKind. Function 24 returns MZioGetFontNm for
        // the record's kind and code directly.
        rec->nKind = MZioGetFontNum(0);
        return 1;
    case 24:
        return MZioGetFontNm(0, rec->nKind, rec->nCode);
    default:
        return 0;
    }
}
