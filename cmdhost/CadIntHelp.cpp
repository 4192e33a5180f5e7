/*
 * Opens help documents through the shell and keeps their lower-cased file names in the global help
 * object. When that object is destroyed, every top-level window whose title contains one of those
 * names is sent WM_CLOSE. OpenHelp adds a name only after the shell reports success. The
 * destructor reaches the same list through CloseHelpWindows and the enumeration callback, so
 * titles and names are lower-cased the same way on both sides.
 */
#include "cmdhost/CadIntHelp.h"

#include <shellapi.h>
#include <shlwapi.h>

#include "core/Log.h"

CCadIntHelp g_intHelp;

namespace {

// Lower-cases single-byte letters only: a lead byte's trail byte of code page 932
// may fall into A..Z and must stay as it is.
std::string LowerCp932(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        // A lead byte followed by a trail byte is copied as a pair, and neither byte is lowered. A
        // lead byte at the very end has a null after it, so it falls through; it lies above 'Z'
        // and is copied unchanged.
        if (IsDBCSLeadByteEx(932, c) && p[1]) {
            out += *p;
            out += *++p;
            continue;
        }
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return out;
}

BOOL CALLBACK CloseHelpWindowProc(HWND window, LPARAM lParam) {
    const CCadIntHelp* help = reinterpret_cast<const CCadIntHelp*>(lParam);
    char title[260] = {};
    if (GetWindowTextA(window, title, sizeof title) > 0 && help->IsHelpWindowTitle(title))
        // A viewer that does not answer must not hold up the program's end.
        SendMessageTimeoutA(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    return TRUE;
}

}  // namespace

std::string GetLowerFileName(const char* path) {
    if (!path || !*path) return std::string();
    const char* name = PathFindFileNameA(path);
    // A name that still ends in a separator counts as no file name, and an empty string is
    // returned.
    if (!name || !*name || name[strlen(name) - 1] == '\\' || name[strlen(name) - 1] == '/') return std::string();
    return LowerCp932(name);
}

CCadIntHelp::~CCadIntHelp() {
    if (!m_names.empty()) CloseHelpWindows();
    m_names.clear();
}

int CCadIntHelp::OpenHelp(const char* file, int record) {
    if (!file) return 0;
    const int result = static_cast<int>(
        reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", file, nullptr, nullptr, SW_SHOWNORMAL)));
    if (result <= 32) {
        WriteLog(1, "[Help        ] : %s could not be opened (%d)", file, result);
        return result;
    }
    if (record) {
        const std::string name = GetLowerFileName(file);
        // An empty name counts as already known, so it is never recorded, and a name already in
        // the list is skipped. For example, opening Manual.PDF twice leaves one "manual.pdf".
        bool known = name.empty();
        for (const std::string& n : m_names)
            if (n == name) known = true;
        if (!known) m_names.push_back(name);
    }
    return result;
}

int CCadIntHelp::IsHelpWindowTitle(const char* title) const {
    if (!title) return 0;
    const std::string lower = LowerCp932(title);
    for (const std::string& n : m_names)
        if (lower.find(n) != std::string::npos) return 1;
    return 0;
}

void CCadIntHelp::CloseHelpWindows() const {
    EnumWindows(CloseHelpWindowProc, reinterpret_cast<LPARAM>(this));
}

int OpenHelpFile(const char* file, int record) { return g_intHelp.OpenHelp(file, record); }
