// The layer dialogs on a drawing of the test: the add dialog driven by messages, the
// current-layer selector's list and sizes, and the manager's opening, keys and roads out.
#include "view/ViewFixture.h"

#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "dialogs/LayerDialogs.h"
#include "document/DocumentServices.h"
#include "engine/EngineDb.h"
#include "view/ViewList.h"

namespace {

using dlgtest::ClickButton;
using dlgtest::DialogDriver;
using dlgtest::ItemText;
using dlgtest::MessageBoxText;
using dlgtest::TopDialog;
using dlgtest::TypeText;

// Refusal texts the add dialog shows in a message box; RunAdd collects them with MessageBoxText
// and the tests compare them whole.
const char kRange[] = "レイヤ番号は 1 ～ 1024 の範囲で設定してください。";
const char kExists[] = "指定のレイヤ番号は存在しています。";

class LayerDialogsTest : public viewtest::DrawingFixture {
protected:
    // Frees g_layerModel, which the dialogs fill, before the fixture's own teardown.
    void TearDown() override {
        FreeLayerModel(&g_layerModel);
        MdiFixture::TearDown();
    }
    // A layer whose name pointer is null reads as an empty string.
    std::string LayerName(int page, int layer) {
        const char* n = MZioGetDbInfoPtr(page, m_db)->layers.layerNames[layer];
        return n ? n : "";
    }
    std::string GroupName(int page, int layer) { return MZioGetDbInfoPtr(page, m_db)->layers.groupNames[layer]; }
    // displayMask keeps 16 layers in each word, one bit per layer: index 1023 is bit 15 of word
    // 63.
    bool Displayed(int page, int layer) {
        return (MZioGetDbInfoPtr(page, m_db)->layers.displayMask[layer / 16] >> (layer % 16)) & 1;
    }
    // Calls the global ::AddPage. For a reference page it then reads the page record, sets
    // externalReference and writes the record back. Returns 0 if the page could not be added.
    int AddPage(int page, bool reference) {
        if (!::AddPage(page, 0)) return 0;
        if (reference) {
            PageRecord rec = {};
            MZioGetPage(page, &rec, m_db);
            rec.externalReference = 1;
            MZioChgPage(page, &rec, m_db);
        }
        return 1;
    }

    // Runs the add dialog: types the entries, presses OK and collects the message texts until
    // the dialog ends or `tries` refusals were seen.
    INT_PTR RunAdd(const std::string& number, const std::string& name, const std::string& group,
                   std::vector<std::string>* messages) {
        CAddLayerDlg dlg(&g_layerModel);
        DialogDriver driver;
        // Records the offered number and name before typing over them. It posts IDOK so the step
        // returns first; a refusal box then runs its own modal loop, where the next tick finds it
        // as the top dialog because the add dialog is disabled beneath it.
        driver.Then([&](HWND d) {
                  m_offered = ItemText(d, IDC_AL_NUMBER);
                  m_offeredName = ItemText(d, IDC_AL_NAME);
                  TypeText(GetDlgItem(d, IDC_AL_NUMBER), number);
                  TypeText(GetDlgItem(d, IDC_AL_NAME), name);
                  SetDlgItemTextA(d, IDC_AL_GROUP, group.c_str());   // pasted: no typing limit
                  PostMessageA(d, WM_COMMAND, IDOK, 0);
              })
            .Then([&](HWND box) {
                // The add dialog is on top here only when no message box is showing; nothing is
                // recorded then.
                if (GetDlgItem(box, IDC_AL_NUMBER)) return;
                messages->push_back(MessageBoxText(box));
                // Dismissing the box returns to the add dialog, and the next step cancels it, so
                // Run yields IDCANCEL after a refusal.
                PostMessageA(box, WM_COMMAND, IDOK, 0);
            })
            .Then([](HWND d) {
                if (GetDlgItem(d, IDC_AL_NUMBER)) PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
            });
        // Returns DoModal's result as it is: IDOK when the entries were accepted, IDCANCEL after a
        // refusal.
        return driver.Run([&] { return dlg.DoModal(m_frame); });
    }

    std::string m_offered, m_offeredName;
};

}  // namespace

