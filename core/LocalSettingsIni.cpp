/*
 * Moves the keys of the program's ini file between the file and g_sysParam. ReadLocalSettingsIni
 * loads each key with its default and hands some values straight to the engine and the mark
 * services. The two writers store back only the keys the program changes. iEpsMode links the file
 * to the setup object: -1 means the tolerances are rebuilt from the default digit counts.
 */
#include <windows.h>

#include <string>

#include "cmdhost/MarkServices.h"
#include "core/LocalSettings.h"
#include "core/SettingsApply.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"

namespace {

// GetPrivateProfileIntA returns a UINT. The cast turns a stored or default -1 back into -1, which
// the iEpsMode check depends on.
int ReadInt(const char* section, const char* key, int def, const char* path) {
    return static_cast<int>(GetPrivateProfileIntA(section, key, def, path));
}

void WriteInt(const char* section, const char* key, int value, const char* path) {
    WritePrivateProfileStringA(section, key, std::to_string(value).c_str(), path);
}

}  // namespace

int ReadLocalSettingsIni(LocalSettingsSetup& setup, const char* iniPath) {
    SysParam& p = g_sysParam;
    p.iMouseWheelZoomType = ReadInt("Mouse", "iMouseWheelZoomType", 0, iniPath);
    p.iDispDrawMode = ReadInt("System", "iDispDrawMode", 1, iniPath);
    p.iDrawColorMode = ReadInt("System", "iDrawColorMode", 0, iniPath);
    p.iDrawColor = ReadInt("System", "iDrawColor", 4, iniPath);
    p.iHighlightColor = ReadInt("System", "iHighlightColor", 2, iniPath);
    TqSetHighlightColor(p.iHighlightColor);
    p.iEpsMode = ReadInt("System", "iEpsMode", -1, iniPath);
    // A missing iEpsMode resets the digit counts to 5 and 3, giving tolerances of 10^-6 and 10^-4.
    if (p.iEpsMode == -1) {
        setup.UpdateEps(true);
        // Words already applied follow the object at once.
        if (SetupWordsApplied()) {
            p.dEps = setup.m_dEps;
            p.dEpsAngle = setup.m_dEpsAngle;
        }
    }
    p.iBackupStock = ReadInt("System", "iBackupStock", 1, iniPath);
    p.nBackupStockNum = ReadInt("System", "nBackupStockNum", 5, iniPath);
    p.nLogKeepDays = ReadInt("System", "nLogKeepDays", 7, iniPath);
    p.iSnap2TenkanMode = ReadInt("System", "iSnap2TenkanMode", 1, iniPath);
    SetPickAperture(ReadInt("Mouse", "iCursorFindArea", 8, iniPath));
    MZioSetElementCheckMode(ReadInt("System", "iElementCheckMode", 1, iniPath));
    MZioSetSettingsDataInt("iVectFontWidth", ReadInt("System", "iVectFontWidth", 1, iniPath));
    p.iCmdPanelFloatingMode = ReadInt("System", "iCmdPanelFloatingMode", 0, iniPath);
    return 0;
}

int WriteLocalSettingsIniKeys(LocalSettingsSetup&, const char* iniPath) {
    SysParam& p = g_sysParam;
    if (p.iDrawColorMode == 1) WriteInt("System", "iDrawColor", p.iDrawColor, iniPath);
    // Writing 0 marks the reset as done, so the next read keeps the user's digit counts instead of
    // resetting them again.
    if (p.iEpsMode == -1) {
        p.iEpsMode = 0;
        WritePrivateProfileStringA("System", "iEpsMode", "0", iniPath);
    }
    return 0;
}

int WriteHighlightColorIni(LocalSettingsSetup&, const char* iniPath, int flags) {
    // Without bit 0, nothing is written and the engine keeps its current highlight color.
    if (flags & 1) {
        WriteInt("System", "iHighlightColor", g_sysParam.iHighlightColor, iniPath);
        TqSetHighlightColor(g_sysParam.iHighlightColor);
    }
    return 0;
}
