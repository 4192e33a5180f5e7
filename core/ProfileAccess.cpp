/*
 * Routes ini-style reads and writes to one of three stores, chosen by ResolveSettingsPath from the
 * file specification. These are an ini file through the system profile calls, one of the two XML
 * settings files through CDefFile element paths, or the memory store. An XML write runs as a
 * cycle: the live settings objects are saved, the element is set through the DOM, and the DOM
 * output is rewritten into the archive's form through scratch objects. The file is then replaced
 * and reloaded into the system object. The App, CmdIni, DatStr and PBoxCol functions layer fixed
 * file choices, comment stripping and path joining over these calls.
 */
#include "core/ProfileAccess.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/CadSystem.h"
#include "core/ConfigData.h"
#include "core/DefFile.h"
#include "core/FileUtil.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "core/SettingsFile.h"
#include "core/SettingsFolders.h"
#include "core/StrUtil.h"
#include "document/CadFileBackup.h"
#include "engine/EngineSupport.h"

namespace {

// Location markers; ResolveSettingsPath erases them from the specification and uses what is left
// as the file name.
const char kUserLocalAppData[] = "%USER_LOCAL_APPDATA%";
const char kExeDir[] = "%EXE_DIR%";
const char kExecDir[] = "%EXECDIR%";
const char kSystemMemory[] = "%SYSTEM_MEMORY%";
// The specification that every "SYSTEM" section read and write goes through.
const char kUserConfigData[] = "%USER_LOCAL_APPDATA%ConfigData.xml";
// Local value buffers hold 256 bytes plus the terminator, so longer values are cut.
const DWORD kValueSize = 257;

// Opens a settings file as a definition file; a file that does not load is
// reported as the definition files report it.
bool OpenDefFile(CDefFile& file, const std::string& path) {
    if (file.Load(path.c_str())) return true;
    SettingsMessageBox(nullptr, file.m_errorText.c_str(), "エラー", MB_OK | MB_ICONWARNING);
    return false;
}

// A negative result from GetString counts as a failed read.
bool ReadXmlSetting(const std::string& path, const char* section, const char* key, const char* def,
                    std::string& out) {
    CDefFile file;
    if (!OpenDefFile(file, path)) return false;
    return file.GetString(section, key, def, out) >= 0;
}

// The document as the DOM saves it writes an empty element as "<name/>",
// which the settings archive does not read; it gets its end tag back.
std::string ExpandEmptyElements(const std::string& xml) {
    std::string out;
    out.reserve(xml.size() + 1024);
    size_t pos = 0;
    // Each "/>" is handled in turn. For example, "<a x=\"1\"/>" becomes "<a x=\"1\"></a>"; the
    // name ends at the first blank or line break, so attributes stay only in the start tag.
    for (size_t close = xml.find("/>"); close != std::string::npos; close = xml.find("/>", pos)) {
        // The tag's start is looked for only after the text already copied, so
        // that a long run of "/>" without tags costs one pass, not one per mark.
        const size_t back = std::string_view(xml).substr(pos, close - pos).rfind('<');
        const size_t open = back == std::string_view::npos ? std::string::npos : pos + back;
        // A "/>" with no '<' since the text already copied, or one that closes a "<?" or "<!"
        // construct, is copied unchanged.
        if (open == std::string::npos || xml[open + 1] == '?' || xml[open + 1] == '!') {
            out.append(xml, pos, close + 2 - pos);
            pos = close + 2;
            continue;
        }
        size_t nameEnd = open + 1;
        while (nameEnd < close && xml[nameEnd] != ' ' && xml[nameEnd] != '\t' && xml[nameEnd] != '\r' &&
               xml[nameEnd] != '\n')
            ++nameEnd;
        out.append(xml, pos, close - pos);
        out += "></" + xml.substr(open + 1, nameEnd - open - 1) + ">";
        pos = close + 2;
    }
    out.append(xml, pos, std::string::npos);
    return out;
}

// Reads the document the DOM wrote into scratch objects and writes them again
// in the archive's own form; false when it no longer loads as that file.
bool RewriteAsSettings(int kind, const std::string& domBytes, std::string& bytes) {
    std::string error;
    const std::string xml = ExpandEmptyElements(domBytes);
    // ConfigData is read into scratch ConfigData; every other kind is read as the local settings
    // file into four scratch objects. The live system objects are not touched. A document that
    // does not read back fails the rewrite, so nothing is written.
    if (kind == kProfileConfigData) {
        ConfigData scratch;
        return ReadConfigDataBytes(xml, scratch, error) && WriteConfigDataBytes(scratch, bytes, error);
    }
    LocalSettingsSetup setup;
    LocalSettingsWindow window;
    CCadFileBackup backup;
    LocalSettingsStackCmd stackCmd;
    const LocalSettingsRefs objects{setup, window, backup, stackCmd};
    return ReadLocalSettingsBytes(xml, objects, error) && WriteLocalSettingsBytes(objects, bytes, error);
}

// Writes the element's text. An existing element without text (an empty
// setting) gets the value as its text. The result must still load as the
// settings file; it is then saved in the archive's form, so a value that does
// not fit its element leaves the file as it was.
bool WriteXmlSetting(int kind, const std::string& path, const char* section, const char* key,
                     const char* value) {
    CDefFile file;
    if (!OpenDefFile(file, path)) return false;
    // When SetString does not take the value, SetStringAt is tried, but only after GetChildNames
    // on the path "section/key" returns non-zero. A zero return ends the write with false.
    if (file.SetString(section, key, value, 0) != 0) {
        const std::string elementPath = std::string(section ? section : "") + "/" + (key ? key : "");
        std::vector<std::string> children;
        if (file.GetChildNames(elementPath.c_str(), children) == 0) return false;
        if (file.SetStringAt(section, key, value, 0) != 0) return false;
    }
    // The DOM is saved to a sibling ".new" file, read back into memory and deleted at once,
    // whether or not the read worked. The real file is replaced only after the rewrite succeeds.
    const std::string temp = path + ".new";
    std::string domBytes, bytes, error;
    const bool saved = file.SaveAs(temp.c_str()) == 1 && ReadWholeFile(temp, domBytes, error);
    DeleteFileA(temp.c_str());
    return saved && RewriteAsSettings(kind, domBytes, bytes) && WriteFileReplacing(path, bytes);
}

bool RemoveAll(std::string& text, const char* marker) {
    bool found = false;
    const size_t n = std::strlen(marker);
    // The search restarts at the erase point, so adjacent copies such as "%EXE_DIR%%EXE_DIR%" are
    // both removed.
    for (size_t p = text.find(marker); p != std::string::npos; p = text.find(marker, p)) {
        text.erase(p, n);
        found = true;
    }
    return found;
}

bool HasIniExtension(const std::string& path) {
    if (path.size() < 4) return false;
    // Compares the last four bytes without regard to case, so "A.INI" matches.
    return lstrcmpiA(path.c_str() + path.size() - 4, ".ini") == 0;
}

// Bounded copy into a caller's buffer; false when the text was cut.
bool CopyToBuffer(char* buffer, DWORD size, const std::string& text) {
    if (!buffer || size == 0) return false;
    return CopyTextBounded(buffer, size, text);
}

// The value text of the program's own settings (257 bytes at most).
int ReadAppValue(const char* section, const char* key, const char* def, char* buffer, DWORD size) {
    // "SYSTEM" reads report whether the XML read returned non-zero. Other sections always return
    // 1, because GetPrivateProfileStringA puts the default in the buffer when the key is missing.
    if (section && std::strcmp(section, "SYSTEM") == 0)
        return GetPrivateProfileStringEx(section, key, def, buffer, size, kUserConfigData) != 0;
    GetPrivateProfileStringA(section, key, def, buffer, size, GetAppIniPath().c_str());
    return 1;
}

// Finds an older ini file by its "CONFIG" setting, falling back to the
// user copy of its default name.
std::string OldIniPath(const char* settingKey, const char* defaultName, bool dataPath) {
    std::string path;
    if (dataPath)
        GetAppProfileDataPath(path, "CONFIG", settingKey, defaultName);
    else
        GetAppProfilePath(path, "CONFIG", settingKey, defaultName);
    // Falls back to the user copy of the default name when the setting is empty.
    if (path.empty()) PrepareUserDataFile(path, defaultName, 7);
    return path;
}

int ReadOldIni(const std::string& path, const char* section, const char* key, const char* def,
               std::string& out) {
    char buffer[kValueSize] = {};
    // Values longer than 256 bytes are cut; the function returns 1 whatever the file holds.
    GetPrivateProfileStringA(section, key, def, buffer, kValueSize, path.c_str());
    out = buffer;
    return 1;
}

int WriteOldIni(const std::string& path, const char* section, const char* key, const char* value) {
    return WritePrivateProfileStringA(section, key, value, path.c_str()) ? 1 : 0;
}

}  // namespace

