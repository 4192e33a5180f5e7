// The page list and its dialogs: row rules, depths, placements, deletion, the page fields,
// the page tree, and pages made from referenced drawing files.
#include <cmath>

#include "document/FileRoadFixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "cmdhost/CmdExecutor.h"
#include "core/SysParam.h"
#include "document/DocumentServices.h"
#include "document/PageDialogIds.h"
#include "document/PageDialogs.h"
#include "document/PageFields.h"
#include "document/PageList.h"
#include "document/PlacementDb.h"
#include "document/SaveDrawing.h"

namespace {

using filetest::FileRoadFixture;

// One row to build: a page number and, in parent, the page number of the row it hangs under; a row
// naming its own page, or a page no row has, is how the tests make cycles and dangling parents.
struct RowSpec {
    int page;
    int parent;
};

// Each test starts with the paper table loaded and an empty page list; TearDown destroys any
// dialog still open, frees the page list and the placement database and clears g_placementMark, so
// no global state reaches the next test.
class PageListTest : public FileRoadFixture {
protected:
    void SetUp() override {
        FileRoadFixture::SetUp();
        InitPaperSizeTable();
        FreePageList();
    }
    void TearDown() override {
        // IsWindow guards against a handle whose dialog has already gone away.
        if (m_dialog && IsWindow(m_dialog)) DestroyWindow(m_dialog);
        FreePageList();
        FreePlacementDb();
        g_placementMark = nullptr;
        FileRoadFixture::TearDown();
    }
    // Replaces the whole list; every row gets scale 0.01, placement scales 1, paper from table
    // entry 4, the displayed and detectable flags, and the name "page N", so tests only set what
    // they check.
    void MakeRows(const std::vector<RowSpec>& rows) {
        FreePageList();
        for (const RowSpec& r : rows) {
            // The row is fetched by the current count as its key, and the count is raised only
            // after the row is filled, so keys follow the order of the specs: 0, 1, 2 and so on.
            PageListEntry* row = GetPageListEntry(g_pageListCount);
            row->page = r.page;
            row->parent = r.parent;
            row->scaleX = row->scaleY = 1.0;
            row->scale = 0.01;
            row->paperKind = g_paperSizeTable[4].code;
            row->flags = kPageDisplayed | kPageDetectable;
            std::snprintf(row->drawingName, sizeof row->drawingName, "page %d", r.page);
            ++g_pageListCount;
        }
    }
    // Follows next from the root but stops at the first row whose key reaches g_pageListCount, so
    // only counted rows are reported, in list order.
    std::vector<int> Pages() {
        std::vector<int> pages;
        for (PageListEntry* row = g_pageListRoot; row && row->key < g_pageListCount; row = row->next)
            pages.push_back(row->page);
        return pages;
    }
    // The dialog is modeless, owned by m_frame, and kept in m_dialog so TearDown can destroy it.
    HWND Open(const char* name, DLGPROC proc) {
        m_dialog = CreateDialogParamA(GetModuleHandleA(nullptr), name, m_frame, proc, 0);
        return m_dialog;
    }
    // Text longer than the 300-byte buffer comes back cut.
    std::string Text(int id) {
        char text[300] = {};
        GetDlgItemTextA(m_dialog, id, text, sizeof text);
        return text;
    }
    // CB_SETCURSEL sends no notification, so CBN_SELCHANGE is sent by hand to make the dialog
    // react as it would to a user's choice.
    void ChoosePaper(int entry) {
        SendDlgItemMessageA(m_dialog, IDC_PF_PAPER, CB_SETCURSEL, entry, 0);
        SendMessageA(m_dialog, WM_COMMAND, MAKEWPARAM(IDC_PF_PAPER, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(m_dialog, IDC_PF_PAPER)));
    }

