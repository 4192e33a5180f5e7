#pragma once
// The shortcut keys of the program, read from the text file "ZirIzeziz.key"
// into a Windows accelerator table and a list of numeric-pad keys that are
// honoured only while the prompt bar holds typed input.
//
// The file (code page 932, ";" and "//" comment lines):
//   [CustomKey]
//   BEGIN
//       "VK_F5",3041,VIRTKEY
//   END
//   [SystemKey]
//   BEGIN
//       ...
//   END
// Entry: key (a letter or digit as written, "0x" and a hexadecimal code, or a
// virtual-key name), command id, flag words.
#include <windows.h>

#include <string>
#include <vector>

// The Windows ACCEL layout: flag byte, key code, command id.
using AccelEntry = ACCEL;
static_assert(sizeof(AccelEntry) == 6, "AccelEntry is the 6-byte ACCEL");
using AccelList = std::vector<AccelEntry>;

// Flag bits and their words in the file.
constexpr BYTE kAccelVirtKey = 1;    // "VIRTKEY"
constexpr BYTE kAccelNoInvert = 2;   // "NOINVERT"
constexpr BYTE kAccelShift = 4;      // "SHIFT"
constexpr BYTE kAccelControl = 8;    // "CONTROL"
constexpr BYTE kAccelAlt = 16;       // "ALT"
constexpr BYTE kAccelNum = 64;       // "NUM": numeric-pad list, never given to Windows
// The flags of the numeric-pad entries honoured while typed input is shown.
constexpr int kNumKeyFlags = kAccelVirtKey | kAccelNum;

// The main frame answers this message with its CMainAccelerator.
#ifndef CWM_GET_KEY_TABLE
#define CWM_GET_KEY_TABLE 33869
#endif

constexpr const char* kKeyFileName = "ZirIzeziz.key";
// Longest line taken from the key file; the rest of a longer line is skipped.
constexpr size_t kKeyFileLineMax = 1023;

// The key file's path: the program folder joined with the name, or the user's
// copy (provisioned from the program folder). A full path is taken as it is.
std::string GetKeyFilePath(const char* name, bool fromProgramFolder);

// Flag words of a flag byte, separated by commas, in the file's order.
std::string AccelFlagsToText(BYTE flags);
// The bit of one flag word, 0 for an unrecognised word.
BYTE AccelFlagWordValue(const std::string& word);
// One entry as the writer puts it: "\"%s\",%ld,%s".
std::string KeyEntryToText(const AccelEntry& entry);
// A field cut at its comment mark (";" first, else "//"); hadMark tells
// whether a mark was found.
std::string StripKeyComment(const std::string& field, bool* hadMark);
// One entry line; false when its key is not recognised.
bool ParseKeyEntry(const std::string& line, AccelEntry& entry);
// The lines of a key file: comments and empty lines left out, leading blanks
// removed, each cut at kKeyFileLineMax bytes.
std::vector<std::string> ReadKeyFileLines(const std::string& bytes);
// Fills the list from one section ("[CustomKey]"); 0 when anything was read, else -1.
int ReadKeySection(const std::vector<std::string>& lines, const char* section, AccelList& list);

class CMainAccelerator {
public:
    CMainAccelerator() = default;
    virtual ~CMainAccelerator();
    CMainAccelerator(const CMainAccelerator&) = delete;
    CMainAccelerator& operator=(const CMainAccelerator&) = delete;

    // Reads the file: 0 when "[CustomKey]" gave an entry, -1 otherwise or when
    // the file cannot be opened. In editor mode every custom entry goes to list
    // and every system entry to the system-key list; otherwise entries without
    // a command id are left out, numeric-pad entries go to the NUM list and the
    // others (custom and system) to list.
    int ReadKeyFile(const char* name, AccelList& list, bool editorMode, bool fromProgramFolder);
    // Builds the table once: 0 built, 1 already built, -1 no file or no entry.
    int Load(const char* name);
    // Writes both sections (custom entries from the list, system entries from
    // the object's system-key list): 0 written, -1 not written (also when
    // either list is empty).
    int WriteKeyFile(const char* name, const AccelList& customList);
    // The first numeric-pad entry with the message's key and exactly these
    // flags sends its command to the window: 1, else 0.
    int TranslateNumKey(HWND hWnd, const MSG* msg, int flags);

    HACCEL GetAccelTable() const { return m_hAccel; }
    const AccelList& NumKeys() const { return m_numKeys; }
    AccelList& SystemKeys() { return m_systemKeys; }

private:
    int LoadLines(const char* name, bool fromProgramFolder, std::vector<std::string>& lines) const;

    int m_reserved = 0;
    HACCEL m_hAccel = nullptr;
    AccelList m_numKeys;
    AccelList m_systemKeys;
};
