/*
 * Reads the command table into groups of commands, finds a command's line and module, loads that
 * module and calls its entry point. LoadDefFileFrom parses each row into a CCmdInfo and marks the
 * module slot its command line names. LookupCmdLine then turns an id into a command line, either a
 * slot module with a "/C:" name or a group folder path. LoadCmdModule loads the module and records
 * it in m_hCurModule and m_nCurSlot. FreeCmdModule must follow each successful load: it frees only
 * a module loaded without a slot, so slot modules stay loaded until the destructor.
 */
#include "cmdhost/CadAppCmd.h"

#include <shlwapi.h>

#include <cstring>

#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/CsvParser.h"
#include "core/DefFile.h"
#include "core/Log.h"
#include "core/MsgText.h"
#include "core/PathUtil.h"
#include "view/CadStatusBar.h"
#include "view/ViewList.h"

namespace {

// The modules that stay loaded once used, by slot.
const char* const g_cmdModuleNames[CCadAppCmd::kKnownModules] = {
    "VomiBase.dll", "VomiRaster.dll", "VomiPrint.dll", "VomiArch.dll", "VomiDenki.dll",
    "VomiKikai.dll", "VomiSuido.dll", "VomiAcad.dll", "VomiIo.dll", "VomiIoJww.dll",
    "VomiIoSxf.dll", "VomiIoDwg.dll", "VomiIoUtils.dll",
};

constexpr int kTextNotRegistered = 5118;  // "コマンドが登録されていません"
constexpr int kTextCannotRun = 5119;      // "コマンドが実行できません"
constexpr int kTextBadModule = 5120;      // "コマンドモジュールが異常です"
constexpr int kArgBufferSize = MAX_PATH;  // the argument text handed to a module
constexpr int kJwcImportCmd = 5104;

std::string ProgramFolder()
{
    std::string dir;
    GetModuleDir(dir);
    return dir;
}

// PathCombineA on strings; the first part unchanged when the result does not fit a path.
std::string CombinePath(const std::string& dir, const std::string& more)
{
    char out[MAX_PATH] = {};
    // An empty string comes back when either part reaches MAX_PATH or PathCombineA fails, and
    // callers such as IsCmdModulePresent test for that empty result.
    if (dir.size() >= MAX_PATH || more.size() >= MAX_PATH || !PathCombineA(out, dir.c_str(), more.c_str()))
        return std::string();
    return out;
}

// Shows the wait cursor for the life of the object.
class WaitCursor {
public:
    // SetCursor returns the cursor it replaces, and the destructor puts that one back on every
    // return path of the enclosing function.
    WaitCursor() : m_old(SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)))) {}
    ~WaitCursor() { SetCursor(m_old); }

private:
    HCURSOR m_old;
};

void ShowElementCount()
{
    // Without a status bar window nothing is sent.
    if (HWND bar = GetStatusBarWnd())
        SendMessageA(bar, CWM_STATUS_TEXT, kStatusCount, GetViewElementCount(nullptr));
}

// The argument text of a module call: the command line's arguments, a blank and the caller's
// text ("%s %s"), or the text alone. False when the whole does not fit the argument buffer:
// a cut path would name another file.
bool JoinModuleArgs(const std::string& args, const char* text, char* out, size_t size)
{
    // For example, args "/X" and text "a.jww" give "/X a.jww", empty args give "a.jww", and a null
    // text leaves the args alone.
    std::string joined = args;
    if (text) {
        if (!joined.empty())
            joined += ' ';
        joined += text;
    }
    // The test keeps a byte for the terminator: a 260-byte buffer takes at most 259 characters.
    if (joined.size() >= size)
        return false;
    memcpy(out, joined.c_str(), joined.size() + 1);
    return true;
}

}  // namespace

CCadAppCmd::CCadAppCmd()
{
    // Only the first kKnownModules of the kSlotCount slots get a name, and the rest keep an empty
    // name that SlotOfLine skips.
    for (int i = 0; i < kKnownModules; ++i)
        m_moduleSlots[i].name = g_cmdModuleNames[i];
}

CCadAppCmd::~CCadAppCmd()
{
    // The current module is freed here only when it has no slot, because a slot module is freed by
    // the loop below.
    if (m_hCurModule && m_nCurSlot < 0)
        FreeLibrary(m_hCurModule);
    for (ModuleSlot& slot : m_moduleSlots)
        if (slot.module) {
            FreeLibrary(slot.module);
            slot.module = nullptr;
        }
}

const std::string& CCadAppCmd::ProgramDir() const
{
    // The folder is looked up once and cached, unless SetProgramDir has set it first or the lookup
    // gave an empty string.
    if (m_programDir.empty())
        m_programDir = ProgramFolder();
    return m_programDir;
}

