// The frame's side of the layout file "configMain.xml": the pane records
// "DfdockPos0".."DfdockPos3", "MDIWinMaximized", and the state manager's sections.
#include "core/CadSystem.h"

#include <cstdio>
#include <memory>

#include "core/MainFrame.h"
#include "core/SettingsFolders.h"
#include "core/StgXML.h"
#include "platform/DockPos.h"

namespace {

const char kLayoutFileName[] = "configMain.xml";
const char kLayoutRoot[] = "config";
const char kDomClass[] = "Msxml2.FreeThreadedDOMDocument";

// Opens the layout file as a storage; null when it cannot be loaded.
std::unique_ptr<CStgXML> LoadLayoutStorage(const std::string& path) {
    // A load failure yields null, which every caller treats as "no layout file".
    auto stg = std::make_unique<CStgXML>();
    if (FAILED(stg->Load(path.c_str(), kLayoutRoot, kDomClass))) return nullptr;
    return stg;
}

// Saves a fresh layout written by fill; false when nothing was written.
template <class Fill>
bool SaveNewLayout(const std::string& path, Fill fill) {
    CStgXML stg;
    if (FAILED(stg.Create(kLayoutRoot, kDomClass))) return false;
    // When fill reports failure, nothing is saved, so the file on disk stays as it was.
    if (!fill(static_cast<IStorge&>(stg))) return false;
    return SUCCEEDED(stg.Save(path.c_str()));
}

std::string RecordName(int n) {
    char name[32];
    // For example, n 2 gives "DfdockPos2".
    snprintf(name, sizeof name, "DfdockPos%d", n);
    return name;
}

}  // namespace

std::string CMainFrame::GetLayoutFilePath(int userCopy) {
    // A nonzero userCopy selects the user's local application-data folder; zero selects the folder
    // of the executable.
    return (userCopy ? GetUserLocalAppDataDir(true) : GetExeDir()) + "\\" + kLayoutFileName;
}

int CMainFrame::LoadDockPos(int n, IStorge& storage, DockPosRecord& rec) {
    unsigned char bytes[DockPosRecord::kFileSize];
    unsigned long size = sizeof bytes;
    // A missing record, or one whose size is not exactly kFileSize, gives 0 and leaves rec
    // untouched.
    if (storage.GetBytes(RecordName(n).c_str(), bytes, &size) != 0 || size != sizeof bytes) return 0;
    rec.FromBytes(bytes);
    return 1;
}

int CMainFrame::SaveDockPos(int n, IStorge& storage, const DockPosRecord& rec) {
    unsigned char bytes[DockPosRecord::kFileSize];
    rec.ToBytes(bytes);
    return storage.SetBytes(RecordName(n).c_str(), bytes, sizeof bytes) == 0 ? 1 : 0;
}

int CMainFrame::StoreDockPositions(IStorge& storage) {
    // This order fixes the record numbers (0 command pane 1, 1 app, 2 tool, 3 command pane 2);
    // RestoreDockPositions uses the same order.
    CDockPane* panes[4] = {&m_cmdPane1, &m_appPane, &m_toolPane, &m_cmdPane2};
    int written = 0;
    for (int i = 0; i < 4; ++i) {
        DockPosRecord rec;
        GetDockingPosition(*panes[i], rec);
        rec.visible = panes[i]->IsPaneVisible() ? 1 : 0;
        // A floating or hidden pane keeps the docked part of its last docked position.
        if (!rec.docked || !rec.visible) rec.CopyDockedPart(panes[i]->m_lastDocked);
        written += SaveDockPos(i, storage, rec);
    }
    BOOL maximized = FALSE;
    HWND active = MDIGetActive(&maximized);
    // With no active drawing window, the flag already held by the system object is stored.
    int mdiMax = active ? (maximized ? 1 : 0) : GetCadSystem().m_bMDIMaximized;
    storage.SetBytes("MDIWinMaximized", &mdiMax, sizeof mdiMax);
    return written == 4 ? 1 : 0;
}

