// The drawing, file and font services, sent as host messages to a real main frame.
#include "cmdhost/ServicesFixture.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cmdhost/CmdExecutor.h"
#include "cmdhost/CmdFileRequest.h"
#include "cmdhost/DrawFileServices.h"
#include "cmdhost/ViewServices.h"
#include "core/SettingsApply.h"
#include "document/CadDatabase.h"
#include "document/OpenDrawing.h"
#include "document/SaveDrawing.h"
#include "view/ElementExtent.h"
#include "view/InputScaleWnd.h"
#include "view/ViewPaint.h"

using servicetest::GuardedTail;
using servicetest::ServicesTest;

namespace {

class DrawFileServicesTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        m_margin = g_paperMargin;
        m_colors.assign(g_colorTable, g_colorTable + kColorTableSize);
        m_fileRequest = g_cmdFileRequest;
    }
    void TearDown() override
    {
        for (HWND v : g_viewList)
            if (PDBINFO* r = GetViewInfo(v); r && r->pDb && r->pDb->attach)
                r->pDb->attach[2] = 0;
        m_memo.Release();
        ServicesTest::TearDown();
        g_paperMargin = m_margin;
        std::copy(m_colors.begin(), m_colors.end(), g_colorTable);
        g_cmdFileRequest = m_fileRequest;
        SetDicEngineForTest(nullptr);
        SetInputScaleMode(1);
        SetInputScaleBlocked(0);
    }

    // Makes view b a further view of a's drawing, as the new-window command does.
    static void ShareDrawing(HWND a, HWND b)
    {
        PDBINFO* ra = Info(a);
        auto* rb = static_cast<CCadDatabase*>(Info(b));
        rb->Release();
        rb->hDbBlock = ra->hDbBlock;
        rb->pDb = ra->pDb;
        rb->drawingId = ra->drawingId;
        lstrcpynA(rb->path, ra->path, sizeof rb->path);
        ra->shared = rb->shared = 1;
        rb->viewNo = 2;
    }
    static DrawingInfo& Drawing(HWND view) { return MZioGetDbInfoPtr(0, Db(view))->drawing; }
    static void Activate(HWND view)
    {
        SendMessageA(s_frame->m_hWndClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetParent(view)), 0);
        ActivateView(view);
    }

    PaperMarginEx m_margin;
    std::vector<COLORREF> m_colors;
    CmdFileRequest m_fileRequest;
    CCadDatabase m_memo;
};

// What the dictionary engine was handed by the last call.
struct DicSeen {
    int calls = 0;
    DicFunctionRequest* address = nullptr;
    DicFunctionRequest req = {};
};
DicSeen g_dicSeen;

int FakeDicEngine(DicFunctionRequest* req)
{
    ++g_dicSeen.calls;
    g_dicSeen.address = req;
    std::memcpy(&g_dicSeen.req, req, sizeof *req);
    req->result = 11.5;
    req->value1 = 21.5;
    req->value2 = 31.5;
    req->kind = 41;
    return 7;
}

// Closes the message boxes of this thread (a timer procedure, run by the box's own loop).
int g_boxesClosed = 0;
BOOL CALLBACK CloseIfMessageBox(HWND w, LPARAM)
{
    char cls[16] = {};
    GetClassNameA(w, cls, sizeof cls);
    if (std::strcmp(cls, "#32770") == 0 && IsWindowVisible(w)) {
        ++g_boxesClosed;
        PostMessageA(w, WM_COMMAND, IDOK, 0);
    }
    return TRUE;
}
VOID CALLBACK CloseMessageBoxes(HWND, UINT, UINT_PTR, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), CloseIfMessageBox, 0);
}

}  // namespace

