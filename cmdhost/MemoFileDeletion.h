#pragma once
// Memo files whose memo was taken out of a drawing (command 1311). The files stay
// on disk until the drawing is saved: a drawing closed without saving still
// refers to them.
#include <string>
#include <vector>

// Remembers the file for deletion when the drawing (by its drawing id) is saved.
void ScheduleMemoFileDeletion(int drawingId, const std::string& path);
// Deletes the files remembered for the drawing; called by the save road after the
// drawing was written. A file that cannot be deleted is reported and kept for the
// next save. Returns the count of files that could not be deleted.
int DeleteScheduledMemoFiles(int drawingId);
// The files remembered for the drawing.
std::vector<std::string> ScheduledMemoFiles(int drawingId);
