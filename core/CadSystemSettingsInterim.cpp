// Interim: the settings-file members of the system object until their own
// source lands: the user copies in the user settings folder, no provisioning
// from the program folder, no ".bak" recovery, nothing applied.
#include <shlobj.h>

#include "core/CadSystem.h"
#include "core/SettingsFile.h"

namespace {

// Builds the path of a settings file in two nested subfolders under the local application-data
// folder. With create set, the shell is asked to create the base folder and each subfolder is
// created; one that already exists is left as it is. Load paths pass 0, so only a write creates
// the folders. If the folder lookup fails, the bare name comes back, which Windows resolves
// against the current directory.
std::string UserFile(const char* name, int create) {
    char base[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | (create ? CSIDL_FLAG_CREATE : 0), nullptr, 0, base)))
        return name;
    std::string path = std::string(base) + "\\Quorlan";
    if (create) CreateDirectoryA(path.c_str(), nullptr);
    path += "\\KelvoraV7";
    if (create) CreateDirectoryA(path.c_str(), nullptr);
    return path + "\\" + name;
}

}  // namespace

std::string CCadSystem::PrepareConfigDataFile(int create, int) { return UserFile("ConfigData.xml", create); }

std::string CCadSystem::PrepareLocalSettingsFile(int create, int) { return UserFile("LocalSettings.xml", create); }

// Parses into a fresh object and assigns it only on success, so a failed read or parse leaves
// m_configData as it was. apply is ignored.
int CCadSystem::LoadConfigData(int, const char* path) {
    std::string bytes, error;
    if (!ReadWholeFile(path ? path : UserFile("ConfigData.xml", 0), bytes, error)) return -1;
    ConfigData loaded;
    if (!ReadConfigDataBytes(bytes, loaded, error)) return -1;
    m_configData = loaded;
    return 0;
}

// The members themselves are handed to the reader, with no temporary copy in between.
int CCadSystem::LoadLocalSettings(int, const char* path) {
    std::string bytes, error;
    if (!ReadWholeFile(path ? path : UserFile("LocalSettings.xml", 0), bytes, error)) return -1;
    return ReadLocalSettingsBytes(bytes, LocalSettingsRefs{m_setup, m_window, m_fileBackup, m_stackCmd}, error) ? 0 : -1;
}

int CCadSystem::WriteLocalSettings(const char* path) {
    std::string bytes, error;
    if (!WriteLocalSettingsBytes(LocalSettingsRefs{m_setup, m_window, m_fileBackup, m_stackCmd}, bytes, error))
        return -1;
    return ReplaceFileContents(path ? path : UserFile("LocalSettings.xml", 1), bytes, error) ? 0 : -1;
}
