#include "common/TestCommon.h"

#include <cstring>
#include <string>
#include <vector>

#include <imm.h>

#include "cmdhost/CmdHistory.h"
#include "cmdhost/HostInterface.h"
#include "core/SysParam.h"
#include "dialogs/Dentaku.h"
#include "pbox/ClassicControl.h"
#include "pbox/ClassicEdit.h"
#include "pbox/PBoxClasses.h"
#include "pbox/PBoxControlClasses.h"
#include "pbox/PBoxDropList.h"
#include "pbox/PBoxEdit.h"
#include "pbox/PBoxTable.h"
#include "pbox/PanelItem.h"

// The classic edit and list controls over items of a box, inside an owner window that records
// what the controls send it.

namespace {

std::vector<UINT> s_ownerGot;

LRESULT CALLBACK OwnerProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_USER || msg == CWM_POPUP_DISMISS)
        s_ownerGot.push_back(msg);
    return DefWindowProcA(w, msg, wParam, lParam);
}

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

void Pump()
{
    MSG msg;
    for (int round = 0; round < 5; ++round)
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
}

class ClassicEdits : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = Instance();
        wc.lpszClassName = "ClassicEditOwner";
        RegisterClassA(&wc);  // once; later calls find it registered
        CreatePBoxFonts();
        UnregisterPBoxControlClasses(Instance());
        ASSERT_EQ(1, RegisterPBoxControlClasses(Instance()));
        m_owner = CreateWindowExA(0, "ClassicEditOwner", "", WS_POPUP | WS_VISIBLE, 100, 100, 600, 300, nullptr,
                                  nullptr, Instance(), nullptr);
        ASSERT_NE(nullptr, m_owner);
        SetForegroundWindow(m_owner);
        g_pboxTable[1].hostWord = 1;
        g_cmdEvent = CmdEvent();
        s_ownerGot.clear();
    }
    void TearDown() override
    {
        DestroyWindow(m_owner);
        Pump();
        ClearAllPBoxes();
        for (PBox& box : g_pboxTable)
            box.ReleaseItems();
        UnregisterPBoxControlClasses(Instance());
        g_sysParam.bDspNumDlgFg = 0;
    }

    PBoxItem& Item(int index, int type, int id, const char* label)
    {
        PBoxItem& item = g_pboxTable[1].items[index];
        InitPBoxItem(item);
        item.type = type;
        item.id = id;
        item.label = AllocPBoxLabel(label);
        item.textColor = item.backColor = -1;
        item.cx = 120;
        return item;
    }

    HWND Control(const char* cls, int id, const char* text, int y = 10)
    {
        PBoxRequest req = {};
        req.box = 1;
        req.id = id;
        return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE, 10, y, 120, 22, m_owner, nullptr, Instance(), &req);
    }

    // Clicks the field and answers its in-place edit with the text and a key.
    static HWND Open(HWND field)
    {
        SendMessageA(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        Pump();
        return GetDlgItem(field, kInPlaceEditId);
    }

    static std::string Text(HWND w)
    {
        char text[300] = "";
        GetWindowTextA(w, text, sizeof text);
        return text;
    }

    HWND m_owner = nullptr;
};

}  // namespace

