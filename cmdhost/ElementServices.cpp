#include "cmdhost/ElementServices.h"

#include <shlwapi.h>

#include <cstdio>
#include <cstring>

#include "cmdhost/CadAppCmd.h"
#include "cmdhost/CmdExecutor.h"
#include "cmdhost/CmdFileRequest.h"
#include "cmdhost/HostInterface.h"
#include "cmdhost/ViewServices.h"
#include "core/FrameFlags.h"
#include "cmdhost/RequestCheck.h"
#include "cmdhost/ServiceChecks.h"
#include "core/CadSystem.h"
#include "core/Log.h"
#include "core/MainFrame.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"
#include "document/DocumentServices.h"
#include "document/OpenDrawing.h"
#include "engine/EngineDb.h"
#include "view/CadwinFrame.h"
#include "view/Redraw.h"
#include "view/ViewList.h"

int g_keepElementAttr = 0;
int g_readOnlyMsgArmed = 1;
int g_hiliteColor = 0;
int g_cmdOpenShow = 1;
int g_viewNotifyOn = 0;

namespace {

// A group's members lie in one chain along `member`, nested groups' members right after their
// header; the counter keeps the walk inside the group.
constexpr int kMaxMemberWalk = 10000000;

template <class Visit>
void WalkMembers(ElementRecord* group, bool withType70, const Visit& visit)
{
    auto nests = [withType70](int type) {
        return type == ELT_GROUP || type == ELT_GROUP2 || (withType70 && type == ELT_GROUP3);
    };
    if (!nests(group->type))
        return;
    int left = group->memberCount;
    int guard = 0;
    for (ElementRecord* m = group->member; m && left > 0 && guard < kMaxMemberWalk; m = m->member, ++guard) {
        visit(m);
        --left;
        if (nests(m->type))
            left += m->memberCount;
    }
}

// Applies set to the element and to its members (nested groups too), notes that the view's
// drawing has highlighted elements, and draws the element in the views with its own colours.
template <class Set>
void SetFlagsAndDraw(HWND view, ElementRecord* element, const Set& set)
{
    set(element);
    WalkMembers(element, true, set);
    if (!view)
        view = GetActiveView();
    if (DrawingDb* db = CheckedViewDb(view))
        db->highlightPresent = 1;
    DrawElementInViews(view, kOwnColors, element);
}

int RecordPage(const ElementRecord& record)
{
    return record.pageKind == 1 ? 0 : record.page;
}

CmdRequest* Request(LPARAM lParam)
{
    return reinterpret_cast<CmdRequest*>(lParam);
}

// Checks, normalises and appends a module's record to the drawing of the view; the drawing is
// marked modified only when the engine took the element.
ElementRecord* AppendModuleRecord(HWND view, DrawingDb* db, ElementRecord* record, const char* service)
{
    g_viewsDirty = 1;
    if (!CheckModuleRecord(*record, service))
        return nullptr;
    if (!CheckEditablePage(RecordPage(*record)))
        return nullptr;
    ResetElementAttributes(record);
    ElementRecord* element = MZioAppendElement(record, db);
    if (element)
        SetDrawingModified(view);
    return element;
}

bool IsAbsoluteOpenName(const char* name)
{
    return std::strlen(name) > 3 && (name[1] == ':' || name[0] == '\\');
}

// A '\' outside double-byte characters.
bool HasBackslash(const char* name)
{
    for (const char* p = name; *p; ++p) {
        if (IsDBCSLeadByteEx(932, static_cast<BYTE>(*p))) {
            if (!p[1])
                break;
            ++p;
            continue;
        }
        if (*p == '\\')
            return true;
    }
    return false;
}

// The full path of a module's file name: an absolute name as it is, a relative one joined to
// the drawing folder of the settings. False when the result does not fit a path.
bool ResolveDrawingName(const char* name, bool absolute, char (&out)[MAX_PATH])
{
    if (absolute)
        return CopyTextBounded(out, name);
    const char* folder = g_sysParam.ZUMENDIR;
    if (std::strlen(folder) + std::strlen(name) + 2 > MAX_PATH)
        return false;
    return PathCombineA(out, folder, name) != nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Internal operations

int CheckEditablePage(int page)
{
    if (page < 0 || page > kMaxPage) {
        char text[128];
        snprintf(text, sizeof text, "現在のページ[%d]は不適切です。", page);
        MessageBoxA(GetMainWnd(), text, "エラー", MB_OK);
        return 0;
    }
    PageState state = {};
    GetPageState(&state);  // without an active drawing the mask stays empty
    if (TestPageBit(state.pageDetectMask, page))
        return 1;
    if (g_readOnlyMsgArmed == 1) {
        if (g_sysParam.LANGUAGE)
            MessageBoxA(GetMainWnd(), "Read Only.", "Check", MB_OK);
        else
            MessageBoxA(GetMainWnd(), "現在のページは参照のため要素の編集はできません。", "要素チェック", MB_OK);
    }
    g_readOnlyMsgArmed = 0;
    return 0;
}

void ResetElementAttributes(ElementRecord* r)
{
    if (g_keepElementAttr == 1)
        return;
    switch (r->type) {
    case ELT_LINE:
        r->line.z1 = r->line.z2 = 0.0;
        break;
    case ELT_BOX:
        r->box.z1 = r->box.z2 = 0.0;
        break;
    case ELT_POINT:
        r->point.z = 0.0;
        break;
    case ELT_CIRCLE:
        r->circle.cz = r->circle.d65 = r->circle.d73 = 0.0;
        r->circle.d81 = 1.0;
        break;
    case ELT_ARC:
        r->arc.cz = r->arc.d83 = r->arc.d91 = 0.0;
        r->arc.d99 = 1.0;
        break;
    case ELT_TEXT:
        r->text.z = r->text.d140 = r->text.d148 = 0.0;
        r->text.d156 = 1.0;
        break;
    case ELT_ELLIPSE:
        r->ellipse.cz = r->ellipse.az = r->ellipse.d89 = r->ellipse.d97 = 0.0;
        r->ellipse.d105 = 1.0;
        break;
    case ELT_ELLIPTIC_ARC:
        r->earc.cz = r->earc.az = r->earc.d107 = r->earc.d115 = 0.0;
        r->earc.d123 = 1.0;
        break;
    case ELT_FIGURE_REF:
        r->ref.d73 = 0.0;
        break;
    default:
        break;
    }
}

int SetElementDisplayFlags(HWND view, ElementRecord* element, int flags, int colour)
{
    g_viewsDirty = 1;
    if (!IsLiveElement(element))
        return 0;
    SetFlagsAndDraw(view, element, [flags, colour](ElementRecord* e) {
        e->displayFlags = flags;
        e->hiliteColor = colour;
    });
    return 1;
}

int GetElementDisplayFlags(ElementRecord* element, int* flags, int* colour)
{
    if (!IsLiveElement(element))
        return 0;
    if (flags)
        *flags = element->displayFlags;
    if (colour)
        *colour = element->hiliteColor;
    return 1;
}

int HiliteElement(HWND view, ElementRecord* element)
{
    g_viewsDirty = 1;
    if (!IsLiveElement(element))
        return 0;
    const int colour = g_hiliteColor;
    SetFlagsAndDraw(view, element, [colour](ElementRecord* e) {
        e->displayFlags |= ELEMENT_HIGHLIGHTED;
        e->hiliteColor = colour;
    });
    return 1;
}

int UnhiliteElement(HWND view, ElementRecord* element)
{
    if (!IsLiveElement(element))
        return 0;
    auto clear = [](ElementRecord* e) { e->displayFlags &= ~static_cast<int32_t>(ELEMENT_HIGHLIGHTED); };
    clear(element);
    // The same group kinds as the highlight, so that no member stays highlighted.
    WalkMembers(element, true, clear);
    if (view)
        DrawElementInViews(view, kOwnColors, element);
    return 1;
}

int UnhiliteAllElements(DrawingDb* db)
{
    if (!db)
        db = GetActiveDb();
    if (!db)
        return 1;
    int guard = 0;
    for (ElementRecord* e = db->firstElement; e && guard < kMaxMemberWalk; e = e->next, ++guard) {
        e->displayFlags &= ~static_cast<int32_t>(ELEMENT_HIGHLIGHTED);
        for (ElementRecord* m = e->member; m && guard < kMaxMemberWalk; m = m->member, ++guard)
            m->displayFlags &= ~static_cast<int32_t>(ELEMENT_HIGHLIGHTED);
    }
    return 1;
}

void PlayErrorSound(int kind)
{
    if (g_sysParam.WAV[0]) {
        sndPlaySoundA(g_sysParam.WAV, SND_ASYNC);
        return;
    }
    MessageBeep(kind == 2 ? MB_ICONHAND : 0xFFFFFFFF);
}

int RunViewNotifyCmd(PDBINFO* record, int kind)
{
    if (g_appClosing)
        g_viewNotifyOn = 1;
    HWND active = GetActiveView();
    switch (kind) {
    case 0:
        return RunCmdFromView(active, g_viewNotifyOn == 1 ? 6201 : 6200, nullptr);
    case 3: {
        char line[MAX_PATH] = {};
        if (!GetCmdLine(6202, line, sizeof line))
            return 1;
        return RunCmdFromView(active, 6202, nullptr);
    }
    case 4:
        SetWindowPos(GetMainWnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return RunCmdFromView(active, 6203, "");
    case 1:
        if (!record)
            return 0;
        if (!record->shared) {
            record->saveByCmd = 0;
            return 1;
        }
        for (HWND v : g_viewList) {
            PDBINFO* s = v ? GetViewInfo(v) : nullptr;
            if (s && s->drawingId == record->drawingId)
                s->saveByCmd = 0;
        }
        return 1;
    default:
        return 1;
    }
}

// ---------------------------------------------------------------------------------------------
// Host-message services

LRESULT ServeHiliteElement(HWND, WPARAM, LPARAM lParam)
{
    return HiliteElement(nullptr, reinterpret_cast<ElementRecord*>(lParam));
}

LRESULT ServeUnhiliteElement(HWND, WPARAM, LPARAM lParam)
{
    return UnhiliteElement(GetActiveView(), reinterpret_cast<ElementRecord*>(lParam));
}

LRESULT ServeUnhiliteAll(HWND, WPARAM, LPARAM lParam)
{
    DrawingDb* db = reinterpret_cast<DrawingDb*>(lParam);
    if (db && !FindViewOfDb(db))
        return 0;  // not the database of an open drawing
    return UnhiliteAllElements(db);
}

LRESULT ServeOpenByName(HWND hWnd, WPARAM, LPARAM lParam)
{
    g_viewsDirty = 1;
    const char* name = Request(lParam)->pText;
    if (!IsReadableText(name, MAX_PATH - 1) || !*name)
        return 0;
    char path[MAX_PATH] = {};
    if (!ResolveDrawingName(name, IsAbsoluteOpenName(name), path)) {
        WriteLog(0, "[DB service  ] : open by name: name too long");
        return 0;
    }
    if (HWND view = FindNewestViewOfDrawing(path, nullptr)) {
        PostMessageA(GetMDIClientWnd(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetParent(view)), 0);
        return 1;
    }
    const bool hidden = g_sysParam.CMDFILEOPN_NOZUMEN != 0;
    if (hidden) {
        g_cmdOpenShow = 1;
        g_cmdOpenHidden = 1;
    } else {
        g_cmdOpenShow = 0;
    }
    const int result = OpenDrawingFile(hWnd, path);
    if (hidden) {
        // Open mode 1 (set by a module through CWM_FILE_LINK) keeps the empty untitled windows.
        if (g_cmdFileRequest.openMode != 1)
            CloseEmptyUntitledViews(0);
        g_cmdOpenShow = 1;
        PostMessageA(hWnd, CWM_CLEAR_KEEP_CMD, 0, 0);
    } else {
        g_cmdOpenShow = 1;
    }
    return result;
}

LRESULT ServeCloseByName(HWND, WPARAM, LPARAM lParam)
{
    g_viewsDirty = 1;
    const char* name = Request(lParam)->pText;
    if (!IsReadableText(name, MAX_PATH - 1) || !*name)
        return 0;
    char path[MAX_PATH] = {};
    if (!ResolveDrawingName(name, HasBackslash(name), path))
        return 0;
    HWND view = FindNewestViewOfDrawing(path, nullptr);
    if (!view)
        return 0;  // no window shows the file
    g_closingByCommand = 1;
    SendMessageA(GetParent(view), WM_CLOSE, 0, 0);  // the drawing window closes with its view
    g_closingByCommand = 0;
    return 1;
}

LRESULT ServeGetUserData(HWND, WPARAM wParam, LPARAM lParam)
{
    ElementRecord* element = reinterpret_cast<ElementRecord*>(wParam);
    if (!IsLiveElement(element))
        return 0;
    return MZioGet256UserData(element, reinterpret_cast<void*>(lParam));
}

LRESULT ServeSetUserData(HWND, WPARAM wParam, LPARAM lParam)
{
    ElementRecord* element = reinterpret_cast<ElementRecord*>(wParam);
    if (!IsLiveElement(element))
        return 0;
    const int result = MZioSet256UserData(element, reinterpret_cast<const void*>(lParam));
    if (result)
        SetDrawingModified(GetActiveView());
    return result;
}

LRESULT ServeSetKeepAttr(HWND, WPARAM wParam, LPARAM)
{
    if (wParam == 1)
        g_keepElementAttr = 1;
    else if (wParam == 0)
        g_keepElementAttr = 0;
    return 0;
}

LRESULT ServeDbAddElement(HWND, WPARAM, LPARAM lParam)
{
    // The attribute reset writes into the module's own record: the message table checked
    // it writable before this service runs.
    ElementRecord* record = reinterpret_cast<ElementRecord*>(lParam);
    HWND view = GetActiveView();
    DrawingDb* db = GetViewDb(view);
    if (!db)
        return 0;
    return reinterpret_cast<LRESULT>(AppendModuleRecord(view, db, record, "add"));
}

LRESULT ServeDbAppendElement(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = Request(lParam);
    ElementRecord* record = reinterpret_cast<ElementRecord*>(req->nArg1);
    DrawingDb* db = CheckedViewDb(req->hView);
    if (!db || !IsWritableBlock(record, kElementDataSize))
        return 0;
    return reinterpret_cast<LRESULT>(AppendModuleRecord(req->hView, db, record, "append"));
}

LRESULT ServeDbReadElement(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = Request(lParam);
    DrawingDb* db = CheckedViewDb(req->hView);
    if (!db)
        return 0;
    ElementRecord* buffer = reinterpret_cast<ElementRecord*>(req->nArg1);
    if (buffer && !IsWritableBlock(buffer, kElementDataSize))
        return 0;
    SyncViewTransformFlag(req->hView);
    return reinterpret_cast<LRESULT>(
        MZioReadElement(reinterpret_cast<ElementRecord*>(req->pElement), static_cast<int>(req->nFlag), buffer, db));
}

LRESULT ServeDbChangeElement(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = Request(lParam);
    DrawingDb* db = CheckedViewDb(req->hView);
    if (!db)
        return 0;
    g_viewsDirty = 1;
    const ElementRecord* data = reinterpret_cast<const ElementRecord*>(req->nArg1);
    if (!IsReadableBlock(data, kElementDataSize))
        return 0;
    // Without a buffer the engine answers its own record.
    ElementRecord* element =
        MZioReadElement(reinterpret_cast<ElementRecord*>(req->pElement), static_cast<int>(req->nFlag), nullptr, db);
    if (!element)
        return 0;
    ElementRecord merged;
    std::memcpy(&merged, element, sizeof merged);
    std::memcpy(&merged, data, kElementDataSize);  // links and display fields stay the engine's
    if (!CheckModuleRecord(merged, "change"))
        return 0;
    // Both the page the element is on and the page it goes to must be editable.
    if (!CheckEditablePage(RecordPage(*element)) || !CheckEditablePage(RecordPage(merged)))
        return 0;
    ResetElementAttributes(&merged);
    // The block handle the engine holds now; a module that read the element and sends it back
    // unchanged hands over the engine's own block, which must not be freed here.
    const HGLOBAL engineBlock = element->type == ELT_BOX ? element->box.data : nullptr;
    ElementRecord* changed = MZioChangeElement(element, &merged, db);
    if (merged.type == ELT_BOX && merged.box.data && merged.box.data != engineBlock)
        GlobalFree(merged.box.data);  // the engine keeps its own copy
    if (!changed)
        return 0;
    SetDrawingModified(req->hView);
    return 1;
}

LRESULT ServeDbDeleteElement(HWND, WPARAM wParam, LPARAM lParam)
{
    CmdRequest* req = Request(lParam);
    DrawingDb* db = CheckedViewDb(req->hView);
    if (!db)
        return 0;
    g_viewsDirty = 1;
    ElementRecord* element = reinterpret_cast<ElementRecord*>(req->pElement);
    if (!element || MZioReadElement(element, READ_FIRST_OR_THIS, nullptr, db) != element)
        return 0;
    // The page check comes first, so that a refused element is not erased from the screen.
    if (!CheckEditablePage(RecordPage(*element)))
        return 0;
    if (!(wParam & 1))
        DrawElementInViews(req->hView, 0, element);
    const int result = MZioDeleteElement(element, db);
    if (result)
        SetDrawingModified(req->hView);
    return result;
}

LRESULT ServeDbDeleteMarked(HWND, WPARAM, LPARAM lParam)
{
    ElementMark* mark = reinterpret_cast<ElementMark*>(lParam);
    if (!IsReadableBlock(mark, sizeof *mark))
        return 0;
    DrawingDb* db = mark->db;
    HWND view = db ? FindViewOfDb(db) : nullptr;
    if (!view)
        return 0;
    g_viewsDirty = 1;
    ElementMark* work = MZioCreateMark(db);
    if (!work)
        return 0;
    // Every page is checked before anything is erased or deleted: a refusal leaves the whole
    // set in the drawing and on the screen.
    for (ElementRecord* e = MZioGetNextMark(nullptr, mark); e; e = MZioGetNextMark(e, mark)) {
        if (!CheckEditablePage(RecordPage(*e))) {
            MZioDestroyMark(work);
            return 0;
        }
    }
    DrawMarkInViews(0, 0, mark);
    for (ElementRecord* e = MZioGetNextMark(nullptr, mark); e;) {
        ElementRecord* next = MZioGetNextMark(e, mark);
        MZioDeleteElement(e, db);
        e = next;
    }
    SetDrawingModified(view);
    MZioDestroyMark(work);
    return 1;
}

LRESULT ServeDbHiliteColor(HWND, WPARAM wParam, LPARAM lParam)
{
    if (wParam == 1)
        return g_sysParam.iHighlightColor;
    g_hiliteColor = static_cast<int>(lParam);
    return 1;
}
