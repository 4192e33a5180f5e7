#include "panels/ToolPanel.h"

namespace {
CToolPanel* s_toolPanel = nullptr;
}

// Interim: see the header.
CToolPanel::CToolPanel() { s_toolPanel = this; }
CToolPanel::~CToolPanel() {
    if (s_toolPanel == this) s_toolPanel = nullptr;
}

HWND GetToolPanelWnd() { return s_toolPanel ? s_toolPanel->m_hWnd : nullptr; }

void SyncSnapButtons() {}