// Enter takes the text (kind 65536, label, window text, history); Esc restores it and reports
// PEV_EBOX_ESC; a second field takes the input over without a commit of the first.
TEST_F(ClassicEdits, EnterEscAndSwitching)
{
    PBoxItem& item = Item(0, PBOX_EDIT, 21, "1");
    std::strcpy(item.historyKey, "kvtest_len");
    HWND field = Control("PBox_Edit", 21, "1");
    HWND edit = Open(field);
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ(edit, g_pboxEditWnd);
    EXPECT_EQ(1, g_pboxEditActive);
    SetWindowTextA(edit, "12.5");
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    EXPECT_EQ(PEV_PBOX, g_cmdEvent.event);
    EXPECT_EQ(PBOX_EVENT_EDIT, g_cmdEvent.pboxKind);
    EXPECT_EQ(21, g_cmdEvent.pboxId);
    EXPECT_STREQ("12.5", item.label);
    EXPECT_EQ("12.5", Text(field));
    EXPECT_EQ(1, HasInputHistory("kvtest_len"));
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(nullptr, g_pboxEditWnd);
    EXPECT_EQ(0, g_pboxEditActive);
    EXPECT_EQ(1u, s_ownerGot.size());

    g_cmdEvent = CmdEvent();
    edit = Open(field);
    SetWindowTextA(edit, "99");
    SendMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    EXPECT_EQ(static_cast<INT32>(PEV_EBOX_ESC), g_cmdEvent.event);
    EXPECT_EQ(PBOX_EVENT_EDIT, g_cmdEvent.pboxKind);
    EXPECT_STREQ("12.5", item.label);
    EXPECT_EQ("12.5", Text(field));

    Item(1, PBOX_EDIT, 22, "b");
    HWND second = Control("PBox_Edit", 22, "b", 40);
    HWND first = Open(field);
    SetWindowTextA(first, "lost");
    g_cmdEvent = CmdEvent();
    HWND next = Open(second);
    ASSERT_NE(nullptr, next);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(next, g_pboxEditWnd);
    EXPECT_EQ(1, g_pboxEditActive);
    EXPECT_EQ(0, g_cmdEvent.event);
    EXPECT_STREQ("12.5", item.label);
    SendMessageA(next, WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
}

// The in-place edit opens the IME for an item of calcKind 7 and closes it for any other kind.
TEST_F(ClassicEdits, ImeByCalcKind)
{
    struct {
        int calcKind;
        BOOL open;
    } cases[] = {{7, TRUE}, {1, FALSE}, {0, FALSE}, {7, TRUE}};
    g_sysParam.bDspNumDlgFg = 0;  // the calculator setting off: kind 1 opens the edit too
    int id = 24;
    for (const auto& c : cases) {
        ++id;
        PBoxItem& item = Item(id - 24, PBOX_EDIT, id, "x");
        item.calcKind = c.calcKind;
        HWND field = Control("PBox_Edit", id, "x", 10 + 26 * (id - 24));
        HIMC imc = ImmGetContext(field);
        ASSERT_NE(nullptr, imc);
        ImmSetOpenStatus(imc, !c.open);  // the thread's context, which the in-place edit shares
        ImmReleaseContext(field, imc);
        HWND edit = Open(field);
        ASSERT_NE(nullptr, edit) << c.calcKind;
        imc = ImmGetContext(edit);
        ASSERT_NE(nullptr, imc);
        EXPECT_EQ(c.open, ImmGetOpenStatus(imc)) << c.calcKind;
        ImmReleaseContext(edit, imc);
        SendMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0);
        Pump();
        EXPECT_FALSE(IsWindow(edit)) << c.calcKind;
    }
}

namespace {
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }
}  // namespace

// A right click in the in-place edit reverts once (one dismiss, one Esc event), closes the edit
// and shows the history of the field's key.
TEST_F(ClassicEdits, RightClickRevertsOnce)
{
    PBoxItem& item = Item(0, PBOX_EDIT, 23, "keep");
    std::strcpy(item.historyKey, "kvtest_rclick");
    AddInputHistory("3.5", "kvtest_rclick");
    HWND field = Control("PBox_Edit", 23, "keep");
    HWND edit = Open(field);
    ASSERT_NE(nullptr, edit);
    SetWindowTextA(edit, "typed");
    s_ownerGot.clear();
    g_cmdEvent = CmdEvent();
    UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseMenu);  // the history menu is modal
    SendMessageA(edit, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    KillTimer(nullptr, timer);
    Pump();
    EXPECT_EQ(std::vector<UINT>{CWM_POPUP_DISMISS}, s_ownerGot);
    EXPECT_EQ(static_cast<INT32>(PEV_EBOX_ESC), g_cmdEvent.event);
    EXPECT_STREQ("keep", item.label);
    EXPECT_FALSE(IsWindow(edit));
}

// "Qvex_Edit" tells its owner by WM_USER, then the dismiss message, and writes no event.
TEST_F(ClassicEdits, PlainEditTellsItsOwner)
{
    HWND plain = CreateWindowExA(0, "Qvex_Edit", "a", WS_CHILD | WS_VISIBLE, 10, 10, 100, 22, m_owner, nullptr,
                                 Instance(), nullptr);
    HWND edit = Open(plain);
    ASSERT_NE(nullptr, edit);
    SetWindowTextA(edit, "typed");
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    EXPECT_EQ("typed", Text(plain));
    ASSERT_EQ(2u, s_ownerGot.size());
    EXPECT_EQ(static_cast<UINT>(WM_USER), s_ownerGot[0]);
    EXPECT_EQ(CWM_POPUP_DISMISS, s_ownerGot[1]);
    EXPECT_EQ(0, g_cmdEvent.event);
}

