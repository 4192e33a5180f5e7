/*
 * Splits the command line into tokens and acts on them in the main window. Each existing file is
 * sent to the open road, each missing one is reported, and switches are gathered into a raw text
 * and a key of joined key forms. The key is looked up in the "BOOT" profile section. A resulting
 * id is posted to the frame as WM_COMMAND, with the raw switch text as lParam. When tokens were
 * given but none opened a drawing, a new-window request is posted. g_cmdLineFileGiven and
 * g_startCmdPosted keep what happened for other code.
 */
#include "core/CommandLine.h"

#include <cctype>
#include <cstdlib>

#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "core/MsgText.h"
#include "core/ProfileAccess.h"
#include "core/StrUtil.h"
#include "document/DrawingFileType.h"
#include "view/ViewList.h"

char g_bootKey[kBootTextSize] = "";
char g_bootSwitchText[kBootTextSize] = "";
int g_cmdLineFileGiven = 0;
int g_startCmdPosted = 0;

namespace {

constexpr int kMsgFileNotFound = 5121;  // "ファイル %s が見つかりません"
constexpr int kBootValueSize = 80;
constexpr size_t kReportedTokenMax = 64;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSwitch(const std::string& token) { return !token.empty() && (token[0] == '/' || token[0] == '-'); }

// One word between blanks, with the blanks that followed it.
struct Word {
    std::string text;
    std::string gap;
    bool tooLong = false;
};

// Double quotes toggle whether blanks split words and are dropped from the text, so "a b" gives
// the word a b. A Shift-JIS lead byte is copied together with its trail byte, so the byte limit
// never splits a character. Bytes past the limit are skipped and set tooLong. gap keeps the exact
// blanks, so that joining words rebuilds the original spacing.
std::vector<Word> SplitWords(const char* line) {
    std::vector<Word> words;
    const char* p = line;
    while (*p && IsBlank(*p)) ++p;
    while (*p) {
        Word w;
        bool quoting = false;
        while (*p && (quoting || !IsBlank(*p))) {
            if (*p == '"') {
                quoting = !quoting;
                ++p;
                continue;
            }
            size_t n = IsSjisLeadByte(static_cast<unsigned char>(*p)) && p[1] ? 2 : 1;
            if (w.text.size() + n <= kCmdLineTokenMax)
                w.text.append(p, n);
            else
                w.tooLong = true;
            p += n;
        }
        while (*p && IsBlank(*p)) w.gap += *p++;
        words.push_back(w);
    }
    return words;
}

int CountViews() {
    int n = 0;
    for (HWND v : g_viewList)
        if (v) ++n;
    return n;
}

// A minimized window is only restored. Otherwise the window is brought to the foreground,
// activated and raised to the top without moving or resizing.
void BringForward(HWND hWnd) {
    if (IsIconic(hWnd)) {
        ShowWindow(hWnd, SW_RESTORE);
        return;
    }
    SetForegroundWindow(hWnd);
    SetActiveWindow(hWnd);
    SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// A cut token is shortened to the prefix that SjisPrefixLength allows within 64 bytes, then "..."
// is appended, and the refusal is logged.
void ReportMissing(const std::string& token, bool tooLong) {
    std::string shown = token;
    if (tooLong) {
        shown.resize(SjisPrefixLength(shown.data(), shown.size(), kReportedTokenMax));
        shown += "...";
        WriteLog(1, "[CommandLine ] : token longer than %d bytes refused", static_cast<int>(kCmdLineTokenMax));
    }
    char text[512];
    FormatText(text, GetMsgText(kMsgFileNotFound), shown.c_str());
    ShowErrorBox(text);
}

// Sends the token to the open road; true when a drawing window shows it after.
bool OpenFromCommandLine(HWND hWndMain, const std::string& path) {
    // Taken before the send, so that a newly created drawing window can be told apart from one
    // that was already there.
    const int before = CountViews();
    LRESULT r = SendMessageA(hWndMain, CWM_DB_OPEN_FILE, 0, reinterpret_cast<LPARAM>(path.c_str()));
    // The open road answers 1 even when it failed: count it only when a
    // drawing window came or shows the file.
    return r != 0 && (CountViews() > before || FindNewestViewOfDrawing(path.c_str(), nullptr) != nullptr);
}

}  // namespace

// Every match that names an existing file overwrites the token, and the scan goes on, so the
// longest match wins. Example: words C:\My and Drawings\a.tcf joined by one blank; if that file
// exists they become one token and next skips both. Switches and cut words are never joined.
std::vector<CmdLineToken> SplitCommandLine(const char* cmdLine) {
    std::vector<CmdLineToken> tokens;
    std::vector<Word> words = SplitWords(cmdLine ? cmdLine : "");
    for (size_t i = 0; i < words.size();) {
        CmdLineToken token{words[i].text, words[i].tooLong};
        size_t next = i + 1;
        if (!token.tooLong && !IsSwitch(token.text)) {
            // The longest run of words from here that names an existing file.
            std::string joined = words[i].text;
            for (size_t j = i + 1; j < words.size() && !words[j].tooLong; ++j) {
                joined += words[j - 1].gap + words[j].text;
                if (joined.size() > kCmdLineTokenMax) break;
                if (FindFileExists(joined.c_str())) {
                    token.text = joined;
                    next = j + 1;
                }
            }
        }
        tokens.push_back(token);
        i = next;
    }
    return tokens;
}

// Examples: "/12" gives "/NUM", "-ab" gives "/AB", and a bare "/" has empty rest, which counts as
// all digits and also gives "/NUM".
std::string SwitchKeyForm(const std::string& token) {
    std::string rest = token.size() > 1 ? token.substr(1) : std::string();
    bool allDigits = true;
    for (char c : rest)
        if (c < '0' || c > '9') allDigits = false;
    if (allDigits) return "/NUM";
    std::string key = "/";
    for (char c : rest) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

int ProcessCommandLine(HWND hWndMain, const char* cmdLine, int nCmdShow) {
    std::string rawSwitches;
    std::vector<std::string> keyForms;

    // A negative show command (-1) leaves the window as it is.
    if (nCmdShow >= 0) {
        ShowWindow(hWndMain, nCmdShow);
        UpdateWindow(hWndMain);
    }
    // An empty line opens a new window only when the setup flag asks for it.
    if (!cmdLine || !*cmdLine) {
        if (GetCadSystem().m_setup.iStartOpenDlgFg) PostMessageA(hWndMain, CWM_DB_NEW_WINDOW, 0, 0);
        return 1;
    }

    std::vector<CmdLineToken> tokens = SplitCommandLine(cmdLine);
    bool opened = false;
    for (const CmdLineToken& token : tokens) {
        if (!token.tooLong && IsSwitch(token.text)) {
            // The raw text plus the 6 bytes kept for the suffix must stay below 260, so the raw
            // switches can reach at most 253 bytes. A refused switch adds neither raw text nor a
            // key form.
            if (rawSwitches.size() + token.text.size() + kBootSuffixRoom >= kBootTextSize) {
                WriteLog(1, "[CommandLine ] : switch %s refused: the switches are too long", token.text.c_str());
                continue;
            }
            rawSwitches += token.text;
            // From the eleventh switch on, only the raw text grows.
            if (static_cast<int>(keyForms.size()) < kMaxBootSwitches) keyForms.push_back(SwitchKeyForm(token.text));
        } else if (!token.tooLong && FindFileExists(token.text.c_str())) {
            g_cmdLineFileGiven = 1;
            BringForward(hWndMain);
            if (OpenFromCommandLine(hWndMain, token.text)) opened = true;
        } else {
            BringForward(hWndMain);
            ReportMissing(token.text, token.tooLong);
        }
    }
    // This also fires when every token was a switch, because opened then stays false.
    if (!tokens.empty() && !opened) PostMessageA(hWndMain, CWM_DB_NEW_WINDOW, 0, 0);

    if (keyForms.empty()) return 1;
    if (IsIconic(hWndMain)) ShowWindow(hWndMain, SW_RESTORE);
    std::string key;
    for (const std::string& form : keyForms) key += form;
    // When the joined key does not fit g_bootKey, the key is cleared and no start command is
    // posted.
    if (!CopyTextBounded(g_bootKey, key)) {
        WriteLog(1, "[CommandLine ] : switch key too long, no start command");
        g_bootKey[0] = '\0';
        return 1;
    }
    char value[kBootValueSize] = {};
    // The empty default means a key that has no entry yields id 0.
    GetAppProfileValue(value, kProfileText, sizeof value, "BOOT", g_bootKey, "");
    const long id = value[0] ? std::atol(value) : 0;
    // atol gives 0 for text that is not numeric. Ids outside 1..0xFFFF, the 16-bit command-id
    // range of WM_COMMAND, are dropped.
    if (id <= 0 || id > 0xFFFF) return 1;
    CopyTextBounded(g_bootSwitchText, rawSwitches);
    // PostMessage returns before the command runs, so lParam points into a global buffer that
    // outlives this call.
    PostMessageA(hWndMain, WM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(g_bootSwitchText));
    g_startCmdPosted = 1;
    return 1;
}
