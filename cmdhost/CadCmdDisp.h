#pragma once
// The display commands (zoom, pan, redraw of the active view).
// Interim: an empty object; the display commands come with their own issue.
class CCadCmdDisp {
public:
    CCadCmdDisp() = default;
    ~CCadCmdDisp() = default;
};
