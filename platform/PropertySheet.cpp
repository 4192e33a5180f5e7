/*
 * Runs a modal property sheet over page handles made one at a time by AddPage. DoModal puts the
 * object in a thread-local pointer before PropertySheetA. The sheet callback takes it at
 * PSCB_INITIALIZED and subclasses the sheet window, and DoModal unsubclasses the window once the
 * sheet returns.
 */
#include "platform/PropertySheet.h"

namespace {

// The sheet whose DoModal runs on this thread, bound at PSCB_INITIALIZED.
thread_local CPropertySheetWindow* t_creatingSheet = nullptr;

}  // namespace

CPropertySheetWindow::CPropertySheetWindow(const char* title, UINT startPage, HWND parent) {
    ZeroMemory(&m_psh, sizeof m_psh);
    m_psh.dwSize = sizeof m_psh;
    m_psh.dwFlags = PSH_USECALLBACK;
    m_psh.hwndParent = parent;
    m_psh.hInstance = GetWindowModuleInstance();
    m_psh.pszCaption = title;
    m_psh.nStartPage = startPage;
    m_psh.pfnCallback = PropSheetCallback;
}

CPropertySheetWindow::~CPropertySheetWindow() {
    // Pages never handed to a sheet are the object's to destroy.
    if (!m_ran)
        for (HPROPSHEETPAGE page : m_pages) DestroyPropertySheetPage(page);
}

bool CPropertySheetWindow::AddPage(CPropertyPageWindow& page) {
    HPROPSHEETPAGE handle = CreatePropertySheetPageA(&page.m_psp);
    if (!handle) return false;
    m_pages.push_back(handle);
    return true;
}

INT_PTR CPropertySheetWindow::DoModal(HWND parent) {
    // A sheet runs only once, because after the first run the system owns the page handles; a
    // bound window or an empty page list also gives -1.
    if (m_hWnd || m_ran || m_pages.empty()) return -1;
    m_psh.dwFlags &= ~(PSH_MODELESS | PSH_PROPSHEETPAGE);
    m_psh.hwndParent = parent;
    m_psh.nPages = static_cast<UINT>(m_pages.size());
    m_psh.phpage = m_pages.data();
    // A start page past the end, such as 5 with three pages, falls back to page 0.
    if (m_psh.nStartPage >= m_psh.nPages) m_psh.nStartPage = 0;
    CPropertySheetWindow* previous = t_creatingSheet;
    t_creatingSheet = this;
    m_ran = true;
    INT_PTR result = PropertySheetA(&m_psh);
    t_creatingSheet = previous;
    if (m_hWnd) UnsubclassWindow();
    return result;
}

int CALLBACK CPropertySheetWindow::PropSheetCallback(HWND hWnd, UINT msg, LPARAM) {
    if (msg == PSCB_INITIALIZED && t_creatingSheet) {
        CPropertySheetWindow* self = t_creatingSheet;
        t_creatingSheet = nullptr;
        self->SubclassWindow(hWnd);
    }
    return 0;
}
