#pragma once
#include <windows.h>

#include <string>

// File times, copies and safe replacement of a file's contents.

// The file's last write time in local time: non-zero on success, 0 when the file
// cannot be opened (it is opened without sharing, so a file open elsewhere
// counts as unreadable) or a conversion fails. Every caller passes -1 as selector.
int GetFileLocalTime(const char* path, SYSTEMTIME* out, int selector);

// Copies source over target only when the source is newer (by at least 1e-8
// day). With a backup extension the replaced target is first copied to its
// path with the extension swapped ("ConfigData.xml" + ".bak" -> "ConfigData.bak").
// Without a readable target the source is copied without overwriting. The
// result of the copy, 0 when nothing was copied.
int CopyFileIfNewer(const char* source, const char* target, int selector, const char* backupExt);

// Writes bytes to a temporary file beside path, flushes it, then replaces path
// with it. On any failure path is left as it was and the temporary is removed.
// Returns false on failure; GetLastError() tells why.
bool WriteFileReplacing(const std::string& path, const std::string& bytes);

// Creates an empty temporary file in the folder of path; false when it cannot.
bool CreateTempFileBeside(const std::string& path, std::string& temp);

// A save's temporary file beside the file it replaces: "<file name>.<process id>-<serial>.kvsave"
// (eight and one to eight hexadecimal digits), so that what a killed save left behind can be told
// by its name from every other file. A writer that itself writes through a temporary names it
// after its target plus ".kvtmp". A name that would not fit a path gets an anonymous temporary
// file instead. False when no file could be created; GetLastError() tells why.
bool CreateSaveTempFile(const std::string& path, std::string& temp);

// Removes what killed saves of path left in its folder: its save temporaries and the ".kvtmp"
// files of them and of path itself, each only when the process that wrote it has ended and nobody
// holds it open. Other files, and temporaries another running process may still write, stay.
// Returns the number of files removed.
int RemoveLeftoverSaveTemps(const std::string& path);
