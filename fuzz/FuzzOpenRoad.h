#pragma once
// The open road as a user takes it: a real main frame, the program's command
// table, and each mutant opened with OpenDrawingFile (the road of "開く" and of
// a file named on the command line). The drawing windows a mutant leaves are
// closed without questions before the next one.
#include <windows.h>

#include "bench/BenchMainFrame.h"
#include "core/SysParam.h"
#include "document/CadDatabase.h"
#include "document/OpenDrawing.h"
#include "fuzz/FuzzChild.h"
#include "view/ViewList.h"

namespace fuzz {

class OpenRoad {
public:
    // False without an X display.
    bool Start() {
        if (!StartBenchMainFrame(m_frame, "KvFuzzMainFrame")) return false;
        if (GetCadSystem().m_appCmd.m_groups.empty()) GetCadSystem().m_appCmd.LoadDefFile();
        // Every box is a real one, pressed away and counted by the child's presser.
        g_cadSystemTestHooks.quietMessageBoxes = false;
        g_sysParam.SHARE = 1;
        g_sysParam.WRITECHK = 0;
        g_sysParam.RDONLY = 0;
        return true;
    }
    int Open(const std::string& path) {
        const int result = OpenDrawingFile(m_frame.m_hWnd, path.c_str());
        PumpBenchMessages();
        return result;
    }
    HWND Frame() const { return m_frame.m_hWnd; }
    // The drawings open now and their elements, as "<drawings>:<elements>".
    std::string Made() const {
        int drawings = 0, elements = 0;
        for (HWND v : g_viewList)
            if (v && GetViewInfo(v)) {
                ++drawings;
                elements += GetViewElementCount(v);
            }
        return std::to_string(drawings) + ":" + std::to_string(elements);
    }
    void CloseDrawings() { CloseBenchDrawings(m_frame); }

private:
    CMainFrame m_frame;
};

}  // namespace fuzz