// History picks: a 299-byte entry is cut to the label block at a character boundary; ids past
// the entries change nothing; commit and revert with no edit open keep the label.
TEST_F(ClassicEdits, HistoryPicksAreCut)
{
    PBoxItem& item = Item(0, PBOX_EDIT, 31, "keep");
    HWND field = Control("PBox_Edit", 31, "keep");
    ASSERT_EQ(kPBoxLabelMinSize, PBoxLabelSize(item.label));
    std::string saved(g_inputHistory[0], kInputHistoryTextSize);
    std::string entry = std::string(255, 'x') + "\x82\xa0" + std::string(42, 'y');  // 299 bytes
    std::memcpy(g_inputHistory[0], entry.c_str(), entry.size() + 1);
    for (int id : {1256, 1259}) {
        SendMessageA(field, WM_COMMAND, id, 0);
        EXPECT_STREQ("keep", item.label) << id;
        EXPECT_EQ(0, g_cmdEvent.event) << id;
    }
    SendMessageA(field, WM_COMMAND, 1236, 0);
    EXPECT_EQ(PEV_PBOX, g_cmdEvent.event);
    EXPECT_EQ(std::string(255, 'x'), item.label);  // the double-byte character does not fit whole
    std::memcpy(g_inputHistory[0], saved.data(), saved.size());

    // A text longer than the in-place edit takes is cut to the label block; commit and revert
    // with no edit open take that last text again, cut the same way.
    HWND edit = Open(field);
    ASSERT_NE(nullptr, edit);
    SetWindowTextA(edit, std::string(300, 'z').c_str());
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    EXPECT_EQ(std::string(256, 'z'), item.label);
    for (UINT msg : {CWM_EDIT_COMMIT, CWM_EDIT_REVERT}) {
        SendMessageA(field, msg, 0, 0);
        EXPECT_EQ(std::string(256, 'z'), item.label) << msg;
        EXPECT_EQ(std::string(256, 'z'), Text(field)) << msg;
    }
}

namespace {
std::vector<std::pair<UINT, WPARAM>> s_keys;
size_t s_key = 0;
void CALLBACK FeedCalculator(HWND, UINT, UINT_PTR, DWORD)
{
    HWND calc = GetDentakuWnd();
    if (calc && s_key < s_keys.size()) {
        PostMessageA(calc, s_keys[s_key].first, s_keys[s_key].second, 0);
        ++s_key;
    }
}
}  // namespace

