// The thumbnail file list: its store of blocks, the folder scan, the name
// texts, and the "FLISTDLG" grid driven as a user drives it (cells ticked by
// clicks, scrolled, painted with the stored pictures).
#include "common/TestCommon.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/SettingsApply.h"
#include "core/SysParam.h"
#include "document/FileList.h"
#include "document/FileListDlg.h"
#include "document/FileListDlgIds.h"
#include "document/PictureDrawings.h"
#include "engine/EngineDb.h"

namespace {

using picturetest::WritePictureDrawing;

// Clears the global file list when built and again when destroyed, so each test starts empty and
// leaves nothing behind. This holds even when an ASSERT returns early from the test body.
struct ListCleaner {
    ListCleaner() { ClearFileList(); }
    ~ListCleaner() { ClearFileList(); }
};

// Entry n's file name, the part GetFileNamePart finds after the last separator of its stored path.
std::string NameOf(int n) { return GetFileNamePart(GetFileListEntryPath(n)); }

// Linear search by file name that returns the first matching index, or -1 when no entry has that
// name.
int IndexOf(const std::string& name) {
    for (int n = 0; n < GetFileListCount(); ++n)
        if (NameOf(n) == name) return n;
    return -1;
}

TEST(FileListStore, EntriesLiveInChainedBlocksOfAHundredSlots) {
    ListCleaner clean;
    // 202 entries fill the first block's 101 slots (0..100) and the second block's 100 slots
    // (1..100), which leaves one entry, 201, to open a third block.
    for (int n = 0; n < 202; ++n) AddFileListEntry(("C:\\d\\e" + std::to_string(n) + ".tcf").c_str());
    ASSERT_EQ(GetFileListCount(), 202);
    // Three blocks hold 101, 100 and 1 entries.
    EXPECT_EQ(GetFileListBlockCount(), 3);
    // Block starts by entry: an entry's block begins "slot" entries before it.
    auto blockOf = [](int n, int slot) { return reinterpret_cast<FileListBlock*>(GetFileListEntry(n) - slot); };
    // Entry 0 sits in slot 0 of the first block, and that slot also carries the next link checked
    // below. Later blocks start their entries at slot 1.
    EXPECT_EQ(blockOf(0, 0), blockOf(100, 100)) << "entries 0..100 share the first block";
    EXPECT_EQ(blockOf(101, 1), blockOf(200, 100)) << "101..200 fill slots 1..100 of the second";
    EXPECT_NE(blockOf(101, 1), blockOf(0, 0));
    // A null next marks the last block of the chain.
    EXPECT_EQ(blockOf(201, 1)->slots[0].next, nullptr) << "201 opens the third, the last";
    EXPECT_NE(blockOf(201, 1), blockOf(101, 1));
    EXPECT_EQ(blockOf(0, 0)->slots[0].next, blockOf(101, 1));
    for (int n : {0, 100, 101, 200, 201}) EXPECT_EQ(NameOf(n), "e" + std::to_string(n) + ".tcf") << n;

    // Ticks: toggled, reported, and nothing for entries that do not exist.
    EXPECT_EQ(ToggleFileListEntry(150), 0);
    EXPECT_EQ(IsFileListEntrySelected(150), 1);
    EXPECT_EQ(ToggleFileListEntry(150), 1);
    ToggleFileListEntry(201);
    ToggleFileListEntry(3);
    // Selected paths come back in entry order, so e3 precedes e201 even though 201 was ticked
    // first.
    EXPECT_EQ(GetSelectedFileListPaths(), (std::vector<std::string>{"C:\\d\\e3.tcf", "C:\\d\\e201.tcf"}));
    // Indices before the first entry and past the last one give an empty path, a null db and no
    // tick. Toggling them changes nothing.
    for (int n : {-1, 202, 5000}) {
        EXPECT_STREQ(GetFileListEntryPath(n), "") << n;
        EXPECT_EQ(GetFileListEntryDb(n), nullptr) << n;
        EXPECT_EQ(ToggleFileListEntry(n), 0) << n;
        EXPECT_EQ(IsFileListEntrySelected(n), 0) << n;
    }
    // A clear frees every block as well as the entries.
    ClearFileList();
    EXPECT_EQ(GetFileListCount(), 0);
    EXPECT_EQ(GetFileListBlockCount(), 0);
    EXPECT_STREQ(GetFileListEntryPath(0), "");
    // The store fills again after a clear.
    AddFileListEntry("C:\\d\\again.tcf");
    // The refilled store reuses index 0, and its tick starts cleared.
    EXPECT_EQ(NameOf(0), "again.tcf");
    EXPECT_EQ(IsFileListEntrySelected(0), 0);
}

TEST(FileListStore, ScanListsFilesOfEachMaskInTurnAndNeverFolders) {
    ListCleaner clean;
    testutil::TempDir dir;
    // The folder named folder.tcf matches the mask on purpose, to show that folders are skipped.
    // note.txt matches neither mask.
    for (const char* f : {"b.otcf", "a.tcf", "c.tcf", "note.txt", "z.otcf"})
        ASSERT_TRUE(testutil::WriteFileBytes(dir.File(f), "x"));
    ASSERT_TRUE(CreateDirectoryA(dir.File("folder.tcf").c_str(), nullptr));
    std::string folder = dir.Path();
    AppendBackslash(folder);
    ScanFolderWithPattern(folder.c_str(), "*.tcf;*.otcf");
    std::vector<std::string> names;
    for (int n = 0; n < GetFileListCount(); ++n) names.push_back(NameOf(n));
    ASSERT_EQ(names.size(), 4u);
    // Masks are scanned one after another, so both .tcf files come before both .otcf files. Order
    // inside one mask is not fixed, so each half is compared as a set.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.begin() + 2), (std::set<std::string>{"a.tcf", "c.tcf"}));
    EXPECT_EQ(std::set<std::string>(names.begin() + 2, names.end()), (std::set<std::string>{"b.otcf", "z.otcf"}));
    // Stored paths begin with the folder string passed in, backslash included.
    EXPECT_EQ(std::string(GetFileListEntryPath(0)).substr(0, folder.size()), folder);

    // "*.*" sees the folder, ".", "..": none is listed.
    ClearFileList();
    ScanFolderWithPattern(folder.c_str(), "*.*");
    // Five plain files: b.otcf, a.tcf, c.tcf, note.txt and z.otcf.
    EXPECT_EQ(GetFileListCount(), 5);
    EXPECT_EQ(IndexOf("folder.tcf"), -1);
    // A folder without matching files, and a mask that matches nothing.
    ClearFileList();
    // A mask with no match, a folder that does not exist and an empty mask each add nothing, and
    // none of them fails.
    ScanFolderWithPattern(folder.c_str(), "*.JWW");
    ScanFolderWithPattern((folder + "missing\\").c_str(), "*.tcf");
    ScanFolderWithPattern(folder.c_str(), "");
    EXPECT_EQ(GetFileListCount(), 0);
}

// The worked cases below show the rule. The result keeps max-2 bytes and adds "..", so 20 letters
// with max 16 give 14 letters plus "..". A name shorter than max is left as it is.
TEST(FileListText, NamesAreShortenedOnCharacterBoundaries) {
    struct Case {
        int max;
        const char* text;
        const char* shown;
        int result;
    } cases[] = {
        {16, "abcdefghijklmnopqrst", "abcdefghijklmn..", 1},   // 20 single bytes: 14 and ".."
        {16, "abcdefghijklmno", "abcdefghijklmno", 1},          // shorter than max: as it is
        {16, "abcdefghijklmnop", "abcdefghijklmn..", 1},        // exactly max is cut
        {16, "配管図面の一覧表示テスト", "配管図面の一覧..", 1},   // 14 bytes of double-byte text
        {16, "a配管図面の一覧表示テスト", "a配管図面の一覧..", 1},  // the pair crossing 13 stays whole
        {16, "", "", 1},
        {3, "abc", "a..", 1},
    };
    // The return value is 1 in every case listed, whether the name was cut or not.
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(ShortenDisplayName(c.max, c.text, out), c.result) << c.text;
        EXPECT_EQ(out, c.shown) << c.text;
    }

