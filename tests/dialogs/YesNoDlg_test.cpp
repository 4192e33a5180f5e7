/*
 * Drives RunYesNoDlg, AskYesNo and AskYesNoCancel inside the test process through DialogDriver.
 * Each case sets g_sysParam.YNCMSG to pick the form: 0 uses the IDC_YNC_ buttons and 1 the single
 * IDC_YN_ANSWER button. The case then queues with Then a handler that acts on the open dialog, and
 * calls the modal function inside Run, which returns its result. The fixture resets the system
 * parameters and parks the cursor at (400, 400) before each test, and puts the cursor back
 * afterwards.
 */
#include "common/TestCommon.h"

#include <string>
#include <vector>

#include "DialogDriver.h"
#include "cmdhost/HostInterface.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"
#include "dialogs/YesNoDlg.h"
#include "dialogs/YesNoServices.h"
#include "pbox/PushButtonKit.h"
#include "platform/Window.h"
#include "resources/dialogs.h"

using dlgtest::ClickButton;
using dlgtest::DialogDriver;
using dlgtest::ItemText;

namespace {

class YesNoTest : public ::testing::Test {
protected:
    // Resets the parameters so a YNCMSG or caption set by one test cannot leak into the next; the
    // push-button classes are registered before any dialog is created.
    void SetUp() override {
        ResetSysParam();
        RegisterPushButtonClasses(GetWindowModuleInstance());
        GetCursorPos(&m_cursor);
        SetCursorPos(400, 400);
    }
    void TearDown() override {
        SetCursorPos(m_cursor.x, m_cursor.y);
        ResetSysParam();
    }
    // The user's cursor position, saved in SetUp and restored in TearDown.
    POINT m_cursor = {0, 0};
};

// Sent rather than posted, so the press and release are handled before the function returns; both
// fall at (3, 3), inside the button.
void Click(HWND button, bool right) {
    SendMessageA(button, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(button, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}

void PressEscape(HWND dlg) {
    HWND focus = GetFocus();
    // Sent to the focused control, or to the dialog when nothing has focus. The lParam has a
    // repeat count of 1 in its low word and scan code 1 in bits 16 to 23.
    PostMessageA(focus ? focus : dlg, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
}

struct Answer {
    const char* name;
    int yncmsg;                      // which form
    std::function<void(HWND)> give;  // the user's answer
    int result;                      // what RunYesNoDlg returns
    int placeKept;                   // the remembered place stays valid
};

}  // namespace

// The expected results include the standard IDYES 6, IDCANCEL 2 and IDNO 7, plus 1001 for No in
// the three-button form.
TEST_F(YesNoTest, EachAnswerReachesTheCaller) {
    const Answer answers[] = {
        {"three buttons: Yes", 0, [](HWND d) { ClickButton(d, IDC_YNC_YES); }, 6, 0},
        {"three buttons: No", 0, [](HWND d) { ClickButton(d, IDC_YNC_NO); }, 1001, 1},
        {"three buttons: Cancel", 0, [](HWND d) { ClickButton(d, IDC_YNC_CANCEL); }, 2, 0},
        {"three buttons: Esc", 0, PressEscape, 2, 0},
        {"compact: left click", 1, [](HWND d) { Click(GetDlgItem(d, IDC_YN_ANSWER), false); }, 6, 0},
        {"compact: right click", 1, [](HWND d) { Click(GetDlgItem(d, IDC_YN_ANSWER), true); }, 7, 1},
        {"compact: cancel button", 1, [](HWND d) { ClickButton(d, IDCANCEL); }, 2, 0},
        {"compact: Esc", 1, PressEscape, 2, 0},
        {"compact: Enter on the answer button",
         1,
         [](HWND d) {
             HWND answer = GetDlgItem(d, IDC_YN_ANSWER);
             SendMessageA(answer, WM_KEYUP, VK_RETURN, 0);
         },
         6, 0},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.name);
        g_sysParam.YNCMSG = a.yncmsg;
        // The place starts out valid, so each case shows whether the answer keeps it (1) or clears
        // it (0).
        int valid = 1;
        POINT pos = {200, 150};
        DialogDriver driver;
        driver.Then(a.give);
        int result = static_cast<int>(driver.Run([&] { return RunYesNoDlg(&valid, &pos, nullptr); }));
        // No timeout means the handler's action really closed the dialog.
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_EQ(a.result, result);
        EXPECT_EQ(a.placeKept, valid);
    }
}

// Expected corners: in the middle the dialog sits 50 to the right of and 50 above the cursor, so
// (400, 400) gives (450, 350). At the right edge, right - 40 gives right - 190. At the top, a
// cursor at y 60 would give 10, yet the dialog stops at 50.
TEST_F(YesNoTest, QuestionOpensBesideTheCursorAndPutsItOnYes) {
    int right = GetSystemMetrics(SM_CXSCREEN);
    struct Place {
        const char* name;
        POINT cursor;
        POINT expected;
    };
    const Place places[] = {
        {"middle", {400, 400}, {450, 350}},
        {"near the right edge", {right - 40, 400}, {right - 190, 350}},
        {"near the top", {400, 60}, {450, 50}},
    };
    for (int form = 0; form < 2; ++form) {
        for (const Place& p : places) {
            SCOPED_TRACE(std::string(p.name) + (form ? " compact" : " three buttons"));
            g_sysParam.YNCMSG = form;
            SetCursorPos(p.cursor.x, p.cursor.y);
            // With the place invalid, the dialog is placed from the cursor.
            int valid = 0;
            POINT pos = {0, 0};
            RECT rc = {};
            POINT cursorInDialog = {};
            RECT yes = {};
            DialogDriver driver;
            driver.Then([&](HWND d) {
                GetWindowRect(d, &rc);
                // The cursor is read while the dialog is open, after the dialog has moved it.
                GetCursorPos(&cursorInDialog);
                GetWindowRect(GetDlgItem(d, form ? IDC_YN_ANSWER : IDC_YNC_YES), &yes);
                ClickButton(d, IDCANCEL);
            });
            driver.Run([&] { return RunYesNoDlg(&valid, &pos, nullptr); });
            EXPECT_EQ(p.expected.x, rc.left);
            EXPECT_EQ(p.expected.y, rc.top);
            EXPECT_TRUE(PtInRect(&yes, cursorInDialog)) << "cursor not on the Yes answer";
        }
    }
}

TEST_F(YesNoTest, NoKeepsThePlaceForTheNextQuestionAndYesForgetsIt) {
    g_sysParam.YNCMSG = 0;
    int valid = 0;
    POINT pos = {0, 0};
    RECT first = {}, second = {};
    DialogDriver one;
    one.Then([&](HWND d) {
        GetWindowRect(d, &first);
        ClickButton(d, IDC_YNC_NO);
    });
    // No returns 1001, marks the place valid and stores the dialog's left edge in pos.
    EXPECT_EQ(1001, one.Run([&] { return RunYesNoDlg(&valid, &pos, nullptr); }));
    EXPECT_EQ(1, valid);
    EXPECT_EQ(first.left, pos.x);
    SetCursorPos(100, 700);  // the cursor moves; the next question stays put
    DialogDriver two;
    two.Then([&](HWND d) {
        GetWindowRect(d, &second);
        ClickButton(d, IDC_YNC_YES);
    });
    // The second question opens where the first one did despite the cursor move; Yes then clears
    // the place.
    EXPECT_EQ(6, two.Run([&] { return RunYesNoDlg(&valid, &pos, nullptr); }));
    EXPECT_EQ(first.left, second.left);
    EXPECT_EQ(first.top, second.top);
    EXPECT_EQ(0, valid);
}

TEST_F(YesNoTest, CaptionReplacesTheDialogsOwn) {
    std::string caption;
    DialogDriver driver;
    driver.Then([&](HWND d) {
        // Item 0 is read as the dialog's caption text.
        caption = ItemText(d, 0);
        ClickButton(d, IDC_YNC_CANCEL);
    });
    int valid = 0;
    POINT pos = {};
    driver.Run([&] { return RunYesNoDlg(&valid, &pos, "この要素ですか？"); });
    EXPECT_EQ("この要素ですか？", caption);
}

TEST_F(YesNoTest, ThreeButtonFormFreesItsFontsWhenItCloses) {
    HFONT fonts[3] = {};
    DialogDriver driver;
    driver.Then([&](HWND d) {
        const int ids[3] = {IDC_YNC_YES, IDC_YNC_NO, IDC_YNC_CANCEL};
        for (int i = 0; i < 3; ++i)
            fonts[i] = reinterpret_cast<HFONT>(SendDlgItemMessageA(d, ids[i], WM_GETFONT, 0, 0));
        ClickButton(d, IDC_YNC_YES);
    });
    int valid = 0;
    POINT pos = {};
    driver.Run([&] { return RunYesNoDlg(&valid, &pos, nullptr); });
    for (HFONT f : fonts) {
        ASSERT_NE(nullptr, f);
        // A deleted GDI handle has object type 0, so each font must have been deleted when the
        // dialog closed.
        EXPECT_EQ(0u, GetObjectType(f)) << "font still alive";
    }
}

// ---- host messages ----------------------------------------------------------

namespace {

LRESULT Ask(bool withCancel, std::function<void(HWND)> give, bool* timedOut = nullptr) {
    CmdRequest request = {};
    // The question text goes to the host functions as a pointer in nArg2 of the request, whose
    // address is passed as the LPARAM.
    request.nArg2 = reinterpret_cast<INT_PTR>("図形を削除しますか？");
    DialogDriver driver;
    driver.Then(std::move(give));
    LRESULT r = driver.Run([&] {
        return withCancel ? AskYesNoCancel(nullptr, 0, reinterpret_cast<LPARAM>(&request))
                          : AskYesNo(nullptr, 0, reinterpret_cast<LPARAM>(&request));
    });
    // Reported only when the caller asks for it.
    if (timedOut) *timedOut = driver.TimedOut();
    return r;
}

}  // namespace

// Only Yes gives 1; No, Esc and the close box all give 0. In every case the cursor must be back at
// (300, 300) afterwards.
TEST_F(YesNoTest, AskYesNoNeverTakesACancelForYes) {
    struct Case {
        const char* name;
        int yncmsg;
        std::function<void(HWND)> give;
        LRESULT result;
    };
    const Case cases[] = {
        {"Yes button", 0, [](HWND d) { Click(GetDlgItem(d, IDC_YESNO0_YES), false); }, 1},
        {"No button", 0, [](HWND d) { Click(GetDlgItem(d, IDC_YESNO0_NO), false); }, 0},
        {"Esc", 0, PressEscape, 0},
        {"close box", 0, [](HWND d) { PostMessageA(d, WM_CLOSE, 0, 0); }, 0},
        {"right click on No with the alternate ids", 1, [](HWND d) { Click(GetDlgItem(d, IDC_YESNO0_NO), true); }, 0},
        {"right click on Yes with the alternate ids", 1, [](HWND d) { Click(GetDlgItem(d, IDC_YESNO0_YES), true); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_sysParam.YNCMSG = c.yncmsg;
        SetCursorPos(300, 300);
        bool timedOut = false;
        EXPECT_EQ(c.result, Ask(false, c.give, &timedOut));
        EXPECT_FALSE(timedOut);
        POINT after;
        GetCursorPos(&after);
        EXPECT_EQ(300, after.x);  // the cursor is back where it was
        EXPECT_EQ(300, after.y);
    }
}

TEST_F(YesNoTest, AskYesNoIgnoresTheAlternateIdsUnlessConfigured) {
    g_sysParam.YNCMSG = 0;
    bool answeredByRightClick = false;
    LRESULT r = Ask(false, [&](HWND d) {
        Click(GetDlgItem(d, IDC_YESNO0_YES), true);
        // The right click was sent synchronously, so a still visible dialog means it was not taken
        // as an answer; the left click on No then closes it.
        answeredByRightClick = !IsWindow(d) || !IsWindowVisible(d);
        Click(GetDlgItem(d, IDC_YESNO0_NO), false);
    });
    EXPECT_FALSE(answeredByRightClick);
    EXPECT_EQ(0, r);
}

TEST_F(YesNoTest, AskYesNoUsesTheConfiguredCaption) {
    // The caption comes from g_sysParam.YESNOMSG.
    CopyTextBounded(g_sysParam.YESNOMSG, "確認");
    std::string caption;
    Ask(false, [&](HWND d) {
        caption = ItemText(d, 0);
        Click(GetDlgItem(d, IDC_YESNO0_YES), false);
    });
    EXPECT_EQ("確認", caption);
}

// Yes, No and Cancel map to 1, 0 and 2. In the compact form a right click gives 0 and Esc gives 2,
// and the cursor must come back to (500, 500).
TEST_F(YesNoTest, AskYesNoCancelMapsEachAnswer) {
    struct Case {
        const char* name;
        int yncmsg;
        std::function<void(HWND)> give;
        LRESULT result;
    };
    const Case cases[] = {
        {"Yes", 0, [](HWND d) { ClickButton(d, IDC_YNC_YES); }, 1},
        {"No", 0, [](HWND d) { ClickButton(d, IDC_YNC_NO); }, 0},
        {"Cancel", 0, [](HWND d) { ClickButton(d, IDC_YNC_CANCEL); }, 2},
        {"compact right click", 1, [](HWND d) { Click(GetDlgItem(d, IDC_YN_ANSWER), true); }, 0},
        {"compact Esc", 1, PressEscape, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_sysParam.YNCMSG = c.yncmsg;
        SetCursorPos(500, 500);
        EXPECT_EQ(c.result, Ask(true, c.give));
        POINT after;
        GetCursorPos(&after);
        EXPECT_EQ(500, after.x);
        EXPECT_EQ(500, after.y);
    }
}
