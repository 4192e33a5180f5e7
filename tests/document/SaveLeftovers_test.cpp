// What a save killed during its write leaves beside the drawing, and how the next save of the
// same drawing clears it without touching other files or a save still in progress.
#include "document/FileRoadFixture.h"

#include <algorithm>
#include <cstdio>

#include "core/FileUtil.h"
#include "document/OpenDrawing.h"
#include "document/SaveDrawing.h"

namespace {

using filetest::FileRoadFixture;

// A stopped command interpreter: a running process whose id a save's temporary file can carry;
// killed as a power loss or "kill -9" would end it.
class StoppedProcess {
public:
    StoppedProcess()
    {
        char dir[MAX_PATH] = {};
        GetSystemDirectoryA(dir, MAX_PATH);
        std::string cmd = std::string("\"") + dir + "\\cmd.exe\" /c exit";
        STARTUPINFOA si = {sizeof si};
        if (CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &si, &m_pi))
            CloseHandle(m_pi.hThread);
    }
    ~StoppedProcess()
    {
        Kill();
        if (m_pi.hProcess) CloseHandle(m_pi.hProcess);
    }
    DWORD Id() const { return m_pi.dwProcessId; }
    FILETIME Start() const
    {
        FILETIME start = {}, exit, kernel, user;
        GetProcessTimes(m_pi.hProcess, &start, &exit, &kernel, &user);
        return start;
    }
    void Kill()
    {
        if (m_pi.hProcess && WaitForSingleObject(m_pi.hProcess, 0) != WAIT_OBJECT_0) {
            TerminateProcess(m_pi.hProcess, 9);
            WaitForSingleObject(m_pi.hProcess, 10000);
        }
    }

private:
    PROCESS_INFORMATION m_pi = {};
};

class SaveLeftoversTest : public FileRoadFixture {
protected:
    // The name a save of path by the given process gives its temporary file.
    // Stamps a file as made and last written at the given time moved by offset (100 ns units); Wine
    // takes the time a file was made from its last write.
    static void SetCreationTime(const std::string& path, FILETIME at, LONGLONG offset)
    {
        ULARGE_INTEGER t;
        t.LowPart = at.dwLowDateTime;
        t.HighPart = at.dwHighDateTime;
        t.QuadPart += offset;
        at.dwLowDateTime = t.LowPart;
        at.dwHighDateTime = t.HighPart;
        HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h) << path;
        EXPECT_TRUE(SetFileTime(h, &at, nullptr, &at)) << path;
        CloseHandle(h);
    }

    static std::string SaveTemp(const std::string& path, DWORD pid, unsigned serial)
    {
        char tail[40];
        snprintf(tail, sizeof tail, ".%08lx-%x.kvsave", static_cast<unsigned long>(pid), serial);
        return path + tail;
    }

    std::vector<std::string> FolderFiles() const
    {
        std::vector<std::string> out;
        WIN32_FIND_DATAA d;
        HANDLE f = FindFirstFileA(m_dir.File("*").c_str(), &d);
        if (f == INVALID_HANDLE_VALUE) return out;
        do
            if (!(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) out.push_back(m_dir.File(d.cFileName));
        while (FindNextFileA(f, &d));
        FindClose(f);
        std::sort(out.begin(), out.end());
        return out;
    }

    static bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    static void AddPoint(HWND view, double x)
    {
        ElementRecord r = {};
        r.type = ELT_POINT;
        r.point.x = x;
        MZioAppendElement(&r, GetViewDb(view));
        SetDrawingModified(view);
    }

    static int Save(HWND view, const std::string& path)
    {
        char buf[MAX_PATH];
        lstrcpynA(buf, path.c_str(), MAX_PATH);
        return SaveDrawingFile(view, buf);
    }
};