// The small facts of these messages, with and without a drawing: each row is a message, its
// wParam and lParam and the result.
TEST_F(DrawFileServicesTest, ResultsWithAndWithoutADrawing)
{
    struct Case {
        UINT msg;
        WPARAM w;
        LPARAM l;
        LRESULT noView;
        LRESULT withView;
        const char* what;
    };
    g_sysParam.bBkColor = 2;
    g_sysParam.bColorMode = 1;
    g_cmdFileRequest.tiffOpen = 5;
    const Case cases[] = {
        {CWM_VIEW_OPTION, 0, 0, -1, 0, "save-by-command flag"},
        {CWM_VIEW_OPTION, 1, 2, 0, 0, "flag other than 0 or 1"},
        {CWM_VIEW_OPTION, 3, 2, 0, 0, "read-only flag"},
        {CWM_VIEW_OPTION, 3, 7, 0, 0, "read-only flag other than 0..2"},
        {CWM_VIEW_OPTION, 6, 0, -1, 0, "modified flag"},
        {CWM_VIEW_OPTION, 8, 0, 2, 2, "bBkColor"},
        {CWM_VIEW_OPTION, 9, 0, 1, 1, "bColorMode"},
        {CWM_VIEW_OPTION, 4, 99999, 0, 0, "command line of an id not in the table"},
        {CWM_VIEW_OPTION, 10, 0, 0, 0, "unknown function"},
        {CWM_FILE_LINK, 3, 0, 5, 5, "TIFF-open word"},
        {CWM_FILE_LINK, 4, 0, 0, 0, "function 4"},
        {CWM_FILE_LINK, 8, 0, 0, 0, "function 8"},
        {CWM_INPUT_SCALE, 3, 0, 0, 0, "input scale inactive"},
        {CWM_INPUT_SCALE, 20, 1, 0, 0, "mode set"},
        {CWM_INPUT_SCALE, 0, 0, 0, 0, "function 0"},
        {CWM_INPUT_SCALE, 14, 0, 0, 0, "function 14"},
        {CWM_DIC_FUNCTION, 0, 0, 0, 0, "function 0"},
        {CWM_DIC_FUNCTION, 25, 0, 0, 0, "function 25"},
        {CWM_GET_SUBDB_NUMBER, 0, 0, 0, 0, "no memo database"},
        {CWM_SAVE_DRAWING, 0, reinterpret_cast<LPARAM>("C:\\none.tcf"), 0, 0, "a named save saves nothing"},
        {CWM_GET_SHEET_FRAME, 0, 0, 0, 1, "sheet frame without out block"},
    };
    g_paperMargin.color = 3;
    for (const Case& c : cases)
        EXPECT_EQ(c.noView, Send(c.msg, c.w, c.l)) << "no drawing: " << c.what;
    EXPECT_EQ(1, Send(CWM_SAVE_DRAWING, 0, nullptr)) << "a save without a drawing";
    EXPECT_EQ(0, Send(CWM_VIEW_OPTION, 7, LPARAM{0})) << "save-as without a drawing";
    EXPECT_EQ(0, Send(CWM_VIEW_PATH, 0, std::string(MAX_PATH, 'x').data()));

    HWND view = NewDrawing();
    for (const Case& c : cases)
        EXPECT_EQ(c.withView, Send(c.msg, c.w, c.l)) << "with a drawing: " << c.what;
    EXPECT_EQ(0, Info(view)->saveByCmd);
    EXPECT_EQ(0, Info(view)->openMode);
    EXPECT_EQ(0, Modified(view));

    // The element-check mode is handed to the engine only with the low word 100.
    const int savedMode = MZioSetElementCheckMode(0);
    EXPECT_EQ(0, Send(CWM_SET_ELEMENT_CHECK, 0x10064, LPARAM{3}));
    EXPECT_EQ(0, Send(CWM_SET_ELEMENT_CHECK, 101, LPARAM{9}));
    EXPECT_EQ(0, Send(CWM_SET_ELEMENT_CHECK, 0, LPARAM{9}));
    EXPECT_EQ(3, MZioSetElementCheckMode(savedMode));

    // A new command run names its id; a line of the table comes back in a host buffer.
    g_runningCmdId = 5101;
    EXPECT_EQ(5101, Send(CWM_VIEW_OPTION, 2, LPARAM{0}));
    g_runningCmdId = 0;

    // The open-mode word and the file-load flag and text.
    EXPECT_EQ(1, Send(CWM_FILE_LINK, 1, LPARAM{0}));
    EXPECT_EQ(1, g_cmdFileRequest.openMode);
    EXPECT_EQ(1, Send(CWM_FILE_LINK, 2, LPARAM{0}));
    EXPECT_EQ(0, g_cmdFileRequest.openMode);
    EXPECT_EQ(1, Send(CWM_FILE_LINK, 6, LPARAM{1}));
    EXPECT_EQ(1, GetFileLoadFlag());
    EXPECT_EQ(1, Send(CWM_FILE_LINK, 6, LPARAM{0}));
    EXPECT_EQ(0, GetFileLoadFlag());
    EXPECT_EQ(1, Send(CWM_FILE_LINK, 7, "memo"));
    EXPECT_EQ(1, Send(CWM_FILE_LINK, 7, nullptr));

    // External dictionary on or off.
    g_sysParam.EXTDIC = 1;
    EXPECT_EQ(123, Send(CWM_DIC_FUNCTION, 19, LPARAM{0}));
    g_sysParam.EXTDIC = 0;
    EXPECT_EQ(1, Send(CWM_DIC_FUNCTION, 19, LPARAM{0}));
}

