#pragma once
// The menu of the drawing windows, built once from the text file
// "ZirIzeziz.mnu" of the program folder, and the update of its items from the
// active drawing before a menu opens.
#include <windows.h>

#include <string>
#include <vector>

class CMainMenu {
public:
    // Nesting deeper than this reads further BEGIN lines as lines of the level.
    static constexpr int kMaxDepth = 32;
    // Entries (popups, items, separators) taken from one file; the lines after
    // the last are skipped. Each costs the window system about a millisecond,
    // and a menu bar of thousands of entries is of no use to anyone.
    static constexpr int kMaxEntries = 2000;

    CMainMenu() = default;
    virtual ~CMainMenu();
    CMainMenu(const CMainMenu&) = delete;
    CMainMenu& operator=(const CMainMenu&) = delete;

    // 0 built, 1 already built, -1 failed (no menu; the reason is logged).
    int Load();
    // The menu from the file name in the program folder (or a full path).
    int LoadFile(const char* name);
    // Enables and checks the items that follow the active drawing; menu 0 is
    // the object's own menu. Always 0.
    int UpdateMenuState(HMENU menu);
    HMENU GetMenu() const { return m_hMenu; }
    // Destroys the menu (a later Load builds it again); the main frame calls it
    // when it is destroyed.
    void Destroy();

private:
    // Reads the lines from `pos` up to the END of this level into menu.
    void ReadMenuLevel(HMENU menu, const std::vector<std::string>& lines, size_t& pos, int depth);
    void AppendItem(HMENU menu, const std::string& text);

    HMENU m_hMenu = nullptr;
    int m_entriesLeft = 0;  // while a file is read
};

// Caption, command id and flag of a MENUITEM line: its CSV fields 1, 2 and 3;
// id and flag are 0 when their fields are missing.
void ParseMenuLine(const char* text, std::string& caption, int& id, int& flag);
