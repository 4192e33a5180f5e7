#include "common/TestCommon.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cmdhost/BasicOperation.h"
#include "cmdhost/CmdWait.h"
#include "cmdhost/HostInterface.h"
#include "common/MainWindows.h"
#include "core/CadSystem.h"
#include "core/MsgText.h"
#include "core/StrUtil.h"
#include "panels/MainAccelerator.h"
#include "view/CadStatusBar.h"
#include "view/KeyCursor.h"
#include "view/ViewFixture.h"
#include "view/ViewList.h"

namespace {

// The frame's router as far as these tests need it: the key table, and the
// basic operations for their ids; everything is recorded.
class BasicOperationTest : public viewtest::MdiFixture {
protected:
    void SetUp() override {
        viewtest::MdiFixture::SetUp();
        m_main = &testutil::SharedFrame();
        m_keys = std::make_unique<CMainAccelerator>();
        CMainAccelerator* keys = m_keys.get();
        HWND main = m_main->Frame();
        // The lambda captures the accelerator pointer and frame handle by value. They stay valid
        // because TearDown clears the handler before m_keys is destroyed. Only the key-table query
        // and the 3000 to 3999 range are answered; returning false leaves every other message to
        // the frame.
        m_main->handler = [keys, main](UINT msg, WPARAM w, LPARAM l, LRESULT& r) {
            if (msg == CWM_GET_KEY_TABLE) {
                r = reinterpret_cast<LRESULT>(keys);
                return true;
            }
            // LOWORD is taken because WM_COMMAND keeps the notification code in the high word. The
            // whole wParam is still passed on, so the router sees what an accelerator would send.
            if (msg == WM_COMMAND && LOWORD(w) >= 3000 && LOWORD(w) <= 3999) {
                r = RunPanelBasicFunction(main, w, l);
                return true;
            }
            return false;
        };
        // A typed character of 0 empties the status bar's typed text; every later Type call relies
        // on starting from that empty state.
        Typed(0);
        g_cmdEvent.event = 0;
        g_cmdEvent.mask = 0;
        g_dirSearchArmed = 0;
        g_keyDirSearch = 0;
        // The key-handler globals are reset so that a numeric entry or an armed search left by an
        // earlier test cannot change how the first key of this one is read.
        g_keyPending = KeyPending{0, ""};
    }
    void TearDown() override {
        m_main->handler = nullptr;
        // Two tests point the key-assign table at a local array that is gone by now. The table is
        // emptied so no later test reads through that pointer.
        g_keyAssignTable = {nullptr, 0};
        Typed(0);
        viewtest::MdiFixture::TearDown();
    }

    // Writes a key file with a [CustomKey] and a [SystemKey] section, each wrapped in BEGIN and
    // END with CRLF lines. Each entry is a quoted key name, a command id and VIRTKEY, for example
    // "VK_F5",3041,VIRTKEY. Load answers 0 when the file is read.
    void LoadKeys(const std::string& custom, const std::string& system) {
        std::string path = m_dir.File("keys.key");
        ASSERT_TRUE(testutil::WriteFileBytes(path, "[CustomKey]\r\nBEGIN\r\n" + custom + "END\r\n[SystemKey]\r\nBEGIN\r\n" +
                                                       system + "END\r\n"));
        ASSERT_EQ(m_keys->Load(path.c_str()), 0);
    }
    // Feeds one character into the status bar's typed-input field, the same field that
    // GetStatusBarInputLong and HasStatusBarInput read back.
    void Typed(int ch) { SendMessageA(GetStatusBarWnd(), CWM_STATUS_TEXT, kStatusTyped, ch); }
    void Type(const char* text) {
        // The unsigned char cast keeps bytes above 127 from becoming negative ints.
        for (const char* p = text; *p; ++p) Typed(static_cast<unsigned char>(*p));
    }
    // Calls the router directly, with the id as wParam and lParam 0, bypassing WM_COMMAND; it
    // returns the router's own answer.
    int Op(int id) { return RunPanelBasicFunction(m_main->Frame(), id, 0); }