// The options and the path reach every view of a drawing shown in two views, and no other
// drawing.
TEST_F(DrawFileServicesTest, OptionsAndPathGoToEveryViewOfTheDrawing)
{
    HWND other = NewDrawing();
    HWND first = NewDrawing();
    HWND second = NewDrawing();
    ShareDrawing(first, second);
    Activate(second);
    ASSERT_EQ(second, GetActiveView());

    const std::string path = "C:\\drawings\\" + std::string(220, 'p') + ".tcf";
    ASSERT_EQ(1, Send(CWM_VIEW_PATH, 1, path.c_str()));
    EXPECT_EQ(path, Info(first)->path);
    EXPECT_EQ(path, Info(second)->path);
    EXPECT_STREQ("", Info(other)->path);
    char got[MAX_PATH] = {};
    ASSERT_EQ(1, Send(CWM_VIEW_PATH, 0, got));
    EXPECT_EQ(path, got);

    ASSERT_EQ(1, Send(CWM_VIEW_OPTION, 1, LPARAM{1}));
    EXPECT_EQ(1, Info(first)->saveByCmd);
    EXPECT_EQ(1, Info(second)->saveByCmd);
    EXPECT_EQ(0, Info(other)->saveByCmd);
    EXPECT_EQ(1, Send(CWM_VIEW_OPTION, 0, LPARAM{0}));

    ASSERT_EQ(1, Send(CWM_VIEW_OPTION, 3, LPARAM{1}));
    EXPECT_EQ(1, Info(first)->openMode);
    EXPECT_EQ(1, Info(second)->openMode);
    EXPECT_EQ(0, Info(other)->openMode);
    EXPECT_EQ(1, Send(CWM_VIEW_OPTION, 3, LPARAM{2}));
    EXPECT_EQ(1, Send(CWM_VIEW_OPTION, 3, LPARAM{0}));
    EXPECT_EQ(0, Info(first)->openMode);

    // A save-as to another name drops the flag in every view of the drawing.
    RunViewNotifyCmd(Info(second), 1);
    EXPECT_EQ(0, Info(first)->saveByCmd);
    EXPECT_EQ(0, Info(second)->saveByCmd);

    // A drawing in one view keeps its options to itself.
    Activate(other);
    ASSERT_EQ(1, Send(CWM_VIEW_OPTION, 1, LPARAM{1}));
    EXPECT_EQ(1, Info(other)->saveByCmd);
    EXPECT_EQ(0, Info(first)->saveByCmd);
}

// A named save writes the open drawing whose path is that name.
TEST_F(DrawFileServicesTest, NamedSaveWritesTheDrawingOfThatPath)
{
    char dir[MAX_PATH] = {};
    GetTempPathA(sizeof dir, dir);
    const std::string file = std::string(dir) + "kv_drawfile_save.tcf";
    DeleteFileA(file.c_str());
    HWND view = NewDrawing();
    Add(Line(0, 0, 10, 10));
    ASSERT_EQ(1, Send(CWM_VIEW_PATH, 1, file.c_str()));
    NewDrawing();   // another drawing is active

    EXPECT_EQ(0, Send(CWM_SAVE_DRAWING, 0, (std::string(dir) + "kv_not_open.tcf").c_str()));
    EXPECT_EQ(1, Send(CWM_SAVE_DRAWING, 0, file.c_str()));
    EXPECT_STREQ(file.c_str(), g_cmdFileRequest.name);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(file.c_str()));
    EXPECT_EQ(0, Modified(view));
    DeleteFileA(file.c_str());
}

