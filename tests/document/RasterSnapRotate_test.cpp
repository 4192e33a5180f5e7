// A scanned drawing from start to end: a coarse TIFF opened through the raster
// module, its L-shaped line snapped to, the image turned by the rotate command
// (the view's raster element turns with it), a raster element deleted; and the
// rendering of the image into 1-bit targets.
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "document/RasterModuleFixture.h"

#include "cmdhost/CadAppCmd.h"
#include "cmdhost/HostInterface.h"
#include "cmdhost/RasterRequest.h"
#include "core/CadSystem.h"
#include "document/AttachServices.h"
#include "document/CadDatabase.h"
#include "document/CadDbRaster.h"
#include "document/DrawingFileDialogIds.h"
#include "document/RasterHeader.h"
#include "document/RasterImport.h"
#include "document/RasterSnap.h"
#include "document/TiffFixture.h"
#include "view/ViewInput.h"
#include "view/ViewList.h"

namespace {

using filetest::FileRoadFixture;
using tifftest::Picture;
using tifftest::WriteTiff;

constexpr uint32_t kW = 40, kH = 30;

// 40 x 30 pixels at 4 per inch: an L near the top-left corner (its free ends
// at (3, 3) and (10, 10)) and a short line on the left edge at the bottom.
Picture ScanPicture() {
    Picture p;
    p.width = kW;
    p.height = kH;
    p.xres = p.yres = 4;
    for (uint32_t r = 3; r <= 10; ++r) p.black.push_back({3, r});
    for (uint32_t c = 3; c <= 10; ++c) p.black.push_back({c, 10});
    for (uint32_t r = 22; r < kH; ++r) p.black.push_back({0, r});
    return p;
}

bool BitAt(const void* bits, uint32_t w, uint32_t c, uint32_t r) {
    return (static_cast<const uint8_t*>(bits)[(w + 15) / 16 * 2 * r + c / 8] & (0x80 >> (c % 8))) != 0;
}

std::function<void(HWND)> g_onDialog;
void CALLBACK DialogTimer(HWND, UINT, UINT_PTR id, DWORD) {
    for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w; w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
        if (GetWindowThreadProcessId(w, nullptr) != GetCurrentThreadId() || !IsWindowVisible(w)) continue;
        KillTimer(nullptr, id);
        if (g_onDialog) g_onDialog(w);
        return;
    }
}

class ScannedDrawingTest : public filetest::RasterModuleFixture {
protected:
    void TearDown() override {
        g_onDialog = nullptr;
        RasterModuleFixture::TearDown();
    }

    // Opens the scan; its view.
    HWND OpenScan() {
        const std::string path = m_dir.File("scan.tif");
        if (!testutil::WriteFileBytes(path, WriteTiff(ScanPicture()))) return nullptr;
        if (ImportTiffDrawing(m_frame, path.c_str()) != 1) return nullptr;
        Pump();
        return GetActiveView();
    }
    static ElementRecord* RasterElement(DrawingDb* db, ElementRecord& rec) {
        for (ElementRecord* e = MZioReadElement(nullptr, 0, &rec, db); e; e = MZioReadElement(e, 1, &rec, db))
            if (rec.type == ELT_RASTER) return e;
        return nullptr;
    }
    // The drawing point of a pixel's centre of the (unturned) raster element.
    static void PixelCentre(const ElementRecord& rec, double c, double r, double& x, double& y) {
        const RasterBody& b = rec.raster;
        x = b.x + b.width * ((c + 0.5) / b.pixelWidth - 0.5);
        y = b.y + b.height * (0.5 - (r + 0.5) / b.pixelHeight);
    }
    // The pointer put on a drawing point of the view, then the raster snap.
    static int SnapAt(HWND view, double x, double y, double out[3]) {
        PDBINFO* r = GetViewInfo(view);
        RECT rc;
        GetClientRect(view, &rc);
        int px = 0, py = 0;
        DrawingToPixel(CurrentViewSlot(r), rc.right, rc.bottom, x, y, &px, &py);
        g_lastMousePt.x = short(px);
        g_lastMousePt.y = short(py);
        const double p[3] = {x, y, 0};
        return SnapToRasterPoint(view, p, out);
    }
    void Rotate(HWND view, int button) {
        g_onDialog = [button](HWND box) {
            char title[64] = {};
            GetWindowTextA(box, title, sizeof title);
            EXPECT_STREQ(title, "ラスターの回転");
            PostMessageA(box, WM_COMMAND, button, 0);
        };
        SetTimer(nullptr, 0, 50, DialogTimer);
        EXPECT_EQ(RotateRasterImage(view, 0, 0), 1);
        Pump();
    }
};

