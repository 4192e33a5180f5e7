// Interim: the tool panel has no read-outs yet.
#include "panels/ToolPanel.h"

#include "cmdhost/HostInterface.h"

LRESULT SetToolPanelCoord(const double*) { return 0; }

int PostInfoEvent() {
    if (g_cmdEvent.event == 0) g_cmdEvent.event = PEV_INFO;
    return 1;
}

int NotifyAttrChanged() { return PostInfoEvent(); }

int UpdateToolPanelInfo() { return 1; }

TempPointOffset g_tempPointOffset = {0.0, 0.0};
