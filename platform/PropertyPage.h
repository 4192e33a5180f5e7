#pragma once
// Property pages: a dialog object bound to one page of a system property sheet
// (COMCTL32). The page record (m_psp) carries the object; the page window is
// bound to it at WM_INITDIALOG and its table answers like a dialog procedure,
// notifications included (their result goes to DWLP_MSGRESULT).
//
//   class CMyPage : public CPropertyPageImpl<CMyPage> {
//   public:
//       enum { IDD = 205 };
//       BEGIN_MESSAGE_TABLE(CMyPage)
//           MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
//           NOTIFY_CODE_ENTRY(PSN_KILLACTIVE, OnKillActive)
//       END_MESSAGE_TABLE()
//   };
#include <windows.h>
#include <commctrl.h>

#include "platform/MessageTable.h"

// The part of a page that does not depend on the page class.
class CPropertyPageWindow {
public:
    explicit CPropertyPageWindow(UINT templateId);
    virtual ~CPropertyPageWindow();
    CPropertyPageWindow(const CPropertyPageWindow&) = delete;
    CPropertyPageWindow& operator=(const CPropertyPageWindow&) = delete;

    // The page's table; the base handles nothing.
    virtual BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                      LRESULT& lResult);

    // The page record handed to CreatePropertySheetPage: the template, the page
    // callback flag and this object in lParam.
    PROPSHEETPAGEA m_psp;
    HWND m_hWnd = nullptr;  // the page window while it exists
    operator HWND() const { return m_hWnd; }

    // The sheet window the page sits in.
    HWND GetPropertySheet() const { return m_hWnd ? ::GetParent(m_hWnd) : nullptr; }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }

protected:
    // The page's callback (PSPCB_ADDREF, PSPCB_CREATE, PSPCB_RELEASE): 1 lets the
    // page be created.
    virtual UINT OnPageCallback(UINT msg) { return (void)msg, 1; }

private:
    static INT_PTR CALLBACK PageDialogProc(HWND, UINT, WPARAM, LPARAM);
    static UINT CALLBACK PageCallback(HWND, UINT, PROPSHEETPAGEA*);
};

// The template every page class derives from; the page's template id is T::IDD
// unless given.
template <class T>
class CPropertyPageImpl : public CPropertyPageWindow {
public:
    CPropertyPageImpl() : CPropertyPageWindow(T::IDD) {}
    explicit CPropertyPageImpl(UINT templateId) : CPropertyPageWindow(templateId) {}
};
