#include "common/TestCommon.h"

#include <string>
#include <vector>

#include "core/CadSystem.h"
#include "core/SettingsFile.h"
#include "core/MainFrame.h"

namespace {

// A window of the main class that records what a second instance sends it.
struct Recorder {
    std::vector<UINT> ids;
    std::vector<std::string> texts;
};
Recorder* g_recorder = nullptr;

LRESULT CALLBACK RecorderProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COMMAND && g_recorder) {
        g_recorder->ids.push_back(LOWORD(w));
        char text[1024] = {};
        if (LOWORD(w) == kCmdHandOverCmdLine) GlobalGetAtomNameA(static_cast<ATOM>(l), text, sizeof text);
        g_recorder->texts.push_back(text);
        return 0;
    }
    if (m == WM_COPYDATA && g_recorder) {
        auto* cds = reinterpret_cast<COPYDATASTRUCT*>(l);
        g_recorder->ids.push_back(static_cast<UINT>(cds->dwData) | 0x10000);
        g_recorder->texts.push_back(static_cast<const char*>(cds->lpData));
        return TRUE;
    }
    return DefWindowProcA(h, m, w, l);
}

class RunningInstance {
public:
    RunningInstance() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = RecorderProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "Trevik001";
        RegisterClassA(&wc);
        m_hWnd = CreateWindowA("Trevik001", "Kelvora", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        g_recorder = &m_rec;
    }
    ~RunningInstance() {
        g_recorder = nullptr;
        DestroyWindow(m_hWnd);
        UnregisterClassA("Trevik001", GetModuleHandleA(nullptr));
    }
    HWND m_hWnd;
    Recorder m_rec;
};

// The user's settings files, put back as they were after a test.
class UserSettingsGuard {
public:
    UserSettingsGuard() {
        CCadSystem probe;
        m_config = probe.PrepareConfigDataFile(1, 0);
        m_local = probe.PrepareLocalSettingsFile(1, 0);
        m_hadConfig = Read(m_config, m_configBytes);
        m_hadLocal = Read(m_local, m_localBytes);
    }
    ~UserSettingsGuard() {
        Restore(m_config, m_hadConfig, m_configBytes);
        Restore(m_local, m_hadLocal, m_localBytes);
    }
    void WriteMultiBoot(int value) {
        ConfigData config;
        config.MULTIBOOT = value;
        std::string bytes, error;
        ASSERT_TRUE(WriteConfigDataBytes(config, bytes, error)) << error;
        ASSERT_TRUE(testutil::WriteFileBytes(m_config, bytes));
    }
    const std::string& LocalPath() const { return m_local; }

private:
    static bool Read(const std::string& path, std::string& bytes) {
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
        bytes = testutil::ReadFileBytes(path);
        return true;
    }
    static void Restore(const std::string& path, bool had, const std::string& bytes) {
        if (had) testutil::WriteFileBytes(path, bytes);
        else DeleteFileA(path.c_str());
    }
    std::string m_config, m_local, m_configBytes, m_localBytes;
    bool m_hadConfig = false, m_hadLocal = false;
};

// Whether the system wrote the user's "LocalSettings.xml": start-up provisions
// the user copy from the program folder, so only a copy that differs from the
// installed one was written.
bool LocalSettingsWritten(const std::string& path) {
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    return testutil::ReadFileBytes(path) != testutil::ReadFileBytes(testutil::ProgramFolder() + "\\LocalSettings.xml");
}

class HooksGuard {
public:
    HooksGuard() { g_cadSystemTestHooks.quietMessageBoxes = true; }
    ~HooksGuard() { g_cadSystemTestHooks = CadSystemTestHooks(); }
};

}  // namespace

// With "MULTIBOOT" 0 a second start hands its command line to the running
// instance and does not run: 1227 with an atom holding the line, 1228 without
// one, and a line too long for an atom through WM_COPYDATA. Such an instance
// leaves the user's settings file alone at shutdown.
TEST(StartUpTest, SecondInstanceHandsOverAndWritesNoSettings) {
    UserSettingsGuard settings;
    settings.WriteMultiBoot(0);
    HooksGuard hooks;
    const std::string longLine = "\"C:\\" + std::string(300, 'x') + ".tcf\" /A";
    struct Case {
        std::string cmdLine;
        UINT expectedId;
    } cases[] = {
        {"C:\\drawings\\plan 1.tcf /A", kCmdHandOverCmdLine},
        {"", kCmdHandOverEmpty},
        {longLine, 0x10000 | static_cast<UINT>(kCopyDataCmdLine)},
    };
    for (const Case& c : cases) {
        RunningInstance running;
        DeleteFileA(settings.LocalPath().c_str());
        CCadSystem sys;
        EXPECT_EQ(kStartNoRun, sys.Initialize(GetModuleHandleA(nullptr), nullptr, c.cmdLine.c_str(), SW_SHOW));
        sys.Terminate(GetModuleHandleA(nullptr));
        ASSERT_EQ(1u, running.m_rec.ids.size()) << c.cmdLine;
        EXPECT_EQ(c.expectedId, running.m_rec.ids[0]);
        if (c.expectedId != kCmdHandOverEmpty) { EXPECT_EQ(c.cmdLine, running.m_rec.texts[0]); }
        EXPECT_FALSE(LocalSettingsWritten(settings.LocalPath())) << "a handed-over instance wrote the settings";
    }
}

