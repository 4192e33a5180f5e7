#include "cmdhost/ServicesFixture.h"

#include <algorithm>
#include <vector>

#include "cmdhost/ViewServices.h"
#include "core/SettingsApply.h"

using servicetest::ServicesTest;

namespace {

using ViewServicesTest = ServicesTest;

}  // namespace

// The current-attribute record is read and written whole on the active view; without a view
// every one of the three messages answers 0 and touches nothing.
TEST_F(ViewServicesTest, CurrentAttributesNeedAView)
{
    std::vector<BYTE> attr(339, 0xAB);
    for (UINT msg : {CWM_GET_CUR_ATTR, CWM_SET_CUR_ATTR, CWM_QUERY_CUR_ATTR})
        EXPECT_EQ(0, Send(msg, 0, attr.data())) << msg;
    EXPECT_EQ(std::vector<BYTE>(339, 0xAB), attr);

    HWND view = NewDrawing();
    ASSERT_EQ(1, Send(CWM_QUERY_CUR_ATTR, 0, attr.data()));
    INT32 color = 0;
    std::memcpy(&color, attr.data(), sizeof color);
    EXPECT_EQ(Info(view)->defColor, color);
    const INT32 newColor = 42;
    std::memcpy(attr.data(), &newColor, sizeof newColor);
    attr[338] = 0x5A;
    ASSERT_EQ(1, Send(CWM_SET_CUR_ATTR, 0, attr.data()));
    EXPECT_EQ(42, Info(view)->defColor);
    EXPECT_EQ(0x5A, static_cast<BYTE>(Info(view)->text.color >> 8));
    std::vector<BYTE> back(339, 0);
    ASSERT_EQ(1, Send(CWM_GET_CUR_ATTR, 0, back.data()));
    EXPECT_EQ(attr, back);
}

// Colour numbers: 0 is the drawing background, 1..256 the colour table; any other number has no
// colour instead of a read outside the table.
TEST_F(ViewServicesTest, ColoursOnlyFromTheTable)
{
    g_colorTable[1] = RGB(1, 2, 3);
    g_colorTable[256] = RGB(4, 5, 6);
    struct Case {
        LPARAM number;
        COLORREF expected;
    } cases[] = {
        {0, GetDrawBkColor()}, {1, RGB(1, 2, 3)}, {256, RGB(4, 5, 6)}, {257, 0}, {-1, 0}, {100000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<LRESULT>(c.expected), Send(CWM_GET_COLOR, 0, c.number)) << c.number;
}

// A zoom onto a box without extent on a paper without extent leaves the view as it was; a box
// with extent is centred and fitted.
TEST_F(ViewServicesTest, ZoomToABoxWithoutExtentKeepsTheView)
{
    HWND view = NewDrawing();
    PDBINFO* r = Info(view);
    ASSERT_NE(nullptr, r->pDb->pageInfo0);
    r->pDb->pageInfo0->drawing.paperWidth = 0.0;
    r->pDb->pageInfo0->drawing.paperHeight = 0.0;
    const ViewSlot before = CurrentViewSlot(r);
    CmdRequest req = Req(view);
    req.pt1 = {5.0, 5.0, 0.0};
    req.pt2 = {5.0, 5.0, 0.0};
    EXPECT_EQ(1, Send(CWM_VIEW_ZOOM_RECT, 0, &req));
    EXPECT_EQ(before.ox, CurrentViewSlot(r).ox);
    EXPECT_EQ(before.scale, CurrentViewSlot(r).scale);

    g_sysParam.bScTestBtn = 0;
    req.pt1 = {0.0, 0.0, 0.0};
    req.pt2 = {100.0, 50.0, 0.0};
    EXPECT_EQ(1, Send(CWM_VIEW_ZOOM_RECT, 0, &req));
    RECT rc = {};
    GetClientRect(view, &rc);
    EXPECT_DOUBLE_EQ(-50.0, CurrentViewSlot(r).ox);
    EXPECT_DOUBLE_EQ(-25.0, CurrentViewSlot(r).oy);
    const double expected = (std::min)(rc.right / 100.0, rc.bottom / 50.0);
    EXPECT_DOUBLE_EQ(expected, CurrentViewSlot(r).scale);
    EXPECT_EQ(before.scale, GetPrevViewSlot(r, r->curSlot).scale) << "the previous view is kept";
}

// Activating by window: 0 or a window that is not a drawing view changes nothing and answers
// the active view; a drawing view is activated and the view active before is answered.
TEST_F(ViewServicesTest, ActivateOnlyDrawingViews)
{
    HWND first = NewDrawing();
    HWND second = NewDrawing();
    ASSERT_EQ(second, GetActiveView());
    EXPECT_EQ(reinterpret_cast<LRESULT>(second), Send(CWM_ACTIVATE_VIEW));
    EXPECT_EQ(reinterpret_cast<LRESULT>(second), Send(CWM_ACTIVATE_VIEW, reinterpret_cast<WPARAM>(Main())));
    EXPECT_EQ(second, GetActiveView());
    EXPECT_EQ(reinterpret_cast<LRESULT>(second), Send(CWM_ACTIVATE_VIEW, reinterpret_cast<WPARAM>(first)));
    EXPECT_EQ(first, GetActiveView());
    EXPECT_EQ(reinterpret_cast<LRESULT>(Db(first)), Send(CWM_GET_ACTIVE_DB));
}

// A colour equal to the background is moved so that it shows: inverted in mode 2, by 16 per
// channel in any other non-zero mode (up to 230, down above), unchanged in mode 0.
TEST_F(ViewServicesTest, ContrastColour)
{
    struct Case {
        int mode;
        COLORREF colour, background, expected;
    } cases[] = {
        {1, RGB(230, 231, 0), RGB(230, 231, 0), RGB(246, 215, 16)},
        {2, RGB(10, 20, 30), RGB(10, 20, 30), RGB(245, 235, 225)},
        {0, RGB(10, 20, 30), RGB(10, 20, 30), RGB(10, 20, 30)},
        {1, 0xFF000000 | RGB(1, 2, 3), RGB(9, 9, 9), RGB(1, 2, 3)},
    };
    for (const Case& c : cases) {
        g_sysParam.bColorMode = c.mode;
        EXPECT_EQ(c.expected, GetContrastColor(c.colour, c.background)) << c.mode;
    }
}
