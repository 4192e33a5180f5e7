#include "dialogs/CadFileOpenSettingsDlg.h"

#include "cmdhost/CadAppCmd.h"
#include "core/CadSystem.h"

namespace {

typedef int(WINAPI* OptionProc)(HWND, HWND);
typedef int(WINAPI* StartCmdProc)(HWND, const char*);

}  // namespace

LRESULT CCadFileOpenSettingsDlg::OnClose(WORD, WORD, HWND, BOOL&) {
    EndDialog(2);
    return 0;
}

// Runs the option entry of the module of command 5104 (JWC, JWW) or the DWG
// option of command 5103's module, each only when the command and the entry exist.
LRESULT CCadFileOpenSettingsDlg::OnModuleButton(WORD, WORD id, HWND, BOOL&) {
    const int cmd = id == IDC_SETTINGS_DWG ? 5103 : 5104;
    char line[MAX_PATH] = {};
    if (!GetCmdLine(cmd, line, sizeof line)) return 0;
    HMODULE module = LoadLibraryA(line);
    if (!module) return 0;
    if (id == IDC_SETTINGS_DWG) {
        if (auto start = reinterpret_cast<StartCmdProc>(GetProcAddress(module, "StartCmd")))
            start(GetMainWnd(), "/C:LoadDwgOption");
    } else {
        const char* entry = id == IDC_SETTINGS_JWC ? "LoadJwcOption" : "LoadJwwOption";
        if (auto option = reinterpret_cast<OptionProc>(GetProcAddress(module, entry))) option(GetMainWnd(), m_hWnd);
    }
    FreeLibrary(module);
    return 0;
}
