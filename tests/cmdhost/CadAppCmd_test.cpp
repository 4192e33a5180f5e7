/*
 * Tests CCadAppCmd, the command table loaded from a CadAppCmd.def XML file. Each CmdGroup child
 * becomes a group with a folder and rows, and each item row splits on commas into name;title, id,
 * command line and text. The lookups LookupCmdLine, GetCmdTitle, IsReadOnlyCmd and
 * IsCmdModulePresent all answer from the loaded rows. A command line is joined to its group's
 * folder, with %EXECDIR% standing for the program folder, unless the row names a slot module. For
 * a slot module the slot index is returned and /C: plus the row name is appended. The last two
 * tests load the real user and test tables from beside the program and compare them.
 */
#include "common/TestCommon.h"

#include <set>
#include <string>

#include "cmdhost/CadAppCmd.h"
#include "core/CadSystem.h"

namespace {

class CadAppCmdTest : public ::testing::Test {
protected:
    // Wraps the body in a CadAppCmd root with a Shift_JIS XML declaration, writes it as raw bytes
    // and returns LoadDefFileFrom's answer: 0 when read, -1 otherwise.
    int Load(const std::string& body)
    {
        const std::string xml = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><CadAppCmd>" + body + "</CadAppCmd>";
        EXPECT_TRUE(testutil::WriteFileBytes(m_dir.File("CadAppCmd.def"), xml));
        return m_table.LoadDefFileFrom(m_dir.File("CadAppCmd.def"), false);
    }

    // The program folder with a trailing backslash, which is what %EXECDIR% turns into in the
    // expected lines below.
    static std::string ProgramDirSlash() { return testutil::ProgramFolder() + "\\"; }

