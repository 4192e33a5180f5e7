#include "common/MainWindows.h"

#include <cstring>
#include <string>
#include <vector>

#include "cmdhost/CmdExecutor.h"
#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/MainFrame.h"
#include "core/SettingsFolders.h"
#include "core/SysParam.h"
#include "pbox/PBoxDisplay.h"
#include "pbox/PBoxTable.h"

// The parameter boxes as a command module uses them: every request goes as a host message to a
// real main frame, which hands it through the host interface to the box services.

namespace {

class PBoxMessages : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::strcpy(g_mainWndClassName, "KvPBoxFrame");
        g_cadSystemTestHooks.quietMessageBoxes = true;
        s_frame = new CMainFrame();
        RECT rc = {0, 0, 1000, 800};
        s_hWnd = s_frame->CreateEx(nullptr, &rc);
        MSG msg;
        // The frame lays out its panes (and so names the application panel) on its first message.
        while (s_hWnd && PeekMessageA(&msg, s_hWnd, CWM_RESTORE_LAYOUT, CWM_RESTORE_LAYOUT, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    static void TearDownTestSuite()
    {
        ClearAllPBoxes();
        if (IsWindow(s_hWnd))
            DestroyWindow(s_hWnd);
        delete s_frame;
        s_frame = nullptr;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        g_cadSystemTestHooks = CadSystemTestHooks();
        g_mainWndClassName[0] = '\0';
        // The destroyed frame was the main window: hand that place back to the shared stand-in
        // frame the other tests of this program talk to.
        testutil::SharedFrame().MakeMain();
    }
    void SetUp() override
    {
        ASSERT_NE(nullptr, s_hWnd);
        ClearAllPBoxes();
        g_runningCmdId = 0;
        g_cmdEvent = CmdEvent();
    }
    void TearDown() override { ClearAllPBoxes(); }

    static LRESULT Send(UINT msg, LPARAM lParam) { return SendMessageA(s_hWnd, msg, 0, lParam); }
    static LRESULT Send(UINT msg, PBoxRequest& req) { return Send(msg, reinterpret_cast<LPARAM>(&req)); }
    static int Open(const char* name = nullptr)
    {
        return static_cast<int>(Send(CWM_PBOX_OPEN, reinterpret_cast<LPARAM>(name)));
    }
    static PBoxRequest Add(int box, int id, const char* label, INT_PTR value = 0, int y = 0)
    {
        PBoxRequest req = {};
        req.addBox = box;
        req.addId = id;
        req.addLabel = reinterpret_cast<INT_PTR>(label);
        req.x = 2;
        req.y = y;
        req.cx = 80;
        req.cy = 20;
        req.addValue = value;
        return req;
    }
    static PBoxRequest Item(int box, int id, int flag = 0, INT_PTR value = 0, char* text = nullptr)
    {
        PBoxRequest req = {};
        req.box = box;
        req.id = id;
        req.flag = flag;
        req.pValue = value;
        req.text = text;
        return req;
    }
    static LRESULT Display(int box, int width, int height)
    {
        PBoxRequest req = {};
        req.addBox = box;
        req.addId = width;
        req.addLabel = height;
        return Send(CWM_PBOX_DISPLAY, req);
    }
    static std::string Label(int box, int id)
    {
        char text[5000] = "?";
        PBoxRequest req = Item(box, id, 0, 0, text);
        return Send(CWM_PBOX_GET_LABEL, req) ? std::string(text) : std::string("<none>");
    }
    static HWND Window(int box, int index)
    {
        CMsgWindow* window = g_pboxTable[box].itemWindows[index];
        return window ? window->m_hWnd : nullptr;
    }
    static void Click(HWND window, int x = 5, int y = 5)
    {
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    // Runs the messages posted to an item window and its in-place edit (and only those: the
    // frame's queue is left alone).
    static void Pump(HWND item)
    {
        MSG msg;
        for (int round = 0; round < 20; ++round) {
            bool any = false;
            for (HWND w : {GetDlgItem(item, 5000), item}) {
                while (w && PeekMessageA(&msg, w, 0, 0, PM_REMOVE)) {
                    DispatchMessageA(&msg);
                    any = true;
                }
            }
            if (!any)
                return;
        }
    }
    static CMainFrame* s_frame;
    static HWND s_hWnd;
};

CMainFrame* PBoxMessages::s_frame = nullptr;
HWND PBoxMessages::s_hWnd = nullptr;

// A module's drawing routine of an owner-drawn list.
void DrawNothing(DRAWITEMSTRUCT*) {}

// A text of n bytes that ends right before an unreadable page (no terminating zero).
class UnterminatedText {
public:
    explicit UnterminatedText(size_t n)
    {
        m_base = static_cast<char*>(VirtualAlloc(nullptr, 2 * kPage, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old = 0;
        VirtualProtect(m_base + kPage, kPage, PAGE_NOACCESS, &old);
        std::memset(m_base, 'A', kPage);
        m_text = m_base + kPage - n;
    }
    ~UnterminatedText() { VirtualFree(m_base, 0, MEM_RELEASE); }
    char* Text() const { return m_text; }

private:
    static constexpr size_t kPage = 4096;
    char* m_base = nullptr;
    char* m_text = nullptr;
};

}  // namespace

// Boxes 1 to 4 are handed out, never box 0; a box takes fifty items of every kind and refuses
// the fifty-first without change; labels, values and enables are read back and a closed box
// is handed out again.
TEST_F(PBoxMessages, OpensFillsReadsEnablesAndClosesBoxesOfFiftyItems)
{
    EXPECT_EQ(1, Open("A"));
    EXPECT_EQ(2, Open(nullptr));
    EXPECT_EQ(3, Open("C"));
    EXPECT_EQ(4, Open("D"));
    EXPECT_EQ(0, Open("E"));

    const UINT adds[] = {CWM_PBOX_ADD_PUSH, CWM_PBOX_ADD_RADIO, CWM_PBOX_ADD_CHECK, CWM_PBOX_ADD_LIST,
                         CWM_PBOX_ADD_EDIT, CWM_PBOX_ADD_TEXT, CWM_PBOX_ADD_COMBO, CWM_PBOX_ADD_LIST_ITEM};
    const int types[] = {PBOX_PUSH, PBOX_RADIO, PBOX_CHECK, PBOX_LIST, PBOX_EDIT, PBOX_TEXT, PBOX_COMBO, PBOX_LIST};
    const char* combo = "first";
    std::vector<std::string> labels;
    for (int i = 0; i < kPBoxItemCount; ++i) {
        labels.push_back("item" + std::to_string(i));
        const int kind = i % 8;
        PBoxRequest req = Add(3, 100 + i, labels.back().c_str(), kind == 6 ? reinterpret_cast<INT_PTR>(combo) : 2);
        ASSERT_EQ(1, Send(adds[kind], req)) << i;
    }
    PBoxRequest extra = Add(3, 999, "extra");
    EXPECT_EQ(0, Send(CWM_PBOX_ADD_PUSH, extra));
    EXPECT_EQ("<none>", Label(3, 999));
    for (int i = 0; i < kPBoxItemCount; ++i) {
        EXPECT_EQ(types[i % 8], g_pboxTable[3].items[i].type) << i;
        EXPECT_EQ(labels[i], Label(3, 100 + i));
    }
    char text[256] = "";
    PBoxRequest edit = Item(3, 106, 0, 0, text);
    EXPECT_EQ(1, Send(CWM_PBOX_GET_EDIT_TEXT, edit));
    EXPECT_STREQ("first", text);

    // Values: a set of CWM_PBOX_VALUE carries the value itself, the other two its address.
    int five = 5, out = -1;
    PBoxRequest v = Item(3, 101, 1, 5);
    EXPECT_EQ(1, Send(CWM_PBOX_VALUE, v));
    v = Item(3, 101, 0, reinterpret_cast<INT_PTR>(&out));
    EXPECT_EQ(1, Send(CWM_PBOX_VALUE, v));
    EXPECT_EQ(5, out);
    v = Item(3, 102, 1, reinterpret_cast<INT_PTR>(&five));
    EXPECT_EQ(1, Send(CWM_PBOX_VALUE2, v));
    v = Item(3, 102, 0, reinterpret_cast<INT_PTR>(&out));
    EXPECT_EQ(1, Send(CWM_PBOX_VALUE2, v));
    EXPECT_EQ(5, out);
    v = Item(3, 103, 1, reinterpret_cast<INT_PTR>(&five));
    EXPECT_EQ(1, Send(CWM_PBOX_COMBO_SEL, v));
    EXPECT_EQ(5, g_pboxTable[3].items[3].value);
    v = Item(3, 777, 0, reinterpret_cast<INT_PTR>(&out));
    EXPECT_EQ(0, Send(CWM_PBOX_VALUE, v));
    v = Item(7, 101, 0, reinterpret_cast<INT_PTR>(&out));
    EXPECT_EQ(0, Send(CWM_PBOX_VALUE, v));

    PBoxRequest en = Item(3, 100, 0);
    EXPECT_EQ(1, Send(CWM_PBOX_ENABLE, en));
    EXPECT_EQ(0, g_pboxTable[3].items[0].enabled);
    en.flag = 1;
    EXPECT_EQ(1, Send(CWM_PBOX_ENABLE, en));
    EXPECT_EQ(1, g_pboxTable[3].items[0].enabled);

    EXPECT_EQ(1, Send(CWM_PBOX_CLOSE, 3));
    EXPECT_EQ(0, Send(CWM_PBOX_CLOSE, 5));
    EXPECT_EQ(0, Send(CWM_PBOX_CLOSE, -1));
    // Closed but not reopened: the items stay; a new open starts empty.
    EXPECT_EQ("item0", Label(3, 100));
    EXPECT_EQ(3, Open("again"));
    EXPECT_EQ("<none>", Label(3, 100));
    EXPECT_EQ(nullptr, g_pboxTable[3].items[0].label);
}

// The cases of the message table, each on a fresh box.
TEST_F(PBoxMessages, MessagesAnswerAsTheTableSays)
{
    const int box = Open("T");
    ASSERT_EQ(1, box);
    PBoxRequest push = Add(box, 10, "P");
    ASSERT_EQ(1, Send(CWM_PBOX_ADD_PUSH, push));
    PBoxRequest edit = Add(box, 11, "E");
    ASSERT_EQ(1, Send(CWM_PBOX_ADD_EDIT, edit));
    PBoxItem& item = g_pboxTable[box].items[0];

    struct ColorCase {
        int text, back, wantText, wantBack;
    } colors[] = {{258, -7, -1, -1}, {257, 257, 257, 257}, {0, 256, 0, 256}, {-1, 1, -1, 1}};
    for (const ColorCase& c : colors) {
        PBoxRequest req = Item(box, 10, c.text);
        req.aux = c.back;
        EXPECT_EQ(1, Send(CWM_PBOX_SET_COLORS, req));
        EXPECT_EQ(c.wantText, item.textColor) << c.text;
        EXPECT_EQ(c.wantBack, item.backColor) << c.back;
    }

    // The calculator data: box -100 asks for the setting whatever else the record holds.
    for (int setting : {0, 1}) {
        g_sysParam.bDspNumDlgFg = setting;
        PBoxRequest req = Item(-100, 12345, 1);
        EXPECT_EQ(setting, Send(CWM_PBOX_ITEM_DATA, req));
    }
    char title[] = "Length";
    PBoxRequest calc = Item(box, 11, 1, 0, title);
    calc.aux = 3;
    EXPECT_EQ(1, Send(CWM_PBOX_ITEM_DATA, calc));
    calc.flag = 0;
    EXPECT_EQ(3, Send(CWM_PBOX_ITEM_DATA, calc));
    EXPECT_STREQ("Length", g_pboxTable[box].items[1].calcParam);
    calc.id = 99;
    EXPECT_EQ(-1, Send(CWM_PBOX_ITEM_DATA, calc));
    calc.flag = 1;
    EXPECT_EQ(0, Send(CWM_PBOX_ITEM_DATA, calc));
    calc.box = 9;
    EXPECT_EQ(0, Send(CWM_PBOX_ITEM_DATA, calc));

    // List mode prefix.
    PBoxRequest plain = Add(box, 20, "A,B");
    ASSERT_EQ(1, Send(CWM_PBOX_ADD_LIST, plain));
    EXPECT_EQ("A,B", Label(box, 20));
    PBoxRequest moded = Add(box, 21, "A,B", 1);
    moded.aux = 1;
    ASSERT_EQ(1, Send(CWM_PBOX_ADD_LIST, moded));
    EXPECT_EQ("\n1\nA,B", Label(box, 21));
    EXPECT_EQ(1, g_pboxTable[box].items[3].value);

    // The owner-drawn list keeps the whole drawing routine of a 64-bit module.
    PBoxRequest drawn = Add(box, 22, "X");
    drawn.aux = reinterpret_cast<INT_PTR>(&DrawNothing);
    ASSERT_EQ(1, Send(CWM_PBOX_ADD_LIST_ITEM, drawn));
    EXPECT_EQ(drawn.aux, g_pboxTable[box].items[4].value2);

    // Label blocks: at least 257 bytes, or the label's length plus one.
    EXPECT_EQ(kPBoxLabelMinSize, PBoxLabelSize(item.label));
    const std::string longLabel(300, 'L');
    PBoxRequest big = Add(box, 23, longLabel.c_str());
    ASSERT_EQ(1, Send(CWM_PBOX_ADD_TEXT, big));
    EXPECT_EQ(301u, PBoxLabelSize(g_pboxTable[box].items[5].label));

    EXPECT_EQ(1, Send(CWM_PBOX_NOOP1, 0));
    EXPECT_EQ(1, Send(CWM_PBOX_NOOP2, 0));
}

// Texts from a module never run past their fields: labels, keys, edit texts and titles are cut
// at a character boundary; a label too long to add, a box name too long, or a text that
// cannot be read are refused or cut without touching anything else.
TEST_F(PBoxMessages, OverLongTextsAreCutOrRefused)
{
    EXPECT_EQ(1, Open(std::string(100, 'N').c_str()));
    EXPECT_EQ(std::string(63, 'N'), g_pboxBoxName);
    const int box = 1;
    const std::string combo(300, 'c');
    PBoxRequest add = Add(box, 1, "short", reinterpret_cast<INT_PTR>(combo.c_str()));
    ASSERT_EQ(1, Send(CWM_PBOX_ADD_COMBO, add));
    EXPECT_EQ(std::string(255, 'c'), g_pboxTable[box].items[0].editText);
    PBoxItem& item = g_pboxTable[box].items[0];
    char* const block = item.label;

    // A double-byte character across the end of the field is left out whole.
    std::string dbcs(255, 'x');
    dbcs += "漢字";  // two double-byte characters from byte 255
    struct Case {
        const char* what;
        UINT msg;
        std::string text;
        int flag;
        std::string (*read)(PBoxItem&);
        std::string want;
    } cases[] = {
        {"label", CWM_PBOX_SET_LABEL, std::string(400, 'a'), 0, [](PBoxItem& i) { return std::string(i.label); },
         std::string(256, 'a')},
        {"label dbcs", CWM_PBOX_SET_LABEL, dbcs, 0, [](PBoxItem& i) { return std::string(i.label); },
         std::string(255, 'x')},
        {"history key", CWM_PBOX_SET_HISTORY_KEY, std::string(100, 'h'), 0,
         [](PBoxItem& i) { return std::string(i.historyKey); }, std::string(63, 'h')},
        {"history key cut", CWM_PBOX_SET_HISTORY_KEY, std::string(100, 'k'), 1,
         [](PBoxItem& i) { return std::string(i.historyKey); }, std::string(63, 'k')},
        {"edit text", CWM_PBOX_SET_EDIT_WINDOW, std::string(300, 'e'), 0,
         [](PBoxItem& i) { return std::string(i.editText); }, std::string(255, 'e')},
        {"calculator title", CWM_PBOX_ITEM_DATA, std::string(100, 't'), 1,
         [](PBoxItem& i) { return std::string(i.calcParam); }, std::string(63, 't')},
    };
    for (Case& c : cases) {
        PBoxRequest req = Item(box, 1, c.flag, 0, &c.text[0]);
        EXPECT_EQ(1, Send(c.msg, req)) << c.what;
        EXPECT_EQ(c.want, c.read(item)) << c.what;
    }
    EXPECT_EQ(block, item.label);  // the label block was written in place, never grown
    EXPECT_EQ(kPBoxLabelMinSize, PBoxLabelSize(item.label));

    // A text without its zero before unreadable memory: cut where a field ends, refused as a
    // new label.
    UnterminatedText raw(300);
    PBoxRequest set = Item(box, 1, 0, 0, raw.Text());
    EXPECT_EQ(1, Send(CWM_PBOX_SET_LABEL, set));
    EXPECT_EQ(std::string(256, 'A'), item.label);
    EXPECT_EQ(1, Send(CWM_PBOX_SET_HISTORY_KEY, set));
    EXPECT_EQ(std::string(63, 'A'), item.historyKey);
    PBoxRequest addRaw = Add(box, 2, raw.Text());
    EXPECT_EQ(0, Send(CWM_PBOX_ADD_PUSH, addRaw));
    const std::string huge(kPBoxLabelMaxLength + 1, 'H');
    PBoxRequest addHuge = Add(box, 3, huge.c_str());
    EXPECT_EQ(0, Send(CWM_PBOX_ADD_EDIT, addHuge));
    EXPECT_EQ(PBOX_FREE, g_pboxTable[box].items[1].type);

    // Unreadable texts and out buffers are refused.
    PBoxRequest bad = Item(box, 1, 0, 0, reinterpret_cast<char*>(0x10));
    EXPECT_EQ(0, Send(CWM_PBOX_SET_LABEL, bad));
    EXPECT_EQ(0, Send(CWM_PBOX_GET_LABEL, bad));
    EXPECT_EQ(0, Send(CWM_PBOX_SET_EDIT_WINDOW, bad));
    EXPECT_EQ(std::string(256, 'A'), item.label);
}

// After a module fault the executor's clean-up closes every box: opened, docked and floating
// boxes are free again, the docked box and the ENTER button are forgotten, the item windows
// are gone, and four boxes can be opened again.
TEST_F(PBoxMessages, BoxesAreFreeAgainAfterFaultCleanUp)
{
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(1, Open("docked"));
        ASSERT_EQ(2, Open("floating"));
        ASSERT_EQ(3, Open("opened"));
        ASSERT_EQ(4, Open("opened"));
        PBoxRequest ok = Add(1, 7, "OK");
        ASSERT_EQ(1, Send(CWM_PBOX_ADD_PUSH, ok));
        PBoxRequest other = Add(2, 8, "Go");
        ASSERT_EQ(1, Send(CWM_PBOX_ADD_PUSH, other));
        ASSERT_EQ(1, Display(1, 200, 40));
        ASSERT_EQ(1, Display(2, 200, 120));
        EXPECT_EQ(1, g_pboxDockedBox);
        EXPECT_EQ(1, g_pboxHasEnter);
        EXPECT_EQ(7, g_pboxEnterId);
        // Made the first time, the shown form alone keeps box 2 in use; shown again it is also claimed.
        EXPECT_EQ(round == 0 ? 0 : 1, g_pboxTable[2].hostWord);
        EXPECT_TRUE(g_pboxTable[2].floatDlg.IsWindowVisible());
        HWND docked = Window(1, 0);
        HWND floating = Window(2, 0);
        ASSERT_TRUE(IsWindow(docked));
        ASSERT_TRUE(IsWindow(floating));
        EXPECT_EQ(0, Open("none left"));

        EXPECT_EQ(1, ClearAllPBoxes());
        for (int n = 0; n < kPBoxCount; ++n) {
            EXPECT_EQ(0, g_pboxTable[n].hostWord) << n;
            EXPECT_EQ(1, g_pboxTable[n].IsFree()) << n;
        }
        EXPECT_EQ(-1, g_pboxDockedBox);
        EXPECT_EQ(0, g_pboxHasEnter);
        EXPECT_FALSE(IsWindow(docked));
        EXPECT_FALSE(IsWindow(floating));
    }
}

// The right-click popup works on a copy of the docked box in a slot of its own: a module's
// fourth box is never written by setters on another box, and the copy follows the docked box
// only while the popup shows it. Dismissing the popup leaves box 4 and the labels alone.
TEST_F(PBoxMessages, PopupCopyHasItsOwnSlotAndMirrorsOnlyWhileShown)
{
    for (int n = 1; n <= 4; ++n)
        ASSERT_EQ(n, Open("B"));
    for (int n : {1, 2, 4}) {
        PBoxRequest radio = Add(n, 30, "x,y,z", 3);
        ASSERT_EQ(1, Send(CWM_PBOX_ADD_RADIO, radio));
    }
    PBoxItem& docked = g_pboxTable[1].items[0];
    PBoxItem& fourth = g_pboxTable[4].items[0];
    ASSERT_EQ(1, Display(1, 200, 40));

    PBoxRequest set = Item(1, 30, 1, 2);
    EXPECT_EQ(1, Send(CWM_PBOX_VALUE, set));
    PBoxRequest en = Item(1, 30, 0);
    EXPECT_EQ(1, Send(CWM_PBOX_ENABLE, en));
    EXPECT_EQ(2, docked.value);
    EXPECT_EQ(0, fourth.value);
    EXPECT_EQ(1, fourth.enabled);

    // The popup shows the docked box: its copy is built and follows the docked box.
    HWND popup = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0, 300, 200, s_hWnd, nullptr,
                                 nullptr, nullptr);
    ASSERT_EQ(1, BuildPBoxItems(popup, nullptr, 1));
    PBox* copy = GetPBox(GetPopupPBoxIndex());
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(&g_pboxTable[4], copy);
    EXPECT_EQ(docked.label, copy->items[0].label);
    HWND copyWindow = copy->itemWindows[0] ? copy->itemWindows[0]->m_hWnd : nullptr;
    EXPECT_TRUE(IsWindow(copyWindow));
    set.pValue = 1;
    EXPECT_EQ(1, Send(CWM_PBOX_VALUE, set));
    EXPECT_EQ(1, copy->items[0].value);
    PBoxRequest colors = Item(1, 30, 5);
    colors.aux = 6;
    EXPECT_EQ(1, Send(CWM_PBOX_SET_COLORS, colors));
    EXPECT_EQ(5, copy->items[0].textColor);
    // Another box's setter does not reach the copy.
    PBoxRequest otherSet = Item(2, 30, 1, 0);
    EXPECT_EQ(1, Send(CWM_PBOX_VALUE, otherSet));
    EXPECT_EQ(1, copy->items[0].value);
    EXPECT_EQ(0, fourth.value);

    // Dismissed: the copy's windows go, box 4 and the docked box keep items and labels.
    char* const label = docked.label;
    EXPECT_EQ(1, ClosePopupPBox());
    EXPECT_FALSE(IsWindow(copyWindow));
    EXPECT_EQ(-1, GetPopupPBoxSource());
    EXPECT_EQ(PBOX_RADIO, fourth.type);
    EXPECT_EQ("x,y,z", Label(4, 30));
    EXPECT_EQ(label, docked.label);
    EXPECT_EQ("x,y,z", Label(1, 30));
    set.pValue = 0;
    EXPECT_EQ(1, Send(CWM_PBOX_VALUE, set));
    EXPECT_EQ(0, docked.value);
    EXPECT_EQ(1, copy->items[0].value);  // no longer mirrored

    // Closing the docked box while the popup shows its copy takes the copy with it.
    ASSERT_EQ(1, BuildPBoxItems(popup, nullptr, 1));
    copyWindow = copy->itemWindows[0] ? copy->itemWindows[0]->m_hWnd : nullptr;
    EXPECT_TRUE(IsWindow(copyWindow));
    EXPECT_EQ(1, Send(CWM_PBOX_CLOSE, 1));
    EXPECT_EQ(-1, GetPopupPBoxSource());
    EXPECT_FALSE(IsWindow(copyWindow));
    EXPECT_EQ(0, BuildPBoxItems(popup, nullptr, 1));  // no box is docked now
    DestroyWindow(popup);
}

// Colours of push, radio and check items come from "bottoncolor.ini": the running command's
// section (with the box name for the element selection box), else the box name's section;
// a missing or damaged file, or a value that is no colour number, keeps the defaults.
TEST_F(PBoxMessages, ColoursComeFromTheButtonColourFile)
{
    const std::string ini = GetUserLocalAppDataDir(true) + "\\Data\\Ini\\bottoncolor.ini";
    CreateDirectoryA((GetUserLocalAppDataDir(true) + "\\Data").c_str(), nullptr);
    CreateDirectoryA((GetUserLocalAppDataDir(true) + "\\Data\\Ini").c_str(), nullptr);
    const std::string saved = testutil::ReadFileBytes(ini);
    const std::string good =
        "[5123]\r\nGo_TextColor=3\r\nGo_BakColor=4\r\nHalf_TextColor=9\r\n"
        "[5123_SELECT ELEM]\r\nGo_TextColor=11\r\nGo_BakColor=12\r\n"
        "[Box]\r\nGo_TextColor=21\r\nGo_BakColor=22\r\nHalf_TextColor=23\r\nHalf_BakColor=24\r\n"
        "Bad_TextColor=red\r\nBad_BakColor=300\r\nOdd_TextColor= 7 // comment\r\nOdd_BakColor=-3\r\n";
    struct Case {
        const char* what;
        const char* file;  // null: no file
        int cmd;
        const char* boxName;
        const char* label;
        int text, back;
    } cases[] = {
        {"command section", good.c_str(), 5123, "Box", "Go", 3, 4},
        {"selection box", good.c_str(), 5123, "SELECT ELEM", "Go", 11, 12},
        {"box section when a key is missing", good.c_str(), 5123, "Box", "Half", 23, 24},
        {"box section for another command", good.c_str(), 6000, "Box", "Go", 21, 22},
        {"no section", good.c_str(), 6000, "Other", "Go", -1, -1},
        {"damaged values", good.c_str(), 6000, "Box", "Bad", -1, -1},
        {"number with a tail, negative number", good.c_str(), 6000, "Box", "Odd", 7, -1},
        {"no file", nullptr, 5123, "Box", "Go", -1, -1},
        {"damaged file", "\x01\xff\xfe[[5123\r\n=\x7fGo_TextColor\r\n\xfe\xfe", 5123, "Box", "Go", -1, -1},
        {"truncated file", "[5123]\r\nGo_TextColor=3\r\nGo_BakCol", 5123, "Box", "Go", -1, -1},
    };
    for (const Case& c : cases) {
        DeleteFileA(ini.c_str());
        if (c.file) {
            ASSERT_TRUE(testutil::WriteFileBytes(ini, c.file)) << ini;
        }
        g_runningCmdId = c.cmd;
        const int box = Open(c.boxName);
        ASSERT_NE(0, box) << c.what;
        for (UINT msg : {CWM_PBOX_ADD_PUSH, CWM_PBOX_ADD_RADIO, CWM_PBOX_ADD_CHECK}) {
            PBoxRequest req = Add(box, static_cast<int>(msg), c.label);
            ASSERT_EQ(1, Send(msg, req));
        }
        PBoxRequest edit = Add(box, 1, c.label);
        ASSERT_EQ(1, Send(CWM_PBOX_ADD_EDIT, edit));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(c.text, g_pboxTable[box].items[i].textColor) << c.what << " item " << i;
            EXPECT_EQ(c.back, g_pboxTable[box].items[i].backColor) << c.what << " item " << i;
        }
        EXPECT_EQ(-1, g_pboxTable[box].items[3].textColor) << c.what << ": edit items take no colours";
        ClearAllPBoxes();
    }
    DeleteFileA(ini.c_str());
    if (!saved.empty())
        testutil::WriteFileBytes(ini, saved);
    g_runningCmdId = 0;
}

// A shown box's items are seen and used: a push, a check, a list pick and an edit's Enter and
// Esc raise the box event with the item's id, kind and value; setters show in the windows.
TEST_F(PBoxMessages, ShownItemsRaiseTheBoxEvent)
{
    const int box = Open("Use");
    ASSERT_EQ(1, box);
    PBoxRequest adds[] = {Add(box, 40, "Push", 0, 0), Add(box, 41, "Check", 0, 22), Add(box, 42, "a,b,c", 0, 44),
                          Add(box, 43, "12.5", 0, 66)};
    ASSERT_EQ(1, Send(CWM_PBOX_ADD_PUSH, adds[0]));
    ASSERT_EQ(1, Send(CWM_PBOX_ADD_CHECK, adds[1]));
    ASSERT_EQ(1, Send(CWM_PBOX_ADD_LIST, adds[2]));
    ASSERT_EQ(1, Send(CWM_PBOX_ADD_EDIT, adds[3]));
    ASSERT_EQ(1, Display(box, 200, 79));
    EXPECT_EQ(box, g_pboxDockedBox);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(GetCadSystem().m_hWndAppPanel), g_pboxTable[box].hostWord);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(IsWindow(Window(box, i))) << i;

