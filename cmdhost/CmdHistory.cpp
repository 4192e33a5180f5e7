/*
 * Keeps two lists. The recent-command list holds ids with captions, newest first; it is filled
 * from and stored to the m_stackCmd settings and shown in the right-click popup. The input history
 * is a per-key list of typed texts that is reloaded from the profile before each use and written
 * back after each addition. g_loadedKey records which key's list g_inputHistory holds, and
 * SaveInputHistory writes only when that is the default key. Keys starting with '~' have no
 * history.
 */
#include "cmdhost/CmdHistory.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/CadSystem.h"
#include "core/ProfileAccess.h"
#include "pbox/PBoxClasses.h"
#include "pbox/RightPopupServices.h"

int g_recentCmdIds[kRecentCmdCount] = {};
char g_recentCmdNames[kRecentCmdCount][kRecentCmdNameSize] = {};
char g_inputHistory[kInputHistoryCount][kInputHistoryTextSize] = {};

namespace {

const char kDefaultKey[] = "DATA";
constexpr size_t kReadLimit = 256;  // values come back through a 257-byte buffer

// The key whose history g_inputHistory holds.
std::string g_loadedKey;

// Truncates to size - 1 characters and always terminates; a null text gives an empty string. With
// size 4, "abcdef" becomes "abc".
void CopyBounded(char* out, size_t size, const char* text)
{
    const size_t n = text ? strnlen(text, size - 1) : 0;
    if (n)
        memcpy(out, text, n);
    out[n] = '\0';
}

const char* KeyOrDefault(const char* key) { return key && key[0] ? key : kDefaultKey; }

void LoadKeyHistory(const char* key)
{
    memset(g_inputHistory, 0, sizeof g_inputHistory);
    g_loadedKey = key;
    // Reading stops at the first missing or empty value, and later slots stay zeroed.
    for (int n = 0; n < kInputHistoryCount; ++n) {
        char value[16];
        snprintf(value, sizeof value, "%d", n);
        std::string text;
        GetDatStrProfileString(key, value, "", text);
        if (text.empty())
            break;
        if (text.size() > kReadLimit)
            text.resize(kReadLimit);
        CopyBounded(g_inputHistory[n], kInputHistoryTextSize, text.c_str());
    }
}

void WriteKeyHistory(const char* key)
{
    for (int n = 0; n < kInputHistoryCount; ++n) {
        char value[16];
        snprintf(value, sizeof value, "%d", n);
        WriteDatStrProfileString(key, value, g_inputHistory[n]);
    }
}

}  // namespace

// An id already at the front changes nothing. An id found at i keeps its stored caption, not the
// new one, and moves to the front while entries 0..i-1 shift down. A new id drops the last slot.
// Ids 7, 8, 9 followed by a push of 9 become 9, 7, 8.
int PushRecentCmd(const char* caption, int id)
{
    int found = -1;
    for (int i = 0; i < kRecentCmdCount; ++i)
        if (g_recentCmdIds[i] == id) {
            found = i;
            break;
        }
    char kept[kRecentCmdNameSize];
    int last = kRecentCmdCount - 1;
    if (found >= 0) {
        if (found == 0)
            return 1;
        memcpy(kept, g_recentCmdNames[found], sizeof kept);
        last = found;
    } else {
        CopyBounded(kept, sizeof kept, caption);
    }
    for (int i = last; i > 0; --i) {
        g_recentCmdIds[i] = g_recentCmdIds[i - 1];
        memcpy(g_recentCmdNames[i], g_recentCmdNames[i - 1], kRecentCmdNameSize);
    }
    g_recentCmdIds[0] = id;
    memcpy(g_recentCmdNames[0], kept, kRecentCmdNameSize);
    return 1;
}

// Adds nothing unless the right-click popup is shown, and empty slots with id 0 are skipped.
int AppendRecentCmdMenu(HWND target)
{
    if (!g_rightPopupShown)
        return 0;
    for (int i = 0; i < kRecentCmdCount; ++i) {
        if (g_recentCmdIds[i] != 0)
            AddRightPopupItem(target, 0, g_recentCmdIds[i], g_recentCmdNames[i]);
    }
    return 1;
}

