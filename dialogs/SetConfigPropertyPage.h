#pragma once
// CSetConfigPropertyPage: the template of every page of the settings sheet. The
// page paints its face in the panel colour, colours its static controls, puts
// the sheet's Cancel left of OK and owner-draws OK when it is first shown, and
// runs the page's store step (T::Store) whenever the page is left, OK included.
// A page's own table chains this one as its last entry; its WM_INITDIALOG
// handler (the show step) leaves the message unhandled so that this one runs.
#include <windows.h>
#include <commctrl.h>

#include <initializer_list>
#include <string>

#include "platform/Handles.h"
#include "platform/MessageTable.h"
#include "platform/PropertyPage.h"

// Cancel left, OK right: when OK stands left of Cancel the two rectangles are
// swapped and true is returned; otherwise nothing changes.
bool SwapOkCancelRects(RECT& ok, RECT& cancel);

// The steps of the template that do not depend on the page class.
namespace setconfig {
// Swaps the sheet's IDOK and IDCANCEL buttons when OK stands left of Cancel.
void SwapOkCancel(HWND sheet);
// Makes the sheet's OK button owner-drawn.
void MakeOkOwnerDrawn(HWND sheet);
LRESULT EraseFace(HWND page, HDC dc);
LRESULT ColorButton(HWND page, HDC dc, HWND control, HBRUSH brush);
LRESULT ColorStatic(HDC dc, HBRUSH brush);
HBRUSH MakePanelBrush();
// Page-control helpers used by the show and store steps.
bool IsChecked(HWND page, int id);
void SetCheck(HWND page, int id, bool checked);
// Checks the button `chosen` of the group and unchecks the others (none for 0).
void CheckRadio(HWND page, std::initializer_list<int> group, int chosen);
// The selected position of a list (-1 when none).
int SelectedIndex(HWND page, int id);
// A message box over the page (MB_OK with the icon given).
void ShowPageMessage(HWND page, const char* text, const char* caption, UINT icon);
// Shows a number in a page control: "%g" of a double, "%d" of an int.
void ShowDouble(HWND page, int id, double value);
void ShowInt(HWND page, int id, int value);
// The whole text of a page control (empty when it is missing).
std::string ControlText(HWND page, int id);
// A whole decimal number in lo..hi, blanks around it allowed; false for anything else.
bool ParseWholeNumber(const std::string& text, long long lo, long long hi, int& value);
// A finite decimal number, blanks around it allowed; false for anything else.
bool ParseNumber(const std::string& text, double& value);
}  // namespace setconfig

template <class T>
class CSetConfigPropertyPage : public CPropertyPageImpl<T> {
public:
    CSetConfigPropertyPage() = default;

    BEGIN_MESSAGE_TABLE(CSetConfigPropertyPage)
        MSG_ENTRY(WM_ERASEBKGND, OnEraseBkgnd)
        NOTIFY_CODE_ENTRY(PSN_KILLACTIVE, OnKillActive)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        MSG_ENTRY(WM_CTLCOLORBTN, OnCtlColorBtn)
        MSG_ENTRY(WM_CTLCOLORSTATIC, OnCtlColorStatic)
    END_MESSAGE_TABLE()

protected:
    LRESULT OnEraseBkgnd(UINT, WPARAM wParam, LPARAM, BOOL&) {
        return setconfig::EraseFace(this->m_hWnd, reinterpret_cast<HDC>(wParam));
    }
    // The store step; the page is always let go (result 0).
    LRESULT OnKillActive(int, NMHDR*, BOOL&) {
        static_cast<T*>(this)->Store();
        return 0;
    }
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
        if (!m_hBrush) m_hBrush.Attach(setconfig::MakePanelBrush());
        HWND sheet = this->GetPropertySheet();
        setconfig::SwapOkCancel(sheet);
        setconfig::MakeOkOwnerDrawn(sheet);
        return TRUE;
    }
    LRESULT OnCtlColorBtn(UINT, WPARAM wParam, LPARAM lParam, BOOL&) {
        return setconfig::ColorButton(this->m_hWnd, reinterpret_cast<HDC>(wParam),
                                      reinterpret_cast<HWND>(lParam), m_hBrush);
    }
    LRESULT OnCtlColorStatic(UINT, WPARAM wParam, LPARAM, BOOL&) {
        return setconfig::ColorStatic(reinterpret_cast<HDC>(wParam), m_hBrush);
    }

    CBrushHandle m_hBrush;  // panel colour, made at the first WM_INITDIALOG; freed with the page
};
