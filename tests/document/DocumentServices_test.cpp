/*
 * Tests the document services that act on the active drawing: choosing and checking pages, their
 * display and detect bits, page information and transforms, layer names and the layers a page
 * uses, and deleting a page with its elements. Apart from CollectUsedLayers, the services called
 * here name no view, so each test relies on the fixture's view being the active one. The last test
 * checks FrameViewScale on its own, with no drawing.
 */
#include "view/ViewFixture.h"

#include <cstring>
#include <string>

#include "document/DocumentServices.h"
#include "engine/EngineDb.h"

namespace {

class DocumentServicesTest : public viewtest::DrawingFixture {
protected:
    void SetUp() override {
        DrawingFixture::SetUp();
        if (HasFatalFailure()) return;
        // The page and layer calls below name no view, so they only reach m_view's drawing if it
        // is the active one.
        ASSERT_EQ(GetActiveView(), m_view);
    }

    ElementRecord* AddLine(int layer, int page) { return DrawingFixture::AddLine(layer, page, 1); }
};

TEST_F(DocumentServicesTest, CurrentPageMustExistAndBeInRange) {
    ASSERT_EQ(AddPage(3, 0), 1);
    struct {
        unsigned page;
        int result;
        int current;
    } cases[] = {{257, 0, 0}, {256, 0, 0}, {4, 0, 0}, {3, 1, 3}, {0, 1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(SetCurrentPage(c.page), c.result) << c.page;
        EXPECT_EQ(GetCurrentPage(), c.current) << c.page;
    }
    ASSERT_EQ(AddPage(256, 0), 1);
    EXPECT_EQ(SetCurrentPage(256), 1);
}

TEST_F(DocumentServicesTest, PageBitsOutsideTheRangeAreRefused) {
    const PageState before = m_db->pageState;
    // For these pages neither setter may touch pageState; the memcmp below checks that byte for
    // byte.
    for (int page : {-1, 257, 511, 512, 4000}) {
        SetPageDisplayed(page, 1);
        SetPageDetectable(page, 1);
        EXPECT_EQ(IsPageDisplayed(page), 0) << page;
        EXPECT_EQ(IsPageDetectable(page), 0) << page;
    }
    EXPECT_EQ(memcmp(&before, &m_db->pageState, sizeof before), 0);
    SetPageDisplayed(9, 1);
    EXPECT_EQ(IsPageDisplayed(9), 1);
    SetPageDisplayed(9, 2);  // any value but 1 clears
    EXPECT_EQ(IsPageDisplayed(9), 0);
}

TEST_F(DocumentServicesTest, MissingPagesReportFailure) {
    DrawingInfo info;
    // Filling with 0x5A shows that a failing call leaves the buffers unwritten, not merely
    // cleared.
    memset(&info, 0x5A, sizeof info);
    char name[257];
    memset(name, 0x5A, sizeof name);
    EXPECT_EQ(GetPageInfo(7, &info), 0);
    EXPECT_EQ(GetPageName(7, name), 0);
    EXPECT_EQ(static_cast<unsigned char>(info.drawingName[0]), 0x5A);
    EXPECT_EQ(static_cast<unsigned char>(name[0]), 0x5A);
    // A page made from a missing source is not made at all.
    EXPECT_EQ(AddPage(7, 9), 0);
    EXPECT_EQ(MZioChkPage(7, m_db), 0);
}

TEST_F(DocumentServicesTest, NewPageCopiesTheSourcePageInformation) {
    DrawingInfo info;
    ASSERT_EQ(GetPageInfo(0, &info), 1);
    strcpy(info.drawingName, "平面図");
    info.extentX = 840.0;
    ASSERT_EQ(SetPageInfo(0, &info), 1);
    // The new page takes page 0's name and extent, and it starts both displayed and detectable.
    ASSERT_EQ(AddPage(2, 0), 1);
    char name[257] = {};
    ASSERT_EQ(GetPageName(2, name), 1);
    EXPECT_STREQ(name, "平面図");
    DrawingInfo copy;
    ASSERT_EQ(GetPageInfo(2, &copy), 1);
    EXPECT_DOUBLE_EQ(copy.extentX, 840.0);
    EXPECT_EQ(IsPageDisplayed(2), 1);
    EXPECT_EQ(IsPageDetectable(2), 1);
}

TEST_F(DocumentServicesTest, LayerNamesAreBoundedAndTheGroupReadsBack) {
    struct {
        std::string name, group, expectName, expectGroup;
    } cases[] = {
        {"壁", "建築", "壁", "建築"},
        {std::string(600, 'N'), "ABCDEFGHIJKLMNOPQRST", std::string(256, 'N'), "ABCDEFGHIJ"},
        {"ダクト", "あいうえおか", "ダクト", "あいうえお"},
        {"x", "12345678あ", "x", "12345678あ"},
        {"y", "123456789あ", "y", "123456789"},
    };
    // Names are cut to 256 characters and groups to 10 bytes without splitting a two-byte
    // character. The cases need these characters to take two bytes each: "12345678あ" fits exactly,
    // while in "123456789あ" the last character would need an eleventh byte and is dropped.
    for (const auto& c : cases) {
        ASSERT_EQ(SetLayerName(0, 12, c.name.c_str(), c.group.c_str()), 1);
        char name[260] = {}, group[11] = {};
        ASSERT_EQ(GetLayerName(0, 12, name, group), 1);
        EXPECT_EQ(std::string(name), c.expectName);
        EXPECT_EQ(std::string(group), c.expectGroup);
    }
    char name[260], group[11];
    // Layer 1024 and layer -1 are refused for both reading and writing.
    EXPECT_EQ(GetLayerName(0, 1024, name, group), 0);
    EXPECT_EQ(SetLayerName(0, 1024, "a", "b"), 0);
    EXPECT_EQ(SetLayerName(0, -1, "a", "b"), 0);
}

TEST_F(DocumentServicesTest, UsedLayersFollowThePageAndLaterEdits) {
    ASSERT_EQ(AddPage(1, 0), 1);
    AddLine(3, 0);
    AddLine(5, 1);
    WORD mask[kLayerMaskWords] = {};
    ASSERT_EQ(CollectUsedLayers(m_view, mask, 0), 1);
    EXPECT_TRUE(TestLayerBit(mask, 3));
    EXPECT_FALSE(TestLayerBit(mask, 5));
    // Another page with the same view, and the same page after an edit.
    WORD mask1[kLayerMaskWords] = {};
    ASSERT_EQ(CollectUsedLayers(m_view, mask1, 1), 1);
    EXPECT_TRUE(TestLayerBit(mask1, 5));
    EXPECT_FALSE(TestLayerBit(mask1, 3));
    AddLine(9, 0);
    WORD mask2[kLayerMaskWords] = {};
    // Layer 9 was added on page 0 after the first call, so it shows that each call scans the
    // drawing afresh.
    ASSERT_EQ(CollectUsedLayers(m_view, mask2, -1), 1);
    EXPECT_TRUE(TestLayerBit(mask2, 9));
}

TEST_F(DocumentServicesTest, DeletePageTakesItsElements) {
    ASSERT_EQ(AddPage(4, 0), 1);
    AddLine(0, 4);
    AddLine(0, 4);
    AddLine(0, 0);
    ASSERT_EQ(MZioGetElmNum(m_db), 3);
    // Page 4 loses its two lines while page 0 keeps its one. A second delete of the removed page
    // fails, and so does deleting page 0.
    EXPECT_EQ(DeletePage(4, 2), 1);
    EXPECT_EQ(MZioChkPage(4, m_db), 0);
    EXPECT_EQ(MZioGetElmNum(m_db), 1);
    EXPECT_EQ(DeletePage(4, 2), 0);
    EXPECT_EQ(DeletePage(0, 2), 0);
}

TEST_F(DocumentServicesTest, PageTransformOfPageZero) {
    // The outputs start at 9, 0 and 9, so page 0's defaults (origin 0, scale 1, tilt 0) must be
    // written by the call itself.
    double origin[3] = {9, 9, 9}, scale = 0, tilt = 9;
    ASSERT_EQ(GetPageTransform(0, origin, &scale, &tilt), 1);
    EXPECT_DOUBLE_EQ(origin[0], 0.0);
    EXPECT_DOUBLE_EQ(origin[2], 0.0);
    EXPECT_DOUBLE_EQ(scale, 1.0);
    EXPECT_DOUBLE_EQ(tilt, 0.0);
    const double set[3] = {10, 20, 0};
    ASSERT_EQ(SetPageTransform(0, set, 2.0, 0.5), 1);
    ASSERT_EQ(GetPageTransform(0, origin, &scale, &tilt), 1);
    EXPECT_DOUBLE_EQ(origin[1], 20.0);
    EXPECT_DOUBLE_EQ(scale, 2.0);
    EXPECT_DOUBLE_EQ(tilt, 0.5);
}

TEST(FrameViewScaleTest, UsableExtentsNeverFallBelowOnePixel) {
    struct {
        int w, h;
        double ex, ey;
        bool buttons;
        double scale;
    } cases[] = {
        {800, 600, 100, 50, false, 7.8},   // min(780/100, 580/50)
        {800, 600, 100, 50, true, 7.4},    // min(740/100, 540/50)
        {800, 600, 0, 50, false, 580.0},   // a zero side: 1 x 1
        {40, 600, 100, 50, true, 0.01},    // narrower than the margin: 1 pixel
        {0, 0, 2, 2, false, 0.5},
    };
    // Without buttons the usable area is 20 pixels smaller in each direction, and with buttons 60
    // smaller. A zero extent counts as 1, which gives 580/1. A view narrower than the margin keeps
    // 1 pixel: 1/100 gives 0.01, and a 0x0 view gives 1/2.
    for (const auto& c : cases) {
        const double s = FrameViewScale(c.w, c.h, c.ex, c.ey, c.buttons);
        EXPECT_NEAR(s, c.scale, 1e-12) << c.w << "x" << c.h;
        EXPECT_GT(s, 0.0);
    }
}

}  // namespace
