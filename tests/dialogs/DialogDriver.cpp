#include "common/TestCommon.h"

#include "DialogDriver.h"

#include <cstring>

namespace dlgtest {

namespace {

DialogDriver* s_driver = nullptr;

BOOL CALLBACK FindTop(HWND hWnd, LPARAM lParam) {
    char cls[16] = {};
    GetClassNameA(hWnd, cls, sizeof cls);
    if (std::strcmp(cls, "#32770") == 0 && IsWindowVisible(hWnd) && IsWindowEnabled(hWnd)) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

HWND EditOf(HWND control) {
    char cls[32] = {};
    GetClassNameA(control, cls, sizeof cls);
    if (lstrcmpiA(cls, "ComboBox") != 0) return control;
    COMBOBOXINFO info = {sizeof info};
    if (GetComboBoxInfo(control, &info) && info.hwndItem) return info.hwndItem;
    return control;
}

}  // namespace

HWND TopDialog() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindTop, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string ItemText(HWND dlg, int id) {
    char text[1024] = {};
    if (id == 0) GetWindowTextA(dlg, text, sizeof text);
    else GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}

std::string MessageBoxText(HWND box) { return ItemText(box, 0xFFFF); }

void TypeText(HWND control, const std::string& text) {
    HWND edit = EditOf(control);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, WM_CHAR, VK_BACK, 0);
    for (unsigned char c : text) SendMessageA(edit, WM_CHAR, c, 0);
}

void ChooseComboItem(HWND dlg, int id, const std::string& text) {
    HWND combo = GetDlgItem(dlg, id);
    LRESULT index = SendMessageA(combo, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageA(combo, CB_SETCURSEL, index, 0);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

void ClickButton(HWND dlg, int id) {
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

INT_PTR DialogDriver::Run(const std::function<INT_PTR()>& show) {
    DialogDriver* previous = s_driver;
    s_driver = this;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, OnTimer);
    INT_PTR result = show();
    KillTimer(nullptr, timer);
    s_driver = previous;
    // A dialog the steps left open is a failure of the test, whatever the caller checks
    // afterwards: the cancel that freed the test is not the dialog's own answer. (Steps left
    // over are the caller's to judge: some drive a box that comes only on a refusal.)
    EXPECT_FALSE(m_timedOut) << "a dialog was left open after the last step and cancelled";
    return result;
}

void CALLBACK DialogDriver::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (s_driver) s_driver->Tick();
}

void DialogDriver::Tick() {
    HWND dlg = TopDialog();
    if (!dlg) return;
    if (m_next < m_steps.size()) {
        if (m_ready[m_next] && !m_ready[m_next](dlg)) {
            if (!m_readyEnd) m_readyEnd = GetTickCount64() + 30000;
            if (GetTickCount64() < m_readyEnd) return;
        }
        m_readyEnd = 0;
        Step& step = m_steps[m_next++];  // advance first: a step may open a nested loop
        m_idleTicks = 0;
        step(dlg);
        return;
    }
    if (++m_idleTicks > 150) {
        m_timedOut = true;
        PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    }
}

}  // namespace dlgtest
