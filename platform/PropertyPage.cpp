/*
 * Binds a page object to the page window a property sheet creates from its record. The constructor
 * puts the object in the record's lParam, PageDialogProc moves it into the window's DWLP_USER at
 * WM_INITDIALOG and sends each later message through the page's table, and PageCallback passes the
 * sheet's page callbacks to OnPageCallback.
 */
#include "platform/PropertyPage.h"

#include "platform/Window.h"

CPropertyPageWindow::CPropertyPageWindow(UINT templateId) {
    ZeroMemory(&m_psp, sizeof m_psp);
    m_psp.dwSize = sizeof m_psp;
    m_psp.dwFlags = PSP_USECALLBACK;
    m_psp.hInstance = GetWindowModuleInstance();
    m_psp.pszTemplate = MAKEINTRESOURCEA(templateId);
    m_psp.pfnDlgProc = PageDialogProc;
    m_psp.pfnCallback = PageCallback;
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
}

CPropertyPageWindow::~CPropertyPageWindow() {
    if (m_hWnd && ::IsWindow(m_hWnd)) SetWindowLongPtrA(m_hWnd, DWLP_USER, 0);
}

BOOL CPropertyPageWindow::ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&) { return FALSE; }

UINT CALLBACK CPropertyPageWindow::PageCallback(HWND, UINT msg, PROPSHEETPAGEA* page) {
    // With no object in the record the answer is 1, so the page is still created.
    auto* self = page ? reinterpret_cast<CPropertyPageWindow*>(page->lParam) : nullptr;
    return self ? self->OnPageCallback(msg) : 1;
}

INT_PTR CALLBACK CPropertyPageWindow::PageDialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_INITDIALOG) {
        // The sheet passes its own copy of the page record; lParam still names the object.
        auto* record = reinterpret_cast<PROPSHEETPAGEA*>(lParam);
        auto* self = record ? reinterpret_cast<CPropertyPageWindow*>(record->lParam) : nullptr;
        if (!self) return FALSE;
        self->m_hWnd = hWnd;
        SetWindowLongPtrA(hWnd, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<CPropertyPageWindow*>(GetWindowLongPtrA(hWnd, DWLP_USER));
    if (!self) return FALSE;
    LRESULT result = 0;
    BOOL handled = self->ProcessWindowMessage(hWnd, uMsg, wParam, lParam, result);
    // The handler runs first, then the binding is dropped, so no later message reaches the object.
    if (uMsg == WM_NCDESTROY) {
        SetWindowLongPtrA(hWnd, DWLP_USER, 0);
        self->m_hWnd = nullptr;
        return FALSE;
    }
    // An unhandled WM_INITDIALOG answers TRUE, which lets the dialog manager set the default
    // focus.
    if (!handled) return uMsg == WM_INITDIALOG ? TRUE : FALSE;
    return AnswerDialogMessage(hWnd, uMsg, result);
}
