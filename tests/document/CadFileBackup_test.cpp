// Automatic backup and crash recovery on real drawing windows and files.
#include "document/FileRoadFixture.h"

#include <memory>

#include "cmdhost/HostInterface.h"
#include "core/MsgText.h"
#include "document/CadFileBackup.h"
#include "document/OpenDrawing.h"
#include "document/SaveDrawing.h"
#include "engine/db/SaveSeam.h"

namespace {

using filetest::FileRoadFixture;

long long g_now = 0;

// A run that ends as a killed process would, unless the test ended it.
struct EndAsKilled {
    void operator()(CCadFileBackup* b) const {
        b->AbandonRunForTest();
        delete b;
    }
};
using BackupRun = std::unique_ptr<CCadFileBackup, EndAsKilled>;
long long TestClock() { return g_now; }

class BackupTest : public FileRoadFixture {
protected:
    void SetUp() override {
        FileRoadFixture::SetUp();
        m_backupDir = m_dir.File("backup") + "\\";
        CreateDirectoryA(m_backupDir.c_str(), nullptr);
        CopyTextBounded(g_sysParam.BACKUPDIR, m_backupDir.c_str());
        m_flagFile = m_dir.File("Trevik.ini");
        g_sysParam.iBackupStock = 1;
        g_sysParam.nBackupStockNum = 5;
        g_now = 1000;
    }

    BackupRun StartRun() {
        BackupRun b(new CCadFileBackup);
        b->SetFlagFileForTest(m_flagFile);
        b->SetClockForTest(TestClock);
        b->Init();
        return b;
    }

    // A drawing saved as <name> in the temporary folder, open and modified.
    HWND ModifiedDrawing(const char* name, const char* folder = nullptr) {
        std::string dir = folder ? m_dir.File(folder) : m_dir.Path();
        CreateDirectoryA(dir.c_str(), nullptr);
        HWND view = DrawingWithElements();
        char path[MAX_PATH];
        lstrcpynA(path, (dir + "\\" + name).c_str(), MAX_PATH);
        EXPECT_EQ(SaveDrawingFile(view, path), 1);
        ElementRecord r = {};
        r.type = ELT_POINT;
        r.point.x = 77;
        MZioAppendElement(&r, GetViewDb(view));
        SetDrawingModified(view);
        return view;
    }

    std::vector<std::string> Files(const std::string& pattern) {
        std::vector<std::string> out;
        WIN32_FIND_DATAA d;
        HANDLE f = FindFirstFileA(pattern.c_str(), &d);
        if (f == INVALID_HANDLE_VALUE) return out;
        do out.push_back(d.cFileName);
        while (FindNextFileA(f, &d));
        FindClose(f);
        std::sort(out.begin(), out.end());
        return out;
    }

    static void AddLine(HWND view) {
        ElementRecord r = {};
        r.type = ELT_LINE;
        r.line.x2 = 5;
        MZioAppendElement(&r, GetViewDb(view));
    }

