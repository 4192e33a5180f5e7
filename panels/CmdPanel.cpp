/*
 * Handles the panel window's messages around one CCmdPanelSet. The set is loaded and built on
 * WM_CREATE and laid out again on resize and on a page change. It is told which commands are
 * running and whether tooltips show, and button clicks are forwarded to the main window. The
 * handlers check for a null set, which is what a failed load leaves.
 */
#include "panels/CmdPanel.h"

#include "core/CadSystem.h"
#include "core/SettingsApply.h"
#include "view/ViewList.h"

CCmdPanel::~CCmdPanel() = default;

void CCmdPanel::SetCurrPage(int index) {
    m_currPage = index;
    if (m_set) m_set->SetCurrPage(index);
}

int CCmdPanel::GetCurrPage() const { return m_set ? m_set->GetCurrPage() : m_currPage; }

LRESULT CCmdPanel::OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
    auto set = std::make_unique<CCmdPanelSet>(m_currPage);
    // A failed load leaves m_set null, so later handlers do nothing, and GetCurrPage answers from
    // m_currPage.
    if (set->Load() != 0) return 0;  // an empty panel
    m_set = std::move(set);
    m_set->Build(m_hWnd, m_layoutMode);
    m_set->Layout();
    return 0;
}

LRESULT CCmdPanel::OnComboCommand(WORD code, WORD, HWND, BOOL& handled) {
    if (code == CBN_SELCHANGE) {
        if (m_set) {
            m_set->SelectPage();
            m_set->Layout();
        }
    } else if (code != CBN_SELENDCANCEL) {
        handled = FALSE;
        return 0;
    }
    ::SetFocus(m_hWnd);
    // Both a chosen page and a cancelled drop-down give focus back to the panel. Command 110 is
    // posted, so OnFocusView moves focus on to the active view only after this notification has
    // been handled.
    PostMessage(WM_COMMAND, 110, 0);
    return 0;
}

LRESULT CCmdPanel::OnToolTipSwitch(WORD code, WORD, HWND, BOOL&) {
    if (m_set) m_set->ActivateToolTips(code != 0);
    return 0;
}

// Only a sent command 101 gets this result back: the set's address as the LRESULT, or null when
// there is no set.
LRESULT CCmdPanel::OnGetPanelSet(WORD, WORD, HWND, BOOL&) { return reinterpret_cast<LRESULT>(m_set.get()); }

LRESULT CCmdPanel::OnFocusView(WORD, WORD, HWND, BOOL&) {
    if (HWND view = GetActiveView()) ::SetFocus(view);
    return 0;
}

LRESULT CCmdPanel::OnSize(UINT, WPARAM wParam, LPARAM, BOOL&) {
    if (wParam != SIZE_MINIMIZED && m_set) m_set->Layout();
    return 0;
}

LRESULT CCmdPanel::OnPanelButton(UINT, WPARAM wParam, LPARAM, BOOL&) {
    if (HWND main = GetMainWnd()) ::PostMessageA(main, WM_COMMAND, wParam, 0);
    return 0;
}

LRESULT CCmdPanel::OnCmdState(UINT, WPARAM wParam, LPARAM lParam, BOOL&) {
    // Returns -1 when there is no set to mark.
    if (!m_set) return -1;
    m_set->MarkCommand(static_cast<int>(wParam), lParam != 0);
    return 0;
}

LRESULT CCmdPanel::OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
    PAINTSTRUCT ps;
    BeginPaint(m_hWnd, &ps);
    EndPaint(m_hWnd, &ps);
    return 0;
}

// The brush is made again only when the panel colour differs from the last one; because
// m_brushColor starts as CLR_INVALID, the first call always creates it.
HBRUSH CCmdPanel::PanelBrush() {
    const COLORREF color = GetPanelColor();
    if (!m_brush.IsValid() || color != m_brushColor) {
        m_brush.Attach(CreateSolidBrush(color));
        m_brushColor = color;
    }
    return m_brush.Get();
}

LRESULT CCmdPanel::OnEraseBkgnd(UINT, WPARAM wParam, LPARAM, BOOL&) {
    RECT rc = GetClientRect();
    FillRect(reinterpret_cast<HDC>(wParam), &rc, PanelBrush());
    return 1;
}

LRESULT CCmdPanel::OnCtlColor(UINT, WPARAM, LPARAM, BOOL&) { return reinterpret_cast<LRESULT>(PanelBrush()); }
