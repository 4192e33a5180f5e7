// The colour, line-end, line-type and line-width pickers a command module puts
// in its dialogs, on a real frame with a real drawing.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "cmdhost/ServicesFixture.h"

#include "cmdhost/ViewServices.h"
#include "pbox/ColorPicker.h"
#include "pbox/LinePickers.h"

namespace {

// A plain parent window that counts the pickers' notifications by control id.
class Parent {
public:
    // Registers the window class on each construction; from the second Parent on, RegisterClassA
    // fails because the class already exists, and CreateWindowExA still finds it.
    Parent() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "KvPickerParent";
        RegisterClassA(&wc);
        m_wnd = CreateWindowExA(0, "KvPickerParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
        // The pointer is stored only after CreateWindowExA returns, so messages sent during
        // creation reach Proc with a null self, which Proc checks for.
        SetWindowLongPtrA(m_wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Parent() { DestroyWindow(m_wnd); }
    HWND Wnd() const { return m_wnd; }
    // Counts how many recorded notifications carry control id `id`; a control that notified twice
    // counts 2.
    int Notes(int id) const {
        int n = 0;
        for (int got : m_notes) n += got == id;
        return n;
    }
    // The id travels in the HMENU slot, as child windows require, so it comes back as
    // LOWORD(wParam) of WM_COMMAND.
    HWND Create(const char* cls, int id, int width = 200, int height = 24) {
        return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE, 10, 10, width, height, m_wnd,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    }

private:
    static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        auto* self = reinterpret_cast<Parent*>(GetWindowLongPtrA(w, GWLP_USERDATA));
        // Records only WM_COMMAND with notification code 1 and keeps the control id; other codes
        // and messages are passed on uncounted.
        if (self && m == WM_COMMAND && HIWORD(wp) == 1) self->m_notes.push_back(LOWORD(wp));
        return DefWindowProcA(w, m, wp, lp);
    }
    HWND m_wnd = nullptr;
    std::vector<int> m_notes;
};

// The picker's face, painted into a bitmap.
class Capture {
public:
    // The bitmap is sized to the client area, and WM_PRINTCLIENT asks the control to paint into
    // the memory DC; pixels are only meaningful if the control handles that message.
    explicit Capture(HWND w) {
        RECT rc;
        GetClientRect(w, &rc);
        m_w = rc.right;
        m_h = rc.bottom;
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        m_bmp = CreateCompatibleBitmap(screen, m_w, m_h);
        ReleaseDC(nullptr, screen);
        // The previous bitmap is kept so the destructor can select it back before the bitmap and
        // DC are deleted.
        m_old = SelectObject(m_dc, m_bmp);
        SendMessageA(w, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(m_dc), PRF_CLIENT);
    }
    ~Capture() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bmp);
        DeleteDC(m_dc);
    }
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }
    // The runs of black pixels along a row between x0 and x1: lengths of runs and of gaps.
    std::vector<int> Runs(int y, int x0, int x1, bool black) const {
        std::vector<int> runs;
        int n = 0;
        for (int x = x0; x < x1; ++x) {
            const bool on = At(x, y) == RGB(0, 0, 0);
            // With black true this counts runs of black pixels, with false runs of any other
            // colour; for a row B B W B, black gives {2, 1} and non-black gives {1}.
            if (on == black) {
                ++n;
            } else if (n) {
                runs.push_back(n);
                n = 0;
            }
        }
        // A run that reaches x1 is still open, so it is pushed here.
        if (n) runs.push_back(n);
        return runs;
    }
    // Counts black pixels down one column, which measures how thick a horizontal bar is where it
    // crosses x.
    int BlackRowsAt(int x) const {
        int n = 0;
        for (int y = 0; y < m_h; ++y) n += At(x, y) == RGB(0, 0, 0);
        return n;
    }

private:
    HDC m_dc;
    HBITMAP m_bmp;
    HGDIOBJ m_old;
    int m_w, m_h;
};