    struct Cut {
        const char* text;
        int max;
        const char* kept;
        int result;
    } cuts[] = {
        {"表示名", 5, "表示", -1},   // three double-byte characters, max 5: two kept
        {"表示名", 6, "表示名", 0},
        {"ab表示", 3, "ab", -1},
        {"abc", 0, "", -1},
        {"", 4, "", 0},
    };
    // TruncateDbcsText cuts in place. It returns -1 when it cut and 0 when the text already fit.
    // With "表示名" (6 bytes) and max 5, keeping 名 would need bytes 5 and 6, so only 表示 remains.
    for (const Cut& c : cuts) {
        char buffer[32];
        std::strcpy(buffer, c.text);
        EXPECT_EQ(TruncateDbcsText(buffer, c.max), c.result) << c.text;
        EXPECT_STREQ(buffer, c.kept) << c.text;
    }

    // "表" ends in byte 0x5C: not a backslash.
    const std::pair<const char*, const char*> folders[] = {
        {"C:\\図面", "C:\\図面\\"}, {"C:\\図面\\", "C:\\図面\\"}, {"", "\\"}, {"C:\\表", "C:\\表\\"}};
    // AppendBackslash adds a backslash only when the path does not already end in a separator. An
    // empty path becomes "\". A trail byte equal to the backslash does not count as a separator.
    for (const auto& f : folders) {
        std::string p = f.first;
        AppendBackslash(p);
        EXPECT_EQ(p, f.second) << f.first;
    }
    // With no separator in the path, the whole path is the name.
    EXPECT_STREQ(GetFileNamePart("C:\\a\\b.tcf"), "b.tcf");
    EXPECT_STREQ(GetFileNamePart("b.tcf"), "b.tcf");
    EXPECT_STREQ(GetFileNamePart("C:\\表.tcf"), "表.tcf") << "a trail byte 0x5C is no separator";
}