    Click(Window(box, 0));
    EXPECT_EQ(static_cast<INT32>(PEV_PBOX), g_cmdEvent.event);
    EXPECT_EQ(PBOX_EVENT_PUSH, g_cmdEvent.pboxKind);
    EXPECT_EQ(40, g_cmdEvent.pboxId);

    Click(Window(box, 1));
    EXPECT_EQ(PBOX_EVENT_CHECK, g_cmdEvent.pboxKind);
    EXPECT_EQ(41, g_cmdEvent.pboxId);
    EXPECT_EQ(1, g_cmdEvent.pboxValue);
    EXPECT_EQ(1, g_pboxTable[box].items[1].value2);

    HWND list = g_pboxTable[box].items[2].innerWnd;
    ASSERT_TRUE(IsWindow(list));
    EXPECT_EQ(Window(box, 2), GetParent(list));
    EXPECT_EQ(3, SendMessageA(list, CB_GETCOUNT, 0, 0));
    SendMessageA(list, CB_SETCURSEL, 2, 0);
    for (WORD code : {CBN_SELENDOK, CBN_CLOSEUP})
        SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), code), reinterpret_cast<LPARAM>(list));
    EXPECT_EQ(PBOX_EVENT_LIST, g_cmdEvent.pboxKind);
    EXPECT_EQ(2, g_cmdEvent.pboxValue);
    EXPECT_EQ(2, g_pboxTable[box].items[2].value);

    HWND editItem = Window(box, 3);
    Click(editItem);
    HWND edit = GetDlgItem(editItem, 5000);
    ASSERT_TRUE(IsWindow(edit));
    SetWindowTextA(edit, "30");
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    Pump(editItem);
    EXPECT_EQ(static_cast<INT32>(PEV_PBOX), g_cmdEvent.event);
    EXPECT_EQ(PBOX_EVENT_EDIT, g_cmdEvent.pboxKind);
    EXPECT_EQ(43, g_cmdEvent.pboxId);
    EXPECT_EQ("30", Label(box, 43));
    EXPECT_FALSE(IsWindow(edit));
    Click(editItem);
    edit = GetDlgItem(editItem, 5000);
    ASSERT_TRUE(IsWindow(edit));
    SetWindowTextA(edit, "99");
    SendMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    Pump(editItem);
    EXPECT_EQ(static_cast<INT32>(PEV_EBOX_ESC), g_cmdEvent.event);
    char text[16] = "";
    GetWindowTextA(editItem, text, sizeof text);
    EXPECT_STREQ("30", text);

    // Setters reach the windows: a new caption, a greyed item, a selection.
    char caption[] = "Again";
    PBoxRequest label = Item(box, 40, 0, 0, caption);
    EXPECT_EQ(1, Send(CWM_PBOX_SET_LABEL, label));
    GetWindowTextA(Window(box, 0), text, sizeof text);
    EXPECT_STREQ("Again", text);
    PBoxRequest off = Item(box, 40, 0);
    EXPECT_EQ(1, Send(CWM_PBOX_ENABLE, off));
    EXPECT_EQ(0, g_pboxTable[box].items[0].enabled);
    g_cmdEvent = CmdEvent();
    Click(Window(box, 0));  // a greyed push reports nothing
    EXPECT_EQ(0, g_cmdEvent.event);
    int one = 1;
    PBoxRequest sel = Item(box, 42, 1, reinterpret_cast<INT_PTR>(&one));
    EXPECT_EQ(1, Send(CWM_PBOX_COMBO_SEL, sel));
    EXPECT_EQ(1, SendMessageA(list, CB_GETCURSEL, 0, 0));

    // Closing destroys the windows and frees the box.
    EXPECT_EQ(1, Send(CWM_PBOX_CLOSE, box));
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(-1, g_pboxDockedBox);
    EXPECT_EQ(1, g_pboxTable[box].IsFree());
}

