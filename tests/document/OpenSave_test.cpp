// The open and save roads of own drawing files on real drawing windows.
#include "document/FileRoadFixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "cmdhost/ElementServices.h"
#include "common/MainWindows.h"
#include "core/MsgText.h"
#include "core/PathUtil.h"
#include "core/SysParam.h"
#include "document/DrawingFileType.h"
#include "document/OpenDrawing.h"
#include "document/SaveDrawing.h"
#include "document/ShareLock.h"
#include "document/TallyLink.h"
#include "engine/db/SaveSeam.h"

namespace {

using filetest::FileRoadFixture;

// Standard CRC-32, as the drawing file header carries it.
uint32_t Crc32(const std::string& bytes, size_t n) {
    // Starts with all ones, feeds each of the first n bytes through the reflected polynomial
    // 0xEDB88320 bit by bit, and inverts the result.
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= static_cast<unsigned char>(bytes[i]);
        // The low bit decides: shift right, and if it was set, also xor with the polynomial.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

class OpenSaveTest : public FileRoadFixture {
protected:
    void TearDown() override {
        SetSaveDialogForTest(nullptr);
        kelvora_engine::SetSaveAbortPoint(-1);
        FileRoadFixture::TearDown();
    }

    // The save dialog answers with the given name (empty: cancelled).
    void ChooseInDialog(const std::string& name) {
        // Stands in for the standard save dialog: the chosen name is copied bounded by nMaxFile,
        // and an empty name returns FALSE as a cancel would.
        SetSaveDialogForTest([name](OPENFILENAMEA* ofn) -> BOOL {
            if (name.empty()) return FALSE;
            lstrcpynA(ofn->lpstrFile, name.c_str(), ofn->nMaxFile);
            return TRUE;
        });
    }

    // A saved drawing file with three elements; its description.
    std::string SavedDrawing(const std::string& path) {
        // The file is written with SaveDrawingFile and its view closed, so the file exists on disk
        // but no window is bound to it.
        HWND view = DrawingWithElements();
        char buf[MAX_PATH];
        // SaveDrawingFile takes a writable buffer, so the path is copied into a MAX_PATH array
        // first.
        lstrcpynA(buf, path.c_str(), MAX_PATH);
        EXPECT_EQ(SaveDrawingFile(view, buf), 1);
        const std::string text = Describe(GetViewDb(view));
        CloseView(view);
        return text;
    }
};

TEST_F(OpenSaveTest, SaveCloseAndReopenGiveTheSameDrawing) {
    // The same round is run for both own file extensions.
    for (const char* name : {"plan.tcf", "plan.otcf"}) {
        const std::string path = m_dir.File(name);
        HWND view = DrawingWithElements();
        const std::string before = Describe(GetViewDb(view));
        ChooseInDialog(path);
        ASSERT_EQ(SaveDrawingWindow(view, 0), 1) << name;
        PDBINFO* r = GetViewInfo(view);
        EXPECT_STREQ(r->path, path.c_str());
        EXPECT_EQ(r->modified, 0);
        // After the save the view carries the new path, is no longer modified, and holds the share
        // lock.
        EXPECT_EQ(r->shareLockFlag, 1);
        CloseView(view);
        // The closed view must release its binding, or the reopen below would only activate a
        // window.
        ASSERT_EQ(ViewsBoundTo(path), 0);

        ASSERT_EQ(OpenDrawingFile(m_frame, path.c_str()), 1) << name;
        HWND opened = GetActiveView();
        // A new window, not the handle of the closed one.
        ASSERT_NE(opened, view);
        EXPECT_EQ(Describe(GetViewDb(opened)), before) << name;
        EXPECT_STREQ(GetViewInfo(opened)->path, path.c_str());
        EXPECT_EQ(GetViewInfo(opened)->modified, 0);
        // Opening it again only activates the window.
        const int views = CountViews();
        // A second open of a file already shown creates no view.
        EXPECT_EQ(OpenDrawingFile(m_frame, path.c_str()), 1);
        EXPECT_EQ(CountViews(), views);
        CloseView(opened);
    }
}

TEST_F(OpenSaveTest, SaveAsLeavesTheOldFileAsItWas) {
    const std::string oldPath = m_dir.File("a.tcf"), newPath = m_dir.File("b.tcf");
    SavedDrawing(oldPath);
    const std::string oldBytes = testutil::ReadFileBytes(oldPath);
    ASSERT_EQ(OpenDrawingFile(m_frame, oldPath.c_str()), 1);
    HWND view = GetActiveView();
    ElementRecord r = {};
    // A point at x = 99 makes the new file's content differ from the old file's.
    r.type = ELT_POINT;
    r.point.x = 99;
    MZioAppendElement(&r, GetViewDb(view));
    SetDrawingModified(view);
    ChooseInDialog(newPath);
    ASSERT_EQ(SaveDrawingWindow(view, 0), 1);
    EXPECT_EQ(testutil::ReadFileBytes(oldPath), oldBytes);
    EXPECT_STREQ(GetViewInfo(view)->path, newPath.c_str());
    EXPECT_NE(testutil::ReadFileBytes(newPath), oldBytes);
    // The old file is no longer held: another writer may take it.
    HANDLE h = CreateFileA(oldPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // With share mode 0 and write access, the open succeeds only if no other handle is open on the
    // file, so the old file's lock was released.
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
}

TEST_F(OpenSaveTest, FailedOrRefusedOpenLeavesNoWindowBoundToTheFile) {
    const std::string good = m_dir.File("good.tcf");
    SavedDrawing(good);
    const std::string bytes = testutil::ReadFileBytes(good);
    // The edits below need the header bytes 12 and 32 to 35 and a last byte well past them.
    ASSERT_GT(bytes.size(), 64u);
    std::string newer = bytes;
    newer[12] = 2;  // oldest reader version 2
    // Byte 12 is changed and the checksum of the first 32 bytes is rewritten into bytes 32 to 35,
    // so the header still checks and only the version differs.
    const uint32_t crc = Crc32(newer, 32);
    std::memcpy(&newer[32], &crc, 4);
    std::string flipped = bytes;
    // One byte near the end is altered, leaving the header intact.
    flipped[bytes.size() - 3] ^= 0x5A;
    struct {
        const char* name;
        std::string content;
        // Answer given to the newer-version question through the test hook.
        int answer;   // to the newer-version question
        // Expected return of OpenDrawingFile; the declined newer file returns 1 yet opens no view.
        int result;
    } cases[] = {
        {"garbage.tcf", "not a drawing at all", IDNO, 0},
        {"truncated.tcf", bytes.substr(0, bytes.size() / 2), IDNO, 0},
        {"flipped.tcf", flipped, IDNO, 0},
        {"newer_declined.tcf", newer, IDNO, 1},
        {"empty.tcf", "", IDNO, 0},
    };
    // For each case the file is written and opened with error boxes answered; afterwards no view
    // may be bound to it and the view count must be unchanged.
    for (const auto& c : cases) {
        const std::string path = m_dir.File(c.name);
        ASSERT_TRUE(testutil::WriteFileBytes(path, c.content));
        g_cadSystemTestHooks.quietAnswer = c.answer;
        const int views = CountViews();
        {
            testutil::BoxAnswerer errors(filetest::kErrorCaption);
            // The scope ends the answerer before the checks, after Pump has delivered what the
            // open posted.
            EXPECT_EQ(OpenDrawingFile(m_frame, path.c_str()), c.result) << c.name;
            Pump();
        }
        EXPECT_EQ(ViewsBoundTo(path), 0) << c.name;
        EXPECT_EQ(CountViews(), views) << c.name;
        // No save of whatever is open can reach the file.
        for (HWND v : g_viewList)
            if (v && GetViewInfo(v)) SaveDrawingWindow(v, 2);
        // Just before, each open view was saved with mode 2; the file must still hold exactly what
        // the case wrote.
        EXPECT_EQ(testutil::ReadFileBytes(path), c.content) << c.name;
    }
    // Agreeing to the newer version loads it, bound to its file.
    const std::string path = m_dir.File("newer_declined.tcf");
    // Agreeing to the newer version loads the same file that was declined above, bound to one
    // view.
    g_cadSystemTestHooks.quietAnswer = IDYES;
    EXPECT_EQ(OpenDrawingFile(m_frame, path.c_str()), 1);
    EXPECT_EQ(ViewsBoundTo(path), 1);
}

TEST_F(OpenSaveTest, FailedSaveSaysSoAndKeepsThePreviousFile) {
    const std::string path = m_dir.File("keep.tcf");
    SavedDrawing(path);
    const std::string before = testutil::ReadFileBytes(path);
    ASSERT_EQ(OpenDrawingFile(m_frame, path.c_str()), 1);
    HWND view = GetActiveView();
    ElementRecord r = {};
    r.type = ELT_POINT;
    MZioAppendElement(&r, GetViewDb(view));
    SetDrawingModified(view);

    // The writer stops half-way, as if the disk failed.
    kelvora_engine::SetSaveAbortPoint(40);
    {
        testutil::BoxAnswerer errors(filetest::kErrorCaption);
        // Mode 2 reports the failed write with 0 and one error box.
        EXPECT_EQ(SaveDrawingWindow(view, 2), 0);
        Sleep(100);
        const auto texts = errors.Texts();
        // Exactly one box, with the save-failure text.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], "ファイルの保存に失敗しました");
    }
    // The abort point is cleared before the file is read and the later saves run.
    kelvora_engine::SetSaveAbortPoint(-1);
    // The previous file survives the interrupted write byte for byte.
    EXPECT_EQ(testutil::ReadFileBytes(path), before);
    PDBINFO* rec = GetViewInfo(view);
    EXPECT_STREQ(rec->path, path.c_str());
    EXPECT_EQ(rec->modified, 1);
    // The view keeps its path and modified flag and holds the share lock again.
    EXPECT_EQ(rec->shareLockFlag, 1) << "the lock is taken again after a failed save";

    // A folder of the target's name cannot be replaced: with and without the probe.
    const std::string folder = m_dir.File("folder.tcf");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    for (int probe : {0, 1}) {
        // The same refusal is expected with the write probe off and on.
        g_sysParam.WRITECHK = probe;
        char target[MAX_PATH];
        lstrcpynA(target, folder.c_str(), MAX_PATH);
        testutil::BoxAnswerer errors(filetest::kErrorCaption);
        // A folder of the target's name fails the save; the folder stays a folder and the view
        // keeps its old path and modified flag.
        EXPECT_EQ(SaveDrawingFile(view, target), 0) << probe;
        EXPECT_TRUE(GetFileAttributesA(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
        EXPECT_STREQ(rec->path, path.c_str());
        EXPECT_EQ(rec->modified, 1);
    }
}

TEST_F(OpenSaveTest, SavingSwitchedOffWritesNothingAndIsNotReportedAsSaved) {
    HWND view = DrawingWithElements();
    const std::string path = m_dir.File("never.tcf");
    SetDrawingPath(view, 0, path.c_str(), 0);
    // With RDONLY set, every save mode below is refused.
    g_sysParam.RDONLY = 1;
    ChooseInDialog(path);
    // Modes 0, 1, 2 and 4 each return kSaveDisabled; the second check shows that value is not the
    // success value 1.
    for (int mode : {0, 1, 2, 4}) {
        EXPECT_EQ(SaveDrawingWindow(view, mode), kSaveDisabled) << mode;
        EXPECT_NE(SaveDrawingWindow(view, mode), 1) << mode;
    }
    // Nothing was written, and the drawing stays modified.
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetViewInfo(view)->modified, 1);
}

TEST_F(OpenSaveTest, SaveAsThatDoesNotSaveKeepsPathAndLock) {
    // A mixed-case name, so that its upper-case form is a different string for the same file.
    const std::string path = m_dir.File("Ref.tcf");
    SavedDrawing(path);
    ASSERT_EQ(OpenDrawingFile(m_frame, path.c_str()), 1);
    HWND view = GetActiveView();
    PDBINFO* r = GetViewInfo(view);
    const std::string bytes = testutil::ReadFileBytes(path);

    // Cancelled dialog.
    ChooseInDialog("");
    // A cancelled dialog returns 0 and keeps path and lock.
    EXPECT_EQ(SaveDrawingWindow(view, 0), 0);
    EXPECT_STREQ(r->path, path.c_str());
    EXPECT_EQ(r->shareLockFlag, 1);

    // The same file in other letters, declined at the overwrite question.
    std::string upper = path;
    // On a case-insensitive file system the upper-case name is the same file, so the overwrite
    // question is asked and answered Cancel.
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    ChooseInDialog(upper);
    g_cadSystemTestHooks.quietAnswer = IDCANCEL;
    EXPECT_EQ(SaveDrawingWindow(view, 0), 0);
    EXPECT_STREQ(r->path, path.c_str());
    EXPECT_EQ(r->shareLockFlag, 1);

    // A reference-mode drawing refuses its own file in any letter case.
    ReleaseShareLock(nullptr, r);
    r->openMode = 1;
    g_cadSystemTestHooks.quietAnswer = IDOK;
    // Both save-as (mode 0, given the same file in upper case) and mode 1 are refused, and the
    // file's bytes are untouched.
    EXPECT_EQ(SaveDrawingWindow(view, 0), 0);
    EXPECT_STREQ(r->path, path.c_str());
    EXPECT_EQ(r->openMode, 1);
    EXPECT_EQ(testutil::ReadFileBytes(path), bytes);
    EXPECT_EQ(SaveDrawingWindow(view, 1), 0);
    EXPECT_EQ(testutil::ReadFileBytes(path), bytes);
}

TEST_F(OpenSaveTest, OverwriteQuestionShowsPercentSignsOfTheDrawingName) {
    const std::string path = m_dir.File("pct.tcf");
    SavedDrawing(path);
    ASSERT_EQ(OpenDrawingFile(m_frame, path.c_str()), 1);
    HWND view = GetActiveView();
    PageInfo* info = MZioGetDbInfoPtr(0, GetViewDb(view));
    ASSERT_NE(info, nullptr);
    // A drawing name made of conversion specifiers; the overwrite question must show it as plain
    // text, and the answer alone decides: Cancel returns 0, OK saves and returns 1.
    CopyTextBounded(info->drawing.drawingName, sizeof info->drawing.drawingName, "%s%s%n%s%n");
    g_cadSystemTestHooks.quietAnswer = IDCANCEL;
    EXPECT_EQ(SaveDrawingWindow(view, 1), 0);
    g_cadSystemTestHooks.quietAnswer = IDOK;
    EXPECT_EQ(SaveDrawingWindow(view, 1), 1);
}

TEST_F(OpenSaveTest, RunModeZeroSavesWithoutQuestionAndSignalsTheTallyApplication) {
    std::string signal, dir;
    GetProgramFolderPath(dir);
    // The signal file's folder is created and any old signal deleted, so its existence below can
    // only come from this save.
    ASSERT_TRUE(MakeDataFilePath(7, dir, signal, "from_cad.atr"));
    CreateDirectoryTree(signal.substr(0, signal.rfind('\\')).c_str());
    DeleteFileA(signal.c_str());
    const std::string path = m_dir.File("tally.tcf");
    SavedDrawing(path);
    ASSERT_EQ(OpenDrawingFile(m_frame, path.c_str()), 1);
    HWND view = GetActiveView();
    // With run mode 0, the overwrite save asks nothing; the Cancel answer would refuse it if a
    // question were asked.
    g_runMode = 0;
    g_cadSystemTestHooks.quietAnswer = IDCANCEL;  // a question would refuse
    EXPECT_EQ(SaveDrawingWindow(view, 1), 1);
    EXPECT_NE(GetFileAttributesA(signal.c_str()), INVALID_FILE_ATTRIBUTES);
    // A save-as does not signal.
    DeleteFileA(signal.c_str());
    ChooseInDialog(m_dir.File("tally2.tcf"));
    // A save-as to another name succeeds but leaves no signal file.
    EXPECT_EQ(SaveDrawingWindow(view, 0), 1);
    EXPECT_EQ(GetFileAttributesA(signal.c_str()), INVALID_FILE_ATTRIBUTES);
}

// A drawing that a command module saves itself: the overwrite roads run the module's
// notification command instead of writing, an untitled one is not sent to the save-as
// dialog, a write keeps no lock on the file, and a save under another name gives the
// drawing back to the host in every view of it (and only of it).
TEST_F(OpenSaveTest, DrawingSavedByACommandModuleIsLeftToIt) {
    const std::string path = m_dir.File("bycmd.tcf");
    SavedDrawing(path);
    ASSERT_EQ(OpenDrawingFile(m_frame, path.c_str()), 1);
    HWND view = GetActiveView();
    PDBINFO* r = GetViewInfo(view);
    r->saveByCmd = 1;
    bool dialogShown = false;
    SetSaveDialogForTest([&](OPENFILENAMEA*) -> BOOL {
        dialogShown = true;
        return FALSE;
    });
    g_cadSystemTestHooks.quietAnswer = IDOK;
    const struct {
        int runMode;
        bool untitled;
    } cases[] = {{-1, false}, {0, false}, {-1, true}};
    for (const auto& c : cases) {
        // Once cleared, the path stays empty, which only matters for the last case.
        if (c.untitled) SetDrawingPath(view, 0, "", 0);
        g_runMode = c.runMode;
        r->modified = 1;
        // The test program's table has no notification command: its run says so.
        testutil::BoxAnswerer boxes(g_sysParam.TT[0] ? g_sysParam.TT : "???");
        // The only box expected is message 5118, raised by running the module's notification
        // command.
        SaveDrawingWindow(view, 1);
        Sleep(50);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{GetMsgText(5118)}) << c.runMode << c.untitled;
        // modified stays 1, showing nothing was written.
        EXPECT_EQ(r->modified, 1) << c.runMode << c.untitled;  // nothing written
        EXPECT_FALSE(dialogShown) << c.runMode << c.untitled;
    }
    g_runMode = -1;

    char buf[MAX_PATH];
    lstrcpynA(buf, path.c_str(), MAX_PATH);
    // A direct SaveDrawingFile still writes the file and returns 1, and leaves no share lock on
    // it.
    ASSERT_EQ(SaveDrawingFile(view, buf), 1);
    EXPECT_EQ(r->shareLockFlag, 0);

    // A second view of the drawing, and a view of another drawing.
    HWND second = NewWindow();
    HWND other = NewWindow();
    PDBINFO* r2 = GetViewInfo(second);
    PDBINFO* r3 = GetViewInfo(other);
    // second is made a view of the same drawing by taking r's drawing id, with both marked shared;
    // its own id is kept to put back before closing.
    const int ownId = r2->drawingId;
    r2->drawingId = r->drawingId;
    r->shared = r2->shared = 1;
    r2->saveByCmd = r3->saveByCmd = 1;
    ChooseInDialog(m_dir.File("bycmd2.tcf"));
    // Saving under another name clears saveByCmd in both views of this drawing, leaves the other
    // drawing's view marked, and takes the lock.
    EXPECT_EQ(SaveDrawingWindow(view, 0), 1);
    EXPECT_EQ(r->saveByCmd, 0);
    EXPECT_EQ(r2->saveByCmd, 0);
    EXPECT_EQ(r3->saveByCmd, 1);
    EXPECT_EQ(r->shareLockFlag, 1);

    // Shown in one view only, only that view's flag is cleared; no view, no change.
    r->shared = 0;
    r->saveByCmd = r2->saveByCmd = 1;
    // With shared cleared, only r's flag is cleared even though second has the same drawing id;
    // null returns 0.
    EXPECT_EQ(RunViewNotifyCmd(r, 1), 1);
    EXPECT_EQ(r->saveByCmd, 0);
    EXPECT_EQ(r2->saveByCmd, 1);
    EXPECT_EQ(RunViewNotifyCmd(nullptr, 1), 0);

    // second gets its own drawing id back and is unshared before the views are closed.
    r2->drawingId = ownId;
    r2->shared = 0;
    CloseView(second);
    CloseView(other);
}

TEST(FileTypes, ByExtension) {
    struct {
        const char* path;
        int type;
    } cases[] = {{"plan.rev.tcf", kFileTypeTcf}, {"C:\\dir.x\\plan", kFileTypeNone}, {"a.OTCF", kFileTypeOtcf},
                 {"a.jwk", kFileTypeJwc},          {"a.dwg2", kFileTypeNone},        {"a.tiff", kFileTypeNone},
                 {"a.dxf", kFileTypeDxf},          {"b.P21", kFileTypeSfc},          {"noext", kFileTypeNone}};
    // The type follows the last extension after the file name's last dot, in any letter case:
    // "plan.rev.tcf" is a tcf, a dot in a folder name gives none, "a.jwk" is JWC and "b.P21" is
    // SFC; "dwg2" and "tiff" give none.
    for (const auto& c : cases) EXPECT_EQ(GetDrawingFileType(c.path), c.type) << c.path;
}

TEST(SaveDialog, FilterChangeSetsTheExtensionOfTheName) {
    struct {
        const char* name;
        const char* pattern;
        const char* result;
    } cases[] = {{"plan.tcf", "*.otcf", "plan.otcf"},
                 {"plan", "*.tcf", "plan.tcf"},
                 {"plan.TCF", "*.tcf", "plan.TCF"},
                 {"plan.tcf", "*.otcf;*.tcf", "plan.otcf"},
                 {"", "*.tcf", ""},
                 {"dir.v2\\plan", "*.tcf", "dir.v2\\plan.tcf"},
                 {"plan.tcf", "*.*", "plan.tcf"}};
    // The pattern's first extension replaces or adds the name's: "plan" with "*.tcf" gives
    // "plan.tcf", a name already of that extension in any case is kept, an empty name stays empty,
    // and "*.*" changes nothing.
    for (const auto& c : cases) EXPECT_EQ(ApplyFilterExtension(c.name, c.pattern), c.result) << c.name << " " << c.pattern;
}

TEST_F(OpenSaveTest, WriteProbeTellsMissingFromUnwritable) {
    g_sysParam.WRITECHK = 1;
    const std::string file = m_dir.File("w.tcf");
    // With the probe on, a file that does not exist yet counts as writable, and so does an
    // existing one.
    EXPECT_EQ(CheckFileWritable(nullptr, file.c_str()), 1) << "a new file";
    ASSERT_TRUE(testutil::WriteFileBytes(file, "x"));
    EXPECT_EQ(CheckFileWritable(nullptr, file.c_str()), 1);
    HANDLE held = CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // A handle that shares only reading makes the probe fail, as does a folder of the name.
    EXPECT_EQ(CheckFileWritable(nullptr, file.c_str()), 0) << "held for writing elsewhere";
    CloseHandle(held);
    ASSERT_TRUE(CreateDirectoryA(m_dir.File("d.tcf").c_str(), nullptr));
    EXPECT_EQ(CheckFileWritable(nullptr, m_dir.File("d.tcf").c_str()), 0);
}

}  // namespace

namespace {

TEST_F(OpenSaveTest, FileHeldByAnotherWriterOpensForReferenceOnly) {
    const std::string path = m_dir.File("held.tcf");
    SavedDrawing(path);
    const std::string bytes = testutil::ReadFileBytes(path);
    // The other handle allows read and write sharing, so the drawing still opens, but only for
    // reference.
    HANDLE other = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    ASSERT_EQ(OpenDrawingFile(m_frame, path.c_str()), 1);
    CloseHandle(other);
    HWND view = GetActiveView();
    PDBINFO* r = GetViewInfo(view);
    // Reference mode: no share lock, "(参照)" in the caption, and an overwrite save is refused with
    // the file unchanged.
    EXPECT_EQ(r->openMode, 1);
    EXPECT_EQ(r->shareLockFlag, 0);
    EXPECT_NE(Caption(view).find("(参照)"), std::string::npos);
    EXPECT_EQ(SaveDrawingWindow(view, 1), 0);
    EXPECT_EQ(testutil::ReadFileBytes(path), bytes);
    // Saved under another name it becomes an ordinary drawing of that file.
    const std::string copy = m_dir.File("held copy.tcf");
    ChooseInDialog(copy);
    // Saving under another name makes it an ordinary drawing bound to the new file.
    EXPECT_EQ(SaveDrawingWindow(view, 0), 1);
    EXPECT_EQ(r->openMode, 0);
    EXPECT_STREQ(r->path, copy.c_str());
}

}  // namespace