int ResolveSettingsPath(const char* spec, std::string& path) {
    std::string text = spec ? spec : "";
    int kind = kProfileIni;
    // The kind comes from the XML file name inside the specification, and ConfigData.xml is tested
    // first.
    if (text.find("ConfigData.xml", 1) != std::string::npos && !text.empty())
        kind = kProfileConfigData;
    else if (text.find("LocalSettings.xml", 1) != std::string::npos && !text.empty())
        kind = kProfileLocalSettings;

    if (text.find(kUserLocalAppData) != std::string::npos) {
        RemoveAll(text, kUserLocalAppData);
        // Once the marker is removed, what is left is the file name handed to PrepareUserDataFile.
        PrepareUserDataFile(path, text.c_str(), -1);
    } else if (text.find(kExeDir) != std::string::npos || text.find(kExecDir) != std::string::npos) {
        RemoveAll(text, kExeDir);
        RemoveAll(text, kExecDir);
        // Both program-folder markers are removed, so "%EXE_DIR%a.ini" gives GetExeDir() +
        // "\a.ini".
        path = GetExeDir() + "\\" + text;
    } else if (text.find(kSystemMemory) != std::string::npos) {
        // The memory store skips the existence check and keeps the whole specification as its
        // path. For example, "%SYSTEM_MEMORY%ConfigData.xml" returns 11.
        path = spec;
        return kind + kProfileMemory;
    } else {
        path = text;
    }
    return FileExists(path) ? kind : -1;
}

