#pragma once
#include <string>

// Path splitting, combining and folder creation for code page 932 paths.

// Splits a path into drive ("C:"), folder (with its trailing separator), file
// name and extension (with its point), as the run-time library does; each out
// may be null. Double-byte characters are stepped over as pairs.
void SplitPath(const char* path, std::string* drive, std::string* folder, std::string* name, std::string* ext);

// Drive and folder of a path; a path that ends in a separator names a folder, so
// its parent is returned ("C:\a\b\" gives "C:\a\", "C:\" gives "C:").
std::string GetParentDir(const char* path);

// Creates the folder and every missing folder above it. 1 when the folder exists
// or was made, 0 for an empty path, a path that is a file, or a failure.
int CreateDirectoryTree(const char* path);

// The program file's full path, and its folder without the separator.
void GetModulePath(std::string& out);
void GetModuleDir(std::string& out);

// Combines the path with a relative part as the platform does ("." and ".."
// resolved, a rooted part replaces the path). False, path unchanged, when the
// result does not fit a path.
bool AppendPath(std::string& path, const char* more);

// The extension with its point, or an empty text when the name has none.
void GetFileExtension(const std::string& path, std::string& out);

// The path without the extension of its file name.
std::string RemoveFileExtension(const std::string& path);
