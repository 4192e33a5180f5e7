// Loads into the placement database, and the raster road's paper fit.
#include "document/FileRoadFixture.h"

#include <cstring>

#include "cmdhost/CmdExecutor.h"
#include "document/PlacementDb.h"
#include "document/RasterImport.h"
#include "document/SaveDrawing.h"

namespace {

using filetest::FileRoadFixture;

class PlacementTest : public FileRoadFixture {
protected:
    void TearDown() override {
        FreePlacementDb();
        g_placementMark = nullptr;
        FileRoadFixture::TearDown();
    }
};

// Saves a drawing under its own name, keeps Describe of its database as the expected contents, and
// closes the view, so the load below must rebuild the drawing from the file alone.
TEST_F(PlacementTest, LoadsCopyInformationOnlyAfterSuccess) {
    const std::string good = m_dir.File("symbol.tcf");
    HWND view = DrawingWithElements();
    PageInfo* page = MZioGetDbInfoPtr(0, GetViewDb(view));
    ASSERT_NE(page, nullptr);
    CopyTextBounded(page->drawing.drawingName, sizeof page->drawing.drawingName, "記号");
    char buf[MAX_PATH];
    lstrcpynA(buf, good.c_str(), MAX_PATH);
    ASSERT_EQ(SaveDrawingFile(view, buf), 1);
    const std::string expected = Describe(GetViewDb(view));
    CloseView(view);

    DrawingInfo info;
    PageLayerBlock* layers = new PageLayerBlock;
    // Filling info with 0x5A lets the damaged-file case see that a failed load wrote nothing: the
    // first byte of the name must still be 0x5A.
    std::memset(&info, 0x5A, sizeof info);
    EXPECT_EQ(LoadDrawingIntoPlacementDb(m_frame, good.c_str(), &info, layers), 1);
    EXPECT_EQ(g_placementDbLoaded, 1);
    EXPECT_STREQ(info.drawingName, "記号");
    EXPECT_EQ(Describe(&g_placementDb), expected);
    ASSERT_NE(g_placementMark, nullptr);
    EXPECT_EQ(MZioGetMarkNum(static_cast<ElementMark*>(g_placementMark)), 3);

    // A damaged file: nothing copied out, nothing left loaded, no crash.
    const std::string bad = m_dir.File("bad.tcf");
    // The first 100 bytes of the good file serve as the damaged drawing.
    ASSERT_TRUE(testutil::WriteFileBytes(bad, testutil::ReadFileBytes(good).substr(0, 100)));
    std::memset(&info, 0x5A, sizeof info);
    {
        testutil::BoxAnswerer errors(filetest::kErrorCaption);
        // The call still returns 1 when the read fails; only the loaded flag and the untouched
        // info show the failure, while the error box is caught by its caption.
        EXPECT_EQ(LoadDrawingIntoPlacementDb(m_frame, bad.c_str(), &info, layers), 1);
    }
    EXPECT_EQ(g_placementDbLoaded, 0);
    EXPECT_EQ(static_cast<unsigned char>(info.drawingName[0]), 0x5A);

    // A failed first attempt is not read twice into the same database.
    g_cadSystemTestHooks.quietAnswer = IDYES;
    EXPECT_EQ(LoadFileIntoPlacementDb(good.c_str(), 12, m_frame, nullptr, nullptr), 1);
    EXPECT_EQ(MZioGetElmNum(&g_placementDb), 3);
    EXPECT_EQ(LoadFileIntoPlacementDb(good.c_str(), 4, m_frame, nullptr, nullptr), 0);

    // A type without a loader is named and leaves nothing loaded.
    {
        testutil::BoxAnswerer errors(filetest::kErrorCaption);
        // The PDF path is never written; its type alone makes the load stop with exactly one error
        // text.
        EXPECT_EQ(LoadDrawingIntoPlacementDb(m_frame, m_dir.File("x.PDF").c_str(), &info, layers), 1);
        // Waits before the captured box texts are read.
        Sleep(100);
        ASSERT_EQ(errors.Texts().size(), 1u);
        EXPECT_EQ(errors.Texts()[0], "図面ファイルが識別できません");
    }
    EXPECT_EQ(g_placementDbLoaded, 0);
    delete layers;
}

// Each case gives a raster's width and height and the paper table row it must choose;
// InitPaperSizeTable fills that table first. Swapping 900 x 500 to 500 x 900 moves the choice from
// row 1 to row 8.
TEST(RasterFit, PaperRowByRasterSize) {
    InitPaperSizeTable();
    struct {
        double w, h;
        int row;
    } cases[] = {{900, 500, 1},   {2000, 1500, 0}, {100, 50, 6},  {1189, 841, 0},
                 {500, 900, 8},   {50, 100, 13},   {300, 200, 4}};
    for (const auto& c : cases) EXPECT_EQ(ChooseRasterPaperRow(c.w, c.h), c.row) << c.w << "x" << c.h;
}

// Worked numbers: 2480 pixels at 300 per inch (unit 2) is 2480 / 300 * 25.4 = 209.973 mm; 1000 at
// 100 per centimetre (unit 3) is 10 cm = 100 mm; unit 1 divides only, 1000 / 4 = 250. A zero
// resolution gives 0 instead of a division by zero.
TEST(RasterFit, PhysicalSizeIsExactAndSafeWithoutResolution) {
    EXPECT_NEAR(RasterPhysicalSize(2480, 300, 1, 2), 209.973, 0.001);
    EXPECT_EQ(RasterPhysicalSize(2480, 0, 1, 2), 0.0);
    EXPECT_NEAR(RasterPhysicalSize(1000, 100, 1, 3), 100.0, 1e-9);
    EXPECT_NEAR(RasterPhysicalSize(1000, 4, 1, 1), 250.0, 1e-9);
}

// A bare four-byte TIFF header with nothing after it: the import returns 0, no view is added, and
// no view is bound to the drawing name scan.tcf.
TEST_F(PlacementTest, TiffTheRasterModuleRefusesLeavesNoWindow) {
    const std::string tif = m_dir.File("scan.TIF");
    ASSERT_TRUE(testutil::WriteFileBytes(tif, "II*\0"));
    const std::string dwg = m_dir.File("scan.tcf");
    const int views = CountViews();
    testutil::BoxAnswerer report("TIFF");
    EXPECT_EQ(ImportTiffDrawing(m_frame, tif.c_str()), 0);
    Pump();
    EXPECT_EQ(CountViews(), views);
    EXPECT_EQ(ViewsBoundTo(dwg), 0);
}

}  // namespace