int CCadAppCmd::LoadDefFile()
{
    return LoadDefFileFrom(CombinePath(ProgramDir(), "CadAppCmd.def"));
}

int CCadAppCmd::LoadDefFileFrom(const std::string& path, bool showError)
{
    CDefFile file(path.c_str());
    if (!file.m_doc) {
        WriteLog(2, "[CadAppCmd   ] : %s : %s", path.c_str(), file.m_errorText.c_str());
        // The failure is always logged; the message box appears only when showError is set, and -1
        // is returned either way.
        if (showError)
            MessageBoxA(nullptr, file.m_errorText.c_str(), "エラー", MB_ICONWARNING);
        return -1;
    }
    try {
        std::string ids;
        // Ids are appended to the lists already held, so a second load adds to m_readOnlyIds and
        // m_groups and keeps duplicates.
        if (file.GetString("ReadOnlyCmd", "id", "", ids) == 0 && !ids.empty()) {
            CCsvParser fields(ids.c_str());
            for (const std::string& f : fields)
                m_readOnlyIds.push_back(atoi(f.c_str()));
        }
        // Each group is read below its own element: a search by name from the
        // root would cost a pass over every group for each one.
        std::vector<XmlNode> groups;
        file.GetChildElements("CmdGroup", groups);
        for (const XmlNode& element : groups) {
            m_groups.push_back(std::make_unique<CCmdInfoGroup>());
            CCmdInfoGroup* group = m_groups.back().get();
            group->m_name = element.Name();
            file.GetString(element, "dir", "", group->m_dir);
            std::vector<std::string> rows;
            file.GetStrings(element, "data/item", rows);
            for (const std::string& row : rows) {
                CCsvParser fields(row.c_str());
                CCmdInfo info;
                // A first column "Open;Open file" gives the name "Open" and the title "Open file";
                // without a semicolon both take the whole column.
                const std::string first = fields.GetCount() > 0 ? fields.GetAt(0) : std::string();
                const size_t semi = first.find(';');
                if (semi == std::string::npos) {
                    info.m_name = first;
                    info.m_title = first;
                } else {
                    info.m_name = first.substr(0, semi);
                    info.m_title = first.substr(semi + 1);
                }
                // A missing id column gives 0, and the id is cut to 16 bits: 70000 is stored as
                // 4464.
                info.m_id = static_cast<short>(fields.GetCount() > 1 ? atoi(fields.GetAt(1).c_str()) : 0);
                if (fields.GetCount() > 2)
                    info.m_cmdLine = fields.GetAt(2);
                if (fields.GetCount() > 3)
                    info.m_text = fields.GetAt(3);
                info.m_moduleSlot = SlotOfLine(m_moduleSlots, info.m_cmdLine);
                group->m_items.push_back(std::move(info));
            }
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return 0;
}

int CCadAppCmd::SlotOfLine(const ModuleSlot* slots, const std::string& line)
{
    for (int i = 0; i < kSlotCount; ++i) {
        const std::string& name = slots[i].name;
        // The match is a case-sensitive prefix test, and the lowest matching slot wins.
        if (!name.empty() && line.compare(0, name.size(), name) == 0)
            return i;
    }
    return -1;
}

const CCmdInfo* CCadAppCmd::FindCmd(int id, const CCmdInfoGroup** groupOut) const
{
    const short key = static_cast<short>(id);
    // Groups and their items are searched in file order, so a later row with the same 16-bit id is
    // never found.
    for (const auto& group : m_groups)
        for (const CCmdInfo& info : group->m_items)
            if (info.m_id == key) {
                if (groupOut)
                    *groupOut = group.get();
                return &info;
            }
    return nullptr;
}

int CCadAppCmd::IsReadOnlyCmd(int id) const
{
    // An empty read-only list counts every id as allowed.
    if (m_readOnlyIds.empty())
        return 1;
    for (int allowed : m_readOnlyIds)
        if (allowed == id)
            return 1;
    return 0;
}

int CCadAppCmd::GetCmdTitle(int id, std::string& title) const
{
    const CCmdInfo* info = FindCmd(id, nullptr);
    if (!info)
        return 0;
    title = info->m_title;
    return 1;
}

int CCadAppCmd::LookupCmdLine(int id, std::string& line, int* slotOut) const
{
    line.clear();
    if (slotOut)
        *slotOut = -1;
    const CCmdInfoGroup* group = nullptr;
    const CCmdInfo* info = FindCmd(id, &group);
    if (!info)
        return -1;
    if (info->m_moduleSlot >= 0) {
        line = info->m_cmdLine;
        // For example, "VomiBase.dll /X" with the name "Line" becomes "VomiBase.dll /X /C:Line",
        // while a line already holding "/C:" or "/c:" is left as it is.
        if (line.find("/C:") == std::string::npos && line.find("/c:") == std::string::npos)
            line += " /C:" + info->m_name;
        if (slotOut)
            *slotOut = info->m_moduleSlot;
        return 1;
    }
    // A command without a slot gets its group folder, after "%EXECDIR%" expansion, combined with
    // the whole command line.
    line = group->m_dir;
    ExpandCmdPath(line, info->m_cmdLine.c_str());
    return 0;
}

void CCadAppCmd::ExpandCmdPath(std::string& inout, const char* text)
{
    const std::string macro = "%EXECDIR%";
    // Only the first "%EXECDIR%" is replaced; with the program folder "C:\Prog", "%EXECDIR%\Tools"
    // becomes "C:\Prog\Tools".
    const size_t at = inout.find(macro);
    if (at != std::string::npos) {
        std::string dir = ProgramFolder();
        if (dir.empty() || dir.back() != '\\')
            dir += '\\';
        size_t rest = at + macro.size();
        // One backslash: a separator after the macro is already supplied.
        if (rest < inout.size() && inout[rest] == '\\')
            ++rest;
        inout = inout.substr(0, at) + dir + inout.substr(rest);
    }
    // When the combined path does not fit, inout becomes empty.
    if (text)
        inout = CombinePath(inout, text);
}

HMODULE CCadAppCmd::LoadCmdModule(int id, std::string& module, std::string& args, UINT* oldErrorModeOut)
{
    // The slot is cleared before the lookup, so after a failure FreeCmdModule treats the current
    // module as one to free.
    m_nCurSlot = -1;
    std::string line;
    int slot = -1;
    if (LookupCmdLine(id, line, &slot) < 0) {
        WriteLog(2, "[CadAppCmd   ] : %d : not in the command table", id);
        ShowErrorBox(GetMsgText(kTextNotRegistered));
        return nullptr;
    }
    // The result of SplitCmdLine is not checked: a line with no arguments still gives a module and
    // empty args.
    SplitCmdLine(line, module, args);
    UINT oldMode = 0;
    if (oldErrorModeOut) {
        // The error mode changes only when the caller asks for the old one; on success the caller
        // restores it, and on failure it is restored below.
        oldMode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
        *oldErrorModeOut = oldMode;
    }
    if (slot >= 0) {
        ModuleSlot& s = m_moduleSlots[slot];
        // A slot module loads from the program folder on first use; when that fails the slot stays
        // empty and the next call tries again.
        if (!s.module && !s.name.empty())
            s.module = LoadLibraryA(CombinePath(ProgramDir(), s.name).c_str());
        m_hCurModule = s.module;
        m_nCurSlot = slot;
    } else {
        // A module named without a folder is taken from the program folder, never from the
        // search path.
        std::string path = module;
        if (!path.empty() && PathIsRelativeA(path.c_str()))
            path = CombinePath(ProgramDir(), path);
        // An empty module name loads nothing and ends in the failure branch below.
        m_hCurModule = path.empty() ? nullptr : LoadLibraryA(path.c_str());
        m_nCurSlot = -1;
    }
    if (!m_hCurModule) {
        WriteLog(2, "[CadAppCmd   ] : %d : module \"%s\" did not load (%lu)", id, module.c_str(),
                 GetLastError());
        ShowErrorBox(GetMsgText(kTextCannotRun));
        if (oldErrorModeOut)
            SetErrorMode(oldMode);
        return nullptr;
    }
    return m_hCurModule;
}

void CCadAppCmd::FreeCmdModule()
{
    // Slot modules are not freed here; they stay loaded until the destructor.
    if (m_hCurModule && m_nCurSlot < 0)
        FreeLibrary(m_hCurModule);
    m_hCurModule = nullptr;
    m_nCurSlot = -1;
}

int CCadAppCmd::IsCmdModulePresent(int id) const
{
    std::string line;
    if (LookupCmdLine(id, line, nullptr) < 0)
        return 0;
    // Cut at the first blank that is not the trail byte of a double-byte character.
    size_t cut = line.size();
    for (size_t i = 0; i < line.size(); ++i) {
        // A lead byte skips the byte after it, so a trail byte equal to a blank does not end the
        // module name.
        if (IsDBCSLeadByteEx(932, static_cast<BYTE>(line[i]))) {
            ++i;
            continue;
        }
        if (line[i] == ' ') {
            cut = i;
            break;
        }
    }
    // The module name is looked up in the program folder, not in the group folder LookupCmdLine
    // uses.
    const std::string path = CombinePath(ProgramDir(), line.substr(0, cut));
    return !path.empty() && PathFileExistsA(path.c_str()) ? 1 : 0;
}

int SplitCmdLine(const std::string& line, std::string& module, std::string& args)
{
    module.clear();
    args.clear();
    // Only ASCII letters are lowered, so that ".DLL" is found too; module and args are cut from
    // the original line and keep their case.
    std::string lower = line;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    size_t end = std::string::npos;
    const size_t dll = lower.find(".dll");
    if (dll != std::string::npos) {
        end = dll + 4;
    } else {
        // "$SYSTEMCMD$" is matched case-sensitively, and a line with neither marker gives -1 and
        // empty outputs.
        const size_t marker = line.find("$SYSTEMCMD$");
        if (marker == std::string::npos)
            return -1;
        end = marker + strlen("$SYSTEMCMD$");
    }
    module = line.substr(0, end);
    size_t rest = end;
    while (rest < line.size() && (line[rest] == ' ' || line[rest] == '\t'))
        ++rest;
    // Arguments need at least one blank or tab after the module: "Foo.dll  /A" gives "/A", and -1
    // here means only that no arguments were found.
    if (rest > end && rest < line.size())
        args = line.substr(rest);
    return args.empty() ? -1 : 0;
}

int GetCmdLine(int id, char* out, size_t size)
{
    std::string line;
    const int r = GetCadSystem().m_appCmd.LookupCmdLine(id, line, nullptr);
    if (out && size) {
        out[0] = '\0';
        // A line that does not fit leaves the buffer empty while the function still returns 1.
        if (r >= 0 && line.size() < size)
            memcpy(out, line.c_str(), line.size() + 1);
    }
    return r >= 0 ? 1 : 0;
}

int GetCmdTitle(int id, char* out, size_t size)
{
    std::string title;
    if (!GetCadSystem().m_appCmd.GetCmdTitle(id, title))
        return 0;
    if (out && size)
        lstrcpynA(out, title.c_str(), static_cast<int>(size < 0x7fffffff ? size : 0x7fffffff));
    return 1;
}

int RunModuleCmd(int id, const char* text)
{
    CCadAppCmd& table = GetCadSystem().m_appCmd;
    WaitCursor cursor;
    std::string module, args;
    UINT oldMode = 0;
    // LoadCmdModule has told the user why; a second box would only repeat (or contradict) it.
    HMODULE h = table.LoadCmdModule(id, module, args, &oldMode);
    if (!h)
        return 0;
    // The old error mode is restored as soon as the module is loaded, before any of its code runs.
    SetErrorMode(oldMode);
    auto start = reinterpret_cast<StartCmdProc>(GetProcAddress(h, "StartCmd"));
    if (!start) {
        ShowErrorBox(GetMsgText(kTextBadModule));
        // The module is freed on every exit after a successful load; for a slot module this call
        // only clears the current state.
        table.FreeCmdModule();
        return 0;
    }
    char argText[kArgBufferSize];
    if (!JoinModuleArgs(args, text, argText, sizeof argText)) {
        WriteLog(2, "[CadAppCmd   ] : %d : argument text too long, command not run", id);
        ShowErrorBox(GetMsgText(kTextCannotRun));
        table.FreeCmdModule();
        return 0;
    }
    // StartCmd's return value is ignored: once the entry point is called, the result is always 1.
    start(GetMainWnd(), argText);
    table.FreeCmdModule();
    ShowElementCount();
    return 1;
}

int RunModuleLoadingDB(int id, const char* file, void* database, void* drawingInfo, void* layerBlock)
{
    CCadAppCmd& table = GetCadSystem().m_appCmd;
    std::string module, args;
    UINT oldMode = 0;
    HMODULE h = table.LoadCmdModule(id, module, args, &oldMode);
    if (!h)
        return 0;
    SetErrorMode(oldMode);
    int result = 0;
    // Either extra pointer selects "LoadingDB_Info"; otherwise kJwcImportCmd uses "Jwc_LoadingDB"
    // and every other id uses "LoadingDB".
    if (drawingInfo || layerBlock) {
        auto entry = reinterpret_cast<LoadingDBInfoProc>(GetProcAddress(h, "LoadingDB_Info"));
        if (!entry) {
            table.FreeCmdModule();
            ShowErrorBox(GetMsgText(kTextBadModule));
            return 0;
        }
        result = entry(GetMainWnd(), file, database, drawingInfo, layerBlock);
    } else {
        auto entry = reinterpret_cast<LoadingDBProc>(
            GetProcAddress(h, id == kJwcImportCmd ? "Jwc_LoadingDB" : "LoadingDB"));
        if (!entry) {
            table.FreeCmdModule();
            ShowErrorBox(GetMsgText(kTextBadModule));
            return 0;
        }
        result = entry(GetMainWnd(), file, database);
    }
    // The module is freed and the status count refreshed before the entry's result is passed on.
    table.FreeCmdModule();
    ShowElementCount();
    // The import's own answer: a failed read must not count as a read drawing.
    return result;
}
