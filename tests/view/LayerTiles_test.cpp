/*
 * Tests the tile panes that a drawing view can show instead of its picture. In mode 1 there is one
 * tile per page row, and in mode 2 one tile per layer of the page in tilePage. The fixture opens
 * and activates one MDI drawing window and keeps its view record and database. Its helpers append
 * line elements and walk the pane windows. Tests build the page table, then set tilesMode and
 * tilePage directly or go through ToggleLayerTiles. They check captions, per-page layer masks,
 * scrolling, and the mouse messages that a tile hands on to the view and the waiting command.
 */
#include "view/ViewFixture.h"

#include <cstring>

#include "cmdhost/HostInterface.h"
#include "document/DocumentServices.h"
#include "engine/EngineDb.h"
#include "view/LayerTiles.h"
#include "view/ViewInput.h"

namespace {

class LayerTilesTest : public viewtest::MdiFixture {
protected:
    void SetUp() override {
        MdiFixture::SetUp();
        m_view = NewWindow();
        ASSERT_NE(m_view, nullptr);
        // The view's parent is its MDI child frame, so activating that frame makes this view the
        // active drawing.
        SendMessageA(m_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetParent(m_view)), 0);
        m_r = GetViewInfo(m_view);
        m_db = m_r->pDb;
    }

    // The line runs from the origin to x = 1 with colour 1, so it is a real element on the given
    // layer and page; a null result from the append fails the test at once.
    void AddLine(int layer, int page) {
        ElementRecord r = {};
        r.type = ELT_LINE;
        r.layer = static_cast<int16_t>(layer);
        r.page = page;
        r.style.color = 1;
        r.line.x2 = 1.0;
        ASSERT_NE(MZioAppendElement(&r, m_db), nullptr);
    }

    // The loop walks from the first pane to the next until null, so the count is 0 while tiles are
    // off.
    int TileCount() {
        int n = 0;
        for (HWND t = GetFirstPaneWindow(m_view); t; t = GetNextPaneWindow(t)) ++n;
        return n;
    }

    // The result is null when fewer than index + 1 panes exist.
    HWND Tile(int index) {
        HWND t = GetFirstPaneWindow(m_view);
        for (int i = 0; t && i < index; ++i) t = GetNextPaneWindow(t);
        return t;
    }

    HWND m_view = nullptr;
    PDBINFO* m_r = nullptr;
    DrawingDb* m_db = nullptr;
};

TEST_F(LayerTilesTest, PagesAreRowsInAscendingOrder) {
    // AddPage returns 1 on success; page 0 already exists, so two additions give three rows, and
    // page 5 is added before page 1 to show that rows are sorted.
    ASSERT_EQ(AddPage(5, 0), 1);
    ASSERT_EQ(AddPage(1, 0), 1);
    EXPECT_EQ(CountPages(m_r), 3);
    ASSERT_EQ(BuildTilePageTable(m_r), 3);
    EXPECT_EQ(g_tileTable[0].page, 0);
    EXPECT_EQ(g_tileTable[1].page, 1);
    EXPECT_EQ(g_tileTable[2].page, 5);
    EXPECT_STREQ(g_tileTable[2].pageText, "5");
    // In page mode, items 0 to 2 are the rows; item 3 has no tile, and GetTilePage gives 0 for an
    // item past the end.
    m_r->tilesMode = 1;
    EXPECT_EQ(TileExists(m_r, 2), 1);
    EXPECT_EQ(TileExists(m_r, 3), 0);
    EXPECT_EQ(GetTilePage(m_r, 2), 5);
    EXPECT_EQ(GetTilePage(m_r, 4), 0);
    m_r->tilesMode = 0;
}

TEST_F(LayerTilesTest, LayerTilesOfOnePage) {
    ASSERT_EQ(AddPage(5, 0), 1);
    // Layers 700 and 2 are on page 5, while layer 9 is on page 0 and must not appear among page
    // 5's tiles.
    AddLine(700, 5);
    AddLine(2, 5);
    AddLine(9, 0);
    ASSERT_EQ(SetLayerName(5, 40, "名前だけ", ""), 1);  // a named layer is a tile too
    BuildTilePageTable(m_r);
    m_r->tilesMode = 2;
    m_r->tilePage = 5;
    struct {
        int item, layer;
        const char* japanese;
        const char* english;
    } cases[] = {{0, 2, "ﾚｲﾔ 3", "Layer 3"}, {1, 40, "名前だけ", "名前だけ"}, {2, 700, "ﾚｲﾔ 701", "Layer 701"}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetTileLayer(m_r, c.item), c.layer);
        char caption[257];
        // LANGUAGE 0 selects the Japanese caption, and 1 selects the English one.
        g_sysParam.LANGUAGE = 0;
        GetTileCaption(m_r, c.item, 0, caption);
        EXPECT_STREQ(caption, c.japanese);
        g_sysParam.LANGUAGE = 1;
        GetTileCaption(m_r, c.item, 0, caption);
        EXPECT_STREQ(caption, c.english);
    }
    EXPECT_EQ(GetTileLayer(m_r, 3), -1);
    EXPECT_EQ(TileExists(m_r, 2), 1);
    EXPECT_EQ(TileExists(m_r, 3), 0);
    // The row index is used here, not the page number: rows are pages 0 and 5, in that order.
    EXPECT_EQ(CountTileLayers(m_r, 1), 3);  // row 1 is page 5
    m_r->tilePage = 77;  // no row: nothing to show
    EXPECT_EQ(GetTileLayer(m_r, 0), -1);
    EXPECT_EQ(TileExists(m_r, 0), 0);
    m_r->tilesMode = 0;
}

