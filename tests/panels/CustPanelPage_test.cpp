/*
 * Tests the page model behind the command grid. Each line is a caption, id and tool tip split at
 * commas, and a "\\n" line closes a column. Column 0 row 0 holds the page name, one free place
 * lies below the last command of each column, and another lies at the top of the column after the
 * last. Edits act on the cell named by m_selColumn and m_selRow and return 0, or -1 when refused.
 * WriteBack turns the page back into lines.
 */
#include "common/TestCommon.h"

#include <algorithm>
#include <string>
#include <vector>

#include "panels/CustPanelPage.h"

namespace {

using Lines = std::vector<std::string>;

// A page "P": column 0 holds a, b, c (rows 1..3), column 1 holds x (row 0).
CustPanelPage SamplePage() {
    CustPanelPage page;
    page.Build("P", {"a,1,ta", "b,2,tb", "c,3,tc", "\\n", "x,9,tx"});
    return page;
}

// The page's columns as text, e.g. "P a b c|x".
std::string Layout(const CustPanelPage& page) {
    // Scans 110 rows, more than a column can hold, and skips cells with a negative state or an
    // empty caption, so free places and empty cells leave no trace. A column with no caption is
    // dropped rather than shown as an empty part.
    std::string out;
    for (int column = 0; column < 4; ++column) {
        std::string part;
        for (int row = 0; row < 110; ++row) {
            std::string caption;
            if (page.GetCell(column, row, &caption) < 0 || caption.empty()) continue;
            part += (part.empty() ? "" : " ") + caption;
        }
        if (part.empty()) continue;
        out += (out.empty() ? "" : "|") + part;
    }
    return out;
}

}  // namespace

TEST(CustPanelPage, ParseAndFormatCommandItems) {
    const CommandItem full = ParseCommandItem("線分,5101,線分を描きます");
    EXPECT_EQ("線分", full.caption);
    EXPECT_EQ(5101, full.id);
    EXPECT_EQ("線分を描きます", full.toolTip);
    // A single field gives the caption alone, with id 0 and an empty tip.
    const CommandItem bare = ParseCommandItem("only");
    EXPECT_EQ("only", bare.caption);
    EXPECT_EQ(0, bare.id);
    EXPECT_EQ("", bare.toolTip);
    EXPECT_EQ("", ParseCommandItem("").caption);
    // The caption is padded to 15 columns and followed by a full-width colon, then the tip.
    EXPECT_EQ("abc            ：tip", FormatCommandLine("abc", "tip"));
}

TEST(CustPanelPage, CellOperationsAndTheirRefusals) {
    struct Case {
        const char* what;
        int column, row;
        // Captureless lambdas convert to this plain function pointer.
        int (*op)(CustPanelPage&);
        int result;
        const char* layout;
        int selRow;
    };
    // A move carries the selection with the command, so "second command up" ends at row 1. Delete
    // and insert leave the selected row where it was, and row 99, the last, cannot move down.
    const Case cases[] = {
        {"name cell up", 0, 0, [](CustPanelPage& p) { return p.MoveUp(); }, -1, "P a b c|x", 0},
        {"name cell down", 0, 0, [](CustPanelPage& p) { return p.MoveDown(); }, -1, "P a b c|x", 0},
        {"name cell delete", 0, 0, [](CustPanelPage& p) { return p.Delete(); }, -1, "P a b c|x", 0},
        {"name cell change", 0, 0, [](CustPanelPage& p) { return p.Change("z,5,tz"); }, -1, "P a b c|x", 0},
        {"name cell insert", 0, 0, [](CustPanelPage& p) { return p.Insert("z,5,tz"); }, -1, "P a b c|x", 0},
        {"first command up", 0, 1, [](CustPanelPage& p) { return p.MoveUp(); }, -1, "P a b c|x", 1},
        {"second command up", 0, 2, [](CustPanelPage& p) { return p.MoveUp(); }, 0, "P b a c|x", 1},
        {"first command down", 0, 1, [](CustPanelPage& p) { return p.MoveDown(); }, 0, "P b a c|x", 2},
        {"last command down", 0, 3, [](CustPanelPage& p) { return p.MoveDown(); }, -1, "P a b c|x", 3},
        {"down at the row limit", 0, 99, [](CustPanelPage& p) { return p.MoveDown(); }, -1, "P a b c|x", 99},
        {"delete shifts the column", 0, 1, [](CustPanelPage& p) { return p.Delete(); }, 0, "P b c|x", 1},
        {"delete an empty place", 0, 4, [](CustPanelPage& p) { return p.Delete(); }, -1, "P a b c|x", 4},
        {"change an empty place", 1, 1, [](CustPanelPage& p) { return p.Change("z,5,tz"); }, -1, "P a b c|x", 1},
        {"change", 0, 2, [](CustPanelPage& p) { return p.Change("z,5,tz"); }, 0, "P a z c|x", 2},
        {"insert before", 0, 2, [](CustPanelPage& p) { return p.Insert("z,5,tz"); }, 0, "P a z b c|x", 2},
        {"insert at the free place appends", 0, 4, [](CustPanelPage& p) { return p.Insert("z,5,tz"); }, 0,
         "P a b c z|x", 4},
        {"insert at the top of column 1", 1, 0, [](CustPanelPage& p) { return p.Insert("z,5,tz"); }, 0,
         "P a b c|z x", 0},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh sample page, so no edit carries over into the next.
        CustPanelPage page = SamplePage();
        page.m_selColumn = c.column;
        page.m_selRow = c.row;
        EXPECT_EQ(c.result, c.op(page)) << c.what;
        EXPECT_EQ(c.layout, Layout(page)) << c.what;
        EXPECT_EQ(c.selRow, page.m_selRow) << c.what;
    }
}

