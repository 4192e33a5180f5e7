#include "panels/ToolPanelFixture.h"

#include <vector>

#include "cmdhost/HostOwnServices.h"
#include "common/MainWindows.h"
#include "document/DocumentServices.h"
#include "document/OpenDrawing.h"
#include "document/TiffFixture.h"
#include "panels/ToolPanelDisp.h"
#include "view/Redraw.h"
#include "view/ViewInput.h"
#include "view/ViewGrid.h"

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

namespace {

// The events a user gives the waiting line command, one per timer tick.
std::vector<INT32> g_script;
size_t g_next = 0;

void CALLBACK FeedEvent(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_cmdEvent.event != 0) return;
    const INT32 event = g_next < g_script.size() ? g_script[g_next] : static_cast<INT32>(PEV_END);
    if (event == PEV_LDOWN)
        g_lastMousePt = MousePoint{static_cast<short>(20 + 15 * g_next), static_cast<short>(30 + 10 * g_next)};
    ++g_next;
    g_cmdEvent.event = event;
}

typedef int(WINAPI* StartProc)(HWND, LPSTR);

// A choice in a chooser or picker as its list makes it: the value, then the notice.
void Choose(HWND control, UINT msg, WPARAM w, LPARAM l)
{
    SendMessageA(control, msg, w, l);
    PostMessageA(control, CWM_ATTR_NOTIFY, 0, 0);
}

}  // namespace

// Colour, line type and layer chosen through the panel's controls are those of the line the
// line command adds.
TEST_F(ToolPanelTest, ChosenAttributesReachTheLineCommand)
{
    HMODULE module = LoadLibraryA("KvLine.dll");
    ASSERT_NE(nullptr, module);
    StartProc start = reinterpret_cast<StartProc>(GetProcAddress(module, "StartCmd"));
    HWND view = NewDrawing();
    Pump();
    // One choice after the other, as a user makes them.
    Choose(Item(5001), CWM_ATTR_SETSEL, 0, 6);
    Pump();
    Choose(Item(5002), CWM_ATTR_SETSEL, 0, 3);
    Pump();
    Choose(Item(3312), CWM_LAYER_SET, 0, 12);
    Pump();
    EXPECT_EQ(7, Info(view)->defColor);
    EXPECT_EQ(7, g_sysParam.iDrawColor);
    EXPECT_EQ(3, Info(view)->defLineType);
    EXPECT_EQ(12, Info(view)->inputLayer);

    g_sysParam.LMsFg = SNAP_FREE;
    g_script = {PEV_REDRAW, PEV_LDOWN, PEV_LDOWN, PEV_ESC};
    g_next = 0;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, FeedEvent);
    char args[] = "";
    start(Main(), args);
    KillTimer(nullptr, timer);
    ASSERT_EQ(1, Count(view));
    ElementRecord* e = MZioReadElement(nullptr, READ_FIRST_OR_THIS, nullptr, Db(view));
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(7, e->line.s.color);
    EXPECT_EQ(3, e->line.s.lineType);
    EXPECT_EQ(12, e->layer);
    EXPECT_EQ(0, e->page);
    FreeLibrary(module);
}

// With two drawings of different attributes, activating each shows its values.
TEST_F(ToolPanelTest, ActivationShowsEachDrawingsAttributes)
{
    HWND a = NewDrawing();
    Info(a)->defColor = 3;
    Info(a)->defLineType = 2;
    GetCadSystem().SetCurrentLayer(0, 5);
    HWND b = NewDrawing();
    Info(b)->defColor = 9;
    Info(b)->defLineType = 1;
    GetCadSystem().SetCurrentLayer(0, 0);
    for (int round = 0; round < 2; ++round) {
        ActivateView(a);
        Pump();
        EXPECT_EQ(2, SendMessageA(Item(5001), CWM_ATTR_GETSEL, 0, 0));
        EXPECT_EQ(2, SendMessageA(Item(5002), CWM_ATTR_GETSEL, 0, 0));
        EXPECT_EQ(5, SendMessageA(Item(3312), CWM_LAYER_GET_LAYER, 0, 0));
        ActivateView(b);
        Pump();
        EXPECT_EQ(8, SendMessageA(Item(5001), CWM_ATTR_GETSEL, 0, 0));
        EXPECT_EQ(1, SendMessageA(Item(5002), CWM_ATTR_GETSEL, 0, 0));
        EXPECT_EQ(0, SendMessageA(Item(3312), CWM_LAYER_GET_LAYER, 0, 0));
    }
}

