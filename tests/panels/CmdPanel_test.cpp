#include "common/MainWindows.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ProfileAccess.h"
#include "panels/CmdPanel.h"
#include "panels/CmdPanelSet.h"

namespace {

using Lines = std::vector<std::string>;
using Pages = std::vector<std::pair<std::string, Lines>>;

// A definition file as the program writes it (the literals are code page 932).
std::string DefText(const Pages& pages, const char* root = "PanelInfo") {
    std::string text = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<" + std::string(root) + ">\r\n";
    for (const auto& page : pages) {
        text += "\t<" + page.first + ">\r\n\t\t<data>\r\n";
        for (const std::string& line : page.second) text += "\t\t\t<item>" + line + "</item>\r\n";
        text += "\t\t</data>\r\n\t</" + page.first + ">\r\n";
    }
    return text + "</" + root + ">\r\n";
}

// The pages of a set with their lines.
Pages PagesOf(const CCmdPanelSet& set) {
    Pages pages;
    for (const auto& page : set.m_pages) pages.emplace_back(page->m_name, page->m_lines);
    return pages;
}

Lines Sorted(Lines lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
    return n;
}

const Pages kPages = {
    {"作図", {"線分,5101,線分を描きます", "元に戻す,1209,取り消し", "\\n", "\"a,b\",4000,引用符の中のコンマ"}},
    {"空", {}},
    {"ファイル", {"新規作成,4000,新しい図面", "短い行,4002"}},
};

}  // namespace

// ---- the definition file ----

// Save writes the pages in the set's order as Shift_JIS, and a second load gives
// the same pages and lines; saving again adds no copies, however many items a page has.
TEST(CmdPanelFile, SaveAndLoadKeepPagesAndLines) {
    testutil::TempDir dir;
    const std::string path = dir.File("CmdPanel.def");
    ASSERT_TRUE(testutil::WriteFileBytes(path, DefText(kPages)));
    CCmdPanelSet set;
    ASSERT_EQ(0, set.Load(path.c_str()));
    EXPECT_EQ(kPages, PagesOf(set));

    // Reordered and one page with more than a thousand items.
    std::swap(set.m_pages[0], set.m_pages[2]);
    for (int i = 0; i < 1200; ++i) set.m_pages[1]->m_lines.push_back("b" + std::to_string(i) + "," + std::to_string(3000 + i % 50) + ",t");
    ASSERT_EQ(0, set.Save(path.c_str()));
    const std::string first = testutil::ReadFileBytes(path);
    EXPECT_NE(std::string::npos, first.find("encoding=\"Shift_JIS\""));
    EXPECT_NE(std::string::npos, first.find("線分を描きます")) << "texts are written in code page 932";

    CCmdPanelSet again;
    ASSERT_EQ(0, again.Load(path.c_str()));
    Pages expected = PagesOf(set);
    EXPECT_EQ(expected, PagesOf(again));
    EXPECT_EQ("ファイル", again.m_pages[0]->m_name);

    ASSERT_EQ(0, again.Save(path.c_str()));
    const std::string second = testutil::ReadFileBytes(path);
    EXPECT_EQ(first, second) << "a second save writes the same file";
    EXPECT_EQ(6u + 1200u, Count(second, "<item>"));
}

// A save that cannot be written says so and leaves the previous file: a folder of
// the file's name, a file another program holds open, two pages of one name.
TEST(CmdPanelFile, FailedSaveKeepsThePreviousFile) {
    testutil::TempDir dir;
    const std::string path = dir.File("CmdPanel.def");
    const std::string original = DefText(kPages);
    ASSERT_TRUE(testutil::WriteFileBytes(path, original));
    CCmdPanelSet set;
    ASSERT_EQ(0, set.Load(path.c_str()));
    set.m_pages[0]->m_lines.push_back("新しい,4005,閉じる");

    testutil::BoxAnswerer boxes("エラー");
    {
        HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
        EXPECT_EQ(-1, set.Save(path.c_str())) << "the file cannot be replaced while it is held";
        CloseHandle(held);
    }
    EXPECT_EQ(original, testutil::ReadFileBytes(path));

    const std::string folder = dir.File("Folder.def");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    EXPECT_EQ(-1, set.Save(folder.c_str()));

    // Two pages of one name: each keeps its own lines, and a save refuses them.
    const Pages twice = {{"作図", {"線分,5101,a"}}, {"作図", {"新規,4000,b"}}};
    ASSERT_TRUE(testutil::WriteFileBytes(path, DefText(twice)));
    CCmdPanelSet same;
    ASSERT_EQ(0, same.Load(path.c_str()));
    EXPECT_EQ(twice, PagesOf(same));
    EXPECT_EQ(-1, same.Save(path.c_str()));
    EXPECT_EQ(DefText(twice), testutil::ReadFileBytes(path));
    Sleep(300);
    EXPECT_LE(3u, boxes.Texts().size()) << "every failure is reported";
}

