#pragma once
// The apply steps: the settings objects copied into the global parameter
// words after each load, and the "Setup" and "Window" words copied back
// before "LocalSettings.xml" is saved; with the colour accessors that read
// the settings for owner-drawn buttons and the drawing background.
#include <windows.h>

#include <cstddef>
#include <string>

#include "core/ConfigData.h"
#include "core/LocalSettings.h"

// Every "SYSTEM", "File", "Menu" and "SystemColor" word. Returns 1.
int ApplyConfigData(ConfigData& config);
void ApplyFileSettings(ConfigDataFile& file);
void ApplyMenuSettings(ConfigDataMenu& menu);
void ApplySystemColors(ConfigDataColor& colors);

// "Setup" words and their follow-up rules (snap mask, grid, menu mode).
void ApplySetupSettings(LocalSettingsSetup& setup);
void ApplySetupToGlobals(LocalSettingsSetup& setup);
// "Window" words, the rectangle clamp and the "TbarDisp" defaults.
void ApplyWindowSettings(LocalSettingsWindow& window);

void CopySetupFromGlobals(LocalSettingsSetup& setup);
void CopyWindowFromGlobals(LocalSettingsWindow& window);

// True once a "Setup" apply has put "SysZumenDir" and "iRubberCol" into the
// words; a later "ConfigData.xml" apply must then keep them.
bool SetupWordsApplied();

// File-dialog filter: label NUL pattern NUL ... NUL, from the label and
// pattern arrays up to the first empty label. An entry that does not fit is
// left out with the ones after it; the filter always ends with two NULs.
// False when entries were left out.
bool BuildFileFilter(char* destination, std::size_t size, const std::string* labels,
                     const std::string* patterns);

COLORREF GetDrawBkColor();
int GetCmdPanelType();
COLORREF GetPanelColor();
COLORREF GetButtonBkColor(int type);
COLORREF GetButtonTextColor(int type);
COLORREF GetButtonDisabledColor(int type);
void DrawColorButton(const DRAWITEMSTRUCT* item, int type);
void DrawDefaultColorButton(const DRAWITEMSTRUCT* item);