int LoadRecentCmdList()
{
    const LocalSettingsStackCmd& stack = GetCadSystem().m_stackCmd;
    memset(g_recentCmdIds, 0, sizeof g_recentCmdIds);
    memset(g_recentCmdNames, 0, sizeof g_recentCmdNames);
    for (int i = 0; i < kRecentCmdCount; ++i) {
        // A stored list shorter than the ten slots leaves the rest zero. Missing names give empty
        // captions.
        if (static_cast<size_t>(i) >= stack.CmdId.size())
            break;
        g_recentCmdIds[i] = stack.CmdId[i];
        if (static_cast<size_t>(i) < stack.CmdName.size())
            CopyBounded(g_recentCmdNames[i], kRecentCmdNameSize, stack.CmdName[i].c_str());
    }
    return 1;
}

int SaveRecentCmdList()
{
    LocalSettingsStackCmd& stack = GetCadSystem().m_stackCmd;
    // Exactly the ten slots: entries beyond them (an older, longer list) would otherwise stay
    // in the file for ever.
    stack.CmdId.assign(g_recentCmdIds, g_recentCmdIds + kRecentCmdCount);
    stack.CmdName.clear();
    for (int i = 0; i < kRecentCmdCount; ++i)
        stack.CmdName.emplace_back(g_recentCmdNames[i]);
    return 1;
}

int HasInputHistory(const char* key)
{
    return key && key[0] == '~' ? 0 : 1;
}

void LoadInputHistory()
{
    LoadKeyHistory(kDefaultKey);
}

void SaveInputHistory()
{
    if (g_loadedKey == kDefaultKey)
        WriteKeyHistory(kDefaultKey);
}

void AddInputHistory(const char* text, const char* key)
{
    if (!HasInputHistory(key))
        return;
    key = KeyOrDefault(key);
    // The list is reloaded from the profile first, so each key's history stays separate.
    LoadKeyHistory(key);
    if (text && text[0]) {
        char entry[kInputHistoryTextSize];
        CopyBounded(entry, sizeof entry, text);
        // A matching entry moves to the front, otherwise the oldest entry is dropped. The list is
        // written back even when the text is empty.
        int n = kInputHistoryCount - 1;
        for (int i = kInputHistoryCount - 1; i >= 0; --i)
            if (strcmp(g_inputHistory[i], entry) == 0) {
                n = i;
                break;
            }
        for (int i = n; i > 0; --i)
            memcpy(g_inputHistory[i], g_inputHistory[i - 1], kInputHistoryTextSize);
        memcpy(g_inputHistory[0], entry, kInputHistoryTextSize);
    }
    WriteKeyHistory(key);
}

int ShowInputHistoryMenu(HWND window, LPARAM position, const char* key)
{
    // Returns -1 for '~' keys and for a missing, dead or main window; otherwise 0, including when
    // no menu can be made.
    if (!HasInputHistory(key))
        return -1;
    // The menu ids lie among the frame's own command ids (1240 is its F10 key): the chosen
    // entry must never be sent to the main frame.
    if (!window || !IsWindow(window) || window == GetMainWnd())
        return -1;
    LoadKeyHistory(KeyOrDefault(key));
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return 0;
    for (int i = 0; i < kInputHistoryCount; ++i)
        if (g_inputHistory[i][0])
            AppendMenuA(menu, MF_STRING, kInputHistoryFirstMenuId + i, g_inputHistory[i]);
    // The coordinates are sign-extended through short so negative client positions work. The menu
    // is centred 5 pixels above the point.
    POINT pt = {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position)) - 5};
    ClientToScreen(window, &pt);
    TrackPopupMenu(menu, TPM_CENTERALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0, window, nullptr);
    DestroyMenu(menu);
    return 0;
}

void GetInputHistoryItem(char* buffer, int index)
{
    if (!buffer)
        return;
    // An out-of-range index yields an empty string. Otherwise kInputHistoryTextSize bytes are
    // copied, so the buffer must be at least that large.
    if (index < 0 || index >= kInputHistoryCount) {
        buffer[0] = '\0';
        return;
    }
    memcpy(buffer, g_inputHistory[index], kInputHistoryTextSize);
}