    std::string m_backupDir, m_flagFile;
};

TEST_F(BackupTest, DrawingLostWithTheProcessIsOfferedFromItsNewestBackup) {
    // A normal start clears what earlier normal runs left.
    ASSERT_TRUE(testutil::WriteFileBytes(m_backupDir + "$0042_old.tcf", "stale"));
    auto crashed = StartRun();
    EXPECT_EQ(crashed->IsRecoveryMode(), 0);
    EXPECT_TRUE(Files(m_backupDir + "$*.tcf").empty());

    HWND view = ModifiedDrawing("plan.tcf");
    const int id = GetViewInfo(view)->drawingId;
    crashed->BackupModifiedDrawings();
    // Edited further, then backed up again: the newest state is what counts.
    ElementRecord r = {};
    r.type = ELT_LINE;
    r.line.x2 = 5;
    MZioAppendElement(&r, GetViewDb(view));
    crashed->BackupModifiedDrawings();
    const std::string expected = Describe(GetViewDb(view));
    ASSERT_EQ(crashed->BakupFnames.size(), 1u);
    char autoSave[MAX_PATH];
    snprintf(autoSave, sizeof autoSave, "%s$%04d_plan.tcf", m_backupDir.c_str(), id);
    EXPECT_EQ(crashed->BakupFnames[0], autoSave);
    // The process dies: no normal end, and the window is gone with it.
    crashed->AbandonRunForTest();
    crashed.reset();
    CloseView(view);

    auto next = StartRun();
    ASSERT_EQ(next->IsRecoveryMode(), 1);
    // Whatever an older settings file remembered, the disk decides.
    next->BakupFnames = {m_backupDir + "$0009_gone.tcf"};
    testutil::StandInFrame& frame = testutil::SharedFrame();
    frame.handler = [this](UINT msg, WPARAM, LPARAM l, LRESULT& result) {
        if (msg != CWM_DB_OPEN_FILE) return false;
        result = OpenDrawingFile(m_frame, reinterpret_cast<const char*>(l));
        return true;
    };
    g_cadSystemTestHooks.quietAnswer = IDYES;
    EXPECT_EQ(next->OfferRecovery(frame.Frame()), 0);
    frame.handler = nullptr;
    HWND recovered = GetActiveView();
    ASSERT_NE(recovered, nullptr);
    PDBINFO* rec = GetViewInfo(recovered);
    EXPECT_EQ(Describe(rec->pDb), expected);
    EXPECT_STREQ(rec->path, "") << "the recovered drawing must be saved under a name";
    EXPECT_EQ(rec->modified, 1);
    EXPECT_EQ(rec->shareLockFlag, 0);
    frame.Pump();
    EXPECT_EQ(frame.Count(WM_COMMAND, 1201), 1);

    // Backups of the recovery run never overwrite the offered auto-saves.
    next->BackupModifiedDrawings();
    ASSERT_EQ(next->BakupFnames.size(), 1u);
    EXPECT_NE(next->BakupFnames[0], autoSave);
    EXPECT_NE(GetFileAttributesA(autoSave), INVALID_FILE_ATTRIBUTES);
    // Declined after a second crash: nothing is opened, nothing deleted.
    next->AbandonRunForTest();
    next.reset();
    auto third = StartRun();
    ASSERT_EQ(third->IsRecoveryMode(), 1);
    const int views = CountViews();
    g_cadSystemTestHooks.quietAnswer = IDNO;
    EXPECT_EQ(third->OfferRecovery(frame.Frame()), -1);
    EXPECT_EQ(CountViews(), views);
    EXPECT_EQ(Files(m_backupDir + "$*.tcf").size(), 2u);
    third->BackupModifiedDrawings();
    EXPECT_EQ(Files(m_backupDir + "$*.tcf").size(), 3u) << "a third numbering range";
    // A normal end, then a normal start: the auto-saves go.
    third->EndRun();
    third.reset();
    auto normal = StartRun();
    EXPECT_EQ(normal->IsRecoveryMode(), 0);
    EXPECT_TRUE(Files(m_backupDir + "$*.tcf").empty());
}

// A backup killed during its write leaves the writer's temporary file beside the auto-save; the
// recovery of the next start removes it, whatever the user answers, and keeps the auto-save.
TEST_F(BackupTest, RecoveryRemovesWhatAKilledBackupLeft) {
    auto crashed = StartRun();
    HWND view = ModifiedDrawing("plan.tcf");
    crashed->BackupModifiedDrawings();
    ASSERT_EQ(crashed->BakupFnames.size(), 1u);
    const std::string autoSave = crashed->BakupFnames[0];
    AddLine(view);
    kelvora_engine::SetSaveAbortPoint(40);  // the process dies inside the write
    {
        testutil::BoxAnswerer errors(filetest::kErrorCaption);
        crashed->BackupModifiedDrawings();
    }
    kelvora_engine::SetSaveAbortPoint(-1);
    ASSERT_NE(GetFileAttributesA((autoSave + ".kvtmp").c_str()), INVALID_FILE_ATTRIBUTES);
    crashed->AbandonRunForTest();
    crashed.reset();
    CloseView(view);

    auto next = StartRun();
    ASSERT_EQ(next->IsRecoveryMode(), 1);
    g_cadSystemTestHooks.quietAnswer = IDNO;
    EXPECT_EQ(next->OfferRecovery(testutil::SharedFrame().Frame()), -1);
    EXPECT_EQ(GetFileAttributesA((autoSave + ".kvtmp").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Files(m_backupDir + "$*"), (std::vector<std::string>{autoSave.substr(m_backupDir.size())}));
}

namespace {

CCadFileBackup* g_tickingRun = nullptr;
void CALLBACK TimerTick(HWND, UINT, UINT_PTR, DWORD) {
    if (g_tickingRun) g_tickingRun->CheckTimer();
}

// Answers Yes on the first shown box of the given caption: a std::string of its own, which it
// deletes (a thread still looking when the test ends must not read the test's freed text).
DWORD WINAPI AnswerYes(void* p) {
    std::unique_ptr<std::string> caption(static_cast<std::string*>(p));
    for (int i = 0; i < 500; ++i) {
        if (HWND box = FindWindowA("#32770", caption->c_str())) {
            if (IsWindowVisible(box)) {
                Sleep(300);  // the frame's timer ticks while the question waits
                PostMessageA(box, WM_COMMAND, IDYES, 0);
                return 0;
            }
        }
        Sleep(20);
    }
    return 1;
}

}  // namespace

// With the timed backup on, the frame's timer keeps running while the recovery question waits
// for the user, and its backup starts the list of auto-saves afresh; the drawings offered are
// still the ones opened after Yes.
TEST_F(BackupTest, TimedBackupDuringTheQuestionKeepsWhatIsOffered) {
    auto crashed = StartRun();
    HWND view = ModifiedDrawing("plan.tcf");
    crashed->BackupModifiedDrawings();
    const std::string expected = Describe(GetViewDb(view));
    crashed->AbandonRunForTest();
    crashed.reset();
    CloseView(view);

    auto next = StartRun();
    ASSERT_EQ(next->IsRecoveryMode(), 1);
    next->bTimeBackup = 1;
    g_now += next->IntervalInUse();  // due at once: nothing was done for a whole span since the start
    testutil::StandInFrame& frame = testutil::SharedFrame();
    frame.handler = [this](UINT msg, WPARAM, LPARAM l, LRESULT& result) {
        if (msg != CWM_DB_OPEN_FILE) return false;
        result = OpenDrawingFile(m_frame, reinterpret_cast<const char*>(l));
        return true;
    };
    const std::string caption = GetMsgText(7617);
    g_cadSystemTestHooks.quietMessageBoxes = false;
    g_tickingRun = next.get();
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, TimerTick);
    HANDLE answerer = CreateThread(nullptr, 0, AnswerYes, new std::string(caption), 0, nullptr);
    const int offered = next->OfferRecovery(frame.Frame());
    KillTimer(nullptr, timer);
    g_tickingRun = nullptr;
    g_cadSystemTestHooks.quietMessageBoxes = true;
    WaitForSingleObject(answerer, 10000);
    CloseHandle(answerer);
    frame.handler = nullptr;
    EXPECT_EQ(offered, 0);
    HWND recovered = GetActiveView();
    ASSERT_NE(recovered, nullptr);
    EXPECT_EQ(Describe(GetViewInfo(recovered)->pDb), expected);
    EXPECT_STREQ(GetViewInfo(recovered)->path, "");
}

TEST_F(BackupTest, CopiesOfTheSettingsDoNotEndTheRun) {
    auto run = StartRun();
    { CCadFileBackup copy(*run); }
    { CCadFileBackup scratch; }
    EXPECT_EQ(run->ReadFatalErrorFlag(), 1);
    run->EndRun();
    EXPECT_EQ(GetPrivateProfileIntA("System", "FatalError", 9, m_flagFile.c_str()), 0);
}

TEST_F(BackupTest, TimedAndCountedTriggers) {
    HWND view = ModifiedDrawing("t.tcf");
    const std::string autoSave = m_backupDir + "$" + std::to_string(10000 + GetViewInfo(view)->drawingId).substr(1) +
                                 "_t.tcf";
    auto written = [&] {
        const bool there = GetFileAttributesA(autoSave.c_str()) != INVALID_FILE_ATTRIBUTES;
        DeleteFileA(autoSave.c_str());
        return there;
    };
    struct {
        int seconds;
        long long idle;
        bool backup;
    } timed[] = {{120, 119, false}, {120, 120, true}, {0, 100000, false}, {-5, 100000, false}};
    for (const auto& c : timed) {
        BackupRun b(new CCadFileBackup);
        b->SetFlagFileForTest(m_flagFile);
        b->SetClockForTest(TestClock);
        b->bTimeBackup = 1;
        b->nBackupTimeSpanSec = c.seconds;
        b->Init();  // the start of the run counts as activity
        g_now += c.idle;
        b->CheckTimer();
        EXPECT_EQ(written(), c.backup) << c.seconds << " " << c.idle;
        // A command restarts the wait.
        b->StampActivity();
        b->CheckTimer();
        EXPECT_FALSE(written());
        b->EndRun();
    }
    auto b = StartRun();
    b->bCountBakup = 1;
    b->nBackupCountSpan = 3;
    std::string pattern;
    for (int i = 1; i <= 6; ++i) {
        b->CountCommand();
        pattern += written() ? 'B' : '.';
    }
    EXPECT_EQ(pattern, "..B..B");
    b->nBackupCountSpan = 0;
    for (int i = 0; i < 4; ++i) b->CountCommand();
    EXPECT_FALSE(written());
    // An unmodified drawing is never written.
    GetViewInfo(view)->modified = 0;
    b->BackupModifiedDrawings();
    EXPECT_FALSE(written());
}

TEST_F(BackupTest, GenerationCopiesRotate) {
    auto b = StartRun();
    HWND view = ModifiedDrawing("gen.tcf");
    g_sysParam.nBackupStockNum = 3;
    for (int i = 0; i < 5; ++i) {
        b->BackupModifiedDrawings();
        Sleep(20);  // distinct write times
    }
    std::vector<std::string> copies = Files(m_backupDir + "gen*_$???$.tcf");
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_NE(copies[0].find("_$002$"), std::string::npos);
    EXPECT_NE(copies[2].find("_$004$"), std::string::npos);
    // Lowering the count trims the surplus at the next backup.
    g_sysParam.nBackupStockNum = 1;
    b->BackupModifiedDrawings();
    copies = Files(m_backupDir + "gen*_$???$.tcf");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(copies[0].find("_$005$"), std::string::npos);
    // Numbers wrap after 999.
    EXPECT_EQ(GenerationNumberOf(MakeGenerationName(1000, "C:\\x", "a", ".tcf")), 0);
    EXPECT_EQ(GenerationNumberOf("C:\\x\\a_$999$.tcf"), 999);
    // Beside the drawing with "iBackupStock" 2, named after it.
    g_sysParam.iBackupStock = 2;
    b->BackupModifiedDrawings();
    EXPECT_EQ(Files(m_dir.File("gen_$???$.tcf")).size(), 1u);
    (void)view;
}

TEST_F(BackupTest, SameNamesAndDollarTitlesKeepTheirGenerations) {
    auto b = StartRun();
    HWND a = ModifiedDrawing("same.tcf", "one");
    HWND c = ModifiedDrawing("same.tcf", "two");
    HWND d = ModifiedDrawing("$dollar.tcf");
    g_sysParam.nBackupStockNum = 1;
    b->BackupModifiedDrawings();
    b->BackupModifiedDrawings();
    EXPECT_EQ(Files(m_backupDir + "same*_$???$.tcf").size(), 2u) << "one generation per drawing";
    const size_t dollarCopies = Files(m_backupDir + "$dollar*_$???$.tcf").size();
    EXPECT_EQ(dollarCopies, 1u);
    EXPECT_EQ(b->DeleteOldAutoSaves(), 3);
    EXPECT_EQ(Files(m_backupDir + "$dollar*_$???$.tcf").size(), dollarCopies) << "generations are not auto-saves";
    (void)a, (void)c, (void)d;
}

TEST_F(BackupTest, FailedBackupIsNeitherRotatedNorOffered) {
    auto b = StartRun();
    HWND view = ModifiedDrawing("bad.tcf");
    // The auto-save's name is taken by a folder: the write cannot land.
    const std::string autoSave = m_backupDir + "$" + std::to_string(10000 + GetViewInfo(view)->drawingId).substr(1) +
                                 "_bad.tcf";
    ASSERT_TRUE(CreateDirectoryA(autoSave.c_str(), nullptr));
    {
        testutil::BoxAnswerer errors(filetest::kErrorCaption);
        b->BackupModifiedDrawings();
        Sleep(100);
        EXPECT_EQ(errors.Texts().size(), 1u);
    }
    EXPECT_TRUE(b->BakupFnames.empty());
    EXPECT_TRUE(Files(m_backupDir + "bad*_$???$.tcf").empty());
}

TEST_F(BackupTest, UnusableBackupFolderWritesNothing) {
    for (const char* dir : {"", "relative\\"}) {
        CopyTextBounded(g_sysParam.BACKUPDIR, dir);
        auto b = StartRun();
        EXPECT_EQ(b->BackupFolder(), "");
        HWND view = ModifiedDrawing("x.tcf");
        b->BackupModifiedDrawings();
        EXPECT_TRUE(b->BakupFnames.empty()) << dir;
        CloseView(view);
    }
}

}  // namespace