// While a module has said it saves the drawing itself, the overwrite save leaves the file to it
// (the save notification command runs instead); the flag cleared, the save writes again.
TEST_F(DrawFileServicesTest, SaveByCommandFlagKeepsTheOverwriteSaveFromWriting)
{
    char dir[MAX_PATH] = {};
    GetTempPathA(sizeof dir, dir);
    const std::string file = std::string(dir) + "kv_drawfile_bycmd.tcf";
    DeleteFileA(file.c_str());
    const int savedRunMode = g_runMode;
    g_runMode = 0;   // the overwrite save asks no question
    g_sysParam.SHARE = 1;  // shared-file locking on, whatever the settings loaded before
    HWND view = NewDrawing();
    Add(Line(0, 0, 10, 10));
    ASSERT_EQ(1, Send(CWM_VIEW_PATH, 1, file.c_str()));
    ASSERT_EQ(1, Send(CWM_VIEW_OPTION, 1, LPARAM{1}));
    // This program folder has no module for the notification command: its error box is closed.
    g_boxesClosed = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseMessageBoxes);
    EXPECT_EQ(0, SaveDrawingWindow(view, 1));
    KillTimer(nullptr, timer);
    EXPECT_EQ(1, g_boxesClosed);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(file.c_str()));
    EXPECT_EQ(1, Modified(view));

    // A save without questions writes it all the same, and the host takes no lock on the file.
    EXPECT_EQ(1, Send(CWM_SAVE_DRAWING, 0, nullptr));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(file.c_str()));
    EXPECT_EQ(0, Info(view)->shareLockFlag);
    DeleteFileA(file.c_str());

    ASSERT_EQ(1, Send(CWM_VIEW_OPTION, 1, LPARAM{0}));
    EXPECT_EQ(1, SaveDrawingWindow(view, 1));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(file.c_str()));
    EXPECT_EQ(0, Modified(view));
    EXPECT_EQ(1, Info(view)->shareLockFlag);
    g_runMode = savedRunMode;
    DeleteFileA(file.c_str());
}

// Sheet frame: the sheet inside the margins, about the drawing origin, for landscape and
// portrait paper; a drawing scale of 0 counts as 1:1. It matches the margin frame the views paint.
TEST_F(DrawFileServicesTest, SheetFrameInsideTheMargins)
{
    g_paperMargin.left = 25, g_paperMargin.right = 20, g_paperMargin.top = 20, g_paperMargin.bottom = 20;
    g_paperMargin.left2 = 20, g_paperMargin.right2 = 20, g_paperMargin.top2 = 25, g_paperMargin.bottom2 = 25;
    g_paperMargin.color = 2;
    struct Case {
        double w, h, scale;
        double left, top, right, bottom;
        bool sameAsPainted;
    } cases[] = {
        {42000, 29700, 0.01, -18500, 12850, 19000, -12850, true},    // A3 landscape, 1:100
        {29700, 42000, 0.01, -12850, 18500, 12850, -18500, true},    // A3 portrait, 1:100
        {420, 297, 0.0, -185, 128.5, 190, -128.5, false},            // scale 0: 1:1
        {420, 297, 1e9, -185, 128.5, 190, -128.5, false},            // absurd scale: 1:1
    };
    HWND view = NewDrawing();
    for (const Case& c : cases) {
        DrawingInfo& d = Drawing(view);
        d.extentX = c.w;
        d.extentY = c.h;
        d.scale = c.scale;
        d.originMode = 0;
        double out[4] = {};
        ASSERT_EQ(1, Send(CWM_GET_SHEET_FRAME, 0, out)) << c.w;
        EXPECT_DOUBLE_EQ(c.left, out[0]) << c.w << " " << c.scale;
        EXPECT_DOUBLE_EQ(c.top, out[1]) << c.w << " " << c.scale;
        EXPECT_DOUBLE_EQ(c.right, out[2]) << c.w << " " << c.scale;
        EXPECT_DOUBLE_EQ(c.bottom, out[3]) << c.w << " " << c.scale;
        if (c.sameAsPainted) {
            const PaperFrames painted = ComputePaperFrames(d, g_paperMargin);
            for (int i = 0; i < 4; ++i)
                EXPECT_DOUBLE_EQ(painted.margin[i], out[i]) << i;
        }
    }

    // Without a margin frame there is no sheet frame; the block stays as it was.
    g_paperMargin.color = 0;
    double out[4] = {1, 2, 3, 4};
    EXPECT_EQ(0, Send(CWM_GET_SHEET_FRAME, 0, out));
    EXPECT_EQ(1.0, out[0]);
    g_paperMargin.color = 2;
    GuardedTail shortBlock(24);
    EXPECT_EQ(0, Send(CWM_GET_SHEET_FRAME, 0, shortBlock.Get()));
}

