/*
 * Gives the file-road tests MDI drawing windows, a temporary folder and message boxes that need no
 * user. SetUp saves the test hooks and turns on quiet boxes answered with OK. It also writes
 * kErrorCaption into the system caption, and fixes the file parameters and the run mode. TearDown
 * closes the windows through the base class first, then puts the saved hooks back.
 * DrawingWithElements fills a new window, Describe and the view counters read the results back,
 * and CloseView shuts a window after clearing its modified flag.
 */
#pragma once
// Drawing windows in a real MDI frame, a temporary folder for the files, and
// the message boxes of the file roads answered without a user: the system's
// boxes through the quiet hook, the error boxes by their caption.
#include "view/ViewFixture.h"

#include <string>
#include <vector>

#include "common/MainWindows.h"
#include "core/CadSystem.h"
#include "core/StrUtil.h"
#include "engine/EngineDb.h"

namespace filetest {

// Written into g_sysParam.TT by SetUp, so the error boxes carry this caption and can be recognised
// by it.
constexpr char kErrorCaption[] = "KvFileRoadError";

class FileRoadFixture : public viewtest::MdiFixture {
public:
    void SetUp() override {
        MdiFixture::SetUp();
        // Saved whole, so TearDown can put back every hook field changed here or by a test.
        m_hooks = g_cadSystemTestHooks;
        g_cadSystemTestHooks.quietMessageBoxes = true;
        g_cadSystemTestHooks.quietAnswer = IDOK;
        CopyTextBounded(g_sysParam.TT, kErrorCaption);
        g_sysParam.SHARE = 1;
        g_sysParam.WRITECHK = 0;
        g_sysParam.RDONLY = 0;
        g_sysParam.SAVENAME = 0;
        g_sysParam.bNoLoadErrMsg = 1;
        g_runMode = -1;
    }
    void TearDown() override {
        MdiFixture::TearDown();
        // Restored only after the base teardown, so the windows still close with quiet boxes.
        g_cadSystemTestHooks = m_hooks;
        g_runMode = -1;
    }

    // A new drawing window with a line, a circle and a text; its view.
    HWND DrawingWithElements() {
        HWND view = NewWindow();
        DrawingDb* db = GetViewDb(view);
        // Null when the new view has no drawing, so the caller gets no view rather than a
        // half-filled drawing.
        if (!db) return nullptr;
        ElementRecord r = {};
        r.type = ELT_LINE;
        r.line.s.color = 3;
        r.line.x1 = 1.5;
        r.line.y1 = -2.0;
        r.line.x2 = 40.0;
        r.line.y2 = 25.25;
        MZioAppendElement(&r, db);
        // Reset between records, so no field of the previous element type carries into the next
        // one.
        r = {};
        r.type = ELT_CIRCLE;
        r.circle.s.color = 5;
        r.circle.cx = 10;
        r.circle.cy = 12;
        r.circle.radius = 7.5;
        r.circle.d81 = 1;
        MZioAppendElement(&r, db);
        r = {};
        r.type = ELT_TEXT;
        r.text.color = 2;
        r.text.x = 3;
        r.text.y = 4;
        r.text.height = 2.5;
        r.text.aspect = 1;
        r.text.string = "配管 A-1";
        MZioAppendElement(&r, db);
        SetDrawingModified(view);
        return view;
    }

    // The elements of a drawing as comparable text (type, layer, coordinates, string).
    static std::string Describe(DrawingDb* db) {
        std::string s;
        ElementRecord buf;
        // A first call with 0 starts at the first element, and later calls with 1 step on from e;
        // each call fills buf, which the switch reads.
        for (ElementRecord* e = MZioReadElement(nullptr, 0, &buf, db); e; e = MZioReadElement(e, 1, &buf, db)) {
            char line[256];
            switch (buf.type) {
            case ELT_LINE:
                // For the line from DrawingWithElements this gives "L<layer> c3 1.5,-2-40,25.25;",
                // because %g drops trailing zeros.
                snprintf(line, sizeof line, "L%d c%d %g,%g-%g,%g;", buf.layer, buf.line.s.color, buf.line.x1,
                         buf.line.y1, buf.line.x2, buf.line.y2);
                break;
            case ELT_POINT:
                snprintf(line, sizeof line, "P%d %g,%g;", buf.layer, buf.point.x, buf.point.y);
                break;
            case ELT_CIRCLE:
                snprintf(line, sizeof line, "C%d c%d %g,%g r%g;", buf.layer, buf.circle.s.color, buf.circle.cx,
                         buf.circle.cy, buf.circle.radius);
                break;
            case ELT_ARC:
                snprintf(line, sizeof line, "A%d %g,%g r%g %.4f-%.4f;", buf.layer, buf.arc.cx, buf.arc.cy,
                         buf.arc.radius, buf.arc.startAngle, buf.arc.endAngle);
                break;
            case ELT_TEXT:
                snprintf(line, sizeof line, "T%d %g,%g h%g [%s];", buf.layer, buf.text.x, buf.text.y,
                         buf.text.height, buf.text.string ? buf.text.string : "");
                break;
            default:
                // Any other type is kept as its number, so an unexpected element still changes the
                // text.
                snprintf(line, sizeof line, "?%d;", buf.type);
            }
            s += line;
        }
        return s;
    }

    // Views whose record holds the path (case ignored).
    static int ViewsBoundTo(const std::string& path) {
        int n = 0;
        for (HWND v : g_viewList) {
            // Null handles and views without a record are skipped, in CountViews as well.
            PDBINFO* r = v ? GetViewInfo(v) : nullptr;
            if (r && lstrcmpiA(r->path, path.c_str()) == 0) ++n;
        }
        return n;
    }

    static int CountViews() {
        int n = 0;
        for (HWND v : g_viewList)
            if (v && GetViewInfo(v)) ++n;
        return n;
    }

    void CloseView(HWND view) {
        PDBINFO* r = GetViewInfo(view);
        // Clearing modified before WM_CLOSE lets the frame close as an unchanged drawing.
        if (r) r->modified = 0;
        // The view's parent is its MDI child frame, and that frame is what gets closed.
        SendMessageA(GetParent(view), WM_CLOSE, 0, 0);
        // Pumped so the close has finished before the test looks at g_viewList again.
        Pump();
    }

    testutil::TempDir m_dir;
    CadSystemTestHooks m_hooks;
};

}  // namespace filetest
