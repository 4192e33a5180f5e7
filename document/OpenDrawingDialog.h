#pragma once
// Helpers of the drawing open dialog (OpenDrawingDialog itself is declared
// with the document services).
#include <windows.h>

#include <string>
#include <vector>

// A folder, a backslash and several quoted names become the folder and the
// first name; any other text comes back unchanged.
std::string FirstQuotedFileName(const char* text);
// The full paths of the dialog's name buffer: 0, or -1 when it is empty.
int SplitOpenFileNames(const char* buffer, std::vector<std::string>& out);
// Loads each "|"-separated piece of a typed name into a fresh placement
// database; the last load's result (1 loaded).
int PlaceTypedDrawings(HWND owner, const char* typed);
// Paints the preview of the selected drawing into the owner-drawn button, or
// the grey "プレビュー表示無し" without one.
void PaintPreviewButton(int id, HWND dialog);
void DrawNoPreviewText(HDC dc, int x, int y);