// Colour tables: multiples of 100 give the palette (low word 100 with the contrast rule), other
// kinds the drawing's colours (101..199 with the contrast rule); entry 0 is the background.
TEST_F(DrawFileServicesTest, ColourTablesOfPaletteAndDrawing)
{
    const COLORREF bk = GetDrawBkColor();
    g_colorTable[5] = bk;
    g_colorTable[6] = RGB(10, 20, 30);
    std::vector<INT32> table(kColorTableSize, -7);
    EXPECT_EQ(0, Send(CWM_GET_COLOR_TABLE, 150, table.data())) << "drawing colours need a drawing";
    EXPECT_EQ(-7, table[0]);

    HWND view = NewDrawing();
    ColorRecord* colors = MZioGetDbInfoPtr(0, Db(view))->colors;
    colors[5].red = GetRValue(bk), colors[5].green = GetGValue(bk), colors[5].blue = GetBValue(bk);
    colors[6].red = 0x140, colors[6].green = 50, colors[6].blue = 60;   // high bits are not colour
    struct Case {
        WPARAM kind;
        COLORREF entry5, entry6;
    } cases[] = {
        {200, bk, RGB(10, 20, 30)},
        {0, bk, RGB(10, 20, 30)},
        {100, GetContrastColor(bk, bk), GetContrastColor(RGB(10, 20, 30), bk)},
        {1, bk, RGB(0x40, 50, 60)},
        {150, GetContrastColor(bk, bk), GetContrastColor(RGB(0x40, 50, 60), bk)},
        {250, bk, RGB(0x40, 50, 60)},
    };
    ASSERT_NE(bk, GetContrastColor(bk, bk));
    for (const Case& c : cases) {
        std::fill(table.begin(), table.end(), -7);
        ASSERT_EQ(1, Send(CWM_GET_COLOR_TABLE, c.kind, table.data())) << c.kind;
        EXPECT_EQ(static_cast<INT32>(bk), table[0]) << c.kind;
        EXPECT_EQ(static_cast<INT32>(c.entry5), table[5]) << c.kind;
        EXPECT_EQ(static_cast<INT32>(c.entry6), table[6]) << c.kind;
        EXPECT_NE(-7, table[256]) << c.kind;
    }
    GuardedTail shortTable(1024);
    EXPECT_EQ(0, Send(CWM_GET_COLOR_TABLE, 200, shortTable.Get()));
}

