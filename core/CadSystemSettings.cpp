// The settings files of the system object: provisioning, the load road with
// its one retry after moving a damaged file aside, and the saves.
#include <windows.h>

#include <cstring>
#include <functional>

#include "core/BuildInfo.h"
#include "core/CadSystem.h"
#include "core/FileUtil.h"
#include "core/PathUtil.h"
#include "core/SettingsApply.h"
#include "core/SettingsFile.h"
#include "core/SettingsFolders.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"

namespace {

const char kConfigDataName[] = "ConfigData.xml";
const char kLocalSettingsName[] = "LocalSettings.xml";
const char kCaptionConfirm[] = "確認";

std::string ReplaceExtension(const std::string& path, const char* extension) {
    return RemoveFileExtension(path) + extension;
}

// Saves through a temporary file beside the target.
bool SaveBytes(const std::string& path, const std::string& bytes, std::string& error) {
    if (WriteFileReplacing(path, bytes)) return true;
    error = SystemErrorText(GetLastError());
    return false;
}

bool EndsWithIni(const std::string& path) {
    return path.size() >= 4 && lstrcmpiA(path.c_str() + path.size() - 4, ".ini") == 0;
}

void ShowLoadFailed(const std::string& path, const std::string& error) {
    const std::string text = "設定ファイル " + path + " の読込みに失敗しました。(" + error + ")";
    SettingsMessageBox(nullptr, text.c_str(), kCaptionConfirm, MB_OK | MB_ICONERROR);
}

void ShowWriteFailed(const std::string& path, const std::string& error) {
    const std::string text = "設定ファイル " + path + " の書き出しに失敗しました。(" + error + ")";
    SettingsMessageBox(nullptr, text.c_str(), kCaptionConfirm, MB_OK | MB_ICONERROR);
}

// The user learns that the damaged file was replaced and where it is kept.
void ShowSettingsReset(const std::string& path, const std::string& kept) {
    const std::string text = "設定ファイル " + path + " が読み込めなかったため、インストール時の設定に戻しました。\n元のファイルは " +
                             kept + " に残してあります。";
    SettingsMessageBox(nullptr, text.c_str(), kCaptionConfirm, MB_OK | MB_ICONWARNING);
}

// At most two attempts. The bytes are read into copies of the objects, so
// a failed attempt leaves them as they were. A damaged file is moved to
// ".bak"; without a given path the second attempt then reads a fresh copy
// from the program folder.
int LoadSettingsRoad(const char* path, const std::function<std::string()>& userCopy,
                     const std::function<bool(const std::string&, std::string&)>& read) {
    std::string firstError, movedTo;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::string file = path ? std::string(path) : userCopy();
        if (!FileExists(file)) {
            if (!movedTo.empty()) ShowLoadFailed(file, firstError);
            return -1;
        }
        std::string bytes, error;
        if (ReadWholeFile(file, bytes, error) && read(bytes, error)) {
            if (!movedTo.empty()) ShowSettingsReset(file, movedTo);
            return 0;
        }
        if (attempt == 1) {
            ShowLoadFailed(file, error);
            return -1;
        }
        firstError = error;
        const std::string bak = ReplaceExtension(file, ".bak");
        if (MoveFileExA(file.c_str(), bak.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
            movedTo = bak;
    }
    return -1;
}

std::string LocalIniPath(const char* path) {
    if (!path) return GetLocalSettingsIniPath(false, false);
    return EndsWithIni(path) ? std::string(path) : ReplaceExtension(path, ".ini");
}

// A user copy written by an earlier build still names the program with the settings table's
// placeholder or an earlier version: it takes this build's name and version, as the installed
// copy holds them. A title of the user's own is kept. True when something changed.
bool TakeProgramIdentity(ConfigData& config) {
    bool changed = false;
    if (config.TT == ConfigData().TT) {
        config.TT = kProgramTitle;
        changed = true;
    }
    if (config.Version != kProgramVersion) {
        config.Version = kProgramVersion;
        changed = true;
    }
    return changed;
}

}  // namespace

std::string CCadSystem::PrepareConfigDataFile(int create, int refresh) {
    return PrepareSettingsFile(kConfigDataName, create != 0, refresh != 0);
}

std::string CCadSystem::PrepareLocalSettingsFile(int create, int refresh) {
    return PrepareSettingsFile(kLocalSettingsName, create != 0, refresh != 0);
}

int CCadSystem::LoadConfigData(int apply, const char* path) {
    const int result = LoadSettingsRoad(
        path, [this] { return PrepareConfigDataFile(0, 0); },
        [this](const std::string& bytes, std::string& error) {
            return ReadConfigDataBytes(bytes, m_configData, error);
        });
    if (result == 0 && !path && TakeProgramIdentity(m_configData)) WriteConfigDataFile(nullptr);
    if (result != 0 || !apply) return result;
    // "SysZumenDir" and "iRubberCol" of the local settings stand in for the
    // drawing folder and rubber-band colour of these settings; a later apply
    // of this file keeps them.
    const bool keepSetupWords = SetupWordsApplied();
    char zumenDir[sizeof g_sysParam.ZUMENDIR];
    std::memcpy(zumenDir, g_sysParam.ZUMENDIR, sizeof zumenDir);
    const int rubberCol = g_sysParam.RUBBERCOL;
    ApplyConfigData(m_configData);
    if (keepSetupWords) {
        std::memcpy(g_sysParam.ZUMENDIR, zumenDir, sizeof zumenDir);
        g_sysParam.RUBBERCOL = rubberCol;
    }
    return 0;
}

int CCadSystem::WriteConfigDataFile(const char* path) {
    const std::string file = path ? std::string(path) : PrepareConfigDataFile(0, 0);
    if (!FileExists(file)) return -1;
    std::string bytes, error;
    if (!WriteConfigDataBytes(m_configData, bytes, error) || !SaveBytes(file, bytes, error)) {
        ShowWriteFailed(file, error);
        return -1;
    }
    return 0;
}

int CCadSystem::LoadLocalSettings(int apply, const char* path) {
    const LocalSettingsRefs objects{m_setup, m_window, m_fileBackup, m_stackCmd};
    const int result = LoadSettingsRoad(
        path, [this] { return PrepareLocalSettingsFile(0, 0); },
        [&objects](const std::string& bytes, std::string& error) {
            return ReadLocalSettingsBytes(bytes, objects, error);
        });
    if (result == 0 && apply) {
        ApplySetupSettings(m_setup);
        ApplyWindowSettings(m_window);
        m_fileBackup.Init();
    }
    const std::string ini = LocalIniPath(path);
    ReadLocalSettingsIni(m_setup, ini.c_str());
    return result;
}

int CCadSystem::WriteLocalSettings(const char* path) {
    const std::string file = path ? std::string(path) : PrepareLocalSettingsFile(0, 0);
    int result = -1;
    if (FileExists(file)) {
        CopySetupFromGlobals(m_setup);
        CopyWindowFromGlobals(m_window);
        const LocalSettingsRefs objects{m_setup, m_window, m_fileBackup, m_stackCmd};
        std::string bytes, error;
        if (WriteLocalSettingsBytes(objects, bytes, error) && SaveBytes(file, bytes, error))
            result = 0;
        else
            ShowWriteFailed(file, error);
    }
    const std::string ini = LocalIniPath(path);
    WriteLocalSettingsIniKeys(m_setup, ini.c_str());
    return result;
}

int CCadSystem::WriteLocalSettingsIni(const char* path) {
    const std::string ini = path ? LocalIniPath(path) : GetLocalSettingsIniPath(false, false);
    WriteHighlightColorIni(m_setup, ini.c_str(), 1);
    return 0;
}

void CCadSystem::SaveConfigData(int cmdId) {
    if (cmdId != 3800) return;
    const std::string path = GetExeDir() + "\\" + kConfigDataName;
    SYSTEMTIME st = {};
    WIN32_FILE_ATTRIBUTE_DATA data;
    FILETIME local;
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) &&
        FileTimeToLocalFileTime(&data.ftLastWriteTime, &local))
        FileTimeToSystemTime(&local, &st);
    const std::string text = path + " を更新します。\n前回更新日時 " + std::to_string(st.wYear) + "/" +
                             std::to_string(st.wMonth) + "/" + std::to_string(st.wDay) + " " +
                             std::to_string(st.wHour) + ":" + std::to_string(st.wMinute) + ":" +
                             std::to_string(st.wSecond);
    if (SettingsMessageBox(GetMainWnd(), text.c_str(), kCaptionConfirm, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    if (WriteConfigDataFile(path.c_str()) == -1)
        SettingsMessageBox(GetMainWnd(), "CCadSystem::SaveConfigData() エラー", "エラー", MB_OK | MB_ICONERROR);
}

int SaveLocalSettings() { return GetCadSystem().WriteLocalSettings(nullptr); }
