/*
 * Keeps an editable page as a flat vector of cells, each with a column, a row and its item line,
 * with the name at column 0, row 0. Build spreads the definition lines into columns, starting a
 * new column at each row-break line. The edit operations work on the selected cell by renumbering
 * rows, and WriteBack sorts the live cells back into lines with "\n" between columns. Deleted
 * cells stay in the vector with their flag set, and every lookup skips them.
 */
#include "panels/CustPanelPage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "panels/CmdItemLine.h"

CommandItem ParseCommandItem(const std::string& line) {
    const CmdItemLine parsed = ParseCmdItemLine(line.c_str());
    CommandItem item;
    item.caption = parsed.caption;
    // Fields beyond the caption are used only when present: a two-field line gets an id but an
    // empty tooltip, and an id that is not a number becomes 0 through atoi.
    if (parsed.fields >= 2) item.id = atoi(parsed.idText.c_str());
    if (parsed.fields >= 3) item.toolTip = parsed.third;
    return item;
}

std::string FormatCommandLine(const std::string& caption, const std::string& toolTip) {
    char text[1024];
    // The caption is padded to 15 characters so that the tooltips line up in a list; snprintf cuts
    // the result at 1023 bytes.
    snprintf(text, sizeof text, "%-15s：%s", caption.c_str(), toolTip.c_str());
    return text;
}

void CustPanelPage::Build(const std::string& name, const std::vector<std::string>& lines) {
    m_cells.clear();
    // The name takes row 0 of column 0, so the first column's commands start at row 1 and later
    // columns start at row 0. The lines a, b, break, c give a at (0,1), b at (0,2), c at (1,0) and
    // m_columns 2.
    m_cells.push_back({0, 0, 0, name});
    int column = 0;
    int row = 1;
    for (const std::string& line : lines) {
        if (IsRowBreakLine(line)) {
            ++column;
            row = 0;
            continue;
        }
        m_cells.push_back({0, column, row, line});
        ++row;
    }
    m_columns = std::max(2, column + 1);
    m_selColumn = 0;
    m_selRow = 0;
}

std::vector<std::string> CustPanelPage::WriteBack() const {
    // An empty column still writes its "\n" separator, because the count is at least the column
    // count the page was built with.
    int columns = m_columns;
    for (const CustPanelCell& cell : m_cells)
        if (!cell.deleted) columns = std::max(columns, cell.column + 1);
    std::vector<const CustPanelCell*> sorted;
    for (const CustPanelCell& cell : m_cells)
        if (!cell.deleted && !(cell.column == 0 && cell.row == 0) && !cell.line.empty()) sorted.push_back(&cell);
    // The stable sort keeps vector order for two cells at the same place.
    std::stable_sort(sorted.begin(), sorted.end(), [](const CustPanelCell* a, const CustPanelCell* b) {
        return a->column != b->column ? a->column < b->column : a->row < b->row;
    });
    std::vector<std::string> lines;
    size_t next = 0;
    for (int column = 0; column < columns; ++column) {
        if (column > 0) lines.push_back("\\n");
        for (; next < sorted.size() && sorted[next]->column == column; ++next) lines.push_back(sorted[next]->line);
    }
    return lines;
}

const std::string& CustPanelPage::Name() const {
    // The static empty string keeps the returned reference valid when there is no name cell.
    static const std::string none;
    const CustPanelCell* cell = Find(0, 0);
    return cell ? cell->line : none;
}

CustPanelCell* CustPanelPage::Find(int column, int row) {
    for (CustPanelCell& cell : m_cells)
        if (!cell.deleted && cell.column == column && cell.row == row) return &cell;
    return nullptr;
}

const CustPanelCell* CustPanelPage::Find(int column, int row) const {
    return const_cast<CustPanelPage*>(this)->Find(column, row);
}

int CustPanelPage::LastRow(int column) const {
    int last = -1;
    for (const CustPanelCell& cell : m_cells)
        if (!cell.deleted && cell.column == column) last = std::max(last, cell.row);
    return last;
}

int CustPanelPage::GetCell(int column, int row, std::string* caption) const {
    if (caption) caption->clear();
    if (const CustPanelCell* cell = Find(column, row)) {
        if (column == 0 && row == 0) {
            if (caption) *caption = cell->line;
            return kNameCell;
        }
        if (caption) *caption = ParseCommandItem(cell->line).caption;
        return kCommand;
    }
    if (column < 0 || row < 0) return kEmpty;
    // A free place is a place on row 0 right of the name, row 1 of column 0, or a place directly
    // below a cell. If a column's last cell is at row 3, row 4 is free and row 5 is empty.
    if ((row == 0 && column > 0) || (column == 0 && row == 1) || (row > 0 && Find(column, row - 1)))
        return kFreePlace;
    return kEmpty;
}

void CustPanelPage::ShiftColumn(int column, int row, int delta) {
    for (CustPanelCell& cell : m_cells)
        if (!cell.deleted && cell.column == column && cell.row >= row) cell.row += delta;
}

int CustPanelPage::MoveUp() {
    const int c = m_selColumn, r = m_selRow;
    // Row 1 of column 0 cannot move into the name's place.
    if (r <= 0 || (c == 0 && r == 1)) return -1;
    CustPanelCell* cell = Find(c, r);
    CustPanelCell* above = Find(c, r - 1);
    if (!cell || !above) return -1;
    std::swap(cell->row, above->row);
    m_selRow = r - 1;
    return 0;
}

int CustPanelPage::MoveDown() {
    const int c = m_selColumn, r = m_selRow;
    if ((c == 0 && r == 0) || r >= m_rowLimit - 1) return -1;
    CustPanelCell* cell = Find(c, r);
    CustPanelCell* below = Find(c, r + 1);
    if (!cell || !below) return -1;
    std::swap(cell->row, below->row);
    m_selRow = r + 1;
    return 0;
}

int CustPanelPage::Delete() {
    const int c = m_selColumn, r = m_selRow;
    if (c == 0 && r == 0) return -1;
    CustPanelCell* cell = Find(c, r);
    if (!cell) return -1;
    // The cell is only flagged as deleted; because the shift skips flagged cells, the next cell
    // down moves into the selected place.
    cell->deleted = 1;
    ShiftColumn(c, r, -1);
    return 0;
}

int CustPanelPage::Change(const std::string& line) {
    const int c = m_selColumn, r = m_selRow;
    if (c == 0 && r == 0) return -1;
    CustPanelCell* cell = Find(c, r);
    if (!cell) return -1;
    cell->line = line;
    return 0;
}

int CustPanelPage::Insert(const std::string& line) {
    const int c = m_selColumn, r = m_selRow;
    if ((c == 0 && r == 0) || c < 0 || r < 0) return -1;
    // A full column takes nothing more: its last cell would leave the grid.
    if (LastRow(c) >= m_rowLimit - 1 || r >= m_rowLimit) return -1;
    // If a column has cells at rows 0 to 2 and the selection is at row 1, the new line takes row 1
    // and the old rows 1 and 2 become 2 and 3. Inserting at the free place below the last cell
    // shifts nothing.
    ShiftColumn(c, r, 1);
    m_cells.push_back({0, c, r, line});
    return 0;
}
