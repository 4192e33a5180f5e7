/*
 * Implements the start dialog on top of the drawing information dialog in create mode. It adds a
 * start picture and an owner-drawn open button, then lets the base class fill and check the
 * drawing fields. RunCreateOpenZumenDlg builds and shows a fresh dialog in a loop until the result
 * is OK, cancel or the open result.
 */
#include "dialogs/CreateOpenZumenDlg.h"

#include <string>

#include "core/SettingsFolders.h"
#include "engine/EngineSupport.h"

CCreateOpenZumenDlg::CCreateOpenZumenDlg(DrawingInfo* info)
    : CCreateZumenDlg(IDD_CREATE_OPEN_ZUMEN, info, kCreateMode, true) {}

CCreateOpenZumenDlg::~CCreateOpenZumenDlg() {
    // The bitmap loaded in OnInitDialog belongs to this object and is deleted here, when the
    // object is destroyed.
    if (m_startBitmap) DeleteObject(m_startBitmap);
}

LRESULT CCreateOpenZumenDlg::OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    m_picture = GetDlgItem(m_hWnd, IDC_START_PICTURE);
    m_openButton = GetDlgItem(m_hWnd, IDC_START_OPEN);
    std::string path = GetExeDir();
    // Adds a separator only when the directory lacks one, so dir becomes dir\start.bmp.
    if (!path.empty() && path.back() != '\\') path += '\\';
    path += "start.bmp";
    m_startBitmap = static_cast<HBITMAP>(
        LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    // If start.bmp is missing or fails to load, the picture simply stays empty.
    if (m_startBitmap && m_picture)
        SendMessageA(m_picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_startBitmap));
    if (m_openButton) {
        LONG_PTR style = GetWindowLongPtrA(m_openButton, GWL_STYLE);
        // The button is made owner-drawn at run time so that its WM_DRAWITEM reaches OnDrawItem.
        SetWindowLongPtrA(m_openButton, GWL_STYLE, style | BS_OWNERDRAW);
    }
    // The base init runs last. In create mode it loads the stored defaults and fills every list.
    return CCreateZumenDlg::OnInitDialog(msg, wParam, lParam, handled);
}

LRESULT CCreateOpenZumenDlg::OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    // Other owner-drawn controls are passed on down the message chain.
    if (item->CtlID != IDC_START_OPEN) {
        handled = FALSE;
        return 0;
    }
    TqCadApi_ColorBtn_DrawItem(item, RGB(0, 0, 0), RGB(255, 255, 255), RGB(0x7D, 0x7D, 0x7D));
    return TRUE;
}

LRESULT CCreateOpenZumenDlg::OnOpen(WORD code, WORD, HWND, BOOL& handled) {
    if (code != BN_CLICKED) {
        handled = FALSE;
        return 0;
    }
    EndDialog(kOpenResult);
    return 0;
}

int RunCreateOpenZumenDlg(DrawingInfo* info, HWND owner) {
    if (!info) return -1;
    for (;;) {
        CCreateOpenZumenDlg dlg(info);
        INT_PTR result = dlg.DoModal(owner);
        // Any other positive result loops and shows a new dialog on the same record.
        if (result == IDOK || result == IDCANCEL || result == CCreateOpenZumenDlg::kOpenResult)
            return static_cast<int>(result);
        // -1 or 0: the dialog could not be created; showing it again would fail again.
        if (result <= 0) return -1;
    }
}
