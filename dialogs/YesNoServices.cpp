/*
 * Serves the command modules' yes/no requests. AskYesNo runs the plain "YesNo0" dialog through
 * YesNoAnswerDlgProc, handing it the request through the file-wide s_yesNo0. AskYesNoCancel runs
 * RunYesNoDlg instead. Both show the prompt in the status bar first and put the cursor back where
 * it was once the question is answered.
 */
#include "dialogs/YesNoServices.h"

#include <cstring>

#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/SettingsApply.h"
#include "core/SysParam.h"
#include "dialogs/YesNoDlg.h"
#include "engine/EngineSupport.h"
#include "platform/Window.h"
#include "view/MonitorRects.h"

namespace {

enum { kModeYesNo = 0, kModeYesNoCancel = 1 };

// State of the plain question; it stays until the next question.
struct YesNo0State {
    // Cursor point of the last question opened at the cursor, taken before the 100-pixel shift.
    POINT remembered = {0, 0};
    // Set only while AskYesNo's dialog runs.
    const CmdRequest* request = nullptr;
    // Last set by AskYesNo or AskYesNoCancel; read by AnswerOf.
    int mode = kModeYesNo;
};
YesNo0State s_yesNo0;

void ShowPrompt(const CmdRequest* request) {
    HWND status = GetStatusBarWnd();
    // The prompt in nArg2 goes to the status bar with WM_USER and wParam 2.
    if (status) SendMessageA(status, WM_USER, 2, static_cast<LPARAM>(request->nArg2));
}

void OnInitYesNo0(HWND hDlg) {
    POINT pt = {0, 0};
    // nArg1 == 1 reopens at the previous question's point; otherwise the current cursor is taken
    // and remembered.
    if (s_yesNo0.request && s_yesNo0.request->nArg1 == 1) {
        pt = s_yesNo0.remembered;
    } else {
        GetCursorPos(&pt);
        s_yesNo0.remembered = pt;
    }
    pt.y -= 100;
    if (pt.y < 0) pt.y = 0;
    int right = 0, bottom = 0;
    GetMonitorExtentAt(pt.x, pt.y, &right, &bottom);
    // Near the right edge the dialog goes 150 pixels left, else 50 right; a shifted y under 210 is
    // pushed down by 150 or 100. E.g. cursor (300, 150): y becomes 50, x 350, then y 150.
    if (pt.x > right - 150) {
        pt.x -= 150;
        if (pt.y < 210) pt.y += 150;
    } else {
        pt.x += 50;
        if (pt.y < 210) pt.y += 100;
    }
    SetWindowPos(hDlg, nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT yes;
    if (HWND button = GetDlgItem(hDlg, IDC_YESNO0_YES)) {
        GetWindowRect(button, &yes);
        // The cursor is centred on the Yes button.
        SetCursorPos((yes.left + yes.right) / 2, (yes.top + yes.bottom) / 2);
    }
    if (g_sysParam.LANGUAGE) {
        char text[16] = {};
        // Replaced only when the button still holds the other label.
        if (GetDlgItemTextA(hDlg, 110, text, sizeof text) && std::strcmp(text, "ｷｬﾝｾﾙ") == 0)
            SetDlgItemTextA(hDlg, 110, "Cancel");
    }
    if (g_sysParam.YESNOMSG[0] != '\0') SetWindowTextA(hDlg, g_sysParam.YESNOMSG);
    Eslib_ChgBtnStyleOwnerDraw(hDlg, 1);
}

// The answer of a control id, 0 for an id that answers nothing.
int AnswerOf(int id) {
    switch (id) {
    case IDC_YESNO0_YES: return YESNO_ANSWER_YES;
    case IDC_YESNO0_NO:  return YESNO_ANSWER_NO_COMPACT;
    case 110:            return YESNO_ANSWER_CANCEL;
    case IDCANCEL:       return YESNO_ANSWER_CANCEL;  // Esc and the close box always dismiss
    default:             break;
    }
    // Ids 101, 103 and 111 answer only when YNCMSG is set; 101 gives No while the mode is
    // kModeYesNoCancel, Yes otherwise.
    if (!g_sysParam.YNCMSG) return 0;
    switch (id) {
    case 101: return s_yesNo0.mode == kModeYesNoCancel ? YESNO_ANSWER_NO_COMPACT : YESNO_ANSWER_YES;
    case 103: return YESNO_ANSWER_NO_COMPACT;
    case 111: return YESNO_ANSWER_CANCEL;
    default:  return 0;
    }
}

HWND OwnerOf(HWND hWnd) { return hWnd ? hWnd : GetMainWnd(); }

}  // namespace

INT_PTR CALLBACK YesNoAnswerDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        OnInitYesNo0(hDlg);
        return FALSE;
    case WM_COMMAND: {
        int answer = AnswerOf(Eslib_wParamToCtrlID(wParam));
        // An answer of 0 leaves the dialog open; the command counts as handled either way.
        if (answer) EndDialog(hDlg, answer);
        return TRUE;
    }
    case WM_DRAWITEM:
        if (wParam == IDOK) {
            DrawDefaultColorButton(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        return FALSE;
    case WM_ERASEBKGND:
        // A dialog procedure returns a message result through DWLP_MSGRESULT.
        SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, Eslib_OnEraseBkgnd(hDlg, wParam));
        return TRUE;
    case WM_CTLCOLORBTN:
        return reinterpret_cast<INT_PTR>(Eslib_OnCtlColor(hDlg, wParam, lParam, 3));
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<INT_PTR>(Eslib_OnCtlColor(hDlg, wParam, lParam, 6));
    default:
        return FALSE;
    }
}

LRESULT AskYesNo(HWND hWnd, WPARAM, LPARAM lParam) {
    auto* request = reinterpret_cast<const CmdRequest*>(lParam);
    if (!request) return 0;
    ShowPrompt(request);
    s_yesNo0.request = request;
    s_yesNo0.mode = kModeYesNo;
    POINT saved = {0, 0};
    GetCursorPos(&saved);
    INT_PTR answer = DialogBoxParamA(GetWindowModuleInstance(), IDD_YESNO0_NAME, OwnerOf(hWnd),
                                     YesNoAnswerDlgProc, 0);
    // The cursor, moved onto Yes by the dialog, goes back to where it was.
    SetCursorPos(saved.x, saved.y);
    s_yesNo0.request = nullptr;
    // Only a Yes lets the command go ahead: No, Cancel and a question that could
    // not be shown all answer 0.
    return answer == YESNO_ANSWER_YES ? 1 : 0;
}

LRESULT AskYesNoCancel(HWND, WPARAM, LPARAM lParam) {
    auto* request = reinterpret_cast<const CmdRequest*>(lParam);
    if (!request) return 0;
    ShowPrompt(request);
    s_yesNo0.mode = kModeYesNoCancel;
    POINT saved = {0, 0};
    GetCursorPos(&saved);
    // nArg1 is the valid word and the start position is the cursor; the place RunYesNoDlg writes
    // back is dropped with these locals.
    int valid = static_cast<int>(request->nArg1);
    POINT pos = saved;
    int answer = RunYesNoDlg(&valid, &pos, nullptr);
    SetCursorPos(saved.x, saved.y);
    if (answer == YESNO_ANSWER_YES) return 1;
    if (answer == YESNO_ANSWER_CANCEL) return 2;
    return 0;
}
