#pragma once
// The save road of a drawing window: the user-facing road (overwrite question,
// save-as dialog, refusals), the writer of one drawing to one path, and the
// bare writer of the automatic backup.
#include <windows.h>
#include <commdlg.h>

#include <functional>
#include <string>

// Result of SaveDrawingWindow when saving is switched off by the settings
// ("RDONLY"): nothing was written, and the caller must not take it as saved.
constexpr int kSaveDisabled = -1;

// Modes: 0 save as, 1 overwrite with a question, 2 overwrite without one, 3 as 2
// for the drawing named in the command host's file request, 4 as 0. Returns 1
// saved, 0 refused, cancelled or failed, kSaveDisabled under "RDONLY". Every
// road that does not save leaves the drawing's path and share lock as they were.
int SaveDrawingWindow(HWND view, int mode);
// Writes the view's drawing to the path (a MAX_PATH buffer of the caller,
// emptied when the type cannot be written): 1 written, 0 failed. Own formats
// are written to a temporary file in the target's folder that then replaces
// the target, so a failed write leaves the previous file as it was.
int SaveDrawingFile(HWND view, char* path);
// The automatic backup's writer: the drawing's own state does not change.
// Non-zero only when the file was written.
int SaveBackupFile(HWND view, const char* path);
// Runs StartCmd of the module of command 7805 with the path: 1 / 0.
int RunTiffDataCommand(const char* path);

// The save dialog's file-name field after the user chose the filter pattern:
// the pattern's first extension replaces the name's (or is appended); an equal
// extension (case ignored) or an empty name is left alone.
std::string ApplyFilterExtension(const std::string& name, const char* pattern);

// Tests replace the save dialog: the function gets the prepared record and
// returns what GetSaveFileNameA would. Null restores the dialog.
void SetSaveDialogForTest(std::function<BOOL(OPENFILENAMEA*)> dialog);