// A file that cannot be read gives the error box with the parser's text and no
// pages; the file is left as it was.
TEST(CmdPanelFile, UnreadableFilesReportAndLeaveTheFile) {
    testutil::TempDir dir;
    const std::string whole = DefText(kPages);
    const struct {
        const char* name;
        std::string bytes;
        bool write;
    } cases[] = {
        {"missing", "", false},
        {"cut in an element", whole.substr(0, whole.find("元に戻す") + 4), true},
        {"not XML", "just some text, no markup\r\n", true},
    };
    for (const auto& c : cases) {
        const std::string path = dir.File(std::string("f") + std::to_string(&c - cases) + ".def");
        if (c.write) { ASSERT_TRUE(testutil::WriteFileBytes(path, c.bytes)); }
        testutil::BoxAnswerer boxes("エラー");
        CCmdPanelSet set;
        EXPECT_EQ(-1, set.Load(path.c_str())) << c.name;
        EXPECT_FALSE(set.HasPages()) << c.name;
        Sleep(300);
        const auto texts = boxes.Texts();
        ASSERT_EQ(1u, texts.size()) << c.name;
        EXPECT_FALSE(texts[0].empty()) << c.name;
        if (c.write) { EXPECT_EQ(c.bytes, testutil::ReadFileBytes(path)) << c.name; }
    }
}

// The key editor's file has the same layout under the root "KeyInfo"; a file
// whose root is another section has no pages.
TEST(CmdPanelFile, OtherSections) {
    testutil::TempDir dir;
    const std::string path = dir.File("CmdKeyBase.def");
    ASSERT_TRUE(testutil::WriteFileBytes(path, DefText(kPages, "KeyInfo")));
    CCmdPanelSet keys;
    ASSERT_EQ(0, keys.Load(path.c_str(), "KeyInfo"));
    EXPECT_EQ(kPages, PagesOf(keys));
    CCmdPanelSet panel;
    EXPECT_EQ(0, panel.Load(path.c_str(), "PanelInfo"));
    EXPECT_FALSE(panel.HasPages());
}

// ---- the panel window ----

