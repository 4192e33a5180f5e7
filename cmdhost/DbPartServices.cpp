/*
 * Serves host command messages about the drawing database: each handler reads its WPARAM/LPARAM,
 * checks the handles or blocks it is given, calls the engine database functions, then marks views
 * modified or refreshes panels. Most return 1 or 0 for success. ServeDbNewWindowDb and the wParam
 * 1 form of ServeDbGetLayerName return pointers instead. Drawing information makes a round trip:
 * ReadActiveInfo copies the page information out, CopyDrawingInfoFields moves the listed fields
 * between that copy and the caller's structure, and the set path writes the merged copy back with
 * MZioSetDBInfo.
 */
#include "cmdhost/DbPartServices.h"

#include <cstring>
#include <memory>

#include "cmdhost/HostInterface.h"
#include "core/FrameFlags.h"
#include "cmdhost/RequestCheck.h"
#include "cmdhost/ServiceChecks.h"
#include "core/CadSystem.h"
#include "core/MsgText.h"
#include "core/NewDrawingWindow.h"
#include "core/SysParam.h"
#include "document/DocumentServices.h"
#include "document/OpenDrawing.h"
#include "engine/EngineDb.h"
#include "panels/ToolPanel.h"
#include "view/DbEpsRequest.h"
#include "view/ViewInput.h"
#include "view/ViewList.h"
#include "view/ViewScroll.h"

namespace {

// Services that take a request receive it as a CmdRequest pointer in lParam.
CmdRequest* Request(LPARAM lParam)
{
    return reinterpret_cast<CmdRequest*>(lParam);
}

// Copies a text field of the drawing information: up to and including its terminating zero,
// never more than the field holds; the bytes after the zero keep what the target held. A text
// without its zero within the field is cut to the field, so the target always ends in one.
template <size_t N>
void CopyTextField(char (&to)[N], const char (&from)[N])
{
    // Example with N=4: "ab\0x" copies 'a', 'b' and the zero, leaving to[3] as it was. "abcd"
    // copies all four bytes, and to[3] then becomes zero, giving "abc".
    for (size_t i = 0; i < N; ++i) {
        to[i] = from[i];
        if (from[i] == '\0')
            return;
    }
    to[N - 1] = '\0';
}

// The fields of the drawing information a module reads and writes, one by one.
void CopyDrawingInfoFields(DrawingInfo& to, const DrawingInfo& from)
{
    // Only these members are written; any other member of the target keeps its value. The set path
    // relies on this to preserve what the engine read.
    to.kind = from.kind;
    CopyTextField(to.fileName, from.fileName);
    CopyTextField(to.formatTag, from.formatTag);
    CopyTextField(to.text294, from.text294);
    CopyTextField(to.text551, from.text551);
    CopyTextField(to.text808, from.text808);
    CopyTextField(to.drawingName, from.drawingName);
    CopyTextField(to.text1322, from.text1322);
    CopyTextField(to.text1579, from.text1579);
    CopyTextField(to.text1836, from.text1836);
    to.created = from.created;
    to.updated = from.updated;
    CopyTextField(to.text2121, from.text2121);
    CopyTextField(to.text2378, from.text2378);
    CopyTextField(to.text2635, from.text2635);
    CopyTextField(to.memoNumber, from.memoNumber);
    CopyTextField(to.author, from.author);
    CopyTextField(to.text3406, from.text3406);
    CopyTextField(to.comment, from.comment);
    to.extentX = from.extentX;
    to.extentY = from.extentY;
    to.paperWidth = from.paperWidth;
    to.paperHeight = from.paperHeight;
    to.scale = from.scale;
    to.paperKind = from.paperKind;
    // The raw block spans the whole gap up to originMode; the static_assert below pins that gap at
    // 257 bytes.
    std::memcpy(to.reserved3962, from.reserved3962,
                offsetof(DrawingInfo, originMode) - offsetof(DrawingInfo, reserved3962));
    to.originMode = from.originMode;
}
static_assert(offsetof(DrawingInfo, originMode) - offsetof(DrawingInfo, reserved3962) == 257,
              "the byte block of the drawing information is 257 bytes");

// The page information block of the active drawing, copied out (page 0).
std::unique_ptr<PageInfo> ReadActiveInfo(DrawingDb* db)
{
    std::unique_ptr<PageInfo> info(new PageInfo());
    // Zeroed first so members the engine does not fill read as zero. Null is returned when the
    // engine read fails.
    std::memset(static_cast<void*>(info.get()), 0, sizeof(PageInfo));
    if (!MZioGetDBInfo(info.get(), db))
        return nullptr;
    return info;
}

void ClearModifiedOf(HWND view)
{
    PDBINFO* r = GetViewInfo(view);
    // Every listed view sharing the drawing id is cleared, and null entries are skipped. The given
    // view is cleared last, even if it is missing from the list.
    for (HWND v : g_viewList) {
        PDBINFO* s = v ? GetViewInfo(v) : nullptr;
        if (s && s->drawingId == r->drawingId)
            s->modified = 0;
    }
    r->modified = 0;
}

// A new untitled drawing window fitted to its paper; 0 when no window could be made.
HWND NewFittedWindow(HWND main)
{
    HWND view = CreateNewDrawingWindow(main, 0, nullptr, nullptr);
    PDBINFO* r = GetViewInfo(view);
    if (!r)
        return nullptr;
    FitViewToPaper();
    const PageInfo* info = r->pDb ? r->pDb->pageInfo0 : nullptr;
    // With originMode set, slot1 takes all of slot0, and slot2 takes its origin and scale.
    if (info && info->drawing.originMode) {
        r->slot1 = r->slot0;
        r->slot2.ox = r->slot0.ox;
        r->slot2.oy = r->slot0.oy;
        r->slot2.scale = r->slot0.scale;
    }
    return view;
}

bool IsLockLayerElement(ElementRecord* e, DrawingDb* db)
{
    // Any nonzero result from TqIsLockLayer counts as a lock layer.
    return TqIsLockLayer(e, db, nullptr) != 0;
}

}  // namespace