TEST_F(ScannedDrawingTest, SnapFindsTheEndsOfTheScannedLineBeforeAndAfterATurn) {
    HWND view = OpenScan();
    ASSERT_NE(view, nullptr);
    DrawingDb* db = GetViewDb(view);
    ElementRecord rec = {};
    ASSERT_NE(RasterElement(db, rec), nullptr);
    const double pw = rec.raster.width / kW;   // a pixel in drawing units

    // Near the L's top end (a pixel off) the snap lands on that end.
    double x, y, out[3] = {};
    PixelCentre(rec, 4, 2, x, y);
    ASSERT_EQ(SnapAt(view, x, y, out), 1);
    double ex, ey;
    PixelCentre(rec, 3, 3, ex, ey);
    EXPECT_NEAR(out[0], ex, pw);
    EXPECT_NEAR(out[1], ey, pw);
    // The line touching the image's left edge: pixels beyond the edge count as white.
    PixelCentre(rec, 1, kH - 1, x, y);
    ASSERT_EQ(SnapAt(view, x, y, out), 1);
    PixelCentre(rec, 0, kH - 1, ex, ey);
    EXPECT_NEAR(out[0], ex, pw);
    EXPECT_NEAR(out[1], ey, pw);
    // Far from every black pixel, and outside the image: nothing.
    PixelCentre(rec, 30, 5, x, y);
    EXPECT_EQ(SnapAt(view, x, y, out), 0);
    EXPECT_EQ(SnapAt(view, rec.raster.x + rec.raster.width, rec.raster.y, out), 0);

    // Turned right: the image, the element and its sizes turn; the drawing is changed.
    PDBINFO* r = GetViewInfo(view);
    r->modified = 0;
    const double width = rec.raster.width, height = rec.raster.height;
    Rotate(view, IDC_ROTATE_RIGHT);
    EXPECT_EQ(r->modified, 1);
    ASSERT_EQ(db->raster->width, kH);
    ASSERT_EQ(db->raster->height, kW);
    ASSERT_NE(RasterElement(db, rec), nullptr);
    EXPECT_EQ(rec.raster.pixelWidth, int(kH));
    EXPECT_EQ(rec.raster.pixelHeight, int(kW));
    EXPECT_DOUBLE_EQ(rec.raster.width, height);
    EXPECT_DOUBLE_EQ(rec.raster.height, width);
    // Pixel (c, r) went to (H - 1 - r, c).
    EXPECT_TRUE(BitAt(rec.raster.pixels, kH, kH - 1 - 3, 3));
    EXPECT_TRUE(BitAt(rec.raster.pixels, kH, kH - 1 - 10, 10));
    EXPECT_FALSE(BitAt(rec.raster.pixels, kH, 3, 3));
    // The snap follows the turned element.
    PixelCentre(rec, kH - 1 - 3, 2, x, y);
    ASSERT_EQ(SnapAt(view, x, y, out), 1);
    PixelCentre(rec, kH - 1 - 3, 3, ex, ey);
    EXPECT_NEAR(out[0], ex, pw);
    EXPECT_NEAR(out[1], ey, pw);

    // Cancel turns nothing; left turns back.
    Rotate(view, IDCANCEL);
    EXPECT_EQ(db->raster->width, kH);
    Rotate(view, IDC_ROTATE_LEFT);
    ASSERT_NE(RasterElement(db, rec), nullptr);
    EXPECT_EQ(rec.raster.pixelWidth, int(kW));
    EXPECT_TRUE(BitAt(rec.raster.pixels, kW, 3, 3));
}

