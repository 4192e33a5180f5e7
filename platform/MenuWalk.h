#pragma once
// A walk over the command items of a menu and of its submenus.
#include <windows.h>

// Calls visit(menu, position, id) for every item that opens no submenu; a submenu is walked
// where it stands.
template <class Visit>
void ForEachMenuCommand(HMENU menu, Visit&& visit) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA mii = {sizeof mii};
        mii.fMask = MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoA(menu, i, TRUE, &mii)) continue;
        if (mii.hSubMenu)
            ForEachMenuCommand(mii.hSubMenu, visit);
        else
            visit(menu, i, mii.wID);
    }
}
