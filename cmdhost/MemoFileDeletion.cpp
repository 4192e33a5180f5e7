/*
 * Keeps, per drawing id, a list of file paths to delete later, and deletes them on request.
 * ScheduleMemoFileDeletion adds a path only if no case-insensitive match is already listed.
 * DeleteScheduledMemoFiles tries each path, reports failures once in a message box and keeps only
 * the failed paths for the next call. ScheduledMemoFiles returns a copy of the current list. All
 * state lives in one function-local static map, with no locking.
 */
#include "cmdhost/MemoFileDeletion.h"

#include <windows.h>

#include <map>

#include "core/CadSystem.h"
#include "core/Log.h"

namespace {

std::map<int, std::vector<std::string>>& Pending() {
    static std::map<int, std::vector<std::string>> pending;
    return pending;
}

}  // namespace

void ScheduleMemoFileDeletion(int drawingId, const std::string& path) {
    if (path.empty()) return;
    // operator[] creates an empty list the first time a drawing id is seen.
    std::vector<std::string>& files = Pending()[drawingId];
    for (const std::string& f : files)
        if (lstrcmpiA(f.c_str(), path.c_str()) == 0) return;
    files.push_back(path);
}

int DeleteScheduledMemoFiles(int drawingId) {
    auto it = Pending().find(drawingId);
    if (it == Pending().end()) return 0;
    std::vector<std::string> kept;
    for (const std::string& f : it->second) {
        // A file that no longer exists counts as done rather than as a failure.
        if (GetFileAttributesA(f.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        if (DeleteFileA(f.c_str())) continue;
        WriteLog(1, "[memo        ] : %s could not be deleted (%lu)", f.c_str(), GetLastError());
        kept.push_back(f);
    }
    if (!kept.empty())
        CadMessageBox(GetMainWnd(),
                      "この図面のメモ情報ファイルの削除に失敗しました\n"
                      "このドライブへ書き込みできないか、ファイルが使用中の場合があります\n"
                      "メモは削除されません",
                      "確認", MB_OK);
    const int failed = static_cast<int>(kept.size());
    // The entry is dropped once all files are gone, so a later call finds nothing and returns 0 at
    // once.
    if (kept.empty()) Pending().erase(it);
    else it->second = kept;
    return failed;
}

std::vector<std::string> ScheduledMemoFiles(int drawingId) {
    auto it = Pending().find(drawingId);
    return it == Pending().end() ? std::vector<std::string>() : it->second;
}
