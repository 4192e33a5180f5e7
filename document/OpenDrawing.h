#pragma once
// The one open road of drawing files: own formats into a new drawing window
// through the engine, foreign formats through their import modules, TIFF
// through the raster road.
#include <windows.h>
#include <commdlg.h>

#include <functional>

#include "document/CadDatabase.h"

// 1 done (also when the file was already open or the user declined to load a
// newer-version file), 0 failed or refused. A load that fails, is declined or
// reads only part of the file never leaves a window bound to the file's path:
// a window with nothing loaded is closed, one with part of the drawing stays
// untitled and unlocked, so that no save can overwrite the file with it.
int OpenDrawingFile(HWND owner, const char* path);

// 1 when the file opens for reading (shared read), else 0.
int IsFileReadable(const char* path);

// The open dialog for a memo file ("メモの読込", in the drawing folder). The
// chosen path stays in the chooser's own buffer, emptied before each choice;
// always 1.
int ChooseMemoFile();
// Replaces the memo file dialog (null: the system dialog again).
void SetMemoDialogForTest(std::function<BOOL(OPENFILENAMEA*)> dialog);

// The file-load flag and text that the paste load, the open dialog and
// command modules set.
void SetFileLoadFlag(int value);
int GetFileLoadFlag();
void SetFileLoadText(const char* text);

// Texts of the load-flag bits in the order a road reports them; 0 when none of
// them is set. Placement loads name the group bit after symbols.
const char* LoadDamageText(int flags, const int* order, int count, bool placement);
