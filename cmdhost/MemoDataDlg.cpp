/*
 * Shows a memo database's file name, element count and colour number in a modal dialog, and on OK
 * writes the chosen colour number back into the memo's header. RunMemoDataDlg passes a MemoDlgArgs
 * on its own stack through DialogBoxParamA. InitDialog keeps that pointer in DWLP_USER so
 * StoreSelection later reaches the same view and memo; this holds only while RunMemoDataDlg is
 * still running. The colour list is owner-drawn, and each item is added with its index as lParam.
 * List index i stands for colour number i + 1, both when the stored number is read and when it is
 * written back.
 */
#include "cmdhost/MemoDataDlg.h"

#include "core/SettingsApply.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "engine/EngineSupport.h"
#include "platform/Window.h"
#include "resources/dialogs.h"
#include "view/ViewList.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// List index chosen when the memo has no number in range, which is colour number 7.
constexpr int kDefaultSelection = 6;
// Width in pixels of the colour swatch; the number text starts 8 pixels to its right.
constexpr int kSwatchWidth = 32;

// Lives on RunMemoDataDlg's stack and arrives through WM_INITDIALOG's lParam. The dialog owns
// neither handle; memo may be null, which leaves the fields empty and makes OK store nothing.
struct MemoDlgArgs {
    HWND view;
    DrawingDb* memo;
};

void InitDialog(HWND dlg, const MemoDlgArgs* args) {
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(args));
    HWND list = GetDlgItem(dlg, IDC_MEMO_COLOR);
    for (int i = 0; i < kMemoColorCount; ++i) SendMessageA(list, CB_ADDSTRING, 0, static_cast<LPARAM>(i));
    int selection = kDefaultSelection;
    if (args && args->memo) {
        auto info = std::make_unique<PageInfo>();
        MZioGetDBInfo(info.get(), args->memo);
        const DrawingInfo& di = info->drawing;
        // The header fields are fixed-width and need not end in a NUL. Each one is therefore
        // copied into a zeroed buffer that is one byte longer.
        char file[sizeof di.fileName + 1] = {};
        memcpy(file, di.fileName, sizeof di.fileName);
        SetDlgItemTextA(dlg, IDC_MEMO_FILE, file);
        char number[sizeof di.memoNumber + 1] = {};
        memcpy(number, di.memoNumber, sizeof di.memoNumber);
        // atoi stops at the first non-digit, so the "3," that StoreSelection writes reads back as
        // 3 and selects list index 2.
        const int stored = atoi(number);
        // A number outside the list keeps the default choice.
        if (stored >= 1 && stored <= kMemoColorCount) selection = stored - 1;
        char count[32] = {};
        // The element count is formatted through long so that the format matches whatever integer
        // type MZioGetElmNum returns.
        snprintf(count, sizeof count, "%ld", static_cast<long>(MZioGetElmNum(args->memo)));
        SetDlgItemTextA(dlg, IDC_MEMO_COUNT, count);
    }
    SendMessageA(list, CB_SETCURSEL, selection, 0);
    // With the OK button owner-drawn, its WM_DRAWITEM reaches DrawDefaultColorButton in the dialog
    // procedure.
    Eslib_ChgBtnStyleOwnerDraw(GetDlgItem(dlg, IDOK), 1);
}