TEST_F(LayerTilesTest, ElementsOutsideTheMaskRangesAreSkipped) {
    // Layers 1023 and 3 on page 0 lie inside the mask range.
    AddLine(1023, 0);
    AddLine(3, 0);
    // Layers and pages the masks do not cover.
    ElementRecord* bad[3] = {};
    for (int i = 0; i < 3; ++i) {
        ElementRecord r = {};
        r.type = ELT_LINE;
        r.style.color = 1;
        bad[i] = MZioAppendElement(&r, m_db);
        ASSERT_NE(bad[i], nullptr);
    }
    // The append returned pointers to the stored records, so these edits put out-of-range values
    // into the database itself.
    bad[0]->layer = 1024;
    bad[1]->layer = -3;
    bad[2]->page = 300;
    // Each row is one page's layer bitmask; the extra row after the kTileRows rows is a guard.
    static WORD masks[kTileRows + 1][kLayerMaskWords];
    memset(masks, 0, sizeof masks);
    memset(masks[kTileRows], 0xA5, sizeof masks[kTileRows]);  // guard row after the 257 masks
    ASSERT_EQ(CollectUsedLayersAllPages(m_view, masks), 1);
    EXPECT_TRUE(TestLayerBit(masks[0], 1023));
    EXPECT_TRUE(TestLayerBit(masks[0], 3));
    // An unchanged guard row shows that page 300 wrote nothing past the last mask row.
    for (int w = 0; w < kLayerMaskWords; ++w) EXPECT_EQ(masks[kTileRows][w], 0xA5A5);
    int bits = 0;
    for (int p = 0; p < kTileRows; ++p)
        for (int k = 0; k < kLayerCount; ++k) bits += TestLayerBit(masks[p], k);
    // Only the two in-range lines set bits; the three bad records set none.
    EXPECT_EQ(bits, 2);
    // A second call sees later edits.
    AddLine(11, 0);
    ASSERT_EQ(CollectUsedLayersAllPages(m_view, masks), 1);
    EXPECT_TRUE(TestLayerBit(masks[0], 11));
}

TEST_F(LayerTilesTest, SwitchingTilesOnAndOff) {
    // Page 0 plus pages 1 to 20 make 21 page rows.
    for (int i = 1; i <= 20; ++i) ASSERT_EQ(AddPage(i, 0), 1);
    ASSERT_EQ(ToggleLayerTiles(m_view), 1);
    EXPECT_EQ(m_r->tilesMode, 1);
    // Only nine tiles exist at once; scrolling moves through the rows nine at a time.
    EXPECT_EQ(TileCount(), 9);
    int lo = 0, hi = 0;
    GetScrollRange(m_view, SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 3);  // 21 pages: three scroll pages of nine
    EXPECT_EQ(GetScrollPos(m_view, SB_VERT), 1);
    auto* frame = static_cast<CCadwinFrame*>(CMsgWindow::FromHandle(GetParent(m_view)));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->EdgeButtonsEnabled(), 0);
    // Each tile keeps its own item index in its window data at kTileIndexOffset.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(GetWindowLongPtrA(Tile(i), kTileIndexOffset), i);
    UpdateWindow(m_view);
    // A right click on a page tile shows that page's layers.
    AddLine(4, 2);
    // The table is rebuilt after the new line so that page 2's row knows about layer 4.
    BuildTilePageTable(m_r);
    // Tile 2 is row 2, which is page 2.
    SendMessageA(Tile(2), WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(m_r->tilesMode, 2);
    EXPECT_EQ(m_r->tilePage, 2);
    EXPECT_EQ(g_layerTilePick.page, 2);
    // A left click on a layer tile hands the layer to the waiting command.
    g_cmdEvent.event = 0;
    SendMessageA(Tile(0), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(g_cmdEvent.event, PEV_LAYER_PICK);
    EXPECT_EQ(g_layerTilePick.layer, 4);
    g_cmdEvent.event = 0;
    // A right click on a layer tile goes back to page tiles.
    SendMessageA(Tile(0), WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(m_r->tilesMode, 1);
    // The mouse point is the view pixel of the same drawing point.
    SendMessageA(Tile(4), WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
    EXPECT_EQ(g_lastMousePt.x, 60);
    EXPECT_EQ(g_lastMousePt.y, 30);
    ASSERT_EQ(ToggleLayerTiles(m_view), 1);
    EXPECT_EQ(m_r->tilesMode, 0);
    EXPECT_EQ(TileCount(), 0);
    EXPECT_EQ(frame->EdgeButtonsEnabled(), 1);
    // A null view is refused with 0.
    EXPECT_EQ(ToggleLayerTiles(nullptr), 0);
}

}  // namespace