    testutil::StandInFrame* m_main = nullptr;
    std::unique_ptr<CMainAccelerator> m_keys;
    testutil::TempDir m_dir;
};

// Ends a wait that no key reached, so that a failing test does not hang.
void CALLBACK EndWait(HWND, UINT, UINT_PTR, DWORD) { g_cmdEvent.event = PEV_END; }

TEST_F(BasicOperationTest, EscapeReachesTheWaitingCommand) {
    LoadKeys("\"VK_F5\",3041,VIRTKEY\r\n", "\"VK_ESCAPE\",3021,VIRTKEY\r\n");
    HWND main = m_main->Frame();
    // A prompt is set first so that the final check can show Esc replaced it with catalogue text
    // 5000.
    SendMessageA(GetStatusBarWnd(), CWM_STATUS_TEXT, kStatusPrompt, reinterpret_cast<LPARAM>("点を指示"));
    g_cmdEvent.mask = PEV_ESC | PEV_LDOWN;
    // The key is posted, not sent, so that it sits in the queue until ServeWaitEvent's message
    // loop picks it up under the Esc mask.
    PostMessageA(main, WM_KEYDOWN, VK_ESCAPE, 0);
    UINT_PTR guard = SetTimer(nullptr, 0, 3000, EndWait);
    CmdWaitRequest request = {};
    LRESULT result = ServeWaitEvent(main, 0, reinterpret_cast<LPARAM>(&request));
    KillTimer(nullptr, guard);
    EXPECT_EQ(result, 2);  // the wait's answer to Esc
    // Esc's id runs through the router, which brackets it with two CWM_CMD_STATE messages.
    EXPECT_EQ(m_main->Count(CWM_CMD_STATE), 2);
    char prompt[kStatusTextSize] = {};
    SendMessageA(GetStatusBarWnd(), WM_COMMAND, MAKEWPARAM(kStatusCmdGetText, 0), reinterpret_cast<LPARAM>(prompt));
    EXPECT_STREQ(prompt, GetMsgText(5000));
}

TEST_F(BasicOperationTest, AssignedKeysStartTheirCommands) {
    LoadKeys("\"VK_F12\",3018,VIRTKEY\r\n\"VK_F9\",5100,VIRTKEY\r\n\"Q\",3019,VIRTKEY\r\n",
             "\"VK_ESCAPE\",3021,VIRTKEY\r\n");
    HWND main = m_main->Frame();
    // F12 and Q reach the database redo and undo messages through ids 3018 and 3019, and -1 lets
    // Count accept any wParam. 5100 lies outside 3000 to 3999, so it stays a plain WM_COMMAND that
    // the handler does not take.
    struct Case {
        WPARAM key;
        UINT msg;
        int id;
    } cases[] = {{VK_F12, CWM_DB_REDO, -1}, {'Q', CWM_DB_UNDO, -1}, {VK_F9, WM_COMMAND, 5100}};
    for (const Case& c : cases) {
        m_main->Clear();
        MSG msg = {main, WM_KEYDOWN, c.key, 0};
        // PreTranslateKey answering 0 leaves the key to the accelerator table. TranslateAccel then
        // turns it into WM_COMMAND, and Pump delivers whatever the router posted.
        ASSERT_EQ(GetCadSystem().PreTranslateKey(main, &msg, m_keys.get()), 0);
        EXPECT_NE(GetCadSystem().TranslateAccel(main, m_keys->GetAccelTable(), &msg), 0);
        m_main->Pump();
        EXPECT_EQ(m_main->Count(c.msg, c.id), 1) << c.key;
    }
}

TEST_F(BasicOperationTest, HandledIdsStopAtTheRouter) {
    struct Case {
        int id;
        int result;
    } cases[] = {
        {3017, 1}, {3021, 1}, {3041, 1}, {3054, 1},
        {3001, 0},  // also the frame's own cursor refresh
        {3055, 0}, {3500, 0},
        {3406, 1},  // a tool-panel button
    };
    for (const Case& c : cases) {
        m_main->Clear();
        EXPECT_EQ(Op(c.id), c.result) << c.id;
        // Every id, handled or not, is bracketed by CWM_CMD_STATE, first with lParam 1 and then
        // with 0. The result says only whether the router kept the id (1) or passed it on (0).
        ASSERT_EQ(m_main->Count(CWM_CMD_STATE), 2) << c.id;
        EXPECT_EQ(m_main->Seen()[0].lParam, 1);
        EXPECT_EQ(m_main->Seen()[1].lParam, 0);
        // The armed directional search is cleared so that a case which sets it cannot change the
        // next case.
        g_dirSearchArmed = 0;
    }
}

TEST_F(BasicOperationTest, AttributeStepsWrap) {
    HWND view = NewWindow();
    ASSERT_NE(view, nullptr);
    PDBINFO* r = GetViewInfo(view);
    ASSERT_NE(r, nullptr);
    struct Case {
        int* field;
        int start;
        int id;
        int expected;
    } cases[] = {
        {&r->defColor, 256, 3023, 1},   {&r->defColor, 1, 3027, 256},   {&r->defColor, 5, 3023, 6},
        {&r->defLineType, 31, 3024, 0}, {&r->defLineType, 0, 3028, 31},
        {&r->defAttr[0], 15, 3025, 0},  {&r->defAttr[0], 0, 3029, 15},
    };
    // Colour steps through 1 to 256, line type through 0 to 31 and the first attribute through 0
    // to 15, and each wraps at both ends. For example, colour 256 stepped up gives 1, 1 stepped
    // down gives 256, and 5 stepped up gives 6.
    for (const Case& c : cases) {
        *c.field = c.start;
        Op(c.id);
        EXPECT_EQ(*c.field, c.expected) << c.id << " from " << c.start;
    }
}

TEST_F(BasicOperationTest, TypedValuesSetAttributes) {
    HWND view = NewWindow();
    PDBINFO* r = GetViewInfo(view);
    ASSERT_NE(r, nullptr);
    Op(3023);  // records the view for the text and layer values
    struct Case {
        const char* typed;
        int id;
        double TextDefaults::*field;
        double start;
        double expected;
    } cases[] = {
        {"2.5", 3045, &TextDefaults::widthRatio, 1.0, 2.5},
        {"0", 3045, &TextDefaults::widthRatio, 1.0, 1.0},   // an aspect ratio of 0 is refused
        {"11", 3045, &TextDefaults::widthRatio, 1.0, 1.0},  // and anything above 10
        {"3.5", 3036, &TextDefaults::height, 2.0, 3.5},
        {"-1", 3036, &TextDefaults::height, 2.0, 2.0},
        {"-0.5", 3044, &TextDefaults::spacing, 0.0, -0.5},
    };
    for (const Case& c : cases) {
        // Each case starts from its own value, so a refused entry shows as that start value
        // surviving the operation.
        r->text.*c.field = c.start;
        Typed(0);
        Type(c.typed);
        Op(c.id);
        const double got = r->text.*c.field;
        EXPECT_DOUBLE_EQ(got, c.expected) << c.id << " " << c.typed;
    }
    Typed(0);
    Type("300");
    // A colour of 300 gives 1, not 44: values above 256 do not wrap by 256.
    Op(3031);
    EXPECT_EQ(r->defColor, 1);  // above 256 wraps
    Typed(0);
    Type("12");
    Op(3031);
    EXPECT_EQ(r->defColor, 12);
    Typed(0);
    Op(3031);  // nothing typed: unchanged
    EXPECT_EQ(r->defColor, 12);
}

TEST_F(BasicOperationTest, ClosedRecordedViewIsNotUsed) {
    HWND first = NewWindow();
    ASSERT_NE(first, nullptr);
    Op(3023);  // records the first view
    // Closing the view's parent frame destroys the view, and Pump lets the close run to its end.
    SendMessageA(GetParent(first), WM_CLOSE, 0, 0);
    Pump();
    ASSERT_FALSE(IsWindow(first));
    HWND second = NewWindow();
    ASSERT_NE(second, nullptr);
    PDBINFO* r = GetViewInfo(second);
    r->text.widthRatio = 1.0;
    Typed(0);
    Type("4");
    Op(3045);  // the recorded view is gone: nothing
    double ratio = r->text.widthRatio;
    EXPECT_DOUBLE_EQ(ratio, 1.0);
    // The typed 4 survives 3041, 3038 and 3023. Once 3023 records the open view, 3045 applies it.
    Op(3041);  // a redraw goes to the open view
    Op(3038);
    Op(3023);
    Op(3045);
    ratio = r->text.widthRatio;
    EXPECT_DOUBLE_EQ(ratio, 4.0);
}

TEST_F(BasicOperationTest, KeyNamesWithAnEmptyTable) {
    // With no key-assign table, Esc is not handled and leaves no pending name.
    EXPECT_EQ(HandleAssignedKeyDown(m_main->Frame(), VK_ESCAPE, 0), 0);
    EXPECT_STREQ(g_keyPending.name, "");
    // Digits are numeric entry: kept, and shown in the prompt bar.
    HandleAssignedKeyChar(m_main->Frame(), '4', 0);
    HandleAssignedKeyChar(m_main->Frame(), '2', 0);
    EXPECT_EQ(g_keyPending.modifier, kKeyModNumeric);
    EXPECT_EQ(GetStatusBarInputLong(), 42);
    // A minus sign after 42 starts a new number instead of extending the old one, so the input
    // reads 0.
    HandleAssignedKeyChar(m_main->Frame(), '-', 0);
    EXPECT_EQ(GetStatusBarInputLong(), 0);  // a lone minus sign
    // An unassigned "=" arms the directional search of the next arrow key.
    HandleAssignedKeyChar(m_main->Frame(), '=', 0);
    EXPECT_EQ(g_keyDirSearch, 1);
    EXPECT_EQ(g_keyPending.modifier, 0);
    // The next character, even an unassigned letter, disarms the search.
    HandleAssignedKeyChar(m_main->Frame(), 'k', 0);
    EXPECT_EQ(g_keyDirSearch, 0);
    // A "." without typed input is a key name of its own.
    Typed(0);
    HandleAssignedKeyChar(m_main->Frame(), '.', 0);
    EXPECT_EQ(HasStatusBarInput(), 0);
}

TEST_F(BasicOperationTest, KeyTwinRunsTableEntries) {
    // Entries match on the bracketed name the handlers build: [F5] for VK_F5, and [Q] for the
    // character q. Modifier 0 means the key is pressed alone.
    KeyAssignEntry entries[] = {{0, 3054, "[F5]"}, {0, 3017, "[ESCAPE]"}, {0, 3018, "[Q]"}};
    g_keyAssignTable = {entries, 3};
    HWND main = m_main->Frame();
    EXPECT_EQ(HandleAssignedKeyDown(main, VK_F5, 0), 1);
    EXPECT_EQ(g_keyDirSearch, 1);  // 3054 answers 0, so the armed search survives
    Type("17");
    EXPECT_EQ(HandleAssignedKeyDown(main, VK_ESCAPE, 0), 1);
    EXPECT_EQ(HasStatusBarInput(), 0);  // 3017 clears the typed number in both twins
    EXPECT_EQ(g_keyDirSearch, 0);
    m_main->Clear();
    // The char handler matches lower-case q to [Q] and routes 3018, which posts CWM_DB_REDO; Pump
    // delivers it.
    HandleAssignedKeyChar(main, 'q', 0);
    m_main->Pump();
    EXPECT_EQ(m_main->Count(CWM_DB_REDO), 1);
}

TEST_F(BasicOperationTest, KeyNameStaysInItsBuffer) {
    // Numeric entry keeps the pending state; a long run of names must not overrun it.
    KeyAssignEntry entries[] = {{kKeyModNumeric, 3017, "[EXECUTE]"}};
    g_keyAssignTable = {entries, 1};
    // The pending name starts as [EXECUTE], and the numeric modifier keeps it pending, so each of
    // the five key downs adds to it. strnlen staying below kKeyNameSize shows the buffer still
    // ends inside its size.
    CopyTextBounded(g_keyPending.name, "[EXECUTE]");
    for (int i = 0; i < 5; ++i) HandleAssignedKeyDown(m_main->Frame(), VK_EXECUTE, 0);
    EXPECT_LT(strnlen(g_keyPending.name, kKeyNameSize), static_cast<size_t>(kKeyNameSize));
}

}  // namespace
