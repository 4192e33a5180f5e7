/*
 * Runs the symbol palette's dialog procedure modally over an in-memory template and drives it from
 * a thread timer. On each tick PaletteRun closes and counts any "Err" message box, otherwise calls
 * the next scripted step with the palette window, and moves on when that step returns true. After
 * 300 ticks it cancels the dialog so a stuck run still ends. The fixture writes three symbol files
 * and one missing path into the viewer state. The tests check click selection, the results of OK,
 * Cancel and double-click, grid layout and scrolling, and errors reported while painting.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/inhouse/SymbolTestSupport.h"

#include "inhouse/FigureOps.h"
#include "inhouse/SymbolPalette.h"


namespace {

// An in-memory dialog template: OK (owner-drawn), Cancel and the grid 500.
class PaletteTemplate {
public:
    PaletteTemplate() {
        // Three items and a 300 × 200 dialog-unit frame; DS_SETFONT means a point size and face
        // name follow the title.
        Add<DLGTEMPLATE>({DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 0, 3, 0, 0, 300, 200});
        Words({0, 0});             // no menu, default class
        Text(u"記号");
        // The font's point size.
        Words({9});
        Text(u"MS Shell Dlg");
        Item(IDOK, 0x0080, BS_OWNERDRAW | WS_TABSTOP, u"OK");
        Item(IDCANCEL, 0x0080, BS_PUSHBUTTON | WS_TABSTOP, u"キャンセル");
        // 0x0080 and 0x0082 are the predefined button and static class atoms; the grid is an
        // owner-drawn static that notifies clicks and has a vertical scroll bar.
        Item(kSymbolGridId, 0x0082, SS_OWNERDRAW | SS_NOTIFY | WS_VSCROLL, u"");
    }
    // The pointer stays valid only while this object lives and no more words are added.
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_bytes.data()); }

private:
    template <class T>
    void Add(const T& value) {
        const auto* p = reinterpret_cast<const WORD*>(&value);
        // Copies the structure as WORDs; the static_assert below guarantees both template
        // structures have an even size.
        m_bytes.insert(m_bytes.end(), p, p + sizeof(T) / sizeof(WORD));
    }
    void Words(std::initializer_list<WORD> words) { m_bytes.insert(m_bytes.end(), words); }
    void Text(const char16_t* text) {
        for (; *text; ++text)
            m_bytes.push_back(static_cast<WORD>(*text));
        m_bytes.push_back(0);
    }
    void Item(WORD id, WORD atom, DWORD style, const char16_t* text) {
        if (m_bytes.size() % 2)
            m_bytes.push_back(0);   // items start on a DWORD boundary
        DLGITEMTEMPLATE item{WS_CHILD | WS_VISIBLE | style, 0, 5, 5, 60, 14, id};
        Add(item);
        Words({0xFFFF, atom});
        Text(text);
        // No creation data follows the item.
        Words({0});
    }
    std::vector<WORD> m_bytes;
};
static_assert(sizeof(DLGTEMPLATE) % 2 == 0 && sizeof(DLGITEMTEMPLATE) % 2 == 0, "template words");

// The dialog of this thread with the class "#32770" and the title (any title
// but "Err" when none is given): other test programs may show dialogs on the
// same display.
struct DialogSearch {
    const char* title;
    HWND found;
};

// EnumThreadWindows callback: returning FALSE stops the enumeration at the first match.
BOOL CALLBACK MatchThreadDialog(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<DialogSearch*>(p);
    // Class names longer than 15 characters are truncated, which still leaves "#32770" comparable.
    char cls[16] = {}, text[64] = {};
    GetClassNameA(w, cls, sizeof(cls));
    GetWindowTextA(w, text, sizeof(text));
    if (lstrcmpA(cls, "#32770") != 0 || !IsWindowVisible(w))
        return TRUE;
    // With a title, only that exact title matches; without one, any visible dialog of the class
    // except one titled "Err" matches.
    if (s->title ? lstrcmpA(text, s->title) == 0 : lstrcmpA(text, "Err") != 0) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}

HWND ThreadDialog(const char* title) {
    DialogSearch search{title, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), MatchThreadDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Runs the palette modally while a thread timer drives it one step a tick.
class PaletteRun {
public:
    using Step = std::function<bool(HWND dlg)>;   // true: done, go to the next step

    INT_PTR Run(SymbolViewerState& state, std::vector<Step> steps) {
        // The timer callback receives no user data, so the running instance is reached through
        // this static pointer, which allows only one run at a time.
        s_self = this;
        m_steps = std::move(steps);
        // A thread timer with no window, firing every 30 ms; the modal loop dispatches it while
        // the dialog is up.
        UINT_PTR timer = SetTimer(nullptr, 0, 30, OnTimer);
        PaletteTemplate tmpl;
        // The state is handed to the dialog procedure as its init parameter; the call returns the
        // value passed to EndDialog.
        const INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), tmpl.Get(), nullptr,
                                                       SymbolPaletteProc, reinterpret_cast<LPARAM>(&state));
        KillTimer(nullptr, timer);
        s_self = nullptr;
        return result;
    }
    bool AllStepsRan() const { return m_next == m_steps.size(); }
    int errorBoxes = 0;

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        if (s_self)
            s_self->Tick();
    }
    void Tick() {
        HWND dlg = ThreadDialog(nullptr);
        // A message box titled "Err" sits above the palette: count and close it.
        if (HWND box = ThreadDialog("Err")) {
            ++errorBoxes;
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            return;
        }
        if (!dlg)
            return;
        // About 9 seconds at 30 ms per tick.
        if (++m_ticks > 300) {
            PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        if (m_next < m_steps.size() && m_steps[m_next](dlg))
            ++m_next;
    }
    static PaletteRun* s_self;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    int m_ticks = 0;
};
PaletteRun* PaletteRun::s_self = nullptr;

void ClickGrid(HWND dlg, UINT msg, int column, int row) {
    HWND grid = GetDlgItem(dlg, kSymbolGridId);
    // Aims at a point 40 pixels into the cell, past the grid's 5-pixel left margin.
    const int x = 5 + column * kSymbolCellPitchX + 40;
    const int y = row * kSymbolCellPitchY + 40;
    SendMessageA(grid, msg, MK_LBUTTON, MAKELPARAM(x, y));
}

class SymbolPaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitFigureOpCommon(1e-6);
        m_state = std::make_unique<SymbolViewerState>();
        for (COLORREF& c : m_state->colors2)
            c = RGB(0, 0, 0);
        m_state->colors2[0] = RGB(255, 255, 255);
        // -1 means no symbol selected.
        m_state->selected = -1;
        const char* texts[] = {
            "NAME,送風機\nA,10\nCIRC,1,0,0,0,0,0,A\n",
            "NAME,abcdefghijklmnopqrst\nLINE,2,0,0,0,-10,-10,10,10\n",
            "NAME,点\nPOINT,3,0,0,0,1,1\nLINE,3,0,0,0,0,0,5,5\n",
        };
        for (int i = 0; i < 3; ++i) {
            const std::string path = m_dir.File("sym" + std::to_string(i) + ".txt");
            testutil::WriteFileBytes(path, texts[i]);
            SetPath(i, path);
        }
        // The fourth path does not exist, so painting it raises one "Err" box.
        SetPath(3, m_dir.File("missing.txt"));
        m_state->itemCount = 4;
        m_state->paths = m_paths;
    }
    void TearDown() override { ResetFigureOpCommon(); }
    void SetPath(int i, const std::string& path) { lstrcpynA(m_paths[i], path.c_str(), kSymbolPathSize); }

    testutil::TempDir m_dir;
    // Room for 100 paths, enough for the hundred-item test.
    char m_paths[100][kSymbolPathSize] = {};
    std::unique_ptr<SymbolViewerState> m_state;
};

TEST_F(SymbolPaletteTest, ClicksSelectAndClearDoubleClickEnds) {
    PaletteRun run;
    int afterFirst = -2, afterSecond = -2, afterPast = -2;
    bool okIgnored = false;
    // The steps wait for the missing-file error, then test clicks. Clicking column 1 selects item
    // 1, clicking it again clears the selection, and clicking column 0 then column 6, past the
    // four items, leaves nothing selected. OK with no selection keeps the dialog open, a repaint
    // follows, and a double-click on item 2 ends the dialog.
    const INT_PTR result = run.Run(*m_state, {
        [&](HWND) { return run.errorBoxes > 0; },   // the missing file is reported
        [&](HWND dlg) { ClickGrid(dlg, WM_LBUTTONDOWN, 1, 0); afterFirst = m_state->selected; return true; },
        [&](HWND dlg) { ClickGrid(dlg, WM_LBUTTONDOWN, 1, 0); afterSecond = m_state->selected; return true; },
        [&](HWND dlg) { ClickGrid(dlg, WM_LBUTTONDOWN, 0, 0); ClickGrid(dlg, WM_LBUTTONDOWN, 6, 0);
                        afterPast = m_state->selected; return true; },
        [&](HWND dlg) { SendMessageA(dlg, WM_COMMAND, IDOK, 0); okIgnored = IsWindow(dlg) != 0; return true; },
        [&](HWND dlg) { InvalidateRect(GetDlgItem(dlg, kSymbolGridId), nullptr, TRUE); return true; },
        [&](HWND dlg) { ClickGrid(dlg, WM_LBUTTONDBLCLK, 2, 0); return true; },
    });
    EXPECT_TRUE(run.AllStepsRan());
    // A double-click ends the dialog with 1 and keeps its item selected.
    EXPECT_EQ(1, result);
    EXPECT_EQ(1, afterFirst);
    EXPECT_EQ(-1, afterSecond);
    EXPECT_EQ(-1, afterPast);
    EXPECT_TRUE(okIgnored);
    EXPECT_EQ(2, m_state->selected);
    // A repaint later in the run reports nothing again.
    EXPECT_EQ(1, run.errorBoxes);
}

TEST_F(SymbolPaletteTest, CancelClearsAndEndsWithZero) {
    // Only the three existing files, so no error box appears.
    m_state->itemCount = 3;
    PaletteRun run;
    const INT_PTR result = run.Run(*m_state, {
        [&](HWND dlg) { ClickGrid(dlg, WM_LBUTTONDOWN, 0, 0); return true; },
        [&](HWND dlg) { SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0); return true; },
    });
    EXPECT_EQ(0, result);
    // Cancel clears the selection made by the earlier click and ends the dialog with 0.
    EXPECT_EQ(-1, m_state->selected);
    EXPECT_EQ(0, run.errorBoxes);
}

TEST_F(SymbolPaletteTest, LayoutAndScrollingOverAHundredItems) {
    for (int i = 0; i < 100; ++i)
        SetPath(i, m_dir.File("sym" + std::to_string(i % 3) + ".txt"));
    m_state->itemCount = 100;
    lstrcpynA(m_state->title, "空調記号", sizeof(m_state->title));
    int minPos = -1, maxPos = -1, afterPage = -1, afterThumb = -1, afterUp = -1;
    RECT grid{};
    char title[64] = {};
    PaletteRun run;
    run.Run(*m_state, {
        [&](HWND dlg) {
            GetScrollRange(GetDlgItem(dlg, kSymbolGridId), SB_VERT, &minPos, &maxPos);
            GetWindowRect(GetDlgItem(dlg, kSymbolGridId), &grid);
            GetWindowTextA(dlg, title, sizeof(title));
            return true;
        },
        [&](HWND dlg) { SendMessageA(GetDlgItem(dlg, kSymbolGridId), WM_VSCROLL, SB_PAGEDOWN, 0); return true; },
        [&](HWND) { afterPage = m_state->firstRow; return true; },
        [&](HWND dlg) { SendMessageA(GetDlgItem(dlg, kSymbolGridId), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100), 0);
                        return true; },
        [&](HWND) { afterThumb = m_state->firstRow; return true; },
        [&](HWND dlg) { SendMessageA(GetDlgItem(dlg, kSymbolGridId), WM_VSCROLL, SB_LINEUP, 0); return true; },
        [&](HWND dlg) { afterUp = m_state->firstRow; SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0); return true; },
    });
    const int scroll = GetSystemMetrics(SM_CXVSCROLL);
    const int columns = m_state->columns;
    const int rows = m_state->visibleRows;
    ASSERT_GE(columns, 1);
    ASSERT_LE(columns, 8);
    ASSERT_GE(rows, 1);
    ASSERT_LE(rows, 5);
    // The grid is as wide as its columns plus the scroll bar plus the 5-pixel margin, and as tall
    // as its visible rows.
    EXPECT_EQ(columns * kSymbolCellPitchX + scroll + 5, grid.right - grid.left);
    EXPECT_EQ(rows * kSymbolCellPitchY, grid.bottom - grid.top);
    EXPECT_STREQ("空調記号", title);
    EXPECT_EQ(0, minPos);
    // For example, with 8 columns and 5 rows the scroll range ends at 12 - 5 + 1 = 8; a page down
    // moves to min(5, 8) = 5, thumb position 100 is held at 8, and a line up gives 7.
    EXPECT_EQ(100 / columns - rows + 1, maxPos);
    EXPECT_EQ((std::min)(rows, 100 / columns + 1 - rows), afterPage);
    EXPECT_EQ(100 / columns + 1 - rows, afterThumb);
    EXPECT_EQ(afterThumb - 1, afterUp);
}

TEST_F(SymbolPaletteTest, FourCopyModeShowsTwoRows) {
    // In four-copy mode only two rows are shown, and the missing frame figures raise a single
    // error box.
    m_state->fourCopy = 1;
    m_state->itemCount = 3;
    PaletteRun run;
    run.Run(*m_state, {
        [&](HWND) { return run.errorBoxes > 0; },
        [&](HWND dlg) { SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0); return true; },
    });
    EXPECT_TRUE(run.AllStepsRan());
    EXPECT_EQ(2, m_state->visibleRows);
    // None of these symbols has a frame figure: the four-copy build reports it once.
    EXPECT_EQ(1, run.errorBoxes);
}

}  // namespace