// Heights up to 79 dock, others float with a dialog |h| - 13 high; a floating box shown again
// keeps its items where they were; a bad box number shows nothing.
TEST_F(PBoxMessages, HeightChoosesTheFormAndItemsStayInPlace)
{
    HWND panel = GetCadSystem().m_hWndAppPanel;
    ASSERT_TRUE(IsWindow(panel));
    struct {
        int height;
        bool floating;
        int dialogHeight;
    } cases[] = {{79, false, 0}, {80, true, 67}, {-200, true, 187}};
    for (const auto& c : cases) {
        const int box = Open("Height");
        ASSERT_GT(box, 0);
        PBoxRequest push = Add(box, 1, "Go", 0, 30);
        ASSERT_EQ(1, Send(CWM_PBOX_ADD_PUSH, push));
        ASSERT_EQ(1, Display(box, 300, c.height));
        HWND item = Window(box, 0);
        ASSERT_TRUE(IsWindow(item)) << c.height;
        EXPECT_EQ(c.floating ? g_pboxTable[box].floatDlg.m_hWnd : panel, GetParent(item)) << c.height;
        if (c.floating) {
            RECT rc = {};
            GetWindowRect(g_pboxTable[box].floatDlg.m_hWnd, &rc);
            EXPECT_EQ(313, rc.right - rc.left);
            EXPECT_EQ(c.dialogHeight, rc.bottom - rc.top);
            char cls[16] = "";
            GetClassNameA(g_pboxTable[box].floatDlg.m_hWnd, cls, sizeof cls);
            EXPECT_STREQ("#32770", cls);
            for (int again = 0; again < 2; ++again) {
                RECT ir;
                GetWindowRect(Window(box, 0), &ir);
                POINT at = {ir.left, ir.top};
                ScreenToClient(g_pboxTable[box].floatDlg.m_hWnd, &at);
                EXPECT_EQ(15, at.y) << "shown " << again + 1 << " times";
                EXPECT_EQ(30, g_pboxTable[box].items[0].y) << "the record keeps its place";
                ASSERT_EQ(1, Display(box, 300, c.height));
            }
        } else {
            EXPECT_EQ(box, g_pboxDockedBox);
        }
        ClearAllPBoxes();
    }
    EXPECT_EQ(0, Display(7, 300, 40));
    EXPECT_EQ(0, Display(-1, 300, 200));
}

