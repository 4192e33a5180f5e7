/*
 * Tests the calculator window through its window procedure, which is registered under a class of
 * the test's own. Each test opens the window over a disabled owner, presses keys by sending
 * WM_COMMAND, and reads back the display control 1000 and the confirmed result. A 50 ms thread
 * timer finds the visible dialog-class window of this thread, records its caption and text, and
 * answers it with IDOK. This keeps the message boxes the calculator opens from blocking a press.
 * s_seen points at the fixture's record only between SetUp and TearDown.
 */
#include <cstring>
#include <string>

#include "common/TestCommon.h"

#include "dialogs/Dentaku.h"
#include "inhouse/TqDentaku.h"

namespace {

const char kHostClass[] = "KvTqDentakuHost";

// A message box of this thread that the calculator opened, answered by a timer.
struct BoxSeen {
    std::string caption, text;
    int count = 0;
};
// Null outside a test, so a stray timer tick records nothing.
BoxSeen* s_seen = nullptr;

// Returns FALSE after the first visible dialog, so each tick answers one box. Other windows return
// TRUE to keep the enumeration going. The answer is posted rather than sent, so the box closes
// from its own message loop.
BOOL CALLBACK CloseBox(HWND w, LPARAM) {
    char cls[16] = {}, caption[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    if (lstrcmpA(cls, "#32770") != 0 || !IsWindowVisible(w)) return TRUE;
    GetWindowTextA(w, caption, sizeof caption);
    char text[256] = {};
    GetDlgItemTextA(w, 0xFFFF, text, sizeof text);
    if (s_seen) {
        s_seen->caption = caption;
        s_seen->text = text;
        ++s_seen->count;
    }
    PostMessageA(w, WM_COMMAND, IDOK, 0);
    return FALSE;
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), CloseBox, 0);
}

class TqDentakuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = TqDentakuWndProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kHostClass;
        RegisterClassA(&wc);
    }
    void SetUp() override {
        s_seen = &m_seen;
        // A thread timer with a callback is dispatched by whatever loop is pumping. The message
        // box's modal loop is that loop, which is how the box gets answered during Press.
        m_timer = SetTimer(nullptr, 0, 50, OnTimer);
        m_owner = CreateWindowExA(0, "static", "owner", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    }
    void TearDown() override {
        KillTimer(nullptr, m_timer);
        s_seen = nullptr;
        if (m_wnd && IsWindow(m_wnd)) DestroyWindow(m_wnd);
        DestroyWindow(m_owner);
        // Removes whatever was posted, including the WM_QUIT the calculator posts, so none of it
        // reaches the next test.
        Drain();
    }
    HWND Open(int kind, const char* title, char* result) {
        // The record is passed as the creation parameter and kept as a member so that it outlives
        // the call.
        m_record = {m_owner, kind, title, result};
        // The owner is disabled here, as an opener would do, so the tests can check that closing
        // enables it again.
        EnableWindow(m_owner, FALSE);
        m_wnd = CreateWindowExA(0, kHostClass, "", WS_POPUP | WS_CAPTION, 0, 0, 170, 235, nullptr, nullptr,
                                GetModuleHandleA(nullptr), &m_record);
        return m_wnd;
    }
    void Press(int command) { SendMessageA(m_wnd, WM_COMMAND, command, 0); }
    std::string Display() const {
        char text[64] = {};
        GetDlgItemTextA(m_wnd, 1000, text, sizeof text);
        return text;
    }
    // Delivers what is posted; true when the calculator posted its quit message.
    static bool Drain() {
        bool quit = false;
        MSG m;
        // WM_QUIT is noted and skipped, not returned on, so everything queued is still delivered.
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                quit = true;
                continue;
            }
            DispatchMessageA(&m);
        }
        return quit;
    }

    TqDentakuCreate m_record{};
    HWND m_owner = nullptr;
    HWND m_wnd = nullptr;
    UINT_PTR m_timer = 0;
    BoxSeen m_seen;
};

TEST_F(TqDentakuTest, KeysAreThePopupsWithTheirOwnObjects) {
    // Every key except the last must match the shared layout. The last entry is an empty one, with
    // caption, command and right all zero.
    for (int i = 0; i < kTqCalcKeyCount - 1; ++i) {
        const CDentakuButton& layout = DentakuKeyLayout(i);
        const CTqDentakuButton& key = g_tqCalcKeys[i];
        EXPECT_EQ(std::string(layout.caption), key.caption) << i;
        EXPECT_EQ(layout.command, key.command) << i;
        EXPECT_EQ(layout.left, key.left) << i;
        EXPECT_EQ(layout.bottom, key.bottom) << i;
        EXPECT_STREQ("ＭＳ ゴシック", key.GetFontName());
    }
    const CTqDentakuButton& last = g_tqCalcKeys[kTqCalcKeyCount - 1];
    EXPECT_EQ("", last.caption);
    EXPECT_EQ(0, last.command);
    EXPECT_EQ(0, last.right);
    CTqDentakuButton probe;
    // These results fit set and toggle each returning the state before the change: 0 → 1 → 0.
    EXPECT_EQ(0, probe.set(1));
    EXPECT_EQ(1, probe.toggle());
    EXPECT_EQ(0, probe.get());
}

