#pragma once
// The command line: drawing files to open and switches that select a start
// command ("BOOT") and an exit command ("DESTROY"). A switch begins with "/"
// or "-"; the switches' key forms, joined in order, are the key looked up in
// those two sections (-a and /12 give "/A/NUM").
#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

constexpr size_t kBootTextSize = 260;
extern char g_bootKey[kBootTextSize];
extern char g_bootSwitchText[kBootTextSize];
extern int g_cmdLineFileGiven;
extern int g_startCmdPosted;

// Longest token taken from a command line (a path or a switch); a longer one
// is refused and reported.
constexpr size_t kCmdLineTokenMax = MAX_PATH - 1;
// Switches that form the key; later ones are only kept in the raw switch text.
constexpr int kMaxBootSwitches = 10;
// Room kept in the raw switch text for the "/Save1" the exit command appends.
constexpr size_t kBootSuffixRoom = 6;

// Runs the command line in the main window; show command -1 leaves the window
// as it is. Returns 1.
int ProcessCommandLine(HWND hWndMain, const char* cmdLine, int nCmdShow);

// The tokens of a command line: blanks separate them outside double quotes;
// words joined with the blanks between them form one token while the joined
// text names an existing file (an unquoted path with blanks). A token longer
// than kCmdLineTokenMax bytes comes back with tooLong set and its text cut.
struct CmdLineToken {
    std::string text;
    bool tooLong = false;
};
std::vector<CmdLineToken> SplitCommandLine(const char* cmdLine);
// The key form of a switch: "/" and its characters after the first,
// upper-cased, or "/NUM" when they are all digits (or there are none).
std::string SwitchKeyForm(const std::string& token);
