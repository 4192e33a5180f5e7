/*
 * Opens a host box and adds seven items to it through the box-adding messages. It then shows those
 * items with the host's classic control classes, inside a popup window that this module registers
 * and owns. Each control is created with a request that names its box and item id. An event loop
 * writes each event into the popup's caption until the end push, Esc or the end of the wait.
 * Teardown runs in this order: the window is destroyed, the class is unregistered, then the box is
 * closed.
 */
#include "modules/KvTestCmd/ClassicBox.h"

#include <string>

#include "cmdhost/HostInterface.h"
#include "modules/KvTestCmd/BoxText.h"

namespace {

// Ids start at 1, so kEnd is 1. kPlain goes only to the Qvex_Edit control and gets no item through
// AddItem.
enum ItemId { kEnd = 1, kRadio, kCheck, kText, kEdit, kList, kCombo, kPlain };

LRESULT Host(HWND main, UINT msg, PBoxRequest* request)
{
    return SendMessageA(main, msg, 0, reinterpret_cast<LPARAM>(request));
}

// Every item gets a fixed 100 by 22 size and no position. value carries the radio count (3) or the
// combo's starting text pointer, and the label pointer travels as an integer.
void AddItem(HWND main, UINT msg, int box, int id, const char* label, INT_PTR value = 0)
{
    PBoxRequest req = {};
    req.addBox = box;
    req.addId = id;
    req.addLabel = reinterpret_cast<INT_PTR>(label);
    req.cx = 100;
    req.cy = 22;
    req.addValue = value;
    Host(main, msg, &req);
}

// One classic control for item id of the box, named by the creation record.
void AddControl(HWND window, const char* cls, int box, int id, const char* text, int x, int cx)
{
    PBoxRequest req = {};
    req.box = box;
    req.id = id;
    // The popup is owned by main, so this is the instance of main's window; the control classes
    // are looked up under that instance, not this module's.
    HINSTANCE host = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(GetWindow(window, GW_OWNER), GWLP_HINSTANCE));
    // req is a stack local passed as creation data, so a control can read it only while
    // CreateWindowExA runs.
    CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE, x, 8, cx, 22, window,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), host, &req);
}

HWND MakeWindow(HWND main, HINSTANCE self)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = self;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "KvClassicBox";
    // A repeated registration fails while the class still exists, but CreateWindowExA still finds
    // the class that is already registered.
    RegisterClassA(&wc);
    return CreateWindowExA(WS_EX_TOOLWINDOW, "KvClassicBox", "classic", WS_POPUP | WS_CAPTION | WS_VISIBLE, 40, 120, 900,
                           70, main, nullptr, self, nullptr);
}

HINSTANCE SelfInstance()
{
    HMODULE self = nullptr;
    // Takes this module's handle from an address inside it without raising its reference count, so
    // nothing has to free it.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&RunClassicBox), &self);
    return self;
}

}  // namespace

int RunClassicBox(HWND main)
{
    // A zero id means no box was opened; the result is 1 all the same.
    const int box = static_cast<int>(SendMessageA(main, CWM_PBOX_OPEN, 0, reinterpret_cast<LPARAM>("クラシック")));
    if (!box)
        return 1;
    AddItem(main, CWM_PBOX_ADD_PUSH, box, kEnd, "終了");
    AddItem(main, CWM_PBOX_ADD_RADIO, box, kRadio, "左,中,右", 3);
    AddItem(main, CWM_PBOX_ADD_CHECK, box, kCheck, "確認");
    AddItem(main, CWM_PBOX_ADD_TEXT, box, kText, "文字");
    AddItem(main, CWM_PBOX_ADD_EDIT, box, kEdit, "");
    AddItem(main, CWM_PBOX_ADD_LIST, box, kList, "A,B,C");
    AddItem(main, CWM_PBOX_ADD_COMBO, box, kCombo, "100,200,300", reinterpret_cast<INT_PTR>("100"));

    // If the popup cannot be made, events are still waited for and read; they are only not shown.
    HWND window = MakeWindow(main, SelfInstance());
    if (window) {
        AddControl(window, "PBox_Push", box, kEnd, "終了", 4, 80);
        AddControl(window, "PBox_Radio", box, kRadio, "左,中,右", 88, 120);
        AddControl(window, "PBox_Check", box, kCheck, "確認", 212, 70);
        AddControl(window, "PBox_Text", box, kText, "文字", 286, 60);
        AddControl(window, "PBox_Edit", box, kEdit, "", 350, 100);
        AddControl(window, "PBox_List", box, kList, "", 454, 100);
        AddControl(window, "PBox_Combo", box, kCombo, "100", 558, 110);
        AddControl(window, "Qvex_Edit", box, kPlain, "", 672, 100);
    }
    SendMessageA(main, CWM_WAIT_CLEAR_MASK, 0, 0);
    SendMessageA(main, CWM_WAIT_ADD_MASK, 0, PEV_ESC | PEV_PBOX | PEV_EBOX_ESC);
    for (;;) {
        CmdWaitRequest request = {};
        const LRESULT event = SendMessageA(main, CWM_WAIT_EVENT, 0, reinterpret_cast<LPARAM>(&request));
        // Only 0, PEV_END and PEV_ESC end the wait. An Esc inside an edit arrives as PEV_EBOX_ESC
        // and is reported instead.
        if (event == 0 || event == PEV_END || event == PEV_ESC)
            break;
        std::string line = std::to_string(request.itemKind) + ":" + std::to_string(request.itemId) + ":";
        // Edit items report their label text, combos their edit text, and other kinds their
        // numeric value. For example, an Esc out of edit item 5 gives "esc:5".
        if (event == PEV_EBOX_ESC)
            line = "esc:" + std::to_string(request.itemId);
        else if (request.itemKind == PBOX_EVENT_EDIT)
            line += BoxText(main, CWM_PBOX_GET_LABEL, box, request.itemId);
        else if (request.itemKind == PBOX_EVENT_COMBO)
            line += BoxText(main, CWM_PBOX_GET_EDIT_TEXT, box, request.itemId);
        else
            line += std::to_string(static_cast<long long>(request.itemValue));
        if (window)
            SetWindowTextA(window, line.c_str());
        if (event == PEV_PBOX && request.itemKind == PBOX_EVENT_PUSH && request.itemId == kEnd)
            break;
    }
    if (window)
        DestroyWindow(window);
    // The class names this module's instance: it goes before the host frees the module.
    UnregisterClassA("KvClassicBox", SelfInstance());
    SendMessageA(main, CWM_PBOX_CLOSE, 0, box);
    return 1;
}
