#include "common/TestCommon.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/CadSystem.h"
#include "core/MainFrame.h"
#include "core/SettingsFile.h"
#include "panels/CmdItemLine.h"
#include "panels/CmdPanelSet.h"
#include "panels/MainAccelerator.h"
#include "panels/MainMenu.h"

namespace {

// Commands the host itself carries out (not module commands): the system commands
// the executor runs, the interrupt commands and the basic operations that do what
// their captions say. A command whose handler is still a stand-in stays out of the
// shipped files until it is built.
const std::set<int> kHostCommands = {
    4000, 4001, 4002, 4005, 4006, 4008, 4012, 4021, 4023, 4024, 4025, 4036, 4037, 4038, 4050, 4051,  // system
    1200, 1201, 1203, 1204, 1208, 1209, 1229, 1230, 1314, 1333,        // interrupt
    3000, 3018, 3019, 3021, 3037, 3038, 3040, 3041, 3043, 3052, 3053,  // basic operations
};

// A module command of the command table whose module is a shipped one (the test
// module is never offered).
bool IsShippedModuleCommand(int id) {
    std::string line;
    if (GetCadSystem().m_appCmd.LookupCmdLine(id, line, nullptr) < 0) return false;
    return line.find("KvTestCmd") == std::string::npos && GetCadSystem().m_appCmd.IsCmdModulePresent(id);
}

// Captions that name a command lead to that command: save and save-as are easily crossed.
void ExpectNamedCommand(const std::string& where, const std::string& caption, int id) {
    const struct {
        const char* caption;
        int id;
    } named[] = {{"上書き保存", 4012}, {"名前を付けて保存", 4002}, {"新規作成", 4000}, {"閉じる", 4005}};
    for (const auto& n : named)
        if (caption.compare(0, strlen(n.caption), n.caption) == 0) { EXPECT_EQ(n.id, id) << where << ": " << caption; }
}

struct MenuItem {
    std::string caption;
    int id;
    int flag;
};

std::vector<MenuItem> MenuItems(const std::string& path) {
    std::string bytes, error;
    EXPECT_TRUE(ReadWholeFile(path, bytes, error)) << path;
    std::vector<MenuItem> items;
    for (const std::string& line : ReadKeyFileLines(bytes)) {
        if (line.compare(0, 8, "MENUITEM") != 0 || line.find("SEPARATOR") != std::string::npos) continue;
        MenuItem item;
        ParseMenuLine(line.c_str() + 8, item.caption, item.id, item.flag);
        items.push_back(item);
    }
    return items;
}

class ShippedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        if (GetCadSystem().m_appCmd.m_groups.empty()) GetCadSystem().m_appCmd.LoadDefFile();
    }
    std::string File(const char* name) const { return testutil::ProgramFolder() + "\\" + name; }
};

}  // namespace

// Every button of the panel files and every key-editor entry leads to a command
// this program runs.
TEST_F(ShippedFiles, PanelFilesNameOnlyCommandsThatRun) {
    const struct {
        const char* file;
        const char* section;
    } files[] = {{"CmdPanel.def", "PanelInfo"}, {"CmdPanelBase.def", "PanelInfo"}, {"CmdKeyBase.def", "KeyInfo"}};
    for (const auto& f : files) {
        CCmdPanelSet set;
        ASSERT_EQ(0, set.Load(File(f.file).c_str(), f.section)) << f.file;
        ASSERT_TRUE(set.HasPages()) << f.file;
        for (const auto& page : set.m_pages) {
            EXPECT_FALSE(page->m_lines.empty()) << f.file << " " << page->m_name;
            for (const std::string& line : page->m_lines) {
                if (IsRowBreakLine(line)) continue;
                CmdItemLine item = ParseCmdItemLine(line.c_str());
                int id = 0;
                ASSERT_EQ(3, item.fields) << f.file << ": " << line;
                ASSERT_TRUE(ParseCommandId(item.idText, id)) << f.file << ": " << line;
                EXPECT_TRUE(kHostCommands.count(id) || IsShippedModuleCommand(id)) << f.file << ": " << line;
                ExpectNamedCommand(f.file, item.caption, id);
            }
        }
    }
}

// The base file offers the panel's pages under the same names in the same order,
// and the key editor names every command of the shipped key file.
TEST_F(ShippedFiles, BaseFilesMatchThePanelAndTheKeys) {
    CCmdPanelSet panel, base, keys;
    ASSERT_EQ(0, panel.Load(File("CmdPanel.def").c_str()));
    ASSERT_EQ(0, base.Load(File("CmdPanelBase.def").c_str()));
    ASSERT_EQ(0, keys.Load(File("CmdKeyBase.def").c_str(), "KeyInfo"));
    EXPECT_EQ(panel.m_pageNames, base.m_pageNames);

    std::set<int> named;
    for (const auto& page : keys.m_pages)
        for (const std::string& line : page->m_lines) {
            int id = 0;
            if (ParseCommandId(ParseCmdItemLine(line.c_str()).idText, id)) named.insert(id);
        }
    std::string bytes, error;
    ASSERT_TRUE(ReadWholeFile(File(kKeyFileName), bytes, error));
    const std::vector<std::string> lines = ReadKeyFileLines(bytes);
    for (const char* section : {"[CustomKey]", "[SystemKey]"}) {
        AccelList list;
        ASSERT_EQ(0, ReadKeySection(lines, section, list)) << section;
        for (const AccelEntry& entry : list) EXPECT_EQ(1u, named.count(entry.cmd)) << "key command " << entry.cmd;
    }
}

// Menu items: module commands carry no flag (they grey without their module),
// every other item carries -1 and is a command the host runs; the built menu has
// the line command enabled.
TEST_F(ShippedFiles, MenuFileItems) {
    const std::vector<MenuItem> items = MenuItems(File("ZirIzeziz.mnu"));
    ASSERT_FALSE(items.empty());
    bool hasLine = false;
    for (const MenuItem& item : items) {
        if (IsShippedModuleCommand(item.id)) {
            EXPECT_EQ(0, item.flag) << item.caption;
        } else {
            EXPECT_EQ(-1, item.flag) << item.caption;
            EXPECT_EQ(1u, kHostCommands.count(item.id)) << item.caption << " " << item.id;
        }
        hasLine = hasLine || item.id == 5101;
        ExpectNamedCommand("ZirIzeziz.mnu", item.caption, item.id);
    }
    EXPECT_TRUE(hasLine);
    CMainMenu menu;
    ASSERT_EQ(0, menu.Load());
    MENUITEMINFOA mii = {sizeof mii};
    mii.fMask = MIIM_STATE;
    ASSERT_TRUE(GetMenuItemInfoA(menu.GetMenu(), 5101, FALSE, &mii));
    EXPECT_FALSE(mii.fState & MFS_GRAYED);
    EXPECT_NE(nullptr, FindWindowMenu(menu.GetMenu(), 2, nullptr)) << "the window list has its submenu";
}
