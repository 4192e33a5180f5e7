// Interim: see view/SnapWin.h.
#include "view/SnapWin.h"

CSnapWin g_snapWin;

namespace {

const char* const kSnapLabels[kSnapKinds] = {"", "端点", "交点", "線上", "中点", "中心"};

}  // namespace

const char* GetSnapLabelText(int kind)
{
    return kind >= 0 && kind < kSnapKinds ? kSnapLabels[kind] : nullptr;
}

int CSnapWin::Show(int kind, const POINT*)
{
    Hide();
    const char* text = GetSnapLabelText(kind);
    if (kind == 0 || !text)
        return 0;
    m_text = text;
    m_shown = 1;
    return 1;
}

void CSnapWin::Hide() { m_shown = 0; }
