#include "panels/MainAccelerator.h"

// Interim: see the header.
CMainAccelerator::~CMainAccelerator() {
    if (m_hAccel) DestroyAcceleratorTable(m_hAccel);
}

int CMainAccelerator::Load(const char*) { return m_hAccel ? 1 : -1; }

int CMainAccelerator::TranslateNumKey(HWND, MSG*, int) { return 0; }
