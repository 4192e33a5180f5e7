#include "common/TestCommon.h"

#include <cstring>
#include <memory>
#include <string>

#include "cmdhost/CmdHistory.h"
#include "cmdhost/HostInterface.h"
#include "core/SysParam.h"
#include "pbox/AppPanelButton.h"
#include "pbox/AppPanelComboBox.h"
#include "pbox/AppPanelComboList.h"
#include "pbox/AppPanelEditBox.h"
#include "pbox/AppPanelTextBox.h"
#include "pbox/ComboDropDown.h"
#include "core/StrUtil.h"
#include "pbox/PBoxClasses.h"
#include "pbox/PBoxDropList.h"
#include "pbox/PBoxFonts.h"
#include "pbox/RoundButtonFace.h"

// The item windows of a shown box, each made over its own item record inside a plain parent.

namespace {

class PanelItems : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 100, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, m_parent);
        g_cmdEvent = CmdEvent();
    }
    void TearDown() override
    {
        m_windows.clear();
        for (auto& record : m_records)
            FreePBoxLabel(record->label);
        DestroyWindow(m_parent);
        if (GetCapture())
            ReleaseCapture();
    }

    // An item record of the given type and label over (0, 0, cx, 20).
    PBoxItem& Record(int type, const char* label, int cx = 93, int id = 7)
    {
        m_records.emplace_back(std::make_unique<PBoxItem>());
        PBoxItem& item = *m_records.back();
        InitPBoxItem(item);
        item.type = type;
        item.id = id;
        item.label = AllocPBoxLabel(label);
        item.cx = cx;
        item.cy = 20;
        item.textColor = -1;
        item.backColor = -1;
        return item;
    }
    template <class T>
    T& Make(PBoxItem& item)
    {
        auto window = std::make_unique<T>(&g_cmdEvent, &item);
        T& ref = *window;
        EXPECT_NE(nullptr, ref.CreateItem(m_parent, 0, item.type == PBOX_COMBO ? item.editText : item.label));
        m_windows.push_back(std::move(window));
        return ref;
    }
    static void Down(HWND w, int x, int y = 5) { SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    static void Up(HWND w, int x, int y = 5) { SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }

    HWND m_parent = nullptr;
    std::vector<std::unique_ptr<PBoxItem>> m_records;
    std::vector<std::unique_ptr<CPanelItemBase>> m_windows;
};

}  // namespace

// A push reports when its press began on it, even when released outside; a release alone does
// not; a greyed push takes no capture and reports nothing.
TEST_F(PanelItems, PushReportsOnlyAPressThatBeganOnIt)
{
    struct {
        const char* what;
        bool press;
        int releaseX;
        int enabled;
        bool reports;
    } cases[] = {
        {"press and release", true, 10, 1, true},
        {"dragged out and released", true, 500, 1, true},
        {"release without a press", false, 10, 1, false},
        {"greyed", true, 10, 0, false},
    };
    for (const auto& c : cases) {
        PBoxItem& item = Record(PBOX_PUSH, "Go", 60, 40);
        item.enabled = c.enabled;
        CAppPanelButton& push = Make<CAppPanelButton>(item);
        g_cmdEvent = CmdEvent();
        if (c.press) {
            Down(push, 10);
            EXPECT_EQ(c.enabled ? push.m_hWnd : nullptr, GetCapture()) << c.what;
            EXPECT_EQ(c.enabled, push.GetState()) << c.what;
        }
        Up(push, c.releaseX);
        EXPECT_EQ(nullptr, GetCapture()) << c.what;
        EXPECT_EQ(0, push.GetState()) << c.what;
        EXPECT_EQ(c.reports ? static_cast<INT32>(PEV_PBOX) : 0, g_cmdEvent.event) << c.what;
        if (c.reports) {
            EXPECT_EQ(PBOX_EVENT_PUSH, g_cmdEvent.pboxKind);
            EXPECT_EQ(40, g_cmdEvent.pboxId);
        }
    }
}

