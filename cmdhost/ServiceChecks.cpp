#include "cmdhost/ServiceChecks.h"

#include "cmdhost/RequestCheck.h"
#include "core/Log.h"
#include "engine/EngineDb.h"
#include "view/ViewList.h"

PDBINFO* CheckedViewInfo(HWND view)
{
    if (!view || !IsWindow(view))
        return nullptr;
    for (HWND v : g_viewList)
        if (v == view)
            return GetViewInfo(view);
    return nullptr;
}

DrawingDb* CheckedViewDb(HWND view)
{
    PDBINFO* r = CheckedViewInfo(view);
    return r ? r->pDb : nullptr;
}

bool IsKnownDatabase(DrawingDb* db)
{
    // The block is read before the engine looks behind it.
    return IsReadableBlock(db, sizeof *db) && MZioGetDbInfoPtr(0, db) != nullptr;
}

bool IsLiveElement(const void* element)
{
    // Without a database the engine finds the element's owner itself and answers the element
    // only when it is live there; any other address gives 0.
    ElementRecord* e = static_cast<ElementRecord*>(const_cast<void*>(element));
    return e && MZioReadElement(e, READ_FIRST_OR_THIS, nullptr, nullptr) == e;
}

bool IsKnownElementType(int type)
{
    switch (type) {
    case ELT_LINE: case ELT_POINT: case ELT_CIRCLE: case ELT_ARC: case ELT_TEXT: case ELT_ELLIPSE:
    case ELT_ELLIPTIC_ARC: case ELT_GROUP: case ELT_GROUP2: case ELT_THREE_POINT: case ELT_FIGURE_REF:
    case ELT_FIGURE_HEADER: case ELT_BOX: case ELT_RASTER: case ELT_FRAME: case ELT_GROUP3:
        return true;
    default:
        return false;
    }
}

bool IsRecordPageInRange(const ElementRecord& record)
{
    const int page = record.pageKind == 1 ? 0 : record.page;
    return page >= 0 && page <= kMaxPage;
}

bool CheckModuleRecord(const ElementRecord& record, const char* service)
{
    if (!IsKnownElementType(record.type)) {
        WriteLog(0, "[DB service  ] : %s: element type %d refused", service, record.type);
        return false;
    }
    // A figure reference above layer 1023 takes the layer of its first member.
    const bool layerOk = record.layer >= 0 && (record.layer < kLayerCount || record.type == ELT_FIGURE_REF);
    if (!layerOk) {
        WriteLog(0, "[DB service  ] : %s: layer %d refused", service, record.layer);
        return false;
    }
    return true;
}