// Each dictionary function hands the engine exactly its fields and writes back exactly its
// results.
TEST_F(DrawFileServicesTest, DictionaryFieldsPassedPerFunction)
{
    enum : unsigned {
        KIND = 1, TEXT = 2, PARAM = 4, TEXT1 = 8, TEXT2 = 16, V1 = 32, V2 = 64, CODE = 128, CODE2 = 256,
    };
    enum : unsigned { OUT_RESULT = 1, OUT_V1 = 2, OUT_V2 = 4, OUT_KIND = 8 };
    struct Case {
        int function;
        unsigned passed;
        unsigned written;
        LRESULT result;
    } cases[] = {
        {3, TEXT2 | CODE | CODE2, 0, 7},
        {4, TEXT2 | CODE | V1 | V2, OUT_RESULT, 1},
        {6, TEXT2 | CODE | V1 | V2, OUT_RESULT, 1},
        {5, TEXT2 | CODE | KIND | TEXT | V1 | V2, OUT_RESULT, 1},
        {7, TEXT2 | CODE | KIND | TEXT | V1 | V2, OUT_RESULT, 1},
        {8, TEXT2, OUT_V1, 1},
        {9, TEXT2, OUT_V1, 1},
        {10, CODE | TEXT1, OUT_V1 | OUT_V2, 1},
        {12, CODE | TEXT1, OUT_V1 | OUT_V2, 1},
        {11, CODE | KIND | TEXT | TEXT1 | PARAM, OUT_V1 | OUT_V2, 1},
        {14, CODE | KIND | TEXT | TEXT1 | PARAM, OUT_V1, 1},
        {13, TEXT1, OUT_KIND, 1},
        {15, TEXT1, OUT_V1 | OUT_V2, 1},
        {16, TEXT1, OUT_V1 | OUT_V2, 1},
        {17, KIND | TEXT1, OUT_V1 | OUT_V2, 1},
        {18, TEXT1 | CODE, 0, 1},
        {22, CODE, 0, 0},
    };
    SetDicEngineForTest(FakeDicEngine);
    for (const Case& c : cases) {
        auto rec = std::make_unique<DicRequest>();
        std::memset(rec.get(), 0, sizeof *rec);
        rec->nKind = 3;
        rec->pText = 0x1234;
        rec->nParam = 55;
        rec->dValue1 = 1.25;
        rec->dValue2 = 2.5;
        rec->nCode = 66;
        rec->nCode2 = 77;
        g_dicSeen = DicSeen();
        ASSERT_EQ(c.result, Send(CWM_DIC_FUNCTION, c.function, rec.get())) << c.function;
        ASSERT_EQ(1, g_dicSeen.calls) << c.function;
        const DicFunctionRequest& r = g_dicSeen.req;
        EXPECT_EQ(c.function, r.function);
        EXPECT_EQ(c.passed & KIND ? 3 : 0, r.kind) << c.function;
        EXPECT_EQ(c.passed & TEXT ? 0x1234 : 0, r.text) << c.function;
        EXPECT_EQ(c.passed & PARAM ? 55 : 0, r.param) << c.function;
        EXPECT_EQ(c.passed & TEXT1 ? rec->text1 : nullptr, r.text1) << c.function;
        EXPECT_EQ(c.passed & TEXT2 ? rec->text2 : nullptr, r.text2) << c.function;
        EXPECT_EQ(c.passed & V1 ? 1.25 : 0.0, r.value1) << c.function;
        EXPECT_EQ(c.passed & V2 ? 2.5 : 0.0, r.value2) << c.function;
        EXPECT_EQ(c.passed & CODE ? 66 : 0, r.code) << c.function;
        EXPECT_EQ(c.passed & CODE2 ? 77 : 0, r.code2) << c.function;
        EXPECT_EQ(c.written & OUT_RESULT ? 11.5 : 0.0, rec->dResult) << c.function;
        EXPECT_EQ(c.written & OUT_V1 ? 21.5 : 1.25, rec->dValue1) << c.function;
        EXPECT_EQ(c.written & OUT_V2 ? 31.5 : 2.5, rec->dValue2) << c.function;
        EXPECT_EQ(c.written & OUT_KIND ? 41 : 3, rec->nKind) << c.function;
        EXPECT_EQ(0x1234, rec->pText) << c.function;
    }

    // 1, 2 and 20 hand over the module's record itself.
    auto rec = std::make_unique<DicRequest>();
    std::memset(rec.get(), 0, sizeof *rec);
    for (int f : {1, 2, 20}) {
        g_dicSeen = DicSeen();
        EXPECT_EQ(7, Send(CWM_DIC_FUNCTION, f, rec.get())) << f;
        EXPECT_EQ(reinterpret_cast<DicFunctionRequest*>(rec.get()), g_dicSeen.address) << f;
    }

    // Font counts come from the engine's font functions; kinds 3 and 4 of 21 go to the engine.
    g_dicSeen = DicSeen();
    rec->nKind = 2;
    ASSERT_EQ(1, Send(CWM_DIC_FUNCTION, 21, rec.get()));
    EXPECT_EQ(MZioGetFontNum(2), rec->pText);
    rec->nKind = 9;
    ASSERT_EQ(1, Send(CWM_DIC_FUNCTION, 21, rec.get()));
    EXPECT_EQ(0, g_dicSeen.calls);
    rec->nKind = 4;
    rec->pText = 99;
    ASSERT_EQ(1, Send(CWM_DIC_FUNCTION, 21, rec.get()));
    ASSERT_EQ(1, g_dicSeen.calls);
    EXPECT_EQ(4, g_dicSeen.req.kind);
    EXPECT_EQ(99, g_dicSeen.req.text);
    EXPECT_EQ(rec->text2, g_dicSeen.req.text2);
    EXPECT_EQ(nullptr, g_dicSeen.req.text1);
    ASSERT_EQ(1, Send(CWM_DIC_FUNCTION, 23, rec.get()));
    EXPECT_EQ(MZioGetFontNum(0), rec->nKind);
    rec->nKind = 0;
    rec->nCode = 0;
    EXPECT_EQ(MZioGetFontNm(0, 0, 0), Send(CWM_DIC_FUNCTION, 24, rec.get()));
    rec->nCode = -1;
    EXPECT_EQ(0, Send(CWM_DIC_FUNCTION, 24, rec.get()));
}

