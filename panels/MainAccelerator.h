#pragma once
// The key assignments read from "ZirIzeziz.key" and their accelerator table.
// Interim: the key file is not read yet; the table is empty (Load answers -1)
// and no numeric-pad key is assigned.
#include <windows.h>

class CMainAccelerator {
public:
    CMainAccelerator() = default;
    ~CMainAccelerator();
    CMainAccelerator(const CMainAccelerator&) = delete;
    CMainAccelerator& operator=(const CMainAccelerator&) = delete;

    // 0 built, 1 already built, -1 the file cannot be opened or holds no entry.
    int Load(const char* keyFilePath);
    // 1 when the key is in the numeric-pad list (the command was sent), else 0.
    int TranslateNumKey(HWND hWnd, MSG* msg, int flags);
    HACCEL GetAccelTable() const { return m_hAccel; }

private:
    HACCEL m_hAccel = nullptr;
};
