// Interim: see view/SnapWin.h.
#include "view/SnapWin.h"

CSnapWin g_snapWin;

int CSnapWin::Show(int kind, const POINT*)
{
    // Kinds outside 1 to 5 become 0, for which Show returns 0.
    m_kind = kind >= 1 && kind <= 5 ? kind : 0;
    return m_kind != 0;
}

void CSnapWin::Hide() { m_kind = 0; }