    testutil::TempDir m_dir;
    CCadAppCmd m_table;
};

TEST_F(CadAppCmdTest, RowsGroupsAndCommandLines)
{
    // The rows cover the parser's edge cases. ARC has no title part, DUP repeats id 5001, BIG's id
    // 39999 does not fit a signed short, SHORT has a single field, and EXT carries an extra field
    // after its text.
    ASSERT_EQ(0, Load("<CmdGroup>"
                      "<Base><dir>%EXECDIR%Cmd</dir><data>"
                      "<item>LINE;線,5001,VomiBase.dll -line,free</item>"
                      "<item>ARC,5002,VomiBase.dll -arc /c:ARC2,</item>"
                      "<item>LOW;小文字,5003,vomibase.dll -x,</item>"
                      "<item>DUP;二番目,5001,Other.dll,</item>"
                      "<item>BIG;大きい,39999,Big.dll -b</item>"
                      "<item>SHORT</item>"
                      "</data></Base>"
                      "<Ext><dir>C:\\ext</dir><data><item>EXT;外部,6000,Ext.dll a b,x,extra</item></data></Ext>"
                      "</CmdGroup>"));
    ASSERT_EQ(2u, m_table.m_groups.size());
    EXPECT_EQ("Base", m_table.m_groups[0]->m_name);
    EXPECT_EQ("Ext", m_table.m_groups[1]->m_name);
    const CCmdInfo& line = m_table.m_groups[0]->m_items[0];
    EXPECT_EQ("LINE", line.m_name);
    EXPECT_EQ("線", line.m_title);
    EXPECT_EQ("free", line.m_text);
    // VomiBase.dll is the name of slot 0, so this row records slot 0 rather than -1.
    EXPECT_EQ(0, line.m_moduleSlot);
    const CCmdInfo& shortRow = m_table.m_groups[0]->m_items[5];
    // A row of one field keeps it as the title, with id 0 and an empty command line.
    EXPECT_EQ("SHORT", shortRow.m_title);
    EXPECT_EQ(0, shortRow.m_id);
    EXPECT_EQ("", shortRow.m_cmdLine);

    struct Case {
        int id;
        int result;
        int slot;
        std::string line;
    };
    // A result of 1 with a slot means a slot module, 0 with slot -1 means a folder module, and -1
    // means no row. The out string and the slot are overwritten in every case, so a miss turns
    // junk into an empty string and 99 into -1.
    const Case cases[] = {
        {5001, 1, 0, "VomiBase.dll -line /C:LINE"},  // first of two rows with the id
        {5002, 1, 0, "VomiBase.dll -arc /c:ARC2"},   // "/c:" already there
        {5003, 0, -1, ProgramDirSlash() + "Cmd\\vomibase.dll -x"},  // other letter case: no slot
        {39999, 0, -1, ProgramDirSlash() + "Cmd\\Big.dll -b"},     // stored in 16 bits, still found
        {6000, 0, -1, "C:\\ext\\Ext.dll a b"},
        {7000, -1, -1, ""},
    };
    for (const Case& c : cases) {
        std::string out = "junk";
        int slot = 99;
        EXPECT_EQ(c.result, m_table.LookupCmdLine(c.id, out, &slot)) << c.id;
        EXPECT_EQ(c.slot, slot) << c.id;
        EXPECT_EQ(c.line, out) << c.id;
    }
    std::string title;
    EXPECT_EQ(1, m_table.GetCmdTitle(5001, title));
    EXPECT_EQ("線", title);
    EXPECT_EQ(0, m_table.GetCmdTitle(7000, title));
}

TEST_F(CadAppCmdTest, SplitCmdLine)
{
    struct Case {
        const char* line;
        int result;
        const char* module;
        const char* args;
    };
    // The module must end in .dll in any letter case, followed by whitespace or the end of the
    // line; Mod.dllx fails. A module with no arguments also answers -1 but still fills module.
    // $SYSTEMCMD$ matches only in upper case. Both outputs are rewritten even on failure.
    const Case cases[] = {
        {"C:\\m\\Mod.DLL  -a b", 0, "C:\\m\\Mod.DLL", "-a b"},
        {"Mod.dll\t/C:X", 0, "Mod.dll", "/C:X"},
        {"Mod.dllx -a", -1, "Mod.dll", ""},
        {"Mod.dll", -1, "Mod.dll", ""},
        {"$SYSTEMCMD$ 4001", 0, "$SYSTEMCMD$", "4001"},
        {"$systemcmd$ 4001", -1, "", ""},
        {"nothing here", -1, "", ""},
    };
    for (const Case& c : cases) {
        std::string module = "junk", args = "junk";
        EXPECT_EQ(c.result, SplitCmdLine(c.line, module, args)) << c.line;
        EXPECT_EQ(c.module, module) << c.line;
        EXPECT_EQ(c.args, args) << c.line;
    }
}

// Each group is read from its own element: two groups of one name keep their
// own folder and rows (a search by name gave both every row of either), and a
// comment among the groups is no group.
TEST_F(CadAppCmdTest, GroupsOfOneNameKeepTheirOwnRows)
{
    ASSERT_EQ(0, Load("<CmdGroup>"
                      "<Twin><dir>C:\\one</dir><data><item>A,5001,A.dll,</item></data></Twin>"
                      "<!-- a note between the groups -->"
                      "<Twin><dir>C:\\two</dir><data><item>B,5002,B.dll,</item><item>C,5003,C.dll,</item></data></Twin>"
                      "<Empty/>"
                      "</CmdGroup>"));
    // The comment node is skipped, and the empty element still counts as a group with no rows,
    // which gives three.
    ASSERT_EQ(3u, m_table.m_groups.size());
    const CCmdInfoGroup& one = *m_table.m_groups[0];
    const CCmdInfoGroup& two = *m_table.m_groups[1];
    EXPECT_EQ("Twin", one.m_name);
    EXPECT_EQ("C:\\one", one.m_dir);
    ASSERT_EQ(1u, one.m_items.size());
    EXPECT_EQ(5001, one.m_items[0].m_id);
    EXPECT_EQ("Twin", two.m_name);
    EXPECT_EQ("C:\\two", two.m_dir);
    ASSERT_EQ(2u, two.m_items.size());
    EXPECT_EQ(5002, two.m_items[0].m_id);
    EXPECT_EQ(5003, two.m_items[1].m_id);
    EXPECT_EQ("Empty", m_table.m_groups[2]->m_name);
    EXPECT_TRUE(m_table.m_groups[2]->m_items.empty());
    std::string line;
    // A null slot pointer is accepted. 5003 is found in the second Twin and joined to that group's
    // own folder, C:\two.
    EXPECT_EQ(0, m_table.LookupCmdLine(5003, line, nullptr));
    EXPECT_EQ("C:\\two\\C.dll", line);
}

TEST_F(CadAppCmdTest, ReadOnlyListAndSlotNames)
{
    // An empty id element makes IsReadOnlyCmd answer 1 for 5001. A listed table answers by
    // membership of its comma-separated ids, spaces allowed: 5003 yes, 5002 no.
    ASSERT_EQ(0, Load("<ReadOnlyCmd><id></id></ReadOnlyCmd><CmdGroup/>"));
    EXPECT_EQ(1, m_table.IsReadOnlyCmd(5001));
    CCadAppCmd listed;
    ASSERT_TRUE(testutil::WriteFileBytes(
        m_dir.File("ro.def"), "<?xml version=\"1.0\"?><R><ReadOnlyCmd><id>5001, 5003</id></ReadOnlyCmd></R>"));
    ASSERT_EQ(0, listed.LoadDefFileFrom(m_dir.File("ro.def"), false));
    EXPECT_EQ(1, listed.IsReadOnlyCmd(5003));
    EXPECT_EQ(0, listed.IsReadOnlyCmd(5002));

    // Slot names belong to the object, not to the file. Slot 0 and slot 12 are named and slot 13
    // is empty, which the executor tests use as a free slot.
    EXPECT_EQ("VomiBase.dll", m_table.m_moduleSlots[0].name);
    EXPECT_EQ("VomiIoUtils.dll", m_table.m_moduleSlots[12].name);
    EXPECT_EQ("", m_table.m_moduleSlots[13].name);
}

TEST_F(CadAppCmdTest, DamagedOrMissingFileLeavesTheTableEmpty)
{
    EXPECT_EQ(-1, m_table.LoadDefFileFrom(m_dir.File("missing.def"), false));
    ASSERT_TRUE(testutil::WriteFileBytes(m_dir.File("bad.def"), "<CadAppCmd><CmdGroup><A>"));
    EXPECT_EQ(-1, m_table.LoadDefFileFrom(m_dir.File("bad.def"), false));
    // A failed load leaves no groups, so a later lookup answers -1, as it does for an unknown id.
    EXPECT_TRUE(m_table.m_groups.empty());
    std::string line;
    EXPECT_EQ(-1, m_table.LookupCmdLine(5001, line, nullptr));
}

TEST_F(CadAppCmdTest, ModulePresence)
{
    // %EXECDIR% alone makes the program folder the module folder. KvTestCmd.dll is built there and
    // KvMissing.dll is not. An id without a row also answers 0.
    ASSERT_EQ(0, Load("<CmdGroup><T><dir>%EXECDIR%</dir><data>"
                      "<item>A,39901,KvTestCmd.dll mark,</item>"
                      "<item>B,39902,KvMissing.dll mark,</item>"
                      "</data></T></CmdGroup>"));
    EXPECT_EQ(1, m_table.IsCmdModulePresent(39901));
    EXPECT_EQ(0, m_table.IsCmdModulePresent(39902));
    EXPECT_EQ(0, m_table.IsCmdModulePresent(5000));
}

// The module file a command line names (its first word).
std::string ModuleOf(const CCmdInfo& info) { return info.m_cmdLine.substr(0, info.m_cmdLine.find(' ')); }

// The row of a command id, null when the table has none.
const CCmdInfo* Row(const CCadAppCmd& table, int id)
{
    // Ids are stored as short, so the search id is narrowed the same way: 39900 becomes -25636 and
    // still compares equal.
    for (const auto& group : table.m_groups)
        for (const CCmdInfo& info : group->m_items)
            if (info.m_id == static_cast<short>(id)) return &info;
    return nullptr;
}

// Both tables load and name only modules that are built beside the program: the one a user gets
// and the tests' one.
TEST_F(CadAppCmdTest, ShippedAndTestTablesLoad)
{
    for (const std::string& folder : {testutil::UserProgramFolder(), testutil::ProgramFolder()}) {
        CCadAppCmd table;
        // SetProgramDir makes %EXECDIR% point at the folder being checked, so each table's modules
        // are looked for beside its own program.
        table.SetProgramDir(folder);
        ASSERT_EQ(0, table.LoadDefFileFrom(folder + "\\CadAppCmd.def", false)) << folder;
        ASSERT_FALSE(table.m_groups.empty()) << folder;
        for (const auto& group : table.m_groups)
            for (const CCmdInfo& info : group->m_items)
                EXPECT_EQ(1, table.IsCmdModulePresent(info.m_id)) << folder << ": " << info.m_cmdLine;
    }
}

// The table a user gets holds user commands only: no row of the test group (ids 39900 to 39999)
// and no module that only the test rows name. The tests' table holds every shipped row unchanged
// and adds the test rows.
TEST_F(CadAppCmdTest, ShippedTableNamesNoTestModule)
{
    CCadAppCmd shipped, tests;
    ASSERT_EQ(0, shipped.LoadDefFileFrom(testutil::UserProgramFolder() + "\\CadAppCmd.def", false));
    ASSERT_EQ(0, tests.LoadDefFileFrom(testutil::ProgramFolder() + "\\CadAppCmd.def", false));

    std::set<std::string> shippedModules, testModules;
    for (const auto& group : shipped.m_groups)
        for (const CCmdInfo& info : group->m_items) {
            const int id = static_cast<unsigned short>(info.m_id);  // ids above 32767 are kept in a short
            EXPECT_FALSE(id >= 39900 && id <= 39999) << id << " " << info.m_title;
            shippedModules.insert(ModuleOf(info));
            // Every user row must appear in the test table with the same command line.
            const CCmdInfo* same = Row(tests, info.m_id);
            ASSERT_NE(nullptr, same) << id;
            EXPECT_EQ(info.m_cmdLine, same->m_cmdLine);
        }
    for (const auto& group : tests.m_groups)
        for (const CCmdInfo& info : group->m_items)
            if (!Row(shipped, info.m_id)) testModules.insert(ModuleOf(info));
    EXPECT_EQ(1u, testModules.count("KvTestCmd.dll"));
    EXPECT_EQ(nullptr, Row(shipped, 39900));
    EXPECT_NE(nullptr, Row(tests, 39900));
    for (const std::string& module : testModules)
        EXPECT_EQ(0u, shippedModules.count(module)) << module;
}

}  // namespace
