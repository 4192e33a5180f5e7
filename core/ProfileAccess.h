#pragma once
// Ini-style settings access. A file specification names an ini file or one of
// the two XML settings files, optionally with a marker: "%USER_LOCAL_APPDATA%"
// (a file in the user settings folder, provisioned from the program folder),
// "%EXE_DIR%" (a file in the program folder) or "%SYSTEM_MEMORY%" (an
// in-memory store). In the XML files a section and key address the element
// path "section/key" below the root.
#include <string>
#include <vector>

#include <windows.h>

// Kinds of a file specification.
constexpr int kProfileIni = 0;
constexpr int kProfileConfigData = 1;     // "ConfigData.xml"
constexpr int kProfileLocalSettings = 2;  // "LocalSettings.xml"
constexpr int kProfileMemory = 10;        // added for "%SYSTEM_MEMORY%"

// Value types of GetAppProfileValue.
constexpr int kProfileInt = 1;
constexpr int kProfileLong = 2;
constexpr int kProfileLong2 = 3;
constexpr int kProfileDouble = 4;
constexpr int kProfileText = 5;

// Kind of the specification (kind + 10 for the memory store, whose path is
// the specification itself), or -1 when the resolved file does not exist.
int ResolveSettingsPath(const char* spec, std::string& path);

// Reads a value: for ini files the system's profile read and its result; for
// the XML files 1 (a value longer than the buffer is cut at a character
// boundary); 0 when the file does not exist or cannot be read (the buffer is
// then untouched).
int GetPrivateProfileStringEx(const char* section, const char* key, const char* def, char* buffer,
                              DWORD size, const char* spec);
// Writes a value; non-zero on success. An XML write saves the in-memory
// settings first, writes the element and reloads that settings file.
BOOL WritePrivateProfileStringEx(const char* section, const char* key, const char* value,
                                 const char* spec);
// The in-memory store: only "Menu/AppPanelType" of the system settings.
int GetMemoryProfileString(int kind, const char* section, const char* key, const char* def,
                           char* buffer, DWORD size);

// The program's own settings: section "SYSTEM" is "ConfigData.xml" in the
// user settings folder, every other section the program's ini file.
// out points to an int (types 1-3), a double (4) or a char buffer of size
// bytes (5). 0, or -1 for an unknown type (out untouched).
int GetAppProfileValue(void* out, int type, int size, const char* section, const char* key,
                       const char* defaultText);
// 1; 0 when the settings file could not be read (out holds the default).
// "SYSTEM"/"SYSTEMDIR" gives the program folder with a trailing backslash.
int GetAppProfileString(const char* section, const char* key, const char* def, std::string& out);
// The key names of a section of the program's own settings into buffer (size bytes, zeroed
// first): for ini sections a list of texts closed by a double zero. 1; 0 when the settings
// file could not be read.
int GetAppProfileKeys(const char* section, char* buffer, DWORD size);
// A path setting: ".ini" values give the user copy, other values are joined
// under the program folder; a key starting with ";" is itself a path with
// macros. Paths longer than MAX_PATH - 1 bytes give an empty out and 0.
int GetAppProfilePath(std::string& out, const char* section, const char* key, const char* def);
int GetAppProfileDataPath(std::string& out, const char* section, const char* key, const char* def);
// 1 written, 0 not written.
int WriteAppProfileString(const char* section, const char* key, const char* value);

// The older ini files: "CMDINI" (default "sonota.ini"), "DATSTR"
// ("rirekimoji.ini") and "PBOXCOL" ("bottoncolor.ini") of section "CONFIG".
int GetCmdIniProfileString(const char* section, const char* key, const char* def, std::string& out);
int WriteCmdIniProfileString(const char* section, const char* key, const char* value);
int GetDatStrProfileString(const char* section, const char* key, const char* def, std::string& out);
int WriteDatStrProfileString(const char* section, const char* key, const char* value);
int GetPBoxColProfileString(const char* section, const char* key, const char* def, std::string& out);

// Cuts a "//" comment and the blanks and tabs before it.
void StripProfileComment(char* text);
void StripProfileComment(std::string& text);

// Appends every drawing scale of the system settings.
void GetScaleList(std::vector<std::string>& list);