void DrawColorItem(const DRAWITEMSTRUCT* item) {
    // An itemID of -1 means there is no item to draw, for example when nothing is selected, so
    // nothing is painted.
    if (item->itemID == static_cast<UINT>(-1)) return;
    const int number = static_cast<int>(item->itemID) + 1;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    HDC dc = item->hDC;
    RECT rc = item->rcItem;
    HBRUSH back = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    FillRect(dc, &rc, back);
    DeleteObject(back);
    RECT swatch = {rc.left + 2, rc.top + 2, rc.left + 2 + kSwatchWidth, rc.bottom - 2};
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FillRect(dc, &swatch, frame);
    DeleteObject(frame);
    // Shrinking by one pixel leaves a one-pixel border of the window-frame colour around the
    // colour fill.
    InflateRect(&swatch, -1, -1);
    // g_colorTable is indexed by colour number (1..14), not by list index.
    HBRUSH fill = CreateSolidBrush(g_colorTable[number]);
    FillRect(dc, &swatch, fill);
    DeleteObject(fill);
    char text[16] = {};
    snprintf(text, sizeof text, "%ld", static_cast<long>(number));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWFRAME));
    RECT textRc = {rc.left + kSwatchWidth + 8, rc.top, rc.right, rc.bottom};
    DrawTextA(dc, text, -1, &textRc, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

void StoreSelection(HWND dlg) {
    const MemoDlgArgs* args = reinterpret_cast<const MemoDlgArgs*>(GetWindowLongPtrA(dlg, DWLP_USER));
    if (!args || !args->memo) return;
    const LRESULT sel = SendDlgItemMessageA(dlg, IDC_MEMO_COLOR, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL answers a negative CB_ERR when nothing is chosen; the memo is then left
    // untouched.
    if (sel < 0) return;
    // The whole header is read and written back so that only memoNumber changes.
    auto info = std::make_unique<PageInfo>();
    MZioGetDBInfo(info.get(), args->memo);
    char* number = info->drawing.memoNumber;
    memset(number, 0, sizeof info->drawing.memoNumber);
    // The field is zeroed first so the bytes after the text are NUL. For example, list index 4 is
    // stored as "5,".
    snprintf(number, sizeof info->drawing.memoNumber, "%ld,", static_cast<long>(sel + 1));
    MZioSetDBInfo(info.get(), args->memo);
    // After a change the view is flagged as modified and repainted, so the memo shows in its new
    // colour.
    if (PDBINFO* r = GetViewInfo(args->view)) r->modified = 1;
    if (args->view) InvalidateRect(args->view, nullptr, TRUE);
}

}  // namespace

INT_PTR CALLBACK MemoDataDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        InitDialog(dlg, reinterpret_cast<const MemoDlgArgs*>(lParam));
        return TRUE;
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Every colour item is 16 pixels tall; other controls keep the size the system proposed.
        if (item && item->CtlID == IDC_MEMO_COLOR) item->itemHeight = 16;
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (!item) return FALSE;
        if (item->CtlID == IDC_MEMO_COLOR) DrawColorItem(item);
        else if (item->CtlID == IDOK) DrawDefaultColorButton(item);
        else return FALSE;
        return TRUE;
    }
    case WM_ERASEBKGND:
        // A dialog procedure hands back a message result through DWLP_MSGRESULT; the returned TRUE
        // only says the message was handled.
        SetWindowLongPtrA(dlg, DWLP_MSGRESULT, Eslib_OnEraseBkgnd(dlg, wParam));
        return TRUE;
    case WM_CTLCOLORBTN:
        // For WM_CTLCOLOR* the brush handle itself is the return value, which the dialog manager
        // takes directly.
        return reinterpret_cast<INT_PTR>(Eslib_OnCtlColor(dlg, wParam, lParam, 3));
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<INT_PTR>(Eslib_OnCtlColor(dlg, wParam, lParam, 6));
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // The selection is stored before EndDialog, while the args pointer in DWLP_USER still
            // refers to a live frame.
            StoreSelection(dlg);
            EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        default:
            return FALSE;  // 2000 and the rest are not the dialog's
        }
    default:
        return FALSE;
    }
}

INT_PTR RunMemoDataDlg(HWND owner, HWND view, DrawingDb* memo) {
    // args must outlive the dialog; DialogBoxParamA runs the whole modal loop before this frame
    // ends.
    MemoDlgArgs args = {view, memo};
    return DialogBoxParamA(GetWindowModuleInstance(), IDD_MEMODATA_NAME, owner, MemoDataDlgProc,
                           reinterpret_cast<LPARAM>(&args));
}