// The first click on a check whose state is 0 reports 1; the docked window a popup copy is
// linked to follows.
TEST_F(PanelItems, CheckReportsItsNewStateAndTheLinkedCopyFollows)
{
    PBoxItem& docked = Record(PBOX_CHECK, "On");
    PBoxItem& copy = Record(PBOX_CHECK, "On");
    CAppPanelCheckButton& dockedWindow = Make<CAppPanelCheckButton>(docked);
    CAppPanelCheckButton& copyWindow = Make<CAppPanelCheckButton>(copy);
    copyWindow.Link(&dockedWindow);
    Down(copyWindow, 5);
    Up(copyWindow, 5);
    EXPECT_EQ(static_cast<INT32>(PEV_PBOX), g_cmdEvent.event);
    EXPECT_EQ(PBOX_EVENT_CHECK, g_cmdEvent.pboxKind);
    EXPECT_EQ(1, g_cmdEvent.pboxValue);
    EXPECT_EQ(1, copy.value2);
    EXPECT_EQ(1, docked.value2);
    Down(copyWindow, 5);
    EXPECT_EQ(0, g_cmdEvent.pboxValue);
    EXPECT_EQ(0, docked.value2);
}

// Options are hit where they are painted, at a pitch of the option width plus one; a click
// never selects an option that does not exist.
TEST_F(PanelItems, RadioHitsTheOptionUnderTheCursor)
{
    EXPECT_EQ(30, CAppPanelRadioButton::OptionWidth(93, 3));
    struct {
        int x;
        int option;
    } hits[] = {{0, 0}, {30, 0}, {31, 1}, {60, 1}, {61, 1}, {62, 2}, {92, 2}, {200, 2}, {-5, 0}};
    for (const auto& h : hits)
        EXPECT_EQ(h.option, CAppPanelRadioButton::OptionAt(h.x, 93, 3)) << h.x;
    EXPECT_EQ(0, CAppPanelRadioButton::OptionAt(50, 93, 1));
    EXPECT_EQ(0, CAppPanelRadioButton::OptionWidth(4, 3));
    EXPECT_EQ(2, CAppPanelRadioButton::OptionAt(3, 4, 3));  // narrower than 2 pixels per option

    PBoxItem& docked = Record(PBOX_RADIO, "左,中,右");
    PBoxItem& copy = Record(PBOX_RADIO, "左,中,右");
    CAppPanelRadioButton& dockedWindow = Make<CAppPanelRadioButton>(docked);
    CAppPanelRadioButton& copyWindow = Make<CAppPanelRadioButton>(copy);
    copyWindow.Link(&dockedWindow);
    EXPECT_EQ(3, copyWindow.OptionCount());
    Down(copyWindow, 80);
    Up(copyWindow, 80);
    EXPECT_EQ(PBOX_EVENT_RADIO, g_cmdEvent.pboxKind);
    EXPECT_EQ(2, g_cmdEvent.pboxValue);
    EXPECT_EQ(2, docked.value);

    // No captions, or too narrow for its options: painted and clicked without failing.
    CAppPanelRadioButton& empty = Make<CAppPanelRadioButton>(Record(PBOX_RADIO, ""));
    CAppPanelRadioButton& narrow = Make<CAppPanelRadioButton>(Record(PBOX_RADIO, "a,b,c", 4));
    for (CAppPanelRadioButton* w : {&empty, &narrow}) {
        RedrawWindow(*w, nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
        Down(*w, 3);
        Up(*w, 3);
    }
    EXPECT_EQ(0, empty.Item()->value);
}

// Caption font heights and colours of the faces and the text item.
TEST(PanelItemFaces, FontHeightsAndColours)
{
    EXPECT_EQ(12, FaceFontHeight(20));
    EXPECT_EQ(9, FaceFontHeight(11));
    EXPECT_EQ(11, FaceFontHeight(13));
    EXPECT_EQ(12, FaceFontHeight(26));
    EXPECT_EQ(14, FaceFontHeight(27));
    EXPECT_EQ(RGB(50, 50, 50), ItemTextColor(-1, RGB(50, 50, 50)));
    EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), ItemTextColor(-1, GetSysColor(COLOR_BTNTEXT)));
    EXPECT_EQ(RGB(0, 0, 0), ItemTextColor(0, RGB(1, 2, 3)));
    g_colorTable[5] = RGB(10, 20, 30);
    EXPECT_EQ(RGB(10, 20, 30), ItemTextColor(5, RGB(1, 2, 3)));
    EXPECT_EQ(RGB(0, 0, 0), ItemTextColor(100000, RGB(1, 2, 3)));
}