class AttrPickerTest : public servicetest::ServicesTest {
public:
    // The picker classes are registered once for the suite, before the shared services come up, so
    // every test can create pickers by class name.
    static void SetUpTestSuite() {
        const HINSTANCE inst = GetModuleHandleA(nullptr);
        RegisterColorPickerClasses(inst);
        RegisterLineStartPickerClasses(inst);
        RegisterLineEndPickerClasses(inst);
        RegisterLineTypePickerClasses(inst);
        RegisterLineWidthPickerClasses(inst);
        servicetest::ServicesTest::SetUpTestSuite();
    }
    void SetUp() override {
        servicetest::ServicesTest::SetUp();
        // g_lineEndEnabled is global and LineEndPositionsAndOwnTables rewrites it, so each test
        // saves it here and TearDown restores it before the base class tears down.
        std::copy(std::begin(g_lineEndEnabled), std::end(g_lineEndEnabled), m_savedEnds);
    }
    void TearDown() override {
        std::copy(std::begin(m_savedEnds), std::end(m_savedEnds), g_lineEndEnabled);
        servicetest::ServicesTest::TearDown();
    }
    // Gives the drawing record whose colour, line-style and pen-width tables the tests edit before
    // creating a picker.
    static PageInfo* Page(HWND view) { return MZioGetDbInfoPtr(0, Db(view)); }
    static ColorPickerBlock* ColourBlock(HWND picker) { return GetPickerBlockAs<ColorPickerBlock>(picker); }
    int m_savedEnds[16];
};

const char* const kAllPickers[] = {"cmdcolorclass", "cmdcolorclass2", "cmdltermsclass",
                                   "cmdltermeclass", "cmdltypeclass", "cmdlwidclass"};

TEST_F(AttrPickerTest, ColoursComeFromTheDrawing) {
    HWND view = NewDrawing();
    ColorRecord& five = Page(view)->colors[5];
    five.red = 10;
    five.green = 200;
    five.blue = 30;
    Info(view)->defColor = 5;
    Parent parent;
    HWND raw = parent.Create("cmdcolorclass2", 11);
    HWND shown = parent.Create("cmdcolorclass", 12);
    ASSERT_NE(nullptr, raw);
    ASSERT_NE(nullptr, shown);
    // The drawing's colour 5 is the default, and the picker holds it at entry 4 with number 5. The
    // "2" class keeps the raw colour, while the other class holds GetVisibleColor of it.
    EXPECT_EQ(RGB(10, 200, 30), ColourBlock(raw)->colors[4]);
    EXPECT_EQ(GetVisibleColor(RGB(10, 200, 30)), ColourBlock(shown)->colors[4]);
    EXPECT_EQ(5, ColourBlock(raw)->numbers[4]);
    EXPECT_EQ(256, ColourBlock(raw)->count);
    EXPECT_EQ(RGB(10, 200, 30), g_colorTable[5]);
    EXPECT_EQ(4, SendMessageA(raw, CWM_ATTR_GETSEL, 0, 0));
    const Capture face(raw);
    EXPECT_EQ(RGB(10, 200, 30), face.At(100, 12)) << "the swatch shows the drawing's colour";
    DestroyWindow(raw);
    DestroyWindow(shown);
}

