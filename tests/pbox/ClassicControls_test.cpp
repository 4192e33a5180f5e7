#include "common/TestCommon.h"

#include <cstring>
#include <string>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "common/MainWindows.h"
#include "core/SysParam.h"
#include "dialogs/Dentaku.h"
#include "pbox/ClassicButtons.h"
#include "pbox/ClassicControl.h"
#include "pbox/ClassicEdit.h"
#include "pbox/PBoxClasses.h"
#include "pbox/PBoxControlClasses.h"
#include "pbox/PBoxDropList.h"
#include "pbox/PBoxEdit.h"
#include "pbox/PBoxServices.h"
#include "pbox/PBoxTable.h"
#include "pbox/PanelItem.h"

// The classic push, radio, check and text controls over items of a box, inside an owner window
// that records what the controls send it.

namespace {

struct Sent {
    UINT msg;
    WPARAM wParam;
};
std::vector<Sent> s_sent;

LRESULT CALLBACK OwnerProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND || msg == CWM_POPUP_DISMISS)
        s_sent.push_back({msg, wParam});
    return DefWindowProcA(w, msg, wParam, lParam);
}

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

class ClassicControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = Instance();
        wc.lpszClassName = "ClassicOwner";
        RegisterClassA(&wc);  // once; later calls find it registered
        CreatePBoxFonts();
        Register(0);
        m_owner = CreateWindowExA(WS_EX_TOPMOST, "ClassicOwner", "", WS_POPUP | WS_VISIBLE, 100, 100, 600, 200,
                                  nullptr, nullptr, Instance(), nullptr);
        ASSERT_NE(nullptr, m_owner);
        g_pboxTable[1].hostWord = 1;
        g_cmdEvent = CmdEvent();
        s_sent.clear();
    }
    void TearDown() override
    {
        if (GetCapture())
            ReleaseCapture();
        DestroyWindow(m_owner);
        ClearAllPBoxes();
        for (PBox& box : g_pboxTable)
            box.ReleaseItems();
        g_pboxBuildBox = g_pboxBuildItem = -1;
        UnregisterPBoxControlClasses(Instance());
        g_sysParam.PBOX_PANEL_BUTTON_TYPE = 0;
    }

    static void Register(int look)
    {
        UnregisterPBoxControlClasses(Instance());
        g_sysParam.PBOX_PANEL_BUTTON_TYPE = look;
        ASSERT_EQ(1, RegisterPBoxControlClasses(Instance()));
    }

    // A live item of box `box` at `index`.
    PBoxItem& Item(int box, int index, int type, int id, const char* label, INT_PTR value2 = 0)
    {
        PBoxItem& item = g_pboxTable[box].items[index];
        InitPBoxItem(item);
        item.type = type;
        item.id = id;
        item.label = AllocPBoxLabel(label);
        item.value2 = value2;
        item.textColor = item.backColor = -1;
        return item;
    }

    // A control of the class made for item `id` of `box` (the creation record names it).
    HWND Control(const char* cls, int box, int id, const char* text, int cx = 90, int cy = 24, int ctrlId = 300)
    {
        PBoxRequest req = {};
        req.box = box;
        req.id = id;
        return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE, 10, 10, cx, cy, m_owner,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(ctrlId)), Instance(), &req);
    }

    static void Press(HWND w, UINT down, int x = 5, int y = 5)
    {
        SendMessageA(w, down, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(x, y));
    }

    static COLORREF Pixel(HWND w, int x, int y)
    {
        UpdateWindow(w);
        HDC dc = GetDC(w);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(w, dc);
        return c;
    }

    HWND m_owner = nullptr;
};

}  // namespace

