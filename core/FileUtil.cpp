#include "core/FileUtil.h"

#include <oleauto.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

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

namespace {

const char kSaveTempExt[] = ".kvsave";
const char kWriterTempExt[] = ".kvtmp";

// The process id of a save temporary's tail "<8 hex>-<1 to 8 hex>.kvsave[.kvtmp]"; false for any
// other text.
bool ParseSaveTempTail(const std::string& tail, DWORD& pid)
{
    auto hexRun = [&tail](size_t from, size_t& end) {
        end = from;
        while (end < tail.size() && isxdigit(static_cast<unsigned char>(tail[end]))) ++end;
        return end - from;
    };
    size_t end = 0;
    if (hexRun(0, end) != 8 || end >= tail.size() || tail[end] != '-') return false;
    size_t serialEnd = 0;
    const size_t serial = hexRun(end + 1, serialEnd);
    if (serial < 1 || serial > 8) return false;
    const std::string rest = tail.substr(serialEnd);
    if (lstrcmpiA(rest.c_str(), kSaveTempExt) != 0 &&
        lstrcmpiA(rest.c_str(), (std::string(kSaveTempExt) + kWriterTempExt).c_str()) != 0)
        return false;
    pid = static_cast<DWORD>(strtoul(tail.substr(0, 8).c_str(), nullptr, 16));
    return true;
}

// A file's time stamps come from the file system's coarse clock, which lags the clock of the
// process start times by up to a clock tick (several milliseconds, more on a loaded machine): a file
// made just after its writer started may carry a time before that start. Only a process that
// started clearly after the file was made has taken over the id of the file's writer.
constexpr ULONGLONG kFileClockSlack = 2ULL * 10000000;  // 2 s in 100 ns units

ULONGLONG FileTimeValue(const FILETIME& t)
{
    return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// True when the process that created a file at the given time no longer runs: no process has its
// id, or the one that has it started after the file was made. A process this one may not look at
// counts as running.
bool WriterHasEnded(DWORD pid, const FILETIME& created)
{
    if (pid == GetCurrentProcessId()) return true;  // this process saves one drawing at a time
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid);
    if (!h) return GetLastError() == ERROR_INVALID_PARAMETER;
    FILETIME start, exit, kernel, user;
    const bool ended = WaitForSingleObject(h, 0) == WAIT_OBJECT_0 ||
                       (GetProcessTimes(h, &start, &exit, &kernel, &user) &&
                        FileTimeValue(created) + kFileClockSlack < FileTimeValue(start));
    CloseHandle(h);
    return ended;
}

// Deletes a file only when nobody else has it open: it is opened without sharing and removed at
// its close.
bool DeleteIfUnused(const std::string& path)
{
    HANDLE h = CreateFileA(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

}  // namespace

bool CreateSaveTempFile(const std::string& path, std::string& temp)
{
    static unsigned serial = GetTickCount();
    for (int attempt = 0; attempt < 64; ++attempt) {
        char tail[40];
        snprintf(tail, sizeof tail, ".%08lx-%x%s", static_cast<unsigned long>(GetCurrentProcessId()), ++serial,
                 kSaveTempExt);
        const std::string name = path + tail;
        if (name.size() + sizeof kWriterTempExt > MAX_PATH) return CreateTempFileBeside(path, temp);
        HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            temp = name;
            return true;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return false;
}

int RemoveLeftoverSaveTemps(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || path.size() + 2 >= MAX_PATH) return 0;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((path + ".*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return 0;
    int removed = 0;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string file = found.cFileName;
        if (file.size() <= name.size() + 1 || file[name.size()] != '.' ||
            CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, file.c_str(), static_cast<int>(name.size()),
                           name.c_str(), static_cast<int>(name.size())) != CSTR_EQUAL)
            continue;
        const std::string tail = file.substr(name.size() + 1);
        DWORD pid = 0;
        bool leftover = false;
        if (lstrcmpiA(tail.c_str(), kWriterTempExt + 1) == 0)
            leftover = true;  // the writer's own temporary of the file: only an open handle tells it is in use
        else if (ParseSaveTempTail(tail, pid))
            leftover = WriterHasEnded(pid, found.ftCreationTime);
        if (leftover && DeleteIfUnused(folder + file)) ++removed;
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return removed;
}