// Before NewDrawing there is no drawing: a reload returns 0 and the face paints plain window
// colour.
TEST_F(AttrPickerTest, CallerBlocksAndNoDrawing) {
    Parent parent;
    // Without a drawing: no reload, an empty field.
    HWND lonely = parent.Create("cmdcolorclass2", 11);
    EXPECT_EQ(0, SendMessageA(lonely, CWM_ATTR_RELOAD, 0, 0));
    const Capture empty(lonely);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), empty.At(100, 12));
    DestroyWindow(lonely);

    NewDrawing();
    HWND picker = parent.Create("cmdcolorclass2", 11);
    // PICKER_COMPACT is set before the reload, and after the reload the picker still has it, so
    // the caller's flags (PICKER_NO_DROP) are not copied.
    SendMessageA(picker, CWM_ATTR_SETFLAGS, 0, PICKER_COMPACT);
    ColorPickerBlock mine = {};
    mine.count = 3;
    for (int i = 0; i < 3; ++i) {
        mine.colors[i] = RGB(i * 50, 0, 0);
        mine.numbers[i] = 10 + i;
    }
    mine.numbers[1] = -1;
    mine.selection = 2;
    mine.flags = PICKER_NO_DROP;
    ASSERT_EQ(1, SendMessageA(picker, CWM_ATTR_RELOAD, 0, reinterpret_cast<LPARAM>(&mine)));
    // The block asks for selection 2, but the picker reports 0 after the reload.
    EXPECT_EQ(0, SendMessageA(picker, CWM_ATTR_GETSEL, 0, 0));
    EXPECT_EQ(PICKER_COMPACT, ColourBlock(picker)->flags) << "the picker keeps its flags";
    // With count 3 only entries 0 to 2 exist, so 3 is refused and 2 is accepted.
    EXPECT_EQ(0, SendMessageA(picker, CWM_ATTR_SETSEL, 0, 3)) << "only three entries";
    EXPECT_EQ(1, SendMessageA(picker, CWM_ATTR_SETSEL, 0, 2));

    // Counts past the list and blocks that cannot be read are refused or held.
    mine.count = 300;
    ASSERT_EQ(1, SendMessageA(picker, CWM_ATTR_RELOAD, 0, reinterpret_cast<LPARAM>(&mine)));
    EXPECT_EQ(256, ColourBlock(picker)->count);
    mine.count = -1;
    ASSERT_EQ(1, SendMessageA(picker, CWM_ATTR_RELOAD, 0, reinterpret_cast<LPARAM>(&mine)));
    EXPECT_EQ(0, ColourBlock(picker)->count);
    // An unreadable address returns 0.
    EXPECT_EQ(0, SendMessageA(picker, CWM_ATTR_RELOAD, 0, 0x1234));
    // Two pages, the second made inaccessible. The block handed over starts 2000 bytes before that
    // page, so it runs into memory that cannot be read. The reload must return 0 and leave the
    // count of 7 set just before.
    BYTE* pages = static_cast<BYTE*>(VirtualAlloc(nullptr, 8192, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD old = 0;
    VirtualProtect(pages + 4096, 4096, PAGE_NOACCESS, &old);
    ColourBlock(picker)->count = 7;
    EXPECT_EQ(0, SendMessageA(picker, CWM_ATTR_RELOAD, 0, reinterpret_cast<LPARAM>(pages + 4096 - 2000)));
    EXPECT_EQ(7, ColourBlock(picker)->count) << "a short block changes nothing";
    VirtualFree(pages, 0, MEM_RELEASE);
    DestroyWindow(picker);
}

TEST_F(AttrPickerTest, HostileRequestsOnEveryPicker) {
    NewDrawing();
    Parent parent;
    for (const char* cls : kAllPickers) {
        HWND p = parent.Create(cls, 20);
        ASSERT_NE(nullptr, p) << cls;
        const LRESULT before = SendMessageA(p, CWM_ATTR_GETSEL, 0, 0);
        const bool lineEnd = std::string(cls).find("lterm") != std::string::npos;
        // Three out-of-range selections. Line-end pickers (class name containing "lterm") fall
        // back to selection 0. The others refuse with 0 and keep the selection they had.
        for (LPARAM bad : {LPARAM(600), LPARAM(-5), LPARAM(0x7FFFFFFF)}) {
            const LRESULT r = SendMessageA(p, CWM_ATTR_SETSEL, 0, bad);
            if (lineEnd)
                EXPECT_EQ(0, SendMessageA(p, CWM_ATTR_GETSEL, 0, 0)) << cls << " " << bad;
            else {
                EXPECT_EQ(0, r) << cls << " " << bad;
                EXPECT_EQ(before, SendMessageA(p, CWM_ATTR_GETSEL, 0, 0)) << cls;
            }
            UpdateWindow(p);
        }
        EXPECT_EQ(0, SendMessageA(p, CWM_ATTR_CLEAR, 0, 16));
        EXPECT_EQ(0, SendMessageA(p, CWM_ATTR_CLEAR, 0, -1));
        EXPECT_EQ(0, SendMessageA(p, CWM_ATTR_SETFLAGS, 0, PICKER_NO_DROP));
        const Capture grey(p);
        // With PICKER_NO_DROP the drop zone is gone, and the point (6, 3) shows the button-face
        // grey.
        EXPECT_EQ(GetSysColor(COLOR_BTNFACE), grey.At(6, 3)) << cls << ": no drop zone, a grey field";
        // x = 190 lies at the right end of the 200-pixel picker, where the drop zone would be, so
        // the click must open no child window.
        SendMessageA(p, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(190, 10));
        EXPECT_EQ(nullptr, GetWindow(p, GW_CHILD)) << cls << ": nothing opens";
        SendMessageA(p, CWM_ATTR_NOTIFY, 0, 0);
        Pump();
        DestroyWindow(p);
    }
    // A click with no drop-down and the notify message each reach the parent.
    EXPECT_EQ(12, parent.Notes(20));
    HWND type = parent.Create("cmdltypeclass", 21);
    EXPECT_EQ(0, SendMessageA(type, CWM_ATTR_RELOAD, 0, 0)) << "the line pickers do not reload";
    DestroyWindow(type);
}

TEST_F(AttrPickerTest, LineEndPositionsAndOwnTables) {
    std::fill(std::begin(g_lineEndEnabled), std::end(g_lineEndEnabled), 0);
    // Only line-end types 0, 2 and 5 are enabled. In the cases, type 5 is at position 2. Type 3 is
    // not enabled and comes back as 2 at position 1. Types 0, -1 and 99 give 0.
    g_lineEndEnabled[0] = g_lineEndEnabled[2] = g_lineEndEnabled[5] = 1;
    Parent parent;
    HWND start = parent.Create("cmdltermsclass", 31);
    HWND other = parent.Create("cmdltermsclass", 32);
    struct Case {
        int type, position, got;
    } cases[] = {{5, 2, 5}, {3, 1, 2}, {0, 0, 0}, {-1, 0, 0}, {99, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(1, SendMessageA(start, CWM_ATTR_SETSEL, 0, c.type)) << c.type;
        EXPECT_EQ(c.position, GetPickerBlockAs<LineEndPickerBlock>(start)->selection) << c.type;
        EXPECT_EQ(c.got, SendMessageA(start, CWM_ATTR_GETSEL, 0, 0)) << c.type;
    }
    // Clearing type 2 on `start` alone shows each picker keeps its own table: `start` then lists
    // {0, 5}, while `other` still lists {0, 2, 5}.
    EXPECT_EQ(0, SendMessageA(start, CWM_ATTR_CLEAR, 0, 2));
    // Opens the drop-down with a click in the drop zone, reads the type stored as item data of
    // each entry in combo id 1, and destroys the drop-down so the next call starts fresh.
    auto listed = [](HWND picker) {
        SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(190, 10));
        HWND drop = GetWindow(picker, GW_CHILD);
        HWND combo = drop ? GetDlgItem(drop, 1) : nullptr;
        std::vector<int> types;
        const int n = combo ? static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0)) : 0;
        for (int i = 0; i < n; ++i) types.push_back(static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, i, 0)));
        if (drop) DestroyWindow(drop);
        return types;
    };
    EXPECT_EQ((std::vector<int>{0, 5}), listed(start));
    EXPECT_EQ((std::vector<int>{0, 2, 5}), listed(other));
    DestroyWindow(start);
    DestroyWindow(other);
}

