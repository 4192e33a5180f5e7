/*
 * Turns the ConfigData object, under "SYSTEM", and the four local settings objects into UTF-8 XML
 * bytes and back through the settings archive helpers, and supplies the file reading, system error
 * text and message box plumbing around them. Readers fill copies and hand values to the caller
 * only after the whole archive has read without error, so a bad file leaves the live settings
 * unchanged. Message boxes go through a replaceable hook.
 */
#include <windows.h>

#include "core/SettingsFile.h"

#include "core/ConfigData.h"
#include "core/LocalSettings.h"
#include "core/SettingsArchive.h"
#include "document/CadFileBackup.h"

using settings_archive::make_nvp;

bool WriteConfigDataBytes(const ConfigData& config, std::string& bytes, std::string& error) {
    return settings_archive::WriteArchiveBytes(
        [&](boost::archive::xml_woarchive& ar) { ar << make_nvp("SYSTEM", config); }, bytes, error);
}

bool ReadConfigDataBytes(const std::string& bytes, ConfigData& config, std::string& error) {
    // Starting from a copy of the current values means a failed read leaves config untouched.
    ConfigData read(config);
    if (!settings_archive::ReadArchiveBytes(
            bytes, [&](boost::archive::xml_wiarchive& ar) { ar >> make_nvp("SYSTEM", read); }, error))
        return false;
    config = read;
    return true;
}

bool WriteLocalSettingsBytes(const LocalSettingsRefs& o, std::string& bytes, std::string& error) {
    return settings_archive::WriteArchiveBytes(
        [&](boost::archive::xml_woarchive& ar) {
            ar << make_nvp("Setup", static_cast<const LocalSettingsSetup&>(o.setup));
            ar << make_nvp("Window", static_cast<const LocalSettingsWindow&>(o.window));
            ar << make_nvp("CadFileBackup", static_cast<const CCadFileBackup&>(o.backup));
            ar << make_nvp("StackCmd", static_cast<const LocalSettingsStackCmd&>(o.stackCmd));
        },
        bytes, error);
}

bool ReadLocalSettingsBytes(const std::string& bytes, const LocalSettingsRefs& o, std::string& error) {
    LocalSettingsSetup setup(o.setup);
    LocalSettingsWindow window(o.window);
    CCadFileBackup backup(o.backup);
    LocalSettingsStackCmd stackCmd(o.stackCmd);
    if (!settings_archive::ReadArchiveBytes(
            bytes,
            [&](boost::archive::xml_wiarchive& ar) {
                // Elements are read in the order WriteLocalSettingsBytes writes them; changing one
                // side alone breaks reading.
                ar >> make_nvp("Setup", setup);
                ar >> make_nvp("Window", window);
                ar >> make_nvp("CadFileBackup", backup);
                ar >> make_nvp("StackCmd", stackCmd);
            },
            error))
        return false;
    o.setup = setup;
    o.window = window;
    // Only these five backup fields are taken from the file; the rest of the caller's backup
    // object keeps its state.
    o.backup.nBackupCountSpan = backup.nBackupCountSpan;
    o.backup.bCountBakup = backup.bCountBakup;
    o.backup.bTimeBackup = backup.bTimeBackup;
    o.backup.nBackupTimeSpanSec = backup.nBackupTimeSpanSec;
    o.backup.BakupFnames = backup.BakupFnames;
    o.stackCmd = stackCmd;
    return true;
}

std::string SystemErrorText(DWORD code) {
    char buf[512] = {};
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                             0, buf, sizeof buf, nullptr);
    // FormatMessageA returns 0 on failure, so text is then empty and the fallback below gives, for
    // example, "error 1234".
    std::string text(buf, n);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.empty()) text = "error " + std::to_string(code);
    return text;
}

bool FileExists(const std::string& path) {
    DWORD attr = GetFileAttributesA(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    // Sharing write access lets the file be read while another handle has it open for writing.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = SystemErrorText(GetLastError());
        return false;
    }
    // Cleared only after the open succeeds, so a failed open leaves bytes as they were; a failed
    // read keeps the chunks read so far.
    bytes.clear();
    char buf[65536];
    DWORD got = 0;
    bool ok = true;
    for (;;) {
        if (!ReadFile(h, buf, sizeof buf, &got, nullptr)) {
            error = SystemErrorText(GetLastError());
            ok = false;
            break;
        }
        // ReadFile reporting zero bytes read marks end of file.
        if (got == 0) break;
        bytes.append(buf, got);
    }
    CloseHandle(h);
    return ok;
}

namespace {
SettingsMessageHook& MessageHook() {
    // A function-local static, so the hook starts null on first use and null means the plain
    // MessageBoxA.
    static SettingsMessageHook hook = nullptr;
    return hook;
}
}  // namespace

// Passing nullptr returns message boxes to MessageBoxA.
void SetSettingsMessageHook(SettingsMessageHook hook) { MessageHook() = hook; }

int SettingsMessageBox(HWND owner, const char* text, const char* caption, UINT flags) {
    if (SettingsMessageHook hook = MessageHook()) return hook(owner, text, caption, flags);
    return MessageBoxA(owner, text, caption, flags);
}