// The ENTER button is a push labelled exactly "OK", "完了" or "Ok"; the last one built wins.
TEST_F(PBoxMessages, EnterButtonIsRecognised)
{
    struct {
        std::vector<const char*> labels;
        int enterId;  // 0: none
    } cases[] = {
        {{"OK"}, 1}, {{"完了"}, 1}, {{"Ok"}, 1}, {{"ok"}, 0}, {{"OK "}, 0}, {{"OK", "完了"}, 2}, {{"完了", "ok"}, 1},
    };
    for (const auto& c : cases) {
        const int box = Open("Enter");
        ASSERT_GT(box, 0);
        for (size_t i = 0; i < c.labels.size(); ++i) {
            PBoxRequest push = Add(box, static_cast<int>(i + 1), c.labels[i], 0, static_cast<int>(i) * 22);
            ASSERT_EQ(1, Send(CWM_PBOX_ADD_PUSH, push));
        }
        g_pboxHasEnter = 0;
        g_pboxEnterId = 0;
        ASSERT_EQ(1, Display(box, 200, 40));
        EXPECT_EQ(c.enterId != 0, g_pboxHasEnter != 0) << c.labels.back();
        EXPECT_EQ(c.enterId, g_pboxEnterId) << c.labels.back();
        ClearAllPBoxes();
    }
}

