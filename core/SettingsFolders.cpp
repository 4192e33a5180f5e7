/*
 * Builds every path the settings code uses from three roots: the program folder, and the user's
 * local application data and documents folders, each with the maker and product folder names below
 * it. Joins trim trailing backslashes first, so a folder ending in any number of backslashes still
 * gets exactly one separator. ExpandPathMacros turns the macro texts of settings values into
 * folders, and GetDataFolderPath maps a data folder number to a fixed sub-folder.
 * PrepareSettingsFile and PrepareUserDataFile return the path of a user copy, first copying the
 * installed copy from the program folder when needed and reporting a missing installed copy in a
 * message box.
 */
#include <windows.h>
#include <shlobj.h>

#include "core/SettingsFolders.h"

#include <cstring>

#include "core/CadSystem.h"
#include "core/FileUtil.h"
#include "core/PathUtil.h"
#include "core/SettingsFile.h"
#include "core/StrUtil.h"
#include "engine/EngineSupport.h"

namespace {

// Macro texts are matched literally and case-sensitively by find; kExecDir and kExeDir expand to
// the same folder.
const char kUserMyDocuments[] = "%USER_MYDOCUMENTS%";
const char kUserLocalAppData[] = "%USER_LOCAL_APPDATA%";
const char kExecDir[] = "%EXECDIR%";
const char kExeDir[] = "%EXE_DIR%";

// Removes each trailing backslash that is a character of its own, e.g. "C:\\dir\\\\" becomes
// "C:\\dir"; trimming stops at a backslash that is the trail byte of a double-byte character.
std::string TrimTrailingBackslashes(std::string path) {
    // A trailing 0x5C may be the trail byte of a double-byte character.
    for (;;) {
        size_t len = path.size();
        if (len == 0 || path[len - 1] != '\\') break;
        // With a lead byte at len - 2 the pair would pass the limit, so SjisPrefixLength returns
        // len - 2; only a result of len - 1 proves that the last byte stands alone.
        size_t keep = SjisPrefixLength(path.c_str(), len, len - 1);
        if (keep != len - 1) break;
        path.pop_back();
    }
    return path;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    // The next search starts after the inserted text, so a replacement that itself contains the
    // macro is not expanded again.
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + with.size()))
        text.replace(p, what.size(), with);
}

void ReportMissingInstalledCopy(HWND owner, const std::string& installed) {
    std::string text = "設定ファイル " + installed + " がありません。正しくインストールされているか確認してください。";
    SettingsMessageBox(owner, text.c_str(), "エラー", MB_OK | MB_ICONERROR);
}

}  // namespace

bool IsAbsolutePath(const std::string& path) {
    // Any second character ':' counts, so a drive-relative text such as "C:file" is treated as
    // absolute too.
    return (!path.empty() && (path[0] == '\\' || path[0] == '/')) || (path.size() >= 2 && path[1] == ':');
}

std::string JoinFolder(const std::string& folder, const std::string& name) {
    // An empty folder leaves the name relative; a folder of only backslashes trims to empty and
    // yields "\\" followed by the name.
    if (folder.empty()) return name;
    return TrimTrailingBackslashes(folder) + "\\" + name;
}

std::string JoinUnder(const std::string& folder, const std::string& name) {
    return IsAbsolutePath(name) ? name : JoinFolder(folder, name);
}

std::string WithOneBackslash(const std::string& folder) { return TrimTrailingBackslashes(folder) + "\\"; }

const char* GetMakerFolderName() { return "Quorlan"; }
const char* GetProductFolderName() { return "KelvoraV7"; }

std::string GetShellFolder(int csidl, bool create) {
    char base[MAX_PATH] = {};
    // CSIDL_FLAG_CREATE only lets the shell create its own folder; the maker and product folders
    // below it are made by CreateDirectoryTree.
    if (FAILED(SHGetFolderPathA(nullptr, csidl | (create ? CSIDL_FLAG_CREATE : 0), nullptr,
                                SHGFP_TYPE_CURRENT, base)) ||
        base[0] == '\0')
        return std::string();
    std::string folder = JoinFolder(JoinFolder(base, GetMakerFolderName()), GetProductFolderName());
    if (create) CreateDirectoryTree(folder.c_str());
    return folder;
}

std::string GetUserLocalAppDataDir(bool create) { return GetShellFolder(CSIDL_LOCAL_APPDATA, create); }
std::string GetUserDocumentsDir(bool create) { return GetShellFolder(CSIDL_PERSONAL, create); }

std::string GetExePath() {
    std::string path;
    GetModulePath(path);
    return path;
}

std::string GetExeDir() {
    std::string dir;
    GetModuleDir(dir);
    return dir;
}

std::string GetAppIniPath() { return RemoveFileExtension(GetExePath()) + ".ini"; }

