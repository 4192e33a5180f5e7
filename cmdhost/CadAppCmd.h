// The command table read from "CadAppCmd.def": for every module command its module, argument
// text and caption, and the module slots of the thirteen modules that stay loaded once used.
#pragma once

#include <windows.h>
#include <memory>
#include <string>
#include <vector>

// One command of the table.
class CCmdInfo {
public:
    std::string m_title;      // caption shown to the user
    std::string m_name;       // appended to slot-module command lines as " /C:" + name
    short m_id = 0;           // ids are stored and compared as 16-bit values
    std::string m_cmdLine;    // module file and arguments
    std::string m_text;       // fourth column, kept
    int m_moduleSlot = -1;    // slot the command line names, -1 for none
};

// One command group: its folder and its commands in file order.
class CCmdInfoGroup {
public:
    std::string m_name;
    std::string m_dir;        // may begin with "%EXECDIR%"
    std::vector<CCmdInfo> m_items;
};

struct ModuleSlot {
    std::string name;         // empty: the slot never matches
    HMODULE module = nullptr; // loaded on first use, kept until the table ends
};

class CCadAppCmd {
public:
    static constexpr int kSlotCount = 20;
    static constexpr int kKnownModules = 13;

    CCadAppCmd();
    ~CCadAppCmd();
    CCadAppCmd(const CCadAppCmd&) = delete;
    CCadAppCmd& operator=(const CCadAppCmd&) = delete;

    // Reads "CadAppCmd.def" from the program folder; 0, or -1 when it cannot be opened or parsed.
    int LoadDefFile();
    // Reads a table file from the given path (the program reads its own through LoadDefFile).
    int LoadDefFileFrom(const std::string& path, bool showError = true);

    int IsReadOnlyCmd(int id) const;
    int GetCmdTitle(int id, std::string& title) const;
    // 1 slot module, 0 other module, -1 id not in the table; slotOut -1 unless a slot was found.
    int LookupCmdLine(int id, std::string& line, int* slotOut) const;
    // Loads the module of a command; 0 after its own message when the id or the module fails.
    HMODULE LoadCmdModule(int id, std::string& module, std::string& args, UINT* oldErrorModeOut);
    // Frees a module loaded for one command; slot modules stay loaded.
    void FreeCmdModule();
    // "%EXECDIR%" becomes the program folder with one trailing backslash; with text, the result
    // is the folder combined with it.
    static void ExpandCmdPath(std::string& inout, const char* text);
    int IsCmdModulePresent(int id) const;

    // The program folder used for "%EXECDIR%" and the slot modules (default: the program's own).
    void SetProgramDir(const std::string& dir) { m_programDir = dir; }
    const std::string& ProgramDir() const;

    std::vector<std::unique_ptr<CCmdInfoGroup>> m_groups;
    std::vector<int> m_readOnlyIds;
    ModuleSlot m_moduleSlots[kSlotCount];
    HMODULE m_hCurModule = nullptr;
    int m_nCurSlot = -1;

private:
    const CCmdInfo* FindCmd(int id, const CCmdInfoGroup** group) const;
    static int SlotOfLine(const ModuleSlot* slots, const std::string& line);

    mutable std::string m_programDir;
};

// Splits a command line into its module ("....dll" or "$SYSTEMCMD$") and its arguments;
// 0 when arguments were found, -1 otherwise.
int SplitCmdLine(const std::string& line, std::string& module, std::string& args);

// The command line of an id into a caller buffer of `size` bytes; 1 when the id is defined.
int GetCmdLine(int id, char* out, size_t size = MAX_PATH);
// The caption of an id into a caller buffer of `size` bytes; 1 when the id is defined.
int GetCmdTitle(int id, char* out, size_t size = 80);

// Runs a module command outside the executor (open, save and import roads).
int RunModuleCmd(int id, const char* text);
// Reads a drawing file through an import module; the module's own result is returned.
int RunModuleLoadingDB(int id, const char* file, void* database, void* drawingInfo, void* layerBlock);
