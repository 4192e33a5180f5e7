#pragma once
// DXF files through the whole open road behind a real main frame, whose own
// database services answer the import module's messages; small DXF files made
// from their entities, and the elements a drawing holds written as one line.
#include "document/FileRoadFixture.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "cmdhost/CadAppCmd.h"
#include "core/CadSystem.h"
#include "core/MainFrame.h"

// The program's command table, read once.
inline void LoadProgramCommandTable() {
    if (GetCadSystem().m_appCmd.m_groups.empty()) GetCadSystem().m_appCmd.LoadDefFile();
}

// The whole road behind a real main frame: the host's own database services
// answer the module's messages.
class DxfThroughHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        strcpy(g_mainWndClassName, "KvDxfHostFrame");
        s_hooks = g_cadSystemTestHooks;
        g_cadSystemTestHooks.quietMessageBoxes = true;
        s_frame = new CMainFrame();
        RECT rc = {0, 0, 1000, 800};
        s_frame->CreateEx(nullptr, &rc);
        MSG msg;
        while (PeekMessageA(&msg, s_frame->m_hWnd, CWM_RESTORE_LAYOUT, CWM_RESTORE_LAYOUT, PM_REMOVE)) {
        }
        // The frame becomes the main window; the second start-up step stops
        // right after recording it.
        g_cadSystemTestHooks.loadRecentCmdList = [] { return 0; };
        GetCadSystem().InitMainWindow(s_frame->m_hWnd, s_frame->m_statusBar, "");
        g_cadSystemTestHooks.loadRecentCmdList = nullptr;
    }
    static void TearDownTestSuite() {
        if (s_frame && IsWindow(s_frame->m_hWnd)) DestroyWindow(s_frame->m_hWnd);
        delete s_frame;
        s_frame = nullptr;
        Pump();
        g_mainWndClassName[0] = '\0';
        // The other tests of this program talk to the shared stand-in frame.
        g_cadSystemTestHooks = s_hooks;
        testutil::SharedFrame().MakeMain();
    }
    void TearDown() override {
        for (HWND v : g_viewList)
            if (PDBINFO* r = GetViewInfo(v)) r->modified = 0;
        HWND client = s_frame->m_hWndClient;
        for (int guard = 0; guard < 300; ++guard) {
            HWND child = GetWindow(client, GW_CHILD);
            if (!child) break;
            SendMessageA(child, WM_CLOSE, 0, 0);
            if (IsWindow(child)) SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
        }
        Pump();
        ClearViewList();
    }
    static void Pump() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) continue;
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    inline static CMainFrame* s_frame = nullptr;
    inline static CadSystemTestHooks s_hooks;
};

// The elements of a drawing in order, with the values the import sets.
inline std::string DescribeElements(DrawingDb* db) {
    std::string s;
    ElementRecord buf;
    for (ElementRecord* e = MZioReadElement(nullptr, 0, &buf, db); e; e = MZioReadElement(e, 1, &buf, db)) {
        char line[300];
        switch (buf.type) {
        case ELT_ELLIPSE:
            snprintf(line, sizeof line, "E%d %g,%g a%g,%g q%g;", buf.layer, buf.ellipse.cx, buf.ellipse.cy,
                     buf.ellipse.ax, buf.ellipse.ay, buf.ellipse.ratio);
            break;
        case ELT_ELLIPTIC_ARC:
            snprintf(line, sizeof line, "e%d %g,%g a%g,%g q%g %.4f-%.4f d%d;", buf.layer, buf.earc.cx, buf.earc.cy,
                     buf.earc.ax, buf.earc.ay, buf.earc.ratio, buf.earc.startAngle, buf.earc.endAngle,
                     buf.earc.direction);
            break;
        case ELT_ARC:
            snprintf(line, sizeof line, "A%d %g,%g r%g %.4f-%.4f d%d;", buf.layer, buf.arc.cx, buf.arc.cy,
                     buf.arc.radius, buf.arc.startAngle, buf.arc.endAngle, buf.arc.direction);
            break;
        case ELT_LINE:
            snprintf(line, sizeof line, "L%d %g,%g-%g,%g;", buf.layer, buf.line.x1, buf.line.y1, buf.line.x2,
                     buf.line.y2);
            break;
        case ELT_POINT: snprintf(line, sizeof line, "P%d %g,%g;", buf.layer, buf.point.x, buf.point.y); break;
        case ELT_CIRCLE:
            snprintf(line, sizeof line, "C%d %g,%g r%g;", buf.layer, buf.circle.cx, buf.circle.cy, buf.circle.radius);
            break;
        case ELT_TEXT: {
            // An angle a hair beside 0 (a turn through pi and back) as 0.
            const double angle = buf.text.angle > -1e-12 && buf.text.angle < 1e-12 ? 0.0 : buf.text.angle;
            snprintf(line, sizeof line, "T%d %g,%g h%g a%g [%s];", buf.layer, buf.text.x, buf.text.y,
                     buf.text.height, angle, buf.text.string ? buf.text.string : "");
            break;
        }
        default: snprintf(line, sizeof line, "?%d;", buf.type);
        }
        s += line;
    }
    return s;
}

inline std::string DxfFile(const std::string& entities, const std::string& blocks = "", const std::string& header = "") {
    std::string s = "  0\nSECTION\n  2\nHEADER\n" + header + "  0\nENDSEC\n";
    if (!blocks.empty()) s += "  0\nSECTION\n  2\nBLOCKS\n" + blocks + "  0\nENDSEC\n";
    return s + "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
}

// The same file with other line ends.
inline std::string WithLineEnds(const std::string& dxf, const std::string& end) {
    std::string out;
    for (char ch : dxf) out += ch == '\n' ? end : std::string(1, ch);
    return out;
}

// A block "B" with one line from its base point (0,0) to (1,0).
inline const char kBlockB[] = "  0\nBLOCK\n  8\n0\n  2\nB\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n  3\nB\n"
                       "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n  0\nENDBLK\n  8\n0\n";