// With no drawing a colour choice changes only the default colour and "iDrawColor"; a list
// left without a selection changes nothing.
TEST_F(ToolPanelTest, ColourWithoutADrawing)
{
    ASSERT_EQ(nullptr, GetActiveView());
    g_sysParam.iDrawColor = 4;
    Choose(Item(5001), CWM_ATTR_SETSEL, 0, 10);
    Pump();
    EXPECT_EQ(11, g_curColorNo);
    EXPECT_EQ(11, g_sysParam.iDrawColor);
    Choose(Item(5001), CWM_ATTR_SETSEL, 0, -1);
    Pump();
    EXPECT_EQ(11, g_curColorNo);
    Choose(Item(5002), CWM_ATTR_SETSEL, 0, 4);
    Pump();
    EXPECT_EQ(4, g_curLineType);
}

// The line-settings button: OK values reach the view; Cancel and values outside the tables
// change nothing.
TEST_F(ToolPanelTest, LineSettingsButton)
{
    static int answer[3];
    static INT_PTR result;
    CToolPanel::SetLineSettingsRunner([](HWND, int values[3]) -> INT_PTR {
        for (int i = 0; i < 3; ++i) values[i] = answer[i];
        return result;
    });
    HWND view = NewDrawing();
    const struct {
        INT_PTR result;
        int answer[3];
        int expected[3];
    } cases[] = {{IDOK, {3, 5, 6}, {3, 5, 6}},
                 {IDCANCEL, {1, 1, 1}, {3, 5, 6}},
                 {IDOK, {-1, 16, 2}, {3, 5, 2}},
                 {IDOK, {0, 0, 0}, {0, 0, 0}}};
    for (const auto& c : cases) {
        result = c.result;
        for (int i = 0; i < 3; ++i) answer[i] = c.answer[i];
        Click(Item(3313));
        Pump();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(c.expected[i], Info(view)->defAttr[i]) << i;
    }
    // Without a drawing the defaults take them.
    TearDown();
    SetUp();
    CToolPanel::SetLineSettingsRunner([](HWND, int values[3]) -> INT_PTR {
        values[0] = 7;
        values[1] = 8;
        values[2] = 9;
        return IDOK;
    });
    Click(Item(3313));
    EXPECT_EQ(7, g_curLineWidth);
    EXPECT_EQ(8, g_curLineEndStart);
    EXPECT_EQ(9, g_curLineEndEnd);
}

// The layer picker: page and layer by 1026, answered by 1027 and 1028; choosing a page row, a
// group row or a layer row in its drop-down; clicks ignored while locked or without a drawing.
TEST_F(ToolPanelTest, LayerPickerChoices)
{
    HWND picker = Item(3312);
    Click(picker);
    Pump();
    EXPECT_EQ(nullptr, GetWindow(picker, GW_CHILD)) << "no drawing: no drop-down";

    HWND view = NewDrawing();
    SetLayerName(0, 3, "A", "G1");
    SetLayerName(0, 7, "B", "G1");
    SetLayerName(0, 9, "C", "G2");
    SendMessageA(picker, CWM_ATTR_RELOAD, 0, 0);
    EXPECT_EQ(1, SendMessageA(picker, CWM_LAYER_SET, 2, 5));
    EXPECT_EQ(5, SendMessageA(picker, CWM_LAYER_GET_LAYER, 0, 0));
    EXPECT_EQ(2, SendMessageA(picker, CWM_LAYER_GET_PAGE, 0, 0));
    SendMessageA(picker, CWM_LAYER_SET, 0, 3);

    g_layerPickLock = 1;
    Click(picker);
    Pump();
    EXPECT_EQ(nullptr, GetWindow(picker, GW_CHILD)) << "locked: no drop-down";
    g_layerPickLock = 0;

    // Rows in tree order: page 0, the unnamed group with layer 0 (named when the picker first
    // built the new drawing's model), G1, A (3), B (7), G2, C (9).
    const struct {
        int row;
        int layer;
    } cases[] = {{5, 7}, {0, 0}, {6, 9}, {7, 9}, {3, 3}, {4, 3}, {1, 0}};
    for (const auto& c : cases) {
        Click(picker);
        Pump();
        HWND drop = GetWindow(picker, GW_CHILD);
        ASSERT_NE(nullptr, drop);
        HWND combo = GetDlgItem(drop, 1);
        ASSERT_EQ(8, SendMessageA(combo, CB_GETCOUNT, 0, 0));
        SendMessageA(combo, CB_SETCURSEL, c.row, 0);
        SendMessageA(combo, WM_KEYDOWN, VK_RETURN, 0);
        Pump();
        EXPECT_EQ(nullptr, GetWindow(picker, GW_CHILD));
        EXPECT_EQ(c.layer, SendMessageA(picker, CWM_LAYER_GET_LAYER, 0, 0)) << c.row;
        EXPECT_EQ(c.layer, Info(view)->inputLayer) << c.row;
        EXPECT_EQ(c.layer, MZioGetDbInfoPtr(0, Db(view))->layers.inputLayer);
    }
}

