#pragma once
// CVersionInfoDlg: the application title with its version and the environment
// text that support staff read off the screen: the operating system, the state
// of the drawing engine's fonts and the internal version.
#include <windows.h>

#include <string>

#include "dialogs/DialogBase.h"

class CVersionInfoDlg : public CDialogBase<CVersionInfoDlg> {
public:
    CVersionInfoDlg();

    BEGIN_MESSAGE_TABLE(CVersionInfoDlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        CMD_ENTRY(IDOK, OnOK)
        CMD_ENTRY(IDCANCEL, OnCloseCmd)
        CHAIN_BASE_ENTRY(CDialogBase<CVersionInfoDlg>)
    END_MESSAGE_TABLE()

    // The title, one blank and the version text's first word (trimmed of blanks
    // at both ends; nothing after the blank for a version of one word).
    static std::string BuildTitleLine(const std::string& title, const std::string& version);
    // The engine's font lines, each indented and ending in CR LF; fontNum[k - 1]
    // is the engine's answer for font kind k (1, 2 counts; 3..5 dictionaries).
    static std::string BuildFontInfoText(const int fontNum[5]);
    // The whole environment text for the system answer, the font answers and the
    // version text.
    static std::string BuildEnvironmentText(const OSVERSIONINFOA& os, const int fontNum[5],
                                            const std::string& version);

    std::string m_text;  // the field's text, read at OK

protected:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnOK(WORD code, WORD id, HWND ctrl, BOOL& handled);
};
