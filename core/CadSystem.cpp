#include "core/CadSystem.h"

#include <cstdlib>
#include <memory>

char g_mainWndClassName[80] = "";
int g_runMode = -1;
CMySemaphore g_instanceSemaphore;
CadSystemTestHooks g_cadSystemTestHooks;

namespace {

HWND s_hWndMain = nullptr;
HWND s_hWndStatusBar = nullptr;
HWND s_hWndMDIClient = nullptr;

std::unique_ptr<CCadSystem>& SystemHolder() {
    static std::unique_ptr<CCadSystem> holder;
    return holder;
}

void DestroySystem() { SystemHolder().reset(); }

}  // namespace

CCadSystem& GetCadSystem() {
    std::unique_ptr<CCadSystem>& holder = SystemHolder();
    if (!holder) {
        holder.reset(new CCadSystem());
        std::atexit(DestroySystem);
    }
    return *holder;
}

CCadSystem::CCadSystem() : m_maxCoordValue("CONFIG", "MAX_COORD_VALUE", 1e100), m_popupMenu() {}

CCadSystem::~CCadSystem() = default;

HWND GetMainWnd() { return s_hWndMain; }
HWND GetStatusBarWnd() { return s_hWndStatusBar; }
HWND GetMDIClientWnd() { return s_hWndMDIClient; }
void SetMDIClientWnd(HWND hWnd) { s_hWndMDIClient = hWnd; }

int CCadSystem::GetRunModeKind() const {
    if (g_runMode == 0 || g_runMode == 99) return 1;
    if (g_runMode >= 1 && g_runMode <= 5) return 2;
    if (g_runMode == 10) return 3;
    return 0;
}

void CCadSystem::AdjustFrameShowCmd(int& nCmdShow) const {
    if (g_runMode >= 1 && g_runMode <= 5) nCmdShow = SW_HIDE;
}

// ---- the single-instance semaphore ----

CMySemaphore::~CMySemaphore() { Close(); }

void CMySemaphore::Close() {
    if (m_hSemaphore) CloseHandle(m_hSemaphore);
    m_hSemaphore = nullptr;
}

int CMySemaphore::Open() {
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name(path, n);
    size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    m_name = name;
    Close();
    m_hSemaphore = OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, FALSE, m_name.c_str());
    if (m_hSemaphore) return 1;
    m_hSemaphore = CreateSemaphoreA(nullptr, 0, 1, m_name.c_str());
    return m_hSemaphore ? 0 : -1;
}
