/*
 * Fills the version dialog: a title line from g_sysParam.TT and the first word of VersionText, and
 * a multi-line environment text of the system version, the engine's font answers and the whole
 * version text. The build functions are static and only format strings; OnInitDialog gathers their
 * inputs, and OK copies the field's text into m_text before closing.
 */
#include "dialogs/VersionInfoDlg.h"

#include <cstdio>

#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "resources/smalldlgs.h"

namespace {

constexpr int kTitleLine = 1600, kEnvironment = 1300;
const char kLineEnd[] = "\r\n";

// Removes spaces and tabs at both ends; an empty or all-blank text gives an empty string.
std::string Trim(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return std::string();
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

const char* PlatformName(DWORD id) {
    switch (id) {
    case 0: return "Win32s on Windows 3.1";
    case 1: return "Win95/98系";
    case 2: return "WinNT系";
    default: return "不明";
    }
}

}  // namespace

CVersionInfoDlg::CVersionInfoDlg() : CDialogBase<CVersionInfoDlg>(IDD_VERSION_INFO) {}

std::string CVersionInfoDlg::BuildTitleLine(const std::string& title, const std::string& version) {
    const std::string trimmed = Trim(version);
    const size_t blank = trimmed.find_first_of(" \t");
    // For version "  2.1 beta" the trimmed text is "2.1 beta" and the line becomes title + " 2.1";
    // a version with no inner blank leaves only the title and its blank.
    return title + " " + (blank == std::string::npos ? std::string() : trimmed.substr(0, blank));
}

std::string CVersionInfoDlg::BuildFontInfoText(const int fontNum[5]) {
    std::string text;
    char line[128];
    for (int n = 1; n <= 3; ++n) {
        snprintf(line, sizeof line, "    ベクトル辞書 %d: %s", n, fontNum[n + 1] != 0 ? "使用可能" : "使用不可");
        text += std::string(line) + kLineEnd;
    }
    snprintf(line, sizeof line, "    可変長データ 半角用:%d", fontNum[0]);
    text += std::string(line) + kLineEnd;
    snprintf(line, sizeof line, "    可変長データ 全角用:%d", fontNum[1]);
    text += std::string(line) + kLineEnd;
    return text;
}

std::string CVersionInfoDlg::BuildEnvironmentText(const OSVERSIONINFOA& os, const int fontNum[5],
                                                  const std::string& version) {
    char line[512];
    snprintf(line, sizeof line, "OS: %s Version %ld.%ld Build %ld %s", PlatformName(os.dwPlatformId),
             static_cast<long>(os.dwMajorVersion), static_cast<long>(os.dwMinorVersion),
             static_cast<long>(os.dwBuildNumber), os.szCSDVersion);
    std::string text = std::string(line) + kLineEnd;
    text += std::string("CADシステム環境:") + kLineEnd;
    text += BuildFontInfoText(fontNum);
    text += "内部バージョン:" + version + kLineEnd;
    return text;
}

LRESULT CVersionInfoDlg::OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    CDialogBaseCore::OnInitDialog(msg, wParam, lParam, handled);
    SetDlgItemTextA(m_hWnd, kTitleLine, BuildTitleLine(g_sysParam.TT, g_sysParam.VersionText).c_str());
    SendDlgItemMessageA(m_hWnd, kEnvironment, EM_FMTLINES, TRUE, 0);
    OSVERSIONINFOA os = {};
    os.dwOSVersionInfoSize = sizeof os;
    // A failed call leaves every field zero, so the OS line shows the platform name for 0 and
    // Version 0.0 Build 0.
    if (!GetVersionExA(&os)) os = OSVERSIONINFOA{};
    int fontNum[5];
    for (int k = 1; k <= 5; ++k) fontNum[k - 1] = MZioGetFontNum(k);
    SetDlgItemTextA(m_hWnd, kEnvironment, BuildEnvironmentText(os, fontNum, g_sysParam.VersionText).c_str());
    // The focus on OK, so that the text does not open selected.
    SetFocus(GetDlgItem(m_hWnd, IDOK));
    // FALSE because the focus was set here; TRUE would let the dialog give the focus to its
    // default control.
    return FALSE;
}

LRESULT CVersionInfoDlg::OnOK(WORD, WORD, HWND, BOOL&) {
    GetDlgItemText(kEnvironment, m_text);
    EndDialog(1);
    return 0;
}