TEST_F(TqDentakuTest, SameArithmeticAndSetCopiesTheDisplay) {
    char result[32];
    // Filling with 'x' means the copy must write its own terminator for STREQ to pass.
    std::memset(result, 'x', sizeof result);
    ASSERT_NE(nullptr, Open(1, "", result));
    char title[64] = {};
    GetWindowTextA(m_wnd, title, sizeof title);
    EXPECT_STREQ("数値入力", title);
    EXPECT_EQ("0", Display());
    for (int c : {2007, 2012, 2002, 2011}) Press(c);
    EXPECT_EQ("3.5", Display());
    EXPECT_EQ(0, GetTqDentakuResult());
    Press(2017);
    EXPECT_FALSE(IsWindow(m_wnd));
    EXPECT_STREQ("3.5", result);
    EXPECT_EQ(1, GetTqDentakuResult());
    EXPECT_TRUE(IsWindowEnabled(m_owner));
    EXPECT_TRUE(Drain()) << "the window posts its quit message";
}

TEST_F(TqDentakuTest, WithoutABufferItClosesConfirmedAndCopiesNothing) {
    ASSERT_NE(nullptr, Open(1, "長さ", nullptr));
    Press(2009);
    Press(2017);
    EXPECT_FALSE(IsWindow(m_wnd));
    EXPECT_EQ(1, GetTqDentakuResult());
    Drain();
    // A later run closed without "設定" is not confirmed.
    ASSERT_NE(nullptr, Open(1, "", nullptr));
    EXPECT_EQ(0, GetTqDentakuResult());
    SendMessageA(m_wnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(m_wnd));
    EXPECT_EQ(0, GetTqDentakuResult());
    EXPECT_TRUE(IsWindowEnabled(m_owner));
    Drain();
}

TEST_F(TqDentakuTest, FixedMessagesAndLongTitles) {
    // 20 two-byte characters make 40 bytes. A 31-byte cap would split the 16th character, so 30
    // bytes remain.
    const std::string longTitle = "寸法寸法寸法寸法寸法寸法寸法寸法寸法寸法";   // 40 bytes
    ASSERT_NE(nullptr, Open(3, longTitle.c_str(), nullptr));
    char title[64] = {};
    GetWindowTextA(m_wnd, title, sizeof title);
    EXPECT_EQ(30u, std::strlen(title)) << "cut to 31 bytes on a character";
    // 0 for a kind that wants a number above 0: the fixed text, captioned with the title.
    Press(2017);
    EXPECT_TRUE(IsWindow(m_wnd));
    EXPECT_EQ(1, m_seen.count);
    EXPECT_EQ("０より大きい数値を\n入力してください", m_seen.text);
    EXPECT_EQ(std::string(title), m_seen.caption);
    // Division by zero.
    for (int c : {2001, 2012, 2000, 2011}) Press(c);
    EXPECT_EQ(2, m_seen.count);
    EXPECT_EQ("割り算", m_seen.caption);
    EXPECT_EQ("０で割ることはできません", m_seen.text);
    DestroyWindow(m_wnd);
    Drain();

    ASSERT_NE(nullptr, Open(5, "", nullptr));
    for (int c : {2014, 2003, 2011}) Press(c);
    Press(2017);
    EXPECT_EQ("０以上の数値を\n入力してください", m_seen.text);
}

// -1 has its own grey. Numbers past the table on either side (20 and -7) fall back to black, the
// same as 0.
TEST(TqDentakuColors, SixteenColourTable) {
    struct Case {
        int number;
        COLORREF color;
    } cases[] = {{9, RGB(0, 0, 127)}, {20, RGB(0, 0, 0)}, {0, RGB(0, 0, 0)}, {-1, RGB(50, 50, 50)},
                 {1, RGB(0, 0, 255)}, {15, RGB(127, 127, 127)}, {-7, RGB(0, 0, 0)}};
    for (const Case& c : cases) EXPECT_EQ(c.color, TqDentakuTextColor(c.number)) << c.number;
}

}  // namespace
