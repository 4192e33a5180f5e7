#include "common/TestCommon.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/CadSystem.h"
#include "panels/MainMenu.h"

namespace {

// One menu level as text: per item its caption (popups with their items nested),
// "-" for a separator, and "~" before the caption of a greyed item.
std::string Describe(HMENU menu) {
    std::string out;
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (i) out += " ";
        char text[256] = {};
        MENUITEMINFOA mii = {sizeof mii};
        mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_ID;
        GetMenuItemInfoA(menu, i, TRUE, &mii);
        if (mii.fType & MFT_SEPARATOR) {
            out += "-";
            continue;
        }
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        if (mii.fState & MFS_GRAYED) out += "~";
        out += text;
        if (mii.hSubMenu) out += "[" + Describe(mii.hSubMenu) + "]";
    }
    return out;
}

int Depth(HMENU menu) {
    int deepest = 0;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        if (HMENU sub = GetSubMenu(menu, i)) deepest = (std::max)(deepest, Depth(sub));
    return menu ? deepest + 1 : 0;
}

class MainMenuFile : public ::testing::Test {
protected:
    void SetUp() override {
        CCadAppCmd& table = GetCadSystem().m_appCmd;
        if (table.m_groups.empty()) table.LoadDefFile();
    }
    // Builds the menu from the text (written to a file of the temporary folder).
    std::string Build(const std::string& text, CMainMenu& menu) {
        const std::string path = m_dir.File("menu.mnu");
        EXPECT_TRUE(testutil::WriteFileBytes(path, text));
        EXPECT_EQ(0, menu.LoadFile(path.c_str()));
        return menu.GetMenu() ? Describe(menu.GetMenu()) : "<none>";
    }
    testutil::TempDir m_dir;
};

}  // namespace

// Popups nest, separators and comments are read as written; an item without the
// flag -1 greys when its command has no module (ids missing from the command table
// count as such), the placeholder 99999 is always grey, and "ENDX" ends a level.
TEST_F(MainMenuFile, BuildsTheMenuAsWritten) {
    const std::string text =
        "; a remark\r\n"
        "// another\r\n"
        "\r\n"
        "POPUP \"A(&A)\"\r\n"
        "BEGIN\r\n"
        "    MENUITEM \"line\",5101\r\n"
        "    MENUITEM \"not a command\",1234\r\n"
        "    MENUITEM \"system\",4000,-1\r\n"
        "    MENUITEM \"place\",99999,-1\r\n"
        "    MENUITEM SEPARATOR\r\n"
        "    MENUITEM \"A SEPARATOR caption\",4000,-1\r\n"
        "    POPUP \"Sub\"\r\n"
        "    BEGIN\r\n"
        "        MENUITEM \"deep\",4001,-1\r\n"
        "    ENDX\r\n"
        "    MENUITEM \"after\",4002,-1\r\n"
        "    some text without a keyword\r\n"
        "END\r\n"
        "POPUP \"B\"\r\n"
        "BEGIN\r\n"
        "MENUITEM \"x\",4005,-1\r\n"
        "END\r\n";
    CMainMenu menu;
    EXPECT_EQ("A(&A)[line ~not a command system ~place - - Sub[deep] after] B[x]", Build(text, menu));
    EXPECT_EQ(1, menu.LoadFile("anything")) << "built once";
}

TEST(MenuLine, FieldsOneToThree) {
    const struct {
        const char* text;
        const char* caption;
        int id;
        int flag;
    } cases[] = {
        {" \"線分(&L)\",5101", "線分(&L)", 5101, 0},
        {" \"新規\",4000,-1", "新規", 4000, -1},
        {" \"a,b\",12,3,extra", "a,b", 12, 3},
        {" \"only\"", "only", 0, 0},
        {"", "", 0, 0},
    };
    for (const auto& c : cases) {
        std::string caption;
        int id = -7, flag = -7;
        ParseMenuLine(c.text, caption, id, flag);
        EXPECT_EQ(c.caption, caption) << c.text;
        EXPECT_EQ(c.id, id) << c.text;
        EXPECT_EQ(c.flag, flag) << c.text;
    }
}

