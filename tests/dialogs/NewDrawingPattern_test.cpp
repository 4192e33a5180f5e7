// The layer patterns in the new-drawing road (the dialog lists them, the drawing made with
// one carries its layers) and in the pattern list dialog of the layer manager.
#include "view/ViewFixture.h"

#include <cstring>
#include <string>

#include "cmdhost/CmdExecutor.h"
#include "cmdhost/HostInterface.h"
#include "common/MainWindows.h"
#include "dialogs/DialogDriver.h"
#include "document/LayerDataFileDlg.h"
#include "document/LayerModel.h"
#include "engine/EngineDb.h"
#include "resources/dialogs.h"

namespace {

using dlgtest::DialogDriver;

// Each test gets a temporary LayerPattern.ini and the shared frame answers the config-path request
// with that file's path, so both dialogs read and write this file only.
class NewDrawingPatternTest : public viewtest::MdiFixture {
protected:
    void SetUp() override {
        MdiFixture::SetUp();
        InitPaperSizeTable();
        m_main = &testutil::SharedFrame();
        m_file = m_dir.File("LayerPattern.ini");
        // The handler captures this and claims only CWM_CFG_GET_PATH: it copies the ini path into
        // the request's pszSection, cut to MAX_PATH, and sets result to 1; any other message
        // returns false.
        m_main->handler = [this](UINT msg, WPARAM, LPARAM l, LRESULT& result) {
            if (msg != CWM_CFG_GET_PATH) return false;
            lstrcpynA(reinterpret_cast<CmdConfigRequest*>(l)->pszSection, m_file.c_str(), MAX_PATH);
            result = 1;
            return true;
        };
        // Two patterns are listed under PLISTNAME by index; the "Air" section holds one entry per
        // layer with a matching "Grp" key for its group, and the first test expects its two
        // entries on layers 15 and 20 in group "Duct".
        const char* lines[][3] = {{"PLISTNAME", "0", "\"Plumbing\""}, {"PLISTNAME", "1", "\"Air\""},
                                  {"Air", "0", "\"001511Supply\""},    {"Air", "0Grp", "\"Duct\""},
                                  {"Air", "1", "\"002010Return\""},    {"Air", "1Grp", "\"Duct\""},
                                  {"VER", "VER", "3.0"}};
        for (auto& l : lines) WritePrivateProfileStringA(l[0], l[1], l[2], m_file.c_str());
    }
    // The handler is cleared before the base teardown because the shared frame outlives this
    // fixture and the lambda points at it.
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
    // Run calls the lambda while the queued step answers the modal dialog it opens.
    driver.Run([&] { return ExecuteCmd(m_frame, 4000, nullptr); });
    EXPECT_EQ(listed, 3);   // "設定しない" and the two patterns
    EXPECT_STREQ(g_sysParam.szLPatRd, "Air");
    DrawingDb* db = GetActiveDb();
    ASSERT_NE(db, nullptr);
    char name[kLayerNameSize] = {};
    // Layers 15 and 20 of page 0 carry the names of the two "Air" entries; layer 20 is then
    // checked for its group, a set display bit and a clear detect bit.
    MZioGetLayerName(0, 15, 1, name, db);
    EXPECT_STREQ(name, "Supply");
    MZioGetLayerName(0, 20, 1, name, db);
    EXPECT_STREQ(name, "Return");
    const PageLayerBlock& lb = MZioGetDbInfoPtr(0, db)->layers;
    EXPECT_STREQ(lb.groupNames[20], "Duct");
    EXPECT_TRUE(TestLayerBit(lb.displayMask, 20));
    EXPECT_FALSE(TestLayerBit(lb.detectMask, 20));
}

TEST_F(NewDrawingPatternTest, PatternListShowsSavesAndLoads) {
    // A name is put on layer 7 before the model is built, so the model holds a named layer that
    // loading a pattern must keep.
    ASSERT_NE(NewWindow(), nullptr);
    MZioSetLayerName(0, 7, "Drain", GetActiveDb());
    BuildLayerModel(&g_layerModel);
    int listed = 0, afterSave = 0;
    std::string preview;
    DialogDriver driver;
    driver.Then([&](HWND dlg) {
        listed = static_cast<int>(SendDlgItemMessageA(dlg, IDC_LDF_LIST, LB_GETCOUNT, 0, 0));
        // LB_SETCURSEL sends no notification, so the test sends LBN_SELCHANGE itself for the
        // dialog to fill its preview of entry 1, which is "Air".
        SendDlgItemMessageA(dlg, IDC_LDF_LIST, LB_SETCURSEL, 1, 0);
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_LDF_LIST, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDC_LDF_LIST)));
        // The preview numbers layers from 1: layer 15 shows as 16 and layer 20 as 21.
        preview = dlgtest::ItemText(dlg, IDC_LDF_PREVIEW);
        dlgtest::TypeText(GetDlgItem(dlg, IDC_LDF_NAME), "Drain pipes");
        dlgtest::ClickButton(dlg, IDC_LDF_SAVE);
    });
    // The second step runs after the save, when the list already holds the new entry, and loads
    // "Air" from index 1; DoModal is then expected to return 1.
    driver.Then([&](HWND dlg) {
        afterSave = static_cast<int>(SendDlgItemMessageA(dlg, IDC_LDF_LIST, LB_GETCOUNT, 0, 0));
        SendDlgItemMessageA(dlg, IDC_LDF_LIST, LB_SETCURSEL, 1, 0);
        dlgtest::ClickButton(dlg, IDC_LDF_LOAD);
    });
    CLayerDataFileDlg dialog;
    EXPECT_EQ(driver.Run([&] { return dialog.DoModal(m_frame); }), 1);
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(preview, "  16 Supply\n  21 Return\n");
    EXPECT_EQ(afterSave, 3);
    // "Air" loaded into the page: its two layers, and the used-or-named layers of the page kept.
    const LayerPageRec& row = g_layerModel.rows[0];
    ASSERT_GE(row.groupCount, 1);
    EXPECT_STREQ(row.groups[0].name, "Duct");
    EXPECT_EQ(row.groups[0].layerCount, 2);
    // The model is freed once its rows are checked; the saved name is then read back from the ini
    // at the next free index, 2.
    FreeLayerModel(&g_layerModel);
    char name[32] = {};
    GetPrivateProfileStringA("PLISTNAME", "2", "", name, sizeof name, m_file.c_str());
    EXPECT_STREQ(name, "Drain pipes");
}

}  // namespace
