// The copy command: asks for an element, a base point and a target point, and copies the
// element so that the base point lands on the target point. The target point may be given in the
// view of another drawing: the copy then goes into that drawing. Each copy is its own undo step;
// the command asks again until Esc, the box's cancel button or the end of the command.
#include <windows.h>

#include "cmdhost/HostInterface.h"
#include "modules/CommandSteps.h"

namespace {

using namespace cmdsteps;

// The copy block: scale, matrix, base point, target point (the x and y scales follow the scale).
struct CopyBlock {
    double s, m11, m12, m21, m22, bx, by, tx, ty;
};
static_assert(sizeof(CopyBlock) == 72, "CopyBlock is the 72-byte copy block");

// A point in drawing units of the view it was given in.
Got WaitPoint(HWND main, const char* prompt, CmdPoint3* pt)
{
    CmdWaitRequest req;
    const Got got = Wait(main, prompt, PEV_GETPOS, PEV_GETPOS, &req);
    if (got == Got::Done) {
        *pt = req.pt;
        Host(main, CWM_INPUT_SCALE, kInputToDrawing, reinterpret_cast<LPARAM>(pt));
    }
    return got;
}

// Copies the element of the drawing `db` by base and target point; 1 when a copy was made.
int CopyElement(HWND main, LRESULT db, LRESULT element, const CmdPoint3& base, const CmdPoint3& target)
{
    const LRESULT mark = Host(main, CWM_DB_CREATE_MARK, 0, db);
    if (!mark)
        return 0;
    CmdRequest set = {};
    set.nArg1 = mark;
    set.nArg2 = element;
    Host(main, CWM_DB_SET_MARK, 0, reinterpret_cast<LPARAM>(&set));
    const CopyBlock block = {1, 1, 0, 0, 1, base.x, base.y, target.x, target.y};
    Host(main, CWM_DB_SET_COPY_PARAMS, 0, reinterpret_cast<LPARAM>(&block));
    const LRESULT copies = Host(main, CWM_DB_COPY_MARKED, 0, mark);
    if (copies)
        Host(main, CWM_DB_DESTROY_MARK, 0, copies);
    Host(main, CWM_DB_DESTROY_MARK, 0, mark);
    return copies ? 1 : 0;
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
    const int box = OpenCancelBox(main, "複写");
    int result = 1;
    for (;;) {
        CmdWaitRequest pick;
        Got got = Wait(main, "複写する要素を選択してください。", PEV_GETELEM, PEV_GETELEM, &pick);
        const LRESULT element = pick.result;
        // The drawing and view the element was picked in.
        const LRESULT db = Host(main, CWM_GET_ACTIVE_DB);
        const HWND view = reinterpret_cast<HWND>(Host(main, CWM_ACTIVATE_VIEW, 0, 0));
        CmdPoint3 base = {}, target = {};
        if (got == Got::Done) {
            Host(main, CWM_HILITE_ELEMENT, 0, element);
            got = WaitPoint(main, "基点を指示してください。", &base);
            if (got == Got::Done)
                got = WaitPoint(main, "複写先を指示してください。", &target);
            Host(main, CWM_UNHILITE_ALL, 0, db);
            CmdRequest draw = {};
            draw.hView = view;
            draw.pElement = element;
            Host(main, CWM_VIEW_DRAW_ELEMENT, 0, reinterpret_cast<LPARAM>(&draw));
        }
        if (got != Got::Done) {
            if (got == Got::End)
                result = 0;
            break;
        }
        if (CopyElement(main, db, element, base, target)) {
            CmdRequest pass = {};
            Host(main, CWM_DB_UNDO_PASS, 0, reinterpret_cast<LPARAM>(&pass));
        }
    }
    if (box)
        Host(main, CWM_PBOX_CLOSE, 0, box);
    Host(main, CWM_SET_PROMPT, 0, 0);
    return result;
}
