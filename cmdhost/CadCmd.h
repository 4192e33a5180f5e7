// The common base of the host-interface objects: the frame window, its accelerator table and its
// key-assignment object, stored by the main frame once its window exists.
#pragma once

#include <windows.h>

class CMainAccelerator;

class CCadCmd {
public:
    CCadCmd() = default;
    virtual ~CCadCmd() = default;
    CCadCmd(const CCadCmd&) = delete;
    CCadCmd& operator=(const CCadCmd&) = delete;

    // Stores the frame window, the accelerator table and the key object (CMainFrame::CreateEx).
    void SetCmdBase(HWND hWndMain, HACCEL hAccel, CMainAccelerator* pKeyTable)
    {
        m_hWndMain = hWndMain;
        m_hAccel = hAccel;
        m_pKeyTable = pKeyTable;
    }

    HWND m_hWndMain = nullptr;
    HACCEL m_hAccel = nullptr;
    CMainAccelerator* m_pKeyTable = nullptr;
};
