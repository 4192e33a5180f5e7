#pragma once
// One command item line of the panel definition files, the menu file and the
// editors: "caption,id,third" split by the CSV parser. The third field is the
// tooltip of a panel button and the flag of a menu item.
#include <string>

struct CmdItemLine {
    int fields = 0;         // number of CSV fields of the line
    std::string caption;    // field 1 ("" when missing)
    std::string idText;     // field 2 as written ("" when missing)
    std::string third;      // field 3 ("" when missing)
};

CmdItemLine ParseCmdItemLine(const char* text);

// True when text is a whole decimal number in 1..65535 (blanks around it
// allowed); id is set then. Larger ids would reach the command router as
// another command, since WM_COMMAND carries only 16 bits of it.
bool ParseCommandId(const std::string& text, int& id);

// The row break of a panel page: an item that is exactly backslash and "n".
inline bool IsRowBreakLine(const std::string& line) { return line == "\\n"; }

// Cuts a caption or tooltip for showing: at most maxBytes bytes, never in the
// middle of a double-byte character.
std::string CutForDisplay(const std::string& text, size_t maxBytes = 255);