// Damaged files build what they can and never change the structure by accident:
// the end of the file ends the open levels, a line of 5,000 bytes is read as its
// first 1,023 bytes, 10,000 nested levels stop nesting at a fixed depth, entries
// past a fixed count are skipped, a BEGIN without a POPUP is ignored (its END ends
// the level).
TEST_F(MainMenuFile, DamagedFiles) {
    {
        CMainMenu menu;
        EXPECT_EQ("A[x B[y]]", Build("POPUP \"A\"\nBEGIN\nMENUITEM \"x\",4000,-1\nPOPUP \"B\"\nBEGIN\nMENUITEM \"y\",4001,-1\n", menu))
            << "cut in the middle of a level";
    }
    {
        // The rest of the long line would read "END" if it came in pieces.
        std::string longLine = "MENUITEM \"" + std::string(1100, 'x') + "\",4000,-1" + std::string(1013, ' ') + "END" +
                               std::string(5000 - 1100 - 1024, 'y') + "\n";
        CMainMenu menu;
        std::string shape = Build("POPUP \"A\"\nBEGIN\n" + longLine + "MENUITEM \"after\",4001,-1\nEND\n", menu);
        EXPECT_EQ(0u, shape.find("A[")) << shape.substr(0, 40);
        EXPECT_NE(std::string::npos, shape.find(" after]")) << "the level goes on after the long line";
    }
    {
        std::string text;
        for (int i = 0; i < 10000; ++i) text += "POPUP \"p\"\nBEGIN\n";
        text += "MENUITEM \"leaf\",4000,-1\n";
        for (int i = 0; i < 10000; ++i) text += "END\n";
        text += "POPUP \"last\"\nBEGIN\nEND\n";
        CMainMenu menu;
        const std::string path = m_dir.File("deep.mnu");
        ASSERT_TRUE(testutil::WriteFileBytes(path, text));
        ASSERT_EQ(0, menu.LoadFile(path.c_str()));
        EXPECT_LE(Depth(menu.GetMenu()), CMainMenu::kMaxDepth + 1);
        EXPECT_GE(Depth(menu.GetMenu()), CMainMenu::kMaxDepth - 1);
    }
    {
        // Thousands of entries took the window system seconds each thousand: the
        // file's first entries are taken, the rest skipped.
        std::string text = "POPUP \"A\"\nBEGIN\n";
        for (int i = 0; i < 3 * CMainMenu::kMaxEntries; ++i) text += "MENUITEM \"x\",4000,-1\n";
        text += "END\nPOPUP \"B\"\nBEGIN\nMENUITEM \"y\",4001,-1\nEND\n";
        CMainMenu menu;
        const std::string path = m_dir.File("many.mnu");
        ASSERT_TRUE(testutil::WriteFileBytes(path, text));
        ASSERT_EQ(0, menu.LoadFile(path.c_str()));
        ASSERT_EQ(1, GetMenuItemCount(menu.GetMenu()));
        EXPECT_EQ(CMainMenu::kMaxEntries - 1, GetMenuItemCount(GetSubMenu(menu.GetMenu(), 0)));
    }
    {
        CMainMenu menu;
        EXPECT_EQ("a A[b] c", Build("MENUITEM \"a\",4000,-1\nBEGIN\nPOPUP \"A\"\nBEGIN\nMENUITEM \"b\",4001,-1\nEND\n"
                                    "MENUITEM \"c\",4002,-1\nEND\nMENUITEM \"d\",4005,-1\n",
                                    menu))
            << "the stray BEGIN's END ends the top level";
    }
}

// A missing menu file: no menu (the drawing windows keep the frame's), -1.
TEST_F(MainMenuFile, MissingFile) {
    CMainMenu menu;
    EXPECT_EQ(-1, menu.LoadFile(m_dir.File("none.mnu").c_str()));
    EXPECT_EQ(nullptr, menu.GetMenu());
    EXPECT_EQ(0, menu.UpdateMenuState(nullptr));
}
