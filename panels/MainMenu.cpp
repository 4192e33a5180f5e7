/*
 * Builds the drawing windows' menu from the menu file and keeps its items in step with the active
 * view. LoadFile reads the file, logs over-long lines and takes the same trimmed, comment-free
 * lines as the key-file reader. ReadMenuLevel then walks these lines recursively: a POPUP line
 * makes a submenu, the BEGIN after it descends into that submenu, MENUITEM lines become items and
 * END returns one level. m_entriesLeft is shared by every level of one read, so the entry limit
 * counts the whole file. UpdateMenuState works apart from loading and only sets enabled and
 * checked states by command id.
 */
#include "panels/MainMenu.h"

#include <cstdlib>
#include <cstring>

#include "cmdhost/UndoServices.h"
#include "core/CadSystem.h"
#include "core/Log.h"
#include "core/SettingsFile.h"
#include "core/SettingsFolders.h"
#include "document/CadDatabase.h"
#include "panels/CmdItemLine.h"
#include "panels/MainAccelerator.h"
#include "view/InputScaleWnd.h"
#include "view/ViewList.h"

namespace {

// An item with this id is always greyed, without asking whether a command module is present.
constexpr int kPlaceholderId = 99999;

bool Begins(const std::string& line, const char* word) { return line.compare(0, std::strlen(word), word) == 0; }

std::string Trim(const std::string& text, const char* chars) {
    size_t first = text.find_first_not_of(chars);
    if (first == std::string::npos) return std::string();
    // Both ends are cut; text made only of the given characters becomes empty.
    return text.substr(first, text.find_last_not_of(chars) - first + 1);
}

void Enable(HMENU menu, UINT id, bool on) { EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); }
void Check(HMENU menu, UINT id, bool on) { CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); }

// Logs the lines longer than the reader takes (their rest is skipped).
void LogLongLines(const std::string& bytes, const std::string& path) {
    size_t pos = 0;
    int number = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) end = bytes.size();
        ++number;
        // Lines are split on '\n' just as ReadKeyFileLines splits them, and length is measured
        // before trimming, so the logged numbers (counted from 1) point at the lines the reader
        // cuts.
        if (end - pos > kKeyFileLineMax)
            WriteLog(0, "[MainMenu    ] : %s line %d: longer than %u bytes, the rest is skipped", path.c_str(), number,
                     static_cast<unsigned>(kKeyFileLineMax));
        pos = end + 1;
    }
}

}  // namespace

void ParseMenuLine(const char* text, std::string& caption, int& id, int& flag) {
    const CmdItemLine line = ParseCmdItemLine(text);
    caption = line.caption;
    // Missing fields leave 0; atoi also gives 0 for non-numeric text.
    id = line.fields > 1 ? std::atoi(line.idText.c_str()) : 0;
    flag = line.fields > 2 ? std::atoi(line.third.c_str()) : 0;
}

// The menu is destroyed with the main frame (Destroy); a static object must not
// call the window system while the process ends.
CMainMenu::~CMainMenu() = default;

void CMainMenu::Destroy() {
    // A handle that no longer names a menu is not destroyed again, and clearing it lets a later
    // Load build the menu afresh.
    if (m_hMenu && IsMenu(m_hMenu)) DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
}

int CMainMenu::Load() { return LoadFile("ZirIzeziz.mnu"); }

int CMainMenu::LoadFile(const char* name) {
    if (m_hMenu) return 1;
    const std::string file = name ? name : "";
    // Unlike the key-file path, a leading '/' does not make a full path here.
    const bool full = file.find(':') != std::string::npos || (file.size() > 1 && file[0] == '\\');
    const std::string path = full ? file : GetExeDir() + "\\" + file;
    std::string bytes, error;
    if (!ReadWholeFile(path, bytes, error)) {
        WriteLog(0, "[MainMenu    ] : %s cannot be read (%s): the drawing windows keep the frame's menu", path.c_str(),
                 error.c_str());
        return -1;
    }
    HMENU menu = CreateMenu();
    if (!menu) {
        WriteLog(0, "[MainMenu    ] : no menu can be created for %s", path.c_str());
        return -1;
    }
    LogLongLines(bytes, path);
    const std::vector<std::string> lines = ReadKeyFileLines(bytes);
    size_t pos = 0;
    // The limit is reset for each file read.
    m_entriesLeft = kMaxEntries;
    ReadMenuLevel(menu, lines, pos, 0);  // the end of the file ends every open level
    // Skipped entries keep decrementing, so any overflow leaves the count at or below 0.
    if (m_entriesLeft <= 0)
        WriteLog(0, "[MainMenu    ] : %s holds more than %d entries: the rest is skipped", path.c_str(), kMaxEntries);
    m_hMenu = menu;
    return 0;
}

