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
//   box:H          opens a box of every item kind, displays it with height H and writes each
//                  box event into its text item (9): "kind:id" for a push, "kind:id:value" for
//                  list, check and radio, "kind:id:text" for edit and combo, "esc:id" for an edit
//                  left with Esc; the push "キャンセル" (1) or Esc ends it
//   pickers        shows a dialog with one attribute picker of each class until it is closed
//   ask:M          asks a question with message M (CWM_ASK_YESNO, CWM_ASK_YESNOCANCEL) and records
//                  the answer
//   stack          (wherever it stands, before the other words run) enables the command stack
//                  of the right-click popup with "スタック一" (value 71), a separator and
//                  "スタック二" (value 72)
// LoadingDB reads nothing and fails for a file whose name holds "bad".
// Every word that sends leaves "M=result" in the log; StartCmd leaves "args[...]".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cmdhost/HostInterface.h"
#include "modules/KvTestCmd/BoxText.h"
#include "modules/KvTestCmd/ClassicBox.h"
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

LRESULT Host(HWND main, UINT msg, const void* request)
{
    return SendMessageA(main, msg, 0, reinterpret_cast<LPARAM>(request));
}

void AddItem(HWND main, UINT msg, int box, int id, const char* label, int x, int y, int cx, INT_PTR value = 0)
{
    PBoxRequest req = {};
    req.addBox = box;
    req.addId = id;
    req.addLabel = reinterpret_cast<INT_PTR>(label);
    req.x = x;
    req.y = y;
    req.cx = cx;
    req.cy = 22;
    req.addValue = value;
    Host(main, msg, &req);
}

void SetBoxText(HWND main, int box, int id, const std::string& text)
{
    PBoxRequest req = {};
    req.box = box;
    req.id = id;
    req.text = const_cast<char*>(text.c_str());
    Host(main, CWM_PBOX_SET_LABEL, &req);
}

// A box of every item kind, shown with the given height, reporting its events in item 9.
void RunBox(HWND main, int height)
{
    const int box = static_cast<int>(SendMessageA(main, CWM_PBOX_OPEN, 0, reinterpret_cast<LPARAM>("テスト")));
    if (!box) {
        g_log += "nobox;";
        return;
    }
    AddItem(main, CWM_PBOX_ADD_PUSH, box, 1, "キャンセル", 4, 18, 80);
    AddItem(main, CWM_PBOX_ADD_EDIT, box, 2, "", 88, 18, 70);
    AddItem(main, CWM_PBOX_ADD_EDIT, box, 3, "", 162, 18, 60);
    AddItem(main, CWM_PBOX_ADD_COMBO, box, 4, "10,20,30", 226, 18, 70, reinterpret_cast<INT_PTR>("10"));
    AddItem(main, CWM_PBOX_ADD_LIST, box, 5, "A,B,C", 300, 18, 60);
    AddItem(main, CWM_PBOX_ADD_CHECK, box, 6, "確認", 364, 18, 50);
    AddItem(main, CWM_PBOX_ADD_RADIO, box, 7, "左,中,右", 418, 18, 93, 3);
    AddItem(main, CWM_PBOX_ADD_TEXT, box, 9, "-", 515, 18, 140);
    PBoxRequest calc = {};
    calc.box = box;
    calc.id = 3;
    calc.flag = 1;
    calc.aux = 3;
    calc.text = const_cast<char*>("長さ");
    Host(main, CWM_PBOX_ITEM_DATA, &calc);
    PBoxRequest show = {};
    show.addBox = box;
    show.addId = 660;
    show.addLabel = height;
    Host(main, CWM_PBOX_DISPLAY, &show);
    SendMessageA(main, CWM_WAIT_CLEAR_MASK, 0, 0);
    SendMessageA(main, CWM_WAIT_ADD_MASK, 0, PEV_ESC | PEV_PBOX | PEV_EBOX_ESC);
    for (;;) {
        CmdWaitRequest request = {};
        const LRESULT event = SendMessageA(main, CWM_WAIT_EVENT, 0, reinterpret_cast<LPARAM>(&request));
        if (event == 0 || event == PEV_END || event == PEV_ESC)
            break;
        std::string line;
        const std::string head = std::to_string(request.itemKind) + ":" + std::to_string(request.itemId);
        if (event == PEV_EBOX_ESC) {
            line = "esc:" + std::to_string(request.itemId);
        } else if (request.itemKind == PBOX_EVENT_PUSH) {
            line = head;
        } else if (request.itemKind == PBOX_EVENT_EDIT) {
            line = head + ":" + BoxText(main, CWM_PBOX_GET_LABEL, box, request.itemId);
        } else if (request.itemKind == PBOX_EVENT_COMBO) {
            line = head + ":" + BoxText(main, CWM_PBOX_GET_EDIT_TEXT, box, request.itemId);
        } else {
            line = head + ":" + std::to_string(static_cast<long long>(request.itemValue));
        }
        g_log += "[" + line + "]";
        SetBoxText(main, box, 9, line);
        if (event == PEV_PBOX && request.itemKind == PBOX_EVENT_PUSH && request.itemId == 1)
            break;
    }
    SendMessageA(main, CWM_PBOX_CLOSE, 0, box);
    g_log += "boxend;";
}

void AddStackEntry(HWND main, int kind, int value, const char* text)
{
    PBoxRequest request = {};
    request.aux = kind;
    request.aux2 = value;
    request.text = const_cast<char*>(text);
    Record(CWM_STACK_ADD, Host(main, CWM_STACK_ADD, &request));
}

void SetUpStack(HWND main)
{
    Record(CWM_STACK_ENABLE, SendMessageA(main, CWM_STACK_ENABLE, 0, 1));
    AddStackEntry(main, 1, 71, "スタック一");
    AddStackEntry(main, 2, 0, "");
    AddStackEntry(main, 1, 72, "スタック二");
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
    if ((" " + text + " ").find(" stack ") != std::string::npos)
        SetUpStack(main);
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
        } else if (word.rfind("ask:", 0) == 0) {
            const UINT msg = MsgOf(word, 4);
            CmdRequest question = {};
            Record(msg, Host(main, msg, &question));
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
        } else if (word.rfind("box:", 0) == 0) {
            RunBox(main, atoi(word.c_str() + 4));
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
        } else if (word == "classic") {
            RunClassicBox(main);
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

// The head reader of a drawing import module: logs the file and names the drawing.
int WINAPI GetJWCHead(const char* file, void* info)
{
    g_log += "jwchead[";
    g_log += file ? file : "(null)";
    g_log += "];";
    return info ? 1 : 0;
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
