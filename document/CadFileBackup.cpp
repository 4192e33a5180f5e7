#include "document/CadFileBackup.h"

#include "core/SettingsArchive.h"

CCadFileBackup::CCadFileBackup() = default;

CCadFileBackup::~CCadFileBackup() = default;

// Interim: the run-time backup state (folder, interval, crash flag) belongs to
// the backup itself, which is not built yet.
void CCadFileBackup::Init() {}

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