// Every class with its procedure, style, extra bytes, cursor and background; the look picks
// the procedures once; unregistration leaves none.
TEST_F(ClassicControls, RegistrationTable)
{
    struct {
        const char* name;
        WNDPROC flat;
        WNDPROC round;
        int extra;
        bool invisible;
    } expected[] = {
        {"PBox_Push", PBoxPushFlatProc, PBoxPushRoundProc, 12, true},
        {"PBox_Radio", PBoxRadioFlatProc, PBoxRadioRoundProc, 12, true},
        {"PBox_Check", PBoxCheckFlatProc, PBoxCheckRoundProc, 12, true},
        {"PBox_List", PBoxListProc, PBoxListProc, 12, true},
        {"PBox_Edit", PBoxEditProc, PBoxEditProc, 12, true},
        {"PBox_Combo", PBoxComboProc, PBoxComboProc, 12, true},
        {"Qvex_Edit", PlainEditProc, PlainEditProc, 4, false},
        {"PBox_Text", PBoxTextProc, PBoxTextProc, 4, false},
    };
    HCURSOR invisible = LoadCursorA(Instance(), "CURNUL");
    ASSERT_NE(nullptr, invisible);
    for (int look : {1, 0}) {
        Register(look);
        for (const auto& e : expected) {
            WNDCLASSA wc = {};
            ASSERT_TRUE(GetClassInfoA(Instance(), e.name, &wc)) << e.name;
            EXPECT_EQ(look == 1 ? e.flat : e.round, wc.lpfnWndProc) << e.name << " look " << look;
            EXPECT_EQ(static_cast<UINT>(CS_HREDRAW | CS_VREDRAW), wc.style) << e.name;
            EXPECT_EQ(e.extra, wc.cbWndExtra) << e.name;
            EXPECT_EQ(e.invisible ? invisible : LoadCursorA(nullptr, IDC_ARROW), wc.hCursor) << e.name;
            EXPECT_EQ(GetStockObject(NULL_BRUSH), wc.hbrBackground) << e.name;
        }
        WNDCLASSA wc = {};
        EXPECT_TRUE(GetClassInfoA(Instance(), "CustCmdPanelList", &wc));
    }
    UnregisterPBoxClasses(Instance());
    for (const auto& e : expected) {
        WNDCLASSA wc = {};
        EXPECT_FALSE(GetClassInfoA(Instance(), e.name, &wc)) << e.name;
    }
    WNDCLASSA wc = {};
    EXPECT_FALSE(GetClassInfoA(Instance(), "CustCmdPanelList", &wc));

    // A class that cannot be registered stops the table there.
    WNDCLASSA taken = {};
    taken.lpfnWndProc = DefWindowProcA;
    taken.hInstance = Instance();
    taken.lpszClassName = "PBox_Radio";
    ASSERT_TRUE(RegisterClassA(&taken));
    EXPECT_EQ(0, RegisterPBoxControlClasses(Instance()));
    EXPECT_TRUE(GetClassInfoA(Instance(), "PBox_Push", &wc));
    EXPECT_FALSE(GetClassInfoA(Instance(), "PBox_Check", &wc));
    UnregisterClassA("PBox_Radio", Instance());
}

