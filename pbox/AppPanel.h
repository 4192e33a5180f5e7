#pragma once
// The application panel of the pane "作図メニュー", where parameter boxes dock.
// Interim: an empty panel; its items come with their own issue.
#include "platform/Window.h"

class CAppPanel : public CMsgWindow {
protected:
    const char* GetWndClassName() const override { return "KvAppPanel"; }
    HBRUSH GetClassBackground() const override { return reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1); }
};
