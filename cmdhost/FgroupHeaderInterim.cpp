// Interim: the figure-group lookup ahead of the figure-group services; it asks the engine in
// the view's database, else in the request's own.
#include "cmdhost/GroupServices.h"

#include "cmdhost/HostInterface.h"
#include "cmdhost/RequestCheck.h"
#include "cmdhost/ServiceChecks.h"
#include "engine/EngineDb.h"

ElementRecord* GetFgroupHeaderIdx(WPARAM, CmdRequest* request)
{
    if (!IsReadableBlock(request, sizeof *request)) return nullptr;
    DrawingDb* db = request->hView ? CheckedViewDb(request->hView) : reinterpret_cast<DrawingDb*>(request->nArg1);
    if (!db) return nullptr;
    return MZioGetFgroupHeaderIdx(reinterpret_cast<ElementRecord*>(request->pElement), db);
}
