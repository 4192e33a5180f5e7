#include "document/CadFileBackup.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>

#include "core/CadSystem.h"
#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/MsgText.h"
#include "core/PathUtil.h"
#include "core/SettingsArchive.h"
#include "core/SysParam.h"
#include "cmdhost/HostInterface.h"
#include "document/SaveDrawing.h"
#include "document/ShareLock.h"
#include "view/Geometry.h"
#include "view/ViewList.h"

namespace {

const char kAutoSaveExt[] = ".tcf";

std::string FileTitle(const std::string& path) {
    std::string name;
    SplitPath(path.c_str(), nullptr, nullptr, &name, nullptr);
    return name;
}

std::string FolderOf(const std::string& path) {
    std::string drive, folder;
    SplitPath(path.c_str(), &drive, &folder, nullptr, nullptr);
    return drive + folder;
}

bool IsDigits(const std::string& s, size_t from, size_t count) {
    if (s.size() < from + count) return false;
    for (size_t i = from; i < from + count; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// "$NNNN.tcf" or "$NNNN_<title>.tcf", but never a generation copy
// ("<base>_$NNN$.tcf"), whatever its title starts with.
bool IsAutoSaveName(const std::string& name) {
    if (name.size() < 9 || name[0] != '$' || !IsDigits(name, 1, 4)) return false;
    if (lstrcmpiA(name.c_str() + name.size() - 4, kAutoSaveExt) != 0) return false;
    const std::string stem = name.substr(0, name.size() - 4);
    if (stem.size() > 5 && stem[5] != '_') return false;
    if (stem.size() >= 6 && stem.back() == '$') return false;
    return true;
}

struct FoundFile {
    std::string path;
    FILETIME written;
};

std::vector<FoundFile> FindFiles(const std::string& pattern) {
    std::vector<FoundFile> out;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return out;
    const std::string folder = FolderOf(pattern);
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        out.push_back({folder + data.cFileName, data.ftLastWriteTime});
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return out;
}

long long SystemSeconds() { return static_cast<long long>(time(nullptr)); }

// A short, stable tag of a folder, so that drawings of the same name from
// different folders keep apart generations in the shared backup folder.
std::string FolderTag(const std::string& folder) {
    unsigned hash = 2166136261u;
    for (char c : folder) {
        hash ^= static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        hash *= 16777619u;
    }
    char tag[16];
    snprintf(tag, sizeof tag, "%08X", hash);
    return tag;
}

}  // namespace

std::string MakeGenerationName(int number, const std::string& folder, const std::string& base, const char* ext) {
    char name[MAX_PATH];
    snprintf(name, sizeof name, "%s_$%03d$%s", base.c_str(), ((number % 1000) + 1000) % 1000, ext ? ext : "");
    char combined[MAX_PATH] = {};
    if (!PathCombineA(combined, folder.c_str(), name)) return std::string();
    return combined;
}

int GenerationNumberOf(const std::string& path) {
    std::string stem = FileTitle(path);
    if (stem.empty() || stem.back() != '$') return 0;
    std::string last = stem.size() >= 4 ? stem.substr(stem.size() - 4) : stem;
    while (!last.empty() && last.back() == '$') last.pop_back();
    if (last.empty()) return 0;
    for (char c : last)
        if (c < '0' || c > '9') return 0;
    return atoi(last.c_str());
}

CCadFileBackup::CCadFileBackup() = default;

CCadFileBackup::CCadFileBackup(const CCadFileBackup& o)
    : nBackupCountSpan(o.nBackupCountSpan),
      bCountBakup(o.bCountBakup),
      bTimeBackup(o.bTimeBackup),
      nBackupTimeSpanSec(o.nBackupTimeSpanSec),
      BakupFnames(o.BakupFnames) {}

CCadFileBackup& CCadFileBackup::operator=(const CCadFileBackup& o) {
    // Only the settings travel: the run state (crash flag, mutex) stays with
    // the object that owns the run.
    nBackupCountSpan = o.nBackupCountSpan;
    bCountBakup = o.bCountBakup;
    bTimeBackup = o.bTimeBackup;
    nBackupTimeSpanSec = o.nBackupTimeSpanSec;
    BakupFnames = o.BakupFnames;
    return *this;
}

// The system object lives until the process exits, when the platform's file
// calls are gone already: the run is ended by EndRun at shutdown, not here.
CCadFileBackup::~CCadFileBackup() = default;

void CCadFileBackup::EndRun() {
    // Only the object that marked the run ends it: copies and scratch objects
    // of the settings code never touch the flag.
    if (!m_runStarted) return;
    WriteFatalErrorFlag(0);
    if (m_runMutex) CloseHandle(m_runMutex);
    m_runMutex = nullptr;
    m_runStarted = false;
}

long long CCadFileBackup::Now() const { return m_clock ? m_clock() : SystemSeconds(); }

std::string CCadFileBackup::FlagFile() const {
    return m_flagFile.empty() ? GetCadSystem().GetEngineIniPath() : m_flagFile;
}

int CCadFileBackup::ReadFatalErrorFlag() const {
    return GetPrivateProfileIntA("System", "FatalError", 0, FlagFile().c_str()) != 0 ? 1 : 0;
}

void CCadFileBackup::WriteFatalErrorFlag(int value) const {
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    WritePrivateProfileStringA("System", "FatalError", text, FlagFile().c_str());
}

void CCadFileBackup::Init() {
    // The backup folder must be a rooted folder: an empty or relative one
    // would scatter auto-saves (and their deletion) over the current folder.
    std::string dir = g_sysParam.BACKUPDIR;
    if (!dir.empty() && dir.back() != '\\') dir += '\\';
    const bool rooted = dir.size() >= 3 && ((dir[1] == ':' && dir[2] == '\\') || (dir[0] == '\\' && dir[1] == '\\'));
    if (rooted && !PathIsDirectoryA(dir.c_str())) CreateDirectoryTree(dir.c_str());
    if (rooted && PathIsDirectoryA(dir.c_str())) {
        m_backupDir = dir;
    } else {
        if (!dir.empty() || !m_backupDir.empty())
            WriteLog(1, "[Backup      ] : backup folder [%s] is not usable; no backups", dir.c_str());
        m_backupDir.clear();
    }
    m_interval = nBackupTimeSpanSec;
    if (m_runStarted) return;  // a settings reload: the run is already decided
    // The idle span counts from the start: a drawing opened from the command
    // line is not backed up at the first tick after it was read.
    m_lastActivity = Now();
    // Fixed now, so that the end of the run does not ask the system object,
    // which may be on its way out by then.
    m_flagFile = FlagFile();

    // Another instance that runs now owns the flag and the auto-saves.
    m_runMutex = CreateMutexA(nullptr, FALSE, "Kelvora.BackupRun");
    const bool another = m_runMutex && GetLastError() == ERROR_ALREADY_EXISTS;
    if (another) {
        m_recoveryMode = 0;
        m_numberOffset = 0;
        WriteLog(1, "[Backup      ] : another instance runs; its auto-saves are left alone");
    } else if (ReadFatalErrorFlag()) {
        m_recoveryMode = 1;
        // New auto-saves are numbered above every one already there, so that
        // repeated crashes never overwrite the auto-saves still to be offered.
        int highest = -1;
        for (const std::string& p : FindAutoSaves())
            {
            const int n = atoi(FileTitle(p).c_str() + 1);
            if (n > highest) highest = n;
        }
        m_numberOffset = (highest / 300 + 1) * 300;
    } else {
        m_recoveryMode = 0;
        m_numberOffset = 0;
        DeleteOldAutoSaves();
    }
    WriteFatalErrorFlag(1);
    m_runStarted = true;
}

void CCadFileBackup::StampActivity() { m_lastActivity = Now(); }

int CCadFileBackup::CheckTimer() {
    // An interval of 0 or less means off, not "on every tick".
    if (!bTimeBackup || m_interval <= 0) return 0;
    const long long now = Now();
    if (now - m_lastActivity < m_interval) return 0;
    m_lastActivity = now;
    return BackupModifiedDrawings();
}

void CCadFileBackup::CountCommand() {
    if (!bCountBakup || nBackupCountSpan <= 0) return;
    if (++m_commandCounter >= nBackupCountSpan) {
        m_commandCounter = 0;
        BackupModifiedDrawings();
    }
}

std::string CCadFileBackup::MakeAutoSaveName(int number, const std::string& title) const {
    char name[MAX_PATH];
    if (number < 0) snprintf(name, sizeof name, "%s$*%s", m_backupDir.c_str(), kAutoSaveExt);
    else if (title.empty()) snprintf(name, sizeof name, "%s$%04d%s", m_backupDir.c_str(), number, kAutoSaveExt);
    else snprintf(name, sizeof name, "%s$%04d_%s%s", m_backupDir.c_str(), number, title.c_str(), kAutoSaveExt);
    return name;
}

int CCadFileBackup::BackupModifiedDrawings() {
    BakupFnames.clear();
    if (m_backupDir.empty()) return 0;
    std::set<int> done;
    for (HWND v = GetActiveView(); v; v = GetNextView(v)) {
        PDBINFO* r = GetViewInfo(v);
        if (!r || !r->pDb || r->modified != 1) continue;
        if (!done.insert(r->drawingId).second) continue;  // once per drawing
        const int number = r->drawingId + (m_recoveryMode ? m_numberOffset : 0);
        std::string autoSave, base, drawingFolder;
        if (r->path[0]) {
            const std::string title = FileTitle(r->path);
            autoSave = MakeAutoSaveName(number, title);
            drawingFolder = FolderOf(r->path);
            base = title;
        } else {
            autoSave = MakeAutoSaveName(number, std::string());
        }
        if (!SaveBackupFile(v, autoSave.c_str())) continue;  // nothing to rotate or offer
        if (g_sysParam.iBackupStock == 2 && !drawingFolder.empty()) {
            m_genDir = drawingFolder;
        } else {
            m_genDir = m_backupDir;
            if (!drawingFolder.empty()) base += "@" + FolderTag(drawingFolder);
        }
        CopyGeneration(base, autoSave);
        BakupFnames.push_back(autoSave);
    }
    return 0;
}

int CCadFileBackup::CopyGeneration(const std::string& givenBase, const std::string& savedFile) {
    if (g_sysParam.iBackupStock == 0 || g_sysParam.nBackupStockNum < 1) return 0;
    std::string base = givenBase;
    if (base.empty()) {
        std::string stem = FileTitle(savedFile);
        stem.erase(0, stem.find_first_not_of('$') == std::string::npos ? stem.size() : stem.find_first_not_of('$'));
        base = "#新規図面#" + stem;
    }
    if (!PathFileExistsA(savedFile.c_str())) return -2;
    std::string pattern = base;
    while (!pattern.empty() && (pattern.back() == '\\' || pattern.back() == '.')) pattern.pop_back();
    char combined[MAX_PATH] = {};
    if (!PathCombineA(combined, m_genDir.c_str(), (pattern + "_$???$.tcf").c_str())) return 0;
    std::vector<FoundFile> copies = FindFiles(combined);
    if (copies.empty())
        return CopyFileA(savedFile.c_str(), MakeGenerationName(0, m_genDir, base, ".tcf").c_str(), FALSE) ? 1 : 0;
    auto older = [](const FoundFile& a, const FoundFile& b) { return CompareFileTime(&a.written, &b.written) < 0; };
    std::stable_sort(copies.begin(), copies.end(), older);
    const int found = static_cast<int>(copies.size());
    const int newest = GenerationNumberOf(copies.back().path);
    // Down to one below the allowed count, so that the new copy fits.
    const int excess = found - g_sysParam.nBackupStockNum + 1;
    for (int i = 0; i < excess && i < found; ++i) DeleteFileA(copies[i].path.c_str());
    const std::string target = MakeGenerationName(newest + 1, m_genDir, base, ".tcf");
    return CopyFileA(savedFile.c_str(), target.c_str(), FALSE) ? found + 1 : found;
}

std::vector<std::string> CCadFileBackup::FindAutoSaves() const {
    std::vector<std::string> out;
    if (m_backupDir.empty()) return out;
    std::vector<FoundFile> files = FindFiles(MakeAutoSaveName(-1, std::string()));
    std::stable_sort(files.begin(), files.end(),
                     [](const FoundFile& a, const FoundFile& b) { return CompareFileTime(&a.written, &b.written) < 0; });
    for (const FoundFile& f : files)
        if (IsAutoSaveName(FileTitle(f.path) + kAutoSaveExt)) out.push_back(f.path);
    return out;
}

int CCadFileBackup::DeleteOldAutoSaves() {
    int count = 0;
    for (const std::string& p : FindAutoSaves())
        if (DeleteFileA(p.c_str())) ++count;
    BakupFnames.clear();
    return count;
}

int CCadFileBackup::OfferRecovery(HWND owner) {
    // What lies in the backup folder is what the crashed run wrote last; the
    // remembered list may be older than the crash.
    BakupFnames = FindAutoSaves();
    if (BakupFnames.empty()) return -1;
    // A backup killed during its write left its temporary file beside the auto-save.
    for (const std::string& path : BakupFnames) RemoveLeftoverSaveTemps(path);
    // The question runs a message loop: a timed backup may run meanwhile and start the list of
    // this run afresh, so the drawings offered are kept aside.
    const std::vector<std::string> offered = BakupFnames;
    std::string text = GetMsgText(7241);
    text += GetMsgText(7310);
    if (CadMessageBox(owner, text.c_str(), GetMsgText(7617), MB_YESNO | MB_ICONWARNING) != IDYES) return -1;
    for (const std::string& path : offered) {
        SendMessageA(owner, CWM_DB_OPEN_FILE, 0, reinterpret_cast<LPARAM>(path.c_str()));
        // Only the view that this open made is touched.
        HWND view = FindNewestViewOfDrawing(path.c_str(), nullptr);
        PDBINFO* r = GetViewInfo(view);
        if (!r) continue;
        ReleaseShareLock(nullptr, r);
        SetDrawingPath(view, 0, "", 0);
        SetDrawingModified(view);
        if (INT_PTR* attach = static_cast<INT_PTR*>(GetDbAttachRecord(r->pDb))) attach[2] = 0;
    }
    PostMessageA(owner, WM_COMMAND, 1201, 0);
    return 0;
}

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
