#pragma once
// Where the settings live: the program folder, the user's settings and
// documents folders, the program's data folders, the path macros of settings
// values, and the provisioning of user copies from the program folder.
#include <string>

// True for "\\name", "/name" and "X:...".
bool IsAbsolutePath(const std::string& path);
// folder + one backslash + name ("" folder: name alone).
std::string JoinFolder(const std::string& folder, const std::string& name);
// name joined under folder unless it is absolute.
std::string JoinUnder(const std::string& folder, const std::string& name);
// The folder with its trailing backslashes trimmed and exactly one appended.
std::string WithOneBackslash(const std::string& folder);

// Folder names joined under the shell folders.
const char* GetMakerFolderName();    // "Quorlan"
const char* GetProductFolderName();  // "KelvoraV7"

// Shell folder (CSIDL) + maker + product folder, without a trailing
// backslash; created with its parents when create is set. Empty when the
// shell folder cannot be obtained.
std::string GetShellFolder(int csidl, bool create);
std::string GetUserLocalAppDataDir(bool create);  // the user settings folder
std::string GetUserDocumentsDir(bool create);     // the user documents folder

std::string GetExePath();    // the program file
std::string GetExeDir();     // its folder, without a trailing backslash
std::string GetAppIniPath(); // the program file with the extension ".ini"

// Expands the first kind of macro found, in the order "%USER_MYDOCUMENTS%",
// "%USER_LOCAL_APPDATA%", "%EXECDIR%" (also spelt "%EXE_DIR%"); every
// occurrence of that macro becomes the folder with one backslash. A text
// without a macro is joined under the user documents folder unless it is
// absolute. With create the result is created as a folder.
std::string ExpandPathMacros(const std::string& text, bool create);

// Path of a program data folder by number (0 program folder, 1 "CFG" ...
// 13 "TEMP"), optionally followed by a file name; under the program folder
// when underProgram is set, else relative. -1 and an empty path for an
// unknown number.
int GetDataFolderPath(int number, std::string& out, const char* fileName, bool underProgram);
std::string GetDataFolderPath(int number, const char* fileName, bool underProgram);

// Provisioning of one settings file: the user copy in the user settings
// folder (folder created when create is set); when refresh is set or the user
// copy is missing, the installed copy of the program folder is copied over it
// if newer (an older user copy is kept as ".bak"). A missing installed copy is
// reported. Returns the user copy's path in every case.
std::string PrepareSettingsFile(const char* name, bool create, bool refresh);
std::string GetLocalSettingsIniPath(bool create, bool refresh);

// User copy of a data file: dataKind < 0 uses the user settings folder and
// the program folder, otherwise the engine's data sub-folder of that kind
// under both. The user copy is provisioned when missing. Returns 0.
int PrepareUserDataFile(std::string& out, const char* name, int dataKind);

