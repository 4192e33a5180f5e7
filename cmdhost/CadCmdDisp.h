#pragma once
// The display commands (zoom, pan, redraw of the active view).
// Interim: an empty object; the display commands come with their own issue.
class CCadCmdDisp {
public:
    CCadCmdDisp() = default;
    ~CCadCmdDisp() = default;
};

// Pans the active view so that the cursor point becomes its centre; 1, or 0
// without a view record.
// Interim: the display commands are not built yet; nothing is panned (0).
int PanView(int unused);