// The text item draws black text for colour 0 on the panel colour.
TEST_F(PanelItems, TextItemPaintsInItsColour)
{
    ASSERT_EQ(1, CreatePBoxFonts());
    PBoxItem& item = Record(PBOX_TEXT, "WWWWWWWW", 120);
    item.textColor = 0;
    CAppPanelTextBox& text = Make<CAppPanelTextBox>(item);
    UpdateWindow(text);
    HDC dc = GetDC(text);
    int dark = 0;
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 20; ++y)
            if (GetPixel(dc, x, y) == RGB(0, 0, 0))
                ++dark;
    ReleaseDC(text, dc);
    EXPECT_GT(dark, 10);
}

// The drop-down opens under the item, or above it near the screen bottom.
TEST(ComboDropDownPlace, NearTheScreenBottom)
{
    struct {
        int bottom;
        int top;
        int height;
    } cases[] = {{500, 500, 200}, {900, 900, 124}, {960, 760, 200}, {1023, 823, 200}};
    for (const auto& c : cases) {
        int top = 0, height = 0;
        PlaceDropDown(c.bottom, 1024, 70, 0, 200, top, height);
        EXPECT_EQ(c.top, top) << c.bottom;
        EXPECT_EQ(c.height, height) << c.bottom;
    }
    std::string label(300, 'x');
    label += ",長い";
    const std::vector<std::string> entries = SplitComboEntries(label.c_str());
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(255u, entries[0].size());
    EXPECT_EQ("長い", entries[1]);
}

