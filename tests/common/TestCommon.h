#pragma once
// The one way tests include GoogleTest: its headers read _WIN32 as "MSVC on
// Windows", while the installed library is the Linux build.
#pragma push_macro("_WIN32")
#pragma push_macro("WIN32")
#undef _WIN32
#undef WIN32
#include <gtest/gtest.h>
#pragma pop_macro("WIN32")
#pragma pop_macro("_WIN32")
#include <windows.h>

#include <string>

namespace testutil {

// A fresh, empty folder under the system temporary folder, removed with its
// contents when the object goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Path of a file inside the folder.
    std::string File(const std::string& name) const { return m_path + "\\" + name; }

private:
    std::string m_path;
};

// Deletes a folder with everything in it.
void DeleteTree(const std::string& path);
// Whole contents of a file, empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
// Writes the bytes to the file, replacing it; false when it cannot be written.
bool WriteFileBytes(const std::string& path, const std::string& bytes);

// The folder of the running test program: the tests' own program folder (build/testbin), with
// the program, its modules and a command table that adds the test commands.
std::string ProgramFolder();
// The program folder a user runs (the build folder, the parent of the tests' one).
std::string UserProgramFolder();

// Held by a test that writes the test program's own ini file (beside the program, so shared by
// the parts of a test program that run side by side, each in a Wine prefix of its own): a lock
// on the Unix side, which every prefix sees, for as long as the object lives.
class ProgramIniLock {
public:
    ProgramIniLock();
    ~ProgramIniLock();
    ProgramIniLock(const ProgramIniLock&) = delete;
    ProgramIniLock& operator=(const ProgramIniLock&) = delete;

private:
    int m_fd = -1;
};

}  // namespace testutil