TEST_F(ScannedDrawingTest, DeletingOneRasterElementChangesTheDrawing) {
    HWND view = OpenScan();
    ASSERT_NE(view, nullptr);
    ElementRecord rec = {};
    ElementRecord* e = RasterElement(GetViewDb(view), rec);
    ASSERT_NE(e, nullptr);
    GetViewInfo(view)->modified = 0;
    RasterRequest del = {};
    del.type = RASTER_DELETE;
    del.data = e;
    EXPECT_EQ(HandleRasterRequest(nullptr, 0, reinterpret_cast<LPARAM>(&del)), 1);
    EXPECT_EQ(GetViewInfo(view)->modified, 1);
    EXPECT_EQ(RasterElement(GetViewDb(view), rec), nullptr);
}

// ---- Rendering into 1-bit targets.

struct Image {
    uint32_t w, h;
    std::vector<uint8_t> bits;
    Image(uint32_t w_, uint32_t h_) : w(w_), h(h_), bits((w_ + 15) / 16 * 2 * h_) {}
    void Set(uint32_t c, uint32_t r) { bits[(w + 15) / 16 * 2 * r + c / 8] |= uint8_t(0x80 >> (c % 8)); }
};

RasterRenderBlock Block(const Image& img, int w, int h, double scale, double angle, void* buffer) {
    RasterRenderBlock b = {};
    b.bits = img.bits.data();
    b.width = int32_t(img.w);
    b.height = int32_t(img.h);
    b.left = 10;
    b.top = 10;
    b.right = 10 + w;
    b.bottom = 10 - h;   // extents count, not their order
    b.scale = scale;
    b.sine = std::sin(angle);
    b.cosine = std::cos(angle);
    b.centreX = img.w / 2.0;
    b.centreY = img.h / 2.0;
    b.buffer = buffer;
    return b;
}

bool TargetBit(const std::vector<uint8_t>& t, size_t stride, int c, int r) {
    return (t[stride * size_t(r) + size_t(c / 8)] & (0x80 >> (c % 8))) != 0;
}

class RasterRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_hooks = g_cadSystemTestHooks;
        g_cadSystemTestHooks.quietMessageBoxes = true;
        ASSERT_EQ(AllocRasterWorkBuffers(), 1);
    }
    void TearDown() override {
        FreeRasterWorkBuffers();
        g_cadSystemTestHooks = m_hooks;
    }
    CadSystemTestHooks m_hooks;
};

