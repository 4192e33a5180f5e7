#pragma once
// The tool panel of the pane "基本操作": attributes, layers, snap modes and the
// coordinate read-out.
// Interim: an empty panel; its controls come with their own issue.
#include "platform/Window.h"

class CToolPanel : public CMsgWindow {
public:
    CToolPanel();
    ~CToolPanel() override;

protected:
    const char* GetWndClassName() const override { return "KvToolPanel"; }
    HBRUSH GetClassBackground() const override { return reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1); }
};

// The tool panel window, 0 before it exists.
HWND GetToolPanelWnd();
// Sets the snap toggle buttons from the snap-mode mask.
void SyncSnapButtons();

// Interim (panels/ToolPanelInterim.cpp): the read-outs and refreshes the drawing
// views ask of the tool panel, until its controls exist.
// Shows a drawing point (x, y doubles) in the coordinate read-out; 0 clears it.
LRESULT SetToolPanelCoord(const double* point);
int PostInfoEvent();
int NotifyAttrChanged();
int UpdateToolPanelInfo();
// The offset of the temporary point typed into items 333 (x) and 444 (y) of box 0
// while the temporary-point mode is on; the wait loop writes it.
struct TempPointOffset {
    double x;
    double y;
};
extern TempPointOffset g_tempPointOffset;
