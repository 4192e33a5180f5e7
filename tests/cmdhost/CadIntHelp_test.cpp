#include "common/TestCommon.h"

#include <string>

#include "cmdhost/CadIntHelp.h"
#include "cmdhost/InterruptCmdRun.h"
#include "cmdhost/InterruptFixture.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"

namespace {

// A program that the shell can open and that ends at once.
std::string SystemProgram(const char* name) {
    char dir[MAX_PATH] = {};
    GetSystemDirectoryA(dir, sizeof dir);
    return std::string(dir) + "\\" + name;
}

HWND TopLevel(const char* title) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KvHelpTitleWindow";
    RegisterClassA(&wc);
    return CreateWindowA("KvHelpTitleWindow", title, WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                         wc.hInstance, nullptr);
}

// At its end the help object closes the top-level windows that show a document it
// opened itself (by file name, in any case), and no others.
TEST(CadIntHelpTest, ClosesOnlyTheWindowsOfItsOwnDocuments) {
    const std::string program = SystemProgram("hostname.exe");
    HWND shown = TopLevel("Viewer - HOSTNAME.EXE");
    HWND failed = TopLevel("missing-guide.pdf");
    HWND other = TopLevel("Some other window");
    ASSERT_TRUE(shown && failed && other);
    {
        CCadIntHelp help;
        EXPECT_GT(help.OpenHelp(program.c_str(), 1), 32);
        EXPECT_GT(help.OpenHelp(program.c_str(), 1), 32);
        EXPECT_LE(help.OpenHelp("C:\\no such folder\\missing-guide.pdf", 1), 32);
        EXPECT_EQ(help.Names(), (std::vector<std::string>{"hostname.exe"}));
        EXPECT_EQ(help.IsHelpWindowTitle("Viewer - HOSTNAME.EXE"), 1);
        EXPECT_EQ(help.IsHelpWindowTitle("missing-guide.pdf"), 0);
    }
    EXPECT_FALSE(IsWindow(shown));
    EXPECT_TRUE(IsWindow(failed));
    EXPECT_TRUE(IsWindow(other));
    DestroyWindow(failed);
    DestroyWindow(other);
}

TEST(CadIntHelpTest, NothingRecordedCloseNothing) {
    HWND window = TopLevel("hostname.exe");
    {
        CCadIntHelp help;
        EXPECT_GT(help.OpenHelp(SystemProgram("hostname.exe").c_str(), 0), 32);  // not recorded
        EXPECT_TRUE(help.Names().empty());
    }
    EXPECT_TRUE(IsWindow(window));
    DestroyWindow(window);
}

class HelpCommandTest : public cmdhosttest::InterruptFixture {};

// The help command opens the configured help file; a file is taken from lParam
// only when it was handed over by an internal sender, never from a control's
// WM_COMMAND, whose lParam is the control's window.
TEST_F(HelpCommandTest, FileFromLParamOnlyFromInternalSenders) {
    testutil::TempDir dir;
    const std::string program = SystemProgram("hostname.exe");
    const std::string configured = dir.File("Manual.exe"), handed = dir.File("Guide.exe");
    ASSERT_TRUE(CopyFileA(program.c_str(), configured.c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(program.c_str(), handed.c_str(), FALSE));
    CopyTextBounded(g_sysParam.HELPFILE, sizeof g_sysParam.HELPFILE, configured);

    const size_t before = g_intHelp.Names().size();
    // A control's notification: lParam is its window.
    EXPECT_EQ(Run(1212, reinterpret_cast<LPARAM>(m_main->Frame())), 1);
    EXPECT_EQ(SendHelpFileCommand(m_main->Frame(), handed.c_str()), 0);
    EXPECT_EQ(m_lastResult, 1);
    const std::vector<std::string>& names = g_intHelp.Names();
    ASSERT_EQ(names.size(), before + 2);
    EXPECT_EQ(names[before], "manual.exe");
    EXPECT_EQ(names[before + 1], "guide.exe");

    // A help file that does not exist opens nothing.
    CopyTextBounded(g_sysParam.HELPFILE, sizeof g_sysParam.HELPFILE, dir.File("gone.chm"));
    EXPECT_EQ(Run(1212), 1);
    EXPECT_EQ(g_intHelp.Names().size(), before + 2);
}

}  // namespace