void CMainMenu::ReadMenuLevel(HMENU menu, const std::vector<std::string>& lines, size_t& pos, int depth) {
    // A BEGIN attaches to the most recent popup of this level; a BEGIN before any popup is read
    // past.
    HMENU lastPopup = nullptr;
    while (pos < lines.size()) {
        const std::string& line = lines[pos++];
        const bool entry = Begins(line, "POPUP") || Begins(line, "MENUITEM");
        // Only POPUP and MENUITEM lines use up the limit; BEGIN and END are still handled after
        // the limit is reached.
        if (entry && m_entriesLeft-- <= 0) continue;
        if (Begins(line, "POPUP")) {
            // "POPUP" is five characters; blanks and quotes are trimmed from both ends before the
            // caption is parsed.
            const std::string rest = Trim(line.substr(5), " \t\"");
            const CmdItemLine item = ParseCmdItemLine(rest.c_str());
            HMENU popup = CreatePopupMenu();
            // If creation fails, the line is skipped and lastPopup keeps the earlier popup.
            if (!popup) continue;
            if (!AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), item.caption.c_str())) {
                // A popup that was not appended belongs to no menu, so it is freed here.
                DestroyMenu(popup);
                continue;
            }
            lastPopup = popup;
        } else if (Begins(line, "BEGIN")) {
            if (!lastPopup) continue;  // read on as lines of this level
            // At this depth the BEGIN is ignored, and the submenu's lines are appended to this
            // level's menu.
            if (depth + 1 >= kMaxDepth) {
                WriteLog(0, "[MainMenu    ] : menus nested deeper than %d levels: read as one level", kMaxDepth);
                continue;
            }
            ReadMenuLevel(lastPopup, lines, pos, depth + 1);
        } else if (Begins(line, "MENUITEM")) {
            // "MENUITEM" is eight characters.
            AppendItem(menu, line.substr(8));
        } else if (Begins(line, "END")) {
            // At depth 0 an END stops reading the rest of the file.
            return;
        }
    }
}

void CMainMenu::AppendItem(HMENU menu, const std::string& text) {
    // "SEPARATOR" anywhere in the rest of the line makes a separator, even inside a caption.
    if (text.find("SEPARATOR") != std::string::npos) {
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        return;
    }
    std::string caption;
    int id = 0, flag = 0;
    ParseMenuLine(text.c_str(), caption, id, flag);
    bool grayed = id == kPlaceholderId;
    // Flag -1 exempts the item from the module check; otherwise an id with no command module is
    // greyed.
    if (!grayed && flag != -1) grayed = !GetCadSystem().m_appCmd.IsCmdModulePresent(id);
    AppendMenuA(menu, MF_STRING | (grayed ? MF_GRAYED : MF_ENABLED), static_cast<UINT_PTR>(id), caption.c_str());
}

int CMainMenu::UpdateMenuState(HMENU menu) {
    if (!menu) menu = m_hMenu;
    // No menu of either kind: nothing to update.
    if (!menu) return 0;
    Enable(menu, 1212, true);
    Enable(menu, 1209, CanUndo() != 0);
    Enable(menu, 1208, CanRedo() != 0);
    HWND view = GetActiveView();
    Enable(menu, 1311, view && HasMemoData(view, nullptr));
    // Items that depend on the view are changed only when view info exists; otherwise they keep
    // their last state.
    if (PDBINFO* r = view ? GetViewInfo(view) : nullptr) {
        const int m = r->displayMode;
        // A display mode outside 1..3 greys all three items and leaves none checked.
        const bool known = m >= 1 && m <= 3;
        for (UINT id : {1315u, 1316u, 1317u}) Enable(menu, id, known);
        Check(menu, 1315, m == 1);
        Check(menu, 1316, m == 2);
        Check(menu, 1317, m == 3);
        for (UINT id : {4039u, 4040u, 5955u}) Enable(menu, id, true);
        Check(menu, 4040, r->curSlot == 0);
        Check(menu, 4039, r->curSlot == 1);
        Check(menu, 5955, r->curSlot == 2);
        Check(menu, 1230, r->tilesMode != 0);
        Check(menu, 1330, r->tilesMode != 0);
    }
    Check(menu, 1335, IsInputScaleActive() != 0);
    return 0;
}
