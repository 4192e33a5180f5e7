#pragma once
// Interim: the tool panel services the drawing views call, until the tool panel
// exists; without a panel window they do nothing.
#include <windows.h>

HWND GetToolPanelWnd();
// Shows a drawing point (x, y doubles) in the coordinate read-out; 0 clears it.
LRESULT SetToolPanelCoord(const double* point);
int PostInfoEvent();
int NotifyAttrChanged();
int UpdateToolPanelInfo();