// A save killed during its write leaves its temporary file and the writer's half-written one. The
// next save of the drawing, once that process has ended, removes both and writes the new drawing;
// while the process still runs, or while anyone holds a leftover open, it stays. Files that only
// look alike stay always.
TEST_F(SaveLeftoversTest, NextSaveRemovesWhatAKilledSaveLeft)
{
    const std::string path = m_dir.File("plan.tcf");
    HWND view = DrawingWithElements();
    ASSERT_EQ(Save(view, path), 1);

    StoppedProcess writer;
    ASSERT_NE(0u, writer.Id());
    const std::string killed = SaveTemp(path, writer.Id(), 7);
    ASSERT_TRUE(testutil::WriteFileBytes(killed, ""));
    ASSERT_TRUE(testutil::WriteFileBytes(killed + ".kvtmp", std::string(65536, 'x')));
    // The file system's clock is coarser than the one of process start times: a file made just
    // after its writer started may be stamped a few milliseconds before that start.
    SetCreationTime(killed, writer.Start(), -50 * 10000LL);
    // Made an hour before the process with its id started: that process took over the id of an
    // ended writer.
    const std::string reused = SaveTemp(path, writer.Id(), 8);
    ASSERT_TRUE(testutil::WriteFileBytes(reused, ""));
    SetCreationTime(reused, writer.Start(), -3600 * 10000000LL);
    const std::string gone = SaveTemp(path, 0xFFFFFFF0u, 1);  // no process has this id
    ASSERT_TRUE(testutil::WriteFileBytes(gone + ".kvtmp", "half"));
    const std::string held = path + ".kvtmp";
    ASSERT_TRUE(testutil::WriteFileBytes(held, "half"));
    HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    const std::vector<std::string> alike = {
        path + ".bak",
        path + ".0000002a-1.kvsave.old",
        path + ".0000002g-1.kvsave",
        path + ".002a-1.kvsave",
        path + ".0000002a-123456789.kvsave",
        m_dir.File("plan.tcfx.0000002a-1.kvsave"),
        m_dir.File("other.tcf.0000002a-1.kvsave"),
        m_dir.File("kv1A2B.tmp"),
    };
    for (const std::string& file : alike) ASSERT_TRUE(testutil::WriteFileBytes(file, "keep")) << file;

    AddPoint(view, 11);
    ASSERT_EQ(Save(view, path), 1);
    EXPECT_TRUE(Exists(killed)) << "its process still runs";
    EXPECT_TRUE(Exists(killed + ".kvtmp")) << "its process still runs";
    EXPECT_FALSE(Exists(gone + ".kvtmp"));
    EXPECT_FALSE(Exists(reused)) << "its id belongs to a later process";
    EXPECT_TRUE(Exists(held)) << "held open";

    writer.Kill();
    CloseHandle(holder);
    AddPoint(view, 22);
    ASSERT_EQ(Save(view, path), 1);
    std::vector<std::string> expected = alike;
    expected.push_back(path);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderFiles(), expected);

    const std::string saved = Describe(GetViewDb(view));
    CloseView(view);
    ASSERT_EQ(OpenDrawingFile(m_frame, path.c_str()), 1);
    EXPECT_EQ(Describe(GetViewDb(GetActiveView())), saved) << "the file holds the drawing of the last save";
}

// The save's temporary file is named after the drawing and the saving process and is gone after
// the save.
TEST_F(SaveLeftoversTest, TemporaryNameTellsDrawingAndProcess)
{
    const std::string path = m_dir.File("図面 1.tcf");
    std::string temp;
    ASSERT_TRUE(CreateSaveTempFile(path, temp));
    EXPECT_EQ(0u, temp.rfind(path + ".", 0)) << temp;
    char pid[16];
    snprintf(pid, sizeof pid, "%08lx-", static_cast<unsigned long>(GetCurrentProcessId()));
    EXPECT_EQ(path.size() + 1, temp.find(pid)) << temp;
    EXPECT_EQ(temp.size() - 7, temp.rfind(".kvsave")) << temp;
    EXPECT_EQ(1, RemoveLeftoverSaveTemps(path)) << "a temporary of this process that no save uses";

    HWND view = DrawingWithElements();
    ASSERT_EQ(Save(view, path), 1);
    std::vector<std::string> expected = {path};
    EXPECT_EQ(FolderFiles(), expected);
}

}  // namespace
