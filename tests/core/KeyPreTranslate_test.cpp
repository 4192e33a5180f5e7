/*
 * Tests how the CAD system pre-translates keys. Each test builds a MSG aimed at the shared frame
 * or at a child window and passes it to PreTranslateKey. It then checks the result: 1 when the key
 * is taken, 0 when it is passed on, and -1 for keys sent to a registered drop list. It also checks
 * the typed text the status bar holds. The frame is shared by all tests, so the fixture resets the
 * typed input and the window and arming globals before and after each test.
 */
#include "common/TestCommon.h"

#include <string>

#include "cmdhost/BasicOperation.h"
#include "common/MainWindows.h"
#include "core/CadSystem.h"
#include "panels/MainAccelerator.h"
#include "pbox/PBoxDropList.h"
#include "pbox/PBoxEdit.h"
#include "view/CadStatusBar.h"

namespace {

class KeyPreTranslateTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame = &testutil::SharedFrame();
        m_main = m_frame->Frame();
        ClearInput();
        g_dirSearchArmed = 0;
    }
    // Clears the globals a test may have pointed at child windows it then destroys, so later tests
    // never see those handles.
    void TearDown() override {
        g_pboxDropListWnd = nullptr;
        g_pboxComboListWnd = nullptr;
        g_pboxEditWnd = nullptr;
        g_dirSearchArmed = 0;
        ClearInput();
    }
    // A zero text pointer with kStatusTyped empties the typed field that digits collect into.
    void ClearInput() { SendMessageA(GetStatusBarWnd(), CWM_STATUS_TEXT, kStatusTyped, 0); }
    // The buffer starts zeroed, so an empty field reads back as "".
    std::string Typed() {
        char buffer[kStatusTextSize] = {};
        SendMessageA(GetStatusBarWnd(), WM_COMMAND, MAKEWPARAM(kStatusCmdGetText, 2), reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }
    // The MSG carries lParam 0. A null table means no accelerator table is consulted.
    int Key(HWND target, UINT message, WPARAM key, CMainAccelerator* table = nullptr) {
        MSG msg = {target, message, key, 0};
        return GetCadSystem().PreTranslateKey(m_main, &msg, table);
    }
    // Creates a visible 50x20 child of the frame; the test destroys it.
    HWND Child(const char* cls) {
        return CreateWindowA(cls, "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, m_main, nullptr, nullptr, nullptr);
    }

    testutil::StandInFrame* m_frame = nullptr;
    HWND m_main = nullptr;
};

TEST_F(KeyPreTranslateTest, DigitsCollectAndReadAsANumber) {
    EXPECT_EQ(Key(m_main, WM_CHAR, '.'), 0);  // a first "." alone is not taken
    EXPECT_EQ(Typed(), "");
    for (char c : std::string("12.5")) EXPECT_EQ(Key(m_main, WM_CHAR, static_cast<unsigned char>(c)), 1) << c;
    EXPECT_EQ(Typed(), "12.5");
    EXPECT_DOUBLE_EQ(GetStatusBarInputDouble(), 12.5);
    EXPECT_EQ(Key(m_main, WM_CHAR, 'x'), 0);
    // After the rejected 'x', the '-' and '4' that follow must read back as the whole number -4.
    EXPECT_EQ(Key(m_main, WM_CHAR, '-'), 1);
    EXPECT_EQ(Key(m_main, WM_CHAR, '4'), 1);
    EXPECT_EQ(GetStatusBarInputLong(), -4);
}

TEST_F(KeyPreTranslateTest, DecimalKeysTypeAPoint) {
    // VK_DECIMAL appends a point only when something is already typed; the empty case is shown
    // below with VK_OEM_PERIOD.
    Key(m_main, WM_CHAR, '1');
    EXPECT_EQ(Key(m_main, WM_KEYDOWN, VK_DECIMAL), 1);
    EXPECT_EQ(Typed(), "1.");
    ClearInput();
    EXPECT_EQ(Key(m_main, WM_KEYDOWN, VK_OEM_PERIOD), 0);  // no typed input yet
}

TEST_F(KeyPreTranslateTest, DigitsGoToThePromptBarOnlyOutsideEdits) {
    HWND edit = Child("EDIT");
    HWND richEdit = Child("RichEdit20A");
    HWND button = Child("BUTTON");
    // The class is STATIC on purpose: what keeps digits out of the prompt bar here is only that
    // the window is registered as g_pboxEditWnd.
    HWND boxEdit = Child("STATIC");
    g_pboxEditWnd = boxEdit;
    struct Case {
        const char* name;
        HWND target;
        int result;
    } cases[] = {
        {"frame", m_main, 1},
        {"button", button, 1},
        {"edit control", edit, 0},
        {"rich edit", richEdit ? richEdit : edit, 0},
        {"box edit", boxEdit, 0},
    };
    for (const Case& c : cases) {
        ClearInput();
        EXPECT_EQ(Key(c.target, WM_CHAR, '7'), c.result) << c.name;
        EXPECT_EQ(Typed(), c.result ? "7" : "") << c.name;
    }
    // Null handles are skipped because the rich edit may not exist.
    for (HWND h : {edit, richEdit, button, boxEdit})
        if (h) DestroyWindow(h);
}

TEST_F(KeyPreTranslateTest, OpenDropListsGetTheirKeysUntranslated) {
    HWND list = Child("LISTBOX");
    HWND combo = Child("COMBOLBOX");
    g_pboxDropListWnd = list;
    g_pboxComboListWnd = combo;
    for (HWND h : {list, combo})
        for (WPARAM key : {static_cast<WPARAM>(VK_RETURN), static_cast<WPARAM>(VK_ESCAPE)})
            EXPECT_EQ(Key(h, WM_KEYDOWN, key), -1);
    EXPECT_EQ(Key(list, WM_CHAR, '5'), -1);
    EXPECT_EQ(Typed(), "");
    // Only presses and characters count; a key release is not taken.
    EXPECT_EQ(Key(list, WM_KEYUP, VK_RETURN), 0);  // only key presses and characters
    DestroyWindow(list);
    DestroyWindow(combo);
}

TEST_F(KeyPreTranslateTest, ArrowsMoveTheCursorOnlyWhenArmed) {
    // Unarmed, the arrow is passed on. Armed, each arrow sends one WM_COMMAND: left 3003, up 3001,
    // right 3004, down 3002.
    EXPECT_EQ(Key(m_main, WM_KEYDOWN, VK_LEFT), 0);
    g_dirSearchArmed = 1;
    struct Case {
        WPARAM key;
        int id;
    } cases[] = {{VK_LEFT, 3003}, {VK_UP, 3001}, {VK_RIGHT, 3004}, {VK_DOWN, 3002}};
    m_frame->handler = [](UINT msg, WPARAM, LPARAM, LRESULT& r) {
        r = 0;
        return msg == WM_COMMAND;  // recorded, not run
    };
    for (const Case& c : cases) {
        m_frame->Clear();
        EXPECT_EQ(Key(m_main, WM_KEYDOWN, c.key), 1);
        EXPECT_EQ(m_frame->Count(WM_COMMAND, c.id), 1) << c.id;
    }
    // Home has no direction, so it is not taken even while armed.
    EXPECT_EQ(Key(m_main, WM_KEYDOWN, VK_HOME), 0);
}

TEST_F(KeyPreTranslateTest, NumericPadKeysRunWhileANumberIsTyped) {
    testutil::TempDir dir;
    std::string path = dir.File("keys.key");
    // The key file maps VK_ADD, marked NUM, to 3040 and Escape to 3021. Load returns 0 on success.
    ASSERT_TRUE(testutil::WriteFileBytes(path,
                                         "[CustomKey]\r\nBEGIN\r\n\"VK_ADD\",3040,VIRTKEY,NUM\r\nEND\r\n"
                                         "[SystemKey]\r\nBEGIN\r\n\"VK_ESCAPE\",3021,VIRTKEY\r\nEND\r\n"));
    CMainAccelerator table;
    ASSERT_EQ(table.Load(path.c_str()), 0);
    m_frame->handler = [](UINT msg, WPARAM, LPARAM, LRESULT& r) {
        r = 0;
        return msg == WM_COMMAND;
    };
    EXPECT_EQ(Key(m_main, WM_KEYDOWN, VK_ADD, &table), 0);  // nothing typed: not taken
    EXPECT_EQ(m_frame->Count(WM_COMMAND, 3040), 0);
    Key(m_main, WM_CHAR, '3', &table);
    // With "3" typed, VK_ADD is taken and sends 3040 once.
    EXPECT_EQ(Key(m_main, WM_KEYDOWN, VK_ADD, &table), 1);
    EXPECT_EQ(m_frame->Count(WM_COMMAND, 3040), 1);
    EXPECT_EQ(Typed(), "");  // the number is used up
}

TEST_F(KeyPreTranslateTest, AcceleratorsSkipTheBoxEdit) {
    // Fields are flags, key, command: F5 as a virtual key sends 3041.
    ACCEL accel = {FVIRTKEY, VK_F5, 3041};
    HACCEL table = CreateAcceleratorTableA(&accel, 1);
    HWND boxEdit = Child("EDIT");
    g_pboxEditWnd = boxEdit;
    m_frame->handler = [](UINT msg, WPARAM, LPARAM, LRESULT& r) {
        r = 0;
        return msg == WM_COMMAND;
    };
    MSG toEdit = {boxEdit, WM_KEYDOWN, VK_F5, 0};
    MSG toFrame = {m_main, WM_KEYDOWN, VK_F5, 0};
    // F5 aimed at the registered box edit gets 0 and sends nothing. The same key aimed at the
    // frame is translated and reaches the frame once.
    EXPECT_EQ(GetCadSystem().TranslateAccel(m_main, table, &toEdit), 0);
    EXPECT_NE(GetCadSystem().TranslateAccel(m_main, table, &toFrame), 0);
    EXPECT_EQ(m_frame->Count(WM_COMMAND, 3041), 1);
    DestroyAcceleratorTable(table);
    DestroyWindow(boxEdit);
}

}  // namespace