int GetPrivateProfileStringEx(const char* section, const char* key, const char* def, char* buffer,
                              DWORD size, const char* spec) {
    std::string path;
    const int kind = ResolveSettingsPath(spec, path);
    if (kind < 0) return 0;
    if (kind == kProfileIni)
        return static_cast<int>(GetPrivateProfileStringA(section, key, def, buffer, size, path.c_str()));
    if (kind >= kProfileMemory) return GetMemoryProfileString(kind, section, key, def, buffer, size);
    std::string value;
    if (!ReadXmlSetting(path, section, key, def, value)) return 0;
    // A cut value still returns 1; the cut is only logged, and size - 1 bytes are kept.
    if (!CopyToBuffer(buffer, size, value))
        WriteLog(0, "[Profile     ] : %s/%s cut to %u bytes", section ? section : "", key ? key : "",
                 static_cast<unsigned>(size ? size - 1 : 0));
    return 1;
}

int GetMemoryProfileString(int kind, const char*, const char* key, const char* def, char* buffer,
                           DWORD size) {
    std::string value = def ? def : "";
    // Only this key of the ConfigData memory store has a value; an AppPanelType of 2 gives "2".
    // Every other key, and the LocalSettings memory kind 12, return the default.
    if (kind == kProfileMemory + kProfileConfigData && key && std::strcmp(key, "Menu/AppPanelType") == 0)
        value = std::to_string(GetCadSystem().m_configData.Menu.AppPanelType);
    CopyToBuffer(buffer, size, value);
    return 1;
}

