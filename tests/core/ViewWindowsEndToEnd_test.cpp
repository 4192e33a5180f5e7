#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/TestCommon.h"

#include "cmdhost/HostInterface.h"
#include "common/ProgramRun.h"
#include "common/ScreenCapture.h"
#include "engine/EngineDb.h"

using testutil::Ask;
using testutil::AskUntil;
using testutil::kProgramBound;
using testutil::WaitUntil;
using testutil::FindDrawingView;
using testutil::WaitForBox;

namespace {

constexpr double kLineAY = 150.0;
constexpr COLORREF kFrameRed = RGB(255, 0, 0);

// The screen pixels of a window's client area.
class ScreenCapture {
public:
    explicit ScreenCapture(HWND w) {
        RECT rc = {};
        GetClientRect(w, &rc);
        m_w = rc.right;
        m_h = rc.bottom;
        POINT origin = {0, 0};
        ClientToScreen(w, &origin);
        HDC screen = GetDC(nullptr);
        m_px = testutil::CopyPixels(screen, origin.x, origin.y, m_w, m_h);
        ReleaseDC(nullptr, screen);
    }
    int W() const { return m_w; }
    int H() const { return m_h; }
    COLORREF At(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_w || y >= m_h) return CLR_INVALID;
        const DWORD v = m_px[size_t(y) * m_w + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    int Count(COLORREF c) const {
        int n = 0;
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x) n += At(x, y) == c;
        return n;
    }
    // The bounding box of the pixels of a colour; false when there are none.
    bool Bounds(COLORREF c, RECT* out) const {
        RECT b = {m_w, m_h, -1, -1};
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x)
                if (At(x, y) == c) {
                    b.left = std::min<LONG>(b.left, x);
                    b.top = std::min<LONG>(b.top, y);
                    b.right = std::max<LONG>(b.right, x);
                    b.bottom = std::max<LONG>(b.bottom, y);
                }
        *out = b;
        return b.right >= 0;
    }

private:
    int m_w = 0, m_h = 0;
    std::vector<DWORD> m_px;
};

struct Db {
    DrawingDb block{};
    Db() { MZioCreateDB(&block); }
    ~Db() { MZioDeleteDB(&block); }
};

ElementRecord LineRecord(double x1, double y1, double x2, double y2) {
    ElementRecord r;
    std::memset(&r, 0, sizeof r);
    r.type = ELT_LINE;
    r.style.color = 4;
    r.line.x1 = x1;
    r.line.y1 = y1;
    r.line.x2 = x2;
    r.line.y2 = y2;
    return r;
}

// An A3 drawing (origin at the paper's lower-left corner) with one horizontal line.
bool WriteDrawing(const std::string& path) {
    Db db;
    PageInfo* info = MZioGetDbInfoPtr(0, &db.block);
    if (!info) return false;
    info->drawing.extentX = 420;
    info->drawing.extentY = 297;
    info->drawing.paperWidth = 420;
    info->drawing.paperHeight = 297;
    info->drawing.scale = 1.0;
    info->drawing.originMode = 1;
    const ElementRecord a = LineRecord(60, kLineAY, 360, kLineAY);
    if (!MZioAppendElement(&a, &db.block)) return false;
    int flags = 0;
    return MZioSaveFileOfCWX(path.c_str(), &db.block, &flags) == 1;
}

void MoveTo(HWND w, POINT client) {
    POINT screen = client;
    ClientToScreen(w, &screen);
    SetCursorPos(screen.x, screen.y);
    EXPECT_TRUE(WaitUntil([screen] { POINT at; return GetCursorPos(&at) && at.x == screen.x && at.y == screen.y; },
                          kProgramBound))
        << "the cursor at " << screen.x << "," << screen.y;
    PostMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
}

using testutil::ClickAt;

