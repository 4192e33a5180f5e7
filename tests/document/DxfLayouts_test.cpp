// DXF drawings with paper space layouts and with layers that are off or
// frozen: only the model comes in, what was left out is named, hidden layers
// come in hidden with their elements, and the view is fitted to what it shows.
#include "document/DxfHostFixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/MsgText.h"
#include "document/LayerModel.h"
#include "document/OpenDrawing.h"
#include "view/ViewList.h"

namespace {

class DxfLayoutsTest : public DxfThroughHostTest {
protected:
    void SetUp() override {
        SetMDIClientWnd(s_frame->m_hWndClient);
        ClearViewList();
        LoadProgramCommandTable();
    }

    // Opens the file; the texts of the import's messages go to `messages`.
    DrawingDb* Open(const std::string& dxf, std::vector<std::string>* messages = nullptr) {
        const std::string path = m_dir.File("drawing.dxf");
        if (!testutil::WriteFileBytes(path, dxf)) return nullptr;
        testutil::BoxAnswerer report(GetMsgText(7130));
        if (OpenDrawingFile(s_frame->m_hWnd, path.c_str()) != 1) return nullptr;
        if (messages) {
            *messages = report.Texts();
            for (std::string& m : *messages)
                if (m.compare(0, path.size() + 1, path + "\n") == 0) m.erase(0, path.size() + 1);
        }
        return GetViewDb(GetActiveView());
    }

    // Layers of page 0 as "number:name:shown", for the layers first..last.
    static std::string Layers(DrawingDb* db, int first, int last) {
        std::string s;
        for (int n = first; n <= last; ++n) {
            int displayed = 0;
            char name[kLayerNameSize] = {};
            GetLayerInfoFromPage(MZioGetDbInfoPtr(0, db), n, nullptr, &displayed, nullptr, nullptr, nullptr, name);
            s += std::to_string(n) + ":" + name + ":" + (displayed ? "shown" : "hidden") + ";";
        }
        return s;
    }

