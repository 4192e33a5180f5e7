#pragma once
// The save road of a drawing window.
// Interim: only the overwrite of a drawing that already has a file, through the
// engine's writer; the save-as dialog, the refusals and the backups are missing.
#include <windows.h>

// Modes: 0 save as, 1 overwrite with a question, 2 overwrite without one, 3 as 2
// for a named drawing, 4 as 0. Returns 1 when saved, 0 when refused or failed.
int SaveDrawingWindow(HWND view, int mode);
