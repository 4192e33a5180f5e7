/*
 * Checks the path and file helpers against fixed tables of inputs and expected outputs. It covers
 * splitting a path into drive, folder, name and extension, finding its parent, joining paths,
 * building directory trees, copying a file only when its source is newer, and replacing a file's
 * contents. Each table row goes through every helper it names, and the path is streamed into each
 * failure message so a failing row can be found. The tests that touch the disk work inside a
 * testutil::TempDir.
 */
#include "common/TestCommon.h"

#include <string>

#include "core/FileUtil.h"
#include "core/PathUtil.h"

TEST(PathUtilTest, SplitAndParent) {
    // Each row must satisfy SplitPath, GetParentDir and GetFileExtension alike, so all three must
    // agree on where the folder ends and the extension begins. For example, "a.b.c" splits at its
    // last dot into name "a.b" and extension ".c". The parent of a root such as "C:\\" is the bare
    // drive.
    const struct {
        const char* path;
        const char *drive, *folder, *name, *ext, *parent;
    } cases[] = {
        {"C:\\a\\b.txt", "C:", "\\a\\", "b", ".txt", "C:\\a\\"},
        {"C:\\a\\b\\", "C:", "\\a\\b\\", "", "", "C:\\a\\"},
        {"C:\\", "C:", "\\", "", "", "C:"},
        {"C:", "C:", "", "", "", "C:"},
        {"a.b.c", "", "", "a.b", ".c", ""},
        {"\\\\srv\\share\\f", "", "\\\\srv\\share\\", "f", "", "\\\\srv\\share\\"},
        {"C:/x/y.def", "C:", "/x/", "y", ".def", "C:/x/"},
        {"C:\\dir.v1\\name", "C:", "\\dir.v1\\", "name", "", "C:\\dir.v1\\"},
        // 表 ends in 0x5C: not a separator.
        {"C:\\表\\ソ.txt", "C:", "\\表\\", "ソ", ".txt", "C:\\表\\"},
        {"C:\\a\\表", "C:", "\\a\\", "表", "", "C:\\a\\"},
    };
    for (const auto& c : cases) {
        std::string drive, folder, name, ext;
        SplitPath(c.path, &drive, &folder, &name, &ext);
        EXPECT_EQ(c.drive, drive) << c.path;
        EXPECT_EQ(c.folder, folder) << c.path;
        EXPECT_EQ(c.name, name) << c.path;
        EXPECT_EQ(c.ext, ext) << c.path;
        EXPECT_EQ(c.parent, GetParentDir(c.path)) << c.path;
        std::string found;
        GetFileExtension(c.path, found);
        EXPECT_EQ(c.ext, found) << c.path;
    }
    EXPECT_EQ("C:\\a\\ConfigData", RemoveFileExtension("C:\\a\\ConfigData.xml"));
    // Only a dot in the last component is an extension, so the dot in the folder "a.b" is left
    // alone.
    EXPECT_EQ("C:\\a.b\\file", RemoveFileExtension("C:\\a.b\\file"));
    std::string name;
    // The name part is 300 characters long and is expected back cut to 255, while null output
    // pointers skip the other parts.
    std::string longPath = "C:\\x\\" + std::string(300, 'n') + ".e";
    SplitPath(longPath.c_str(), nullptr, nullptr, &name, nullptr);
    EXPECT_EQ(255u, name.size());
}

TEST(PathUtilTest, AppendPathCombines) {
    const struct {
        const char *base, *more, *want;
    } cases[] = {
        {"C:\\prog", "data\\x.ini", "C:\\prog\\data\\x.ini"},
        {"C:\\prog\\", "..\\other", "C:\\other"},
        {"C:\\prog", ".\\a", "C:\\prog\\a"},
        {"C:\\prog", "D:\\abs", "D:\\abs"},
    };
    for (const auto& c : cases) {
        std::string path = c.base;
        // The rows show that "." and ".." are resolved and that an absolute second part replaces
        // the base. For example, "C:\\prog\\" plus "..\\other" gives "C:\\other".
        EXPECT_TRUE(AppendPath(path, c.more)) << c.base << " + " << c.more;
        EXPECT_EQ(c.want, path);
    }
    std::string path = "C:\\prog";
    // An addition of 400 characters must fail and leave the path as it was.
    EXPECT_FALSE(AppendPath(path, std::string(400, 'x').c_str()));
    EXPECT_EQ("C:\\prog", path);

    std::string dir, exe;
    GetModuleDir(dir);
    GetModulePath(exe);
    EXPECT_EQ(testutil::ProgramFolder(), dir);
    // The module folder carries no trailing separator, so the module path starts with it plus
    // exactly one backslash.
    EXPECT_EQ(dir + "\\", exe.substr(0, dir.size() + 1));
}

