#pragma once
// Help documents opened with the shell by the help command. Their file names are
// recorded so that the windows showing them can be closed when the program ends.
#include <windows.h>

#include <string>
#include <vector>

class CCadIntHelp {
public:
    CCadIntHelp() = default;
    // Closes every top-level window whose title shows a recorded document.
    virtual ~CCadIntHelp();
    CCadIntHelp(const CCadIntHelp&) = delete;
    CCadIntHelp& operator=(const CCadIntHelp&) = delete;

    // Opens the file with the shell ("open", SW_SHOWNORMAL) and returns the shell's
    // result; above 32 with record set, the lower-cased file name is recorded once.
    int OpenHelp(const char* file, int record);
    // 1 when the lower-cased title contains a recorded name.
    int IsHelpWindowTitle(const char* title) const;
    // Sends WM_CLOSE to every top-level window whose title shows a recorded name.
    void CloseHelpWindows() const;
    const std::vector<std::string>& Names() const { return m_names; }

private:
    std::vector<std::string> m_names;  // in open order
};

extern CCadIntHelp g_intHelp;

// CCadIntHelp::OpenHelp on g_intHelp.
int OpenHelpFile(const char* file, int record);
// The lower-cased file name of a path, empty when the path names no file.
std::string GetLowerFileName(const char* path);