LRESULT ServeDbClearAll(HWND, WPARAM, LPARAM)
{
    HWND view = GetActiveView();
    PDBINFO* r = GetViewInfo(view);
    if (!r || !r->pDb)
        return 0;
    DrawingDb* db = r->pDb;
    std::string text = GetMsgText(5122);
    bool lockLayers = false;
    // This first pass only detects whether any element lies on a lock layer, stopping at the first
    // one. The result chooses both the extra note and the deletion path.
    for (ElementRecord* e = MZioReadElement(nullptr, READ_FIRST_OR_THIS, nullptr, db); e;
         e = MZioReadElement(e, READ_NEXT, nullptr, db)) {
        if (IsLockLayerElement(e, db)) {
            lockLayers = true;
            break;
        }
    }
    if (lockLayers)
        text += "\n※ロックレイヤは消去しません。";
    // Cancel still returns 1; nothing is deleted or marked.
    if (MessageBoxA(view, text.c_str(), "全消去設定", MB_ICONQUESTION | MB_OKCANCEL) != IDOK)
        return 1;
    if (lockLayers) {
        // The next element is fetched before the current one goes.
        for (ElementRecord* e = MZioReadElement(nullptr, READ_FIRST_OR_THIS, nullptr, db); e;) {
            ElementRecord* next = MZioReadElement(e, READ_NEXT, nullptr, db);
            if (!IsLockLayerElement(e, db))
                MZioDeleteElement(e, db);
            e = next;
        }
    } else {
        // Every element goes, as undoable deletions; the undo data and the pages stay, so that
        // a clear-all can be taken back like any other deletion.
        MZioAllDeleteElement(db);
    }
    // Both deletion paths mark the drawing modified and flag the views for redraw.
    SetDrawingModified(view);
    g_viewsDirty = 1;
    return 1;
}

LRESULT ServeDbNewWindow(HWND hWnd, WPARAM, LPARAM)
{
    return NewFittedWindow(hWnd) ? 1 : 0;
}

LRESULT ServeDbNewWindowDb(HWND hWnd, WPARAM, LPARAM)
{
    // 0 when no window could be made; otherwise the new drawing is marked modified and its
    // database pointer is returned.
    HWND view = NewFittedWindow(hWnd);
    PDBINFO* r = GetViewInfo(view);
    if (!r)
        return 0;
    SetDrawingModified(view);
    return reinterpret_cast<LRESULT>(r->pDb);
}

LRESULT ServeDbOpenFile(HWND hWnd, WPARAM, LPARAM lParam)
{
    // lParam carries the path text of the drawing to open.
    return OpenDrawingFile(hWnd, reinterpret_cast<const char*>(lParam)) ? 1 : 0;
}

LRESULT ServeLockView(HWND, WPARAM, LPARAM)
{
    return LockCommandView();
}

LRESULT ServeUnlockView(HWND, WPARAM, LPARAM)
{
    return UnlockCommandView();
}

LRESULT ServeDbGetDrawingInfo(HWND, WPARAM, LPARAM lParam)
{
    DrawingDb* db = GetActiveDb();
    if (!db)
        return 0;
    std::unique_ptr<PageInfo> info = ReadActiveInfo(db);
    if (!info)
        return 0;
    CopyDrawingInfoFields(*reinterpret_cast<DrawingInfo*>(lParam), info->drawing);
    return 1;
}

LRESULT ServeDbSetDrawingInfo(HWND, WPARAM, LPARAM lParam)
{
    HWND view = GetActiveView();
    DrawingDb* db = GetViewDb(view);
    if (!db)
        return 0;
    std::unique_ptr<PageInfo> info = ReadActiveInfo(db);
    if (!info)
        return 0;
    // The caller's fields are merged into a freshly read copy so unlisted members keep the
    // engine's values. The copy is then stored, the view updated and the drawing marked modified.
    CopyDrawingInfoFields(info->drawing, *reinterpret_cast<const DrawingInfo*>(lParam));
    MZioSetDBInfo(info.get(), db);
    ApplyDrawingInfoToView(0, view);
    SetDrawingModified(view);
    return 1;
}

