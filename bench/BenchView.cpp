// Benchmark of the drawing view's paint: the full paint of a view window
// (WM_PAINT: background, engine draw, frames) of 200,000 lines, as a ratio to
// the engine's bare draw of the same drawing into the same window with the
// same transform, measured in the same run. Both with and without double
// buffering. Then the element extents of all lines against the bare element
// walk, and the drag preview of 100,000 marked lines (all lying on one another,
// and all apart) against the engine's bare draw of the same mark into the same
// view. Run under an X display (xvfb-run).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/BenchTiming.h"
#include "bench/BenchWindow.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "engine/bench/BenchLines.h"
#include "core/CadSystem.h"
#include "view/CadwinView.h"
#include "view/DeviceContextDraw.h"
#include "view/DirectionalSearch.h"
#include "view/DragPreviewState.h"
#include "view/ElementExtent.h"
#include "view/KeyCursor.h"
#include "view/Redraw.h"
#include "view/TransformPreview.h"
#include "view/ViewList.h"
#include "view/ViewPaint.h"

namespace {

constexpr int kLines = 200000;
constexpr int kRuns = 5;
constexpr int kW = 1000, kH = 800;

template <class F>
double Median(F run) { return BenchMedian(kRuns, run); }

LRESULT CALLBACK HostProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

}  // namespace

