/*
 * Checks the key dialog's static helpers on hand-built input. They cover which accelerator entries
 * are listed for a Shift/Ctrl pair, how a key line is laid out, which captions are taken from the
 * panel pages, and which pages are offered. Entry and AddPage fill the structures directly, so no
 * file or window is involved.
 */
#include "common/TestCommon.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "panels/CmdPanelSet.h"
#include "panels/CustCmdKeyDlg.h"

namespace {

// Value-initialises the entry first, so every field not set here is zero.
AccelEntry Entry(BYTE flags, WORD key, WORD cmd) {
    AccelEntry entry = {};
    entry.fVirt = flags;
    entry.key = key;
    entry.cmd = cmd;
    return entry;
}

// Appends the name and the page together, keeping m_pageNames and m_pages the same length and in
// the same order.
void AddPage(CCmdPanelSet& set, const std::string& name, const std::vector<std::string>& lines) {
    auto page = std::make_unique<CCmdPanelData>(name, nullptr);
    page->m_lines = lines;
    set.m_pageNames.push_back(name);
    set.m_pages.push_back(std::move(page));
}

}  // namespace

TEST(CustCmdKeyDlg, KeyListFilter) {
    const AccelList keys = {
        Entry(kAccelVirtKey, VK_F5, 1),                                   // 0 plain
        Entry(kAccelVirtKey | kAccelNoInvert, VK_F6, 2),                  // 1 plain, NOINVERT
        Entry(kAccelVirtKey | kAccelShift, VK_F7, 3),                     // 2 Shift
        Entry(kAccelVirtKey | kAccelControl, 'Z', 4),                     // 3 Ctrl
        Entry(kAccelVirtKey | kAccelShift | kAccelControl, 'S', 5),       // 4 Ctrl+Shift
        Entry(kAccelVirtKey | kAccelAlt, 'A', 6),                         // 5 Alt: never
        Entry(kAccelVirtKey | kAccelControl | kAccelAlt, 'B', 7),         // 6 Ctrl+Alt: never
        Entry(0, 'q', 8),                                                 // 7 not virtual: never
        Entry(kAccelShift, 'Q', 9),                                       // 8 not virtual: never
        Entry(kAccelVirtKey | kAccelNum, VK_ADD, 10),                     // 9 numeric pad: never
    };
    // Entries 5 to 9 appear in no case: Alt, a missing virtual-key flag or the numeric-pad flag
    // keeps an entry out of every list. NOINVERT does not keep entry 1 out of the plain list.
    struct Case {
        bool shift, ctrl;
        std::vector<size_t> listed;
    } const cases[] = {
        {false, false, {0, 1}},
        {true, false, {2}},
        {false, true, {3}},
        {true, true, {4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.listed, CCustCmdKeyDlg::ListedEntries(keys, c.shift, c.ctrl)) << c.shift << c.ctrl;
}

TEST(CustCmdKeyDlg, KeyLines) {
    // The caption loses its surrounding blanks, and the key name is padded to 12 columns: F5
    // followed by ten spaces.
    EXPECT_EQ("F5          線分", CCustCmdKeyDlg::FormatKeyLine(VK_F5, "  線分 "));
    EXPECT_EQ("F5          ", CCustCmdKeyDlg::FormatKeyLine(VK_F5, ""));
    // A name longer than the column stays whole.
    EXPECT_EQ("BROWSER_FAVORITES線分", CCustCmdKeyDlg::FormatKeyLine(0xAB, "線分"));
}

TEST(CustCmdKeyDlg, CommandNames) {
    CCmdPanelSet base;
    // Lines with id 0, a negative id or no id, and the row break, give no caption; 3041 appears
    // again on page B.
    AddPage(base, "A", {"線分,5101,t", "\\n", "old,3041,t", "zero,0,t", "minus,-3,t", "noid"});
    AddPage(base, "B", {"再表示,3041,t"});
    const std::map<int, std::string> names = CCustCmdKeyDlg::BuildCommandNames(base);
    // 3041 maps to page B's caption, so a later page replaces an earlier caption for the same id.
    EXPECT_EQ((std::map<int, std::string>{{3041, "再表示"}, {5101, "線分"}}), names);
    EXPECT_EQ(0u, names.count(9999)) << "an unknown id has no caption";
}

TEST(CustCmdKeyDlg, PageList) {
    using Names = std::vector<std::string>;
    const Names base = {"作図", "編集", "建築図面", "建築詳細"};
    struct Case {
        Names live;
        Names pages;
    } const cases[] = {
        {{}, {"作図", "編集"}},
        {{"作図"}, {"作図", "編集", "作図"}},
        {{"建築図面"}, {"作図", "編集", "建築図面"}},
        {{"建築詳細", "ほか"}, {"作図", "編集", "建築詳細"}},
    };
    // The first two base names lead every list here. A live name is added only when it is also a
    // base name, even if it is already listed, as 作図 shows; ほか is dropped.
    for (const Case& c : cases) EXPECT_EQ(c.pages, CCustCmdKeyDlg::BuildPageList(base, c.live));
    EXPECT_EQ((Names{"a", "a", "a", "a"}), CCustCmdKeyDlg::BuildPageList({"a", "a"}, {"a"}))
        << "a repeated base name is offered for each";
}