namespace {
int g_pickerNotices = 0;
LRESULT CALLBACK CountNotices(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_COMMAND && HIWORD(w) == 1) ++g_pickerNotices;
    return DefWindowProcA(h, m, w, l);
}
}  // namespace

// A layer table without named layers gives one empty group: choosing its rows keeps page and
// layer and still notifies the parent.
TEST_F(ToolPanelTest, LayerTableWithoutNamedLayers)
{
    NewDrawing();
    Pump();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CountNotices;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KvPickerParent";
    RegisterClassA(&wc);
    HWND parent = CreateWindowExA(0, "KvPickerParent", "", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    HWND picker = CreateWindowExA(0, "cmdlayerclass", "", WS_CHILD | WS_VISIBLE, 10, 10, 161, 40, parent,
                                  reinterpret_cast<HMENU>(40), wc.hInstance, nullptr);
    ASSERT_NE(nullptr, picker);
    std::unique_ptr<PageLayerBlock> table(new PageLayerBlock());
    EXPECT_EQ(1, SendMessageA(picker, CWM_ATTR_RELOAD, 0, reinterpret_cast<LPARAM>(table.get())));
    SendMessageA(picker, CWM_LAYER_SET, 0, 4);
    UpdateWindow(picker);
    g_pickerNotices = 0;
    for (int row : {0, 1}) {
        Click(picker);
        Pump();
        HWND combo = GetDlgItem(GetWindow(picker, GW_CHILD), 1);
        ASSERT_EQ(2, SendMessageA(combo, CB_GETCOUNT, 0, 0));
        SendMessageA(combo, CB_SETCURSEL, row, 0);
        SendMessageA(combo, WM_KEYDOWN, VK_RETURN, 0);
        Pump();
        EXPECT_EQ(4, SendMessageA(picker, CWM_LAYER_GET_LAYER, 0, 0));
        EXPECT_EQ(0, SendMessageA(picker, CWM_LAYER_GET_PAGE, 0, 0));
    }
    EXPECT_EQ(2, g_pickerNotices);
    DestroyWindow(parent);
}

// The current layer: a page the drawing lacks and a layer outside 0..1023 are refused.
TEST_F(ToolPanelTest, CurrentLayerRefusals)
{
    HWND view = NewDrawing();
    GetCadSystem().SetCurrentLayer(0, 1023);
    EXPECT_EQ(1023, Info(view)->inputLayer);
    for (auto pl : {std::make_pair(5, 1), std::make_pair(0, 1024), std::make_pair(0, -1), std::make_pair(-1, 2)}) {
        GetCadSystem().SetCurrentLayer(pl.first, pl.second);
        EXPECT_EQ(1023, Info(view)->inputLayer);
        EXPECT_EQ(1023, MZioGetDbInfoPtr(0, Db(view))->layers.inputLayer);
        EXPECT_EQ(0, GetCurrentPage());
    }
}

// The read-outs: "DEGIT" out of range is held to 0..10; a cleared read-out is empty; the paper
// read-out names the drawing's paper and scale.
TEST_F(ToolPanelTest, ReadOuts)
{
    const double p[2] = {12.5, -3.0};
    g_sysParam.bDispLastPosFg = 0;
    g_sysParam.DEGIT = 50;
    SetToolPanelCoord(p);
    EXPECT_EQ("12.5000000000", Text(8000));
    g_sysParam.DEGIT = -3;
    SetToolPanelCoord(p);
    EXPECT_EQ("        12", Text(8000));
    EXPECT_EQ("        -3", Text(8001));
    g_sysParam.bDispLastPosFg = 1;
    g_rubberBase = {12.5, 1.0, 0.0};
    g_sysParam.DEGIT = 4;
    SetToolPanelCoord(p);
    EXPECT_EQ("      0.0000", Text(8000));
    EXPECT_EQ("      4.0000", Text(8002));
    EXPECT_EQ("距離:", Text(3782));
    SetToolPanelCoord(nullptr);
    EXPECT_EQ("", Text(8000));
    EXPECT_EQ("", Text(3782));

    HWND view = NewDrawing();
    PageInfo* info = MZioGetDbInfoPtr(0, Db(view));
    info->drawing.paperKind = static_cast<int16_t>(g_paperSizeTable[2].code);
    info->drawing.scale = 0.01;
    SetPaperScaleDisp(view);
    EXPECT_EQ(g_paperSizeTable[2].name, Text(3771));
    EXPECT_EQ("1/100", Text(3773));
    info->drawing.paperKind = 0x7FF0;
    SetPaperScaleDisp(view);
    EXPECT_EQ("その他", Text(3771));
    SetPaperScaleDisp(nullptr);
    EXPECT_EQ("", Text(3771));
    EXPECT_EQ("", Text(3773));
}

// A TIFF opens fitted to its paper, and the paper label reads that paper at
// once, without the drawing being activated again.
TEST_F(ToolPanelTest, PaperOfAnOpenedTiffShowsAtOnce)
{
    if (GetCadSystem().m_appCmd.m_groups.empty())
        GetCadSystem().m_appCmd.LoadDefFile();
    // The raster module talks to the main window: the frame becomes it, the
    // second start-up step stopping right after recording it.
    const auto hooks = g_cadSystemTestHooks;
    g_cadSystemTestHooks.loadRecentCmdList = [] { return 0; };
    GetCadSystem().InitMainWindow(s_frame->m_hWnd, s_frame->m_statusBar, "");
    g_cadSystemTestHooks = hooks;
    testutil::TempDir dir;
    const struct {
        const char* file;
        uint32_t width, height;
        float dpi;
        const char* paper;
    } cases[] = {{"small.tif", 20, 12, 4.0f, "A6 横"},   // 127 x 76 mm
                 {"tall.tif", 12, 20, 1.2f, "A3 縦"},    // 254 x 423 mm
                 {"huge.tif", 20, 12, 0.02f, "A0 横"}};  // 25.4 x 15.2 m
    for (const auto& c : cases) {
        tifftest::Picture p;
        p.width = c.width;
        p.height = c.height;
        p.xres = p.yres = c.dpi;
        p.black = {{1, 1}, {2, 2}};
        const std::string path = dir.File(c.file);
        ASSERT_TRUE(testutil::WriteFileBytes(path, tifftest::WriteTiff(p)));
        ASSERT_EQ(1, OpenDrawingFile(s_frame->m_hWnd, path.c_str())) << c.file;
        EXPECT_EQ(c.paper, Text(3771)) << c.file;
    }
    // The other tests of this program talk to the shared stand-in frame.
    testutil::SharedFrame().MakeMain();
}

// Snap buttons through the panel: a click toggles the mode and the face; the only mode left
// stays on; the grid button with no drawing always switches the grid off.
TEST_F(ToolPanelTest, SnapAndGridButtons)
{
    g_sysParam.LMsFg = 0x68;
    SyncSnapButtons();
    EXPECT_EQ(1, GetCheckButtonOn(Item(3405)));
    Click(Item(3405));
    EXPECT_EQ(0x60, g_sysParam.LMsFg);
    EXPECT_EQ(0, GetCheckButtonOn(Item(3405)));
    EXPECT_EQ(0x60, GetCadSystem().m_setup.LMsFg);
    g_sysParam.LMsFg = 0x01;
    SyncSnapButtons();
    EXPECT_EQ(0x60, g_sysParam.LMsFg);
    EXPECT_EQ(1, GetCheckButtonOn(Item(3410)));
    EXPECT_EQ(1, GetCheckButtonOn(Item(3411)));
    g_sysParam.LMsFg = 0x08;
    SyncSnapButtons();
    Click(Item(3405));
    EXPECT_EQ(0x08, g_sysParam.LMsFg);
    EXPECT_EQ(1, GetCheckButtonOn(Item(3405)));

    g_gridOn = 1;
    SetCheckButtonOn(Item(3516), 0);
    Click(Item(3516));
    EXPECT_EQ(0, g_gridOn);
    EXPECT_EQ(0, GetCheckButtonOn(Item(3516)));
}