// Records shorter than the function reads, and paths that are not a text under 260 bytes, are
// refused with 0 and nothing is done with them.
TEST_F(DrawFileServicesTest, ShortRecordsAndBadPathsRefused)
{
    SetDicEngineForTest(FakeDicEngine);
    g_dicSeen = DicSeen();
    struct DicCase {
        int function;
        size_t size;
        LRESULT result;
    } dicCases[] = {
        {4, offsetof(DicRequest, nCode) + 3, 0},
        {4, offsetof(DicRequest, nCode) + 4, 1},
        {1, sizeof(DicRequest) - 1, 0},
        {3, sizeof(DicRequest) - 4, 0},
        {13, offsetof(DicRequest, text2) - 1, 0},
        {13, offsetof(DicRequest, text2), 1},
        {8, offsetof(DicRequest, dValue2) - 1, 0},
        {23, 12, 1},
        {23, 11, 0},
    };
    for (const DicCase& c : dicCases) {
        GuardedTail tail(c.size);
        std::memset(tail.Get(), 0, c.size);
        EXPECT_EQ(c.result, Send(CWM_DIC_FUNCTION, c.function, tail.Get())) << c.function << " " << c.size;
    }
    EXPECT_EQ(2, g_dicSeen.calls);   // only the records long enough reached the engine (23 needs none)
    {
        GuardedTail tail(offsetof(DicRequest, pText));
        reinterpret_cast<DicRequest*>(tail.Get())->nKind = 1;
        EXPECT_EQ(0, Send(CWM_DIC_FUNCTION, 21, tail.Get())) << "kind 1 writes pText";
    }

    // Input scale: points, ratios, element records and the view/element pair.
    HWND view = NewDrawing();
    ElementRecord line = Line(1, 2, 3, 4);
    struct ScaleCase {
        int function;
        size_t size;
        LRESULT result;
    } scaleCases[] = {
        {4, 7, 0}, {4, 8, 1}, {5, 8, 1}, {7, 15, 0}, {7, 16, 1}, {9, 8, 0}, {9, 16, 1},
        {6, kElementDataSize - 1, 0}, {6, kElementDataSize, 1}, {8, kElementDataSize - 1, 0},
    };
    for (const ScaleCase& c : scaleCases) {
        GuardedTail tail(c.size);
        std::memset(tail.Get(), 0, c.size);
        EXPECT_EQ(c.result, Send(CWM_INPUT_SCALE, c.function, tail.Get())) << c.function << " " << c.size;
    }
    for (WPARAM f : {12, 13}) {
        GuardedTail oneWord(sizeof(INT_PTR));
        *reinterpret_cast<INT_PTR*>(oneWord.Get()) = reinterpret_cast<INT_PTR>(view);
        EXPECT_EQ(0, Send(CWM_INPUT_SCALE, f, oneWord.Get())) << f;
        GuardedTail shortElement(kElementDataSize - 1);
        const INT_PTR badElement[2] = {reinterpret_cast<INT_PTR>(view), reinterpret_cast<INT_PTR>(shortElement.Get())};
        EXPECT_EQ(0, Send(CWM_INPUT_SCALE, f, badElement)) << f;
        const INT_PTR notAView[2] = {reinterpret_cast<INT_PTR>(Main()), reinterpret_cast<INT_PTR>(&line)};
        EXPECT_EQ(0, Send(CWM_INPUT_SCALE, f, notAView)) << f;
        const INT_PTR pair[2] = {reinterpret_cast<INT_PTR>(view), reinterpret_cast<INT_PTR>(&line)};
        EXPECT_EQ(1, Send(CWM_INPUT_SCALE, f, pair)) << f;
        EXPECT_EQ(3.0, line.line.x2) << "no input scale: unchanged";
    }

    // File links 0 and 5: an unterminated path, or one that does not fit 260 bytes.
    GuardedTail unterminated(64);
    std::memset(unterminated.Get(), 'a', 64);
    const std::string tooLong = "C:\\" + std::string(MAX_PATH - 3, 'd');
    ASSERT_EQ(static_cast<size_t>(MAX_PATH), tooLong.size());
    const std::string fits = tooLong.substr(0, MAX_PATH - 1);
    for (WPARAM f : {0, 5, 7}) {
        EXPECT_EQ(0, Send(CWM_FILE_LINK, f, unterminated.Get())) << f;
        EXPECT_EQ(0, Send(CWM_FILE_LINK, f, tooLong.c_str())) << f;
        EXPECT_EQ(0, Send(CWM_FILE_LINK, f, LPARAM{0x100})) << f;
    }
    EXPECT_EQ(1, Send(CWM_FILE_LINK, 0, fits.c_str())) << "no raster beside that drawing: nothing to load";
}

