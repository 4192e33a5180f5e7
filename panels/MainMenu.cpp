#include "panels/MainMenu.h"

// Interim: see the header.
void CMainMenu::Load() { m_bLoaded = true; }

void CMainMenu::UpdateMenuState(HMENU) {}