    HWND m_dialog = nullptr;
};

// Pages 1 to 5 leave 6 as the next free number; removing key 2 (page 3) frees 3 and renumbers the
// keys 0 to 3, and with pages 1 to 256 all taken the search gives 0.
TEST_F(PageListTest, FreeNumbersAreReusedAndKeysStayDense) {
    MakeRows({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    EXPECT_EQ(FindFreePageNumber(), 6);
    RemovePageListEntry(2);
    EXPECT_EQ(g_pageListCount, 4);
    EXPECT_EQ(FindFreePageNumber(), 3);
    int key = 0;
    for (PageListEntry* row = g_pageListRoot; row; row = row->next) EXPECT_EQ(row->key, key++);
    std::vector<RowSpec> all;
    for (int p = 1; p <= 256; ++p) all.push_back({p, 0});
    MakeRows(all);
    EXPECT_EQ(FindFreePageNumber(), 0);
    // FreePageList returns 1 when it had rows to free and 0 on an already empty list.
    EXPECT_EQ(FreePageList(), 1);
    EXPECT_EQ(g_pageListRoot, nullptr);
    EXPECT_EQ(FreePageList(), 0);
}

// Returns from AddExternalReference: 1 while there is room, 0 once the row just added is the
// 255th, yet that row is kept as a reference page still to be created.
TEST_F(PageListTest, ReferenceRowsStopTheFileLoopAtTheLimit) {
    std::vector<RowSpec> rows;
    for (int p = 1; p <= 253; ++p) rows.push_back({p, 0});
    MakeRows(rows);
    EXPECT_EQ(AddExternalReference("a.tcf"), 1);
    EXPECT_EQ(g_pageListCount, 254);
    EXPECT_EQ(AddExternalReference("b.tcf"), 0);
    EXPECT_EQ(g_pageListCount, 255);
    const PageListEntry* last = FindPageListEntry(254);
    EXPECT_STREQ(last->fileName, "b.tcf");
    EXPECT_EQ(last->page, 255);
    EXPECT_EQ(last->state, kPageToCreate);
    EXPECT_EQ(last->flags, kPageReference);

    // Both add buttons refuse above 254 rows, with their message, and add nothing.
    ASSERT_NE(Open(IDD_PAGE_APD_NAME, PageAppendDlgProc), nullptr);
    // The list box shows all 255 rows when it opens.
    EXPECT_EQ(SendDlgItemMessageA(m_dialog, IDC_PA_LIST, LB_GETCOUNT, 0, 0), 255);
    // The command carries only the button id, with notification code 0, as a click would.
    SendMessageA(m_dialog, WM_COMMAND, IDC_PA_ADD_PAGE, 0);
    SendMessageA(m_dialog, WM_COMMAND, IDC_PA_ADD_REFERENCE, 0);
    EXPECT_EQ(g_pageListCount, 255);
}

// With no command registered for the dwg import, the call still returns 1 so a file loop would go
// on, but no row is added and exactly one error box is shown.
TEST_F(PageListTest, DwgWithoutItsImporterAddsNoRow) {
    testutil::BoxAnswerer boxes(filetest::kErrorCaption);
    MakeRows({{1, 0}});
    EXPECT_EQ(AddExternalReference("plan.dwg"), 1);
    EXPECT_EQ(g_pageListCount, 1);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"コマンドが登録されていません"});
}

TEST_F(PageListTest, DepthsFollowParentsAndEndOnCycles) {
    // Page 1 has parent chain 1, 2, 3; page 4 names a missing parent 9; pages 5 and 6 are each
    // other's parent; page 7 is its own parent.
    MakeRows({{1, 0}, {2, 1}, {3, 2}, {4, 9}, {5, 6}, {6, 5}, {7, 7}});
    const int n = g_pageListCount;
    const int bounded = 1 + n;   // a cycle ends after as many steps as there are rows
    // With seven rows a cycle gives depth 8; the dangling parent of page 4 gives 2, the same as
    // page 2.
    const std::vector<int> adjust0 = {0, 2, 3, 2, bounded, bounded, bounded};
    ComputePageDepths(0);
    for (int i = 0; i < n; ++i) EXPECT_EQ(FindPageListEntry(i)->depth, adjust0[i]) << i;
    // With argument 1 every depth but that of row 0 is one lower, so the cycles give 7.
    ComputePageDepths(1);
    for (int i = 0; i < n; ++i) EXPECT_EQ(FindPageListEntry(i)->depth, i == 0 ? 0 : adjust0[i] - 1) << i;
}

// Unit scales and a zero origin on the child let the parent's scale 2 and origin x 10 pass through
// unchanged.
TEST_F(PageListTest, NestedPlacementComposesTheParentsTransform) {
    MakeRows({{0, 0}, {1, 0}, {2, 1}});
    PageListEntry* parent = FindPageListEntry(1);
    PageListEntry* child = FindPageListEntry(2);
    parent->scaleX = 2.0;
    parent->origin[0] = 10.0;
    double s, sy, t, o[3];
    ComposePagePlacement(child, &s, &sy, &t, o);
    EXPECT_DOUBLE_EQ(s, 2.0);
    EXPECT_DOUBLE_EQ(o[0], 10.0);
    EXPECT_DOUBLE_EQ(o[1], 0.0);

    // A tilted parent turns the child's own origin; tilts add up.
    parent->tilt = std::acos(0.0);
    child->origin[0] = 5.0;
    child->tilt = 0.25;
    ComposePagePlacement(child, &s, &sy, &t, o);
    EXPECT_NEAR(o[0], 10.0, 1e-9);
    EXPECT_NEAR(o[1], 10.0, 1e-9);
    EXPECT_NEAR(t, std::acos(0.0) + 0.25, 1e-12);

    // Parents in a cycle: the walk ends.
    parent->parent = 2;
    ComposePagePlacement(child, &s, &sy, &t, o);
    EXPECT_TRUE(std::isfinite(s));
}

TEST_F(PageListTest, DeletingATopLevelRowTakesItsDescendantsOnly) {
    // Page 1 heads 2 and 3, page 4 heads 5, page 6 is its own parent.
    MakeRows({{1, 0}, {2, 1}, {3, 2}, {4, 0}, {5, 4}, {6, 6}});
    ComputePageDepths(1);
    ASSERT_NE(Open(IDD_PAGE_APD_NAME, PageAppendDlgProc), nullptr);
    // Selects list item 0, page 1, in the multi-select list box.
    SendDlgItemMessageA(m_dialog, IDC_PA_LIST, LB_SETSEL, TRUE, 0);
    SendMessageA(m_dialog, WM_COMMAND, IDC_PA_DELETE, 0);
    EXPECT_EQ(Pages(), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(SendDlgItemMessageA(m_dialog, IDC_PA_LIST, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(FindPageListEntry(1)->depth, 1);
}

TEST_F(PageListTest, StateIconToggles) {
    const uint8_t D = kPageDisplayed, E = kPageDetectable, R = kPageReference;
    // Left click turns a fully on row off and anything else fully on; right click turns the
    // displayed bit on or off, clears the detectable bit and keeps the reference bit.
    struct { uint8_t before; bool left; uint8_t after; } cases[] = {
        {D | E, true, 0}, {D, true, D | E}, {0, true, D | E}, {E, true, D | E},
        {D, false, 0},    {D | E, false, D}, {0, false, D},   {R | D, false, R},
    };
    for (const auto& c : cases) EXPECT_EQ(TogglePageTreeState(c.before, c.left), c.after) << int(c.before) << c.left;
    EXPECT_EQ(PageTreeImage(D | E), 2);
    EXPECT_EQ(PageTreeImage(D), 1);
    EXPECT_EQ(PageTreeImage(E), 0);
    // Zones of a label starting at 58 in a 200-pixel client.
    struct { int x; int zone; } zones[] = {{0, 0}, {28, 0}, {29, 1}, {45, 1}, {46, -1}, {57, -1}, {58, 2}, {200, 2}, {201, -1}};
    // Arguments: the x of the click, where the label starts and the client width; -1 is a gap or a
    // point past the client.
    for (const auto& z : zones) EXPECT_EQ(HitTestPageTree(z.x, 58, 200), z.zone) << z.x;
}

TEST_F(PageListTest, PageFieldsPaperScaleAndRefusals) {
    MakeRows({{1, 0}});
    ASSERT_NE(Open(IDD_NEWDB_NAME, NewPageDlgProc), nullptr);
    // The custom entry enables the width and height fields; a listed paper fills them in, as 297
    // by 210 here, and disables them.
    ChoosePaper(kCustomPaperEntry);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(m_dialog, IDC_PF_PAPER_W)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(m_dialog, IDC_PF_PAPER_H)));
    ChoosePaper(4);   // A4 横
    EXPECT_EQ(Text(IDC_PF_PAPER_W), "297");
    EXPECT_EQ(Text(IDC_PF_PAPER_H), "210");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_dialog, IDC_PF_PAPER_W)));

    PageListEntry row = {};
    row.scaleX = 1.0;
    SetDlgItemTextA(m_dialog, IDC_PF_NAME, "一階");
    SetDlgItemTextA(m_dialog, IDC_PF_SCALE, "1/100");
    ASSERT_EQ(ReadPageEntryFields(m_dialog, &row), 1);
    EXPECT_DOUBLE_EQ(row.scale, 0.01);
    // The extent is the paper width over the scale: 297 / 0.01 = 29700.
    EXPECT_DOUBLE_EQ(row.extentX, 29700.0);
    EXPECT_EQ(row.paperKind, static_cast<int16_t>(g_paperSizeTable[4].code));
    EXPECT_STREQ(row.drawingName, "一階");

    // Refusals leave the row as it was.
    const PageListEntry kept = row;
    for (const char* scale : {"0", "-3", "abc"}) {
        SetDlgItemTextA(m_dialog, IDC_PF_SCALE, scale);
        EXPECT_EQ(ReadPageEntryFields(m_dialog, &row), 0) << scale;
    }
    SetDlgItemTextA(m_dialog, IDC_PF_SCALE, "1/50");
    ChoosePaper(kCustomPaperEntry);
    // A negative width is refused and the field is reset to "0".
    SetDlgItemTextA(m_dialog, IDC_PF_PAPER_W, "-5");
    EXPECT_EQ(ReadPageEntryFields(m_dialog, &row), 0);
    EXPECT_EQ(Text(IDC_PF_PAPER_W), "0");
    EXPECT_EQ(std::memcmp(&row, &kept, sizeof row), 0);

    // A placement scale of 0 or below becomes 1; names are held to 256 bytes.
    SetDlgItemTextA(m_dialog, IDC_PF_PAPER_W, "500");
    SetDlgItemTextA(m_dialog, IDC_PF_PLACE_SCALE, "0");
    std::string longName;
    // Two hundred copies of a multi-byte character overrun the limit; the even length checked
    // below shows the cut falls between whole characters.
    for (int i = 0; i < 200; ++i) longName += "図";
    SetDlgItemTextA(m_dialog, IDC_PF_AUTHOR, longName.c_str());
    ASSERT_EQ(ReadPageEntryFields(m_dialog, &row), 1);
    EXPECT_DOUBLE_EQ(row.scaleX, 1.0);
    EXPECT_EQ(row.paperKind, 0);
    // A custom paper has paperKind 0, and 500 / (1/50 = 0.02) = 25000.
    EXPECT_DOUBLE_EQ(row.extentX, 500.0 / 0.02);
    EXPECT_LE(std::strlen(row.author), 256u);
    EXPECT_EQ(std::strlen(row.author) % 2, 0u);

    // OK adds a row for a new page.
    SendMessageA(m_dialog, WM_COMMAND, IDOK, 0);
    ASSERT_EQ(g_pageListCount, 2);
    const PageListEntry* added = FindPageListEntry(1);
    EXPECT_EQ(added->page, 2);
    EXPECT_EQ(added->state, kPageToCreate);
    EXPECT_STREQ(added->formatTag, "CW2");
    // The handle is dropped after OK so TearDown leaves the dialog alone.
    m_dialog = nullptr;
}

