// The DXF road: the open road hands the file to the import module, which makes
// the drawing through the host messages.
#include "document/DxfHostFixture.h"

#include <malloc.h>

#include <cstring>
#include <memory>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "common/ProgramRun.h"
#include "common/ScreenCapture.h"
#include "cmdhost/CadAppCmd.h"
#include "core/MainFrame.h"
#include "core/MsgText.h"
#include "core/SysParam.h"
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

// dxflib reads the LINE without an end y with y 0; the colours keep their DXF
// numbers when the host has no colour table.
const char kExpected[] =
    "L0 c3 1.5,-2-40,25.25;P1 7,8;C1 c7 10,12 r7.5;A0 0,0 r5 0.0000-1.5708;L0 c7 0,0-1,1;L0 c7 1,1-2,0;"
    "T1 3,4 h2.5 [A-1 %s%n];";

class DxfImportTest : public FileRoadFixture {
protected:
    void SetUp() override {
        FileRoadFixture::SetUp();
        m_main = &testutil::SharedFrame();
        LoadProgramCommandTable();
    }

public:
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
    EXPECT_EQ(m_main->Count(CWM_DB_ADD_ELEMENT), 7);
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


TEST_F(DxfThroughHostTest, DxfOpensThroughTheHostServices) {
    ASSERT_TRUE(IsWindow(s_frame->m_hWnd));
    SetMDIClientWnd(s_frame->m_hWndClient);
    ClearViewList();
    ASSERT_EQ(GetMainWnd(), s_frame->m_hWnd);
    LoadProgramCommandTable();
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


// Bytes the C heap holds now (the module's own memory comes from it).
size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// An entity of very many groups (a file made to take memory) holds no more
// than the last value of each code while it is read, as dxflib keeps them, and
// an entity the drawing cannot hold holds nothing: the memory in use when the
// element after it arrives has not grown with its groups.
TEST_F(DxfImportTest, AnEntityOfVeryManyGroupsTakesNoMemoryForThem) {
    ServeDrawingMessages();
    const auto serve = m_main->handler;
    std::vector<size_t> inUse;  // at each element
    m_main->handler = [&](UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
        if (msg == CWM_DB_ADD_ELEMENT) inUse.push_back(HeapInUse());
        if (msg == CWM_GET_MESSAGE_TEXT) {  // the texts of the message that names the hatch
            result = reinterpret_cast<LRESULT>(GetMsgText(static_cast<int>(l)));
            return true;
        }
        return serve(msg, w, l, result);
    };
    const int groups = 300000;
    const std::string shortLine = "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n";
    std::string layers, extended = "1001\nAPP\n", edges = " 91\n1\n 92\n1\n 93\n" + std::to_string(groups / 4) + "\n";
    for (int i = 0; i < groups; ++i) layers += "  8\nA\n", extended += "1000\nx\n";
    for (int i = 0; i < groups / 4; ++i) edges += " 72\n1\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n";
    const struct {
        const char* name;
        std::string entity;  // between two short lines
        const char* expected;
        const char* message;  // what the import says it left out, "" for nothing
    } cases[] = {
        {"a line with its layer again and again",
         "  0\nLINE\n  8\n0\n 10\n2\n 20\n2\n" + layers + " 11\n3\n 21\n3\n", "L1 c7 2,2-3,3;", ""},
        {"a line with extended data", "  0\nLINE\n  8\n0\n 10\n2\n 20\n2\n 11\n3\n 21\n3\n" + extended,
         "L0 c7 2,2-3,3;", ""},
        {"a hatch of many edges", "  0\nHATCH\n  8\n0\n" + edges, "", "HATCH 1個"},
    };
    for (const auto& c : cases) {
        const std::string dxf = DxfFile(shortLine + c.entity + shortLine);
        const std::string path = m_dir.File("groups.dxf");
        ASSERT_TRUE(testutil::WriteFileBytes(path, dxf)) << c.name;
        inUse.clear();
        testutil::BoxAnswerer report(GetMsgText(7130));
        ASSERT_EQ(OpenDrawingFile(m_frame, path.c_str()), 1) << c.name;
        EXPECT_EQ(Describe(GetActiveDb()), std::string("L0 c7 0,0-1,1;") + c.expected + "L0 c7 0,0-1,1;") << c.name;
        const std::vector<std::string> none, one{path + "\n変換対象外の要素がありました｡\n" + c.message};
        EXPECT_EQ(report.Texts(), *c.message ? one : none) << c.name;
        ASSERT_GE(inUse.size(), 2u) << c.name;
        // Far less than the file, which its groups would take ten times over.
        EXPECT_LT(inUse.back(), inUse.front() + dxf.size() / 4)
            << c.name << ": " << inUse.back() - inUse.front() << " bytes more";
    }
}

TEST_F(DxfThroughHostTest, EveryEntityKindBecomesItsElements) {
    SetMDIClientWnd(s_frame->m_hWndClient);
    ClearViewList();
    LoadProgramCommandTable();
    testutil::TempDir dir;
    struct Case {
        const char* name;
        std::string dxf;
        const char* expected;
    } cases[] = {
        {"line", DxfFile("  0\nLINE\n  8\n0\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n"), "L0 1,2-3,4;"},
        {"point", DxfFile("  0\nPOINT\n  8\n0\n 10\n5\n 20\n6\n"), "P0 5,6;"},
        {"circle", DxfFile("  0\nCIRCLE\n  8\n0\n 10\n1\n 20\n1\n 40\n2\n"), "C0 1,1 r2;"},
        {"arc", DxfFile("  0\nARC\n  8\n0\n 10\n0\n 20\n0\n 40\n5\n 50\n0\n 51\n90\n"), "A0 0,0 r5 0.0000-1.5708 d0;"},
        {"ellipse", DxfFile("  0\nELLIPSE\n  8\n0\n 10\n1\n 20\n1\n 11\n10\n 21\n0\n 40\n0.5\n 41\n0\n 42\n6.283185307179586\n"),
         "E0 1,1 a11,1 q0.5;"},
        {"elliptic arc", DxfFile("  0\nELLIPSE\n  8\n0\n 10\n0\n 20\n0\n 11\n10\n 21\n0\n 40\n0.5\n 41\n0\n 42\n1.5707963267948966\n"),
         "e0 0,0 a10,0 q0.5 0.0000-1.5708 d0;"},
        {"text", DxfFile("  0\nTEXT\n  8\n0\n 10\n3\n 20\n4\n 40\n2.5\n  1\nABC\n 50\n90\n"), "T0 3,4 h2.5 a1.5708 [ABC];"},
        {"mtext", DxfFile("  0\nMTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n3\n 71\n7\n  1\n{\\fArial|b0;AB}\\PCD\n"),
         "T0 0,5 h3 a0 [AB];T0 0,0 h3 a0 [CD];"},
        {"lwpolyline with a bulge",
         DxfFile("  0\nLWPOLYLINE\n  8\n0\n 90\n3\n 70\n0\n 10\n0\n 20\n0\n 10\n10\n 20\n0\n 42\n1\n 10\n10\n 20\n10\n"),
         "L0 0,0-10,0;A0 10,5 r5 -1.5708-1.5708 d0;"},
        {"closed polyline",
         DxfFile("  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0\n 20\n0\n 70\n1\n"
                 "  0\nVERTEX\n  8\n0\n 10\n0\n 20\n0\n  0\nVERTEX\n  8\n0\n 10\n4\n 20\n0\n"
                 "  0\nVERTEX\n  8\n0\n 10\n4\n 20\n3\n  0\nSEQEND\n  8\n0\n"),
         "L0 0,0-4,0;L0 4,0-4,3;L0 4,3-0,0;"},
        {"block inserted twice, turned and scaled",
         DxfFile("  0\nINSERT\n  8\n0\n  2\nB\n 10\n10\n 20\n0\n 41\n2\n 42\n2\n 50\n90\n"
                 "  0\nINSERT\n  8\n0\n  2\nB\n 10\n0\n 20\n5\n 41\n3\n 42\n1\n",
                 kBlockB),
         "L0 10,0-10,2;L0 0,5-3,5;"},
        {"nested block",
         DxfFile("  0\nINSERT\n  8\n0\n  2\nN\n 10\n5\n 20\n5\n",
                 std::string(kBlockB) +
                     "  0\nBLOCK\n  8\n0\n  2\nN\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n  3\nN\n"
                     "  0\nINSERT\n  8\n0\n  2\nB\n 10\n1\n 20\n1\n  0\nENDBLK\n  8\n0\n"),
         "L0 6,6-7,6;"},
        {"attribute of a reference",
         DxfFile("  0\nINSERT\n  8\n0\n 66\n1\n  2\nB\n 10\n0\n 20\n0\n"
                 "  0\nATTRIB\n  8\n0\n 10\n0\n 20\n-3\n 40\n1\n  1\nR-12\n  2\nTAG\n 70\n0\n  0\nSEQEND\n  8\n0\n",
                 kBlockB),
         "L0 0,0-1,0;T0 0,-3 h1 a0 [R-12];"},
        {"dimension", DxfFile("  0\nDIMENSION\n  8\n0\n  2\n*D1\n 10\n0\n 20\n0\n 70\n0\n 13\n0\n 23\n0\n 14\n1\n 24\n0\n",
                              "  0\nBLOCK\n  8\n0\n  2\n*D1\n 70\n1\n 10\n0\n 20\n0\n 30\n0\n  3\n*D1\n"
                              "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n7\n 21\n0\n  0\nENDBLK\n  8\n0\n"),
         "L0 0,0-7,0;"},
        {"UTF-8 text", DxfFile("  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n  1\n\xE6\x97\xA5\xE6\x9C\xAC\n",
                               "", "  9\n$ACADVER\n  1\nAC1027\n"),
         "T0 0,0 h1 a0 [日本];"},
        {"block defined after the entities that use it",
         "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n0\n 21\n1\n"
         "  0\nINSERT\n  8\n0\n  2\nB\n 10\n5\n 20\n0\n  0\nCIRCLE\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n"
         "  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS\n" + std::string(kBlockB) + "  0\nENDSEC\n  0\nEOF\n",
         "L0 0,0-0,1;L0 5,0-6,0;C0 0,0 r1;"},
        {"code page 1252 text", DxfFile("  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n  1\n\xB1" "5\n", "",
                                        "  9\n$DWGCODEPAGE\n  3\nANSI_1252\n"),
         "T0 0,0 h1 a0 [±5];"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File("kind.dxf");
        ASSERT_TRUE(testutil::WriteFileBytes(path, c.dxf.c_str())) << c.name;
        ASSERT_EQ(OpenDrawingFile(s_frame->m_hWnd, path.c_str()), 1) << c.name;
        HWND view = GetActiveView();
        ASSERT_NE(view, nullptr) << c.name;
        EXPECT_EQ(DescribeElements(GetViewDb(view)), c.expected) << c.name;
        TearDown();
    }
}

// One undo step takes the whole import away, and redo brings it back as it was.
TEST_F(DxfThroughHostTest, UndoRemovesTheWholeImport) {
    SetMDIClientWnd(s_frame->m_hWndClient);
    ClearViewList();
    LoadProgramCommandTable();
    testutil::TempDir dir;
    const std::string path = dir.File("undo.dxf");
    ASSERT_TRUE(testutil::WriteFileBytes(
        path, DxfFile("  0\nLINE\n  8\n0\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n"
                      "  0\nTEXT\n  8\n0\n 10\n3\n 20\n4\n 40\n2.5\n  1\nABC\n"
                      "  0\nINSERT\n  8\n0\n  2\nB\n 10\n10\n 20\n0\n",
                      kBlockB)
                  .c_str()));
    ASSERT_EQ(OpenDrawingFile(s_frame->m_hWnd, path.c_str()), 1);
    HWND view = GetActiveView();
    ASSERT_NE(view, nullptr);
    const std::string imported = DescribeElements(GetViewDb(view));
    EXPECT_EQ(imported, "L0 1,2-3,4;T0 3,4 h2.5 a0 [ABC];L0 10,0-11,0;");
    EXPECT_EQ(SendMessageA(s_frame->m_hWnd, CWM_DB_UNDO, 0, 0), 1);
    EXPECT_EQ(DescribeElements(GetViewDb(view)), "");
    EXPECT_EQ(SendMessageA(s_frame->m_hWnd, CWM_DB_REDO, 0, 0), 1);
    EXPECT_EQ(DescribeElements(GetViewDb(view)), imported);
}

// The caption of the import's messages.
const char* DxfCaption() { return GetMsgText(7130); }

// A drawing open in the host before each case: the case must leave it as it was.
class OpenDrawingKept {
public:
    explicit OpenDrawingKept(HWND frame, const std::string& path) {
        if (!testutil::WriteFileBytes(path, kDxf) || OpenDrawingFile(frame, path.c_str()) != 1) return;
        m_view = GetActiveView();
        m_elements = FileRoadFixture::Describe(GetViewDb(m_view));
        m_modified = GetViewInfo(m_view)->modified;
    }
    HWND View() const { return m_view; }
    // Why the drawing is not as it was, or "" when it is.
    std::string Changes() const {
        if (!IsWindow(m_view) || FileRoadFixture::CountViews() != 1) return "the drawing windows changed";
        if (FileRoadFixture::Describe(GetViewDb(m_view)) != m_elements) return "the elements changed";
        if (GetViewInfo(m_view)->modified != m_modified) return "the modified mark changed";
        return "";
    }

private:
    HWND m_view = nullptr;
    std::string m_elements;
    int m_modified = 0;
};

// A file the import refuses gets one message in Japanese, with the fault and the
// line it is on; the drawing already open stays as it was and the host goes on.
// Each case is one fault of the reader.
TEST_F(DxfThroughHostTest, RefusedFilesSayWhyAndLeaveTheOpenDrawingAlone) {
    SetMDIClientWnd(s_frame->m_hWndClient);
    ClearViewList();
    LoadProgramCommandTable();
    testutil::TempDir dir;
    OpenDrawingKept open(s_frame->m_hWnd, dir.File("open.dxf"));
    ASSERT_NE(open.View(), nullptr);
    const std::string damaged = "ファイルが異常です。図面と認識できません。 \n";
    const std::string nulCode = std::string(3, '\0');
    struct Case {
        const char* name;
        std::string content;
        std::string message;
    } cases[] = {
        // The value of a line's x: 5,000 digits (dxflib's own loop never ended on it).
        {"long value.dxf", DxfFile("  0\nLINE\n  8\n0\n 10\n" + std::string(5000, '1') + "\n 20\n0\n 11\n1\n 21\n1\n"),
         damaged + "2049文字を超える行があります（16行目）"},
        {"one line.dxf", std::string(100000, '0'), damaged + "2049文字を超える行があります（1行目）"},
        {"nul code.dxf", DxfFile("  0\nLINE\n  8\n0\n" + nulCode + "\n1\n 20\n2\n"),
         damaged + "グループコードが数値ではありません（15行目）"},
        {"text.dxf", "hello\nworld\n", damaged + "グループコードが数値ではありません（1行目）"},
        {"novalue.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10",
         damaged + "グループコードの値がないままファイルが終わっています（7行目）"},
        {"hugecount.dxf",
         "  0\nSECTION\n  2\nENTITIES\n  0\nLWPOLYLINE\n 90\n999999999\n 10\n0\n 20\n0\n  0\nENDSEC\n  0\nEOF\n",
         damaged + "個数がファイルの残りの行数を超えています（8行目）"},
        {"truncated.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1\n 20\n2\n",
         damaged + "ファイルが終わりの印（EOF）の前で切れています"},
        {"noentities.dxf", "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nEOF\n", damaged + "ENTITIESセクションがありません"},
        {"empty.dxf", "", damaged + "ファイルが空です"},
        {"binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22),
         "この図面フォーマットには対応していません \nバイナリ形式のDXFです"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(c.name);
        ASSERT_TRUE(testutil::WriteFileBytes(path, c.content)) << c.name;
        testutil::BoxAnswerer report(DxfCaption());
        EXPECT_EQ(OpenDrawingFile(s_frame->m_hWnd, path.c_str()), 0) << c.name;
        EXPECT_EQ(open.Changes(), "") << c.name;
        EXPECT_EQ(report.Texts(), std::vector<std::string>{path + "\n" + c.message}) << c.name;
    }
    // The host still serves its modules.
    EXPECT_STREQ(reinterpret_cast<const char*>(SendMessageA(s_frame->m_hWnd, CWM_GET_MESSAGE_TEXT, 0, 7130)),
                 DxfCaption());
}

// The import reads a file a megabyte at a time: a line end split between two
// pieces (CR LF, or CR CR LF as a CR LF file written once more in text mode) is
// one line end, and lines cross the pieces whole.
TEST_F(DxfThroughHostTest, LineEndsAcrossThePiecesOfABigFile) {
    SetMDIClientWnd(s_frame->m_hWndClient);
    ClearViewList();
    LoadProgramCommandTable();
    testutil::TempDir dir;
    const size_t piece = 1 << 20, lines = 60000;  // more than two pieces
    std::string entities;
    for (size_t i = 0; i < lines; ++i)
        entities += "  0\nLINE\n  8\n0\n 10\n" + std::to_string(i) + "\n 20\n0\n 11\n" + std::to_string(i) + "\n 21\n1\n";
    for (const std::string eol : {"\r\n", "\r\r\n"}) {
        const std::string body = WithLineEnds(DxfFile(entities), eol);
        // A comment first, as long as it takes to put a byte of the body at the last byte of the
        // first piece: each CR of a line end (the rest of that line end is in the next piece), then
        // the first digit of a value whose code line is whole in the first piece.
        const size_t lf = body.rfind('\n', piece - 1 - 8);
        const size_t valueAt = body.rfind(eol + " 10" + eol, piece - 40) + 2 * eol.size() + 3;
        std::vector<std::pair<std::string, size_t>> ends = {{"the last CR", lf - 1}, {"a value", valueAt}};
        if (eol.size() == 3) ends.push_back({"the first CR", lf - 2});
        for (const auto& [ending, at] : ends) {
            const std::string where = ending + " of " + std::to_string(eol.size()) + "-byte line ends";
            const std::string dxf = "999" + eol + std::string(piece - 4 - 2 * eol.size() - at, 'x') + eol + body;
            ASSERT_EQ(dxf[piece - 1], body[at]) << where;
            const std::string path = dir.File("big.dxf");
            ASSERT_TRUE(testutil::WriteFileBytes(path, dxf));
            testutil::BoxAnswerer report(DxfCaption());
            ASSERT_EQ(OpenDrawingFile(s_frame->m_hWnd, path.c_str()), 1) << where;
            EXPECT_EQ(report.Texts(), std::vector<std::string>()) << where;
            HWND view = GetActiveView();
            ASSERT_NE(view, nullptr);
            DrawingDb* db = GetViewDb(view);
            ElementRecord buf;
            size_t count = 0, wrong = 0;
            for (ElementRecord* e = MZioReadElement(nullptr, 0, &buf, db); e; e = MZioReadElement(e, 1, &buf, db)) {
                const double x = static_cast<double>(count++);
                if (buf.layer != 0 || buf.line.x1 != x || buf.line.y1 != 0 || buf.line.x2 != x || buf.line.y2 != 1)
                    ++wrong;
            }
            EXPECT_EQ(count, lines) << where;
            EXPECT_EQ(wrong, 0u) << where;
            TearDown();
        }
    }
}

// The import reads plain LINE entities itself and leaves any other to dxflib; a
// line gets the same element either way. Each case is a line that the import
// reads itself, then the same line with a comment group, which goes to dxflib.
TEST_F(DxfThroughHostTest, LinesReadHereMatchDxflib) {
    SetMDIClientWnd(s_frame->m_hWndClient);
    ClearViewList();
    LoadProgramCommandTable();
    struct Case {
        std::string groups;  // the line's groups after "0 LINE"
        const char* expected;  // layer name and x1 y1 x2 y2 as dxflib gives them
    } cases[] = {
        {"  8\n0\n 62\n3\n 10\n1.5\n 20\n-2\n 11\n1e3\n 21\n.25\n", "[0] 1.5 -2 1000 0.25"},
        {" 10\n  1.5  \n 20\n+2,25\n 11\n7.\n 21\n-.5\n", "[0] 1.5 2.25 7 -0.5"},
        {" 10\n1e-400\n 20\n 0x10\n 11\n1.5e\n 21\n1e-310\n", "[0] 0 0 0 9.9999999999999694e-311"},
        // A blank number is 0 (dxflib alone left it unset: the coordinate before it, or garbage).
        {" 10\nnan\n 20\ninf\n 21\n0.1000000000000000055511151231257827\n 11\n\n", "[0] 0 0 0 0.10000000000000001"},
        {" 10\n \n 20\n5\n 11\n" + std::string(1, '\0') + "7\n", "[0] 0 5 0 0"},
        {"  8\n  lay er \n 62\n  3x\n 10\n1\n  8\nlast\n 62\n99999999999\n", "[last] 1 0 0 0"},
        {"  8\n  lay er \n 62\n\n 11\n2\n", "[  lay er ] 0 0 2 0"},
        {"  5\n1F\n100\nAcDbEntity\n  8\nL\n  6\nDASHED\n370\n25\n100\nAcDbLine\n 10\n4\n 39\n1\n210\n0\n220\n0\n"
         "230\n1\n",
         "[L] 4 0 0 0"},
    };
    std::string entities;
    for (const Case& c : cases)
        entities += "  0\nLINE\n" + c.groups + "  0\nLINE\n999\nto dxflib\n" + c.groups;
    testutil::TempDir dir;
    const std::string path = dir.File("lines.dxf");
    ASSERT_TRUE(testutil::WriteFileBytes(path, DxfFile(entities)));
    ASSERT_EQ(OpenDrawingFile(s_frame->m_hWnd, path.c_str()), 1);
    DrawingDb* db = GetViewDb(GetActiveView());
    auto info = std::make_unique<PageInfo>();
    MZioGetDBInfo(info.get(), db);
    // Each line as "[layer] x1 y1 x2 y2" and its colour (a number of the host's table).
    std::vector<std::pair<std::string, int>> lines;
    ElementRecord buf;
    for (ElementRecord* e = MZioReadElement(nullptr, 0, &buf, db); e; e = MZioReadElement(e, 1, &buf, db)) {
        char text[300];
        const char* layer = buf.layer == 0 ? "0" : info->layers.layerNames[buf.layer];
        snprintf(text, sizeof text, "[%s] %.17g %.17g %.17g %.17g", layer ? layer : "?", buf.line.x1, buf.line.y1,
                 buf.line.x2, buf.line.y2);
        lines.emplace_back(text, buf.line.s.color);
    }
    ASSERT_EQ(lines.size(), 2 * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(lines[2 * i], lines[2 * i + 1]) << cases[i].groups;
        EXPECT_EQ(lines[2 * i].first, cases[i].expected) << cases[i].groups;
    }
}

// Files that are odd but readable are read to their end: other line ends, NUL
// bytes in a value, numbers beyond a double, endless angles and references
// that hold themselves or multiply without end. What the drawing cannot hold
// is named in one message.
TEST_F(DxfThroughHostTest, OddFilesAreReadToTheirEnd) {
    SetMDIClientWnd(s_frame->m_hWndClient);
    ClearViewList();
    LoadProgramCommandTable();
    testutil::TempDir dir;
    const std::string line = "  0\nLINE\n  8\n0\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n";
    const std::string crOnly = WithLineEnds(DxfFile(line), "\r");
    const std::string notConverted = "変換対象外の要素がありました｡";
    struct Case {
        const char* name;
        std::string dxf;
        const char* expected;
        std::string message;  // "" when none
    } cases[] = {
        {"CR line ends", crOnly, "L0 1,2-3,4;", ""},
        // A CR LF file written once more in text mode.
        {"CR CR LF line ends", WithLineEnds(DxfFile(line), "\r\r\n"), "L0 1,2-3,4;", ""},
        // An empty value: two CRs in a row end two lines.
        {"CR line ends around an empty value", WithLineEnds(DxfFile("999\n\n" + line), "\r"), "L0 1,2-3,4;", ""},
        // Files write a full turn rounded: 2 pi to 11 digits, a hair above it, and 360 degrees.
        {"full turns written rounded",
         DxfFile("  0\nELLIPSE\n  8\n0\n 10\n1\n 20\n1\n 11\n10\n 21\n0\n 40\n0.5\n 41\n0\n 42\n6.28318530718\n"
                 "  0\nARC\n  8\n0\n 10\n0\n 20\n0\n 40\n5\n 50\n45\n 51\n405.0000000001\n"
                 "  0\nARC\n  8\n0\n 10\n0\n 20\n0\n 40\n5\n 50\n0\n 51\n360\n"
                 "  0\nARC\n  8\n0\n 10\n0\n 20\n0\n 40\n5\n 50\n30\n 51\n29.9999\n"),
         "E0 1,1 a11,1 q0.5;C0 0,0 r5;C0 0,0 r5;A0 0,0 r5 0.5236-0.5236 d0;", ""},
        {"NUL in a value", DxfFile("  0\nLINE\n  8\n0\n 10\n1" + std::string(1, '\0') + "junk\n 20\n2\n 11\n3\n 21\n4\n"),
         "L0 1,2-3,4;", ""},
        // dxflib reads nan and inf as 0 and 1e309 as the largest double, beyond the drawing's coordinates.
        {"numbers beyond a double",
         DxfFile("  0\nLINE\n  8\n0\n 10\nnan\n 20\ninf\n 11\n1e309\n 21\n-1e309\n" + line), "L0 1,2-3,4;",
         notConverted + "\nLINE 1個"},
        {"arc of 1e20 degrees", DxfFile("  0\nARC\n  8\n0\n 10\n0\n 20\n0\n 40\n5\n 50\n1e20\n 51\n90\n"),
         "A0 0,0 r5 1.7514-1.5708 d0;", ""},
        {"block that holds itself",
         DxfFile("  0\nINSERT\n  8\n0\n  2\nS\n 10\n0\n 20\n0\n",
                 "  0\nBLOCK\n  8\n0\n  2\nS\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n  3\nS\n"
                 "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n"
                 "  0\nINSERT\n  8\n0\n  2\nS\n 10\n5\n 20\n5\n  0\nENDBLK\n  8\n0\n"),
         "L0 0,0-1,0;", notConverted + "\nINSERT 1個"},
        {"arrays of arrays of an empty block",
         DxfFile("  0\nINSERT\n  8\n0\n  2\nF\n 10\n0\n 20\n0\n 70\n4000\n 71\n5000\n" + line,
                 "  0\nBLOCK\n  8\n0\n  2\nE\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n  3\nE\n  0\nENDBLK\n  8\n0\n"
                 "  0\nBLOCK\n  8\n0\n  2\nF\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n  3\nF\n"
                 "  0\nINSERT\n  8\n0\n  2\nE\n 10\n0\n 20\n0\n 70\n4000\n 71\n5000\n  0\nENDBLK\n  8\n0\n"),
         "L0 1,2-3,4;", notConverted + "\nINSERT 1個"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File("odd.dxf");
        ASSERT_TRUE(testutil::WriteFileBytes(path, c.dxf)) << c.name;
        testutil::BoxAnswerer report(DxfCaption());
        ASSERT_EQ(OpenDrawingFile(s_frame->m_hWnd, path.c_str()), 1) << c.name;
        HWND view = GetActiveView();
        ASSERT_NE(view, nullptr) << c.name;
        EXPECT_EQ(DescribeElements(GetViewDb(view)), c.expected) << c.name;
        const std::vector<std::string> none, one{path + "\n" + c.message};
        EXPECT_EQ(report.Texts(), c.message.empty() ? none : one) << c.name;
        TearDown();
    }
}

// Layers keep their names; colours go to the nearest entry of the host's table.
TEST_F(DxfThroughHostTest, LayersByNameAndColoursByNearestEntry) {
    SetMDIClientWnd(s_frame->m_hWndClient);
    ClearViewList();
    LoadProgramCommandTable();
    COLORREF saved[kColorTableSize];
    memcpy(saved, g_colorTable, sizeof saved);
    for (int n = 1; n < kColorTableSize; ++n) g_colorTable[n] = RGB(128, 128, 128);
    g_colorTable[5] = RGB(250, 10, 0);
    g_colorTable[9] = RGB(0, 0, 240);
    testutil::TempDir dir;
    const std::string path = dir.File("layers.dxf");
    ASSERT_TRUE(testutil::WriteFileBytes(
        path, DxfFile("  0\nLINE\n  8\nWALL\n 62\n1\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n"
                      "  0\nCIRCLE\n  8\nDUCT\n 62\n5\n 10\n0\n 20\n0\n 40\n1\n"
                      "  0\nLINE\n  8\nWALL\n 62\n1\n 10\n0\n 20\n1\n 11\n1\n 21\n1\n")
                  .c_str()));
    const int opened = OpenDrawingFile(s_frame->m_hWnd, path.c_str());
    memcpy(g_colorTable, saved, sizeof saved);
    ASSERT_EQ(opened, 1);
    DrawingDb* db = GetViewDb(GetActiveView());
    EXPECT_EQ(FileRoadFixture::Describe(db), "L1 c5 0,0-1,0;C2 c9 0,0 r1;L1 c5 0,1-1,1;");
    auto info = std::make_unique<PageInfo>();
    MZioGetDBInfo(info.get(), db);
    ASSERT_TRUE(info->layers.layerNames[1] && info->layers.layerNames[2]);
    EXPECT_STREQ(info->layers.layerNames[1], "WALL");
    EXPECT_STREQ(info->layers.layerNames[2], "DUCT");
}

// An entity of colour "by layer" takes its layer's colour wherever the layer
// table stands in the file, before the entities or after them (with or without
// the blocks after them too).
TEST_F(DxfThroughHostTest, ByLayerColoursWhereverTheLayerTableStands) {
    SetMDIClientWnd(s_frame->m_hWndClient);
    ClearViewList();
    LoadProgramCommandTable();
    // A host table where only entry 5 is near DXF's red (colour 1); the host's own after the case.
    struct ColorTable {
        ColorTable() {
            memcpy(saved, g_colorTable, sizeof saved);
            for (int n = 1; n < kColorTableSize; ++n) g_colorTable[n] = RGB(128, 128, 128);
            g_colorTable[5] = RGB(250, 10, 0);
        }
        ~ColorTable() { memcpy(g_colorTable, saved, sizeof saved); }
        COLORREF saved[kColorTableSize];
    } table;
    const std::string tables = "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n"
                               "  0\nLAYER\n  2\nRED\n 70\n0\n 62\n1\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n";
    const std::string blocks = "  0\nSECTION\n  2\nBLOCKS\n" + std::string(kBlockB) + "  0\nENDSEC\n";
    const std::string entities = "  0\nSECTION\n  2\nENTITIES\n"
                                 "  0\nLINE\n  8\nRED\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n"
                                 "  0\nCIRCLE\n  8\nRED\n 10\n0\n 20\n0\n 40\n1\n"
                                 "  0\nINSERT\n  8\nRED\n  2\nB\n 10\n5\n 20\n0\n  0\nENDSEC\n";
    const std::string eof = "  0\nEOF\n";
    const struct {
        const char* name;
        std::string dxf;
    } cases[] = {
        {"tables first", tables + blocks + entities + eof},
        {"tables after the entities", blocks + entities + tables + eof},
        {"tables and blocks after the entities", entities + tables + blocks + eof},
    };
    testutil::TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.File("colours.dxf");
        ASSERT_TRUE(testutil::WriteFileBytes(path, c.dxf)) << c.name;
        ASSERT_EQ(OpenDrawingFile(s_frame->m_hWnd, path.c_str()), 1) << c.name;
        EXPECT_EQ(FileRoadFixture::Describe(GetViewDb(GetActiveView())), "L1 c5 0,0-1,0;C1 c5 0,0 r1;L1 c5 5,0-6,0;")
            << c.name;
        TearDown();
    }
}

// A spline becomes short lines close to the curve; entities the drawing cannot
// hold are named in one message.
TEST_F(DxfThroughHostTest, SplinesAsLinesAndSkippedEntitiesNamed) {
    SetMDIClientWnd(s_frame->m_hWndClient);
    ClearViewList();
    LoadProgramCommandTable();
    testutil::TempDir dir;
    const std::string path = dir.File("spline.dxf");
    ASSERT_TRUE(testutil::WriteFileBytes(
        path, DxfFile("  0\nSPLINE\n  8\n0\n 70\n8\n 71\n3\n 72\n8\n 73\n4\n 74\n0\n"
                      " 40\n0\n 40\n0\n 40\n0\n 40\n0\n 40\n1\n 40\n1\n 40\n1\n 40\n1\n"
                      " 10\n0\n 20\n0\n 10\n0\n 20\n10\n 10\n10\n 20\n10\n 10\n10\n 20\n0\n"
                      "  0\nHATCH\n  8\n0\n  0\n3DSOLID\n  8\n0\n  0\nHATCH\n  8\n0\n")
                  .c_str()));
    testutil::BoxAnswerer report(DxfCaption());
    ASSERT_EQ(OpenDrawingFile(s_frame->m_hWnd, path.c_str()), 1);
    EXPECT_EQ(report.Texts(), std::vector<std::string>{path + "\n変換対象外の要素がありました｡\n3DSOLID 1個\nHATCH 2個"});
    DrawingDb* db = GetViewDb(GetActiveView());
    ElementRecord buf;
    int lines = 0;
    double firstX = -1, firstY = -1, lastX = -1, lastY = -1;
    for (ElementRecord* e = MZioReadElement(nullptr, 0, &buf, db); e; e = MZioReadElement(e, 1, &buf, db)) {
        ASSERT_EQ(buf.type, ELT_LINE);
        if (lines++ == 0) firstX = buf.line.x1, firstY = buf.line.y1;
        lastX = buf.line.x2, lastY = buf.line.y2;
        // The cubic Bezier curve x = 30t^2 - 20t^3, y = 30t(1-t): every vertex lies on it.
        const double y = buf.line.y2;
        const double t = buf.line.x2 <= 5 ? (1 - __builtin_sqrt((y < 7.5 ? 1 - 4 * y / 30 : 0.0))) / 2
                                          : (1 + __builtin_sqrt((y < 7.5 ? 1 - 4 * y / 30 : 0.0))) / 2;
        EXPECT_NEAR(buf.line.x2, 30 * t * t - 20 * t * t * t, 0.05);
    }
    EXPECT_GE(lines, 8);
    EXPECT_EQ(firstX, 0);
    EXPECT_EQ(firstY, 0);
    EXPECT_NEAR(lastX, 10, 1e-9);
    EXPECT_NEAR(lastY, 0, 1e-9);
}

// After an import the view shows the whole drawing, even one far from the
// paper: a capture of the view has drawn pixels inside the drawing's extents
// and next to none outside them.
TEST_F(DxfThroughHostTest, TheViewShowsTheWholeDrawing) {
    SetMDIClientWnd(s_frame->m_hWndClient);
    ClearViewList();
    LoadProgramCommandTable();
    ShowWindow(s_frame->m_hWnd, SW_SHOW);
    testutil::TempDir dir;
    const std::string path = dir.File("far.dxf");
    std::string entities;
    for (int i = 0; i <= 10; ++i) {  // a grid from (5000, 7000) to (6000, 7500)
        char line[200];
        snprintf(line, sizeof line, "  0\nLINE\n  8\n0\n 62\n2\n 10\n%d\n 20\n7000\n 11\n%d\n 21\n7500\n", 5000 + 100 * i,
                 5000 + 100 * i);
        entities += line;
        snprintf(line, sizeof line, "  0\nLINE\n  8\n0\n 62\n2\n 10\n5000\n 20\n%d\n 11\n6000\n 21\n%d\n", 7000 + 50 * i,
                 7000 + 50 * i);
        entities += line;
    }
    ASSERT_TRUE(testutil::WriteFileBytes(path, DxfFile(entities).c_str()));
    ASSERT_EQ(OpenDrawingFile(s_frame->m_hWnd, path.c_str()), 1);
    HWND view = GetActiveView();
    ASSERT_NE(view, nullptr);
    Pump();
    RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    RECT rc;
    GetClientRect(view, &rc);
    const int w = rc.right, h = rc.bottom;
    ASSERT_GT(w, 100);
    ASSERT_GT(h, 100);
    const ViewSlot& s = CurrentViewSlot(GetViewInfo(view));
    int left, top, right, bottom;
    DrawingToPixel(s, w, h, 5000, 7500, &left, &top);
    DrawingToPixel(s, w, h, 6000, 7000, &right, &bottom);
    // The extents sit inside the view and fill most of its width or height.
    EXPECT_GE(left, 0);
    EXPECT_GE(top, 0);
    EXPECT_LE(right, w);
    EXPECT_LE(bottom, h);
    EXPECT_TRUE(right - left > w * 3 / 4 || bottom - top > h * 3 / 4) << left << "," << top << "-" << right << "," << bottom;

    HDC dc = GetDC(view);
    const std::vector<DWORD> px = testutil::CopyPixels(dc, 0, 0, w, h);
    ReleaseDC(view, dc);
    ASSERT_EQ(size_t(w) * size_t(h), px.size());
    // Lines of the drawing's colour, inside and outside the extents (3 pixels of slack).
    const DWORD background = px[0];
    int inside = 0, outside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (px[y * w + x] == background) continue;
            if (x >= left - 3 && x <= right + 3 && y >= top - 3 && y <= bottom + 3) ++inside;
            else ++outside;
        }
    EXPECT_GT(inside, 22 * 50);  // 22 grid lines, each many pixels long
    // Outside: at most a cursor mark or a frame line, never the drawing.
    EXPECT_LT(outside, inside / 10) << "inside " << inside << " outside " << outside;
}


// As a user opens it from the command line: the program says why it refuses a
// file with a value of 5,000 digits, goes on answering, and closes.
TEST(DxfEndToEndTest, ALongValueIsRefusedAndTheProgramGoesOn) {
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    testutil::TempDir dir;
    const std::string file = dir.File("long value.dxf");
    ASSERT_TRUE(testutil::WriteFileBytes(
        file, DxfFile("  0\nLINE\n  8\n0\n 10\n" + std::string(5000, '1') + "\n 20\n0\n 11\n1\n 21\n1\n")));
    testutil::RunningProgram program;
    ASSERT_TRUE(program.Launch("\"" + file + "\""));
    HWND box = testutil::WaitForDialog(program.pid, DxfCaption(), 30000);
    ASSERT_NE(box, nullptr) << "the refusal shows";
    char text[1024] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    EXPECT_EQ(std::string(text), file + "\nファイルが異常です。図面と認識できません。 \n2049文字を超える行があります（16行目）");
    testutil::AnswerBox(box, IDOK);
    EXPECT_NE(testutil::Ask(program.frame, WM_NULL), -1) << "the program answers";
    EXPECT_NE(program.Close(), -1) << "WM_CLOSE ends the program";
}

}  // namespace
