/*
 * Declares the modal version dialog built from dialog template 100. Its message table routes
 * WM_INITDIALOG to a handler that centres the dialog over its owner. Both OK and Cancel go to one
 * handler, which ends the dialog with the button's id as its result.
 */
#pragma once
// The version dialog (dialog 100, "バージョン情報"): OK ends it with 1, Cancel with 2.
#include "platform/Window.h"

constexpr UINT IDD_ABOUTBOX = 100;

class CAboutDlg : public CDialogWindow {
public:
    CAboutDlg() : CDialogWindow(IDD_ABOUTBOX) {}

    BEGIN_MESSAGE_TABLE(CAboutDlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        CMD_ENTRY(IDOK, OnCloseCmd)
        CMD_ENTRY(IDCANCEL, OnCloseCmd)
    END_MESSAGE_TABLE()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
        // Centred on its owner.
        HWND owner = GetWindow(m_hWnd, GW_OWNER);
        RECT rcOwner, rc;
        if (owner && GetWindowRect(owner, &rcOwner) && GetWindowRect(m_hWnd, &rc)) {
            // For example, an owner 1000 wide at left 0 and a dialog 400 wide give x = 300.
            int x = rcOwner.left + ((rcOwner.right - rcOwner.left) - (rc.right - rc.left)) / 2;
            int y = rcOwner.top + ((rcOwner.bottom - rcOwner.top) - (rc.bottom - rc.top)) / 2;
            SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return TRUE;
    }
    LRESULT OnCloseCmd(WORD, WORD id, HWND, BOOL&) {
        EndDialog(id);
        return 0;
    }
};
