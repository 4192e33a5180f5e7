#pragma once
// The snap label: a small popup beside the cursor that names the kind of point
// a command's snap found.
// Interim: no window is shown yet; the label only keeps its text and whether it
// would be shown.
#include <windows.h>

#include <string>

// Snap kinds with a label: 1 end point .. 5 centre; 0 shows none.
constexpr int kSnapKinds = 6;

class CSnapWin {
public:
    // Replaces any label by the one of the kind, beside the screen point (the
    // cursor when null). 1 when the label was shown; 0 for kind 0 or a kind out of range.
    int Show(int kind, const POINT* point);
    void Hide();

    BYTE m_shown = 0;
    std::string m_text;
};

// The label texts by snap kind.
const char* GetSnapLabelText(int kind);

extern CSnapWin g_snapWin;