void Escape(HWND view) {
    PostMessageA(view, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(view, WM_KEYUP, VK_ESCAPE, 0);
}

HWND WaitForClass(const char* cls, bool visible) {
    HWND found = nullptr;
    WaitUntil([&] {
        found = FindWindowA(cls, nullptr);
        return found && (IsWindowVisible(found) != 0) == visible;
    }, kProgramBound);
    return found && (IsWindowVisible(found) != 0) == visible ? found : nullptr;
}

// Whether the preview bitmap holds more than one colour.
bool PreviewHasDrawing(HBITMAP bmp) {
    if (!bmp) return false;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 176;
    bi.bmiHeader.biHeight = -126;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::vector<DWORD> px(176 * 126);
    HDC dc = GetDC(nullptr);
    const int rows = GetDIBits(dc, bmp, 0, 126, px.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    if (rows <= 0) return false;
    for (DWORD p : px)
        if ((p & 0xFFFFFF) != (px[0] & 0xFFFFFF)) return true;
    return false;
}

}  // namespace

// The layout view, the loupe and the directional jump of the keyboard cursor, driven from
// outside a running program: lines drawn through them, the layout view's box zoom, and the
// saved file with its preview picture.
TEST(EndToEndTest, LayoutViewLoupeAndDirectionalJump)
{
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    testutil::TempDir dir;
    const std::string path = dir.File("lines.tcf");
    ASSERT_TRUE(WriteDrawing(path));
    testutil::RunningProgram program;
    ASSERT_TRUE(program.Launch("\"" + path + "\"")) << "no frame window";
    const HWND frame = program.frame;
    const DWORD pid = program.pid;
    HWND view = FindDrawingView(frame, 10000);
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(1, Ask(frame, CWM_GET_ELEMENT_COUNT));
    ASSERT_TRUE(testutil::BringToFront(frame));

    // Line A's row in the view, found in the column of the view's centre once it is painted.
    RECT rc = {};
    GetClientRect(view, &rc);
    const int cx = rc.right / 2;
    int rowA = -1;
    COLORREF lineColour = CLR_INVALID;
    WaitUntil([&] {
        ScreenCapture shot(view);
        const COLORREF background = shot.At(2, rc.bottom - 2);
        for (int d = 0; d < rc.bottom / 3 && rowA < 0; ++d)
            for (int y : {rc.bottom / 2 - d, rc.bottom / 2 + d})
                if (rowA < 0 && shot.At(cx, y) != background && shot.At(cx - 20, y) == shot.At(cx, y)) {
                    rowA = y;
                    lineColour = shot.At(cx, y);
                }
        return rowA >= 0;
    }, kProgramBound);
    ASSERT_GE(rowA, 0) << "line A is painted";

    // B: the keyboard cursor jumps up from below A onto it; a click further down ends B.
    const int column = cx + 10;
    MoveTo(view, POINT{column, rowA + 60});
    // Posted messages are handled in their order: the command, the jump, the click.
    PostMessageA(frame, WM_COMMAND, 5101, 0);
    PostMessageA(frame, WM_COMMAND, 3054, 0);
    PostMessageA(frame, WM_COMMAND, 3001, 0);
    PostMessageA(frame, WM_COMMAND, 3020, 0);
    PostMessageA(frame, WM_COMMAND, 3000, 0);   // the mouse again, not the keyboard cursor
    ClickAt(view, POINT{column, rowA + 120});
    Escape(view);
    EXPECT_EQ(2, AskUntil(frame, CWM_GET_ELEMENT_COUNT, 2)) << "line B";
    EXPECT_EQ(0, AskUntil(frame, CWM_GET_RUNNING_CMD, 0));

    // The loupe at the cursor over an empty part of the view; C from two clicks in it.
    const POINT empty = {rc.right / 4, rc.bottom * 3 / 4};
    MoveTo(view, empty);
    PostMessageA(frame, WM_COMMAND, 3049, 0);
    HWND loupe = WaitForClass("#ROUPEVIEW#", true);
    ASSERT_NE(nullptr, loupe) << "the loupe shows";
    char caption[64] = {};
    GetWindowTextA(loupe, caption, sizeof caption);
    EXPECT_STREQ("ルーペ表示", caption);
    RECT lw = {};
    GetWindowRect(loupe, &lw);
    POINT cursor = empty;
    ClientToScreen(view, &cursor);
    EXPECT_NEAR((lw.left + lw.right) / 2, cursor.x, 2);
    EXPECT_NEAR((lw.top + lw.bottom) / 2, cursor.y, 2);
    RECT lc = {};
    GetClientRect(loupe, &lc);
    PostMessageA(frame, WM_COMMAND, 5101, 0);
    const int ly = lc.bottom / 2, lx0 = lc.right / 2 - 50;
    ClickAt(loupe, POINT{lx0, ly});
    ClickAt(loupe, POINT{lx0 + 100, ly});
    Escape(view);
    EXPECT_EQ(3, AskUntil(frame, CWM_GET_ELEMENT_COUNT, 3)) << "line C";
    EXPECT_EQ(0, AskUntil(frame, CWM_GET_RUNNING_CMD, 0));
    PostMessageA(frame, WM_COMMAND, 3049, 0);
    EXPECT_NE(nullptr, WaitForClass("#ROUPEVIEW#", false)) << "the loupe hides again";

    // The layout view: the lines and the red frame of the view; a drag zooms the view.
    PostMessageA(frame, WM_COMMAND, 3047, 0);
    HWND layout = WaitForClass("#LAYOUTVIEW#", true);
    ASSERT_NE(nullptr, layout) << "the layout view shows";
    GetWindowTextA(layout, caption, sizeof caption);
    EXPECT_STREQ("Layout View", caption);
    RECT wr = {};
    GetWindowRect(layout, &wr);
    EXPECT_EQ(80, wr.left);
    EXPECT_EQ(40, wr.top);
    EXPECT_EQ(300, wr.right - wr.left);
    EXPECT_EQ(270, wr.bottom - wr.top);
    WaitUntil([&] {
        ScreenCapture shown(layout);
        return shown.Count(lineColour) > 10 && shown.Count(kFrameRed) > 20;
    }, kProgramBound);
    ScreenCapture before(layout);
    EXPECT_GT(before.Count(lineColour), 10) << "the lines in the layout view";
    EXPECT_GT(before.Count(kFrameRed), 20) << "the red frame";
    const POINT d0 = {before.W() / 2 - 40, before.H() / 2 - 20}, d1 = {before.W() / 2 + 20, before.H() / 2 + 20};
    PostMessageA(layout, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(d0.x, d0.y));
    PostMessageA(layout, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(d1.x, d1.y));
    PostMessageA(layout, WM_LBUTTONUP, 0, MAKELPARAM(d1.x, d1.y));
    // The zoomed view's frame, once the layout view has painted it anew.
    RECT red = {}, redBefore = {};
    before.Bounds(kFrameRed, &redBefore);
    WaitUntil([&] {
        ScreenCapture shown(layout);
        return shown.Bounds(kFrameRed, &red) && !EqualRect(&red, &redBefore);
    }, kProgramBound);
    ScreenCapture after(layout);
    ASSERT_TRUE(after.Bounds(kFrameRed, &red));
    EXPECT_LE(red.left, d0.x + 1);
    EXPECT_LE(red.top, d0.y + 1);
    EXPECT_GE(red.right, d1.x - 1);
    EXPECT_GE(red.bottom, d1.y - 1);
    EXPECT_NEAR((red.left + red.right) / 2.0, (d0.x + d1.x) / 2.0, 2.0);
    EXPECT_NEAR((red.top + red.bottom) / 2.0, (d0.y + d1.y) / 2.0, 2.0);

    // Saved over the file, then read back.
    // Every question of the save is answered OK until the file has been replaced (the save writes
    // a new file and puts it in the old one's place) and no question is left.
    const auto writeTime = [&] {
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
        return (ULONGLONG(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    };
    const ULONGLONG written = writeTime();
    PostMessageA(frame, WM_COMMAND, 4012, 0);
    EXPECT_TRUE(WaitUntil([&] {
        HWND box = WaitForBox(pid, 0);
        if (box) PostMessageA(box, WM_COMMAND, IDOK, 0);
        return !box && writeTime() != written;
    }, kProgramBound)) << "the drawing is saved";
    Db saved;
    int flags = 0;
    ASSERT_NE(0, MZioLoadFileOfCWX(path.c_str(), &saved.block, &flags));
    std::vector<ElementRecord> lines;
    for (ElementRecord* e = MZioReadElement(nullptr, READ_FIRST_OR_THIS, nullptr, &saved.block); e;
         e = MZioReadElement(e, READ_NEXT, nullptr, &saved.block))
        if (e->type == ELT_LINE) lines.push_back(*e);
    ASSERT_EQ(3u, lines.size());
    const LineBody& b = lines[1].line;
    EXPECT_EQ(b.x1, b.x2) << "B is vertical";
    EXPECT_TRUE(b.y1 == kLineAY || b.y2 == kLineAY) << "B starts on A: " << b.y1 << ", " << b.y2;
    // B's length in pixels (120 - 0) gives the view's scale; the loupe shows a twentieth of the
    // view's width across its own client width.
    const double scale = 120.0 / std::fabs(b.y1 - b.y2);
    const double expectC = 100.0 * (rc.right - 1) / scale / 20.0 / lc.right;
    const LineBody& c = lines[2].line;
    EXPECT_NEAR(std::hypot(c.x2 - c.x1, c.y2 - c.y1), expectC, expectC * 0.03) << "C spans 100 loupe pixels";
    EXPECT_DOUBLE_EQ(c.y1, c.y2);
    EXPECT_TRUE(PreviewHasDrawing(saved.block.previewBitmap)) << "the preview shows the lines";

    EXPECT_NE(-1, program.Close()) << "the process did not end";
}
