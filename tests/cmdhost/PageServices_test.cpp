#include "cmdhost/ServicesFixture.h"

#include <memory>

#include "document/DocumentServices.h"

using servicetest::ServicesTest;

namespace {

using PageServicesTest = ServicesTest;

}  // namespace

// Every page sub-function that takes a page refuses one outside 0..256 before the engine sees
// it; the page state stays as it was.
TEST_F(PageServicesTest, PagesOutsideTheRangeAreRefused)
{
    HWND view = NewDrawing();
    ASSERT_NE(0, MZioAddPage(1, nullptr, Db(view)));
    std::unique_ptr<PageLayerBlock> block(new PageLayerBlock());
    std::unique_ptr<DrawingInfo> info(new DrawingInfo());
    double scale = 0.0, tilt = 0.0;
    for (INT_PTR page : {INT_PTR(-1), INT_PTR(257), INT_PTR(-100000), INT_PTR(1) << 40}) {
        for (int function : {CWM_PAGE_SET_CURRENT, CWM_PAGE_GET_LAYER_INFO, CWM_PAGE_SET_LAYER_INFO, CWM_PAGE_GET_INFO,
                             CWM_PAGE_SET_INFO, CWM_PAGE_GET_LEVEL, CWM_PAGE_GET_DOWN_NEXT, CWM_PAGE_GET_KIND,
                             CWM_PAGE_GET_TRANSFORM, CWM_PAGE_SET_TRANSFORM, CWM_PAGE_GET_FIELD1}) {
            CmdPageRequest req = Req(view);
            req.nPage = page;
            req.pText = function == CWM_PAGE_GET_INFO || function == CWM_PAGE_SET_INFO
                            ? reinterpret_cast<char*>(info.get())
                            : reinterpret_cast<char*>(block.get());
            req.pdValue1 = &scale;
            req.pdValue2 = &tilt;
            EXPECT_EQ(0, Send(CWM_PAGE, function, &req)) << "function " << function << " page " << page;
        }
        for (int function : {CWM_PAGE_CHECK, CWM_PAGE_GET_NEXT, CWM_PAGE_GET_FIELD5})
            EXPECT_EQ(0, Send(CWM_PAGE, function, page)) << "function " << function << " page " << page;
    }
    EXPECT_EQ(0, GetCurrentPage());
    CmdPageRequest req = Req(view);
    req.nPage = 1;
    EXPECT_EQ(1, Send(CWM_PAGE, CWM_PAGE_SET_CURRENT, &req));
    EXPECT_EQ(1, Send(CWM_PAGE, CWM_PAGE_GET_CURRENT));
    req.nPage = 0;
    EXPECT_EQ(1, Send(CWM_PAGE, CWM_PAGE_SET_CURRENT, &req));
    EXPECT_EQ(0, Send(CWM_PAGE, 29, &req)) << "no sub-function 29";
}

// The visible window of a view mode: only x and y of the two corners are written; an odd width
// puts the right edge one pixel further from the centre than the left; a view mode outside 0..2
// leaves the record as it is.
TEST_F(PageServicesTest, VisibleWindowOfAViewMode)
{
    HWND frame = GetParent(NewDrawing());
    HWND view = GetActiveView();
    // Client area of odd width.
    RECT rc = {};
    GetClientRect(view, &rc);
    SetWindowPos(frame, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
    GetClientRect(view, &rc);
    if (rc.right % 2 == 0)
        SetWindowPos(frame, nullptr, 0, 0, 401, 300, SWP_NOMOVE | SWP_NOZORDER);
    GetClientRect(view, &rc);
    ASSERT_EQ(1, rc.right % 2);
    ViewSlot& s = GetViewSlot(Info(view), 0);
    s.ox = -10.0;
    s.oy = 20.0;
    s.scale = 2.0;

    CmdPageRequest req = Req(view);
    req.pt1.z = req.pt2.z = 99.0;
    req.nPage = 0;
    ASSERT_EQ(1, Send(CWM_PAGE, CWM_PAGE_GET_VIEW_RECT, &req));
    const int w = rc.right, h = rc.bottom;
    EXPECT_DOUBLE_EQ(-(w / 2) / 2.0 + 10.0, req.pt1.x);
    EXPECT_DOUBLE_EQ(-20.0 + (h / 2) / 2.0, req.pt1.y);
    EXPECT_DOUBLE_EQ((w - w / 2) / 2.0 + 10.0, req.pt2.x);
    // One pixel at scale 2 is half a drawing unit.
    EXPECT_DOUBLE_EQ(0.5, (req.pt2.x - 10.0) - (10.0 - req.pt1.x)) << "the right edge lies one pixel further out";
    EXPECT_EQ(99.0, req.pt1.z);
    EXPECT_EQ(99.0, req.pt2.z);

    CmdPageRequest untouched = Req(view);
    untouched.nPage = 3;
    untouched.pt1.x = 7.0;
    EXPECT_EQ(1, Send(CWM_PAGE, CWM_PAGE_GET_VIEW_RECT, &untouched));
    EXPECT_EQ(7.0, untouched.pt1.x);

    CmdPageRequest field = Req(view);
    field.nPage = 0;
    EXPECT_EQ(0, Send(CWM_PAGE, CWM_PAGE_GET_FIELD1, &field));
}
