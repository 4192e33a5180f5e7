/*
 * File and folder helpers for tests that run under Wine: a fresh temporary folder deleted with its
 * contents, whole-file reads and writes through Win32 calls, the test program's folder and its
 * parent, and a Unix file lock that keeps test programs in separate Wine prefixes from writing the
 * shared ini at once.
 */
#include "common/TestCommon.h"

#include <fcntl.h>
#include <shellapi.h>
#include <sys/file.h>
#include <unistd.h>

#include <sstream>

namespace testutil {

TempDir::TempDir() {
    char base[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, base);
    // The counter separates names made within the same tick; the loop retries until
    // CreateDirectoryA makes a folder that did not exist.
    static unsigned counter = 0;
    for (;;) {
        std::ostringstream name;
        name << base << "kvtest_" << GetCurrentProcessId() << "_" << GetTickCount() << "_" << ++counter;
        if (CreateDirectoryA(name.str().c_str(), nullptr)) {
            m_path = name.str();
            return;
        }
    }
}

TempDir::~TempDir() { DeleteTree(m_path); }

void DeleteTree(const std::string& path) {
    // SHFileOperation wants a double-NUL terminated list.
    std::string from = path;
    // This adds the first NUL; the string's own terminator is the second.
    from.push_back('\0');
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationA(&op);
}

std::string ReadFileBytes(const std::string& path) {
    // Win32 file calls: the C++ streams of Winelib take Unix paths only.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::string();
    std::string bytes;
    char buf[65536];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) bytes.append(buf, got);
    CloseHandle(h);
    return bytes;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    // A short write counts as a failure.
    return ok && written == bytes.size();
}

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, n);
    size_t slash = s.find_last_of("\\/");
    // For "C:\b\testbin\t.exe" this gives "C:\b\testbin".
    return slash == std::string::npos ? std::string(".") : s.substr(0, slash);
}

std::string UserProgramFolder() {
    const std::string tests = ProgramFolder();
    const size_t slash = tests.find_last_of("\\/");
    // One folder up from ProgramFolder: "C:\b\testbin" gives "C:\b".
    return slash == std::string::npos ? std::string("..") : tests.substr(0, slash);
}

ProgramIniLock::ProgramIniLock() {
    char module[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string name(module, n);
    // With no slash, npos + 1 wraps to 0 and the whole name is kept.
    name = name.substr(name.find_last_of("\\/") + 1);
    const char* build = getenv("BUILD_DIR");
    // The lock file is named after the test module, so only runs of the same test program wait for
    // each other.
    const std::string path = std::string(build && *build ? build : "/tmp") + "/" + name + ".ini.lock";
    m_fd = open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    // LOCK_EX blocks until every other holder releases; when it fails the descriptor is closed and
    // set to -1, so the destructor does nothing.
    if (m_fd >= 0 && flock(m_fd, LOCK_EX) != 0) {
        close(m_fd);
        m_fd = -1;
    }
}

ProgramIniLock::~ProgramIniLock() {
    if (m_fd >= 0) {
        flock(m_fd, LOCK_UN);
        close(m_fd);
    }
}

}  // namespace testutil