int CMainFrame::RestoreDockPositions(IStorge& storage) {
    DockPosRecord recs[4];
    // All four records must load; otherwise no pane is moved.
    for (int i = 0; i < 4; ++i)
        if (!LoadDockPos(i, storage, recs[i])) return 0;
    CDockPane* panes[4] = {&m_cmdPane1, &m_appPane, &m_toolPane, &m_cmdPane2};
    bool pinned[4];
    for (int i = 0; i < 4; ++i) {
        pinned[i] = recs[i].Pinned();
        // A record whose side is not 0 gets 5 added to its height, so 120 becomes 125.
        if (recs[i].Side() != 0) recs[i].height += 5;
    }
    bool applied[4] = {};
    // Applies each record at most once, in passes: hidden panes first, then sides 0 and 2, then
    // side 3, then the rest. For example, a visible side-1 pane waits for the last pass.
    auto applyWhere = [&](auto test) {
        for (int i = 0; i < 4; ++i) {
            if (applied[i] || !test(recs[i])) continue;
            SetDockingPosition(*panes[i], recs[i]);
            applied[i] = true;
        }
    };
    applyWhere([](const DockPosRecord& r) { return r.visible == 0; });
    applyWhere([](const DockPosRecord& r) { return r.Side() == 0 || r.Side() == 2; });
    applyWhere([](const DockPosRecord& r) { return r.Side() == 3; });
    applyWhere([](const DockPosRecord&) { return true; });
    // The app and tool panes get their records once more, after every pane has been placed.
    SetDockingPosition(m_appPane, recs[1]);
    SetDockingPosition(m_toolPane, recs[2]);
    for (int i = 0; i < 4; ++i)
        if (pinned[i]) PinPane(*panes[i], true);
    int mdiMax = 0;
    unsigned long size = sizeof mdiMax;
    // A missing or wrongly sized value counts as not maximized.
    if (storage.GetBytes("MDIWinMaximized", &mdiMax, &size) != 0 || size != sizeof mdiMax) mdiMax = 0;
    GetCadSystem().m_bMDIMaximized = mdiMax;
    return 0;
}

void CMainFrame::ReadLayoutRecords(DockPosRecord recs[4], bool present[4]) {
    std::unique_ptr<CStgXML> stg = LoadLayoutStorage(GetLayoutFilePath(GetCadSystem().m_setup.bWindowSz));
    // Without a loadable file, every present entry is false.
    for (int i = 0; i < 4; ++i) present[i] = stg && LoadDockPos(i, *stg, recs[i]);
}

bool CMainFrame::RestoreLayoutFromFile() {
    std::unique_ptr<CStgXML> stg = LoadLayoutStorage(GetLayoutFilePath(GetCadSystem().m_setup.bWindowSz));
    if (!stg) return false;
    // Pane records are applied only when the state manager restored its sections; the result is
    // still true once the file has loaded.
    if (m_stateMgr.Restore(*stg)) RestoreDockPositions(*stg);
    return true;
}

bool CMainFrame::SaveLayout() {
    CCadSystem& sys = GetCadSystem();
    // Nothing is written when the size setting is off or the frame is hidden.
    if (!sys.m_setup.bWindowSz || !IsWindowVisible()) return false;
    const std::string userCopy = GetLayoutFilePath(1);
    switch (sys.GetRunModeKind()) {
    case 0:
        return SaveNewLayout(userCopy, [this](IStorge& stg) {
            if (!m_stateMgr.Store(stg)) return false;
            // Only a failed state-manager store aborts the save; the pane-record result is
            // ignored.
            StoreDockPositions(stg);
            return true;
        });
    case 1:
    case 3: {
        // bWindowSz is nonzero here, so this reads the user's copy itself: its other sections
        // survive, and only the pane records and MDIWinMaximized are rewritten.
        std::unique_ptr<CStgXML> stg = LoadLayoutStorage(GetLayoutFilePath(sys.m_setup.bWindowSz));
        if (!stg) return false;
        StoreDockPositions(*stg);
        return SUCCEEDED(stg->Save(userCopy.c_str()));
    }
    default:
        return false;
    }
}

LRESULT CMainFrame::OnClose(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    CCadSystem& sys = GetCadSystem();
    // Both command panels' current pages go into the setup before the layout is saved and the
    // close goes on.
    sys.m_setup.iCmdPanelCurrPage[0] = m_cmdPane1.m_panel.GetCurrPage();
    sys.m_setup.iCmdPanelCurrPage[1] = m_cmdPane2.m_panel.GetCurrPage();
    SaveLayout();  // a failed save is not reported
    CloseApplication(wParam, lParam, handled);
    return 0;
}