TEST(PathUtilTest, CreateDirectoryTree) {
    testutil::TempDir tmp;
    std::string deep = tmp.File("a\\b\\c");
    // Each missing level is created and the result is 1, and an existing tree also gives 1, with
    // or without a trailing separator.
    EXPECT_EQ(1, CreateDirectoryTree(deep.c_str()));
    EXPECT_TRUE(GetFileAttributesA(deep.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(1, CreateDirectoryTree((deep + "\\").c_str()));

    std::string file = tmp.File("file");
    ASSERT_TRUE(testutil::WriteFileBytes(file, "x"));
    // A regular file in the way fails both as the target and as a parent, and nothing is created
    // beneath it.
    EXPECT_EQ(0, CreateDirectoryTree(file.c_str()));
    EXPECT_EQ(0, CreateDirectoryTree((file + "\\sub").c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((file + "\\sub").c_str()));
    EXPECT_EQ(0, CreateDirectoryTree(""));
    // A drive that does not exist is its own parent: the walk ends, as a failure.
    EXPECT_EQ(0, CreateDirectoryTree("Q:\\missing\\deeper"));
    EXPECT_EQ(0, CreateDirectoryTree("Q:"));
}

namespace {

// Moves a file's last-write time to now plus the given minutes. FILETIME counts 100-nanosecond
// ticks, so one minute is 60 × 10,000,000 = 600,000,000 ticks, and -5 adds -3,000,000,000 through
// unsigned wraparound.
void SetWriteTime(const std::string& path, int minutesFromNow) {
    HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // A failed ASSERT here returns only from this helper, and the calling test goes on.
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    ULARGE_INTEGER u;
    u.LowPart = ft.dwLowDateTime;
    u.HighPart = ft.dwHighDateTime;
    u.QuadPart += static_cast<LONGLONG>(minutesFromNow) * 600000000LL;
    ft.dwLowDateTime = u.LowPart;
    ft.dwHighDateTime = u.HighPart;
    ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &ft));
    CloseHandle(h);
}

}  // namespace

TEST(FileUtilTest, CopyFileIfNewer) {
    testutil::TempDir tmp;
    const std::string src = tmp.File("src.xml"), dst = tmp.File("ConfigData.xml"), bak = tmp.File("ConfigData.bak");
    const struct {
        const char* what;
        int sourceAge, targetAge;  // minutes from now; targetAge 1000 = no target
        int result;
        const char* target;
        bool backup;
    } cases[] = {
        {"equal times", -5, -5, 0, "old", false},
        {"older source", -10, -5, 0, "old", false},
        {"no target", -5, 1000, 1, "new", false},
        {"newer source", -1, -5, 1, "new", true},
    };
    for (const auto& c : cases) {
        // Every row starts with neither target nor backup, so files left by the previous row
        // cannot satisfy its checks.
        DeleteFileA(dst.c_str());
        DeleteFileA(bak.c_str());
        ASSERT_TRUE(testutil::WriteFileBytes(src, "new"));
        SetWriteTime(src, c.sourceAge);
        if (c.targetAge != 1000) {
            ASSERT_TRUE(testutil::WriteFileBytes(dst, "old"));
            SetWriteTime(dst, c.targetAge);
        }
        EXPECT_EQ(c.result, CopyFileIfNewer(src.c_str(), dst.c_str(), -1, ".bak")) << c.what;
        EXPECT_EQ(c.target, testutil::ReadFileBytes(dst)) << c.what;
        // A backup that should not exist is checked as empty contents.
        EXPECT_EQ(c.backup ? "old" : "", testutil::ReadFileBytes(bak)) << c.what;
    }
    // An unreadable source copies nothing.
    ASSERT_TRUE(testutil::WriteFileBytes(dst, "old"));
    EXPECT_EQ(0, CopyFileIfNewer(tmp.File("absent").c_str(), dst.c_str(), -1, nullptr));
    EXPECT_EQ("old", testutil::ReadFileBytes(dst));

    SYSTEMTIME st;
    // The result is 0 for a missing file and nonzero once the file exists.
    EXPECT_EQ(0, GetFileLocalTime(tmp.File("absent").c_str(), &st, -1));
    EXPECT_NE(0, GetFileLocalTime(dst.c_str(), &st, -1));
}

TEST(FileUtilTest, WriteFileReplacing) {
    testutil::TempDir tmp;
    std::string path = tmp.File("f.txt");
    ASSERT_TRUE(WriteFileReplacing(path, "one"));
    ASSERT_TRUE(WriteFileReplacing(path, "two"));
    EXPECT_EQ("two", testutil::ReadFileBytes(path));
    // The missing folders are not created, so the write fails.
    EXPECT_FALSE(WriteFileReplacing(tmp.File("no\\such\\f.txt"), "x"));
}
