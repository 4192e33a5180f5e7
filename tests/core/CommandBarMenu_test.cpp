// The command bar's menus as the screen shows them. This test runs in the core test program,
// whose windows the display's window manager manages as a user's are: a menu of a window the
// manager does not know can stay blank on the screen of the test display.
#include "common/TestCommon.h"

#include <set>
#include <string>
#include <vector>

#include "common/CommandBarFrame.h"
#include "common/ScreenCapture.h"
#include "platform/MdiCommandBar.h"
#include "platform/Window.h"

namespace {

// What a look at an open menu found: per entry, the width of its painted text and the width
// its text needs in the menu font.
struct MenuEntryInk {
    std::string text;
    int inkLeft = -1, inkRight = -1, needed = 0, entryRight = 0;
};
std::vector<MenuEntryInk> g_menuInk;
HMENU g_lookedAtMenu = nullptr;

// Width of an entry's text (mnemonic marks taken out) in the menu font.
int MenuTextWidth(const char* text) {
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    HFONT font = CreateFontIndirectA(&ncm.lfMenuFont);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    RECT rc = {0, 0, 0, 0};
    DrawTextA(dc, text, -1, &rc, DT_SINGLELINE | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return rc.right - rc.left;
}

// Runs inside the menu's own loop: reads the screen under every entry, then closes the menu.
// Whether the screen shows more than the menu's face inside the window.
bool ShowsPaint(HWND window) {
    RECT r = {};
    if (!window || !IsWindowVisible(window) || !GetWindowRect(window, &r)) return false;
    HDC screen = GetDC(nullptr);
    const std::vector<DWORD> px = testutil::CopyPixels(screen, r.left, r.top, r.right - r.left, r.bottom - r.top);
    ReleaseDC(nullptr, screen);
    const std::set<DWORD> colours(px.begin(), px.end());
    return colours.size() > 2;
}

// The read waits (a tick at a time, within a bound) until the menu's window shows its paint.
void CALLBACK LookAtOpenMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    static int ticks = 0;
    if (!ShowsPaint(FindWindowA("#32768", nullptr)) && ++ticks < 100) return;
    ticks = 0;
    KillTimer(nullptr, timer);
    HMENU menu = g_lookedAtMenu;
    const COLORREF face = GetSysColor(COLOR_MENU);
    HDC screen = GetDC(nullptr);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        RECT rc = {};
        if (!GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION) || !text[0] ||
            !GetMenuItemRect(nullptr, menu, i, &rc))
            continue;
        MENUITEMINFOA mii = {sizeof mii};
        mii.fMask = MIIM_BITMAP;
        GetMenuItemInfoA(menu, i, TRUE, &mii);
        if (mii.hbmpItem && mii.hbmpItem != HBMMENU_CALLBACK) continue;  // an image paints left of the text
        MenuEntryInk ink;
        ink.text = text;
        ink.needed = MenuTextWidth(text);
        ink.entryRight = rc.right;
        // The entry's pixels, read once into memory.
        const int w = rc.right - rc.left, h = rc.bottom - rc.top;
        BITMAPINFO bi = {};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
        void* bits = nullptr;
        HBITMAP shot = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC mem = CreateCompatibleDC(screen);
        HGDIOBJ oldShot = SelectObject(mem, shot);
        BitBlt(mem, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
        GdiFlush();
        const DWORD faceBits = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
        const DWORD* px = static_cast<const DWORD*>(bits);
        for (int x = 0; x < w; ++x)
            for (int y = 1; y < h - 1; ++y) {
                if ((px[y * w + x] & 0xFFFFFF) == faceBits) continue;
                if (ink.inkLeft < 0) ink.inkLeft = rc.left + x;
                ink.inkRight = rc.left + x;
                break;
            }
        SelectObject(mem, oldShot);
        DeleteDC(mem);
        DeleteObject(shot);
        g_menuInk.push_back(ink);
    }
    ReleaseDC(nullptr, screen);
    EndMenu();
}

}  // namespace

// A menu whose first entries carry tool-bar images: every entry's text is painted whole, ending
// before the menu's right edge (an entry without an image is as wide as its text after the
// image column).
TEST(CommandBarTest, EntriesWithoutImagesAreNotCutAtTheMenusEdge) {
    testutil::CommandBarFrame frame;
    ASSERT_NE(nullptr, frame.Create(nullptr, nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0));
    SetWindowPos(frame, HWND_TOP, 0, 0, 900, 600, SWP_SHOWWINDOW);
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 4000, "新規作成(&N)...");
    AppendMenuA(file, MF_STRING, 4001, "開く(&O)...");
    AppendMenuA(file, MF_STRING, 4005, "閉じる(&C)");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, 4002, "名前を付けて保存(&A)...");
    AppendMenuA(file, MF_STRING, 4024, "用紙マージン設定(&M)...");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "ファイル(&F)");
    frame.m_bar.AttachMenu(bar);
    ASSERT_TRUE(frame.m_bar.LoadImages(128));
    UpdateWindow(frame);
    SetCursorPos(1500, 900);  // no entry under the pointer

    g_menuInk.clear();
    g_lookedAtMenu = file;
    SetTimer(nullptr, 0, 100, LookAtOpenMenu);
    frame.m_bar.TrackMenu(0);
    ASSERT_EQ(3u, g_menuInk.size()) << "the entries without an image";
    for (const MenuEntryInk& e : g_menuInk) {
        ASSERT_GE(e.inkLeft, 0) << e.text << ": nothing painted";
        // The glyphs' side bearings leave a few pixels of the text's width unpainted.
        EXPECT_GE(e.inkRight - e.inkLeft + 1, e.needed - 6) << e.text << ": the text is cut";
        EXPECT_LT(e.inkRight, e.entryRight - 4) << e.text << ": the text runs into the menu's edge";
    }
    frame.DestroyWindow();
    DestroyMenu(bar);
}