namespace {

// The user's "CmdPanel.def" replaced by a fixture for the test, put back after.
class CmdPanelWindow : public ::testing::Test {
protected:
    void SetUp() override {
        testutil::SharedFrame();
        ResolveSettingsPath("%USER_LOCAL_APPDATA%CmdPanel.def", m_path);
        m_saved = testutil::ReadFileBytes(m_path);
        m_parent = CreateWindowExA(0, "STATIC", "host", WS_POPUP, 0, 0, 900, 60, nullptr, nullptr, nullptr, nullptr);
        g_cmdButtonImages.Build();
    }
    void TearDown() override {
        for (auto& p : m_panels)
            if (p->m_hWnd) p->DestroyWindow();
        DestroyWindow(m_parent);
        testutil::WriteFileBytes(m_path, m_saved);
        testutil::SharedFrame().Pump();
    }
    CCmdPanel& Make(const std::string& fileBytes, int currPage = 0, SIZE size = {900, 60}) {
        EXPECT_TRUE(testutil::WriteFileBytes(m_path, fileBytes));
        m_panels.push_back(std::make_unique<CCmdPanel>());
        CCmdPanel& panel = *m_panels.back();
        panel.SetCurrPage(currPage);
        RECT rc = {0, 0, size.cx, size.cy};
        SetWindowPos(m_parent, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
        panel.Create(m_parent, &rc, nullptr, WS_CHILD | WS_VISIBLE, 0);
        return panel;
    }
    static HWND Combo(CCmdPanel& p) { return GetDlgItem(p, CCmdPanelSet::kComboId); }
    // Captions of the shown buttons, right to left as a row is laid out.
    static Lines Shown(CCmdPanel& p) {
        Lines out;
        for (HWND c = GetWindow(p, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char cls[64] = {}, text[300] = {};
            GetClassNameA(c, cls, sizeof cls);
            GetWindowTextA(c, text, sizeof text);
            if (std::string(cls) == "KvCmdPnlButton" && (GetWindowLongA(c, GWL_STYLE) & WS_VISIBLE)) out.push_back(text);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static RECT RectIn(CCmdPanel& p, HWND child) {
        RECT rc;
        GetWindowRect(child, &rc);
        MapWindowPoints(nullptr, p, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }
    static HWND Button(CCmdPanel& p, const char* caption) {
        return FindWindowExA(p, nullptr, "KvCmdPnlButton", caption);
    }
    std::string m_path;
    std::string m_saved;
    HWND m_parent = nullptr;
    std::vector<std::unique_ptr<CCmdPanel>> m_panels;
};

}  // namespace

// The combo names the pages and selects the current one by position (pages whose
// names begin alike included); choosing a page shows its buttons only.
TEST_F(CmdPanelWindow, PagesAndTheCombo) {
    const Pages pages = {{"作図", {"線分,5101,a", "元に戻す,1209,b"}}, {"作図2", {"新規,4000,c"}}, {"作", {"閉じる,4005,d"}}};
    CCmdPanel& panel = Make(DefText(pages), 1);
    HWND combo = Combo(panel);
    ASSERT_NE(nullptr, combo);
    EXPECT_EQ(3, SendMessageA(combo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(1, SendMessageA(combo, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(Lines{"新規"}, Shown(panel));

    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    SendMessageA(panel, WM_COMMAND, MAKEWPARAM(CCmdPanelSet::kComboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    EXPECT_EQ(0, panel.GetCurrPage());
    EXPECT_EQ(Sorted({"線分", "元に戻す"}), Shown(panel));

    // Out-of-range page indexes show page 0, and so does no selection.
    for (int index : {3, 99, -1}) {
        CCmdPanel& other = Make(DefText(pages), index);
        EXPECT_EQ(0, SendMessageA(Combo(other), CB_GETCURSEL, 0, 0)) << index;
        EXPECT_EQ(0, other.GetCurrPage()) << index;
        EXPECT_EQ(Sorted({"線分", "元に戻す"}), Shown(other)) << index;
        other.DestroyWindow();
    }
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SendMessageA(panel, WM_COMMAND, MAKEWPARAM(CCmdPanelSet::kComboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    EXPECT_EQ(Sorted({"線分", "元に戻す"}), Shown(panel));

    // No pages at all: an empty combo and no buttons; the running mark has nothing to mark.
    CCmdPanel& empty = Make("<?xml version=\"1.0\"?><PanelInfo/>");
    EXPECT_EQ(0, SendMessageA(Combo(empty), CB_GETCOUNT, 0, 0));
    EXPECT_TRUE(Shown(empty).empty());
    EXPECT_EQ(0, SendMessageA(empty, CWM_CMD_STATE, 5101, 1));
}

// Lines that name no usable command make no button but stay in the page; a caption
// of 100,000 bytes is shown and sized from its first 255 bytes.
TEST_F(CmdPanelWindow, ItemLinesToButtons) {
    const std::string huge(100000, 'x');
    std::string wide;
    while (wide.size() < 100000) wide += "あ";
    const Pages pages = {{"作図",
                          {"二つだけ,5101", "文字,abc,t", "零,0,t", "大きい,70637,t", "負,-1,t", "空白, 5101 ,t",
                           "上限,65535,t", "長い,4000," + huge}}};
    CCmdPanel& panel = Make(DefText(pages));
    EXPECT_EQ(Sorted({"上限", "空白", "長い"}), Shown(panel));
    ASSERT_NE(nullptr, panel.GetPanelSet());
    EXPECT_EQ(8u, panel.GetPanelSet()->m_pages[0]->m_lines.size()) << "every line stays in the page";

    // A caption of 100,000 bytes of double-byte characters.
    CCmdPanelData& page = *panel.GetPanelSet()->m_pages[0];
    page.m_lines = {"x,5101,t", wide + ",5101,t"};
    page.Build(panel, 0, 10, 4, 0, 0);
    page.Show(true);
    HWND longButton = nullptr;
    for (HWND c = GetWindow(panel, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetWindowTextLengthA(c) > 100) longButton = c;
    ASSERT_NE(nullptr, longButton);
    EXPECT_EQ(254, GetWindowTextLengthA(longButton)) << "cut before the character that would pass 255 bytes";
    RECT rc = RectIn(panel, longButton);
    EXPECT_EQ(76 + 8 * (254 - 8), rc.right - rc.left);
}

// Layout: the first row sits left of the combo, a row break starts the next row at
// the panel's right edge; a caption of 10 bytes makes its button 92 wide and its
// column at least as wide (the first column holds the combo's width). A panel
// taller than wide lays each definition row out as a column.
TEST_F(CmdPanelWindow, RowsAndColumns) {
    const Pages pages = {{"作図", {"ABCDEFGHIJ,5101,t", "B,4000,t", "\\n", "C,4002,t", "D,4005,t"}},
                         {"改行", {"\\n", "X,4006,t"}}};
    CCmdPanel& panel = Make(DefText(pages), 0, {900, 120});
    const RECT combo = RectIn(panel, Combo(panel));
    EXPECT_EQ(890, combo.right);
    HWND a = Button(panel, "ABCDEFGHIJ"), b = Button(panel, "B"), c = Button(panel, "C"), d = Button(panel, "D");
    ASSERT_TRUE(a && b && c && d);
    RECT ra = RectIn(panel, a), rb = RectIn(panel, b), rc = RectIn(panel, c), rd = RectIn(panel, d);
    EXPECT_EQ(92, ra.right - ra.left);
    EXPECT_EQ(900 - 10 - (combo.right - combo.left), ra.right) << "left of the combo";
    EXPECT_EQ(2, ra.top);
    EXPECT_EQ(ra.left, rb.right);
    EXPECT_EQ(890, rc.right) << "the second row starts at the right edge";
    EXPECT_EQ(ra.top + 32, rc.top);
    EXPECT_EQ(100, rc.right - rc.left) << "the first column is as wide as the combo";
    EXPECT_EQ(92, rd.right - rd.left) << "the column of the 10-byte caption";
    EXPECT_EQ(rc.left, rd.right);

    SetWindowPos(panel, nullptr, 0, 0, 200, 600, SWP_NOZORDER | SWP_NOMOVE);
    ra = RectIn(panel, a), rb = RectIn(panel, b), rc = RectIn(panel, c), rd = RectIn(panel, d);
    EXPECT_EQ(4, ra.left);
    EXPECT_EQ(38, ra.top);
    EXPECT_EQ(100, ra.right - ra.left) << "cells as wide as the widest button";
    EXPECT_EQ(ra.left, rb.left) << "one definition row, one column";
    EXPECT_EQ(ra.bottom, rb.top);
    EXPECT_EQ(ra.left + 100, rc.left) << "the next row, the next column";
    EXPECT_EQ(38, rc.top);

    // A row break first: an empty first row, the button at the right edge below it.
    SetWindowPos(panel, nullptr, 0, 0, 900, 120, SWP_NOZORDER | SWP_NOMOVE);
    HWND combo2 = Combo(panel);
    SendMessageA(combo2, CB_SETCURSEL, 1, 0);
    SendMessageA(panel, WM_COMMAND, MAKEWPARAM(CCmdPanelSet::kComboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo2));
    const RECT rx = RectIn(panel, Button(panel, "X"));
    EXPECT_EQ(890, rx.right);
    EXPECT_EQ(34, rx.top);
}

// The running mark follows CWM_CMD_STATE on every page, hidden ones too; a press
// and a release on one button post its command to the main window, nothing else does.
TEST_F(CmdPanelWindow, RunningMarkAndClicks) {
    const Pages pages = {{"作図", {"線分,5101,a", "新規,4000,b"}}, {"他", {"線分,5101,c"}}};
    CCmdPanel& panel = Make(DefText(pages));
    CCmdPanelSet& set = *panel.GetPanelSet();
    auto running = [&](int page, size_t i) { return set.m_pages[page]->m_buttons[i]->IsRunning(); };
    EXPECT_EQ(0, SendMessageA(panel, CWM_CMD_STATE, 5101, 1));
    EXPECT_TRUE(running(0, 0));
    EXPECT_TRUE(running(1, 0)) << "the hidden page too";
    EXPECT_FALSE(running(0, 1));
    SendMessageA(panel, CWM_CMD_STATE, 5101, 0);
    EXPECT_FALSE(running(0, 0));
    EXPECT_FALSE(running(1, 0));

    // The two faces differ.
    CCmdPnlButton& button = *set.m_pages[0]->m_buttons[0];
    auto pixels = [&] {
        HDC screen = GetDC(nullptr);
        HDC mem = CreateCompatibleDC(screen);
        HBITMAP bmp = CreateCompatibleBitmap(screen, 76, 32);
        HGDIOBJ old = SelectObject(mem, bmp);
        RECT r = {0, 0, 76, 32};
        button.Draw(mem, &r, "");
        std::vector<COLORREF> px;
        for (int x = 4; x < 72; x += 8) px.push_back(GetPixel(mem, x, 24));
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
        ReleaseDC(nullptr, screen);
        return px;
    };
    const auto normal = pixels();
    button.SetRunning(true);
    EXPECT_NE(normal, pixels());
    button.SetRunning(false);

    testutil::StandInFrame& frame = testutil::SharedFrame();
    HWND line = Button(panel, "線分");
    frame.Pump();
    frame.Clear();
    const struct {
        const char* name;
        std::vector<UINT> messages;
        int commands;
    } cases[] = {
        {"press and release", {WM_LBUTTONDOWN, WM_LBUTTONUP}, 1},
        {"release only (a drag from elsewhere)", {WM_LBUTTONUP}, 0},
        {"press, leave, release", {WM_LBUTTONDOWN, WM_MOUSELEAVE, WM_LBUTTONUP}, 0},
        {"space key", {WM_KEYDOWN, WM_KEYUP}, 1},
    };
    for (const auto& c : cases) {
        for (UINT m : c.messages) SendMessageA(line, m, m == WM_KEYDOWN || m == WM_KEYUP ? VK_SPACE : 0, MAKELPARAM(10, 10));
        frame.Pump();
        EXPECT_EQ(c.commands, frame.Count(WM_COMMAND, 5101)) << c.name;
        frame.Clear();
    }
}

// Without the face pictures the buttons draw a plain face with their captions and
// still start their commands.
TEST_F(CmdPanelWindow, MissingFacePictures) {
    testutil::TempDir empty;
    EXPECT_FALSE(g_cmdButtonImages.Build(empty.Path().c_str()));
    CCmdPanel& panel = Make(DefText({{"作図", {"線分,5101,a"}}}));
    HWND line = Button(panel, "線分");
    ASSERT_NE(nullptr, line);
    EXPECT_TRUE(GetWindowLongA(line, GWL_STYLE) & WS_VISIBLE);
    testutil::StandInFrame& frame = testutil::SharedFrame();
    frame.Clear();
    SendMessageA(line, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(line, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    frame.Pump();
    EXPECT_EQ(1, frame.Count(WM_COMMAND, 5101));
    EXPECT_TRUE(g_cmdButtonImages.Build());
}

// A definition file that cannot be read: the error box, an empty panel that
// answers -1 to the running mark, and the user's file exactly as it was.
TEST_F(CmdPanelWindow, UnreadableFileLeavesAnEmptyPanel) {
    const std::string damaged = DefText(kPages).substr(0, 120);
    testutil::BoxAnswerer boxes("エラー");
    CCmdPanel& panel = Make(damaged);
    ASSERT_TRUE(panel.IsWindow());
    EXPECT_EQ(nullptr, GetWindow(panel, GW_CHILD));
    EXPECT_EQ(nullptr, panel.GetPanelSet());
    EXPECT_EQ(-1, SendMessageA(panel, CWM_CMD_STATE, 5101, 1));
    panel.SetCurrPage(2);
    EXPECT_EQ(2, panel.GetCurrPage()) << "the saved page is kept for the next start";
    panel.DestroyWindow();
    Sleep(300);
    EXPECT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ(damaged, testutil::ReadFileBytes(m_path));
}