BOOL WritePrivateProfileStringEx(const char* section, const char* key, const char* value,
                                 const char* spec) {
    std::string path;
    const int kind = ResolveSettingsPath(spec, path);
    if (kind < 0) return FALSE;
    if (kind == kProfileIni) return WritePrivateProfileStringA(section, key, value, path.c_str());
    // The memory store holds nothing that can be written.
    if (kind >= kProfileMemory) return FALSE;

    // The live objects are saved first, so edits held in memory are on disk before the element is
    // set. The reload after the write would otherwise drop them.
    CCadSystem& system = GetCadSystem();
    const int saved = kind == kProfileConfigData ? system.WriteConfigDataFile(nullptr)
                                                 : system.WriteLocalSettings(nullptr);
    if (saved != 0) return FALSE;
    if (!WriteXmlSetting(kind, path, section, key, value)) return FALSE;
    // Both files are read back, so the objects (which are saved again later)
    // hold what was written.
    if (system.LoadConfigData(1, nullptr) != 0) return FALSE;
    if (kind == kProfileLocalSettings && system.LoadLocalSettings(1, nullptr) != 0) return FALSE;
    return TRUE;
}

void StripProfileComment(char* text) {
    if (!text) return;
    size_t keep = 0;
    // keep marks one past the last kept non-blank byte. For "abc  // x", keep is 3 when the mark
    // is found at 5, leaving "abc". A double-byte character is always kept and never starts the
    // mark. Text without "//" is unchanged, trailing blanks included.
    for (size_t i = 0; text[i] != '\0';) {
        if (IsSjisLeadByte(static_cast<unsigned char>(text[i])) && text[i + 1] != '\0') {
            i += 2;
            keep = i;
            continue;
        }
        if (text[i] == '/' && text[i + 1] == '/') {
            text[keep] = '\0';
            return;
        }
        if (text[i] != ' ' && text[i] != '\t') keep = i + 1;
        ++i;
    }
}

void StripProfileComment(std::string& text) {
    // Copies the text into a terminated buffer so the char* version can cut it in place.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    StripProfileComment(buffer.data());
    text = buffer.data();
}

int GetAppProfileValue(void* out, int type, int size, const char* section, const char* key,
                       const char* defaultText) {
    // Types 2 and 3 are read and stored as an int, like type 1.
    if (type < kProfileInt || type > kProfileText || !out) return -1;
    const char* def = defaultText ? defaultText : "";
    if (type == kProfileText) {
        char* text = static_cast<char*>(out);
        if (size <= 0) return 0;
        // The default is copied first, so the buffer holds it even when a "SYSTEM" read fails and
        // leaves the buffer untouched.
        CopyTextBounded(text, static_cast<size_t>(size), def);
        ReadAppValue(section, key, def, text, static_cast<DWORD>(size));
        StripProfileComment(text);
        return 0;
    }
    char buffer[kValueSize] = {};
    CopyTextBounded(buffer, def);
    ReadAppValue(section, key, def, buffer, kValueSize);
    StripProfileComment(buffer);
    if (type == kProfileDouble)
        *static_cast<double*>(out) = std::strtod(buffer, nullptr);
    else
        *static_cast<int*>(out) = static_cast<int>(std::strtol(buffer, nullptr, 10));
    return 0;
}

int GetAppProfileString(const char* section, const char* key, const char* def, std::string& out) {
    if (section && key && std::strcmp(section, "SYSTEM") == 0 && std::strcmp(key, "SYSTEMDIR") == 0) {
        out = GetExeDir() + "\\";
        return 1;
    }
    char buffer[kValueSize] = {};
    CopyTextBounded(buffer, def ? def : "");
    // Same order as above: the default goes in first, so it survives a failed "SYSTEM" read.
    const int read = ReadAppValue(section, key, def ? def : "", buffer, kValueSize);
    StripProfileComment(buffer);
    out = buffer;
    return read ? 1 : 0;
}