// Push: mouse and keys against the item and the event record.
TEST_F(ClassicControls, PushInput)
{
    PBoxItem& item = Item(1, 3, PBOX_PUSH, 41, "OK");
    HWND push = Control("PBox_Push", 1, 41, "OK");
    ASSERT_NE(nullptr, push);
    EXPECT_EQ(push, item.controlWnd);

    struct {
        const char* what;
        UINT down, up;
        bool dragOut, dragBack;
        bool reports;
        WPARAM command;
    } cases[] = {
        {"left click", WM_LBUTTONDOWN, WM_LBUTTONUP, false, false, true, 300},
        {"right click", WM_RBUTTONDOWN, WM_RBUTTONUP, false, false, true, 301},
        {"dragged out", WM_LBUTTONDOWN, WM_LBUTTONUP, true, false, false, 0},
        {"dragged back", WM_LBUTTONDOWN, WM_LBUTTONUP, true, true, true, 300},
    };
    for (const auto& c : cases) {
        g_cmdEvent = CmdEvent();
        s_sent.clear();
        Press(push, c.down);
        EXPECT_EQ(push, GetCapture()) << c.what;
        EXPECT_EQ(1, GetWindowLongA(push, 0)) << c.what;
        if (c.dragOut) {
            SendMessageA(push, WM_MOUSEMOVE, 0, MAKELPARAM(-50, 300));
            EXPECT_EQ(2, GetWindowLongA(push, 0)) << c.what;
        }
        if (c.dragBack)
            SendMessageA(push, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        Press(push, c.up);
        EXPECT_EQ(0, GetWindowLongA(push, 0)) << c.what;
        EXPECT_EQ(nullptr, GetCapture()) << c.what;
        EXPECT_EQ(c.reports ? PEV_PBOX : 0, g_cmdEvent.event) << c.what;
        if (c.reports) {
            EXPECT_EQ(PBOX_EVENT_PUSH, g_cmdEvent.pboxKind) << c.what;
            EXPECT_EQ(41, g_cmdEvent.pboxId) << c.what;
            ASSERT_EQ(2u, s_sent.size()) << c.what;
            EXPECT_EQ(CWM_POPUP_DISMISS, s_sent[0].msg) << c.what;
            EXPECT_EQ(static_cast<UINT>(WM_COMMAND), s_sent[1].msg) << c.what;
            EXPECT_EQ(c.command, s_sent[1].wParam) << c.what;
        } else {
            EXPECT_TRUE(s_sent.empty()) << c.what;
        }
    }

    // The space bar: WM_COMMAND with the id, no event.
    g_cmdEvent = CmdEvent();
    s_sent.clear();
    SendMessageA(push, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageA(push, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(0, g_cmdEvent.event);
    ASSERT_EQ(1u, s_sent.size());
    EXPECT_EQ(300u, s_sent[0].wParam);

    // Disabled: neither mouse nor space bar does anything.
    item.enabled = 0;
    s_sent.clear();
    Press(push, WM_LBUTTONDOWN);
    EXPECT_EQ(nullptr, GetCapture());
    Press(push, WM_LBUTTONUP);
    SendMessageA(push, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageA(push, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(0, g_cmdEvent.event);
    EXPECT_TRUE(s_sent.empty());
}

// Check and radio: the new value in the item and the event, the dismiss message, no command.
TEST_F(ClassicControls, CheckAndRadioInput)
{
    struct {
        const char* what;
        int type;
        const char* cls;
        INT_PTR value2;
        int width;
        int x;
        INT32 value;      // radio: chosen option
        INT_PTR result;   // the event value
        INT_PTR after;    // value2 after the click
    } cases[] = {
        {"check 0 -> 1", PBOX_CHECK, "PBox_Check", 0, 90, 5, 0, 1, 1},
        {"check 1 -> 0", PBOX_CHECK, "PBox_Check", 1, 90, 5, 0, 0, 0},
        {"check 5 -> 1", PBOX_CHECK, "PBox_Check", 5, 90, 5, 0, 1, 1},
        {"radio one option (0)", PBOX_RADIO, "PBox_Radio", 0, 90, 80, 0, 0, 0},
        {"radio one option (1)", PBOX_RADIO, "PBox_Radio", 1, 90, 80, 0, 0, 1},
        {"radio second of 3", PBOX_RADIO, "PBox_Radio", 3, 90, 31, 1, 1, 3},
        {"radio trailing pixels", PBOX_RADIO, "PBox_Radio", 3, 91, 90, 2, 2, 3},
        {"radio narrower than its options", PBOX_RADIO, "PBox_Radio", 8, 3, 2, 2, 2, 8},
    };
    int id = 50;
    for (const auto& c : cases) {
        ++id;
        PBoxItem& item = Item(1, id - 50, c.type, id, "a,b,c", c.value2);
        item.value = 7;
        HWND control = Control(c.cls, 1, id, "a,b,c", c.width);
        ASSERT_NE(nullptr, control) << c.what;
        g_cmdEvent = CmdEvent();
        s_sent.clear();
        Press(control, WM_LBUTTONDOWN, c.x);
        EXPECT_EQ(PEV_PBOX, g_cmdEvent.event) << c.what;
        EXPECT_EQ(c.type == PBOX_CHECK ? PBOX_EVENT_CHECK : PBOX_EVENT_RADIO, g_cmdEvent.pboxKind) << c.what;
        EXPECT_EQ(id, g_cmdEvent.pboxId) << c.what;
        EXPECT_EQ(c.result, g_cmdEvent.pboxValue) << c.what;
        EXPECT_EQ(c.after, item.value2) << c.what;
        if (c.type == PBOX_RADIO) {
            EXPECT_EQ(c.value, item.value) << c.what;
        }
        ASSERT_EQ(1u, s_sent.size()) << c.what;
        EXPECT_EQ(CWM_POPUP_DISMISS, s_sent[0].msg) << c.what;
        DestroyWindow(control);
        EXPECT_EQ(nullptr, item.controlWnd) << c.what;
    }

    // A disabled item changes nothing.
    PBoxItem& off = Item(1, 40, PBOX_CHECK, 90, "x", 0);
    off.enabled = 0;
    HWND check = Control("PBox_Check", 1, 90, "x");
    g_cmdEvent = CmdEvent();
    Press(check, WM_LBUTTONDOWN);
    EXPECT_EQ(0, off.value2);
    EXPECT_EQ(0, g_cmdEvent.event);
}

// Every press a control takes gives the keyboard back to the drawing (CWM_FOCUS_INPUT posted
// to the main window), a press on a disabled item too; a combo press that opens its in-place
// edit or its drop-down leaves the focus with them (they give it back when they go).
TEST_F(ClassicControls, PressesGiveTheKeyboardBack)
{
    testutil::StandInFrame& frame = testutil::SharedFrame();
    ASSERT_EQ(frame.Frame(), GetMainWnd());
    struct {
        const char* cls;
        int type;
        int enabled;
        UINT down;
        int x;
        int posts;
        bool opensEdit, opensDrop;
    } cases[] = {
        {"PBox_Push", PBOX_PUSH, 1, WM_LBUTTONDOWN, 5, 1, false, false},
        {"PBox_Push", PBOX_PUSH, 0, WM_RBUTTONDOWN, 5, 1, false, false},
        {"PBox_Radio", PBOX_RADIO, 1, WM_LBUTTONDOWN, 5, 1, false, false},
        {"PBox_Check", PBOX_CHECK, 0, WM_LBUTTONDOWN, 5, 1, false, false},
        {"PBox_Edit", PBOX_EDIT, 1, WM_LBUTTONDOWN, 5, 1, true, false},
        {"PBox_Edit", PBOX_EDIT, 0, WM_LBUTTONDOWN, 5, 1, false, false},
        {"PBox_Edit", PBOX_EDIT, 1, WM_RBUTTONDOWN, 5, 1, false, false},
        {"Qvex_Edit", 0, 1, WM_LBUTTONDOWN, 5, 1, true, false},
        {"PBox_List", PBOX_LIST, 1, WM_LBUTTONDOWN, 5, 1, false, false},
        {"PBox_List", PBOX_LIST, 1, WM_RBUTTONDOWN, 5, 1, false, false},
        {"PBox_Combo", PBOX_COMBO, 1, WM_LBUTTONDOWN, 5, 0, true, false},
        {"PBox_Combo", PBOX_COMBO, 1, WM_LBUTTONDOWN, 85, 0, false, true},
        {"PBox_Combo", PBOX_COMBO, 0, WM_LBUTTONDOWN, 85, 1, false, false},
        {"PBox_Combo", PBOX_COMBO, 1, WM_RBUTTONDOWN, 5, 1, false, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        const int id = 100 + index;
        PBoxItem& item = Item(1, index++, c.type ? c.type : PBOX_EDIT, id, "A,B");
        item.enabled = c.enabled;
        std::strcpy(item.historyKey, "~none");  // a key without history: no menu on a right press
        HWND control = Control(c.cls, 1, id, "", 90, 24);
        ASSERT_NE(nullptr, control) << c.cls;
        frame.Pump();
        frame.Clear();
        Press(control, c.down, c.x);
        frame.Pump();
        const std::string what = std::string(c.cls) + (c.enabled ? "" : " disabled") +
                                 (c.down == WM_RBUTTONDOWN ? " right" : " left") + " x " + std::to_string(c.x);
        EXPECT_EQ(c.posts, frame.Count(CWM_FOCUS_INPUT)) << what;
        EXPECT_EQ(c.opensEdit, GetDlgItem(control, kInPlaceEditId) != nullptr) << what;
        EXPECT_EQ(c.opensDrop, g_pboxDropListWnd != nullptr) << what;
        if (GetCapture())
            ReleaseCapture();
        DestroyWindow(control);
        frame.Pump();
        EXPECT_EQ(nullptr, g_pboxEditWnd) << what;
        EXPECT_EQ(nullptr, g_pboxDropListWnd) << what;
    }
}

namespace {
std::vector<HWND> s_pressTargets;
int s_pressedWhileOpen = 0;

void CALLBACK PressDuringCalculator(HWND, UINT, UINT_PTR, DWORD)
{
    HWND calc = GetDentakuWnd();
    if (!calc || s_pressedWhileOpen)
        return;
    for (HWND target : s_pressTargets) {
        SendMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageA(target, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    }
    s_pressedWhileOpen = 1;
    PostMessageA(calc, WM_KEYDOWN, VK_ESCAPE, 0);
}
}  // namespace

// While the calculator is open a press on any control does nothing: no event, no change, no
// in-place edit, and the keyboard is not taken from the calculator.
TEST_F(ClassicControls, CalculatorOpenIgnoresPresses)
{
    RegisterDentaku(Instance());
    testutil::StandInFrame& frame = testutil::SharedFrame();
    PBoxItem& item = Item(1, 0, PBOX_CHECK, 5, "c", 0);
    Item(1, 1, PBOX_PUSH, 6, "p");
    Item(1, 2, PBOX_RADIO, 7, "a,b", 2);
    Item(1, 3, PBOX_EDIT, 8, "e");
    Item(1, 4, PBOX_LIST, 9, "A,B");
    Item(1, 5, PBOX_COMBO, 10, "1,2");
    s_pressTargets = {Control("PBox_Check", 1, 5, "c"), Control("PBox_Push", 1, 6, "p"),
                      Control("PBox_Radio", 1, 7, "a,b"), Control("PBox_Edit", 1, 8, "e"),
                      Control("PBox_List", 1, 9, ""), Control("PBox_Combo", 1, 10, ""),
                      CreateWindowExA(0, "Qvex_Edit", "", WS_CHILD | WS_VISIBLE, 10, 40, 90, 22, m_owner, nullptr,
                                      Instance(), nullptr)};
    s_pressedWhileOpen = 0;
    char text[64] = "";
    UINT_PTR timer = SetTimer(nullptr, 0, 30, PressDuringCalculator);
    RunDentaku(nullptr, 1, "x", text);
    KillTimer(nullptr, timer);
    frame.Pump();
    EXPECT_EQ(1, s_pressedWhileOpen);
    EXPECT_EQ(0, item.value2);
    EXPECT_EQ(0, g_cmdEvent.event);
    EXPECT_EQ(0, frame.Count(CWM_FOCUS_INPUT));
    EXPECT_EQ(nullptr, GetCapture());
    for (HWND target : s_pressTargets)
        EXPECT_EQ(nullptr, GetDlgItem(target, kInPlaceEditId));
    EXPECT_EQ(nullptr, g_pboxDropListWnd);
}

// Hostile creation records and stale bindings leave the control unbound: it paints its text
// and reports nothing.
TEST_F(ClassicControls, UnboundControls)
{
    Item(1, 0, PBOX_CHECK, 5, "c", 0);
    Item(1, 1, PBOX_RADIO, 6, "r", 3);
    void* noAccess = VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
    struct {
        const char* what;
        int box, id;
        bool useRecord;
        void* record;
        int buildBox, buildItem;
    } cases[] = {
        {"box -1", -1, 5, true, nullptr, 0, 0},
        {"box 5", 5, 5, true, nullptr, 0, 0},
        {"box 99", 99, 5, true, nullptr, 0, 0},
        {"free item", 1, 77, true, nullptr, 0, 0},
        {"item of another kind", 1, 6, true, nullptr, 0, 0},
        {"unreadable record", 0, 0, false, noAccess, 0, 0},
        {"build item 50", 0, 0, false, nullptr, 1, 50},
        {"build item -1", 0, 0, false, nullptr, 1, -1},
        {"build box -1", 0, 0, false, nullptr, -1, 0},
    };
    for (const auto& c : cases) {
        PBoxRequest req = {};
        req.box = c.box;
        req.id = c.id;
        g_pboxBuildBox = c.buildBox;
        g_pboxBuildItem = c.buildItem;
        void* param = c.useRecord ? &req : c.record;
        HWND check = CreateWindowExA(0, "PBox_Check", "c", WS_CHILD | WS_VISIBLE, 0, 0, 60, 20, m_owner, nullptr,
                                     Instance(), param);
        ASSERT_NE(nullptr, check) << c.what;
        g_cmdEvent = CmdEvent();
        s_sent.clear();
        Press(check, WM_LBUTTONDOWN);
        UpdateWindow(check);
        EXPECT_EQ(0, g_cmdEvent.event) << c.what;
        EXPECT_TRUE(s_sent.empty()) << c.what;
        EXPECT_EQ(0, g_pboxTable[1].items[0].value2) << c.what;
        EXPECT_EQ(3, g_pboxTable[1].items[1].value2) << c.what;
        DestroyWindow(check);
    }
    VirtualFree(noAccess, 0, MEM_RELEASE);

    // Bound through the build globals.
    g_pboxBuildBox = 1;
    g_pboxBuildItem = 0;
    HWND check = CreateWindowExA(0, "PBox_Check", "c", WS_CHILD, 0, 0, 60, 20, m_owner, nullptr, Instance(), nullptr);
    Press(check, WM_LBUTTONDOWN);
    EXPECT_EQ(1, g_pboxTable[1].items[0].value2);

    // A control left over after its box was freed and filled again reads nothing.
    g_pboxTable[1].items[0].controlWnd = nullptr;  // as if the module kept it past a close
    g_pboxTable[1].ReleaseItems();
    Item(1, 0, PBOX_CHECK, 8, "new", 0);
    g_cmdEvent = CmdEvent();
    Press(check, WM_LBUTTONDOWN);
    EXPECT_EQ(0, g_cmdEvent.event);
    EXPECT_EQ(0, g_pboxTable[1].items[0].value2);
    DestroyWindow(check);
}

// The box operations reach a recorded control; closing the box and the fault clean-up destroy it.
TEST_F(ClassicControls, BoxOperationsReachTheControl)
{
    PBoxItem& item = Item(1, 2, PBOX_PUSH, 12, "old");
    HWND push = Control("PBox_Push", 1, 12, "old");
    std::string label(4095, 'L');
    PBoxRequest req = {};
    req.box = 1;
    req.id = 12;
    req.text = const_cast<char*>(label.c_str());
    EXPECT_EQ(1, SetPBoxItemLabel(nullptr, 0, reinterpret_cast<LPARAM>(&req)));
    char text[300] = "";
    GetWindowTextA(push, text, sizeof text);
    EXPECT_EQ(std::string(256, 'L'), text);  // cut to the label block
    req.flag = 0;
    EXPECT_EQ(1, EnablePBoxItem(nullptr, 0, reinterpret_cast<LPARAM>(&req)));
    EXPECT_EQ(0, item.enabled);
    EXPECT_EQ(1, ClosePBoxNumber(1));
    EXPECT_FALSE(IsWindow(push));

    g_pboxTable[2].hostWord = 1;
    Item(2, 0, PBOX_CHECK, 3, "c");
    HWND check = Control("PBox_Check", 2, 3, "c");
    ClearAllPBoxes();
    EXPECT_FALSE(IsWindow(check));

    // WM_SETTEXT of 64 KB paints cut.
    Item(1, 0, PBOX_RADIO, 4, "r", 2);
    HWND radio = Control("PBox_Radio", 1, 4, "r");
    std::string big(65536, 'W');
    SendMessageA(radio, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(big.c_str()));
    InvalidateRect(radio, nullptr, TRUE);
    UpdateWindow(radio);
    EXPECT_TRUE(IsWindow(radio));
}

// Only a control of the popup copy writes through into the box the copy was taken from.
TEST_F(ClassicControls, MirrorOnlyFromThePopupCopy)
{
    g_pboxTable[2].hostWord = 1;
    Item(1, 4, PBOX_CHECK, 9, "own", 0);
    PBoxItem& docked = Item(2, 4, PBOX_LIST, 70, "A,B", 12345);
    g_pboxDockedBox = 2;
    HWND own = Control("PBox_Check", 1, 9, "own");
    Press(own, WM_LBUTTONDOWN);
    EXPECT_EQ(12345, docked.value2);  // an unrelated item of the docked box stays as it was

    PBoxItem& source = Item(2, 5, PBOX_CHECK, 71, "src", 0);
    ASSERT_EQ(1, CopyDockedPBoxToPopup());
    HWND copy = Control("PBox_Check", GetPopupPBoxIndex(), 71, "src");
    Press(copy, WM_LBUTTONDOWN);
    EXPECT_EQ(1, source.value2);
    EXPECT_EQ(12345, docked.value2);
    DestroyWindow(copy);
    ClosePopupPBox();
}

// Both looks by pixels: colour numbers, dither, the rounded faces.
TEST_F(ClassicControls, LooksByPixels)
{
    g_colorTable[0] = RGB(0, 128, 0);
    g_colorTable[9] = RGB(0, 0, 200);
    g_sysParam.COLOR_SYS_BK = RGB(40, 40, 40);
    Register(1);
    struct {
        const char* what;
        int backColor;
        int enabled;
        COLORREF inner;  // at (10, 10)
        bool dither;
    } flat[] = {
        {"no colour", -1, 1, g_sysParam.BtnColors[BTNCOL_SLOT4_BKGND], false},
        {"colour 0", 0, 1, RGB(0, 128, 0), false},
        {"colour 9", 9, 1, RGB(0, 0, 200), false},
        {"colour 257", 257, 1, RGB(40, 40, 40), false},
        {"disabled coloured", 9, 0, RGB(0, 0, 200), true},
        {"disabled plain", -1, 0, g_sysParam.BtnColors[BTNCOL_SLOT4_BKGND], false},
    };
    int id = 20;
    for (const auto& c : flat) {
        ++id;
        PBoxItem& item = Item(1, id - 20, PBOX_PUSH, id, "");
        item.backColor = c.backColor;
        item.enabled = c.enabled;
        HWND push = Control("PBox_Push", 1, id, "", 60, 24);
        COLORREF a = Pixel(push, 10, 10), b = Pixel(push, 11, 10);
        if (c.dither) {
            EXPECT_NE(a, b) << c.what;
            EXPECT_TRUE(a == GetSysColor(COLOR_BTNFACE) || b == GetSysColor(COLOR_BTNFACE)) << c.what;
        } else {
            EXPECT_EQ(c.inner, a) << c.what;
            EXPECT_EQ(c.inner, b) << c.what;
        }
        DestroyWindow(push);
    }

    // Text colour numbers: 0 black, n the colour table, 257 the system background, -1 the
    // default; the caption is drawn over a face of another colour.
    g_colorTable[5] = RGB(200, 0, 0);
    struct {
        int textColor;
        int backColor;
        COLORREF caption;
    } texts[] = {
        {0, 9, RGB(0, 0, 0)},
        {5, 9, RGB(200, 0, 0)},
        {257, 9, RGB(40, 40, 40)},
        {-1, 9, GetSysColor(COLOR_BTNTEXT)},
    };
    for (const auto& c : texts) {
        ++id;
        PBoxItem& item = Item(1, id - 20, PBOX_PUSH, id, "WWWWWW");
        item.textColor = c.textColor;
        item.backColor = c.backColor;
        HWND push = Control("PBox_Push", 1, id, "WWWWWW", 100, 24);
        UpdateWindow(push);
        HDC dc = GetDC(push);
        int hits = 0;
        for (int x = 2; x < 98; ++x)
            for (int y = 2; y < 22; ++y)
                hits += GetPixel(dc, x, y) == c.caption;
        ReleaseDC(push, dc);
        EXPECT_GT(hits, 10) << "text colour " << c.textColor;
        DestroyWindow(push);  // a class with windows cannot be registered again
    }

    // The flat indicators: the bar of a check that is on, and of the chosen radio option, holds
    // the slot 5 face inside a black frame and sits over a sunken bevel (dark left, light
    // right); off, the bar is black and the bevel raised.
    const COLORREF savedIndicator = g_sysParam.BtnColors[BTNCOL_SLOT5_BKGND];
    const COLORREF indicator = RGB(0, 200, 200);
    g_sysParam.BtnColors[BTNCOL_SLOT5_BKGND] = indicator;
    struct {
        const char* what;
        int type;
        INT_PTR value2;
        INT32 value;
        int x;             // a point of the bar, and the left edge of the option's bevel
        int right;         // the right edge of the option's bevel
        bool on;
    } bars[] = {
        {"check on", PBOX_CHECK, 1, 0, 0, 89, true},
        {"check off", PBOX_CHECK, 0, 0, 0, 89, false},
        {"radio chosen option", PBOX_RADIO, 3, 1, 30, 58, true},
        {"radio other option", PBOX_RADIO, 3, 1, 0, 28, false},
    };
    for (const auto& c : bars) {
        ++id;
        PBoxItem& item = Item(1, id - 20, c.type, id, "", c.value2);
        item.value = c.value;
        HWND control = Control(c.type == PBOX_CHECK ? "PBox_Check" : "PBox_Radio", 1, id, "", 90, 24);
        EXPECT_EQ(c.on ? indicator : RGB(0, 0, 0), Pixel(control, c.x + 10, 3)) << c.what;
        const COLORREF left = Pixel(control, c.x, 15), right = Pixel(control, c.right, 15);
        const COLORREF dark = c.type == PBOX_CHECK ? RGB(0, 0, 0) : GetSysColor(COLOR_3DDKSHADOW);
        const COLORREF light = c.type == PBOX_CHECK ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNHIGHLIGHT);
        EXPECT_EQ(c.on ? dark : light, left) << c.what;
        EXPECT_EQ(c.on ? light : dark, right) << c.what;
        DestroyWindow(control);
    }
    g_sysParam.BtnColors[BTNCOL_SLOT5_BKGND] = savedIndicator;

    // The rounded look: amber for a check that is on, orange for the chosen radio option.
    Register(0);
    Item(1, 31, PBOX_CHECK, 81, "", 1);
    HWND check = Control("PBox_Check", 1, 81, "", 60, 24);
    EXPECT_EQ(kClassicAmber, Pixel(check, 30, 12));
    PBoxItem& radio = Item(1, 32, PBOX_RADIO, 82, "", 2);
    radio.value = 1;
    HWND r = Control("PBox_Radio", 1, 82, "", 100, 24);
    EXPECT_EQ(kClassicOrange, Pixel(r, 75, 12));
    EXPECT_NE(kClassicOrange, Pixel(r, 25, 12));

    // The text control fills with the panel colour.
    g_sysParam.COLOR_PANEL = RGB(12, 34, 56);
    HWND text = CreateWindowExA(0, "PBox_Text", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, m_owner, nullptr,
                                Instance(), nullptr);
    EXPECT_EQ(RGB(12, 34, 56), Pixel(text, 25, 10));
}