TEST(FileListStore, InformationIsLoadedOnceAndReleasedWithTheList) {
    ListCleaner clean;
    testutil::TempDir dir;
    ASSERT_TRUE(WritePictureDrawing(dir.File("good.tcf"), RGB(255, 0, 0)));
    // CLR_INVALID writes a drawing without a preview picture. cut.tcf holds the first half of
    // good.tcf's bytes, and other.JWC is not a drawing at all.
    ASSERT_TRUE(WritePictureDrawing(dir.File("plain.otcf"), CLR_INVALID));
    std::string damaged = testutil::ReadFileBytes(dir.File("good.tcf"));
    ASSERT_TRUE(testutil::WriteFileBytes(dir.File("cut.tcf"), damaged.substr(0, damaged.size() / 2)));
    ASSERT_TRUE(testutil::WriteFileBytes(dir.File("other.JWC"), "JWC"));
    for (const char* f : {"good.tcf", "plain.otcf", "cut.tcf", "other.JWC"}) AddFileListEntry(dir.File(f).c_str());

    // LoadFileListEntryInfo returns 1 once the entry's engine and picture are loaded, and 1 again
    // without reloading. It returns 0 for damaged or foreign files, whose engine stays null.
    EXPECT_EQ(LoadFileListEntryInfo(0), 1);
    DrawingDb* good = GetFileListEntryDb(0);
    ASSERT_NE(good->engine, nullptr);
    ASSERT_NE(good->previewBitmap, nullptr);
    EXPECT_EQ(LoadFileListEntryInfo(0), 1) << "already loaded";
    EXPECT_EQ(LoadFileListEntryInfo(1), 1);
    EXPECT_EQ(GetFileListEntryDb(1)->previewBitmap, nullptr) << "a drawing without a picture";
    EXPECT_EQ(LoadFileListEntryInfo(2), 0) << "damaged";
    EXPECT_EQ(GetFileListEntryDb(2)->engine, nullptr);
    EXPECT_EQ(LoadFileListEntryInfo(3), 0) << "foreign format";

    // The handle is kept so its deletion can be checked after release. GetObjectType returns 0 for
    // a handle that no longer names a GDI object.
    HBITMAP picture = good->previewBitmap;
    ReleaseFileListEntryInfo(0);
    EXPECT_EQ(good->engine, nullptr);
    EXPECT_EQ(good->previewBitmap, nullptr);
    EXPECT_EQ(GetObjectType(picture), 0u) << "the picture was deleted";
    EXPECT_EQ(LoadFileListEntryInfo(0), 1) << "released information loads again";
    picture = GetFileListEntryDb(0)->previewBitmap;
    // Clearing the list also deletes the pictures that are still loaded.
    ClearFileList();
    EXPECT_EQ(GetObjectType(picture), 0u);
}

