// The line command: asks for a start and an end point in the active drawing, adds a line with
// the drawing's current attributes, draws it and closes the undo step; then asks again, until
// Esc, the box's cancel button or the end of the command.
#include <windows.h>

#include <cstring>
#include <memory>

#include "cmdhost/HostInterface.h"
#include "modules/CommandSteps.h"
#include "engine/DrawingRecords.h"
#include "engine/ElementRecords.h"

namespace {

using namespace cmdsteps;

// The head of the current-attribute record: pen colour, line type, width and line ends.
struct CurAttrHead {
    INT32 color;
    INT32 lineType;
    INT32 width;
    INT32 endStart;
    INT32 endEnd;
};
constexpr size_t kCurAttrSize = 339;

// Waits for a point.
Got WaitPoint(HWND main, const char* prompt, CmdPoint3* pt)
{
    CmdWaitRequest req;
    const Got got = Wait(main, prompt, PEV_GETPOS, PEV_GETPOS, &req);
    if (got == Got::Done)
        *pt = req.pt;
    return got;
}

// A line record on the current page and input layer with the current attributes.
void MakeLine(HWND main, const CmdPoint3& a, const CmdPoint3& b, ElementRecord* r)
{
    std::memset(static_cast<void*>(r), 0, sizeof *r);
    r->type = ELT_LINE;
    r->page = static_cast<int32_t>(Host(main, CWM_PAGE, CWM_PAGE_GET_CURRENT));
    std::unique_ptr<PageLayerBlock> layers(new PageLayerBlock());
    if (Host(main, CWM_DB_GET_LAYER_INFO, 0, reinterpret_cast<LPARAM>(layers.get())) &&
        layers->inputLayer >= 0 && layers->inputLayer < kLayerCount)
        r->layer = static_cast<int16_t>(layers->inputLayer);
    BYTE attr[kCurAttrSize] = {};
    if (Host(main, CWM_QUERY_CUR_ATTR, 0, reinterpret_cast<LPARAM>(attr))) {
        CurAttrHead head;
        std::memcpy(&head, attr, sizeof head);
        r->line.s.color = static_cast<int16_t>(head.color);
        r->line.s.lineType = static_cast<uint8_t>(head.lineType);
        r->line.s.lineWidth = static_cast<uint8_t>(head.width);
        r->line.s.lineEndStart = static_cast<uint8_t>(head.endStart);
        r->line.s.lineEndEnd = static_cast<uint8_t>(head.endEnd);
    }
    r->line.x1 = a.x;
    r->line.y1 = a.y;
    r->line.z1 = a.z;
    r->line.x2 = b.x;
    r->line.y2 = b.y;
    r->line.z2 = b.z;
}

}  // namespace

extern "C" int WINAPI CwCmdVer()
{
    return 200;
}

extern "C" int WINAPI StartCmd(HWND main, LPSTR)
{
    if (!Host(main, CWM_GET_ACTIVE_DB))
        return 0;
    HWND view = reinterpret_cast<HWND>(Host(main, CWM_ACTIVATE_VIEW, 0, 0));
    const int box = OpenCancelBox(main, "線分");
    int result = 1;
    for (;;) {
        CmdPoint3 start = {}, end = {};
        Got got = WaitPoint(main, "線分の始点を指示してください。", &start);
        if (got == Got::Done)
            got = WaitPoint(main, "線分の終点を指示してください。", &end);
        if (got != Got::Done) {
            if (got == Got::End)
                result = 0;
            break;
        }
        // The wait gives input-scale coordinates; the drawing keeps drawing units.
        Host(main, CWM_INPUT_SCALE, kInputToDrawing, reinterpret_cast<LPARAM>(&start));
        Host(main, CWM_INPUT_SCALE, kInputToDrawing, reinterpret_cast<LPARAM>(&end));
        ElementRecord record;
        MakeLine(main, start, end, &record);
        const LRESULT element = Host(main, CWM_DB_ADD_ELEMENT, 0, reinterpret_cast<LPARAM>(&record));
        if (!element)
            continue;  // the page refused it; the host has told the user
        CmdRequest draw = {};
        draw.hView = view;
        draw.pElement = element;
        Host(main, CWM_VIEW_DRAW_ELEMENT, 0, reinterpret_cast<LPARAM>(&draw));
        CmdRequest pass = {};
        Host(main, CWM_DB_UNDO_PASS, 0, reinterpret_cast<LPARAM>(&pass));
    }
    if (box)
        Host(main, CWM_PBOX_CLOSE, 0, box);
    Host(main, CWM_SET_PROMPT, 0, 0);
    return result;
}