LRESULT ServeDbGetLayerInfo(HWND, WPARAM, LPARAM lParam)
{
    DrawingDb* db = GetActiveDb();
    PageLayerBlock* out = reinterpret_cast<PageLayerBlock*>(lParam);
    // The whole block must be writable before the engine fills it.
    if (!db || !IsWritableBlock(out, sizeof *out))
        return 0;
    MZioGetLayerInfo(GetCurrentPage(), out, db);
    return 1;
}

LRESULT ServeDbSetLayerInfo(HWND, WPARAM, LPARAM lParam)
{
    DrawingDb* db = GetActiveDb();
    const PageLayerBlock* in = reinterpret_cast<const PageLayerBlock*>(lParam);
    if (!db || !IsReadableBlock(in, sizeof *in))
        return 0;
    MZioSetLayerInfo(GetCurrentPage(), in, db);
    // The tool panel's layer display is refreshed after the layers change.
    RefreshToolPanelLayers();
    return 1;
}

LRESULT ServeDbGetViewDb(HWND, WPARAM, LPARAM lParam)
{
    // Only a drawing view has a record in its window long 0.
    return reinterpret_cast<LRESULT>(CheckedViewDb(reinterpret_cast<HWND>(lParam)));
}

LRESULT ServeDbResetDb(HWND, WPARAM, LPARAM lParam)
{
    DrawingDb* db = reinterpret_cast<DrawingDb*>(lParam);
    // The database of an open drawing is never reset under its views.
    if (!IsWritableBlock(db, sizeof *db) || FindViewOfDb(db))
        return 0;
    MZioDeleteDB(db);
    MZioCreateDB(db);
    MZioUndoFgSet(db, g_sysParam.iUndoCount);
    return 1;
}

LRESULT ServeDbTolerance(HWND, WPARAM wParam, LPARAM lParam)
{
    return ServeDbEpsRequest(wParam, lParam);
}

LRESULT ServeDbGetUsedLayers(HWND, WPARAM wParam, LPARAM lParam)
{
    // wParam is the page number plus one. wParam=1 asks for page 0, and 0 passes -1. Values above
    // kMaxPage+1 are refused.
    if (wParam > static_cast<WPARAM>(kMaxPage) + 1)
        return 0;
    return CollectUsedLayers(GetActiveView(), reinterpret_cast<WORD*>(lParam), static_cast<int>(wParam) - 1);
}

LRESULT ServeDbSetModified(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = Request(lParam);
    if (!req->hView || !CheckedViewInfo(req->hView))
        return 0;
    // A nonzero nMode marks the drawing modified; zero clears the flag on every view of that
    // drawing.
    if (req->nMode)
        SetDrawingModified(req->hView);
    else
        ClearModifiedOf(req->hView);
    return 1;
}

LRESULT ServeDbGetLayerName(HWND, WPARAM wParam, LPARAM lParam)
{
    CmdRequest* req = Request(lParam);
    // The layer must lie in 0..kLayerCount-1.
    if (req->nArg1 < 0 || req->nArg1 >= kLayerCount)
        return 0;
    const int layer = static_cast<int>(req->nArg1);
    // wParam 1 returns a pointer into the current page's information itself, with no copy. Any
    // other value copies into pText and, when given, pText2, once both are checked writable for
    // their full sizes.
    if (wParam == 1) {
        DrawingDb* db = GetActiveDb();
        const PageInfo* info = db ? MZioGetDbInfoPtr(GetCurrentPage(), db) : nullptr;
        return info ? reinterpret_cast<LRESULT>(info->layers.layerNames[layer]) : 0;
    }
    if (!IsWritableBlock(req->pText, kLayerNameSize) || (req->pText2 && !IsWritableBlock(req->pText2, kGroupNameSize)))
        return 0;
    return GetLayerName(GetCurrentPage(), layer, req->pText, req->pText2);
}

LRESULT ServeDbSetLayerName(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = Request(lParam);
    // Each text must be readable up to one byte less than its field size.
    if (req->nArg1 < 0 || req->nArg1 >= kLayerCount || !IsReadableText(req->pText, kLayerNameSize - 1) ||
        (req->pText2 && !IsReadableText(req->pText2, kGroupNameSize - 1)))
        return 0;
    const int result = GetActiveDb()
        ? SetLayerName(GetCurrentPage(), static_cast<int>(req->nArg1), req->pText, req->pText2) : 0;
    // The tool panel is notified even when the name was not set.
    if (HWND panel = GetToolPanelWnd())
        SendMessageA(panel, WM_COMMAND, MAKEWPARAM(200, 1), 0);
    return result;
}
