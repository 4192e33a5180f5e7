/*
 * Tests start-up and support entry points. Settings handed over before Eslib_InitCadApi are
 * expected to survive it. Data paths are built into a fixed buffer, and out-of-range folders or
 * overlong names are rejected with an empty result. Deleting a zeroed or already deleted database
 * block is expected to return 1. The owner-draw button and colour handlers are expected to paint
 * and answer as checked here.
 */
#include "engine/EngineSupport.h"
#include "tests/engine/EngineFixture.h"

using namespace enginetest;

// The host hands settings to the engine before it starts it; nothing may
// depend on Eslib_InitCadApi having run first.
TEST(EngineStart, CallsBeforeInitAreKept)
{
    // Only its address matters; after the engine starts, Eslib_GetConfigDataPtr must return the
    // same pointer.
    int configObject = 0;
    EXPECT_EQ(1, Eslib_SetTheConfigDataPtr(&configObject));
    EXPECT_EQ(1, Eslib_SetCmdPanelType(0));
    MZioSetMaxCoord(1.0e100);
    {
        Db db;   // a database before the engine start works as well
        ElementRecord line = Line(0, 0, 10, 0);
        EXPECT_NE(nullptr, MZioAppendElement(&line, &db));
    }
    EXPECT_EQ(1, Eslib_InitCadApi(nullptr));
    EXPECT_EQ(&configObject, Eslib_GetConfigDataPtr());
    EXPECT_EQ(1, MZioAllFreeEBuffer());
}

TEST(EngineStart, DataPathsAreBoundedAndRelative)
{
    struct Case {
        int folder;
        const char* name;
        int result;
        const char* expect;
    } cases[] = {
        {7, "dwgin.ini", 1, "Data\\Ini\\dwgin.ini"},
        {0, nullptr, 1, "Data\\"},
        {-1, "x", 0, ""},
        {99, nullptr, 0, ""},
    };
    for (const Case& c : cases) {
        char out[260];
        // Filled with 'z', so a result that lacks a terminator or leaves stale bytes fails
        // EXPECT_STREQ.
        std::memset(out, 'z', sizeof out);
        EXPECT_EQ(c.result, Eslib_GetDataPath(c.folder, out, c.name, 0)) << c.folder;
        EXPECT_STREQ(c.expect, out) << c.folder;
    }
    // Together with the folder prefix, 300 characters cannot fit in 260 bytes, so the call is
    // expected to return 0 and leave an empty string.
    std::string longName(300, 'a');
    char out[260];
    EXPECT_EQ(0, Eslib_GetDataPath(0, out, longName.c_str(), 0));
    EXPECT_STREQ("", out);
}

TEST(EngineStart, DeleteOfAZeroedBlockIsHarmless)
{
    DrawingDb block;
    std::memset(&block, 0, sizeof block);
    EXPECT_EQ(1, MZioDeleteDB(&block));
    EXPECT_EQ(1, MZioCreateDB(&block));
    EXPECT_NE(nullptr, block.pageInfo0);
    // Delete resets pageInfo0 to null, which is why the second delete below still returns 1 and
    // the element count reads 0.
    EXPECT_EQ(1, MZioDeleteDB(&block));
    EXPECT_EQ(nullptr, block.pageInfo0);
    EXPECT_EQ(1, MZioDeleteDB(&block));   // twice
    EXPECT_EQ(0, MZioGetElmNum(&block));
}

TEST(EngineSupport, OwnerDrawnButtonsAndColours)
{
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, parent);
    HWND push = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | BS_DEFPUSHBUTTON, 0, 0, 80, 24, parent,
                                reinterpret_cast<HMENU>(1), nullptr, nullptr);
    HWND check = CreateWindowExA(0, "BUTTON", "x", WS_CHILD | BS_AUTOCHECKBOX, 0, 30, 80, 24, parent,
                                 reinterpret_cast<HMENU>(2), nullptr, nullptr);
    // Push buttons are switched to BS_OWNERDRAW while check boxes keep their style, and a null
    // parent returns 0.
    EXPECT_EQ(1, Eslib_ChgBtnStyleOwnerDraw(parent, 1));
    EXPECT_EQ(BS_OWNERDRAW, GetWindowLongA(push, GWL_STYLE) & BS_TYPEMASK);
    EXPECT_EQ(BS_AUTOCHECKBOX, GetWindowLongA(check, GWL_STYLE) & BS_TYPEMASK);   // check boxes stay
    EXPECT_EQ(0, Eslib_ChgBtnStyleOwnerDraw(nullptr, 1));

    // The owner-drawn face is painted in the given colours.
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 80, 24);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.hwndItem = push;
    item.hDC = mem;
    item.rcItem = {0, 0, 80, 24};
    // The face is painted in the first colour. Eslib_OnDrawItem then repaints the same spot in the
    // system button face colour.
    EXPECT_EQ(1, TqCadApi_ColorBtn_DrawItem(&item, RGB(0, 0, 255), RGB(255, 255, 255), RGB(128, 128, 128)));
    EXPECT_EQ(RGB(0, 0, 255), GetPixel(mem, 6, 12));
    EXPECT_EQ(1, Eslib_OnDrawItem(parent, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), GetPixel(mem, 6, 12));
    EXPECT_NE(nullptr, Eslib_OnCtlColor(parent, reinterpret_cast<WPARAM>(mem), 0, 6));
    EXPECT_EQ(1, Eslib_OnEraseBkgnd(parent, reinterpret_cast<WPARAM>(mem)));
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    DestroyWindow(parent);

    // The drawing attributes are kept as handed over.
    SystemAttributes a{}, b{};
    a.color = 7;
    a.layer = 12;
    EXPECT_EQ(1, EsSET_SYS_ATR(&a));
    EXPECT_EQ(1, EsGET_SYS_ATR(&b));
    // The attributes read back must match those set, byte for byte.
    EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a));
}
