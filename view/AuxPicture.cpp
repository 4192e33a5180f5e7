/*
 * Keeps a list of every live CAuxPicture so that TakeViewsDirty can mark all of them stale at once
 * and then clear g_viewsDirty. Paint checks that flag first, so a change reaches each picture on
 * its next paint, hidden or not. Each picture owns one GDI bitmap, which is rebuilt at the current
 * client size only when it is stale or missing, then copied to the window.
 */
#include "view/AuxPicture.h"

#include <algorithm>
#include <vector>

#include "core/FrameFlags.h"
#include "core/SysParam.h"

namespace {
// A function-local static exists before the first picture registers, whatever the order of static
// initialisation.
std::vector<CAuxPicture*>& Pictures() {
    static std::vector<CAuxPicture*> list;
    return list;
}
}  // namespace

CAuxPicture::CAuxPicture() { Pictures().push_back(this); }

CAuxPicture::~CAuxPicture() {
    Free();
    auto& list = Pictures();
    // Erase-remove takes this pointer out, so TakeViewsDirty no longer reaches a destroyed
    // picture.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void CAuxPicture::Free() {
    if (m_bitmap) DeleteObject(m_bitmap);
    m_bitmap = nullptr;
}

bool CAuxPicture::Paint(HWND window, const std::function<void(HDC, int, int)>& draw) {
    if (g_viewsDirty) TakeViewsDirty();
    RECT rc = {};
    GetClientRect(window, &rc);
    if (rc.right <= 0 || rc.bottom <= 0) return false;
    HDC dc = GetDC(window);
    if (!dc) return false;
    HDC mem = CreateCompatibleDC(dc);
    bool shown = false;
    if (mem) {
        // A stale bitmap is freed rather than drawn over, so a resized client gets a bitmap of its
        // new size.
        if (m_stale) Free();
        if (!m_bitmap) {
            m_bitmap = CreateCompatibleBitmap(dc, rc.right, rc.bottom);
            if (m_bitmap) {
                HGDIOBJ old = SelectObject(mem, m_bitmap);
                HBRUSH brush = CreateSolidBrush(AuxBackgroundColor());
                FillRect(mem, &rc, brush);
                DeleteObject(brush);
                draw(mem, rc.right, rc.bottom);
                SelectObject(mem, old);
                // Cleared only when a bitmap was made; if creation fails, the picture stays stale
                // and the next paint tries again.
                m_stale = false;
            }
        }
        if (m_bitmap) {
            HGDIOBJ old = SelectObject(mem, m_bitmap);
            BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
            SelectObject(mem, old);
            shown = true;
        }
        DeleteDC(mem);
    }
    ReleaseDC(window, dc);
    return shown;
}

void TakeViewsDirty() {
    for (CAuxPicture* p : Pictures()) p->MarkStale();
    g_viewsDirty = 0;
}

COLORREF AuxBackgroundColor() {
    switch (g_sysParam.bBkColor) {
    case 1: return RGB(255, 255, 255);
    case 2: return g_sysParam.COLOR_SYS_BK;
    default: return RGB(0, 0, 0);
    }
}
