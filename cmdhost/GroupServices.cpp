#include "cmdhost/GroupServices.h"

#include <cstring>

#include "core/Log.h"
#include "engine/EngineDb.h"
#include "view/ViewList.h"

// Interim: the service of CWM_DB_MAKE_GROUP is not built yet; it refuses the request.
LRESULT ServeDbMakeGroup(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_ADD_TO_GROUP is not built yet; it refuses the request.
LRESULT ServeDbAddToGroup(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_UNGROUP is not built yet; it refuses the request.
LRESULT ServeDbUngroup(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_GET_GROUP_HEADER is not built yet; it refuses the request.
LRESULT ServeDbGetGroupHeader(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_APPEND_GROUP is not built yet; it refuses the request.
LRESULT ServeDbAppendGroup(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_READ_FIRST_MEMBER is not built yet; it refuses the request.
LRESULT ServeDbReadFirstMember(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_SET_COPY_PARAMS is not built yet; it refuses the request.
LRESULT ServeDbSetCopyParams(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_COPY_MARKED is not built yet; it refuses the request.
LRESULT ServeDbCopyMarked(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_REPLACE_MARKED is not built yet; it refuses the request.
LRESULT ServeDbReplaceMarked(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_COPY_MARKED_EX is not built yet; it refuses the request.
LRESULT ServeDbCopyMarkedEx(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_REPLACE_MARKED_EX is not built yet; it refuses the request.
LRESULT ServeDbReplaceMarkedEx(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_COPY_ELEMENTS is not built yet; it refuses the request.
LRESULT ServeDbCopyElements(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_COPY_ELEMENT is not built yet; it refuses the request.
LRESULT ServeDbCopyElement(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_READ_NEXT_MEMBER is not built yet; it refuses the request.
LRESULT ServeDbReadNextMember(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_CHANGE_MEMBER is not built yet; it refuses the request.
LRESULT ServeDbChangeMember(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the copy parameters are kept but only the identity is applied, which is all the
// external-reference pages ask for.
namespace {
double g_copyParams[9] = {1.0, 1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0};

ElementRecord* CopyInto(const ElementRecord* source, ElementRecord* group, DrawingDb* from, DrawingDb* to, int page)
{
    ElementRecord copy = {};
    if (!MZioReadElement(const_cast<ElementRecord*>(source), READ_FIRST_OR_THIS, &copy, from))
        return nullptr;
    copy.page = page;
    copy.next = copy.prev = copy.member = copy.memberLink = copy.groupHeader = nullptr;
    ElementRecord* made = group ? MZioAppendMemberElement(&copy, group, to) : MZioAppendElement(&copy, to);
    if (made && IsGroupType(source->type))
        for (ElementRecord* m = source->member; m; m = m->member)
            CopyInto(m, made, from, to, page);
    return made;
}
}  // namespace

void SetCopyParams(int, const double* params)
{
    static const double kIdentity[9] = {1.0, 1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    std::memcpy(g_copyParams, params ? params : kIdentity, sizeof g_copyParams);
}

// Interim: drawn elements and groups are copied as they are; figure references, whose
// headers live in the source drawing, are left out with a log line.
ElementMark* CopyMarkedToPage(const char*, ElementMark* mark, int, int page, int)
{
    DrawingDb* to = GetActiveDb();
    if (!mark || !mark->db || !to || page < 0 || page > kMaxPage)
        return nullptr;
    ElementMark* copies = MZioCreateMark(to);
    int skipped = 0;
    for (ElementRecord* e = MZioGetNextMark(nullptr, mark); e; e = MZioGetNextMark(e, mark)) {
        if (e->type == ELT_FIGURE_REF || e->type == ELT_FIGURE_HEADER) {
            ++skipped;
            continue;
        }
        if (ElementRecord* made = CopyInto(e, nullptr, mark->db, to, page))
            if (copies)
                MZioSetMark(made, copies);
    }
    if (skipped)
        WriteLog(0, "copy to page %d: %d figure references left out", page, skipped);
    return copies;
}
