#include "document/CadFileBackup.h"

#include <ctime>

#include "core/SettingsArchive.h"

CCadFileBackup::CCadFileBackup() = default;

CCadFileBackup::~CCadFileBackup() = default;

// Interim: the run-time backup state (folder, interval, crash flag) belongs to
// the backup itself, which is not built yet.
void CCadFileBackup::Init() {}

// Interim: the last activity is stamped; the timed backup itself is not built yet.
void CCadFileBackup::StampActivity() { m_lastActivity = static_cast<long long>(time(nullptr)); }

// Interim: no timed backup runs yet.
int CCadFileBackup::CheckTimer() { return 0; }

// Interim: commands are counted; the count-driven backup is not built yet.
void CCadFileBackup::CountCommand() {
    if (!bCountBakup || nBackupCountSpan <= 0) return;
    if (++m_commandCounter >= nBackupCountSpan) {
        m_commandCounter = 0;
        BackupModifiedDrawings();
    }
}

// Interim: no drawing is backed up yet.
int CCadFileBackup::BackupModifiedDrawings() { return 0; }

// Interim: no recovery is offered yet.
int CCadFileBackup::OfferRecovery(HWND) { return -1; }

template <class Archive>
void CCadFileBackup::serialize(Archive& ar, unsigned int) {
    using settings_archive::make_nvp;
    ar & make_nvp("nBackupCountSpan", nBackupCountSpan);
    ar & make_nvp("bCountBakup", bCountBakup);
    ar & make_nvp("bTimeBackup", bTimeBackup);
    ar & make_nvp("nBackupTimeSpanSec", nBackupTimeSpanSec);
    settings_archive::TextList(ar, "BakupFnames", BakupFnames);
}

KELVORA_SETTINGS_SERIALIZE(CCadFileBackup)