TEST_F(PageListTest, EditDialogWithCyclicParentsFillsItsTreeAndKeepsARefusedSelection) {
    NewWindow();
    // Pages 1 and 2 are each other's parent and page 3 is its own, yet the tree still gets all
    // four rows.
    MakeRows({{0, 0}, {1, 2}, {2, 1}, {3, 3}});
    ComputePageDepths(0);
    g_selectedPageRow = 0;
    ASSERT_NE(Open(IDD_PAGE_EDIT_NAME, PageEditDlgProc), nullptr);
    HWND tree = GetDlgItem(m_dialog, IDC_PF_TREE);
    EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 4);
    // A scale of 0 makes the dialog refuse the move, so the selection stays on row 0.
    SetDlgItemTextA(m_dialog, IDC_PF_SCALE, "0");
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(FindPageListEntry(2)->treeItem));
    EXPECT_EQ(g_selectedPageRow, 0);
    SetDlgItemTextA(m_dialog, IDC_PF_SCALE, "1/200");
    SetDlgItemTextA(m_dialog, IDC_PF_NAME, "model");
    // With valid fields the move goes through and row 0 keeps the typed name and 1/200 = 0.005.
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(FindPageListEntry(2)->treeItem));
    EXPECT_EQ(g_selectedPageRow, 2);
    EXPECT_STREQ(FindPageListEntry(0)->drawingName, "model");
    EXPECT_DOUBLE_EQ(FindPageListEntry(0)->scale, 0.005);
}