TEST_F(AttrPickerTest, DropDownPickAndEscape) {
    NewDrawing();
    Parent parent;
    HWND picker = parent.Create("cmdcolorclass2", 41);
    SendMessageA(picker, CWM_ATTR_SETSEL, 0, 2);
    SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(190, 10));
    Pump();
    HWND drop = GetWindow(picker, GW_CHILD);
    ASSERT_NE(nullptr, drop);
    HWND combo = GetDlgItem(drop, 1);
    ASSERT_NE(nullptr, combo);
    EXPECT_EQ(256, SendMessageA(combo, CB_GETCOUNT, 0, 0));
    EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0)) << "the list opens at once";
    // Starting from selection 2, four Down keys and Enter pick 2 + 4 = 6; the parent is notified
    // once and the drop-down closes.
    for (int i = 0; i < 4; ++i) SendMessageA(combo, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(combo, WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    EXPECT_EQ(6, SendMessageA(picker, CWM_ATTR_GETSEL, 0, 0));
    EXPECT_EQ(1, parent.Notes(41));
    EXPECT_EQ(nullptr, GetWindow(picker, GW_CHILD)) << "the drop-down is gone";

    // Esc: the selection stays, the parent still hears of it.
    SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(190, 10));
    Pump();
    combo = GetDlgItem(GetWindow(picker, GW_CHILD), 1);
    ASSERT_NE(nullptr, combo);
    SendMessageA(combo, WM_KEYDOWN, VK_DOWN, 0);
    // After one Down key, Escape keeps selection 6, yet the parent still gets a second
    // notification.
    SendMessageA(combo, WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    EXPECT_EQ(6, SendMessageA(picker, CWM_ATTR_GETSEL, 0, 0));
    EXPECT_EQ(2, parent.Notes(41));
    DestroyWindow(picker);
}

TEST_F(AttrPickerTest, LineTypeSamplesFollowTheDrawing) {
    HWND view = NewDrawing();
    LineStyleRecord& two = Page(view)->lineStyles[2];
    // Dashes of 1.0 and 0.5 paint as 2-pixel dashes with 1-pixel gaps. The first and last runs are
    // skipped, since the sampled span 30 to 170 may cut them short.
    two.dashCount = 2;
    two.dashes[0] = 1.0;
    two.dashes[1] = 0.5;
    Parent parent;
    HWND picker = parent.Create("cmdltypeclass", 51, 200, 24);
    SendMessageA(picker, CWM_ATTR_SETSEL, 0, 2);
    {
        const Capture face(picker);
        const std::vector<int> dashes = face.Runs(12, 30, 170, true);
        const std::vector<int> gaps = face.Runs(12, 30, 170, false);
        ASSERT_GT(dashes.size(), 10u);
        for (size_t i = 1; i + 1 < dashes.size(); ++i) EXPECT_EQ(2, dashes[i]);
        for (size_t i = 1; i + 1 < gaps.size(); ++i) EXPECT_EQ(1, gaps[i]);
    }
    two.dashCount = 0;
    {
        const Capture face(picker);
        EXPECT_EQ(1u, face.Runs(12, 30, 170, true).size()) << "count 0: one solid line";
    }
    // Damaged styles still paint a short, bounded sample.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Bad {
        int count;
        double length;
    } bad[] = {{-1, 1.0}, {17, 1.0}, {100000, 1.0}, {2, 1e300}, {2, nan}, {2, -1e300}};
    for (const Bad& b : bad) {
        two.dashCount = b.count;
        for (double& d : two.dashes) d = b.length;
        const Capture face(picker);
        EXPECT_FALSE(face.Runs(12, 30, 170, true).empty()) << b.count << " " << b.length;
    }
    DestroyWindow(picker);
}