// A combo item's drop-down is placed under the item and its list fills it; a pick commits.
TEST_F(PanelItems, ComboDropDownListFillsItsDialog)
{
    PBoxItem& item = Record(PBOX_COMBO, "10,20,30", 120, 4);
    CopyTextBounded(item.editText, "10");
    CAppPanelComboBox& combo = Make<CAppPanelComboBox>(item);
    Down(combo, 115);
    Up(combo, 115);
    HWND drop = combo.DropDown();
    ASSERT_NE(nullptr, drop);
    HWND list = GetDlgItem(drop, 5001);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(3, SendMessageA(list, LB_GETCOUNT, 0, 0));
    RECT client = {}, listRect = {};
    GetClientRect(drop, &client);
    GetWindowRect(list, &listRect);
    EXPECT_EQ(client.bottom, listRect.bottom - listRect.top);
    SendMessageA(list, LB_SETCURSEL, 2, 0);
    SendMessageA(drop, WM_USER + 10, 0, 0);  // the pick
    EXPECT_FALSE(IsWindow(drop)) << "the drop-down is destroyed, not left hidden";
    MSG msg;
    while (PeekMessageA(&msg, combo, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    EXPECT_EQ(PBOX_EVENT_COMBO, g_cmdEvent.pboxKind);
    EXPECT_STREQ("30", item.editText);
}

// A combo item that goes while its drop-down is open takes the drop-down with it, whether the
// item or the box holding it is destroyed; the drop-down of another item stays.
TEST_F(PanelItems, ComboDropDownGoesWithItsItem)
{
    for (bool wholeBox : {false, true}) {
        HWND box = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 60, m_parent, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, box);
        PBoxItem& item = Record(PBOX_COMBO, "10,20,30", 120, 4);
        auto combo = std::make_unique<CAppPanelComboBox>(&g_cmdEvent, &item);
        ASSERT_NE(nullptr, combo->CreateItem(box, 0, ""));
        Down(*combo, 115);
        HWND drop = combo->DropDown();
        ASSERT_NE(nullptr, drop) << wholeBox;
        ASSERT_NE(nullptr, g_pboxDropListWnd);
        DestroyWindow(wholeBox ? box : combo->m_hWnd);
        EXPECT_FALSE(IsWindow(drop)) << wholeBox;
        EXPECT_EQ(nullptr, g_pboxDropListWnd) << wholeBox;
        DestroyWindow(box);
    }
    PBoxItem& first = Record(PBOX_COMBO, "1,2", 120, 4);
    PBoxItem& second = Record(PBOX_COMBO, "3,4", 120, 5);
    CAppPanelComboBox& open = Make<CAppPanelComboBox>(first);
    CAppPanelComboBox& other = Make<CAppPanelComboBox>(second);
    Down(open, 115);
    HWND drop = open.DropDown();
    ASSERT_NE(nullptr, drop);
    DestroyWindow(other);
    EXPECT_TRUE(IsWindow(drop));
    EXPECT_EQ(GetDlgItem(drop, 5001), g_pboxDropListWnd);
    DestroyWindow(drop);
}

// List labels: entries after an optional mode line; bad labels give a safe result.
TEST(ComboListLabel, ModeAndEntries)
{
    auto p = CAppPanelComboList::ParseLabel("\n-1\nA,B");
    EXPECT_EQ(-1, p.mode);
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), p.entries);
    p = CAppPanelComboList::ParseLabel("\n5");
    EXPECT_TRUE(p.entries.empty());
    p = CAppPanelComboList::ParseLabel("A,B,C");
    EXPECT_EQ(0, p.mode);
    EXPECT_EQ(3u, p.entries.size());
    std::string big;
    while (big.size() < 4000)
        big += std::string(299, 'a') + "長,";
    big.resize(4095, 'b');
    p = CAppPanelComboList::ParseLabel(big.c_str());
    ASSERT_FALSE(p.entries.empty());
    for (const std::string& e : p.entries) {
        EXPECT_LE(e.size(), 255u);
        EXPECT_EQ(e.size(), SjisCut(e.c_str(), e.size(), 255));
    }
}

// A list closed by a choice of the entry it shows reports it again; an owner-drawn list whose
// module is gone draws the entry itself.
TEST_F(PanelItems, ListReportsAgainAndSurvivesAFreedModule)
{
    PBoxItem& item = Record(PBOX_LIST, "\n-1\nA,B,C", 80, 5);
    item.value = 1;
    CAppPanelComboList& list = Make<CAppPanelComboList>(item);
    HWND inner = list.Inner();
    ASSERT_TRUE(IsWindow(inner));
    const LRESULT width = SendMessageA(inner, CB_GETDROPPEDWIDTH, 0, 0);
    EXPECT_EQ(1, SendMessageA(inner, CB_GETCURSEL, 0, 0));
    for (int round = 0; round < 2; ++round) {
        g_cmdEvent = CmdEvent();
        for (WORD code : {CBN_SELENDOK, CBN_CLOSEUP})
            SendMessageA(list, WM_COMMAND, MAKEWPARAM(1111, code), reinterpret_cast<LPARAM>(inner));
        EXPECT_EQ(PBOX_EVENT_LIST, g_cmdEvent.pboxKind) << round;
        EXPECT_EQ(1, g_cmdEvent.pboxValue) << round;
    }
    EXPECT_EQ(width, SendMessageA(inner, CB_GETDROPPEDWIDTH, 0, 0)) << "mode -1 leaves the width";

    HMODULE module = LoadLibraryA("KvTestCmd.dll");
    ASSERT_NE(nullptr, module);
    void* routine = reinterpret_cast<void*>(GetProcAddress(module, "KvTestReset"));
    ASSERT_NE(nullptr, routine);
    EXPECT_TRUE(IsRoutineLoaded(routine));
    FreeLibrary(module);
    EXPECT_FALSE(IsRoutineLoaded(routine));
    PBoxItem& drawn = Record(PBOX_LIST, "A,B", 80, 6);
    drawn.value2 = reinterpret_cast<INT_PTR>(routine);
    CAppPanelComboList& owner = Make<CAppPanelComboList>(drawn);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_COMBOBOX;
    dis.hwndItem = owner.Inner();
    dis.itemID = 0;
    dis.hDC = GetDC(owner);
    dis.rcItem = {0, 0, 80, 14};
    EXPECT_EQ(1, SendMessageA(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis)));
    ReleaseDC(owner, dis.hDC);
}