    testutil::TempDir m_dir;
};

std::string Line(const char* layer, double x1, double y1, double x2, double y2, const std::string& extra = "") {
    return "  0\nLINE\n  8\n" + std::string(layer) + "\n" + extra + " 10\n" + std::to_string(x1) + "\n 20\n" +
           std::to_string(y1) + "\n 11\n" + std::to_string(x2) + "\n 21\n" + std::to_string(y2) + "\n";
}

// A plan of 100 x 50 in model space.
const std::string kPlan = Line("0", 0, 0, 100, 0) + Line("0", 100, 0, 100, 50);
const char kPlanElements[] = "L0 0,0-100,0;L0 100,0-100,50;";

// A layer table: colour 1 off (negative), colour 1 frozen (flag 1), colour 1
// shown, colour 5 shown.
const std::string kTables =
    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n4\n"
    "  0\nLAYER\n  2\nOFF\n 70\n0\n 62\n-1\n  6\nCONTINUOUS\n"
    "  0\nLAYER\n  2\nFROZEN\n 70\n1\n 62\n1\n  6\nCONTINUOUS\n"
    "  0\nLAYER\n  2\nSHOWN\n 70\n0\n 62\n1\n  6\nCONTINUOUS\n"
    "  0\nLAYER\n  2\nBLUE\n 70\n0\n 62\n5\n  6\nCONTINUOUS\n"
    "  0\nENDTAB\n  0\nENDSEC\n";

std::string WithTables(const std::string& entities, const std::string& blocks = "") {
    std::string s = "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n" + kTables;
    if (!blocks.empty()) s += "  0\nSECTION\n  2\nBLOCKS\n" + blocks + "  0\nENDSEC\n";
    return s + "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
}

// A host table where only entry 5 is near DXF's red (colour 1) and entry 9
// near its blue (5), all else grey; the host's own after the case.
struct NearColours {
    NearColours() {
        memcpy(saved, g_colorTable, sizeof saved);
        for (int n = 1; n < kColorTableSize; ++n) g_colorTable[n] = RGB(128, 128, 128);
        g_colorTable[5] = RGB(250, 10, 0);
        g_colorTable[9] = RGB(0, 0, 240);
    }
    ~NearColours() { memcpy(g_colorTable, saved, sizeof saved); }
    COLORREF saved[kColorTableSize];
};

// Entities of a layout (group 67 = 1, whichever reader takes them, and the
// *Paper_Space blocks placed in the model) are left out and named; the model's
// entities around them come in.
TEST_F(DxfLayoutsTest, PaperSpaceIsLeftOutAndNamed) {
    const std::string frameBlock =
        "  0\nBLOCK\n  8\n0\n  2\n*Paper_Space0\n 70\n0\n 10\n0\n 20\n0\n  3\n*Paper_Space0\n" +
        Line("0", 0, 0, 420, 0) + "  0\nENDBLK\n  8\n0\n";
    const struct {
        const char* name;
        std::string entities, blocks;
        int left;
    } cases[] = {
        {"line read here", Line("0", 0, 0, 420, 297, " 67\n1\n") + kPlan, "", 1},
        {"line read by dxflib", Line("0", 0, 0, 420, 297, " 67\n1\n999\nnote\n") + kPlan, "", 1},
        {"model line with group 67 = 0", Line("0", 0, 0, 100, 0, " 67\n0\n") + Line("0", 100, 0, 100, 50), "", 0},
        {"frame of a polyline, a circle and a text",
         "  0\nLWPOLYLINE\n 67\n1\n  8\n0\n 90\n4\n 70\n1\n 10\n0\n 20\n0\n 10\n420\n 20\n0\n 10\n420\n 20\n297\n"
         " 10\n0\n 20\n297\n"
         "  0\nCIRCLE\n 67\n1\n  8\n0\n 10\n5\n 20\n5\n 40\n2\n"
         "  0\nTEXT\n 67\n1\n  8\n0\n 10\n300\n 20\n10\n 40\n5\n  1\nTITLE\n"
         "  0\nMTEXT\n 67\n1\n  8\n0\n 10\n300\n 20\n30\n 40\n5\n  1\nNOTE\n" +
             kPlan,
         "", 4},
        {"old polyline with its vertices",
         "  0\nPOLYLINE\n 67\n1\n  8\n0\n 66\n1\n 70\n1\n"
         "  0\nVERTEX\n  8\n0\n 10\n0\n 20\n0\n  0\nVERTEX\n  8\n0\n 10\n420\n 20\n0\n"
         "  0\nVERTEX\n 67\n1\n  8\n0\n 10\n420\n 20\n297\n  0\nSEQEND\n  8\n0\n" +
             kPlan,
         "", 1},
        {"layout block placed in the model, any case",
         kPlan + "  0\nINSERT\n  8\n0\n  2\n*PAPER_SPACE0\n 10\n0\n 20\n0\n", frameBlock, 1},
        {"reference in paper space", kPlan + "  0\nINSERT\n 67\n1\n  8\n0\n  2\nB\n 10\n0\n 20\n0\n", kBlockB, 1},
    };
    for (const auto& c : cases) {
        // With the header of an old file too: group 67 is read the same.
        for (const char* header : {"", "  9\n$ACADVER\n  1\nAC1009\n"}) {
            std::vector<std::string> messages;
            DrawingDb* db = Open(DxfFile(c.entities, c.blocks, header), &messages);
            ASSERT_NE(db, nullptr) << c.name;
            EXPECT_EQ(DescribeElements(db), kPlanElements) << c.name;
            if (c.left == 0)
                EXPECT_TRUE(messages.empty()) << c.name;
            else
                EXPECT_EQ(messages, std::vector<std::string>{"変換対象外の要素がありました｡\nペーパー空間の要素 " +
                                                             std::to_string(c.left) + "個"})
                    << c.name;
            TearDown();
        }
    }
}

// Kinds the drawing cannot hold and the layout's entities share one message.
TEST_F(DxfLayoutsTest, PaperSpaceIsNamedWithTheKindsLeftOut) {
    std::vector<std::string> messages;
    ASSERT_NE(Open(DxfFile(kPlan + "  0\nHATCH\n  8\n0\n" + Line("0", 0, 0, 1, 1, " 67\n1\n") +
                           Line("0", 0, 0, 2, 2, " 67\n1\n")),
                   &messages),
              nullptr);
    EXPECT_EQ(messages, std::vector<std::string>{"変換対象外の要素がありました｡\nHATCH 1個\nペーパー空間の要素 2個"});
}

// Layers off (negative colour) or frozen (flag 1) come in hidden with their
// elements; names are matched in any case, for the colour and the state alike.
TEST_F(DxfLayoutsTest, HiddenLayersComeInHiddenWithTheirElements) {
    NearColours colours;
    DrawingDb* db = Open(WithTables(Line("off", 0, 0, 1, 0) + Line("FROZEN", 0, 1, 1, 1) + Line("Shown", 0, 2, 1, 2) +
                                    Line("SHOWN", 0, 3, 1, 3) + Line("ELSEWHERE", 0, 4, 1, 4)));
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(filetest::FileRoadFixture::Describe(db), "L1 c5 0,0-1,0;L2 c5 0,1-1,1;L3 c5 0,2-1,2;L3 c5 0,3-1,3;L4 c1 0,4-1,4;");
    EXPECT_EQ(Layers(db, 1, 4), "1:OFF:hidden;2:FROZEN:hidden;3:SHOWN:shown;4:ELSEWHERE:shown;");
}

// A reference on an off layer hides its parts on layer "0" only; one on a
// frozen layer hides all its parts, which go to its layer with their own
// colours. Nested references follow the outer one.
TEST_F(DxfLayoutsTest, ReferencesOnHiddenLayers) {
    NearColours colours;
    // Block P: a line on "0" and one on BLUE; block N holds a reference to P on "0".
    const std::string blocks =
        "  0\nBLOCK\n  8\n0\n  2\nP\n 70\n0\n 10\n0\n 20\n0\n  3\nP\n" + Line("0", 0, 0, 1, 0) +
        Line("blue", 0, 1, 1, 1) + "  0\nENDBLK\n  8\n0\n"
        "  0\nBLOCK\n  8\n0\n  2\nN\n 70\n0\n 10\n0\n 20\n0\n  3\nN\n"
        "  0\nINSERT\n  8\n0\n  2\nP\n 10\n0\n 20\n0\n  0\nENDBLK\n  8\n0\n";
    const struct {
        const char* name;
        const char* layer;
        const char* block;
        const char* elements;
        const char* layers;
    } cases[] = {
        {"off", "OFF", "P", "L1 c5 0,0-1,0;L2 c9 0,1-1,1;", "1:OFF:hidden;2:BLUE:shown;"},
        {"frozen", "FROZEN", "P", "L1 c5 0,0-1,0;L1 c9 0,1-1,1;", "1:FROZEN:hidden;2::shown;"},
        {"frozen, nested", "frozen", "N", "L1 c5 0,0-1,0;L1 c9 0,1-1,1;", "1:FROZEN:hidden;2::shown;"},
        {"shown", "SHOWN", "P", "L1 c5 0,0-1,0;L2 c9 0,1-1,1;", "1:SHOWN:shown;2:BLUE:shown;"},
    };
    for (const auto& c : cases) {
        DrawingDb* db = Open(WithTables("  0\nINSERT\n  8\n" + std::string(c.layer) + "\n  2\n" + c.block +
                                            "\n 10\n0\n 20\n0\n",
                                        blocks));
        ASSERT_NE(db, nullptr) << c.name;
        EXPECT_EQ(filetest::FileRoadFixture::Describe(db), c.elements) << c.name;
        EXPECT_EQ(Layers(db, 1, 2), c.layers) << c.name;
        TearDown();
    }
}

// The view is fitted to the elements it shows: a long line on an off layer
// leaves the plan filling the view; with nothing shown the paper is shown and
// the elements are still there.
TEST_F(DxfLayoutsTest, TheViewFitsWhatItShows) {
    ShowWindow(s_frame->m_hWnd, SW_SHOW);
    DrawingDb* db = Open(WithTables(kPlan + Line("OFF", -5000, -5000, 9000, 9000)));
    ASSERT_NE(db, nullptr);
    HWND view = GetActiveView();
    Pump();
    RECT rc;
    GetClientRect(view, &rc);
    ASSERT_GT(rc.right, 100);
    ASSERT_GT(rc.bottom, 100);
    int left, top, right, bottom;
    const ViewSlot& s = CurrentViewSlot(GetViewInfo(view));
    DrawingToPixel(s, rc.right, rc.bottom, 0, 50, &left, &top);
    DrawingToPixel(s, rc.right, rc.bottom, 100, 0, &right, &bottom);
    EXPECT_GE(left, 0);
    EXPECT_GE(top, 0);
    EXPECT_LE(right, rc.right);
    EXPECT_LE(bottom, rc.bottom);
    EXPECT_TRUE(right - left > rc.right * 3 / 4 || bottom - top > rc.bottom * 3 / 4)
        << left << "," << top << "-" << right << "," << bottom;
    TearDown();

    db = Open(WithTables(Line("OFF", 0, 0, 1, 0) + Line("FROZEN", 0, 1, 1, 1)));
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(DescribeElements(db), "L1 0,0-1,0;L2 0,1-1,1;");
}

}  // namespace
