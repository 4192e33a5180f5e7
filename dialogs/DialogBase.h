#pragma once
// CDialogBase: the common look of every modal dialog of the program. The face and
// the static controls take the panel colour of the settings, the buttons IDOK and
// 1000 are drawn by the shared colour-button painters, and the dialog opens centred
// on its owner. A dialog's own table chains this one as its last entry:
//
//   BEGIN_MESSAGE_TABLE(CMyDlg)
//       MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
//       CHAIN_BASE_ENTRY(CDialogBase<CMyDlg>)
//   END_MESSAGE_TABLE()
#include <windows.h>

#include <string>

#include "platform/MessageTable.h"
#include "platform/Window.h"

// Centres the dialog on its owner, or on the work area of its monitor when it has no
// visible owner; the dialog stays inside that work area.
void CenterOnOwner(HWND hWnd);
// Fills the window's client rectangle, one pixel wider and higher, with the panel
// colour (null pen, a temporary brush).
void FillPanelFace(HWND hWnd, HDC dc);

// The part of the base that does not depend on the dialog class.
class CDialogBaseCore : public CDialogWindow {
public:
    explicit CDialogBaseCore(UINT templateId) : CDialogWindow(templateId) {}
    ~CDialogBaseCore() override;

    BEGIN_MESSAGE_TABLE(CDialogBaseCore)
        MSG_ENTRY(WM_ERASEBKGND, OnEraseBkgnd)
        MSG_ENTRY(WM_DRAWITEM, OnDrawItem)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        MSG_ENTRY(WM_CTLCOLORBTN, OnCtlColorBtn)
        MSG_ENTRY(WM_CTLCOLORSTATIC, OnCtlColorStatic)
    END_MESSAGE_TABLE()

    // Ends the dialog with the command id as its result.
    LRESULT OnCloseCmd(WORD code, WORD id, HWND ctrl, BOOL& handled);
    // The whole text of a dialog item (empty when the item is missing); its length.
    int GetDlgItemText(int id, std::string& text) const;

protected:
    LRESULT OnEraseBkgnd(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnDrawItem(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnCtlColorBtn(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnCtlColorStatic(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);

    HBRUSH m_hBkBrush = nullptr;  // panel colour; made at WM_INITDIALOG when still empty
    int m_bCenter = 1;            // 1: centre on the owner at WM_INITDIALOG
    BOOL m_bHandled = TRUE;       // the caller's handled word, kept across the chained table
};

// The template every dialog class derives from: class CMyDlg : public CDialogBase<CMyDlg>.
template <class T>
class CDialogBase : public CDialogBaseCore {
public:
    explicit CDialogBase(UINT templateId) : CDialogBaseCore(templateId) {}

    // Chains the base table while keeping the caller's handled word.
    BOOL ProcessWindowMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override {
        BOOL saved = m_bHandled;
        BOOL done = CDialogBaseCore::ProcessWindowMessage(hWnd, msg, wParam, lParam, result);
        m_bHandled = saved;
        return done;
    }
};
