#pragma once
// Property sheets: a modal system property sheet (COMCTL32) whose window is
// subclassed by the sheet object from the sheet callback, so that the sheet's
// table sees its messages before the system's sheet procedure.
//
//   class CMySheet : public CPropertySheetImpl<CMySheet> {
//   public:
//       static int CALLBACK PropSheetCallback(HWND, UINT, LPARAM);  // optional
//       BEGIN_MESSAGE_TABLE(CMySheet)
//           ...
//           CHAIN_BASE_ENTRY(CPropertySheetImpl<CMySheet>)
//       END_MESSAGE_TABLE()
//   };
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "platform/PropertyPage.h"
#include "platform/Window.h"

// The part of a sheet that does not depend on the sheet class.
class CPropertySheetWindow : public CHookedWindow {
public:
    // The caption and the page shown first.
    CPropertySheetWindow(const char* title, UINT startPage, HWND parent);
    ~CPropertySheetWindow() override;

    // Adds a page (held by the caller for the sheet's life); false when the
    // system refuses it.
    bool AddPage(CPropertyPageWindow& page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    // Runs the sheet modally over the parent: the PropertySheet result (positive
    // after OK, 0 after Cancel, -1 on failure).
    INT_PTR DoModal(HWND parent);

    // The library's sheet callback: at PSCB_INITIALIZED the sheet window is bound
    // to the object whose DoModal runs on this thread.
    static int CALLBACK PropSheetCallback(HWND hWnd, UINT msg, LPARAM lParam);

    PROPSHEETHEADERA m_psh;

private:
    std::vector<HPROPSHEETPAGE> m_pages;
    bool m_ran = false;  // the pages went to a sheet (which destroys them)
};

// The template every sheet class derives from. T::PropSheetCallback, when the
// class declares one, replaces the library's callback and hands the others on.
template <class T>
class CPropertySheetImpl : public CPropertySheetWindow {
public:
    explicit CPropertySheetImpl(const char* title = nullptr, UINT startPage = 0, HWND parent = nullptr)
        : CPropertySheetWindow(title, startPage, parent) {
        m_psh.pfnCallback = T::PropSheetCallback;
    }
};
