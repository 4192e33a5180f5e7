// The layer manager's rules without windows: state pictures, click zones, group-name
// cutting, state toggles and the structural edits of the model.
#include "common/TestCommon.h"

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/LayerTreeRules.h"

namespace {

// A model written by the test: per row, its groups as (name, layer indexes).
struct GroupSpec {
    const char* name;
    std::vector<int> layers;
};
using RowSpec = std::vector<GroupSpec>;

// Fixture that builds a LayerModel from row specs and points a CLayerPageList at it, so the edit
// and toggle functions can run on a known model and be read back with Layout and At.
class LayerModelEditTest : public ::testing::Test {
protected:
    // Rebuilds the model from scratch. Node ids come from one counter in depth-first order: the
    // page, then each group, then that group's layers. For example, rows {{A:{0,1}}} give the page
    // node 0, group A node 1 and layers nodes 2 and 3, and nodeCount ends at 4. Every layer starts
    // displayed and detectable.
    void Make(const std::vector<RowSpec>& rows, const std::vector<int>& references = {}) {
        // Freeing first lets one test call Make again for a second layout.
        FreeLayerModel(&m_model);
        m_model.rowCount = static_cast<int>(rows.size());
        m_model.rows = LayerModelAllocOf<LayerPageRec>(rows.size());
        int node = 0;
        for (size_t r = 0; r < rows.size(); ++r) {
            LayerPageRec& pr = m_model.rows[r];
            pr.page = static_cast<int>(r);
            pr.nodeId = node++;
            pr.groupCount = static_cast<int>(rows[r].size());
            pr.groups = LayerModelAllocOf<LayerGroupRec>(rows[r].size());
            // The loop or-assigns, so a row is marked once any entry of references equals its
            // index; repeated entries change nothing.
            for (int ref : references) pr.externalReference |= ref == static_cast<int>(r);
            for (size_t g = 0; g < rows[r].size(); ++g) {
                LayerGroupRec& gr = pr.groups[g];
                std::strcpy(gr.name, rows[r][g].name);
                gr.nodeId = node++;
                gr.layerCount = static_cast<int>(rows[r][g].layers.size());
                gr.layers = LayerModelAllocOf<LayerRec>(gr.layerCount);
                // The first listed layer index; the add test expects new groups to be ordered by
                // this value. The spec's layer list must not be empty.
                gr.firstLayer = rows[r][g].layers.front();
                for (int l = 0; l < gr.layerCount; ++l) {
                    gr.layers[l].layer = rows[r][g].layers[l];
                    gr.layers[l].nodeId = node++;
                    gr.layers[l].displayed = gr.layers[l].detectable = 1;
                    // The name is the index plus one, so layer 0 is named L1. snprintf bounds it
                    // to kLayerNameSize.
                    snprintf(gr.layers[l].name, kLayerNameSize, "L%d", gr.layers[l].layer + 1);
                }
            }
        }
        // One past the last id handed out, which equals the number of nodes.
        m_model.nodeCount = node;
        // No input layer yet; the zone-3 layer toggle sets it.
        m_model.inputLayer = -1;
        // The list reaches the model only through this pointer, so m_model must stay alive across
        // every toggle or edit made through m_list.
        m_list.m_model = &m_model;
    }
    void TearDown() override { FreeLayerModel(&m_model); }

    // The row as "group:layer,layer|group:layer".
    std::string Layout(int row) const {
        std::string s;
        const LayerPageRec& pr = m_model.rows[row];
        for (int g = 0; g < pr.groupCount; ++g) {
            if (g) s += "|";
            s += std::string(pr.groups[g].name) + ":";
            for (int l = 0; l < pr.groups[g].layerCount; ++l)
                s += (l ? "," : "") + std::to_string(pr.groups[g].layers[l].layer);
        }
        return s;
    }
    // Arguments are the row, the group's position in that row and the layer's position in the
    // group, not the layer index.
    LayerRec& At(int row, int group, int pos) { return m_model.rows[row].groups[group].layers[pos]; }