TEST_F(PageListTest, ReferencePageHoldsTheFileAndAFailedLoadAddsNothing) {
    // The referenced drawing: three elements, a named layer, its own name.
    const std::string file = m_dir.File("ref.tcf");
    HWND source = DrawingWithElements();
    DrawingDb* sdb = GetViewDb(source);
    MZioSetLayerName(0, 0, "Ref layer", sdb);
    std::strcpy(MZioGetDbInfoPtr(0, sdb)->drawing.drawingName, "参照図");
    char buf[MAX_PATH];
    lstrcpynA(buf, file.c_str(), MAX_PATH);
    ASSERT_EQ(SaveDrawingFile(source, buf), 1);
    CloseView(source);

    HWND view = NewWindow();
    DrawingDb* db = GetViewDb(view);
    DrawingInfo& page0 = MZioGetDbInfoPtr(0, db)->drawing;
    // The new page takes paper width, scale and paper kind from page 0 of the current drawing, and
    // its name and layers from the referenced file.
    page0.paperWidth = 420;
    page0.scale = 0.02;
    page0.paperKind = g_paperSizeTable[3].code;
    // An empty list makes the reference row key 0 with page number 1.
    MakeRows({});
    ASSERT_EQ(AddExternalReference(file.c_str()), 1);
    PageListEntry* row = FindPageListEntry(0);
    ASSERT_EQ(row->page, 1);
    ASSERT_EQ(CreatePageFromEntry(row), 1);
    PageRecord* rec = MZioGetPtPage(1, db);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->externalReference, 1);
    EXPECT_STREQ(rec->info.drawing.drawingName, "参照図");
    EXPECT_STREQ(rec->info.drawing.fileName, file.c_str());
    EXPECT_DOUBLE_EQ(rec->info.drawing.paperWidth, 420);
    EXPECT_DOUBLE_EQ(rec->info.drawing.scale, 0.02);
    char name[kLayerNameSize] = {};
    MZioGetLayerName(1, 0, 1, name, db);
    EXPECT_STREQ(name, "Ref layer");
    // Counts the elements on page 1; all three saved elements must arrive there.
    int onPage = 0;
    for (ElementRecord* e = MZioReadElement(nullptr, 0, nullptr, db); e; e = MZioReadElement(e, 1, nullptr, db))
        onPage += e->page == 1 ? 1 : 0;
    EXPECT_EQ(onPage, 3);

    // Missing, damaged and truncated files: no page, the drawing unchanged, the user told.
    testutil::BoxAnswerer boxes(filetest::kErrorCaption);
    const std::string truncated = m_dir.File("short.tcf");
    const std::string damaged = m_dir.File("bad.tcf");
    std::string bytes = testutil::ReadFileBytes(file);
    // The truncated copy keeps the first half of the bytes; the damaged one XORs every seventh
    // byte from offset 40 on.
    ASSERT_TRUE(testutil::WriteFileBytes(truncated, bytes.substr(0, bytes.size() / 2)));
    for (size_t i = 40; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    ASSERT_TRUE(testutil::WriteFileBytes(damaged, bytes));
    // A snapshot of the drawing, compared after each failed load.
    const std::string before = Describe(db);
    const int pagesBefore = MZioGetPageCount(db);
    for (const std::string& bad : {m_dir.File("missing.tcf"), truncated, damaged}) {
        MakeRows({});
        // Adding the row still succeeds; the failure only shows when the page is created.
        ASSERT_EQ(AddExternalReference(bad.c_str()), 1);
        EXPECT_EQ(CreatePageFromEntry(FindPageListEntry(0)), 0) << bad;
        EXPECT_EQ(MZioGetPageCount(db), pagesBefore) << bad;
        EXPECT_EQ(Describe(db), before) << bad;
    }
    const std::vector<std::string> texts = boxes.Texts();
    // One box per bad file at least, the first naming the missing file.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_NE(texts[0].find("missing.tcf"), std::string::npos);
}

}  // namespace
