// A command module that drives the host from its argument text, for the host's own tests.
// Words of the argument text, run in order:
//   ret:N          StartCmd returns N (default 1)
//   mark           sends CWM_NOOP1, so the host sees when StartCmd runs
//   running        records the result of CWM_GET_RUNNING_CMD
//   msg:M:W:L      sends message M with wParam W and lParam L (numbers) and records the result
//   null:M         sends M with lParam 0
//   low:M          sends M with lParam 0x1234 (an address that is never mapped)
//   short:M        sends M with a 16-byte block that ends at an unmapped page
//   longtext:M:N   sends M with a text of N bytes
//   text:M:T       sends M with the text T
//   wait           waits (CWM_WAIT_EVENT) until the wait ends the command
//   ddeget         waits for a text of a DDE client (PEV_DDEGET) and records it as "dde[text]"
//   fault          writes to an unmapped address
//   pickers        shows a dialog with one attribute picker of each class until it is closed
// LoadingDB reads nothing and fails for a file whose name holds "bad".
// Every word that sends leaves "M=result" in the log; StartCmd leaves "args[...]".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cmdhost/HostInterface.h"
#include "modules/KvTestCmd/PickerDialog.h"

namespace {

std::string g_log;
int g_saveFg = 0;
int g_ver = 0;
volatile int* volatile g_badAddress = reinterpret_cast<int*>(0x10);

void Record(UINT msg, LRESULT result)
{
    char line[64];
    snprintf(line, sizeof line, "%u=%lld;", msg, static_cast<long long>(result));
    g_log += line;
}

// A block whose end touches a page that cannot be read.
BYTE* BlockBeforeHole(size_t size)
{
    static BYTE* pages = nullptr;
    if (!pages) {
        pages = static_cast<BYTE*>(VirtualAlloc(nullptr, 8192, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        if (pages)
            VirtualProtect(pages + 4096, 4096, PAGE_NOACCESS, &old);
    }
    return pages ? pages + 4096 - size : nullptr;
}

UINT MsgOf(const std::string& word, size_t at)
{
    return static_cast<UINT>(strtoul(word.c_str() + at, nullptr, 10));
}

}  // namespace

extern "C" {

int WINAPI StartCmd(HWND main, LPSTR args)
{
    g_log += "args[";
    g_log += args ? args : "(null)";
    g_log += "];";
    int result = 1;
    const std::string text = args ? args : "";
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(' ', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(pos, end - pos);
        pos = end + 1;
        if (word.rfind("ret:", 0) == 0) {
            result = atoi(word.c_str() + 4);
        } else if (word == "mark") {
            Record(CWM_NOOP1, SendMessageA(main, CWM_NOOP1, 0, 0));
        } else if (word == "running") {
            Record(CWM_GET_RUNNING_CMD, SendMessageA(main, CWM_GET_RUNNING_CMD, 0, 0));
        } else if (word.rfind("msg:", 0) == 0) {
            char* rest = nullptr;
            const UINT msg = static_cast<UINT>(strtoul(word.c_str() + 4, &rest, 10));
            const WPARAM w = rest && *rest == ':' ? strtoull(rest + 1, &rest, 10) : 0;
            const LPARAM l = rest && *rest == ':' ? static_cast<LPARAM>(strtoll(rest + 1, &rest, 10)) : 0;
            Record(msg, SendMessageA(main, msg, w, l));
        } else if (word.rfind("null:", 0) == 0) {
            const UINT msg = MsgOf(word, 5);
            Record(msg, SendMessageA(main, msg, 0, 0));
        } else if (word.rfind("low:", 0) == 0) {
            const UINT msg = MsgOf(word, 4);
            Record(msg, SendMessageA(main, msg, 0, 0x1234));
        } else if (word.rfind("short:", 0) == 0) {
            const UINT msg = MsgOf(word, 6);
            BYTE* block = BlockBeforeHole(16);
            if (block)
                memset(block, 0, 16);
            Record(msg, SendMessageA(main, msg, 0, reinterpret_cast<LPARAM>(block)));
        } else if (word.rfind("longtext:", 0) == 0) {
            char* rest = nullptr;
            const UINT msg = static_cast<UINT>(strtoul(word.c_str() + 9, &rest, 10));
            const size_t n = rest && *rest == ':' ? strtoul(rest + 1, nullptr, 10) : 0;
            std::string longText(n, 'a');
            Record(msg, SendMessageA(main, msg, 0, reinterpret_cast<LPARAM>(longText.c_str())));
        } else if (word.rfind("text:", 0) == 0) {
            const size_t colon = word.find(':', 5);
            const UINT msg = MsgOf(word, 5);
            const std::string t = colon == std::string::npos ? "" : word.substr(colon + 1);
            Record(msg, SendMessageA(main, msg, 0, reinterpret_cast<LPARAM>(t.c_str())));
        } else if (word == "wait") {
            CmdWaitRequest request = {};
            SendMessageA(main, CWM_WAIT_CLEAR_MASK, 0, 0);
            SendMessageA(main, CWM_WAIT_ADD_MASK, 0, PEV_ESC);
            for (;;) {
                const LRESULT event = SendMessageA(main, CWM_WAIT_EVENT, 0, reinterpret_cast<LPARAM>(&request));
                if (event == 0 || event == 2)
                    break;
            }
            g_log += "waited;";
        } else if (word == "ddeget") {
            CmdWaitRequest request = {};
            SendMessageA(main, CWM_WAIT_CLEAR_MASK, 0, 0);
            SendMessageA(main, CWM_WAIT_ADD_MASK, 0, PEV_ESC | PEV_DDEGET);
            for (;;) {
                const LRESULT event = SendMessageA(main, CWM_WAIT_EVENT, 0, reinterpret_cast<LPARAM>(&request));
                if (event == PEV_DDEGET) {
                    g_log += "dde[";
                    g_log += request.result ? reinterpret_cast<const char*>(request.result) : "(null)";
                    g_log += "];";
                    break;
                }
                if (event == 0 || event == PEV_ESC)
                    break;
            }
        } else if (word == "pickers") {
            RunPickerDialog(main);
        } else if (word == "fault") {
            g_log += "fault;";
            *g_badAddress = 1;
        }
    }
    g_log += "end;";
    return result;
}

// An import that fails for a file whose name holds "bad".
int WINAPI LoadingDB(HWND, LPCSTR path, void*)
{
    g_log += "load[";
    g_log += path ? path : "(null)";
    g_log += "];";
    return path && strstr(path, "bad") ? 0 : 1;
}

int WINAPI CwCmdSaveFg(void)
{
    return g_saveFg;
}

int WINAPI CwCmdVer(void)
{
    return g_ver;
}

const char* WINAPI KvTestLog(void)
{
    return g_log.c_str();
}

void WINAPI KvTestReset(void)
{
    g_log.clear();
    g_saveFg = 0;
    g_ver = 0;
}

void WINAPI KvTestSetAnswers(int saveFg, int ver)
{
    g_saveFg = saveFg;
    g_ver = ver;
}

}  // extern "C"