// Extents, memo data and drawing into a window, each through its request record.
TEST_F(DrawFileServicesTest, ExtentMemoDataAndForeignWindowDraw)
{
    HWND view = NewDrawing();
    ElementRecord* line = Add(Line(10, 20, -5, 40));
    ASSERT_NE(nullptr, line);
    ElementExtent box = {};
    CmdRequest req = Req(view, line);
    req.nFlag = reinterpret_cast<INT_PTR>(&box);
    ASSERT_EQ(1, Send(CWM_ELEMENT_EXTENT, 0, &req));
    EXPECT_EQ(-5.0, box.left);
    EXPECT_EQ(40.0, box.top);
    EXPECT_EQ(10.0, box.right);
    EXPECT_EQ(20.0, box.bottom);
    req.nArg1 = 0x12345678;   // not a database
    EXPECT_EQ(0, Send(CWM_ELEMENT_EXTENT, 0, &req));
    req.nArg1 = reinterpret_cast<INT_PTR>(Db(view));
    GuardedTail shortBox(sizeof box - 1);
    req.nFlag = reinterpret_cast<INT_PTR>(shortBox.Get());
    EXPECT_EQ(0, Send(CWM_ELEMENT_EXTENT, 0, &req));

    // The memo-data database attached to the drawing.
    CmdRequest read = Req(view);
    EXPECT_EQ(0, Send(CWM_READ_SUBDB_ELEMENT, 0, &read));
    ASSERT_EQ(0, m_memo.Create(0, nullptr, nullptr, nullptr, nullptr, nullptr));
    auto info = std::make_unique<PageInfo>();
    MZioGetDBInfo(info.get(), m_memo.pDb);
    std::memset(info->drawing.memoNumber, 'x', sizeof info->drawing.memoNumber);   // no zero
    info->drawing.memoNumber[0] = '5';
    MZioSetDBInfo(info.get(), m_memo.pDb);
    ElementRecord memoLine = Line(1, 1, 2, 2);
    ElementRecord* inMemo = MZioAppendElement(&memoLine, m_memo.pDb);
    ASSERT_NE(nullptr, inMemo);
    Db(view)->attach[2] = reinterpret_cast<INT_PTR>(m_memo.pDb);
    EXPECT_EQ(5, Send(CWM_GET_SUBDB_NUMBER));
    std::strcpy(info->drawing.memoNumber, "12,");
    MZioSetDBInfo(info.get(), m_memo.pDb);
    EXPECT_EQ(12, Send(CWM_GET_SUBDB_NUMBER));
    ElementRecord buffer = {};
    read.nFlag = READ_FIRST_OR_THIS;
    read.pMember = reinterpret_cast<INT_PTR>(&buffer);
    EXPECT_EQ(reinterpret_cast<LRESULT>(inMemo), Send(CWM_READ_SUBDB_ELEMENT, 0, &read));
    EXPECT_EQ(2.0, buffer.line.x2);
    read.hView = Main();
    EXPECT_EQ(0, Send(CWM_READ_SUBDB_ELEMENT, 0, &read));

    // Drawing rectangle to pixels of the view, and a line drawn into a memory bitmap.
    double rect[4] = {-10, 10, 10, -10};
    RECT pixels = {};
    CmdRequest px = Req(view);
    px.pElement = reinterpret_cast<INT_PTR>(rect);
    px.nFlag = reinterpret_cast<INT_PTR>(&pixels);
    ASSERT_EQ(1, Send(CWM_VIEW_RECT_TO_PIXELS, 0, &px));
    EXPECT_LT(pixels.left, pixels.right);
    EXPECT_LT(pixels.top, pixels.bottom);

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 64, 64);
    HGDIOBJ old = SelectObject(dc, bmp);
    RECT whole = {0, 0, 64, 64};
    FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    double fit[4] = {-10, 50, 20, 0};
    CmdRequest draw = Req(view);
    draw.nPage = reinterpret_cast<INT_PTR>(dc);
    draw.pElement = reinterpret_cast<INT_PTR>(fit);
    draw.nFlag = reinterpret_cast<INT_PTR>(&whole);
    draw.pMark = reinterpret_cast<INT_PTR>(line);
    draw.hWnd = reinterpret_cast<HWND>(2);
    ASSERT_EQ(1, Send(CWM_DRAW_TO_WINDOW_EX, 0, &draw));
    int lit = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            lit += GetPixel(dc, x, y) != RGB(0, 0, 0);
    EXPECT_GT(lit, 0);
    draw.nPage = 0;   // no device context
    EXPECT_EQ(0, Send(CWM_DRAW_TO_WINDOW_EX, 0, &draw));
    EXPECT_EQ(0, Send(CWM_DRAW_TO_WINDOW, 0, &draw));
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}
