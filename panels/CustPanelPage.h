#pragma once
// One editable copy of a command-panel page, as the command-menu editor shows
// it: a grid of cells, one column per definition row of the page. The cell at
// column 0, row 0 holds the page name and never moves.
#include <string>
#include <vector>

// A command item line taken apart: caption, command id, tooltip text.
struct CommandItem {
    std::string caption;
    int id = 0;
    std::string toolTip;
};
CommandItem ParseCommandItem(const std::string& line);
// One line of the editors' command lists: "%-15s：%s" with caption and tooltip.
std::string FormatCommandLine(const std::string& caption, const std::string& toolTip);

struct CustPanelCell {
    int deleted = 0;   // 1 once deleted; skipped everywhere
    int column = 0;
    int row = 0;
    std::string line;  // the item line (the page name for the name cell)
};

class CustPanelPage {
public:
    // Cell states of GetCell.
    enum { kEmpty = -1, kNameCell = 0, kCommand = 1, kFreePlace = 2 };

    int m_columns = 2;   // columns the page had when built (at least 2)
    int m_selColumn = 0;
    int m_selRow = 0;
    std::vector<CustPanelCell> m_cells;
    int m_rowLimit = 100;

    void Build(const std::string& name, const std::vector<std::string>& lines);
    // The page's item lines: every column in order, "\n" between columns.
    std::vector<std::string> WriteBack() const;
    // The state of a place and the caption shown there.
    int GetCell(int column, int row, std::string* caption = nullptr) const;
    const std::string& Name() const;

    // Operations on the selected cell: 0 done, -1 refused (nothing changed).
    int MoveUp();
    int MoveDown();
    int Delete();
    int Change(const std::string& line);
    int Insert(const std::string& line);

private:
    CustPanelCell* Find(int column, int row);
    const CustPanelCell* Find(int column, int row) const;
    // Moves every cell of the column at the row or below by delta rows.
    void ShiftColumn(int column, int row, int delta);
    int LastRow(int column) const;
};
