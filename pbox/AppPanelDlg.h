#pragma once
// The floating form of a parameter box: a borderless child of the main window laid over the
// top left corner of the drawing area, holding the box's item windows.
// Interim: a plain child window; the dialog resource, the end-command menu and dragging come
// with the box display.
#include "platform/Window.h"

class CAppPanelDlg : public CMsgWindow {
public:
    // Creates the (hidden) form with the main window as parent; null on failure.
    HWND Create(HWND parent);

protected:
    const char* GetWndClassName() const override { return "KvAppPanelDlg"; }
    HBRUSH GetClassBackground() const override { return reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1); }
};