TEST_F(RasterRenderTest, ThinLinesSurviveReductionAndTurn) {
    // One-pixel lines: row 20 across, column 41 down, in a 64 x 64 image.
    Image img(64, 64);
    for (uint32_t i = 0; i < 64; ++i) {
        img.Set(i, 20);
        img.Set(41, i);
    }
    const size_t stride = 8 / 8 + 1;
    std::vector<uint8_t> target(stride * 9, 0xAA);
    RasterRenderBlock b = Block(img, 8, 8, 1.0 / 8, 0, target.data());
    EXPECT_EQ(RenderRasterBitmap(b), nullptr) << "a caller's buffer gives no bitmap";
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(TargetBit(target, stride, i, 2)) << "row 20 / 8, column " << i;
        EXPECT_TRUE(TargetBit(target, stride, 5, i)) << "column 41 / 8, row " << i;
        EXPECT_FALSE(TargetBit(target, stride, 1, i == 2 ? 0 : i)) << i;
    }
    // A quarter turn (counter-clockwise on screen): the row becomes a column.
    std::fill(target.begin(), target.end(), 0);
    b = Block(img, 8, 8, 1.0 / 8, M_PI / 2, target.data());
    RenderRasterBitmap(b);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(TargetBit(target, stride, 2, i)) << "row 20 turned into column 2, row " << i;
        EXPECT_TRUE(TargetBit(target, stride, i, 7 - 5)) << "column 41 turned into row 2, column " << i;
    }

    // Into the work bitmap: a monochrome bitmap of the target's size; on a light
    // background black pixels are the 0 bits.
    const int saved = g_sysParam.bBkColor;
    g_sysParam.bBkColor = 1;
    b = Block(img, 16, 16, 1.0 / 4, 0, nullptr);
    HBITMAP bmp = RenderRasterBitmap(b);
    ASSERT_NE(bmp, nullptr);
    BITMAP info = {};
    GetObjectA(bmp, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 16);
    EXPECT_EQ(info.bmHeight, 16);
    EXPECT_EQ(info.bmBitsPixel, 1);
    std::vector<uint8_t> rows(2 * 16);
    ASSERT_EQ(GetBitmapBits(bmp, LONG(rows.size()), rows.data()), LONG(rows.size()));
    EXPECT_FALSE(TargetBit(rows, 2, 0, 5)) << "row 20 / 4 is black";
    EXPECT_TRUE(TargetBit(rows, 2, 0, 4));
    DeleteObject(bmp);
    g_sysParam.bBkColor = saved;
}

TEST_F(RasterRenderTest, TargetsBeyondTheBoundsGiveNothing) {
    Image img(16, 16);
    img.Set(3, 3);
    const int cx = g_rasterWorkSize.cx, cy = g_rasterWorkSize.cy;
    // Without a buffer: the work bitmap's size.
    RasterRenderBlock b = Block(img, cx + 1, 10, 1.0, 0, nullptr);
    EXPECT_EQ(RenderRasterBitmap(b), nullptr);
    b = Block(img, 10, cy + 1, 1.0, 0, nullptr);
    EXPECT_EQ(RenderRasterBitmap(b), nullptr);
    b = Block(img, 0, 10, 1.0, 0, nullptr);
    EXPECT_EQ(RenderRasterBitmap(b), nullptr);
    // With one: up to 50 times the work size; beyond, message 7456 and nothing written.
    uint8_t guard = 0x5A;
    b = Block(img, 50 * cx + 1, 1, 1.0, 0, &guard);
    EXPECT_EQ(RenderRasterBitmap(b), nullptr);
    EXPECT_EQ(guard, 0x5A);

    // Through the host message: records a module got wrong are refused.
    RasterRequest r = {};
    r.type = RASTER_RENDER;
    EXPECT_EQ(HandleRasterRequest(nullptr, 0, reinterpret_cast<LPARAM>(&r)), 0) << "no block";
    RasterRenderBlock bad = Block(img, 8, 8, 1.0, 0, nullptr);
    bad.bits = reinterpret_cast<void*>(0x10);
    r.data = &bad;
    EXPECT_EQ(HandleRasterRequest(nullptr, 0, reinterpret_cast<LPARAM>(&r)), 0) << "unreadable image";
    bad = Block(img, 8, 8, 1.0, 0, reinterpret_cast<void*>(0x10));
    EXPECT_EQ(HandleRasterRequest(nullptr, 0, reinterpret_cast<LPARAM>(&r)), 0) << "unwritable buffer";
    RasterRenderBlock good = Block(img, 8, 8, 1.0, 0, nullptr);
    r.data = &good;
    HBITMAP bmp = reinterpret_cast<HBITMAP>(HandleRasterRequest(nullptr, 0, reinterpret_cast<LPARAM>(&r)));
    EXPECT_NE(bmp, nullptr);
    if (bmp) DeleteObject(bmp);
}

}  // namespace
