/*
 * Tests the status bar window through what callers send it: CWM_STATUS_TEXT for the prompt in pane
 * 0, the message in pane 1 and the typed number in pane 2, plus WM_COMMAND codes for append mode,
 * reading text, visibility, reset and toggling, and the save and restore messages. The bar belongs
 * to a frame shared by all tests, so SetUp returns it to a known state before each one. PaneText
 * reads a pane back through the get-text command and checks the bar writes nothing past
 * kStatusTextSize. PromptDisplayText is tested on its own as a static function, and the free input
 * readers are checked against the keys typed.
 */
#include "common/TestCommon.h"

#include <cstring>
#include <string>

#include "common/MainWindows.h"
#include "core/MsgText.h"
#include "core/SysParam.h"
#include "view/CadStatusBar.h"

namespace {

class StatusBarTest : public ::testing::Test {
protected:
    // The shared frame keeps whatever an earlier test left, so typed input is cleared, append is
    // turned off for panes 2 and 1, then message and prompt are cleared; append goes off before
    // the message clear, the same order MessagesAppendWithinTheBound uses to empty pane 1.
    void SetUp() override {
        m_frame = &testutil::SharedFrame();
        m_bar = m_frame->Bar();
        ASSERT_NE(m_bar, nullptr);
        // Later tests compare the free readers such as HasStatusBarInput with what is sent to
        // m_bar, so both must name one window.
        ASSERT_EQ(GetStatusBarWnd(), m_bar);
        Send(CWM_STATUS_TEXT, kStatusTyped, 0);
        Send(WM_COMMAND, MAKEWPARAM(kStatusCmdAppend, 2), 0);
        Send(WM_COMMAND, MAKEWPARAM(kStatusCmdAppend, 1), 0);
        Send(CWM_STATUS_TEXT, kStatusMessage, 0);
        Send(CWM_STATUS_TEXT, kStatusPrompt, 0);
    }

    LRESULT Send(UINT msg, WPARAM w, LPARAM l) { return SendMessageA(m_bar, msg, w, l); }
    void Type(const char* keys) {
        // Casting through unsigned char keeps bytes above 127 from turning into negative lParam
        // values.
        for (const char* p = keys; *p; ++p) Send(CWM_STATUS_TEXT, kStatusTyped, static_cast<unsigned char>(*p));
    }
    std::string PaneText(int pane) {
        // The 16 spare bytes are filled with 'G' as a guard, and the text is cut at the first NUL
        // within kStatusTextSize, so a reply without a terminator can't run on.
        char buffer[kStatusTextSize + 16];
        std::memset(buffer, 'G', sizeof buffer);
        Send(WM_COMMAND, MAKEWPARAM(kStatusCmdGetText, pane), reinterpret_cast<LPARAM>(buffer));
        // Nothing beyond the reader's kStatusTextSize bytes is touched.
        for (size_t i = kStatusTextSize; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 'G');
        return std::string(buffer, strnlen(buffer, kStatusTextSize));
    }