// The open list's selection follows the mouse over its entries. Esc closes it keeping the
// item's value and field and reports nothing; Enter takes the entry under the mouse. Either
// way the list is no longer registered as open.
TEST_F(PanelItems, ListReportsOnlyAChoice)
{
    struct {
        WPARAM key;
        int value;
        bool reports;
    } cases[] = {{VK_ESCAPE, 1, false}, {VK_RETURN, 2, true}};
    for (const auto& c : cases) {
        PBoxItem& item = Record(PBOX_LIST, "A,B,C", 80, 5);
        item.value = 1;
        CAppPanelComboList& list = Make<CAppPanelComboList>(item);
        HWND inner = list.Inner();
        ASSERT_TRUE(IsWindow(inner));
        g_cmdEvent = CmdEvent();
        SendMessageA(inner, CB_SHOWDROPDOWN, TRUE, 0);
        EXPECT_EQ(inner, g_pboxComboListWnd) << c.key;
        COMBOBOXINFO info = {};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(inner, &info));
        RECT entry = {};
        SendMessageA(info.hwndList, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&entry));
        SendMessageA(info.hwndList, WM_MOUSEMOVE, 0, MAKELPARAM(entry.left + 5, entry.top + 3));
        ASSERT_EQ(2, SendMessageA(inner, CB_GETCURSEL, 0, 0)) << "the mouse moved the selection";
        SendMessageA(inner, WM_KEYDOWN, c.key, 0);
        EXPECT_FALSE(SendMessageA(inner, CB_GETDROPPEDSTATE, 0, 0)) << c.key;
        EXPECT_EQ(c.value, item.value) << c.key;
        EXPECT_EQ(c.value, SendMessageA(inner, CB_GETCURSEL, 0, 0)) << c.key;
        EXPECT_EQ(c.reports ? static_cast<INT32>(PEV_PBOX) : 0, g_cmdEvent.event) << c.key;
        if (c.reports) {
            EXPECT_EQ(PBOX_EVENT_LIST, g_cmdEvent.pboxKind);
            EXPECT_EQ(2, g_cmdEvent.pboxValue);
        }
        EXPECT_EQ(nullptr, g_pboxComboListWnd) << c.key;
    }
}

// A history pick takes its entry: id 1240 is entry 4.
TEST_F(PanelItems, HistoryPickTakesItsEntry)
{
    EXPECT_EQ(4, HistoryPickIndex(1240));
    EXPECT_EQ(-1, HistoryPickIndex(1235));
    EXPECT_EQ(23, HistoryPickIndex(1259));
    EXPECT_EQ(-1, HistoryPickIndex(1260));
    PBoxItem& item = Record(PBOX_EDIT, "", 80, 2);
    CAppPanelEditBox& edit = Make<CAppPanelEditBox>(item);
    for (int i = 0; i < 6; ++i)
        std::snprintf(g_inputHistory[i], kInputHistoryTextSize, "h%d", i);
    SendMessageA(edit, WM_COMMAND, 1240, 0);
    EXPECT_EQ(PBOX_EVENT_EDIT, g_cmdEvent.pboxKind);
    EXPECT_STREQ("h4", item.label);
}