// In a floating box only the end-command menu ends the command: a push with the menu's id 1000
// reports like any push. Docking into a closed pane "作図メニュー" shows the pane again.
TEST_F(PBoxMessages, FloatingMenuIdAndClosedPane)
{
    const int box = Open("Menu");
    ASSERT_GT(box, 0);
    PBoxRequest push = Add(box, 1000, "Go", 0, 20);
    ASSERT_EQ(1, Send(CWM_PBOX_ADD_PUSH, push));
    ASSERT_EQ(1, Display(box, 200, 120));
    Click(Window(box, 0));
    EXPECT_EQ(static_cast<INT32>(PEV_PBOX), g_cmdEvent.event);
    EXPECT_EQ(1000, g_cmdEvent.pboxId);
    SendMessageA(g_pboxTable[box].floatDlg.m_hWnd, WM_COMMAND, 1000, 0);  // the menu entry
    EXPECT_EQ(static_cast<INT32>(PEV_END), g_cmdEvent.event);
    ClearAllPBoxes();

    HWND pane = GetParent(GetCadSystem().m_hWndAppPanel);
    SendMessageA(s_hWnd, WM_COMMAND, kIdPaneApp, 0);  // the user closes the pane
    if (GetWindowLongA(pane, GWL_STYLE) & WS_VISIBLE)
        SendMessageA(s_hWnd, WM_COMMAND, kIdPaneApp, 0);
    ASSERT_FALSE(GetWindowLongA(pane, GWL_STYLE) & WS_VISIBLE);
    const int docked = Open("Dock");
    PBoxRequest go = Add(docked, 1, "Go");
    ASSERT_EQ(1, Send(CWM_PBOX_ADD_PUSH, go));
    ASSERT_EQ(1, Display(docked, 200, 40));
    EXPECT_TRUE(GetWindowLongA(pane, GWL_STYLE) & WS_VISIBLE);
}