// ---- The dialog, driven from a timer of the test thread while it runs modally.

std::function<void(HWND)> g_drive;

// A thread timer with no window runs inside the modal dialog's message loop on this thread. The
// callback looks for the last visible dialog-class window this thread owns; if none exists yet, it
// waits for the next tick.
void CALLBACK DriveTimer(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = nullptr;
    for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w; w = FindWindowExA(nullptr, w, "#32770", nullptr))
        if (GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId() && IsWindowVisible(w)) dialog = w;
    if (!dialog) return;
    // The timer is killed, and g_drive is copied and cleared, before the step runs. That way a
    // tick arriving while the step pumps messages cannot start it a second time.
    KillTimer(nullptr, id);
    auto drive = g_drive;
    g_drive = nullptr;
    if (drive) drive(dialog);
    // An ASSERT failing inside a step returns only from the lambda. Ending the dialog with 99 lets
    // RunFileListDialog return, so the run does not hang.
    if (IsWindowVisible(dialog)) EndDialog(dialog, 99);   // a step left it open
}

// The step is stored before the timer starts, and the timer fires every 50 ms until it finds the
// dialog. The dialog's own result is returned.
INT_PTR RunDriven(const FileListRequest& request, std::function<void(HWND)> drive) {
    g_drive = std::move(drive);
    SetTimer(nullptr, 0, 50, DriveTimer);
    return RunFileListDialog(nullptr, request);
}

// Posted clicks and commands wait in the queue while the timer callback runs. This nested loop
// handles them before the next check reads the result.
void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// The grid painted into a bitmap of its size, for reading pixels.
class GridPicture {
public:
    // The grid is painted into a memory bitmap the size of its client area, using the current
    // FileGridShape. Its pixels therefore do not depend on what is visible on screen.
    explicit GridPicture(HWND grid) {
        GetClientRect(grid, &m_rc);
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        m_bmp = CreateCompatibleBitmap(screen, m_rc.right, m_rc.bottom);
        ReleaseDC(nullptr, screen);
        m_old = SelectObject(m_dc, m_bmp);
        int columns, rows;
        FileGridShape(columns, rows);
        PaintFileGrid(grid, m_dc, columns, rows);
    }
    ~GridPicture() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bmp);
        DeleteDC(m_dc);
    }
    // A pixel of cell j's picture area, or of the cell itself.
    COLORREF Picture(int j, int dx, int dy) const { return At(j, 4 + dx, 4 + dy); }
    // Cell j lies at column j % columns and row j / columns, counted from the painted top. For
    // example, with 3 columns cell 4 is column 1, row 1.
    COLORREF At(int j, int dx, int dy) const {
        int columns, rows;
        FileGridShape(columns, rows);
        return GetPixel(m_dc, kFileCellWidth * (j % columns) + 3 + dx, kFileCellHeight * (j / columns) + 3 + dy);
    }
    // Pixels of a colour in the picture area of cell j.
    int Count(int j, COLORREF colour) const {
        // Every second pixel of the 176 x 124 picture area is sampled, which gives 88 x 62 = 5456
        // samples. The callers' threshold of 2500 means nearly half of them.
        int n = 0;
        for (int y = 0; y < 124; y += 2)
            for (int x = 0; x < 176; x += 2) n += Picture(j, x, y) == colour;
        return n;
    }

private:
    RECT m_rc = {};
    HDC m_dc = nullptr;
    HBITMAP m_bmp = nullptr;
    HGDIOBJ m_old = nullptr;
};

