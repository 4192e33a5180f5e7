#pragma once
// Automatic backup of drawings and the recovery after a crash. Its settings
// (the five members saved in the "CadFileBackup" block of "LocalSettings.xml")
// are kept here. Modified drawings are written into the backup folder when the
// user has been idle for a while or after every n-th command, with rotating
// generation copies; a run-in-progress flag in "Trevik.ini" tells the next
// start that this run crashed, and the auto-saves are then offered again.
#include <windows.h>

#include <string>
#include <vector>

class CCadFileBackup {
public:
    CCadFileBackup();
    CCadFileBackup(const CCadFileBackup& other);
    CCadFileBackup& operator=(const CCadFileBackup& other);
    virtual ~CCadFileBackup();

    // Takes the backup folder and interval from the settings; on the first call
    // of a run it also decides the recovery mode from the crash flag and marks
    // the run as in progress.
    void Init();
    // The normal end of the run (shutdown): the crash flag goes back to 0.
    void EndRun();
    void StampActivity();
    // A new idle-time span (seconds): the saved word and the interval in use.
    void SetTimeSpan(int seconds) {
        nBackupTimeSpanSec = seconds;
        m_interval = seconds;
    }
    long long IntervalInUse() const { return m_interval; }
    int CheckTimer();
    void CountCommand();
    int BackupModifiedDrawings();
    int CopyGeneration(const std::string& base, const std::string& savedFile);
    int DeleteOldAutoSaves();
    // Offers the auto-saves found in the backup folder: 0 reopened, -1 nothing
    // to offer or declined.
    int OfferRecovery(HWND owner);
    std::string MakeAutoSaveName(int number, const std::string& title) const;
    int ReadFatalErrorFlag() const;
    void WriteFatalErrorFlag(int value) const;

    int IsRecoveryMode() const { return m_recoveryMode; }
    const std::string& BackupFolder() const { return m_backupDir; }
    // The auto-saves of crashed runs in the backup folder, oldest first.
    std::vector<std::string> FindAutoSaves() const;

    // Tests: the settings file of the crash flag, and the clock in seconds.
    void SetFlagFileForTest(const std::string& path) { m_flagFile = path; }
    void SetClockForTest(long long (*clock)()) { m_clock = clock; }
    // Tests: ends this object's run the way a killed process does (flag left
    // set, run lock gone).
    void AbandonRunForTest() {
        m_runStarted = false;
        if (m_runMutex) CloseHandle(m_runMutex);
        m_runMutex = nullptr;
    }

    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    int nBackupCountSpan = 3;
    int bCountBakup = 0;
    int bTimeBackup = 0;
    int nBackupTimeSpanSec = 120;
    std::vector<std::string> BakupFnames;

private:
    long long Now() const;
    std::string FlagFile() const;

    std::string m_backupDir;        // ends in a backslash; empty: backups off
    std::string m_genDir;           // folder of the generation copies being made
    int m_recoveryMode = 0;
    int m_numberOffset = 0;         // added to drawing ids in recovery mode
    long long m_interval = 7200;    // seconds
    long long m_lastActivity = 0;   // seconds, stamped at the start and at every command
    int m_commandCounter = 0;       // commands since the last count-driven backup
    bool m_runStarted = false;      // this object marked the run in progress
    HANDLE m_runMutex = nullptr;    // held while this instance runs
    std::string m_flagFile;
    long long (*m_clock)() = nullptr;
};

// The generation copy "<folder>\<base>_$NNN$<ext>" (number modulo 1000).
std::string MakeGenerationName(int number, const std::string& folder, const std::string& base, const char* ext);
// The number of a generation copy's name, 0 when it has none.
int GenerationNumberOf(const std::string& path);
