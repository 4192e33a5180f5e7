// The DXF road: the open road hands the file to the import module, which makes
// the drawing through the host messages.
#include "document/FileRoadFixture.h"

#include <cstring>

#include "cmdhost/HostInterface.h"
#include "cmdhost/CadAppCmd.h"
#include "core/MainFrame.h"
#include "core/MsgText.h"
#include "document/OpenDrawing.h"

namespace {

using filetest::FileRoadFixture;

const char kDxf[] =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  8\n0\n 62\n3\n 10\n1.5\n 20\n-2\n 30\n0\n 11\n40\n 21\n25.25\n 31\n0\n"
    "  0\nPOINT\n  8\nWALL\n 10\n7\n 20\n8\n"
    "  0\nCIRCLE\n  8\nWALL\n 10\n10\n 20\n12\n 40\n7.5\n"
    "  0\nARC\n  8\n0\n 10\n0\n 20\n0\n 40\n5\n 50\n0\n 51\n90\n"
    "  0\nLWPOLYLINE\n  8\n0\n 90\n2\n 10\n0\n 20\n0\n 10\n1\n 20\n1\n"
    "  0\nLINE\n  8\n0\n 10\n1\n 20\n1\n 11\n2\n"  // no end y: skipped
    "  0\nTEXT\n  8\nWALL\n 10\n3\n 20\n4\n 40\n2.5\n  1\nA-1 %s%n\n"
    "  0\nENDSEC\n  0\nEOF\n";

const char kExpected[] =
    "L0 c3 1.5,-2-40,25.25;P1 7,8;C1 c1 10,12 r7.5;A0 0,0 r5 0.0000-1.5708;T1 3,4 h2.5 [A-1 %s%n];";

class DxfImportTest : public FileRoadFixture {
protected:
    void SetUp() override {
        FileRoadFixture::SetUp();
        m_main = &testutil::SharedFrame();
        LoadCommandTable();
    }

public:
    // The program's command table, read once.
    static void LoadCommandTable() {
        if (GetCadSystem().m_appCmd.m_groups.empty()) GetCadSystem().m_appCmd.LoadDefFile();
    }
    void TearDown() override {
        m_main->handler = nullptr;
        FileRoadFixture::TearDown();
    }

    // Stand-ins for the database services behind the main window: a new
    // drawing window, and elements appended to the active drawing.
    void ServeDrawingMessages() {
        m_main->handler = [this](UINT msg, WPARAM, LPARAM l, LRESULT& result) {
            switch (msg) {
            case CWM_DB_NEW_WINDOW_DB: {
                HWND view = NewWindow();
                result = reinterpret_cast<LRESULT>(view ? GetViewDb(view) : nullptr);
                return true;
            }
            case CWM_DB_ADD_ELEMENT:
                result = reinterpret_cast<LRESULT>(
                    MZioAppendElement(reinterpret_cast<const ElementRecord*>(l), GetActiveDb()));
                SetDrawingModified(nullptr);
                return true;
            default:
                return false;
            }
        };
    }