    testutil::StandInFrame* m_frame = nullptr;
    HWND m_bar = nullptr;
};

// A group with something inside it is cut from its '(' onwards, even with words after it ('a (x)
// b' gives 'a '); an empty last group or an unclosed '(' leaves the prompt whole, and double-byte
// text is cut the same way.
TEST(PromptDisplayText, TrailingGroupIsHidden) {
    struct Case {
        const char* prompt;
        const char* shown;
    } cases[] = {
        {"abc (X=10)", "abc "},
        {"a (x) b", "a "},
        {"a (x) ()", "a (x) ()"},
        {"(x)", ""},
        {"no group", "no group"},
        {"始点を指示 (長さ=100)", "始点を指示 "},
        {"open ( only", "open ( only"},
    };
    for (const Case& c : cases) EXPECT_EQ(CCadStatusBar::PromptDisplayText(c.prompt), c.shown) << c.prompt;
}

TEST(PromptDisplayText, LongPromptIsCutAtACharacter) {
    std::string prompt;
    for (int i = 0; i < 200; ++i) prompt += "点";  // 400 bytes of double-byte characters
    // The leading 'x' puts every double-byte character at an odd offset, so an odd shown length
    // proves the cut moved back to a character boundary rather than splitting one.
    prompt = "x" + prompt;                         // the cut falls inside a character
    std::string shown = CCadStatusBar::PromptDisplayText(prompt.c_str());
    EXPECT_LT(shown.size(), kPromptBufferSize);
    EXPECT_EQ(shown.size() % 2, 1u);  // "x" and whole characters only
    EXPECT_EQ(prompt.compare(0, shown.size(), shown), 0);
}

TEST_F(StatusBarTest, EmptyPromptShowsTheDefault) {
    const std::string def = GetMsgText(5000);
    // Showing '何か' first means the null prompt must replace visible text, not just leave the
    // default standing.
    Send(CWM_STATUS_TEXT, kStatusPrompt, reinterpret_cast<LPARAM>("何か"));
    Send(CWM_STATUS_TEXT, kStatusPrompt, 0);
    EXPECT_EQ(PaneText(0), def);
    Send(CWM_STATUS_TEXT, kStatusPrompt, reinterpret_cast<LPARAM>(""));
    EXPECT_EQ(PaneText(0), def);
}

TEST_F(StatusBarTest, OverlongPromptFromAModuleIsCut) {
    std::string prompt(5000, 'p');
    // A 5000-byte prompt is kept to one byte less than kPromptBufferSize.
    Send(CWM_STATUS_TEXT, kStatusPrompt, reinterpret_cast<LPARAM>(prompt.c_str()));
    EXPECT_EQ(PaneText(0), std::string(kPromptBufferSize - 1, 'p'));
}

TEST_F(StatusBarTest, TypedKeysBuildTheNumber) {
    struct Case {
        const char* keys;
        const char* shown;
    } cases[] = {
        {"12.5.", "12.5"},   // a second decimal point is refused
        {"12.5-", "-"},      // a minus sign starts a new number
        {"12.5-3", "-3"},
        {"-.5", "-.5"},
        {"007", "007"},
    };
    for (const Case& c : cases) {
        // lParam 0 clears the typed number before each row, so rows don't run into each other.
        Send(CWM_STATUS_TEXT, kStatusTyped, 0);
        Type(c.keys);
        EXPECT_EQ(PaneText(2), c.shown) << c.keys;
    }
}

TEST_F(StatusBarTest, AppendOffReplacesTheShownNumber) {
    // After '12', turning append off makes the next key '7' replace the number, and the key after
    // it, '8', appends again.
    Type("12");
    Send(WM_COMMAND, MAKEWPARAM(kStatusCmdAppend, 2), 0);
    Type("7");
    EXPECT_EQ(PaneText(2), "7");
    Type("8");
    EXPECT_EQ(PaneText(2), "78");
}

TEST_F(StatusBarTest, BackspaceRemovesTheLastByte) {
    Type("12.5");
    // Backspace turns '12.5' into '12.', and on an emptied pane it leaves the pane empty.
    Send(CWM_STATUS_TEXT, kStatusBackspace, 0);
    EXPECT_EQ(PaneText(2), "12.");
    Send(CWM_STATUS_TEXT, kStatusTyped, 0);
    Send(CWM_STATUS_TEXT, kStatusBackspace, 0);
    EXPECT_EQ(PaneText(2), "");
}

TEST_F(StatusBarTest, HeldDigitKeyStopsAtTheCap) {
    std::string keys(5000, '9');
    // Five thousand '9' keys stop at kTypedInputMax digits, and the pane still counts as holding
    // input.
    Type(keys.c_str());
    EXPECT_EQ(PaneText(2), std::string(kTypedInputMax, '9'));
    EXPECT_EQ(HasStatusBarInput(), 1);
}

// The long reader gives -1 for an empty pane and drops the fraction toward zero ('12.5' gives 12,
// '-0.25' gives 0); a lone '-' reads 0 yet counts as input.
TEST_F(StatusBarTest, TypedInputReadsAsNumbers) {
    struct Case {
        const char* keys;
        double asDouble;
        long asLong;
        int has;
    } cases[] = {
        {"", 0.0, -1, 0},
        {"-", 0.0, 0, 1},
        {"12.5", 12.5, 12, 1},
        {"-1", -1.0, -1, 1},  // only HasStatusBarInput tells it from an empty pane
        {"-0.25", -0.25, 0, 1},
    };
    for (const Case& c : cases) {
        Send(CWM_STATUS_TEXT, kStatusTyped, 0);
        Type(c.keys);
        EXPECT_DOUBLE_EQ(GetStatusBarInputDouble(), c.asDouble) << c.keys;
        EXPECT_EQ(GetStatusBarInputLong(), c.asLong) << c.keys;
        EXPECT_EQ(HasStatusBarInput(), c.has) << c.keys;
    }
}

TEST_F(StatusBarTest, MessagesAppendWithinTheBound) {
    Send(CWM_STATUS_TEXT, kStatusMessage, reinterpret_cast<LPARAM>("abc"));
    EXPECT_EQ(PaneText(1), "abc");
    // lParam 1 turns append on for pane 1, so 'def' joins 'abc'; twenty 300-byte chunks then
    // overflow and the pane keeps kStatusTextSize minus 1 bytes.
    Send(WM_COMMAND, MAKEWPARAM(kStatusCmdAppend, 1), 1);
    Send(CWM_STATUS_TEXT, kStatusMessage, reinterpret_cast<LPARAM>("def"));
    EXPECT_EQ(PaneText(1), "abcdef");
    std::string chunk(300, 'm');
    for (int i = 0; i < 20; ++i) Send(CWM_STATUS_TEXT, kStatusMessage, reinterpret_cast<LPARAM>(chunk.c_str()));
    EXPECT_EQ(PaneText(1).size(), kStatusTextSize - 1);
    Send(WM_COMMAND, MAKEWPARAM(kStatusCmdAppend, 1), 0);
    Send(CWM_STATUS_TEXT, kStatusMessage, 0);
    EXPECT_EQ(PaneText(1), "");
}

TEST_F(StatusBarTest, RestoreBringsBackPromptAndMessageOnly) {
    Send(CWM_STATUS_TEXT, kStatusPrompt, reinterpret_cast<LPARAM>("old prompt"));
    Send(CWM_STATUS_TEXT, kStatusMessage, reinterpret_cast<LPARAM>("old message"));
    Type("42");
    // The save covers prompt and message only: after restore the typed number still holds the '7'
    // typed after the save, appended to '42' to give '427'.
    Send(CWM_STATUS_SAVE, 0, 0);
    Send(CWM_STATUS_TEXT, kStatusPrompt, reinterpret_cast<LPARAM>("new prompt"));
    Send(CWM_STATUS_TEXT, kStatusMessage, reinterpret_cast<LPARAM>("new message"));
    Type("7");
    Send(CWM_STATUS_RESTORE, 0, 0);
    EXPECT_EQ(PaneText(0), "old prompt");
    EXPECT_EQ(PaneText(1), "old message");
    EXPECT_EQ(PaneText(2), "427");
}

TEST_F(StatusBarTest, PaneIndexOutsideTheBarDoesNothing) {
    char buffer[16] = "untouched";
    // Pane 3 for get-text and pane 7 for visibility lie outside the bar, and the buffer must stay
    // as it was.
    Send(WM_COMMAND, MAKEWPARAM(kStatusCmdGetText, 3), reinterpret_cast<LPARAM>(buffer));
    Send(WM_COMMAND, MAKEWPARAM(kStatusCmdVisible, 7), 0);
    EXPECT_STREQ(buffer, "untouched");
}

TEST_F(StatusBarTest, CommandResetClearsMessageAndPrompt) {
    Send(CWM_STATUS_TEXT, kStatusPrompt, reinterpret_cast<LPARAM>("prompt"));
    Send(CWM_STATUS_TEXT, kStatusMessage, reinterpret_cast<LPARAM>("message"));
    // Reset brings back message 5000 as the prompt and empties the message.
    Send(WM_COMMAND, kStatusCmdReset, 0);
    EXPECT_EQ(PaneText(0), GetMsgText(5000));
    EXPECT_EQ(PaneText(1), "");
}

TEST_F(StatusBarTest, LayoutFollowsTheFrameState) {
    HWND frame = m_frame->Frame();
    const CCadStatusBar& bar = m_frame->Bar();
    ShowWindow(frame, SW_SHOWNORMAL);
    // WM_SIZE is sent by hand after each show-state change so the bar lays itself out again.
    SendMessageA(m_bar, WM_SIZE, 0, 0);
    HWND grip = GetDlgItem(m_bar, 0xE801);
    ASSERT_NE(grip, nullptr);
    RECT client = {}, gripRect = {};
    GetClientRect(m_bar, &client);
    GetWindowRect(grip, &gripRect);
    EXPECT_TRUE(IsWindowVisible(grip));
    EXPECT_EQ(client.bottom, kStatusBarHeight);
    // Shown normally, pane 0 is the client width less 110 and 70 and less the grip's width;
    // maximized, the grip is hidden and the bar spans the frame's client width.
    EXPECT_EQ(bar.Pane(0).width, client.right - 110 - 70 - (gripRect.right - gripRect.left));

    ShowWindow(frame, SW_MAXIMIZE);
    SendMessageA(m_bar, WM_SIZE, 0, 0);
    GetClientRect(m_bar, &client);
    EXPECT_FALSE(IsWindowVisible(grip));
    EXPECT_EQ(bar.Pane(0).width, client.right - 110 - 70);
    RECT frameClient = {};
    GetClientRect(frame, &frameClient);
    EXPECT_EQ(client.right, frameClient.right);
    // The frame is shared with the other tests, so it is put back to its restored state.
    ShowWindow(frame, SW_RESTORE);
}

TEST_F(StatusBarTest, CtrlClickFlipsTheMessageSetting) {
    const int before = g_sysParam.MsgFg;
    // A plain click leaves MsgFg alone, while a Ctrl click flips it.
    SendMessageA(m_bar, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(g_sysParam.MsgFg, before);
    SendMessageA(m_bar, WM_LBUTTONDOWN, MK_CONTROL, MAKELPARAM(5, 5));
    EXPECT_NE(g_sysParam.MsgFg, before);
    MSG m;
    // The Ctrl click must have posted a WM_SIZE to the frame; removing it here keeps it from
    // reaching later tests.
    EXPECT_TRUE(PeekMessageA(&m, m_frame->Frame(), WM_SIZE, WM_SIZE, PM_REMOVE));
    SendMessageA(m_bar, WM_COMMAND, kStatusCmdToggleMsg, 0);
    // The toggle command flips it again, so a start of 0 ends at 0 and any other start ends at 1;
    // the saved value is then put back.
    EXPECT_EQ(g_sysParam.MsgFg, before == 0 ? 0 : 1);
    g_sysParam.MsgFg = before;
}

}  // namespace