TEST(CustPanelPage, CellStates) {
    const CustPanelPage page = SamplePage();
    struct Case {
        int column, row, state;
        const char* caption;
    } const cases[] = {
        {0, 0, CustPanelPage::kNameCell, "P"}, {0, 1, CustPanelPage::kCommand, "a"},
        {0, 4, CustPanelPage::kFreePlace, ""}, {0, 5, CustPanelPage::kEmpty, ""},
        {1, 0, CustPanelPage::kCommand, "x"},  {1, 1, CustPanelPage::kFreePlace, ""},
        {1, 2, CustPanelPage::kEmpty, ""},     {2, 0, CustPanelPage::kFreePlace, ""},
        {2, 1, CustPanelPage::kEmpty, ""},
    };
    for (const auto& c : cases) {
        // The "?" preset shows that GetCell writes an empty caption for free places and empty
        // cells.
        std::string caption = "?";
        EXPECT_EQ(c.state, page.GetCell(c.column, c.row, &caption)) << c.column << "," << c.row;
        EXPECT_EQ(c.caption, caption) << c.column << "," << c.row;
    }
    CustPanelPage empty;
    empty.Build("E", {});
    // A page with no lines still has one free place, directly below its name cell.
    EXPECT_EQ(CustPanelPage::kFreePlace, empty.GetCell(0, 1));
    EXPECT_EQ(CustPanelPage::kEmpty, empty.GetCell(0, 2));
}

TEST(CustPanelPage, WriteBackKeepsEveryColumnAndRow) {
    Lines many;
    // 120 commands are more than the 99 command rows of one column, yet WriteBack must return
    // every line.
    for (int i = 0; i < 120; ++i) many.push_back("c" + std::to_string(i) + "," + std::to_string(i + 1) + ",t");
    Lines manyTwo = many;
    manyTwo.insert(manyTwo.begin() + 60, "\\n");
    // The fourth case has two breaks in a row, which is an empty column that must survive the
    // round trip.
    const Lines cases[] = {
        {"a,1,t"},
        {"a,1,t", "\\n", "b,2,t"},
        {"a,1,t", "\\n", "b,2,t", "\\n", "c,3,t", "\\n", "d,4,t", "e,5,t"},
        {"a,1,t", "\\n", "\\n", "c,3,t"},
        many,
        manyTwo,
    };
    for (const Lines& lines : cases) {
        CustPanelPage page;
        page.Build("P", lines);
        Lines expected = lines;
        // A page of one row gets the row break after its first column.
        if (std::find(lines.begin(), lines.end(), "\\n") == lines.end()) expected.push_back("\\n");
        EXPECT_EQ(expected, page.WriteBack()) << lines.size();
    }
}

// Deleting x empties column 1 but keeps its break. Inserting at the free top of column 2 then
// writes that empty column 1 as two breaks in a row.
TEST(CustPanelPage, WriteBackAfterEdits) {
    CustPanelPage page = SamplePage();
    page.m_selColumn = 1;
    page.m_selRow = 0;
    ASSERT_EQ(0, page.Delete());
    EXPECT_EQ((Lines{"a,1,ta", "b,2,tb", "c,3,tc", "\\n"}), page.WriteBack())
        << "the row break stays after column 0";
    page.m_selColumn = 2;
    page.m_selRow = 0;
    ASSERT_EQ(0, page.Insert("z,5,tz"));
    EXPECT_EQ((Lines{"a,1,ta", "b,2,tb", "c,3,tc", "\\n", "\\n", "z,5,tz"}), page.WriteBack())
        << "a third column is kept";
}

// 99 commands fill rows 1 to 99, so an insert in the middle is refused, leaving only the break
// WriteBack adds after a single column. Deleting the last command frees one row, and the same
// insert then succeeds.
TEST(CustPanelPage, InsertRefusesAFullColumn) {
    Lines lines;
    for (int i = 1; i < 100; ++i) lines.push_back("c,1,t");  // rows 1..99
    CustPanelPage page;
    page.Build("P", lines);
    page.m_selColumn = 0;
    page.m_selRow = 5;
    EXPECT_EQ(-1, page.Insert("z,5,tz"));
    EXPECT_EQ(lines.size() + 1, page.WriteBack().size());
    page.m_selRow = 99;
    ASSERT_EQ(0, page.Delete());
    page.m_selRow = 5;
    EXPECT_EQ(0, page.Insert("z,5,tz"));
}