int main() {
    RECT frame = {0, 0, kW, kH};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND host = CreateBenchWindow("KvBenchViewHost", "bench_view", HostProc, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                  frame.right - frame.left, frame.bottom - frame.top);
    if (!host) return 1;
    g_sysParam.bScTestBtn = 1;
    CCadDatabase database;
    CCadwinView view;
    PDBINFO* r = CreateBenchView(host, database, view, {0, 0, kW, kH},
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    if (!r) return 1;
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    RECT rc;
    DrawingDb* db = r->pDb;
    for (int i = 0; i < kLines; ++i) {
        ElementRecord e = BenchLineRecord(i);
        MZioAppendElement(&e, db);
    }
    // Everything in view: 10,000 units across the client.
    r->curSlot = 0;
    r->slot0.scale = double(kW) / 10000.0;
    r->slot0.ox = -5000.0;
    r->slot0.oy = -1000.0;
    GetClientRect(view.m_hWnd, &rc);

    // The engine's bare draw: the same block, the window's DC, no background.
    auto bare = [&] {
        HDC dc = GetDC(view.m_hWnd);
        DrawParams p;
        BeginDrawParams(p);
        p.deviceMode = DRAW_DEVICE_DC;
        p.hwnd = view.m_hWnd;
        p.hdc = dc;
        SetDrawTransform(p, rc, rc.right / 2, rc.bottom / 2, r->slot0.ox, r->slot0.oy, r->slot0.scale, 1.0,
                         VIS_COPIES_BOTH);
        SetDrawFontName(p);
        MZioDrawAll(db, &p, nullptr);
        GdiFlush();
        ReleaseDC(view.m_hWnd, dc);
    };
    auto paint = [&] {
        InvalidateRect(view.m_hWnd, nullptr, FALSE);
        UpdateWindow(view.m_hWnd);
        GdiFlush();
    };
    bare();
    paint();
    const double baseline = Median(bare);
    std::printf("bench_view: %d lines, %d x %d pixels, median of %d runs\n", kLines, int(rc.right), int(rc.bottom),
                kRuns);
    std::printf("  engine bare draw          %8.1f ms\n", baseline * 1000);
    for (int doubleBuffer : {0, 1}) {
        g_sysParam.iDispDrawMode = doubleBuffer;
        paint();
        const double t = Median(paint);
        std::printf("  view paint, %-13s %8.1f ms   ratio %.2f\n", doubleBuffer ? "double buffer" : "direct", t * 1000,
                    baseline > 0 ? t / baseline : 0.0);
    }

    // Element extents of every line against the bare walk over the elements.
    auto walk = [&] {
        ElementRecord buffer;
        int n = 0;
        for (ElementRecord* e = MZioReadElement(nullptr, READ_FIRST_OR_THIS, &buffer, db); e;
             e = MZioReadElement(e, READ_NEXT, &buffer, db))
            ++n;
        return n;
    };
    auto extents = [&] {
        ElementRecord buffer;
        double sum = 0;
        for (ElementRecord* e = MZioReadElement(nullptr, READ_FIRST_OR_THIS, &buffer, db); e;
             e = MZioReadElement(e, READ_NEXT, &buffer, db)) {
            ElementExtent x;
            if (GetElementExtent(view.m_hWnd, db, e, &x)) sum += x.right - x.left;
        }
        return sum;
    };
    const double walkTime = Median(walk);
    const double extentTime = Median(extents);
    std::printf("  element walk              %8.1f ms\n", walkTime * 1000);
    std::printf("  element extents           %8.1f ms   ratio %.2f\n", extentTime * 1000,
                walkTime > 0 ? extentTime / walkTime : 0.0);

    // The layout view's picture and the save thumbnail, each against the engine's bare draw of
    // the drawing into a memory DC of the same size.
    // The active view is looked up through an MDI client; an empty one leaves the listed view.
    CLIENTCREATESTRUCT ccs = {};
    HWND client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD, 0, 0, 1, 1, host, nullptr, instance, &ccs);
    SetMDIClientWnd(client);
    if (!GetActiveView()) AddViewToList(view.m_hWnd);
    if (PageInfo* info = MZioGetDbInfoPtr(0, db)) {
        info->drawing.extentX = 10000.0;
        info->drawing.extentY = 8000.0;
        info->drawing.originMode = 0;
    }
    // Each with the transform it draws with: the layout view the whole paper around its centre,
    // the thumbnail what the view shows.
    struct Target {
        const char* name;
        int w, h;
        double ox, oy, scale;
        int (*draw)(HWND, HDC, int, int);
    } targets[] = {
        {"layout view picture", 292, 243, 0.0, 0.0, std::min(282 / 10000.0, 238 / 8000.0),
         [](HWND, HDC dc, int w, int h) { return DrawLayoutViewToDC(dc, 0, 0, w, h); }},
        {"save thumbnail     ", 176, 126, r->slot0.ox, r->slot0.oy,
         r->slot0.scale * std::min(176.0 / rc.right, 126.0 / rc.bottom),
         [](HWND v, HDC dc, int, int) { return DrawViewThumbnail(v, 0, 0, dc); }},
    };
    for (const Target& t : targets) {
        HDC screen = GetDC(nullptr);
        HDC mem = CreateCompatibleDC(screen);
        HBITMAP bmp = CreateCompatibleBitmap(screen, t.w, t.h);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(mem, bmp);
        const RECT target = {0, 0, t.w, t.h};
        auto bareMem = [&] {
            DrawParams p;
            BeginDrawParams(p);
            p.deviceMode = DRAW_DEVICE_DC;
            p.hdc = mem;
            SetDrawTransform(p, target, t.w / 2, t.h / 2, t.ox, t.oy, t.scale, 1.0, VIS_COPIES_SECOND);
            SetDrawFontName(p);
            MZioDrawAll(db, &p, nullptr);
            GdiFlush();
        };
        auto ours = [&] {
            t.draw(view.m_hWnd, mem, t.w, t.h);
            GdiFlush();
        };
        bareMem();
        const double memBase = Median(bareMem);
        const double drawTime = Median(ours);
        std::printf("  %s: bare draw %8.1f ms, ours %8.1f ms   ratio %.2f\n", t.name, memBase * 1000, drawTime * 1000,
                    memBase > 0 ? drawTime / memBase : 0.0);
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
    }

    // The directional search from the middle of the drawing against the engine's strip search
    // alone (the same strip, the mark made and destroyed).
    GetCadSystem().m_bKeyCursor = 1;
    g_keyCursor = KeyCursor{0.0, 1000.0, 0.0, 0};
    const double eps = g_sysParam.dEps > 0 ? g_sysParam.dEps : 1e-5;
    const double strip[4] = {-eps, 1000.0 + 8000.0 + eps, eps, 1000.0 + eps};
    auto stripSearch = [&] {
        if (ElementMark* m = MZioGetWakuElement(strip, db, r)) MZioDestroyMark(m);
    };
    int found = 0;
    auto directional = [&] {
        double pt[3] = {};
        found = FindElementInDirection("UP", pt);
    };
    stripSearch();
    const double stripTime = Median(stripSearch);
    const double dirTime = Median(directional);
    std::printf("  directional search: strip search %8.3f ms, search %8.3f ms (found %d)   ratio %.2f\n",
                stripTime * 1000, dirTime * 1000, found, stripTime > 0 ? dirTime / stripTime : 0.0);
    GetCadSystem().m_bKeyCursor = 0;

    // The drag preview of 100,000 marked lines against the bare draw of the same mark.
    constexpr int kPreviewLines = 100000;
    for (int apart : {0, 1}) {
        MZioAllDeleteElement(db);
        ElementMark* mark = MZioCreateMark(db);
        for (int i = 0; i < kPreviewLines; ++i) {
            ElementRecord e = BenchLineRecord(apart ? i : 0);
            MZioSetMark(MZioAppendElement(&e, db), mark);
        }
        auto bareMark = [&] {
            DrawIntoView(view.m_hWnd, r, db, DRAW_MARK, mark, 0, kOwnColors, 1, 0);
            GdiFlush();
        };
        const double zero[3] = {0, 0, 0};
        auto preview = [&] {
            DrawTransformPreview(zero, zero, 0, 1, 0, mark, view.m_hWnd);
            GdiFlush();
        };
        bareMark();
        const double markBase = Median(bareMark);
        const double previewTime = Median(preview);
        std::printf("  %s: bare mark draw %8.1f ms, preview pass %8.1f ms (%d elements)   ratio %.2f\n",
                    apart ? "100,000 lines apart        " : "100,000 lines on one another", markBase * 1000,
                    previewTime * 1000, g_dragPreviewCount, markBase > 0 ? previewTime / markBase : 0.0);
        g_dragPreviewCount = 0;
        MZioDestroyMark(mark);
    }
    view.DestroyWindow();
    DestroyWindow(host);
    return 0;
}
