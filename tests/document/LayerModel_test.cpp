// The layer table model: building from a drawing, the range-checked accessors, writing back,
// snapshots, and the choice of the input layer after an open.
#include "view/ViewFixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/MainWindows.h"
#include "document/DocumentServices.h"
#include "document/LayerModel.h"
#include "document/LayerPageList.h"
#include "engine/EngineDb.h"

namespace {

class LayerModelTest : public viewtest::DrawingFixture {
protected:
    // The model is freed before the base teardown closes the windows it was built from.
    void TearDown() override {
        FreeLayerModel(&m_model);
        MdiFixture::TearDown();
    }

    int CountOn(int page, int layer) {
        int n = 0;
        // Walks every element with no copy buffer and reads page and layer straight from the
        // returned record.
        for (ElementRecord* e = MZioReadElement(nullptr, 0, nullptr, m_db); e; e = MZioReadElement(e, 1, nullptr, m_db))
            if (e->layer == layer && e->page == page) ++n;
        return n;
    }
    std::string LayerName(int page, int layer) {
        char name[kLayerNameSize] = {};
        MZioGetLayerName(page, layer, 1, name, m_db);
        return name;
    }

    LayerModel m_model = {};
};

TEST_F(LayerModelTest, NewDrawingGivesOneRowOneUnnamedGroupAndLayerOne) {
    // A new drawing has only page 0 with layer 0, so the model has one row, one group with an
    // empty name and one layer. The build also names layer 0 in the drawing, as the last check
    // shows.
    BuildLayerModel(&m_model);
    ASSERT_EQ(m_model.rowCount, 1);
    const LayerPageRec& row = m_model.rows[0];
    ASSERT_EQ(row.groupCount, 1);
    EXPECT_STREQ(row.groups[0].name, "");
    ASSERT_EQ(row.groups[0].layerCount, 1);
    EXPECT_EQ(row.groups[0].layers[0].layer, 0);
    EXPECT_STREQ(row.groups[0].layers[0].name, "レイヤ 1");
    EXPECT_EQ(m_model.inputNode, row.groups[0].layers[0].nodeId);
    EXPECT_EQ(LayerName(0, 0), "レイヤ 1");
    // Node ids in build order: the row, its group, the group's layer.
    EXPECT_EQ(row.nodeId, 0);
    EXPECT_EQ(row.groups[0].nodeId, 1);
    EXPECT_EQ(row.groups[0].layers[0].nodeId, 2);
    EXPECT_EQ(m_model.nodeCount, 3);
}

TEST_F(LayerModelTest, GroupsByExactNameAndUsedLayersGetDefaultNames) {
    Name(0, 2, "Walls", "A");
    Name(0, 5, "Doors", "A");
    // Group names are compared exactly, so "A" and "a" make two groups. Groups come in the order
    // of their first layer, and the empty-named group collects layer 9, which is used but unnamed.
    Name(0, 7, "Ducts", "a");
    AddLine(9, 0);
    BuildLayerModel(&m_model);
    const LayerPageRec& row = m_model.rows[0];
    ASSERT_EQ(row.groupCount, 3);
    struct { const char* group; std::vector<int> layers; } expected[] = {{"A", {2, 5}}, {"a", {7}}, {"", {9}}};
    for (int g = 0; g < 3; ++g) {
        EXPECT_STREQ(row.groups[g].name, expected[g].group);
        ASSERT_EQ(row.groups[g].layerCount, static_cast<int>(expected[g].layers.size()));
        EXPECT_EQ(row.groups[g].firstLayer, expected[g].layers[0]);
        for (int l = 0; l < row.groups[g].layerCount; ++l)
            EXPECT_EQ(row.groups[g].layers[l].layer, expected[g].layers[l]);
    }
    // Default names count from 1, so layer 9 is shown with 10.
    EXPECT_STREQ(row.groups[2].layers[0].name, "レイヤ 10");
    // used comes from elements, not from a name: layer 2 is named but holds nothing.
    EXPECT_EQ(row.groups[2].layers[0].used, 1);
    EXPECT_EQ(row.groups[0].layers[0].used, 0);
}

TEST_F(LayerModelTest, AccessorsFallBackWithTheirMessageAndStopOnEmptyLevels) {
    Name(0, 3, "Walls");
    BuildLayerModel(&m_model);
    CLayerPageList list;
    list.m_model = &m_model;
    list.m_owner = m_view;
    // Answers the boxes with this caption and records their texts for the check at the end.
    testutil::BoxAnswerer boxes("異常");
    EXPECT_EQ(list.GetPage(0), &m_model.rows[0]);
    EXPECT_EQ(list.m_error, 0);
    // Page 4 is past the only row, so row 0 is returned, m_error becomes 1 and a page message is
    // shown.
    EXPECT_EQ(list.GetPage(4), &m_model.rows[0]);
    EXPECT_EQ(list.m_error, 1);
    // Group 7 does not exist, so group 0 of the row is returned and m_error is 2.
    EXPECT_EQ(list.GetGroup(0, 7), &m_model.rows[0].groups[0]);
    EXPECT_EQ(list.m_error, 2);
    // A position equal to layerCount is one past the end, which gives layer 0 and m_error 3.
    EXPECT_EQ(list.GetLayer(0, 0, m_model.rows[0].groups[0].layerCount), &m_model.rows[0].groups[0].layers[0]);
    EXPECT_EQ(list.m_error, 3);
    // A bad page takes the page fallback, after which group 0 and layer 0 fit. m_error therefore
    // ends at 1, with only a page message.
    EXPECT_EQ(list.GetLayer(-1, 0, 0), &m_model.rows[0].groups[0].layers[0]);
    EXPECT_EQ(list.m_error, 1);

    // A model whose group has no layers: the fallback level is empty, so null.
    LayerModel empty = {};
    // Building from a null table leaves one row holding one group with no layers.
    BuildLayerModelFromTable(&empty, nullptr);
    list.m_model = &empty;
    ASSERT_EQ(empty.rows[0].groupCount, 1);
    // Even the fallback layer is missing here, so the result is null after a layer message.
    EXPECT_EQ(list.GetLayer(0, 0, 0), nullptr);
    LayerModel none = {};
    list.m_model = &none;
    // With no rows even the fallback page is missing. GetGroup stops at the page level, so both
    // calls give page messages.
    EXPECT_EQ(list.GetPage(0), nullptr);
    EXPECT_EQ(list.GetGroup(0, 0), nullptr);
    FreeLayerModel(&empty);

    const std::vector<std::string> texts = boxes.Texts();
    // Seven boxes in call order: the four fallbacks, then the empty model's layer, then the two
    // page misses of the model with no rows.
    const std::vector<std::string> expected = {
        "レイヤ情報に問題が発生しました。(ページ)", "レイヤ情報に問題が発生しました。(グループ)",
        "レイヤ情報に問題が発生しました。(レイヤ)", "レイヤ情報に問題が発生しました。(ページ)",
        "レイヤ情報に問題が発生しました。(レイヤ)", "レイヤ情報に問題が発生しました。(ページ)",
        "レイヤ情報に問題が発生しました。(ページ)"};
    EXPECT_EQ(texts, expected);
}

TEST_F(LayerModelTest, ApplyDeletesElementsOfARemovedNamedLayerOnThatPageOnly) {
    ASSERT_EQ(AddPage(3, 0), 1);
    for (int page : {0, 3}) {
        Name(page, 4, "Pipes", "P");
        Name(page, 6, "Text");
        AddLine(4, page);
        AddLine(4, page);
        AddLine(6, page);
    }
    BuildLayerModel(&m_model);
    ASSERT_EQ(m_model.rowCount, 2);
    LayerPageRec& row3 = m_model.rows[1];
    ASSERT_EQ(row3.page, 3);
    ASSERT_EQ(row3.groupCount, 2);
    ASSERT_STREQ(row3.groups[0].name, "P");
    // Emptying the group removes layer 4 from page 3 in the model; the row of page 0 is untouched.
    row3.groups[0].layerCount = 0;   // layer 4 removed from page 3
    row3.groups[1].layers[0].displayed = 0;
    // Writing back deletes the removed layer's elements and clears its name and group on page 3
    // only. It also stores layer 6's cleared display flag while keeping its element.
    EXPECT_EQ(ApplyLayerModel(&m_model), 1);
    EXPECT_EQ(CountOn(3, 4), 0);
    EXPECT_EQ(CountOn(0, 4), 2);
    EXPECT_EQ(CountOn(3, 6), 1);
    EXPECT_EQ(LayerName(3, 4), "");
    EXPECT_EQ(LayerName(0, 4), "Pipes");
    const PageLayerBlock& lb = MZioGetDbInfoPtr(3, m_db)->layers;
    EXPECT_FALSE(TestLayerBit(lb.displayMask, 6));
    // Removing a layer leaves its display bit set.
    EXPECT_TRUE(TestLayerBit(lb.displayMask, 4));
    EXPECT_STREQ(lb.groupNames[4], "");

    LayerModel none = {};
    // A model with no rows writes nothing and reports 0.
    EXPECT_EQ(ApplyLayerModel(&none), 0);
}

TEST_F(LayerModelTest, InputRowFallsBackToTheCurrentPage) {
    ASSERT_EQ(AddPage(1, 0), 1);
    ASSERT_EQ(AddPage(2, 0), 1);
    Name(2, 8, "Duct");
    MZioGetDbInfoPtr(2, m_db)->layers.inputLayer = 30;   // neither named nor used
    m_db->pageState.currentPage = 2;
    BuildLayerModel(&m_model);
    // Layer 30 is in no group, so no layer node matches and inputNode stays 0, the node of the
    // first row. FindInputLayerRow then falls back to the current page.
    EXPECT_EQ(m_model.inputNode, 0);
    EXPECT_EQ(m_model.rows[FindInputLayerRow(&m_model)].page, 2);
    MZioGetDbInfoPtr(2, m_db)->layers.inputLayer = 8;
    BuildLayerModel(&m_model);
    // Layer 8 is named, so its node is found and its row is the row of page 2.
    EXPECT_NE(m_model.inputNode, 0);
    EXPECT_EQ(m_model.rows[FindInputLayerRow(&m_model)].page, 2);
}

TEST_F(LayerModelTest, InitialLayerAfterOpen) {
    // In each case the expected layer is the lowest one that is named or holds elements. With 5
    // named and 3 and 7 used it is 3, with only 9 named it is 9, and with neither it is 0.
    struct Case {
        std::vector<int> named;   // named layers of page 0
        std::vector<int> used;    // layers holding elements
        int expected;
    } cases[] = {
        {{1}, {3, 7}, 1}, {{}, {3, 7}, 3}, {{5}, {3, 7}, 3}, {{}, {}, 0}, {{9}, {}, 9}, {{0}, {0}, 0},
    };
    for (const Case& c : cases) {
        MZioAllDeleteElement(m_db);
        // Every name is cleared, including the default name of layer 0, so only the case's own
        // names count.
        for (int l = 0; l < kLayerCount; ++l) MZioSetLayerName(0, l, "", m_db);
        for (int l : c.named) Name(0, l, "N");
        for (int l : c.used) AddLine(l, 0);
        EXPECT_EQ(FindInitialLayer(m_db), c.expected) << c.named.size() << "/" << c.used.size();
    }
    // A null drawing gives layer 0.
    EXPECT_EQ(FindInitialLayer(nullptr), 0);
}

TEST_F(LayerModelTest, RestorePagesGivesBackWhatSnapshotTook) {
    ASSERT_EQ(AddPage(2, 0), 1);
    Name(0, 1, "Walls", "G1");
    Name(2, 3, "Pipes", "G2");
    MZioGetDbInfoPtr(2, m_db)->layers.inputLayer = 3;
    BuildLayerModel(&m_model);
    CLayerPageList list;
    list.m_model = &m_model;
    ASSERT_EQ(list.SnapshotPages(), 1);
    const PageLayerBlock before = MZioGetDbInfoPtr(2, m_db)->layers;

    // What the layer manager does while open: flags written, names and groups changed.
    int group = 0, position = 0;
    // Row 1 is page 2; the group and position of its layer 3 are looked up so its flags can be
    // written.
    ASSERT_EQ(list.FindLayer(1, 3, &group, &position), 1);
    EXPECT_EQ(list.ApplyLayerFlags(1, group, position, 0), 1);
    MZioSetLayerName(2, 3, "", m_db);
    MZioSetLayerName(2, 9, "Extra", m_db);
    MZioGetDbInfoPtr(2, m_db)->layers.inputLayer = 9;
    std::strcpy(MZioGetDbInfoPtr(0, m_db)->layers.groupNames[1], "X");

    // Restoring brings back the masks, the input layer, the layer names and the group names on
    // both pages, and clears the name of layer 9, which was added afterwards.
    ASSERT_EQ(list.RestorePages(), 1);
    const PageLayerBlock& after = MZioGetDbInfoPtr(2, m_db)->layers;
    EXPECT_EQ(std::memcmp(before.displayMask, after.displayMask, sizeof before.displayMask), 0);
    EXPECT_EQ(std::memcmp(before.detectMask, after.detectMask, sizeof before.detectMask), 0);
    EXPECT_EQ(after.inputLayer, 3);
    EXPECT_STREQ(after.groupNames[3], "G2");
    EXPECT_EQ(LayerName(2, 3), "Pipes");
    EXPECT_EQ(LayerName(2, 9), "");
    EXPECT_STREQ(MZioGetDbInfoPtr(0, m_db)->layers.groupNames[1], "G1");

    // A page added since the snapshot: the counts differ and nothing is restored.
    ASSERT_EQ(AddPage(4, 0), 1);
    BuildLayerModel(&m_model);
    // The model now has three rows against the two in the snapshot, so RestorePages refuses.
    EXPECT_EQ(list.RestorePages(), 0);
}

TEST_F(LayerModelTest, LayoutSharingAndLookups) {
    CLayerPageList list;
    list.m_model = &m_model;
    BuildLayerModel(&m_model);
    // A single page shares its layout with itself.
    EXPECT_EQ(list.PagesShareLayout(), 1);
    ASSERT_EQ(AddPage(1, 0), 1);
    Name(0, 2, "A");
    Name(1, 0, "Base");   // page 0's layer 0 was named by the first build
    Name(1, 2, "A");
    BuildLayerModel(&m_model);
    // Both pages now name layers 0 and 2 in the same way.
    EXPECT_EQ(list.PagesShareLayout(), 1);
    Name(1, 4, "B");
    BuildLayerModel(&m_model);
    // Layer 4, named on page 1 only, breaks the match.
    EXPECT_EQ(list.PagesShareLayout(), 0);
    EXPECT_EQ(list.FindPageRow(1), 1);
    // A page with no row gives row 0.
    EXPECT_EQ(list.FindPageRow(77), 0);
    EXPECT_EQ(list.HasLayer(1, 4), 1);
    EXPECT_EQ(list.HasLayer(0, 4), 0);
    // A value put on the treeItem of one layer node, so FindNode has exactly one match to find.
    m_model.rows[1].groups[0].layers[1].treeItem = reinterpret_cast<HTREEITEM>(0x55);
    int row = -1, group = -1, layer = -1;
    // 2 is the layer level in the node order of row, group and layer, with the row and position
    // written out; an unknown item gives -1.
    EXPECT_EQ(list.FindNode(reinterpret_cast<HTREEITEM>(0x55), &row, &group, &layer), 2);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(layer, 1);
    EXPECT_EQ(list.FindNode(reinterpret_cast<HTREEITEM>(0x99), &row, &group, &layer), -1);
}

}  // namespace