// Description and mask alternate, separated by NULs, and a double NUL ends the list. filterIndex 0
// selects "*.tcf;*.otcf" and 1 selects "*.JWC".
const char kFilter[] = "図面ファイル\0*.tcf;*.otcf\0JWC\0*.JWC\0\0";

class FileListDialogTest : public ::testing::Test {
protected:
    // m_request stores m_folder's c_str pointer, so m_folder must not change while the request is
    // in use. A known dialog background is set so cells without a picture can be recognised;
    // TearDown restores the saved one.
    void SetUp() override {
        m_folder = m_dir.Path();
        AppendBackslash(m_folder);
        m_request = {m_folder.c_str(), kFilter, 0, false};
        m_savedBack = g_sysParam.COLOR_DLG_BK;
        g_sysParam.COLOR_DLG_BK = RGB(250, 250, 200);
    }
    void TearDown() override { g_sysParam.COLOR_DLG_BK = m_savedBack; }
    // The press lands 60 pixels into the cell, in grid client coordinates. The row counts from the
    // row currently scrolled to the top.
    void Click(HWND dialog, int column, int row) {
        HWND grid = GetDlgItem(dialog, IDC_FILE_GRID);
        PostMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON,
                     MAKELPARAM(kFileCellWidth * column + 60, kFileCellHeight * row + 60));
        Pump();
    }
    // The shape comes from FileGridShape and depends on the screen the test runs on.
    static int Columns() {
        int c, r;
        FileGridShape(c, r);
        return c;
    }
    static int Rows() {
        int c, r;
        FileGridShape(c, r);
        return r;
    }

    ListCleaner m_clean;
    testutil::TempDir m_dir;
    std::string m_folder;
    FileListRequest m_request;
    COLORREF m_savedBack = 0;
};

TEST_F(FileListDialogTest, GridShowsStoredPicturesAndGreyCellsForTheRest) {
    ASSERT_TRUE(WritePictureDrawing(m_dir.File("red.tcf"), RGB(255, 0, 0)));
    ASSERT_TRUE(WritePictureDrawing(m_dir.File("blue.otcf"), RGB(0, 0, 255)));
    ASSERT_TRUE(WritePictureDrawing(m_dir.File("bare.tcf"), CLR_INVALID));
    const std::string bytes = testutil::ReadFileBytes(m_dir.File("red.tcf"));
    // cut.tcf keeps only the first 40 bytes. flip.tcf inverts every seventh byte from byte 16
    // onward, so both files fail to load.
    ASSERT_TRUE(testutil::WriteFileBytes(m_dir.File("cut.tcf"), bytes.substr(0, 40)));
    std::string flipped = bytes;
    for (size_t i = 16; i < flipped.size(); i += 7) flipped[i] = char(~flipped[i]);
    ASSERT_TRUE(testutil::WriteFileBytes(m_dir.File("flip.tcf"), flipped));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);

    const INT_PTR result = RunDriven(m_request, [&](HWND dialog) {
        char title[MAX_PATH] = {};
        GetWindowTextA(dialog, title, sizeof title);
        EXPECT_EQ(std::string(title), m_folder) << "titled with the folder";
        // If this fails, the step stops here and DriveTimer closes the dialog with 99.
        ASSERT_EQ(GetFileListCount(), 5);
        GridPicture grid(GetDlgItem(dialog, IDC_FILE_GRID));
        const int red = IndexOf("red.tcf"), blue = IndexOf("blue.otcf"), bare = IndexOf("bare.tcf");
        // .tcf files come first because their mask comes first in the filter.
        EXPECT_LT(red, blue) << ".tcf before .otcf";
        EXPECT_GT(grid.Count(red, RGB(255, 0, 0)), 2500);
        EXPECT_GT(grid.Count(blue, RGB(0, 0, 255)), 2500);
        // The picture covers pixels 0..175 by 0..123 of the area. Column 176 already shows the
        // grey shadow.
        EXPECT_EQ(grid.Picture(red, 175, 123), RGB(255, 0, 0)) << "the picture's 176 x 124 corner";
        EXPECT_EQ(grid.Picture(red, 176, 60), RGB(160, 160, 160)) << "its shadow";
        // Without a picture: the cell's own colour with the black text; damaged: button face.
        EXPECT_EQ(grid.Picture(bare, 5, 5), RGB(250, 250, 200));
        for (const char* name : {"cut.tcf", "flip.tcf"}) {
            const int n = IndexOf(name);
            EXPECT_GT(grid.Count(n, face), 2500) << name;
            EXPECT_EQ(GetFileListEntryDb(n)->engine, nullptr) << name;
        }
        // No box came up for the damaged files.
        int boxes = 0;
        for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w; w = FindWindowExA(nullptr, w, "#32770", nullptr))
            boxes += GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId() && IsWindowVisible(w);
        // The only visible dialog window is the file list itself, so loading the damaged files
        // raised no message box.
        EXPECT_EQ(boxes, 1);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        Pump();
    });
    // Cancel ends the dialog with 0.
    EXPECT_EQ(result, 0);
}