// Each bad entry ends in exactly one box. Numbers outside 1 to 1024, text and an empty number give
// kRange. Number 1 (named above) and number 5 (unnamed but holding a line) give kExists. An empty
// name gets its own message.
TEST_F(LayerDialogsTest, AddDialogRefusesBadNumbersAndNames) {
    Name(0, 0, "first");
    AddLine(4, 0);   // layer 5 holds an element but has no name
    struct Case {
        const char* number;
        const char* name;
        const char* message;
    } cases[] = {
        {"0", "x", kRange}, {"1025", "x", kRange}, {"abc", "x", kRange}, {"", "x", kRange},
        {"1", "x", kExists}, {"5", "x", kExists}, {"7", "", "レイヤ名称を設定してください。"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> messages;
        EXPECT_EQ(IDCANCEL, RunAdd(c.number, c.name, "", &messages)) << c.number;
        ASSERT_EQ(1u, messages.size()) << c.number;
        EXPECT_EQ(c.message, messages[0]) << c.number;
    }
    std::vector<std::string> messages;
    EXPECT_EQ(IDOK, RunAdd("1024", "last", "設備設備設備設備設備設備", &messages));
    EXPECT_TRUE(messages.empty());
    // Number 1024 is stored at index 1023: a layer's number is its index plus one.
    EXPECT_EQ("last", LayerName(0, 1023));
    // Each character of the group text takes two bytes here, so the 10 bytes keep five of the
    // twelve characters.
    EXPECT_EQ("設備設備設", GroupName(0, 1023)) << "cut to 10 bytes at a character boundary";
    EXPECT_TRUE(Displayed(0, 1023));
}

TEST_F(LayerDialogsTest, AddDialogOffersTheFirstFreeNumberAndWritesOrdinaryPages) {
    ASSERT_TRUE(AddPage(1, false));
    ASSERT_TRUE(AddPage(2, false));
    ASSERT_TRUE(AddPage(3, true));
    Name(2, 1, "own", "G");   // page 2 has its own layer 2
    std::vector<std::string> messages;
    // Adding number 2 from page 0 writes every ordinary page that has no layer 2 of its own and
    // leaves out the reference page 3.
    EXPECT_EQ(IDOK, RunAdd("2", "second", "", &messages));
    // The first free number is offered right-aligned in four places, together with a default name
    // built from it.
    EXPECT_EQ("   2", m_offered);
    EXPECT_EQ("レイヤ 2", m_offeredName);
    EXPECT_EQ("second", LayerName(0, 1));
    EXPECT_EQ("second", LayerName(1, 1));
    EXPECT_EQ("own", LayerName(2, 1)) << "a page's own layer of that number stays";
    EXPECT_EQ("G", GroupName(2, 1));
    EXPECT_EQ("", LayerName(3, 1)) << "not the reference page";

    // On a reference page only that page.
    ASSERT_TRUE(SetCurrentPage(3));
    // With a reference page current, the add writes only that page, and the view is marked
    // modified.
    EXPECT_EQ(IDOK, RunAdd("3", "third", "", &messages));
    EXPECT_EQ("third", LayerName(3, 2));
    EXPECT_EQ("", LayerName(0, 2));
    EXPECT_TRUE(GetViewInfo(m_view)->modified);
}

TEST_F(LayerDialogsTest, SelectorListsNamedOrUsedLayersAndSetsTheInputLayer) {
    CLayerSetCurrDlg dlg;
    // The selector is modeless: it is created with Create, driven by direct messages with no
    // DialogDriver, and destroyed by hand at the end.
    ASSERT_NE(nullptr, dlg.Create(m_frame));
    HWND list = GetDlgItem(dlg.m_hWnd, IDC_LS_LIST);
    auto line = [&](int i) {
        char text[300] = {};
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        return std::string(text);
    };
    // An empty page: the fallback line, chosen as layer 0.
    MZioGetDbInfoPtr(0, m_db)->layers.layerNames[0] = nullptr;
    // Page 0 now has no named or used layer, so the list holds only the fallback line.
    Name(0, 0, "");
    ASSERT_EQ(0, dlg.UpdateLayerList());
    ASSERT_EQ(1, SendMessageA(list, LB_GETCOUNT, 0, 0));
    EXPECT_EQ("1    レイヤ 1", line(0));
    GetViewInfo(m_view)->inputLayer = 7;
    // The selection notice on the fallback list makes layer 0 the view's input layer, replacing
    // the 7.
    SendMessageA(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_LS_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    EXPECT_EQ(0, GetViewInfo(m_view)->inputLayer);

    Name(0, 2, "named");
    AddLine(9, 0);
    MZioGetDbInfoPtr(0, m_db)->layers.inputLayer = 5;   // not listed
    // Only named or used layers are listed, by number (index plus one) and name: index 2 for its
    // name, index 9 for its line, which shows its default name.
    ASSERT_EQ(0, dlg.UpdateLayerList());
    ASSERT_EQ(2, SendMessageA(list, LB_GETCOUNT, 0, 0));
    EXPECT_EQ("3    named", line(0));
    EXPECT_EQ("10   レイヤ 10", line(1));
    EXPECT_EQ(LB_ERR, SendMessageA(list, LB_GETCURSEL, 0, 0)) << "no selection";
    // Row 1 is layer index 9, so both the drawing's and the view's input layer become 9.
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    SendMessageA(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_LS_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    EXPECT_EQ(9, MZioGetDbInfoPtr(0, m_db)->layers.inputLayer);
    EXPECT_EQ(9, GetViewInfo(m_view)->inputLayer);

    // Sizes: half the first size at least, the work area at most, the list 100 pixels high.
    MINMAXINFO mm = {};
    // The limits come from the size the dialog had when first shown: half of that size as the
    // minimum, and the work area's height as the tallest.
    SendMessageA(dlg.m_hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
    EXPECT_EQ(dlg.m_initSize.cx / 2, mm.ptMinTrackSize.x);
    EXPECT_EQ(dlg.m_initSize.cy / 2, mm.ptMinTrackSize.y);
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work.bottom - work.top, mm.ptMaxTrackSize.y);
    // At the minimum size the list must still keep at least 100 pixels of height.
    SetWindowPos(dlg.m_hWnd, nullptr, 0, 0, mm.ptMinTrackSize.x, mm.ptMinTrackSize.y, SWP_NOMOVE | SWP_NOZORDER);
    RECT lr;
    GetWindowRect(list, &lr);
    EXPECT_GE(lr.bottom - lr.top, 100);

    // OnHide keeps the window.
    SendMessageA(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(IsWindow(dlg.m_hWnd));
    EXPECT_FALSE(IsWindowVisible(dlg.m_hWnd));
    // Needed because IDCANCEL only hid the window.
    dlg.DestroyWindow();
}

TEST_F(LayerDialogsTest, ManagerOpensOnRowZeroAndCancelAndCloseRestore) {
    ASSERT_TRUE(AddPage(1, false));
    ASSERT_TRUE(SetCurrentPage(1));
    // Runs twice, ending with Cancel the first time and with the close box the second; both return
    // IDCANCEL and undo All OFF on pages 0 and 1.
    for (int road = 0; road < 2; ++road) {
        CLayerManagerDlg dlg;
        std::string firstPage;
        DialogDriver driver;
        driver.Then([&](HWND d) {
                  HWND tree = GetDlgItem(d, IDC_LM_TREE);
                  HTREEITEM root = TreeView_GetRoot(tree);
                  char text[300] = {};
                  TVITEMA tv = {};
                  tv.mask = TVIF_TEXT;
                  tv.hItem = root;
                  tv.pszText = text;
                  tv.cchTextMax = sizeof text;
                  TreeView_GetItem(tree, &tv);
                  firstPage = text;
                  EXPECT_EQ(g_layerModel.rows[0].treeItem, root) << "row 0 is shown";
                  // Hide layer 1 with All OFF: written to the drawing at once.
                  ClickButton(d, IDC_LM_ALL_OFF);
                  // All OFF takes effect in the drawing while the dialog is still open, not at OK.
                  EXPECT_FALSE(Displayed(0, 0));
                  // Leaves the focus on the tree rather than in a rename edit, where an IDCANCEL
                  // closes only the edit (see the Esc test).
                  SetFocus(tree);
                  if (road == 0) PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
                  else PostMessageA(d, WM_CLOSE, 0, 0);
              });
        EXPECT_EQ(IDCANCEL, driver.Run([&] { return dlg.DoModal(m_frame); }));
        EXPECT_TRUE(Displayed(0, 0)) << (road == 0 ? "Cancel" : "the close box") << " restores";
        EXPECT_TRUE(Displayed(1, 0));
    }
}

TEST_F(LayerDialogsTest, ManagerEscInTheRenameEditClosesOnlyTheEdit) {
    CLayerManagerDlg dlg;
    bool editOpened = false, stillOpen = false;
    DialogDriver driver;
    driver.Then([&](HWND d) {
              HWND tree = GetDlgItem(d, IDC_LM_TREE);
              TreeView_SelectItem(tree, g_layerModel.rows[0].groups[0].layers[0].treeItem);
              SetFocus(tree);
              SendMessageA(tree, WM_KEYDOWN, VK_F2, 0);
              // F2 opens the rename edit as a child of the tree with id 5000, and it must hold the
              // focus for the Esc check to mean anything.
              HWND edit = GetDlgItem(tree, 5000);
              editOpened = edit != nullptr && GetFocus() == edit;
              // Sent rather than posted, so whether the dialog survived can be read as soon as the
              // call returns.
              SendMessageA(d, WM_COMMAND, IDCANCEL, 0);   // Esc in the edit
              stillOpen = IsWindow(d) && GetFocus() == tree;
          })
        .Then([](HWND d) { PostMessageA(d, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(IDCANCEL, driver.Run([&] { return dlg.DoModal(m_frame); }));
    EXPECT_TRUE(editOpened);
    EXPECT_TRUE(stillOpen);
}

// The page list holds the focus when the dialog opens: Cancel from there (Esc, or a
// click on the button that left the focus in place) ends the dialog and restores.
TEST_F(LayerDialogsTest, ManagerCancelEndsWithTheFocusWhereTheDialogPutIt) {
    CLayerManagerDlg dlg;
    bool focusOnPages = false, hidden = false;
    DialogDriver driver;
    // The window manager activates the dialog a little after it shows.
    driver.When([](HWND d) { return GetFocus() == GetDlgItem(d, IDC_LM_PAGES); }).Then([&](HWND d) {
        focusOnPages = GetFocus() == GetDlgItem(d, IDC_LM_PAGES);
        ClickButton(d, IDC_LM_ALL_OFF);
        hidden = !Displayed(0, 0);
        SetFocus(GetDlgItem(d, IDC_LM_PAGES));
        // Sent as a real click is, with the button's handle, while the focus stays on the page
        // list.
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(d, IDCANCEL)));
    });
    EXPECT_EQ(IDCANCEL, driver.Run([&] { return dlg.DoModal(m_frame); }));
    // The driver cancels a dialog left open after the last step and then sets TimedOut; false
    // means the step's own Cancel ended the dialog.
    EXPECT_FALSE(driver.TimedOut()) << "the first Cancel ends the dialog";
    EXPECT_TRUE(focusOnPages);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(Displayed(0, 0)) << "Cancel restores";
}

TEST_F(LayerDialogsTest, ManagerRenameAndOkWriteTheDrawing) {
    CLayerManagerDlg dlg;
    std::string refused;
    DialogDriver driver;
    driver.Then([&](HWND d) {
              HWND tree = GetDlgItem(d, IDC_LM_TREE);
              TreeView_SelectItem(tree, g_layerModel.rows[0].groups[0].layers[0].treeItem);
              SetFocus(tree);
              SendMessageA(tree, WM_KEYDOWN, VK_F2, 0);
              HWND edit = GetDlgItem(tree, 5000);
              ASSERT_NE(nullptr, edit);
              SetWindowTextA(edit, "");
              // Return with empty text brings up a refusal box. Whether the box opens inside this
              // send or after it, the next tick finds it on top, because the driver advances
              // before it runs each step.
              SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
          })
        .Then([&](HWND box) {
            refused = MessageBoxText(box);
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        })
        .Then([&](HWND d) {
            HWND tree = GetDlgItem(d, IDC_LM_TREE);
            TreeView_SelectItem(tree, g_layerModel.rows[0].groups[0].layers[0].treeItem);
            SetFocus(tree);
            SendMessageA(tree, WM_KEYDOWN, VK_F2, 0);
            HWND edit = GetDlgItem(tree, 5000);
            ASSERT_NE(nullptr, edit);
            // A fresh rename edit is opened the same way and commits the name walls with Return.
            SetWindowTextA(edit, "walls");
            SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
        })
        .Then([](HWND d) {
            // As with a click, the OK button takes the focus before IDOK arrives.
            SetFocus(GetDlgItem(d, IDOK));
            PostMessageA(d, WM_COMMAND, IDOK, 0);
        });
    EXPECT_EQ(IDOK, driver.Run([&] { return dlg.DoModal(m_frame); }));
    EXPECT_EQ("レイヤ名称に空白は設定できません。", refused);
    // OK writes the new name to layer index 0 and marks the view modified.
    EXPECT_EQ("walls", LayerName(0, 0));
    EXPECT_TRUE(GetViewInfo(m_view)->modified);
}
