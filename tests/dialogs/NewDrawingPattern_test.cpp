// The layer patterns in the new-drawing road: the dialog lists them, and the drawing made
// with one carries its layers.
#include "view/ViewFixture.h"

#include <cstring>
#include <string>

#include "cmdhost/CmdExecutor.h"
#include "cmdhost/HostInterface.h"
#include "common/MainWindows.h"
#include "dialogs/DialogDriver.h"
#include "engine/EngineDb.h"
#include "resources/dialogs.h"

namespace {

using dlgtest::DialogDriver;

class NewDrawingPatternTest : public viewtest::MdiFixture {
protected:
    void SetUp() override {
        MdiFixture::SetUp();
        InitPaperSizeTable();
        m_main = &testutil::SharedFrame();
        m_file = m_dir.File("LayerPattern.ini");
        m_main->handler = [this](UINT msg, WPARAM, LPARAM l, LRESULT& result) {
            if (msg != CWM_CFG_GET_PATH) return false;
            lstrcpynA(reinterpret_cast<CmdConfigRequest*>(l)->pszSection, m_file.c_str(), MAX_PATH);
            result = 1;
            return true;
        };
        const char* lines[][3] = {{"PLISTNAME", "0", "\"Plumbing\""}, {"PLISTNAME", "1", "\"Air\""},
                                  {"Air", "0", "\"001511Supply\""},    {"Air", "0Grp", "\"Duct\""},
                                  {"Air", "1", "\"002010Return\""},    {"Air", "1Grp", "\"Duct\""},
                                  {"VER", "VER", "3.0"}};
        for (auto& l : lines) WritePrivateProfileStringA(l[0], l[1], l[2], m_file.c_str());
    }
    void TearDown() override {
        m_main->handler = nullptr;
        MdiFixture::TearDown();
    }

    testutil::TempDir m_dir;
    std::string m_file;
    testutil::StandInFrame* m_main = nullptr;
};

TEST_F(NewDrawingPatternTest, DialogListsPatternsAndTheNewDrawingCarriesTheChosenOne) {
    int listed = 0;
    DialogDriver driver;
    driver.Then([&](HWND dlg) {
        listed = static_cast<int>(SendDlgItemMessageA(dlg, IDC_LAYER_PATTERN, CB_GETCOUNT, 0, 0));
        dlgtest::ChooseComboItem(dlg, IDC_LAYER_PATTERN, "Air");
        dlgtest::ClickButton(dlg, IDOK);
    });
    driver.Run([&] { return ExecuteCmd(m_frame, 4000, nullptr); });
    EXPECT_EQ(listed, 3);   // "設定しない" and the two patterns
    EXPECT_STREQ(g_sysParam.szLPatRd, "Air");
    DrawingDb* db = GetActiveDb();
    ASSERT_NE(db, nullptr);
    char name[kLayerNameSize] = {};
    MZioGetLayerName(0, 15, 1, name, db);
    EXPECT_STREQ(name, "Supply");
    MZioGetLayerName(0, 20, 1, name, db);
    EXPECT_STREQ(name, "Return");
    const PageLayerBlock& lb = MZioGetDbInfoPtr(0, db)->layers;
    EXPECT_STREQ(lb.groupNames[20], "Duct");
    EXPECT_TRUE(TestLayerBit(lb.displayMask, 20));
    EXPECT_FALSE(TestLayerBit(lb.detectMask, 20));
}

}  // namespace
