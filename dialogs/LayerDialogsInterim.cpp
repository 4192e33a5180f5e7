/*
 * Gives the layer dialogs fixed results: both modal runs return IDCANCEL without showing a window,
 * Create makes no window and the refresh does nothing.
 */
#include "dialogs/LayerDialogs.h"

// Interim: see the header.
INT_PTR CLayerManagerDlg::DoModal(HWND) { return IDCANCEL; }
INT_PTR CAddLayerDlg::DoModal(HWND) { return IDCANCEL; }
HWND CLayerSetCurrDlg::Create(HWND) { return nullptr; }
void CLayerSetCurrDlg::RefreshList() {}
BOOL CLayerSetCurrDlg::DestroyWindow() {
    if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    return TRUE;
}
