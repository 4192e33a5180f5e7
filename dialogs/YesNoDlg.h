#pragma once
// The yes/no questions that open next to the mouse cursor: the three-button form
// CYesNoCanDlg and the compact form CYesNoDlg with one answer button (left click
// Yes, right click No) and a cancel button. The setting "YNCMSG" chooses the form.
#include <windows.h>

#include <string>

#include "dialogs/DialogBase.h"
#include "dialogs/YesNoButton.h"
#include "dialogs/YesNoButtonPaint.h"
#include "platform/Handles.h"
#include "resources/dialogs.h"

// Answers of the questions.
constexpr int YESNO_ANSWER_YES = 6;
constexpr int YESNO_ANSWER_CANCEL = 2;
constexpr int YESNO_ANSWER_NO_COMPACT = 7;     // compact form, right click
constexpr int YESNO_ANSWER_NO_BUTTONS = 1001;  // three-button form, No button

struct IconTraits {
    static HICON Invalid() { return nullptr; }
    static void Close(HICON h) { DestroyIcon(h); }
};
using CIconHandle = CHandleOwner<HICON, IconTraits>;

// The icon of the yes/no questions in the given size, made from the icon-file bytes of
// resource 247; the caller destroys it.
HICON LoadYesNoIcon(int size);

// The large and the small window icon of a question (resource 247).
struct YesNoIcons {
    CIconHandle big;
    CIconHandle little;
    void Apply(HWND dlg);
};

// Place shared by both forms: near the cursor, or at the remembered position.
struct YesNoPlace {
    int valid = 0;     // 1: x, y hold the remembered screen position
    POINT pos = {0, 0};
};

class CYesNoCanDlg : public CDialogBase<CYesNoCanDlg> {
public:
    CYesNoCanDlg(const YesNoPlace& place, const char* caption);
    ~CYesNoCanDlg() override;

    const YesNoPlace& Place() const { return m_place; }

    BEGIN_MESSAGE_TABLE(CYesNoCanDlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        MSG_ENTRY(WM_DRAWITEM, OnDrawItem)
        MSG_ENTRY(WM_CTLCOLORBTN, OnCtlColorBtn)
        CMD_ENTRY(IDC_YNC_YES, OnAnswer)
        CMD_ENTRY(IDC_YNC_NO, OnAnswer)
        CMD_ENTRY(IDC_YNC_CANCEL, OnAnswer)
        MSG_ENTRY(WM_DESTROY, OnDestroy)
        CHAIN_BASE_ENTRY(CDialogBase<CYesNoCanDlg>)
    END_MESSAGE_TABLE()

private:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnDrawItem(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnCtlColorBtn(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnAnswer(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnDestroy(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    void DeleteFonts();

    YesNoPlace m_place;
    std::string m_caption;
    YesNoIcons m_icons;
    CYesNoButtonPaint m_paint[3];  // Yes, No, Cancel
    CFontHandle m_fonts[3];
};

class CYesNoDlg : public CDialogBase<CYesNoDlg> {
public:
    CYesNoDlg(const YesNoPlace& place, const char* caption);

    const YesNoPlace& Place() const { return m_place; }

    BEGIN_MESSAGE_TABLE(CYesNoDlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        MSG_ENTRY(WM_NOTIFY, OnNotify)
        CMD_ENTRY(IDCANCEL, OnCancel)
        CHAIN_BASE_ENTRY(CDialogBase<CYesNoDlg>)
    END_MESSAGE_TABLE()

private:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnNotify(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnCancel(WORD code, WORD id, HWND ctrl, BOOL& handled);

    YesNoPlace m_place;
    std::string m_caption;
    YesNoIcons m_icons;
    CYesNoButton m_answer;
};

// Puts a question dialog next to the cursor (moved up by 100 pixels), or at the
// remembered position when that is valid; remembers where it went.
void PlaceYesNoDialog(HWND dlg, YesNoPlace& place);

// Runs the configured question owned by the active window. The place is read
// before and written back after the dialog; a non-empty caption replaces the
// dialog's own. 6 Yes, 2 Cancel, anything else No (1001 or 7); a question that
// cannot be shown answers Cancel.
int RunYesNoDlg(int* posValid, POINT* pos, const char* caption);
