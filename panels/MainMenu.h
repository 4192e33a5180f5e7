#pragma once
// The menu bar menu built from the text-defined menu file "ZirIzeziz.mnu".
// Interim: the menu file is not read yet; Load keeps the menu of the resources
// and UpdateMenuState changes nothing.
#include <windows.h>

class CMainMenu {
public:
    CMainMenu() = default;
    ~CMainMenu() = default;
    // Builds the menu once, during the frame's creation.
    void Load();
    // Enables and checks the items from the active view's state (0: own menu).
    void UpdateMenuState(HMENU menu);
    HMENU GetMenu() const { return m_hMenu; }

private:
    HMENU m_hMenu = nullptr;
    bool m_bLoaded = false;
};