std::string ExpandPathMacros(const std::string& text, bool create) {
    std::string result = text;
    std::string folder;
    // Only the first matching macro kind is expanded, e.g. in "%USER_MYDOCUMENTS%a\\%EXECDIR%b"
    // the "%EXECDIR%" stays as written.
    if (text.find(kUserMyDocuments) != std::string::npos) {
        folder = WithOneBackslash(GetUserDocumentsDir(false));
        ReplaceAll(result, kUserMyDocuments, folder);
    } else if (text.find(kUserLocalAppData) != std::string::npos) {
        folder = WithOneBackslash(GetUserLocalAppDataDir(false));
        ReplaceAll(result, kUserLocalAppData, folder);
    } else if (text.find(kExecDir) != std::string::npos || text.find(kExeDir) != std::string::npos) {
        folder = WithOneBackslash(GetExeDir());
        ReplaceAll(result, kExecDir, folder);
        ReplaceAll(result, kExeDir, folder);
    } else if (!IsAbsolutePath(text)) {
        // When the documents folder cannot be obtained, JoinFolder returns the relative text
        // unchanged.
        result = JoinFolder(GetUserDocumentsDir(false), text);
    }
    // The whole expanded result is created as a folder, including its last component.
    if (create) CreateDirectoryTree(result.c_str());
    return result;
}

int GetDataFolderPath(int number, std::string& out, const char* fileName, bool underProgram) {
    static const char* const kFolders[] = {"",        "CFG",      "SETTEI\\OptionMenu", "HANYOUC",
                                           "KENTIKUC", "DENKIC",   "KIKAIC",            "SETTEI",
                                           "KENTIKUD", "KENTIKUD\\HATCH", "DENKID",      "KIKAID",
                                           "PRINT",   "TEMP"};
    out.clear();
    // The table has 14 entries, so valid numbers are 0..13; out stays empty for any other.
    if (number < 0 || number >= static_cast<int>(sizeof kFolders / sizeof kFolders[0])) return -1;
    // E.g. number 1 with "a.txt" and underProgram gives "<program folder>\\CFG\\a.txt"; number 0
    // with underProgram already ends in a backslash, so none is added, and number 0 without it
    // yields the file name alone.
    if (underProgram) out = GetExeDir() + "\\";
    out += kFolders[number];
    if (fileName) {
        if (!out.empty() && out.back() != '\\') out += "\\";
        out += fileName;
    }
    return 0;
}

std::string GetDataFolderPath(int number, const char* fileName, bool underProgram) {
    std::string out;
    // The status is dropped; an unknown number gives an empty string.
    GetDataFolderPath(number, out, fileName, underProgram);
    return out;
}

std::string PrepareSettingsFile(const char* name, bool create, bool refresh) {
    // The user path is built even when the folder is not created; if the shell folder cannot be
    // obtained, it is the bare name.
    const std::string user = JoinFolder(GetUserLocalAppDataDir(create), name);
    // With refresh the installed copy is considered even when a user copy exists; CopyFileIfNewer
    // decides whether it replaces it.
    if (refresh || !FileExists(user)) {
        const std::string installed = JoinFolder(GetExeDir(), name);
        // A missing installed copy is only reported, and the user path is still returned, so
        // callers cannot assume the file exists.
        if (FileExists(installed))
            CopyFileIfNewer(installed.c_str(), user.c_str(), -1, ".bak");
        else
            ReportMissingInstalledCopy(nullptr, installed);
    }
    return user;
}

std::string GetLocalSettingsIniPath(bool create, bool refresh) {
    return PrepareSettingsFile("LocalSettings.ini", create, refresh);
}

int PrepareUserDataFile(std::string& out, const char* name, int dataKind) {
    // Unlike PrepareSettingsFile, this always creates the user settings folder.
    std::string userFolder = GetUserLocalAppDataDir(true);
    std::string installedFolder = GetExeDir();
    if (dataKind >= 0) {
        char sub[MAX_PATH] = {};
        Eslib_GetDataPath(dataKind, sub, nullptr, 0);
        // An empty sub-folder from the engine leaves both folders at their base.
        if (sub[0]) {
            userFolder = JoinFolder(userFolder, sub);
            installedFolder = JoinFolder(installedFolder, sub);
        }
    }
    out = JoinFolder(userFolder, name ? name : "");
    const std::string installed = JoinFolder(installedFolder, name ? name : "");
    // The parent of the user copy is created before copying, so CopyFileIfNewer has a target
    // folder.
    CreateDirectoryTree(GetParentDir(out.c_str()).c_str());
    if (!FileExists(out)) {
        if (FileExists(installed))
            CopyFileIfNewer(installed.c_str(), out.c_str(), -1, ".bak");
        else
            ReportMissingInstalledCopy(GetMainWnd(), installed);
    }
    return 0;
}