int GetAppProfileKeys(const char* section, char* buffer, DWORD size) {
    // The buffer is zeroed, so the list always ends in a double zero. A null key asks the profile
    // read for the key names.
    if (!buffer || size < 2) return 0;
    std::memset(buffer, 0, size);
    return ReadAppValue(section, nullptr, "", buffer, size) ? 1 : 0;
}

int GetAppProfilePath(std::string& out, const char* section, const char* key, const char* def) {
    out.clear();
    int result = 1;
    // Leading semicolons are skipped and the rest is expanded as a path; section and def are not
    // read then. For example, ";;abc" expands "abc".
    if (key && key[0] == ';') {
        const char* rest = key;
        while (*rest == ';') ++rest;
        out = ExpandPathMacros(rest, false);
    } else {
        std::string value;
        result = GetAppProfileString(section, key, def, value);
        // An empty value gives an empty out and the read's own result.
        if (value.empty()) return result;
        if (HasIniExtension(value))
            PrepareUserDataFile(out, value.c_str(), -1);
        else
            out = JoinUnder(GetExeDir(), value);
    }
    // Paths of MAX_PATH bytes or more are refused with an empty out.
    if (out.size() >= MAX_PATH) {
        out.clear();
        return 0;
    }
    return result;
}

int GetAppProfileDataPath(std::string& out, const char* section, const char* key, const char* def) {
    out.clear();
    std::string value;
    int result = GetAppProfileString(section, key, def, value);
    if (value.empty()) return result;
    if (HasIniExtension(value)) {
        PrepareUserDataFile(out, value.c_str(), 7);
    } else {
        char relative[MAX_PATH] = {};
        // A value that is not ".ini" is first resolved to a relative data path. If that fails, the
        // result is 0 and out stays empty.
        if (!Eslib_GetDataPath(7, relative, value.c_str(), 0)) return 0;
        out = JoinUnder(GetExeDir(), relative);
    }
    if (out.size() >= MAX_PATH) {
        out.clear();
        return 0;
    }
    return result;
}

int WriteAppProfileString(const char* section, const char* key, const char* value) {
    if (section && std::strcmp(section, "SYSTEM") == 0)
        return WritePrivateProfileStringEx(section, key, value, kUserConfigData) ? 1 : 0;
    return WritePrivateProfileStringA(section, key, value, GetAppIniPath().c_str()) ? 1 : 0;
}

int GetCmdIniProfileString(const char* section, const char* key, const char* def, std::string& out) {
    // The path is resolved on every call, so a changed "CONFIG" setting takes effect at the next
    // call.
    return ReadOldIni(OldIniPath("CMDINI", "sonota.ini", false), section, key, def, out);
}

int WriteCmdIniProfileString(const char* section, const char* key, const char* value) {
    return WriteOldIni(OldIniPath("CMDINI", "sonota.ini", false), section, key, value);
}

int GetDatStrProfileString(const char* section, const char* key, const char* def, std::string& out) {
    return ReadOldIni(OldIniPath("DATSTR", "rirekimoji.ini", true), section, key, def, out);
}

int WriteDatStrProfileString(const char* section, const char* key, const char* value) {
    return WriteOldIni(OldIniPath("DATSTR", "rirekimoji.ini", true), section, key, value);
}

int GetPBoxColProfileString(const char* section, const char* key, const char* def, std::string& out) {
    return ReadOldIni(OldIniPath("PBOXCOL", "bottoncolor.ini", true), section, key, def, out);
}

void GetScaleList(std::vector<std::string>& list) {
    const std::vector<std::string>& scales = GetCadSystem().m_configData.SCALE;
    // Appends to the list without clearing it first.
    list.insert(list.end(), scales.begin(), scales.end());
}
