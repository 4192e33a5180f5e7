#include "panels/ToolPanelFixture.h"

#include "panels/ToolPanelDisp.h"

using paneltest::ToolPanelTest;

// The pane holds every read-out, the two choosers, the layer picker and the
// fifteen buttons with their captions.
TEST_F(ToolPanelTest, AllSectionsShowTheirChildren)
{
    ASSERT_NE(nullptr, Panel());
    char cls[64];
    GetClassNameA(Item(5001), cls, sizeof cls);
    EXPECT_STREQ("LineAttrColorCombo", cls);
    GetClassNameA(Item(5002), cls, sizeof cls);
    EXPECT_STREQ("LineTypeCombo", cls);
    GetClassNameA(Item(3312), cls, sizeof cls);
    EXPECT_EQ(0, lstrcmpiA("cmdlayerclass", cls));
    const struct {
        int id;
        const char* caption;
    } buttons[] = {{3313, "線太細　・　線両端"}, {3310, "レイヤ変更"}, {3314, "レイヤ分割"}, {3405, "任意点検出"},
                   {3418, "円中心検出"},        {3412, "線上点検出"}, {3410, "端点検出"},   {3411, "交点検出"},
                   {3404, "中点検出"},          {3408, "属性取込"},   {3516, "グリッド"},   {3999, "2点間中点"},
                   {3989, "座標入力"},          {3406, "マウス"},     {3409, "仮点入力"}};
    for (const auto& b : buttons) {
        ASSERT_NE(nullptr, Item(b.id)) << b.id;
        GetClassNameA(Item(b.id), cls, sizeof cls);
        EXPECT_STREQ("PanelCheckButton", cls);
        EXPECT_EQ(b.caption, Text(b.id));
    }
    for (int id : {3770, 3771, 3773, 3780, 8000, 3781, 8001, 3782, 8002}) EXPECT_NE(nullptr, Item(id)) << id;
    EXPECT_EQ("用紙", Text(3770));
}

// After a new drawing the picker shows the group and layer of the current layer.
TEST_F(ToolPanelTest, LayerPickerFollowsTheDrawing)
{
    HWND view = NewDrawing();
    SendMessageA(Panel(), CWM_TOOL_REFRESH, 0, 0);
    HWND picker = Item(3312);
    EXPECT_EQ(0, SendMessageA(picker, CWM_LAYER_GET_PAGE, 0, 0));
    EXPECT_EQ(0, SendMessageA(picker, CWM_LAYER_GET_LAYER, 0, 0));
    (void)view;
}

TEST_F(ToolPanelTest, ProbeModel)
{
    NewDrawing();
    Pump();
    LayerModel* m = reinterpret_cast<LayerModel*>(GetWindowLongPtrA(Item(3312), 4));
    ASSERT_NE(nullptr, m);
    printf("rows %d nodes %d cur %d in %d\n", m->rowCount, m->nodeCount, m->currentPage, m->inputLayer);
    if (m->rowCount) printf("g %d l %d name %s\n", m->rows[0].groupCount, m->rows[0].groups[0].layerCount, m->rows[0].groups[0].layers[0].name);
}
