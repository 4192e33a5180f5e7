#include "core/FileUtil.h"

#include <oleauto.h>

#include <cmath>

#include "core/PathUtil.h"

int GetFileLocalTime(const char* path, SYSTEMTIME* out, int /*selector*/) {
    HANDLE h = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    FILETIME written, local;
    BOOL ok = GetFileTime(h, nullptr, nullptr, &written);
    CloseHandle(h);
    if (!ok || !FileTimeToLocalFileTime(&written, &local)) return 0;
    return FileTimeToSystemTime(&local, out) ? 1 : 0;
}

int CopyFileIfNewer(const char* source, const char* target, int selector, const char* backupExt) {
    SYSTEMTIME sourceTime, targetTime;
    if (!GetFileLocalTime(source, &sourceTime, selector)) return 0;
    if (!GetFileLocalTime(target, &targetTime, selector)) {
        return CopyFileA(source, target, TRUE) ? 1 : 0;
    }
    double sourceDay = 0, targetDay = 0;
    if (!SystemTimeToVariantTime(&sourceTime, &sourceDay) || !SystemTimeToVariantTime(&targetTime, &targetDay)) {
        return 0;
    }
    if (std::fabs(sourceDay - targetDay) < 1e-8 || sourceDay < targetDay) return 0;
    if (backupExt) {
        std::string backup = RemoveFileExtension(target) + backupExt;
        CopyFileA(target, backup.c_str(), FALSE);  // a failed backup does not stop the copy
    }
    return CopyFileA(source, target, FALSE) ? 1 : 0;
}

bool CreateTempFileBeside(const std::string& path, std::string& temp) {
    size_t slash = path.find_last_of("\\/");
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    char name[MAX_PATH];
    if (!GetTempFileNameA(folder.c_str(), "kv", 0, name)) return false;
    temp = name;
    return true;
}

bool WriteFileReplacing(const std::string& path, const std::string& bytes) {
    std::string tempPath;
    if (!CreateTempFileBeside(path, tempPath)) return false;
    const char* temp = tempPath.c_str();
    HANDLE h = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD err = GetLastError();
        DeleteFileA(temp);
        SetLastError(err);
        return false;
    }
    DWORD written = 0;
    BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size() && FlushFileBuffers(h);
    DWORD err = GetLastError();
    CloseHandle(h);
    if (ok && MoveFileExA(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    if (ok) err = GetLastError();
    DeleteFileA(temp);
    SetLastError(err ? err : ERROR_WRITE_FAULT);
    return false;
}
