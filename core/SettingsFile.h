#pragma once
// The two settings files as bytes, and the file operations their load and
// save road uses. The objects are read into copies, so a failed read never
// leaves an object half loaded.
#include <windows.h>

#include <string>

class ConfigData;
class LocalSettingsSetup;
class LocalSettingsWindow;
class LocalSettingsStackCmd;
class CCadFileBackup;

// "ConfigData.xml": the element "SYSTEM".
bool WriteConfigDataBytes(const ConfigData& config, std::string& bytes, std::string& error);
bool ReadConfigDataBytes(const std::string& bytes, ConfigData& config, std::string& error);

// "LocalSettings.xml": "Setup", "Window", "CadFileBackup", "StackCmd".
struct LocalSettingsRefs {
    LocalSettingsSetup& setup;
    LocalSettingsWindow& window;
    CCadFileBackup& backup;
    LocalSettingsStackCmd& stackCmd;
};
bool WriteLocalSettingsBytes(const LocalSettingsRefs& objects, std::string& bytes, std::string& error);
bool ReadLocalSettingsBytes(const std::string& bytes, const LocalSettingsRefs& objects, std::string& error);

// Whole file through the Win32 API (the C++ streams take Unix paths only).
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);
// The system's message for an error code, without the trailing line break.
std::string SystemErrorText(DWORD code);
bool FileExists(const std::string& path);

// The message boxes of the settings road go through here, so that tests can
// record them instead of waiting for a click. A null hook restores the box.
using SettingsMessageHook = int (*)(HWND owner, const char* text, const char* caption, UINT flags);
void SetSettingsMessageHook(SettingsMessageHook hook);
int SettingsMessageBox(HWND owner, const char* text, const char* caption, UINT flags);

// Saves "LocalSettings.xml" (and its ini keys) to the user copy; at shutdown.
int SaveLocalSettings();