// With "MULTIBOOT" 1 a second start runs normally beside the first.
TEST(StartUpTest, SeveralInstancesAllowed) {
    UserSettingsGuard settings;
    settings.WriteMultiBoot(1);
    HooksGuard hooks;
    RunningInstance running;
    CCadSystem sys;
    EXPECT_EQ(kStartRun, sys.Initialize(GetModuleHandleA(nullptr), nullptr, "", SW_SHOW));
    EXPECT_EQ(1, sys.m_bOtherInstance);
    EXPECT_TRUE(running.m_rec.ids.empty());
    sys.Terminate(GetModuleHandleA(nullptr));
}

// The failure roads of the first start-up step: each returns a code that skips
// the run, and none of them is reported as success.
TEST(StartUpTest, FirstStepFailures) {
    UserSettingsGuard settings;
    settings.WriteMultiBoot(1);
    struct Case {
        const char* name;
        void (*arrange)();
        int expected;
    } cases[] = {
        {"popup buffer", [] { g_cadSystemTestHooks.allocPopupMenuBuffer = [] { return 0; }; }, kStartConfigFailed},
        {"semaphore", [] { g_cadSystemTestHooks.openSemaphore = [] { return -1; }; }, kStartSemaphoreFailed},
        {"fonts", [] { g_cadSystemTestHooks.createPBoxFonts = [] { return 0; }; }, kStartFontsFailed},
    };
    for (const Case& c : cases) {
        HooksGuard hooks;
        c.arrange();
        DeleteFileA(settings.LocalPath().c_str());
        CCadSystem sys;
        EXPECT_EQ(c.expected, sys.Initialize(GetModuleHandleA(nullptr), nullptr, "", SW_SHOW)) << c.name;
        sys.Terminate(GetModuleHandleA(nullptr));
        EXPECT_FALSE(LocalSettingsWritten(settings.LocalPath())) << c.name;
    }
}

// The failure roads of the second start-up step: -555, -556 and -1, and no
// settings saved after any of them.
TEST(StartUpTest, SecondStepFailures) {
    UserSettingsGuard settings;
    settings.WriteMultiBoot(1);
    struct Case {
        const char* name;
        void (*arrange)();
        int expected;
    } cases[] = {
        {"recent commands", [] { g_cadSystemTestHooks.loadRecentCmdList = [] { return 0; }; }, kInitRecentCmdFailed},
        {"preview databases", [] { g_cadSystemTestHooks.createPreviewDbs = [] { return 0; }; }, kInitPreviewDbFailed},
        {"popup window",
         [] { g_cadSystemTestHooks.createRightPopupWindow = [](HWND, HINSTANCE) { return 0; }; }, kInitPopupFailed},
        {"none", [] {}, 0},
    };
    for (const Case& c : cases) {
        HooksGuard hooks;
        c.arrange();
        DeleteFileA(settings.LocalPath().c_str());
        CCadSystem sys;
        ASSERT_EQ(kStartRun, sys.Initialize(GetModuleHandleA(nullptr), nullptr, "", SW_SHOW)) << c.name;
        HWND frame = CreateWindowA("STATIC", "frame", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        EXPECT_EQ(c.expected, sys.InitMainWindow(frame, nullptr, "")) << c.name;
        sys.Terminate(GetModuleHandleA(nullptr));
        bool saved = LocalSettingsWritten(settings.LocalPath());
        EXPECT_EQ(c.expected == 0, saved) << c.name;
        DestroyWindow(frame);
    }
}

// Flashing: phase 1 lasts twice the interval, phase 0 once, on a monotonic tick.
TEST(FrameTimerTest, FlashPhasesAreAsymmetric) {
    g_flashInterval = 100;
    g_flashPhase = 0;
    g_flashLastTime = 1000;
    struct Step {
        ULONGLONG now;
        int phase;
    } steps[] = {{1100, 0}, {1101, 1}, {1250, 1}, {1302, 0}, {1403, 1}};
    for (const Step& s : steps) {
        StepElementFlash(s.now);
        EXPECT_EQ(s.phase, g_flashPhase) << s.now;
    }
}
