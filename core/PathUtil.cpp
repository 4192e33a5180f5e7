/*
 * Splits, combines and creates paths in code page 932. ScanPath is the shared scanner: it walks
 * the text once and steps over each double-byte character as a pair, so a trail byte that equals
 * '\\' or '.' is never taken for a separator or a point. SplitPath, GetModuleDir and
 * RemoveFileExtension take their cut points from it. GetParentDir builds on SplitPath, and
 * CreateDirectoryTree recurses through GetParentDir until it reaches a path that exists.
 */
#include "core/PathUtil.h"

#include <windows.h>
#include <shlwapi.h>

#include "core/StrUtil.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Positions of the last separator and of the last point after it (npos when
// absent), walking double-byte characters as pairs.
void ScanPath(const std::string& p, size_t& lastSep, size_t& lastDot) {
    // Both start at npos, so a path without a separator or a point reports npos for both.
    lastSep = std::string::npos;
    lastDot = std::string::npos;
    for (size_t i = 0; i < p.size(); ++i) {
        // A lead byte in the last position has no partner, so it is judged as a single byte.
        if (IsSjisLeadByte(static_cast<unsigned char>(p[i])) && i + 1 < p.size()) {
            ++i;
            continue;
        }
        if (IsSeparator(p[i])) {
            lastSep = i;
            // A point in a folder is forgotten at the next separator: "a.b\c" ends with lastSep 3
            // and lastDot npos, so only a point in the last part counts as an extension.
            lastDot = std::string::npos;
        } else if (p[i] == '.') {
            lastDot = i;
        }
    }
}

// Null outs are skipped; limit cuts the drive to 2 bytes and the other parts to 255.
void Assign(std::string* out, const std::string& text, size_t limit) {
    if (out) *out = text.substr(0, limit);
}

}  // namespace

void SplitPath(const char* path, std::string* drive, std::string* folder, std::string* name, std::string* ext) {
    std::string p = path ? path : "";
    std::string d;
    if (p.size() >= 2 && p[1] == ':' && !IsSjisLeadByte(static_cast<unsigned char>(p[0]))) {
        d = p.substr(0, 2);
        p = p.substr(2);
    }
    size_t lastSep, lastDot;
    ScanPath(p, lastSep, lastDot);
    // For "C:\a\b.txt" the drive is cut off first, leaving "\a\b.txt" with lastSep 2 and lastDot
    // 4. That gives the folder "\a\", the name "b" and the extension ".txt". A name without a
    // point has an empty extension.
    size_t nameStart = lastSep == std::string::npos ? 0 : lastSep + 1;
    size_t nameEnd = lastDot == std::string::npos ? p.size() : lastDot;
    Assign(drive, d, 2);
    Assign(folder, p.substr(0, nameStart), 255);
    Assign(name, p.substr(nameStart, nameEnd - nameStart), 255);
    Assign(ext, p.substr(nameEnd), 255);
}

std::string GetParentDir(const char* path) {
    std::string p = path ? path : "";
    std::string drive, folder, name, ext;
    SplitPath(p.c_str(), &drive, &folder, &name, &ext);
    // A path ending in a separator splits into an empty name and extension, so the separator is
    // dropped and the path split again. "C:\a\b\" becomes "C:\a\b" and returns "C:\a\"; "C:\"
    // becomes "C:".
    if (p.size() >= 2 && name.empty() && ext.empty() && !folder.empty() && IsSeparator(folder.back())) {
        p.pop_back();
        SplitPath(p.c_str(), &drive, &folder, nullptr, nullptr);
    }
    return drive + folder;
}

int CreateDirectoryTree(const char* path) {
    if (!path || !*path) return 0;
    DWORD attributes = GetFileAttributesA(path);
    // An existing path ends the walk: 1 for a folder, 0 for a file.
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
    std::string parent = GetParentDir(path);
    // A bare drive is its own parent: the walk ends there, as a failure.
    if (parent == path) return 0;
    // Parents are made first, top down, through the recursion. An empty parent (a bare relative
    // name) is created directly.
    if (!parent.empty() && !CreateDirectoryTree(parent.c_str())) return 0;
    return CreateDirectoryA(path, nullptr) ? 1 : 0;
}

void GetModulePath(std::string& out) {
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // n equal to MAX_PATH means the name was cut, and 0 means failure; both give an empty out.
    out.assign(path, n < MAX_PATH ? n : 0);
}

void GetModuleDir(std::string& out) {
    GetModulePath(out);
    size_t lastSep, lastDot;
    ScanPath(out, lastSep, lastDot);
    out = lastSep == std::string::npos ? std::string() : out.substr(0, lastSep);
}

bool AppendPath(std::string& path, const char* more) {
    char combined[MAX_PATH];
    // PathCombineA writes into a MAX_PATH buffer, so longer inputs are refused before the call.
    if (path.size() >= MAX_PATH || (more && lstrlenA(more) >= MAX_PATH)) return false;
    if (!PathCombineA(combined, path.c_str(), more)) return false;
    path = combined;
    return true;
}

void GetFileExtension(const std::string& path, std::string& out) {
    std::string ext;
    SplitPath(path.c_str(), nullptr, nullptr, nullptr, &ext);
    out = ext;
}

std::string RemoveFileExtension(const std::string& path) {
    size_t lastSep, lastDot;
    ScanPath(path, lastSep, lastDot);
    // Only a point after the last separator is cut, so "C:\a.b\c" comes back unchanged.
    return lastDot == std::string::npos ? path : path.substr(0, lastDot);
}