// The in-place edit: Enter commits, Esc restores the text it started with and says so.
TEST_F(PanelItems, EditCommitsAndReverts)
{
    g_sysParam.bDspNumDlgFg = 1;
    PBoxItem& item = Record(PBOX_EDIT, "", 80, 2);
    CAppPanelEditBox& edit = Make<CAppPanelEditBox>(item);
    auto pump = [&] {
        MSG msg;
        for (int i = 0; i < 10; ++i)
            for (HWND w : {edit.InPlaceEdit(), edit.m_hWnd})
                while (w && PeekMessageA(&msg, w, 0, 0, PM_REMOVE))
                    DispatchMessageA(&msg);
    };
    Down(edit, 5);
    HWND inPlace = edit.InPlaceEdit();
    ASSERT_TRUE(IsWindow(inPlace));
    SetWindowTextA(inPlace, "12.5");
    SendMessageA(inPlace, WM_KEYDOWN, VK_RETURN, 0);
    pump();
    EXPECT_EQ(static_cast<INT32>(PEV_PBOX), g_cmdEvent.event);
    EXPECT_STREQ("12.5", item.label);
    EXPECT_FALSE(IsWindow(inPlace));
    Down(edit, 5);
    inPlace = edit.InPlaceEdit();
    ASSERT_TRUE(IsWindow(inPlace));
    SetWindowTextA(inPlace, "99");
    SendMessageA(inPlace, WM_KEYDOWN, VK_ESCAPE, 0);
    pump();
    EXPECT_EQ(static_cast<INT32>(PEV_EBOX_ESC), g_cmdEvent.event);
    EXPECT_EQ(2, g_cmdEvent.pboxId);
    EXPECT_STREQ("12.5", item.label);
}

// A combo's in-place edit starts from the item's own text (the docked item's for a popup copy),
// whatever another combo took last; Esc restores that text and reports nothing.
TEST_F(PanelItems, ComboEditStartsFromItsOwnText)
{
    PBoxItem& first = Record(PBOX_COMBO, "1,2", 120, 4);
    PBoxItem& second = Record(PBOX_COMBO, "1,2", 120, 5);
    CopyTextBounded(first.editText, "first");
    CopyTextBounded(second.editText, "second");
    CAppPanelComboBox& a = Make<CAppPanelComboBox>(first);
    CAppPanelComboBox& b = Make<CAppPanelComboBox>(second);
    auto pump = [](HWND item) {
        MSG msg;
        for (int i = 0; i < 10; ++i)
            for (HWND w : {GetDlgItem(item, 5000), item})
                while (w && PeekMessageA(&msg, w, 0, 0, PM_REMOVE))
                    DispatchMessageA(&msg);
    };
    Down(a, 5);
    HWND edit = GetDlgItem(a, 5000);
    ASSERT_TRUE(IsWindow(edit));
    char text[64] = "";
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ("first", text);
    SetWindowTextA(edit, "typed");
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    pump(a);
    EXPECT_STREQ("typed", first.editText);
    EXPECT_EQ(PBOX_EVENT_COMBO, g_cmdEvent.pboxKind);

    g_cmdEvent = CmdEvent();
    Down(b, 5);
    edit = GetDlgItem(b, 5000);
    ASSERT_TRUE(IsWindow(edit));
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ("second", text) << "not the text the other combo took";
    SetWindowTextA(edit, "dropped");
    SendMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    pump(b);
    EXPECT_STREQ("second", second.editText);
    EXPECT_EQ(0, g_cmdEvent.event);
}
