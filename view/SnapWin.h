#pragma once
// The snap label: a small window beside the cursor naming the kind of point the
// last snap found, "端点" (1), "交点" (2), "線上" (3), "中点" (4) or "中心" (5).
// Interim: no window is shown yet; the label only remembers the kind it was last
// asked to show (0 after Hide).
#include <windows.h>

class CSnapWin {
public:
    // Shows the label of a kind beside the screen point (the cursor when null);
    // kind 0 only hides it. Returns 0 for kind 0.
    int Show(int kind, const POINT* screenPt);
    void Hide();
    int ShownKind() const { return m_kind; }

private:
    int m_kind = 0;
};

extern CSnapWin g_snapWin;
