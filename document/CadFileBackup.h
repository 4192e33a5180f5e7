#pragma once
// Automatic backup of drawings. Its settings (the five members saved in the
// "CadFileBackup" block of "LocalSettings.xml") are kept here.
#include <windows.h>

#include <string>
#include <vector>

class CCadFileBackup {
public:
    CCadFileBackup();
    virtual ~CCadFileBackup();

    // Interim: prepares the run-time backup state after the settings are
    // loaded; the backup itself (timers, generations, recovery) is not built
    // yet.
    void Init();
    // Interim: the backup operations the frame, the command runner and the
    // start-up call; each records what it can and backs nothing up yet.
    void StampActivity();
    int CheckTimer();
    void CountCommand();
    int BackupModifiedDrawings();
    int OfferRecovery(HWND owner);

    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    int nBackupCountSpan = 3;
    int bCountBakup = 0;
    int bTimeBackup = 0;
    int nBackupTimeSpanSec = 120;
    std::vector<std::string> BakupFnames;

private:
    long long m_lastActivity = 0;  // seconds, stamped at every command
    int m_commandCounter = 0;      // commands since the last count-driven backup
};
