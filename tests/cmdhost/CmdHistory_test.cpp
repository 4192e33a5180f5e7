/*
 * Tests the recent-command list and the per-key input history. FillRecent seeds the global arrays
 * g_recentCmdIds and g_recentCmdNames, and PushRecentCmd reorders them. LoadRecentCmdList and
 * SaveRecentCmdList copy them from and to the CAD system's m_stackCmd settings. Input history is
 * stored in the profile under a key and read back one entry at a time. The tests share this global
 * state, so the settings test restores the stack it changes and the input test empties its key at
 * the end.
 */
#include "common/TestCommon.h"

#include <cstring>
#include <string>

#include "cmdhost/CmdHistory.h"
#include "common/MainWindows.h"
#include "core/CadSystem.h"
#include "core/ProfileAccess.h"

namespace {

// Clears both arrays, then gives slots 0 to count-1 the ids 5000+i and the names "c0", "c1" and so
// on, so each slot's id and name both show where it started.
void FillRecent(int count)
{
    memset(g_recentCmdIds, 0, sizeof g_recentCmdIds);
    memset(g_recentCmdNames, 0, sizeof g_recentCmdNames);
    for (int i = 0; i < count; ++i) {
        g_recentCmdIds[i] = 5000 + i;
        snprintf(g_recentCmdNames[i], kRecentCmdNameSize, "c%d", i);
    }
}

TEST(CmdHistory, PushRecentCmd)
{
    FillRecent(10);
    PushRecentCmd("new caption", 5003);  // already in slot 3: keeps its own caption
    const int moved[10] = {5003, 5000, 5001, 5002, 5004, 5005, 5006, 5007, 5008, 5009};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(moved[i], g_recentCmdIds[i]) << i;
    EXPECT_STREQ("c3", g_recentCmdNames[0]);

    // After the move above, slot 9 held 5009; that entry falls off and 5008 takes its place.
    PushRecentCmd("eleventh", 6000);  // a new one drops the oldest
    EXPECT_EQ(6000, g_recentCmdIds[0]);
    EXPECT_STREQ("eleventh", g_recentCmdNames[0]);
    EXPECT_EQ(5008, g_recentCmdIds[9]);

    const std::string longCaption(200, 'L');
    PushRecentCmd(longCaption.c_str(), 6001);
    EXPECT_EQ(79u, strlen(g_recentCmdNames[0]));
}

TEST(CmdHistory, RecentListSavedAsExactlyTenSlots)
{
    LocalSettingsStackCmd& stack = GetCadSystem().m_stackCmd;
    const LocalSettingsStackCmd saved = stack;
    // Fourteen ids but only three names: loading fills ten slots, and the slots with no name come
    // back empty.
    stack.CmdId.assign(14, 7);
    stack.CmdName.assign(3, "old");
    EXPECT_EQ(1, LoadRecentCmdList());
    EXPECT_EQ(7, g_recentCmdIds[9]);
    EXPECT_STREQ("old", g_recentCmdNames[2]);
    EXPECT_STREQ("", g_recentCmdNames[3]);  // names shorter than ids
    FillRecent(4);
    EXPECT_EQ(1, SaveRecentCmdList());
    ASSERT_EQ(10u, stack.CmdId.size());
    ASSERT_EQ(10u, stack.CmdName.size());
    EXPECT_EQ(5003, stack.CmdId[3]);
    EXPECT_EQ(0, stack.CmdId[4]);
    EXPECT_EQ("c1", stack.CmdName[1]);
    EXPECT_EQ("", stack.CmdName[9]);
    // Puts back the settings copied above so later tests see the stack unchanged.
    stack = saved;
}

TEST(CmdHistory, InputHistoryMovesRepeatsToTheTop)
{
    const char key[] = "KvTestHistoryKey";
    // Added from t19 down to t0, so t0 ends at index 0 and t19 at index 19.
    for (int i = 19; i >= 0; --i)
        AddInputHistory(("t" + std::to_string(i)).c_str(), key);
    char buffer[kInputHistoryTextSize];
    GetInputHistoryItem(buffer, 5);
    EXPECT_STREQ("t5", buffer);
    AddInputHistory("t5", key);  // moves to the top, entry 19 kept
    GetInputHistoryItem(buffer, 0);
    EXPECT_STREQ("t5", buffer);
    GetInputHistoryItem(buffer, 19);
    EXPECT_STREQ("t19", buffer);
    AddInputHistory("new", key);  // a new text drops the oldest
    GetInputHistoryItem(buffer, 19);
    EXPECT_STREQ("t18", buffer);
    GetInputHistoryItem(buffer, 20);
    EXPECT_STREQ("", buffer);

    // A gap in the file ends the list there.
    WriteDatStrProfileString(key, "3", "");
    AddInputHistory("", key);
    GetInputHistoryItem(buffer, 2);
    EXPECT_STRNE("", buffer);
    GetInputHistoryItem(buffer, 3);
    EXPECT_STREQ("", buffer);
    for (int i = 0; i < kInputHistoryCount; ++i)
        WriteDatStrProfileString(key, std::to_string(i).c_str(), "");
}

TEST(CmdHistory, KeysWithoutHistoryAndMenuOwner)
{
    // Entry 0 is read before and after the add, so an unchanged value shows that the add wrote
    // nothing.
    std::string before;
    GetDatStrProfileString("~nohist", "0", "", before);
    AddInputHistory("x", "~nohist");
    std::string after;
    GetDatStrProfileString("~nohist", "0", "", after);
    EXPECT_EQ(before, after);
    EXPECT_EQ(0, HasInputHistory("~nohist"));
    EXPECT_EQ(-1, ShowInputHistoryMenu(nullptr, 0, "~nohist"));
    // The entries' ids are frame command ids (1240 is F10): the main frame never owns the menu.
    testutil::StandInFrame& frame = testutil::SharedFrame();
    EXPECT_EQ(-1, ShowInputHistoryMenu(frame.Frame(), 0, "DATA"));
}

}  // namespace
