/*
 * Tests the memo information dialog by running it modally while a thread timer finds it, records
 * what its file, count and colour controls show, may change the colour selection, and then presses
 * a button. The fixture makes an MDI view and a separate memo database that holds a file name, a
 * memo number string and two line elements. It then clears the view's modified flag, so a test can
 * see whether OK sets it. Show sets the shared g_seen pointer before the timer starts and resets
 * it after, so DriveDialog acts only while a test waits on the dialog.
 */
#include "common/TestCommon.h"

#include <cstring>
#include <memory>
#include <string>

#include "cmdhost/MemoDataDlg.h"
#include "document/CadDatabase.h"
#include "engine/EngineDb.h"
#include "resources/dialogs.h"
#include "view/ViewFixture.h"
#include "view/ViewList.h"

namespace {

// What the dialog showed, and what the driver does with it.
struct Seen {
    std::string file;
    std::string count;
    LRESULT selection = -1;
    int choose = -1;   // index to choose before the button, -1 none
    int button = IDOK;
    bool found = false;
};
Seen* g_seen = nullptr;

// The timer fires from the modal dialog's own message loop; until the dialog with this caption
// exists it returns and waits for the next tick, and once found it kills its own timer so it acts
// once per dialog.
void CALLBACK DriveDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dlg = FindWindowA("#32770", "メモに関する情報");
    if (!dlg || !g_seen) return;
    KillTimer(nullptr, timer);
    char text[300] = {};
    GetDlgItemTextA(dlg, IDC_MEMO_FILE, text, sizeof text);
    g_seen->file = text;
    GetDlgItemTextA(dlg, IDC_MEMO_COUNT, text, sizeof text);
    g_seen->count = text;
    g_seen->selection = SendDlgItemMessageA(dlg, IDC_MEMO_COLOR, CB_GETCURSEL, 0, 0);
    // found is true only when the colour combo holds exactly kMemoColorCount entries.
    g_seen->found = SendDlgItemMessageA(dlg, IDC_MEMO_COLOR, CB_GETCOUNT, 0, 0) == kMemoColorCount;
    if (g_seen->choose >= 0) SendDlgItemMessageA(dlg, IDC_MEMO_COLOR, CB_SETCURSEL, g_seen->choose, 0);
    // The button's WM_COMMAND ends the dialog, and that id is what RunMemoDataDlg returns to Show.
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(g_seen->button, BN_CLICKED), 0);
}

class MemoDataDlgTest : public viewtest::MdiFixture {
protected:
    void SetUp() override {
        viewtest::MdiFixture::SetUp();
        m_view = NewWindow();
        ASSERT_NE(m_view, nullptr);
        // The memo is its own database, apart from the view's drawing; Create must return 0 before
        // anything is written to it.
        ASSERT_EQ(m_memo.Create(0, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
        SetMemoInfo("C:\\memo\\plan.tcm", "3,");
        for (int i = 0; i < 2; ++i) {
            ElementRecord line = {};
            line.type = ELT_LINE;
            line.line.x2 = 1.0 + i;
            ASSERT_NE(MZioAppendElement(&line, m_memo.pDb), nullptr);
        }
        GetViewInfo(m_view)->modified = 0;
    }
    void SetMemoInfo(const char* file, const char* number) {
        auto info = std::make_unique<PageInfo>();
        MZioGetDBInfo(info.get(), m_memo.pDb);
        strcpy(info->drawing.fileName, file);
        // The whole field is zeroed before the copy, so no bytes of an earlier, longer number
        // remain after the new terminator.
        memset(info->drawing.memoNumber, 0, sizeof info->drawing.memoNumber);
        strcpy(info->drawing.memoNumber, number);
        MZioSetDBInfo(info.get(), m_memo.pDb);
    }
    std::string MemoNumber() {
        auto info = std::make_unique<PageInfo>();
        MZioGetDBInfo(info.get(), m_memo.pDb);
        return info->drawing.memoNumber;
    }
    INT_PTR Show(Seen& seen) {
        g_seen = &seen;
        UINT_PTR timer = SetTimer(nullptr, 0, 50, DriveDialog);
        const INT_PTR r = RunMemoDataDlg(m_frame, m_view, m_memo.pDb);
        KillTimer(nullptr, timer);
        g_seen = nullptr;
        return r;
    }
    HWND m_view = nullptr;
    CCadDatabase m_memo;
};

// The dialog shows the memo's file, element count and colour number; OK stores the
// chosen number as "%ld," and marks the drawing modified.
TEST_F(MemoDataDlgTest, ShowsTheMemoAndStoresTheColour) {
    Seen seen;
    // The selection index is the stored number minus one: "3," shows index 2, and choosing index 9
    // stores "10,".
    seen.choose = 9;
    ASSERT_EQ(Show(seen), IDOK);
    EXPECT_TRUE(seen.found);
    EXPECT_EQ(seen.file, "C:\\memo\\plan.tcm");
    EXPECT_EQ(seen.count, "2");
    EXPECT_EQ(seen.selection, 2);
    EXPECT_EQ(MemoNumber(), "10,");
    EXPECT_EQ(GetViewInfo(m_view)->modified, 1);
}

TEST_F(MemoDataDlgTest, CancelChangesNothing) {
    Seen seen;
    seen.choose = 0;
    seen.button = IDCANCEL;
    ASSERT_EQ(Show(seen), IDCANCEL);
    EXPECT_EQ(MemoNumber(), "3,");
    EXPECT_EQ(GetViewInfo(m_view)->modified, 0);
}

// A stored number outside 1..14 (a damaged or foreign memo) selects the default entry.
TEST_F(MemoDataDlgTest, StoredNumberOutsideTheListSelectsTheDefault) {
    // Both the too-large number and the empty string must select entry index 6.
    for (const char* number : {"99,", ""}) {
        SetMemoInfo("x", number);
        Seen seen;
        seen.button = IDCANCEL;
        ASSERT_EQ(Show(seen), IDCANCEL);
        EXPECT_EQ(seen.selection, 6) << number;
    }
}

}  // namespace
