#include "cmdhost/ServicesFixture.h"

#include <vector>

using servicetest::ServicesTest;

namespace {

using MenuStateTest = ServicesTest;

const UINT kStateIds[] = {1208, 1209, 1212, 1311, 1315, 1316, 1317, 4039, 4040, 5955, 1230, 1330, 1335};

// A menu with every item whose state follows the drawing, all greyed and checked
// at first, so that an item the update leaves alone is seen.
HMENU StateMenu() {
    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    for (UINT id : kStateIds) AppendMenuA(popup, MF_STRING | MF_GRAYED | MF_CHECKED, id, "item");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "menu");
    return bar;
}

bool Enabled(HMENU menu, UINT id) { return !(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED); }
bool Checked(HMENU menu, UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }

// "E" enabled, "G" greyed, "C" checked, "-" unchecked per id, in kStateIds order.
std::string States(HMENU menu) {
    std::string s;
    for (UINT id : kStateIds) {
        s += Enabled(menu, id) ? "E" : "G";
        s += Checked(menu, id) ? "C " : "- ";
    }
    return s;
}

}  // namespace

// The menu follows the active drawing: undo and redo, the display mode, the view
// slot and the layer tiles; without a drawing only what needs none changes.
TEST_F(MenuStateTest, ItemsFollowTheActiveDrawing) {
    CMainMenu& mainMenu = GetCadSystem().m_mainMenu;
    HMENU menu = StateMenu();

    //                          1208 1209 1212 1311 1315 1316 1317 4039 4040 5955 1230 1330 1335
    EXPECT_EQ(0, mainMenu.UpdateMenuState(menu));
    EXPECT_EQ("GC GC EC GC GC GC GC GC GC GC GC GC G- ", States(menu)) << "no drawing: no view record";

    HWND view = NewDrawing();
    ASSERT_NE(nullptr, view);
    PDBINFO* r = Info(view);
    const struct {
        int mode, slot, tiles;
        const char* states;
    } cases[] = {
        {1, 0, 0, "GC GC EC GC EC E- E- E- EC E- G- G- G- "},
        {2, 1, 0, "GC GC EC GC E- EC E- EC E- E- G- G- G- "},
        {3, 2, 1, "GC GC EC GC E- E- EC E- E- EC GC GC G- "},
        {0, 0, 2, "GC GC EC GC G- G- G- E- EC E- GC GC G- "},
    };
    for (const auto& c : cases) {
        DestroyMenu(menu);
        menu = StateMenu();
        r->displayMode = c.mode;
        r->curSlot = c.slot;
        r->tilesMode = c.tiles;
        mainMenu.UpdateMenuState(menu);
        EXPECT_EQ(c.states, States(menu)) << "mode " << c.mode << " slot " << c.slot << " tiles " << c.tiles;
    }
    r->displayMode = 3;
    r->curSlot = 0;
    r->tilesMode = 0;

    // Undo and redo follow the drawing's steps.
    auto undoRedo = [&] {
        mainMenu.UpdateMenuState(menu);
        return std::string(Enabled(menu, 1209) ? "U" : "-") + (Enabled(menu, 1208) ? "R" : "-");
    };
    EXPECT_EQ("--", undoRedo());
    ASSERT_NE(nullptr, Add(Line(0, 0, 1, 1)));
    CloseStep(view);
    EXPECT_EQ("U-", undoRedo()) << "after a line";
    EXPECT_EQ(1, Send(CWM_DB_UNDO));
    EXPECT_EQ("-R", undoRedo()) << "after undo";
    DestroyMenu(menu);
}

// While a drawing window is active the command bar carries the menu of the menu
// file, and opening one of its menus brings it up to date; when the last drawing
// window closes the frame's own menu is back.
TEST_F(MenuStateTest, CommandBarCarriesTheDrawingMenu) {
    CMainMenu& mainMenu = GetCadSystem().m_mainMenu;
    ASSERT_NE(nullptr, mainMenu.GetMenu()) << "ZirIzeziz.mnu of the program folder";
    const HMENU frameMenu = s_frame->m_cmdBar.GetMenu();
    ASSERT_NE(mainMenu.GetMenu(), frameMenu);

    HWND first = NewDrawing();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(mainMenu.GetMenu(), s_frame->m_cmdBar.GetMenu());
    HWND second = NewDrawing();
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(mainMenu.GetMenu(), s_frame->m_cmdBar.GetMenu());

    ASSERT_NE(nullptr, Add(Line(0, 0, 1, 1)));
    CloseStep(second);
    HMENU edit = GetSubMenu(mainMenu.GetMenu(), 1);
    EnableMenuItem(mainMenu.GetMenu(), 1209, MF_BYCOMMAND | MF_GRAYED);
    SendMessageA(s_frame->m_cmdBar, WM_INITMENU, reinterpret_cast<WPARAM>(edit), 0);
    EXPECT_TRUE(Enabled(mainMenu.GetMenu(), 1209)) << "undo is enabled before the menu opens";

    Saved(second);
    SendMessageA(GetParent(second), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(mainMenu.GetMenu(), s_frame->m_cmdBar.GetMenu()) << "one drawing window is left";
    SendMessageA(GetParent(first), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(frameMenu, s_frame->m_cmdBar.GetMenu()) << "the frame's menu is back";
    EXPECT_TRUE(IsMenu(mainMenu.GetMenu())) << "the drawing menu outlives its windows";
}