    testutil::StandInFrame* m_main = nullptr;
};

TEST_F(DxfImportTest, DxfOpensThroughTheImportModuleAndShowsItsElements) {
    ServeDrawingMessages();
    const std::string path = m_dir.File("site plan.DXF");
    ASSERT_TRUE(testutil::WriteFileBytes(path, kDxf));
    const int views = CountViews();
    ASSERT_EQ(OpenDrawingFile(m_frame, path.c_str()), 1);
    EXPECT_EQ(CountViews(), views + 1);
    EXPECT_EQ(Describe(GetActiveDb()), kExpected);
    // The imported drawing is not bound to the DXF file.
    EXPECT_EQ(ViewsBoundTo(path), 0);
    EXPECT_EQ(m_main->Count(CWM_DB_ADD_ELEMENT), 5);
}

TEST_F(DxfImportTest, UnreadableDxfMakesNoDrawing) {
    ServeDrawingMessages();
    struct {
        const char* name;
        const char* content;
    } cases[] = {{"binary.dxf", "AutoCAD Binary DXF\r\n\x1a"},
                 {"noentities.dxf", "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nEOF\n"},
                 {"text.dxf", "hello\nworld\n"}};
    for (const auto& c : cases) {
        const std::string path = m_dir.File(c.name);
        ASSERT_TRUE(testutil::WriteFileBytes(path, c.content));
        const int views = CountViews();
        testutil::BoxAnswerer report("DXF");
        EXPECT_EQ(OpenDrawingFile(m_frame, path.c_str()), 0) << c.name;
        EXPECT_EQ(CountViews(), views) << c.name;
    }
    EXPECT_EQ(m_main->Count(CWM_DB_NEW_WINDOW_DB), 0);
}

TEST_F(DxfImportTest, FormatsWithoutAModuleSaySo) {
    for (const char* name : {"a.jww", "a.dwg", "a.sfc", "a.pdf", "a.jwc"}) {
        const std::string path = m_dir.File(name);
        ASSERT_TRUE(testutil::WriteFileBytes(path, "x"));
        testutil::BoxAnswerer errors(filetest::kErrorCaption);
        EXPECT_EQ(OpenDrawingFile(m_frame, path.c_str()), 0) << name;
        Sleep(100);
        const auto texts = errors.Texts();
        ASSERT_EQ(texts.size(), 1u) << name;
        EXPECT_EQ(texts[0], GetMsgText(5118)) << name;
    }
    testutil::BoxAnswerer errors(filetest::kErrorCaption);
    EXPECT_EQ(OpenDrawingFile(m_frame, m_dir.File("a.xyz").c_str()), 0);
}

// The whole road behind a real main frame: the host's own database services
// answer the module's messages.
class DxfThroughHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        strcpy(g_mainWndClassName, "KvDxfHostFrame");
        s_hooks = g_cadSystemTestHooks;
        g_cadSystemTestHooks.quietMessageBoxes = true;
        s_frame = new CMainFrame();
        RECT rc = {0, 0, 1000, 800};
        s_frame->CreateEx(nullptr, &rc);
        MSG msg;
        while (PeekMessageA(&msg, s_frame->m_hWnd, CWM_RESTORE_LAYOUT, CWM_RESTORE_LAYOUT, PM_REMOVE)) {
        }
        // The frame becomes the main window; the second start-up step stops
        // right after recording it.
        g_cadSystemTestHooks.loadRecentCmdList = [] { return 0; };
        GetCadSystem().InitMainWindow(s_frame->m_hWnd, s_frame->m_statusBar, "");
        g_cadSystemTestHooks.loadRecentCmdList = nullptr;
    }
    static void TearDownTestSuite() {
        if (s_frame && IsWindow(s_frame->m_hWnd)) DestroyWindow(s_frame->m_hWnd);
        delete s_frame;
        s_frame = nullptr;
        Pump();
        g_mainWndClassName[0] = '\0';
        // The other tests of this program talk to the shared stand-in frame.
        testutil::StandInFrame& shared = testutil::SharedFrame();
        g_cadSystemTestHooks.loadRecentCmdList = [] { return 0; };
        GetCadSystem().InitMainWindow(shared.Frame(), shared.Bar(), "");
        g_cadSystemTestHooks = s_hooks;
        shared.Pump();
    }
    void TearDown() override {
        for (HWND v : g_viewList)
            if (PDBINFO* r = GetViewInfo(v)) r->modified = 0;
        HWND client = s_frame->m_hWndClient;
        for (int guard = 0; guard < 300; ++guard) {
            HWND child = GetWindow(client, GW_CHILD);
            if (!child) break;
            SendMessageA(child, WM_CLOSE, 0, 0);
            if (IsWindow(child)) SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
        }
        Pump();
        ClearViewList();
    }
    static void Pump() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) continue;
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    static CMainFrame* s_frame;
    static CadSystemTestHooks s_hooks;
};
CMainFrame* DxfThroughHostTest::s_frame = nullptr;
CadSystemTestHooks DxfThroughHostTest::s_hooks;

TEST_F(DxfThroughHostTest, DxfOpensThroughTheHostServices) {
    ASSERT_TRUE(IsWindow(s_frame->m_hWnd));
    SetMDIClientWnd(s_frame->m_hWndClient);
    ClearViewList();
    ASSERT_EQ(GetMainWnd(), s_frame->m_hWnd);
    DxfImportTest::LoadCommandTable();
    testutil::TempDir dir;
    const std::string path = dir.File("served.dxf");
    ASSERT_TRUE(testutil::WriteFileBytes(path, kDxf));
    ASSERT_EQ(OpenDrawingFile(s_frame->m_hWnd, path.c_str()), 1);
    HWND view = GetActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(FileRoadFixture::Describe(GetViewDb(view)), kExpected);
    EXPECT_EQ(GetViewInfo(view)->modified, 1);
    EXPECT_STREQ(GetViewInfo(view)->path, "");
}

}  // namespace