    LayerModel m_model = {};
    CLayerPageList m_list;
};

}  // namespace

// The expected pictures follow 4 + 3*state + used + 9*locked, where state is 0 for hidden, 1 for
// shown and 2 for shown and detectable. For example, (1,0,1,1) gives 4+3+1+9 = 17. A detectable
// layer that is not displayed is an invalid combination and gives 0.
TEST(LayerTreeRulesTest, StatePictures) {
    struct Case {
        int displayed, detectable, used, locked, picture;
    } cases[] = {
        {0, 0, 0, 0, 4},  {0, 0, 1, 0, 5},   {0, 0, 2, 0, 6},   {1, 0, 0, 0, 7},  {1, 0, 1, 0, 8},
        {1, 0, 2, 0, 9},  {1, 1, 0, 0, 10},  {1, 1, 1, 0, 11},  {1, 1, 2, 0, 12}, {0, 0, 0, 1, 13},
        {1, 0, 1, 1, 17}, {1, 1, 2, 1, 21},  {0, 1, 0, 0, 0},   {0, 1, 2, 1, 0},
    };
    // The four inputs are streamed so a failure names its case.
    for (const Case& c : cases)
        EXPECT_EQ(c.picture, LayerStatePicture(c.displayed, c.detectable, c.used, c.locked))
            << c.displayed << c.detectable << c.used << c.locked;
    // Page pictures are 0, 1 and 2 for hidden, shown, and shown and detectable.
    EXPECT_EQ(0, PageStatePicture(0, 0));
    EXPECT_EQ(1, PageStatePicture(1, 0));
    EXPECT_EQ(2, PageStatePicture(1, 1));
}

// Uniform unlocked groups give 22, 23 and 24 for hidden, shown, and shown and detectable, and any
// mix gives 25. Locked groups give 26 to 29 in the same order, but only when every layer is
// locked: {1,1,1} with {1,1,0} still gives 24. Any layer that is detectable but hidden gives 0.
TEST(LayerTreeRulesTest, GroupPictures) {
    struct Case {
        std::vector<std::vector<int>> layers;   // displayed, detectable, locked
        int picture;
    } cases[] = {
        {{{0, 0, 0}, {0, 0, 0}}, 22}, {{{1, 0, 0}, {1, 0, 0}}, 23}, {{{1, 1, 0}, {1, 1, 0}}, 24},
        {{{1, 1, 0}, {0, 0, 0}}, 25}, {{{1, 1, 0}, {1, 0, 0}}, 25}, {{{0, 0, 1}, {0, 0, 1}}, 26},
        {{{1, 0, 1}, {1, 0, 1}}, 27}, {{{1, 1, 1}, {1, 1, 1}}, 28}, {{{1, 0, 1}, {0, 0, 1}}, 29},
        {{{1, 1, 1}, {1, 1, 0}}, 24}, {{{0, 1, 0}, {0, 0, 0}}, 0},
    };
    for (const Case& c : cases) {
        std::vector<LayerRec> recs(c.layers.size());
        for (size_t i = 0; i < recs.size(); ++i) {
            recs[i].displayed = c.layers[i][0];
            recs[i].detectable = c.layers[i][1];
            recs[i].locked = c.layers[i][2];
        }
        // Only layerCount and layers are set. layers points into recs, which lives for this loop
        // pass.
        LayerGroupRec g = {};
        g.layerCount = static_cast<int>(recs.size());
        g.layers = recs.data();
        EXPECT_EQ(c.picture, GroupStatePicture(g)) << c.picture;
    }
}

