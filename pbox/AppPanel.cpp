/*
 * Handles the panel's window messages. It joins the module's message loop as filter and idle
 * handler for its lifetime, and paints its background with one solid brush of the panel colour.
 */
#include "pbox/AppPanel.h"

#include "core/SettingsApply.h"

LRESULT CAppPanel::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    if (CMessageLoop* loop = g_windowModule.GetMessageLoop()) {
        loop->AddMessageFilter(this);
        loop->AddIdleHandler(this);
    }
    m_backColor = GetPanelColor();
    // The paint, erase and static-colour handlers all use this brush, and the colour is read once,
    // at creation.
    m_brush.Attach(CreateSolidBrush(m_backColor));
    return 0;
}

LRESULT CAppPanel::OnPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    // The items paint themselves; what shows between them is the panel colour, also where the
    // window was exposed without an erase.
    CPaintDC dc(m_hWnd);
    RECT rc = dc.Info().rcPaint;
    FillRect(dc, &rc, m_brush);
    return 0;
}

LRESULT CAppPanel::OnEraseBkgnd(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    RECT rc = GetClientRect();
    FillRect(reinterpret_cast<HDC>(wParam), &rc, m_brush);
    return 1;
}

LRESULT CAppPanel::OnCtlColorStatic(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    SetBkColor(reinterpret_cast<HDC>(wParam), m_backColor);
    return reinterpret_cast<LRESULT>(m_brush.Get());
}

LRESULT CAppPanel::OnDestroy(UINT, WPARAM, LPARAM, BOOL&)
{
    // Removes the loop entries OnCreate added, so the loop keeps no pointer to a destroyed panel.
    if (CMessageLoop* loop = g_windowModule.GetMessageLoop()) {
        loop->RemoveMessageFilter(this);
        loop->RemoveIdleHandler(this);
    }
    return 0;
}