TEST_F(AttrPickerTest, LineWidthBars) {
    HWND view = NewDrawing();
    double* widths = Page(view)->penWidths;
    widths[1] = 0.25;
    widths[2] = 0.9;
    widths[3] = -1;
    widths[4] = 1e300;
    widths[5] = std::numeric_limits<double>::quiet_NaN();
    Parent parent;
    HWND wide = parent.Create("cmdlwidclass", 61, 200, 24);
    HWND thin = parent.Create("cmdlwidclass", 62, 50, 24);
    struct Case {
        int index, rows;
    } cases[] = {{1, 1}, {2, 4}, {3, 1}, {4, 24 - 6 + 1}, {5, 1}};
    for (const Case& c : cases) {
        SendMessageA(wide, CWM_ATTR_SETSEL, 0, c.index);
        const Capture face(wide);
        EXPECT_EQ(c.rows, face.BlackRowsAt(60)) << c.index;
    }
    // Narrower than 60 pixels: the bar reaches the drop zone, and no millimetres show.
    SendMessageA(thin, CWM_ATTR_SETSEL, 0, 2);
    const Capture slim(thin);
    // On the 50-pixel picker, width 0.9 still gives 4 rows at column 30.
    EXPECT_EQ(4, slim.BlackRowsAt(30));
    DestroyWindow(wide);
    DestroyWindow(thin);
}

}  // namespace