// HitTestZone is checked at x plus scroll, so {kLevelPage, 20, 30} hits like x 50 and
// {kLevelLayer, 100, 50} like x 150. Each level moves the zones to the right. With the width 400,
// x 390 is still zone 5 while 401 is past the row and gives 0, as do the gaps such as page x 80.
TEST(LayerTreeRulesTest, ZonesPerLevelWithScroll) {
    struct Case {
        int level, x, scroll, zone;
    } cases[] = {
        {kLevelPage, 0, 0, 1},    {kLevelPage, 44, 0, 1},   {kLevelPage, 45, 0, 2},   {kLevelPage, 80, 0, 0},
        {kLevelPage, 90, 0, 5},   {kLevelPage, 20, 30, 2},  {kLevelGroup, 89, 0, 1},  {kLevelGroup, 95, 0, 2},
        {kLevelGroup, 104, 0, 2}, {kLevelGroup, 110, 0, 6}, {kLevelGroup, 130, 0, 0}, {kLevelGroup, 140, 0, 5},
        {kLevelLayer, 134, 0, 1}, {kLevelLayer, 140, 0, 3}, {kLevelLayer, 149, 0, 2}, {kLevelLayer, 150, 0, 2},
        {kLevelLayer, 170, 0, 6}, {kLevelLayer, 178, 0, 0}, {kLevelLayer, 190, 0, 4}, {kLevelLayer, 250, 0, 5},
        {kLevelLayer, 100, 50, 2}, {kLevelLayer, 390, 0, 5}, {kLevelLayer, 401, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.zone, HitTestZone(c.level, c.x, c.scroll, 400)) << c.level << " " << c.x << "+" << c.scroll;
}

// Names are cut to at most 10 bytes without splitting a double-byte character. Plain ASCII keeps
// 10 bytes, while "a" followed by five double-byte characters keeps 9.
TEST(LayerTreeRulesTest, GroupNamesAreCutAtACharacterBoundary) {
    const std::string twelve = "設備設備設備設備設備設備";   // 24 bytes in code page 932
    EXPECT_EQ("設備設備設", CutGroupName(twelve));
    EXPECT_EQ("a設備設備", CutGroupName("a設備設備設"));   // 11 bytes: the last character would split
    EXPECT_EQ("abcdefghij", CutGroupName("abcdefghijkl"));
    EXPECT_EQ("", CutGroupName(""));
}

// Zone 2 with the left button switches between all off and shown plus detectable. The right button
// goes from hidden to shown, from shown and detectable to shown only, and from shown only to
// hidden.
TEST_F(LayerModelEditTest, ToggleRulesOnALayer) {
    struct Case {
        int displayed, detectable, button, wantDisplayed, wantDetectable;
    } cases[] = {
        {1, 1, kLeftButton, 0, 0},  {1, 0, kLeftButton, 1, 1},  {0, 0, kLeftButton, 1, 1},
        {1, 0, kRightButton, 0, 0}, {1, 1, kRightButton, 1, 0}, {0, 0, kRightButton, 1, 0},
    };
    for (const Case& c : cases) {
        // A fresh model for each case, so only the layer at position 1 carries the case's starting
        // flags.
        Make({{{"", {0, 1}}}});
        At(0, 0, 1).displayed = c.displayed;
        At(0, 0, 1).detectable = c.detectable;
        // After the level come row 0, group 0, position 1, zone 2 and the button.
        ToggleLayerState(m_list, kLevelLayer, 0, 0, 1, 2, c.button);
        EXPECT_EQ(c.wantDisplayed, At(0, 0, 1).displayed);
        EXPECT_EQ(c.wantDetectable, At(0, 0, 1).detectable);
    }
}

TEST_F(LayerModelEditTest, GroupTogglesFollowOtherPagesOnlyWithASharedLayout) {
    // Shared layout: hiding a group on row 0 hides it on row 1, not on the reference row 2.
    Make({{{"A", {0, 1}}, {"B", {2}}}, {{"A", {0, 1}}, {"B", {2}}}, {{"A", {0, 1}}, {"B", {2}}}}, {2});
    ToggleLayerState(m_list, kLevelGroup, 0, 0, 0, 2, kLeftButton);
    EXPECT_EQ(0, At(0, 0, 0).displayed);
    EXPECT_EQ(0, At(1, 0, 1).displayed);
    EXPECT_EQ(1, At(2, 0, 0).displayed);
    EXPECT_EQ(1, At(0, 1, 0).displayed) << "other groups stay";
    // Lock: all locked, then all unlocked.
    ToggleLayerState(m_list, kLevelGroup, 0, 1, 0, 6, kLeftButton);
    EXPECT_EQ(1, At(0, 1, 0).locked);
    EXPECT_EQ(1, At(1, 1, 0).locked);
    ToggleLayerState(m_list, kLevelGroup, 0, 1, 0, 6, kLeftButton);
    EXPECT_EQ(0, At(1, 1, 0).locked);

    // Different layouts: only the row clicked changes.
    Make({{{"A", {0, 1}}}, {{"A", {0, 3}}}});
    // A right click on a shown and detectable group keeps it shown but clears detectable.
    ToggleLayerState(m_list, kLevelGroup, 0, 0, 0, 2, kRightButton);
    EXPECT_EQ(1, At(0, 0, 0).displayed);
    EXPECT_EQ(0, At(0, 0, 0).detectable);
    EXPECT_EQ(1, At(1, 0, 0).detectable);
}

TEST_F(LayerModelEditTest, LayerTogglesAndPageState) {
    Make({{{"", {0, 1}}}, {{"", {0, 1}}}});
    m_model.rows[0].displayed = m_model.rows[0].detectable = 0;
    m_model.rows[1].displayed = m_model.rows[1].detectable = 0;
    // Row 1's layer at position 1 starts hidden, while row 0's is shown and detectable.
    At(1, 0, 1).displayed = 0;
    At(1, 0, 1).detectable = 0;
    // Left click on a shown and detectable layer hides it here; the other page toggles by its own state.
    ToggleLayerState(m_list, kLevelLayer, 0, 0, 1, 2, kLeftButton);
    EXPECT_EQ(0, At(0, 0, 1).displayed);
    EXPECT_EQ(1, At(1, 0, 1).displayed);
    EXPECT_EQ(1, At(1, 0, 1).detectable);
    EXPECT_EQ(0, m_model.rows[0].displayed) << "a hidden result leaves the page";
    EXPECT_EQ(1, m_model.rows[1].detectable) << "a detectable result switches the page on";
    // Zone 3: input layer, page and node.
    ToggleLayerState(m_list, kLevelLayer, 1, 0, 0, 3, kLeftButton);
    EXPECT_EQ(1, m_model.currentPage);
    // inputLayer holds the layer index, not the position; both are 0 here.
    EXPECT_EQ(0, m_model.inputLayer);
    EXPECT_EQ(At(1, 0, 0).nodeId, m_model.inputNode);
    EXPECT_EQ(1, FindInputLayerRow(&m_model));
    // Zone 6 inverts the lock of that layer only.
    ToggleLayerState(m_list, kLevelLayer, 0, 0, 0, 6, kRightButton);
    EXPECT_EQ(1, At(0, 0, 0).locked);
    EXPECT_EQ(0, At(1, 0, 0).locked);
    // A page item: the rules change only the page flags.
    ToggleLayerState(m_list, kLevelPage, 0, 0, 0, 2, kRightButton);
    EXPECT_EQ(1, m_model.rows[0].displayed);
    EXPECT_EQ(0, m_model.rows[0].detectable);
}

// RemoveLayerFromModel takes a layer index, not a position. It returns 1 when it removes the layer
// and 0 when it refuses, and reports through g and p the group and position to select afterwards.
TEST_F(LayerModelEditTest, RemovalsAndTheSelectionAfter) {
    Make({{{"A", {0}}}});
    EXPECT_EQ(0, RemoveLayerFromModel(m_list, 0, 0, nullptr, nullptr)) << "the last layer stays";
    EXPECT_EQ("A:0", Layout(0));

    Make({{{"A", {0, 1, 2}}, {"B", {5}}, {"C", {7}}}});
    int g = -1, p = -1;
    ASSERT_EQ(1, RemoveLayerFromModel(m_list, 0, 1, &g, &p));
    EXPECT_EQ("A:0,2|B:5|C:7", Layout(0));
    EXPECT_EQ(0, g);
    EXPECT_EQ(1, p) << "the layer now at the same position";
    // A is now {0,2}. Removing 2, which sits at the last position, moves the selection back to
    // position 0.
    ASSERT_EQ(1, RemoveLayerFromModel(m_list, 0, 2, &g, &p));
    EXPECT_EQ(0, p) << "the group's last layer";
    // Removing B's only layer removes B, so C moves to group 1 and takes the selection there.
    ASSERT_EQ(1, RemoveLayerFromModel(m_list, 0, 5, &g, &p));
    EXPECT_EQ("A:0|C:7", Layout(0)) << "the group goes with its only layer";
    EXPECT_EQ(1, g);
    ASSERT_EQ(1, RemoveLayerFromModel(m_list, 0, 7, &g, &p));
    EXPECT_EQ(0, g) << "the row's last group";
}

// AddLayerToModel takes the row, the layer index, the group name, the layer name and a spread
// flag. With 1 the add reaches every row sharing the layout except the reference row 2; with 0
// only the given row changes. Layers are inserted in index order, so 2 lands between 0 and 4 at
// position 1.
TEST_F(LayerModelEditTest, AddsAndMoves) {
    Make({{{"A", {0, 4}}, {"C", {9}}}, {{"A", {0, 4}}, {"C", {9}}}, {{"A", {0, 4}}, {"C", {9}}}}, {2});
    int g = -1, p = -1;
    AddLayerToModel(m_list, 0, 2, "A", "two", 1, &g, &p);
    EXPECT_EQ("A:0,2,4|C:9", Layout(0));
    EXPECT_EQ("A:0,2,4|C:9", Layout(1)) << "same layout: every ordinary row";
    EXPECT_EQ("A:0,4|C:9", Layout(2)) << "not the reference row";
    EXPECT_EQ(0, g);
    EXPECT_EQ(1, p);
    AddLayerToModel(m_list, 0, 6, "B", "six", 0, &g, &p);
    EXPECT_EQ("A:0,2,4|B:6|C:9", Layout(0)) << "a new group before the first with a greater first layer";
    EXPECT_EQ("A:0,2,4|C:9", Layout(1)) << "this row only";
    // The new group B at position 1 starts expanded.
    EXPECT_EQ(1, m_model.rows[0].groups[1].expanded);

    // A move keeps the flags; a group renamed to an existing name merges.
    At(0, 0, 2).used = 1;
    At(0, 0, 2).locked = 1;
    At(0, 0, 2).detectable = 0;
    // Layer 4 moves to C ahead of 9 by index order. Its name is replaced while used, locked,
    // detectable and displayed come along.
    ASSERT_EQ(1, MoveLayerInModel(m_list, 0, 4, "C", "four"));
    EXPECT_EQ("A:0,2|B:6|C:4,9", Layout(0));
    const LayerRec& moved = At(0, 2, 0);
    EXPECT_STREQ("four", moved.name);
    EXPECT_EQ(1, moved.used);
    EXPECT_EQ(1, moved.locked);
    EXPECT_EQ(0, moved.detectable);
    EXPECT_EQ(1, moved.displayed);
    // B loses its only layer, so B disappears and 6 joins A after 2.
    ASSERT_EQ(1, MoveLayerInModel(m_list, 0, 6, "A", "six"));
    EXPECT_EQ("A:0,2,6|C:4,9", Layout(0));
    // The same group: only the name changes.
    ASSERT_EQ(1, MoveLayerInModel(m_list, 0, 0, "A", "zero"));
    EXPECT_STREQ("zero", At(0, 0, 0).name);
    // The only layer of the only group: the group takes the new name.
    Make({{{"A", {3}}}});
    ASSERT_EQ(1, MoveLayerInModel(m_list, 0, 3, "設備設備設備設備設備設備", "x"));
    EXPECT_EQ("設備設備設:3", Layout(0));
}