TEST_F(FileListDialogTest, ClicksTickCellsAndOkNeedsATick) {
    // The files hold a single byte, which is enough to list and tick them without a valid drawing.
    for (const char* f : {"a.tcf", "b.tcf", "c.tcf"}) ASSERT_TRUE(testutil::WriteFileBytes(m_dir.File(f), "x"));
    const int columns = Columns();
    // Entry n maps to (column, row) by n % columns and n / columns. For example, with 4 columns
    // entry 5 is (1, 1).
    auto cell = [&](int n) { return std::make_pair(n % columns, n / columns); };

    // Open mode: clicks toggle; OK with nothing ticked stays.
    INT_PTR result = RunDriven(m_request, [&](HWND dialog) {
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        Pump();
        ASSERT_TRUE(IsWindowVisible(dialog)) << "OK without a tick does nothing";
        // The clicks tick 0, tick 2, untick 0 and tick 1. Cell 5 holds no entry, so its click does
        // nothing, leaving 1 and 2 ticked.
        Click(dialog, cell(0).first, cell(0).second);
        Click(dialog, cell(2).first, cell(2).second);
        Click(dialog, cell(0).first, cell(0).second);
        Click(dialog, cell(1).first, cell(1).second);
        Click(dialog, cell(5).first, cell(5).second);   // no entry there
        EXPECT_EQ(IsFileListEntrySelected(0), 0);
        EXPECT_EQ(IsFileListEntrySelected(1), 1);
        EXPECT_EQ(IsFileListEntrySelected(2), 1);
        GridPicture grid(GetDlgItem(dialog, IDC_FILE_GRID));
        EXPECT_EQ(grid.At(1, 100, 140), GetButtonBkColor(4)) << "a ticked cell's colour";
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        Pump();
    });
    // OK ends the dialog with 1, and the ticks stay in the list after the dialog closes.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(GetSelectedFileListPaths().size(), 2u);

    // Placement: one tick that moves; the ticked cell clicked again stays ticked.
    ClearFileList();
    m_request.singleChoice = true;
    // In single-choice mode, clicking 2 moves the tick away from 0. Clicking the ticked cell again
    // keeps it ticked.
    result = RunDriven(m_request, [&](HWND dialog) {
        Click(dialog, cell(0).first, cell(0).second);
        Click(dialog, cell(2).first, cell(2).second);
        Click(dialog, cell(2).first, cell(2).second);
        EXPECT_EQ(IsFileListEntrySelected(0), 0);
        EXPECT_EQ(IsFileListEntrySelected(2), 1);
        EXPECT_EQ(GetSelectedFileListPaths().size(), 1u);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        Pump();
    });
    EXPECT_EQ(result, 0);
}