// A numeric field (edit or combo text zone) runs the calculator and takes its result; a
// cancelled run changes nothing.
TEST_F(ClassicEdits, CalculatorRoad)
{
    RegisterDentaku(Instance());
    g_sysParam.bDspNumDlgFg = 1;
    struct Field {
        const char* cls;
        int type;
        INT32 kind;
    } fields[] = {{"PBox_Edit", PBOX_EDIT, PBOX_EVENT_EDIT}, {"PBox_Combo", PBOX_COMBO, PBOX_EVENT_COMBO}};
    struct {
        std::vector<std::pair<UINT, WPARAM>> keys;
        const char* text;
        bool reports;
    } cases[] = {
        {{{WM_KEYDOWN, VK_ESCAPE}}, "5", false},
        {{{WM_KEYDOWN, '7'}, {WM_KEYUP, '7'}, {WM_KEYDOWN, VK_RETURN}, {WM_KEYUP, VK_RETURN}}, "7", true},
    };
    int index = 0;
    for (const Field& f : fields) {
        PBoxItem& item = Item(index, f.type, 41 + index, "5");
        std::strcpy(item.editText, "5");
        item.calcKind = 1;
        HWND field = Control(f.cls, 41 + index, "5", 10 + 30 * index);
        ++index;
        for (const auto& c : cases) {
            s_keys = c.keys;
            s_key = 0;
            g_cmdEvent = CmdEvent();
            UINT_PTR timer = SetTimer(nullptr, 0, 30, FeedCalculator);
            SendMessageA(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            KillTimer(nullptr, timer);
            const std::string what = std::string(f.cls) + " " + c.text;
            EXPECT_STREQ(c.text, f.type == PBOX_EDIT ? item.label : item.editText) << what;
            EXPECT_EQ(c.text, Text(field)) << what;
            EXPECT_EQ(c.reports ? PEV_PBOX : 0, g_cmdEvent.event) << what;
            if (c.reports) {
                EXPECT_EQ(f.kind, g_cmdEvent.pboxKind) << what;
            }
            EXPECT_EQ(nullptr, GetDlgItem(field, kInPlaceEditId)) << what;
        }
    }
}

// The entries of a list label.
TEST(ClassicListEntries, Split)
{
    struct {
        const char* label;
        std::vector<std::string> entries;
    } cases[] = {
        {"A,B,C", {"A", "B", "C"}},
        {"ABC", {"ABC"}},
        {"\x83\x2C,B", {"\x83\x2C", "B"}},  // the trail byte is the comma code
        {"\n1\nA,B", {"A", "B"}},           // the mode prefix is no entry
        {"\n1", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.entries, ClassicListEntries(c.label)) << c.label;
    EXPECT_EQ(255u, ClassicListEntries(std::string(1000, 'z').c_str())[0].size());
}

// A list choice reports kind 4096 with the entry; the open list is registered for its keys; a
// list named for another kind of item stays unbound and never calls value2.
TEST_F(ClassicEdits, ListChoice)
{
    PBoxItem& item = Item(0, PBOX_LIST, 51, "A,B,C");
    HWND list = Control("PBox_List", 51, "");
    HWND inner = GetDlgItem(list, 1111);
    ASSERT_NE(nullptr, inner);
    EXPECT_EQ(inner, item.innerWnd);
    EXPECT_EQ(3, SendMessageA(inner, CB_GETCOUNT, 0, 0));
    SendMessageA(list, WM_COMMAND, MAKEWPARAM(1111, CBN_DROPDOWN), reinterpret_cast<LPARAM>(inner));
    EXPECT_EQ(inner, g_pboxComboListWnd);
    SendMessageA(list, WM_COMMAND, MAKEWPARAM(1111, CBN_CLOSEUP), reinterpret_cast<LPARAM>(inner));
    EXPECT_EQ(nullptr, g_pboxComboListWnd);
    SendMessageA(inner, CB_SETCURSEL, 1, 0);
    SendMessageA(list, WM_COMMAND, MAKEWPARAM(1111, CBN_SELCHANGE), reinterpret_cast<LPARAM>(inner));
    Pump();
    EXPECT_EQ(PEV_PBOX, g_cmdEvent.event);
    EXPECT_EQ(PBOX_EVENT_LIST, g_cmdEvent.pboxKind);
    EXPECT_EQ(1, g_cmdEvent.pboxValue);
    EXPECT_EQ(1, item.value);
    EXPECT_EQ(std::vector<UINT>{CWM_POPUP_DISMISS}, s_ownerGot);

    // A list closed by Esc after the mouse moved its selection (no choice reported) shows the
    // item's value again.
    g_cmdEvent = CmdEvent();
    SendMessageA(inner, CB_SETCURSEL, 2, 0);
    SendMessageA(list, WM_COMMAND, MAKEWPARAM(1111, CBN_SELENDCANCEL), reinterpret_cast<LPARAM>(inner));
    EXPECT_EQ(1, SendMessageA(inner, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(1, item.value);
    EXPECT_EQ(0, g_cmdEvent.event);

    PBoxItem& check = Item(1, PBOX_CHECK, 52, "x");
    check.value2 = 1;
    HWND wrong = Control("PBox_List", 52, "");
    DRAWITEMSTRUCT draw = {};
    draw.hwndItem = GetDlgItem(wrong, 1111);
    draw.hDC = GetDC(wrong);
    EXPECT_EQ(1, SendMessageA(wrong, WM_DRAWITEM, 1111, reinterpret_cast<LPARAM>(&draw)));
    ReleaseDC(wrong, draw.hDC);
    EXPECT_EQ(nullptr, check.innerWnd);
}

namespace {
BOOL CALLBACK CountDialog(HWND w, LPARAM count)
{
    char cls[16] = "";
    GetClassNameA(w, cls, sizeof cls);
    if (std::strcmp(cls, "#32770") == 0)
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int CountDropDowns()
{
    int n = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountDialog, reinterpret_cast<LPARAM>(&n));
    return n;
}

HWND OpenDropDown(HWND combo)
{
    SendMessageA(combo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(110, 5));
    return g_pboxDropListWnd ? GetParent(g_pboxDropListWnd) : nullptr;
}
}  // namespace

// The combo's in-place edit starts from editText; Enter reports kind 1048576, Esc restores.
TEST_F(ClassicEdits, ComboEdit)
{
    g_sysParam.bDspNumDlgFg = 0;
    PBoxItem& item = Item(0, PBOX_COMBO, 61, "100,200,300");
    std::strcpy(item.editText, "100");
    const INT32 guard = 0x5A5A5A5A;  // the field right after editText
    item.calcKind = guard;
    HWND combo = Control("PBox_Combo", 61, "100");
    HWND edit = Open(combo);
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ("100", Text(edit));
    EXPECT_EQ(edit, g_pboxEditWnd);
    SetWindowTextA(edit, "150");
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    EXPECT_EQ(PEV_PBOX, g_cmdEvent.event);
    EXPECT_EQ(PBOX_EVENT_COMBO, g_cmdEvent.pboxKind);
    EXPECT_EQ(61, g_cmdEvent.pboxId);
    EXPECT_STREQ("150", item.editText);
    EXPECT_EQ("150", Text(combo));
    EXPECT_FALSE(IsWindow(edit));

    g_cmdEvent = CmdEvent();
    edit = Open(combo);
    SetWindowTextA(edit, "999");
    SendMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    EXPECT_EQ(0, g_cmdEvent.event);
    EXPECT_STREQ("150", item.editText);
    EXPECT_EQ("150", Text(combo));

    // A 299-byte history entry is cut to the combo text.
    std::string saved(g_inputHistory[0], kInputHistoryTextSize);
    std::string entry(299, 'h');
    std::memcpy(g_inputHistory[0], entry.c_str(), entry.size() + 1);
    SendMessageA(combo, WM_COMMAND, 1236, 0);
    EXPECT_EQ(std::string(255, 'h'), item.editText);
    EXPECT_EQ(guard, item.calcKind);
    std::memcpy(g_inputHistory[0], saved.data(), saved.size());

    // A text set into the in-place edit past its limit, then commit and revert with no edit open.
    edit = Open(combo);
    ASSERT_NE(nullptr, edit);
    SetWindowTextA(edit, std::string(300, 'w').c_str());
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    EXPECT_EQ(std::string(255, 'w'), item.editText);
    for (UINT msg : {CWM_EDIT_COMMIT, CWM_EDIT_REVERT}) {
        SendMessageA(combo, msg, 0, 0);
        EXPECT_EQ(std::string(255, 'w'), item.editText) << msg;
    }
    EXPECT_EQ(guard, item.calcKind);
}

// The drop-down shows the suggestions, a pick takes one (cut when long), it opens upward near
// the screen bottom, and repeated openings leave no window behind.
TEST_F(ClassicEdits, ComboDropDown)
{
    std::string label = "100,200," + std::string(1000, 'q');
    PBoxItem& item = Item(0, PBOX_COMBO, 62, label.c_str());
    const INT32 guard = 0x5A5A5A5A;  // the field right after editText
    item.calcKind = guard;
    HWND combo = Control("PBox_Combo", 62, "");
    HWND drop = OpenDropDown(combo);
    ASSERT_NE(nullptr, drop);
    EXPECT_EQ(3, SendMessageA(g_pboxDropListWnd, LB_GETCOUNT, 0, 0));
    SendMessageA(g_pboxDropListWnd, LB_SETCURSEL, 1, 0);
    PostMessageA(drop, CWM_DROPDOWN_PICK, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindow(drop));
    EXPECT_EQ(nullptr, g_pboxDropListWnd);
    EXPECT_EQ(PEV_PBOX, g_cmdEvent.event);
    EXPECT_EQ(PBOX_EVENT_COMBO, g_cmdEvent.pboxKind);
    EXPECT_STREQ("200", item.editText);

    drop = OpenDropDown(combo);
    ASSERT_NE(nullptr, drop);
    SendMessageA(g_pboxDropListWnd, LB_SETCURSEL, 2, 0);
    PostMessageA(drop, CWM_DROPDOWN_PICK, 0, 0);
    Pump();
    EXPECT_EQ(std::string(255, 'q'), item.editText);
    EXPECT_EQ(guard, item.calcKind);

    const int before = CountDropDowns();
    for (int i = 0; i < 50; ++i) {
        drop = OpenDropDown(combo);
        ASSERT_NE(nullptr, drop) << i;
        PostMessageA(drop, CWM_DROPDOWN_CANCEL, 0, 0);
        Pump();
    }
    EXPECT_EQ(before, CountDropDowns());

    // Near the bottom of the screen it opens upward, 200 pixels above the control's bottom.
    const int screen = GetSystemMetrics(SM_CYSCREEN);
    SetWindowPos(m_owner, nullptr, 100, screen - 60, 600, 50, SWP_NOZORDER);
    SetWindowPos(combo, nullptr, 10, 10, 120, 22, SWP_NOZORDER);
    RECT rc;
    GetWindowRect(combo, &rc);
    drop = OpenDropDown(combo);
    ASSERT_NE(nullptr, drop);
    RECT dropRc;
    GetWindowRect(drop, &dropRc);
    EXPECT_EQ(rc.bottom - 200, dropRc.top);
    EXPECT_EQ(200, dropRc.bottom - dropRc.top);
    PostMessageA(drop, CWM_DROPDOWN_CANCEL, 0, 0);
    Pump();
}
