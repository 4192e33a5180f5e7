// Interim: construction and destruction of the command table until its own
// source lands (the table stays empty; nothing here loads "CadAppCmd.def").
#include "cmdhost/CadAppCmd.h"

#include <shlwapi.h>

#include <cstdlib>
#include <cstring>

#include "core/CadSystem.h"
#include "core/CsvParser.h"
#include "core/DefFile.h"
#include "core/Log.h"
#include "core/MsgText.h"
#include "core/PathUtil.h"

CCadAppCmd::CCadAppCmd() = default;
CCadAppCmd::~CCadAppCmd() = default;

int CCadAppCmd::LoadDefFile() { return -1; }

namespace {

// Interim: the module file and argument text of one command, read straight
// from "CadAppCmd.def" in the program folder; false when the id has no row.
bool FindModuleOfCmd(int id, std::string& module, std::string& args) {
    std::string dir;
    GetModuleDir(dir);
    CDefFile def((dir + "\\CadAppCmd.def").c_str());
    std::vector<std::string> groups;
    if (def.GetChildNames("CmdGroup", groups) != 0) return false;
    for (const std::string& g : groups) {
        const std::string section = "CmdGroup/" + g;
        std::vector<std::string> rows;
        if (def.GetStrings((section + "/data").c_str(), "item", rows) != 0) continue;
        for (const std::string& row : rows) {
            CCsvParser fields(row.c_str());
            if (fields.GetCount() < 3 || static_cast<short>(atoi(fields.GetAt(1).c_str())) != static_cast<short>(id))
                continue;
            const std::string& line = fields.GetAt(2);
            std::string lower = line;
            for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
            const size_t end = lower.find(".dll");
            if (end == std::string::npos) return false;
            std::string groupDir;
            def.GetString(section.c_str(), "dir", "", groupDir);
            const size_t macro = groupDir.find("%EXECDIR%");
            if (macro != std::string::npos) groupDir.replace(macro, 9, dir + "\\");
            module = line.substr(0, end + 4);
            if (!groupDir.empty()) {
                char combined[MAX_PATH] = {};
                if (!PathCombineA(combined, groupDir.c_str(), module.c_str())) return false;
                module = combined;
            }
            size_t rest = end + 4;
            while (rest < line.size() && (line[rest] == ' ' || line[rest] == '\t')) ++rest;
            args = rest > end + 4 ? line.substr(rest) : std::string();
            return true;
        }
    }
    return false;
}

typedef int(WINAPI* StartCmdProc)(HWND, const char*);

}  // namespace

// Interim: loads the module of the command, calls its StartCmd with the main
// window and "<arguments> <text>", and frees it again.
int RunModuleCmd(int id, const char* text) {
    std::string module, args;
    if (!FindModuleOfCmd(id, module, args)) {
        ShowErrorBox(GetMsgText(5118));
        return 0;
    }
    HMODULE h = LoadLibraryA(module.c_str());
    if (!h) {
        WriteLog(2, "[ERROR       ] : module %s not loaded (%lu)", module.c_str(), GetLastError());
        ShowErrorBox(GetMsgText(5118));
        return 0;
    }
    StartCmdProc start = reinterpret_cast<StartCmdProc>(GetProcAddress(h, "StartCmd"));
    if (!start) {
        ShowErrorBox(GetMsgText(5120));
        FreeLibrary(h);
        return 0;
    }
    std::string argument = args;
    if (text && *text) argument = argument.empty() ? std::string(text) : argument + " " + text;
    const int result = start(GetMainWnd(), argument.c_str());
    FreeLibrary(h);
    return result == -1 ? 0 : 1;
}

// Interim: no module of this build reads into a given database.
int RunModuleLoadingDB(int, const char*, void*, void*, void*) {
    ShowErrorBox(GetMsgText(5118));
    return 0;
}
