/*
 * Reads the run mode that the tally application requests in "to_cad.atr", and creates the empty
 * signal files it reads back. Each data path is the program folder joined with one of the engine's
 * numbered data folders. An empty path means the path could not be built, and every helper treats
 * it as nothing to do.
 */
#include "document/TallyLink.h"

#include <windows.h>

#include <cstdlib>

#include "core/Log.h"
#include "core/PathUtil.h"
#include "engine/EngineSupport.h"

namespace {

// Gives an empty string when the path cannot be built or is too long.
std::string DataFile(const std::string& programDir, int folder, const char* name) {
    std::string path;
    return MakeDataFilePath(folder, programDir, path, name) ? path : std::string();
}

std::string ProgramFolder() {
    std::string dir;
    GetProgramFolderPath(dir);
    return dir;
}

void CreateEmpty(const std::string& path) {
    if (path.empty()) return;
    // CREATE_ALWAYS truncates an existing file, so the result is an empty file either way.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
}

// The first line of the file, at most 255 bytes; false when it cannot be opened.
bool ReadFirstLine(const std::string& path, char (&line)[256]) {
    line[0] = '\0';
    if (path.empty()) return false;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD got = 0;
    // Reads at most 255 bytes so that line[got] stays inside the buffer. A failed read gives an
    // empty line, which atoi turns into 0 and the switch into -1.
    if (!ReadFile(h, line, sizeof line - 1, &got, nullptr)) got = 0;
    CloseHandle(h);
    line[got] = '\0';
    // Each newline becomes a NUL, so atoi sees only the first line.
    for (DWORD i = 0; i < got; ++i)
        if (line[i] == '\n') line[i] = '\0';
    return true;
}

}  // namespace

void GetProgramFolderPath(std::string& out) { GetModuleDir(out); }

bool MakeDataFilePath(int folder, const std::string& base, std::string& out, const char* name) {
    char relative[MAX_PATH] = {};
    if (!Eslib_GetDataPath(folder, relative, name, 0)) return false;
    out = base;
    // Paths of MAX_PATH characters or more count as failure.
    return AppendPath(out, relative) && out.size() < MAX_PATH;
}

int ReadTallyLinkMode(int kind) { return ReadTallyLinkModeIn(ProgramFolder(), kind); }

int ReadTallyLinkModeIn(const std::string& programDir, int kind) {
    const std::string path = DataFile(programDir, 7, "to_cad.atr");
    if (kind == 1) return !path.empty() && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES ? 1 : -1;
    char line[256];
    if (!ReadFirstLine(path, line)) return -1;
    const int code = atoi(line);
    int mode = -1;
    switch (code) {
    case 1: mode = 99; break;
    case 2: mode = 0; break;
    // Example: code 5 gives run mode 3, since codes 3 to 7 map to 1 to 5.
    case 3: case 4: case 5: case 6: case 7: mode = code - 2; break;
    case 10: mode = 10; break;
    default: break;
    }
    if (code == 1 || code == 2) CreateEmpty(DataFile(programDir, 10, "hiroisyuukei.csv"));
    // The file is left as the tally application wrote it, so every start reads
    // it again: say so, so that a file left behind is found.
    WriteLog(1, "[Tally link  ] : %s code %d -> run mode %d", path.c_str(), code, mode);
    return mode;
}

void WriteFromCadSignal() { CreateEmpty(DataFile(ProgramFolder(), 7, "from_cad.atr")); }
