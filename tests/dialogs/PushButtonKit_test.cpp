/*
 * Tests the "PPush" button class registered by RegisterPushButtonClasses. A parent window records
 * every WM_COMMAND and CWM_BUTTON_HOVER it gets into g_sent and hosts one PPush child with id 100.
 * Each test sends mouse or key messages straight to the button, then checks g_sent and the press
 * state the button keeps in window long PPUSH_LONG_PRESS. g_sent is cleared after creation and
 * before each case, so the counts cover that step only.
 */
#include "common/TestCommon.h"

#include <vector>

#include "pbox/PushButtonKit.h"
#include "platform/Window.h"

namespace {

struct Sent {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Sent> g_sent;

// Records only WM_COMMAND and CWM_BUTTON_HOVER, in order of arrival, then leaves every message to
// DefWindowProcA.
LRESULT CALLBACK RecordingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND || msg == CWM_BUTTON_HOVER) g_sent.push_back({msg, wParam, lParam});
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

class PPushTest : public ::testing::Test {
protected:
    void SetUp() override {
        HINSTANCE instance = GetWindowModuleInstance();
        // Bitwise or of the two results: a first registration returning 1, or a class already
        // there from an earlier test, both give 1.
        ASSERT_EQ(1, RegisterPushButtonClasses(instance) | (GetClassInfoA(instance, "PPush", &m_wc) ? 1 : 0));
        WNDCLASSA wc = {};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = instance;
        wc.lpszClassName = "PPushTestParent";
        RegisterClassA(&wc);
        m_parent = CreateWindowA("PPushTestParent", "parent", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr,
                                 nullptr, instance, nullptr);
        // The HMENU argument is the control id, 100, which the button's commands carry in wParam.
        m_button = CreateWindowA("PPush", "Yes", WS_CHILD | WS_VISIBLE, 10, 10, 60, 30, m_parent,
                                 reinterpret_cast<HMENU>(100), instance, nullptr);
        ASSERT_NE(nullptr, m_button);
        g_sent.clear();
    }
    void TearDown() override { DestroyWindow(m_parent); }

    // Compares the whole wParam, so a command counts only when its low word is id and its high
    // word is 0.
    int Commands(WPARAM id) const {
        int n = 0;
        for (const Sent& s : g_sent) n += s.msg == WM_COMMAND && s.wParam == id;
        return n;
    }

    WNDCLASSA m_wc = {};
    HWND m_parent = nullptr;
    HWND m_button = nullptr;
};

}  // namespace

TEST_F(PPushTest, ClicksSendTheirIds) {
    struct Case {
        UINT down, up;
        WPARAM id;
    };
    // A right click is expected to send id 101, one above the control id.
    const Case cases[] = {{WM_LBUTTONDOWN, WM_LBUTTONUP, 100}, {WM_RBUTTONDOWN, WM_RBUTTONUP, 101}};
    for (const Case& c : cases) {
        g_sent.clear();
        SendMessageA(m_button, c.down, 0, MAKELPARAM(5, 5));
        SendMessageA(m_button, c.up, 0, MAKELPARAM(5, 5));
        EXPECT_EQ(1, Commands(c.id));
        EXPECT_EQ(0, GetWindowLongA(m_button, PPUSH_LONG_PRESS));
        ASSERT_FALSE(g_sent.empty());
        EXPECT_EQ(CWM_BUTTON_HOVER, g_sent.front().msg);  // the release ends the hover first
        EXPECT_EQ(1, g_sent.front().lParam);
    }
}

TEST_F(PPushTest, ReleaseOutsideSendsNoCommand) {
    SendMessageA(m_button, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    // Moving far outside the button turns the press into "pressed, cursor outside".
    SendMessageA(m_button, WM_MOUSEMOVE, 0, MAKELPARAM(1000, 1000));
    EXPECT_EQ(2, GetWindowLongA(m_button, PPUSH_LONG_PRESS));
    SendMessageA(m_button, WM_LBUTTONUP, 0, MAKELPARAM(1000, 1000));
    EXPECT_EQ(0, Commands(100));
    // The hover message is the only one recorded: a release outside sends no command.
    ASSERT_EQ(1u, g_sent.size());
    EXPECT_EQ(CWM_BUTTON_HOVER, g_sent[0].msg);
    EXPECT_EQ(1, g_sent[0].lParam);
}

TEST_F(PPushTest, SpaceBarPressesTheButton) {
    // The space key presses the button with no mouse message, setting state 1; the key release
    // then sends id 100.
    SendMessageA(m_button, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(1, GetWindowLongA(m_button, PPUSH_LONG_PRESS));
    SendMessageA(m_button, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(1, Commands(100));
}