TEST_F(FileListDialogTest, EveryEntryIsReachableByScrolling) {
    // A last row partly filled: one screen and three entries more.
    const int columns = Columns(), rows = Rows();
    // One full screen plus three entries leaves a partly filled row below it, so the scroll range
    // ends at 1.
    const int count = columns * rows + 3;
    for (int n = 0; n < count; ++n)
        ASSERT_TRUE(testutil::WriteFileBytes(m_dir.File("f" + std::to_string(1000 + n) + ".JWC"), "x"));
    // Index 1 picks the *.JWC mask.
    m_request.filterIndex = 1;
    RunDriven(m_request, [&](HWND dialog) {
        ASSERT_EQ(GetFileListCount(), count);
        HWND grid = GetDlgItem(dialog, IDC_FILE_GRID);
        int low = -1, high = -1;
        GetScrollRange(grid, SB_VERT, &low, &high);
        EXPECT_EQ(high, 1);
        // Three page-downs stop at the last top row, 1.
        for (int i = 0; i < 3; ++i) SendMessageA(grid, WM_VSCROLL, SB_PAGEDOWN, 0);
        Pump();
        EXPECT_EQ(GetScrollPos(grid, SB_VERT), 1) << "clamped to the last row";
        const int last = count - 1;
        // With row 1 at the top, the last entry's row last / columns appears one row higher.
        Click(dialog, last % columns, last / columns - 1);
        EXPECT_EQ(IsFileListEntrySelected(last), 1) << "the last entry was shown and ticked";
        // Two line-ups stop at 0.
        SendMessageA(grid, WM_VSCROLL, SB_LINEUP, 0);
        SendMessageA(grid, WM_VSCROLL, SB_LINEUP, 0);
        Pump();
        EXPECT_EQ(GetScrollPos(grid, SB_VERT), 0);
        SendMessageA(grid, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1), 0);
        Pump();
        EXPECT_EQ(GetScrollPos(grid, SB_VERT), 1);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        Pump();
    });
    // The bound itself, over shapes the test screen does not have.
    struct Shape {
        int count, columns, rows, last;
    } shapes[] = {{7, 3, 2, 1}, {6, 3, 2, 0}, {9, 3, 2, 1}, {10, 3, 2, 2}, {0, 3, 2, 0}, {1, 1, 1, 0}, {5, 1, 1, 4}};
    for (const Shape& s : shapes)
        EXPECT_EQ(FileGridLastTopRow(s.count, s.columns, s.rows), s.last) << s.count << " " << s.columns;
}

TEST_F(FileListDialogTest, InformationCacheStaysBoundedAndKeepsVisibleEntries) {
    const int cells = Columns() * Rows();
    // For example, with 12 cells the limit is 64 and count is 88. This leaves more entries than
    // the cache may hold at once.
    const int limit = (std::max)(64, 3 * cells);
    const int count = limit + 2 * cells;
    for (int n = 0; n < count; ++n)
        ASSERT_TRUE(WritePictureDrawing(m_dir.File("d" + std::to_string(1000 + n) + ".tcf"), RGB(0, n % 200, 0)));
    RunDriven(m_request, [&](HWND dialog) {
        HWND grid = GetDlgItem(dialog, IDC_FILE_GRID);
        auto loaded = [&] {
            int n = 0;
            for (int i = 0; i < count; ++i) n += GetFileListEntryDb(i)->engine != nullptr;
            return n;
        };
        auto visibleLoaded = [&](int top) {
            for (int i = top * Columns(); i < (std::min)(count, (top + Rows()) * Columns()); ++i)
                if (!GetFileListEntryDb(i)->engine) return false;
            return true;
        };
        // The paint is done synchronously, so only the entries of the first screen get loaded, one
        // per cell.
        RedrawWindow(grid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(loaded(), cells);
        int top = 0, most = 0;
        // Scrolling one row at a time up to the last top row must load each newly shown row. The
        // peak number of loaded entries is recorded on the way.
        for (; top < FileGridLastTopRow(count, Columns(), Rows()); ++top) {
            SendMessageA(grid, WM_VSCROLL, SB_LINEDOWN, 0);
            Pump();
            ASSERT_TRUE(visibleLoaded(top + 1)) << top + 1;
            most = (std::max)(most, loaded());
        }
        // The cache may exceed its limit by at most one screen of cells.
        EXPECT_LE(most, limit + cells);
        EXPECT_EQ(GetFileListEntryDb(0)->engine, nullptr) << "the first entries were released";
        // Jumping back to the top reloads the released first entries.
        SendMessageA(grid, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
        Pump();
        EXPECT_TRUE(visibleLoaded(0)) << "and load again when they come back";
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        Pump();
    });
}

}  // namespace
