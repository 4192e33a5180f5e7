/*
 * Tests for the new-drawing, drawing-information and start dialogs, each run through a
 * DialogDriver whose queued steps act on the open dialog (choosing combo items, typing, clicking)
 * before a launcher returns. Each test then checks three things: the return code, the DrawingInfo
 * record the dialog filled, and the global system parameters that OK writes back as defaults for
 * the next new drawing. The fixture clears those globals and rebuilds the paper-size table around
 * every test. Looped cases call SetUp again themselves, so each row starts from the same state.
 * Create and edit launchers return 0 for OK and -1 for Cancel, while the start dialog returns the
 * button id or 100.
 */
#include "common/TestCommon.h"

#include <cstdlib>
#include <functional>
#include <cstring>
#include <string>

#include "DialogDriver.h"
#include "core/MsgText.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"
#include "dialogs/CreateOpenZumenDlg.h"
#include "dialogs/CreateZumenDlg.h"
#include "dialogs/DialogLaunchers.h"
#include "resources/dialogs.h"

using dlgtest::ChooseComboItem;
using dlgtest::ClickButton;
using dlgtest::DialogDriver;
using dlgtest::ItemText;
using dlgtest::MessageBoxText;
using dlgtest::TypeText;

namespace {

class NewDrawingDialogTest : public ::testing::Test {
protected:
    // Runs before each test and again by hand at the top of each loop iteration, so every case
    // starts from reset parameters, a fresh paper table and an all-zero record.
    void SetUp() override {
        ResetSysParam();
        InitPaperSizeTable();
        std::memset(&m_info, 0, sizeof m_info);
    }
    // Resetting here keeps the defaults that an OK wrote from leaking into the next test.
    void TearDown() override { ResetSysParam(); }

    // Linear search of the paper table by its row name, e.g. "A3 横"; -1 when absent, which callers
    // guard with ASSERT_GE before indexing the table.
    static int RowOf(const char* name) {
        for (int i = 0; i < kPaperSizeRows; ++i)
            if (std::strcmp(g_paperSizeTable[i].name, name) == 0) return i;
        return -1;
    }

    DrawingInfo m_info;
};

HWND Item(HWND dlg, int id) { return GetDlgItem(dlg, id); }



// A message box answered with OK; its text is kept for the test.
DialogDriver::Step AnswerBox(std::string* text) {
    // The lambda keeps only the pointer, so the string must outlive driver.Run; posting IDOK
    // closes the box, letting the modal call inside the previous step's click return.
    return [text](HWND box) {
        *text = MessageBoxText(box);
        SendMessageA(box, WM_COMMAND, IDOK, 0);
    };
}

// One row per paper, orientation and scale text; scaleValue is what the scale text should parse
// to, and the expected extent is size divided by scale, e.g. A3 横 at 1/100: 420 / 0.01 = 42000.
struct PaperCase {
    const char* paper;
    const char* orientation;
    const char* scale;
    double scaleValue;
    const char* rowName;
    double paperWidth;
    double paperHeight;
};

}  // namespace

TEST_F(NewDrawingDialogTest, StandardPaperAndScaleFillTheRecordAndTheDefaults) {
    const PaperCase cases[] = {
        {"A3", "横", "1/100", 0.01, "A3 横", 420, 297},
        {"A4", "縦", "1/50", 0.02, "A4 縦", 210, 297},
        {"B5", "横", "1", 1.0, "B5 横", 257, 182},
        {"A0", "縦", "1/2", 0.5, "A0 縦", 841, 1189},
    };
    for (const PaperCase& c : cases) {
        SCOPED_TRACE(c.rowName);
        // The fixture's SetUp ran once for the whole TEST_F; without this call each case would
        // start from the defaults the previous case's OK wrote.
        SetUp();
        std::string shownWidth, shownHeight;
        DialogDriver driver;
        driver.Then([&](HWND dlg) {
            ChooseComboItem(dlg, IDC_PAPER_LIST, c.paper);
            ChooseComboItem(dlg, IDC_ORIENT_LIST, c.orientation);
            TypeText(Item(dlg, IDC_SCALE_COMBO), c.scale);
            // The read-outs are taken before OK, so they show what the dialog computed live rather
            // than what it stored.
            shownWidth = ItemText(dlg, IDC_DRAWING_WIDTH);
            shownHeight = ItemText(dlg, IDC_DRAWING_HEIGHT);
            ClickButton(dlg, IDOK);
        });
        int result = static_cast<int>(driver.Run([&] { return RunCreateZumenDlg(&m_info); }));
        EXPECT_EQ(0, result);
        EXPECT_FALSE(driver.TimedOut());
        int row = RowOf(c.rowName);
        ASSERT_GE(row, 0);
        // The record stores the table row's code narrowed to int16_t, while the defaults below
        // store the row index itself.
        EXPECT_EQ(static_cast<int16_t>(g_paperSizeTable[row].code), m_info.paperKind);
        EXPECT_DOUBLE_EQ(c.paperWidth, m_info.paperWidth);
        EXPECT_DOUBLE_EQ(c.paperHeight, m_info.paperHeight);
        EXPECT_NEAR(c.scaleValue, m_info.scale, 1e-12);
        // E.g. A4 縦 at 1/50: 210 / 0.02 = 10500 across and 297 / 0.02 = 14850 down.
        EXPECT_NEAR(c.paperWidth / c.scaleValue, m_info.extentX, 1e-6);
        EXPECT_NEAR(c.paperHeight / c.scaleValue, m_info.extentY, 1e-6);
        // The read-out follows the typed scale at once.
        EXPECT_NEAR(c.paperWidth / c.scaleValue, std::atof(shownWidth.c_str()), 1e-6);
        EXPECT_NEAR(c.paperHeight / c.scaleValue, std::atof(shownHeight.c_str()), 1e-6);
        // The choice becomes the default of the next new drawing.
        EXPECT_EQ(row, g_sysParam.iDefPaperType);
        EXPECT_NEAR(c.scaleValue, g_sysParam.dDefPaperScale, 1e-12);
        EXPECT_DOUBLE_EQ(c.paperWidth, g_sysParam.dDelPaperCx);
        EXPECT_DOUBLE_EQ(c.paperHeight, g_sysParam.dDelPaperCy);
    }
}

// 420 / 0.01 gives 42000 with the listed "1/100"; typing "1/200" must give 420 / 0.005 = 84000,
// even though the list selection still points at "1/100".
TEST_F(NewDrawingDialogTest, TypedScaleUpdatesTheDrawingSizeNotTheSelectedListItem) {
    // The list holds "1/100" selected; the user then types another scale.
    std::string before, after;
    DialogDriver driver;
    driver.Then([&](HWND dlg) {
        ChooseComboItem(dlg, IDC_PAPER_LIST, "A3");
        HWND scale = Item(dlg, IDC_SCALE_COMBO);
        // The item is added and selected by hand, and CBN_SELCHANGE is sent explicitly because
        // CB_SETCURSEL does not notify the parent.
        LRESULT item = SendMessageA(scale, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("1/100"));
        SendMessageA(scale, CB_SETCURSEL, item, 0);
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_SCALE_COMBO, CBN_SELCHANGE), reinterpret_cast<LPARAM>(scale));
        before = ItemText(dlg, IDC_DRAWING_WIDTH);
        TypeText(scale, "1/200");
        after = ItemText(dlg, IDC_DRAWING_WIDTH);
        ClickButton(dlg, IDCANCEL);
    });
    EXPECT_EQ(-1, driver.Run([&] { return RunCreateZumenDlg(&m_info); }));
    EXPECT_EQ("42000", before);
    EXPECT_EQ("84000", after);
}

// Choosing "その他" enables the paper-size fields and disables the orientation list; 500 × 300 at
// 1/50 gives a drawing of 25000 × 15000, paper kind 0, and the custom row as the stored default.
TEST_F(NewDrawingDialogTest, CustomPaperTakesTheTypedSize) {
    std::string widthEnabled, drawingWidth;
    bool orientationEnabled = true;
    DialogDriver driver;
    driver.Then([&](HWND dlg) {
        // The scale is typed first so the drawing width read after typing the paper width already
        // divides by 1/50.
        TypeText(Item(dlg, IDC_SCALE_COMBO), "1/50");
        ChooseComboItem(dlg, IDC_PAPER_LIST, "その他");
        widthEnabled = IsWindowEnabled(Item(dlg, IDC_PAPER_WIDTH)) ? "enabled" : "disabled";
        orientationEnabled = IsWindowEnabled(Item(dlg, IDC_ORIENT_LIST)) != 0;
        TypeText(Item(dlg, IDC_PAPER_WIDTH), "500");
        TypeText(Item(dlg, IDC_PAPER_HEIGHT), "300");
        drawingWidth = ItemText(dlg, IDC_DRAWING_WIDTH);
        ClickButton(dlg, IDOK);
    });
    EXPECT_EQ(0, driver.Run([&] { return RunCreateZumenDlg(&m_info); }));
    EXPECT_EQ("enabled", widthEnabled);
    EXPECT_FALSE(orientationEnabled);
    EXPECT_EQ("25000", drawingWidth);  // typing the paper width updates the drawing width at once
    EXPECT_EQ(0, m_info.paperKind);
    EXPECT_DOUBLE_EQ(500, m_info.paperWidth);
    EXPECT_DOUBLE_EQ(300, m_info.paperHeight);
    EXPECT_DOUBLE_EQ(25000, m_info.extentX);
    EXPECT_DOUBLE_EQ(15000, m_info.extentY);
    EXPECT_EQ(CCreateZumenDlg::kCustomPaperRow, g_sysParam.iDefPaperType);
}

// Each case types a valid 1/100 scale, then its bad input, then clicks OK. The error box opens
// inside that click and is answered by the second step. The third step confirms the dialog is
// still up, reads any field the dialog reset to "0", and cancels. Scale errors give message 7490
// and paper or size errors give 7491.
TEST_F(NewDrawingDialogTest, BadInputKeepsTheDialogOpenWithItsMessage) {
    struct BadCase {
        const char* name;
        std::function<void(HWND)> enter;
        int messageId;
        int fieldReset;  // a field that must read "0" afterwards, or 0
    };
    const BadCase cases[] = {
        {"scale that is no number", [](HWND dlg) { TypeText(Item(dlg, IDC_SCALE_COMBO), "abc"); }, 7490, 0},
        {"zero scale", [](HWND dlg) { TypeText(Item(dlg, IDC_SCALE_COMBO), "0"); }, 7490, 0},
        {"custom paper without a width",
         [](HWND dlg) {
             ChooseComboItem(dlg, IDC_PAPER_LIST, "その他");
             TypeText(Item(dlg, IDC_PAPER_WIDTH), "-5");
         },
         7491, IDC_PAPER_WIDTH},
        {"custom paper with drawing width 0",
         [](HWND dlg) {
             ChooseComboItem(dlg, IDC_PAPER_LIST, "その他");
             TypeText(Item(dlg, IDC_PAPER_WIDTH), "500");
             TypeText(Item(dlg, IDC_PAPER_HEIGHT), "300");
             SetDlgItemTextA(dlg, IDC_DRAWING_WIDTH, "0");
         },
         7491, IDC_DRAWING_WIDTH},
        {"no paper chosen",
         [](HWND dlg) { SendMessageA(Item(dlg, IDC_PAPER_LIST), CB_SETCURSEL, static_cast<WPARAM>(-1), 0); },
         7491, 0},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // A marker value: a refused OK must not write the defaults, so it has to read 5
        // afterwards.
        g_sysParam.iDefPaperType = 5;
        std::string message, reset;
        bool stillOpen = false;
        DialogDriver driver;
        driver.Then([&](HWND dlg) {
                  TypeText(Item(dlg, IDC_SCALE_COMBO), "1/100");
                  c.enter(dlg);
                  ClickButton(dlg, IDOK);  // the message box runs inside this call
              })
            .Then(AnswerBox(&message))
            .Then([&](HWND dlg) {
                // A non-null child means the dialog window survived the failed OK.
                stillOpen = GetDlgItem(dlg, IDC_PAPER_LIST) != nullptr;
                if (c.fieldReset) reset = ItemText(dlg, c.fieldReset);
                ClickButton(dlg, IDCANCEL);
            });
        EXPECT_EQ(-1, driver.Run([&] { return RunCreateZumenDlg(&m_info); }));
        // Confirms all three steps, the message box included, were reached.
        EXPECT_TRUE(driver.AllStepsRan());
        EXPECT_EQ(GetMsgText(c.messageId), message);
        EXPECT_TRUE(stillOpen);
        if (c.fieldReset) {
            EXPECT_EQ("0", reset);
        }
        EXPECT_EQ(5, g_sysParam.iDefPaperType);  // defaults untouched
    }
}

// The paper and scale chosen before Cancel must not replace the stored row 2 and scale 0.05.
TEST_F(NewDrawingDialogTest, CancelLeavesTheDefaultsAlone) {
    g_sysParam.iDefPaperType = 2;
    g_sysParam.dDefPaperScale = 0.05;
    DialogDriver driver;
    driver.Then([](HWND dlg) {
        ChooseComboItem(dlg, IDC_PAPER_LIST, "B1");
        TypeText(Item(dlg, IDC_SCALE_COMBO), "1/500");
        ClickButton(dlg, IDCANCEL);
    });
    EXPECT_EQ(-1, driver.Run([&] { return RunCreateZumenDlg(&m_info); }));
    EXPECT_EQ(2, g_sysParam.iDefPaperType);
    EXPECT_DOUBLE_EQ(0.05, g_sysParam.dDefPaperScale);
}

// In create mode the dialog shows the stored defaults: the A2 縦 row, scale 0.01 written as
// "1/100", and paper width 420, giving a drawing width of 420 / 0.01 = 42000.
TEST_F(NewDrawingDialogTest, CreateModeShowsTheStoredDefaults) {
    g_sysParam.iDefPaperType = RowOf("A2 縦");
    g_sysParam.dDefPaperScale = 0.01;
    g_sysParam.dDelPaperCx = 420;
    g_sysParam.dDelPaperCy = 594;
    std::string paper, orientation, scale, paperWidth, drawingWidth;
    DialogDriver driver;
    driver.Then([&](HWND dlg) {
        paper = ItemText(dlg, IDC_PAPER_LIST);
        orientation = ItemText(dlg, IDC_ORIENT_LIST);
        scale = ItemText(dlg, IDC_SCALE_COMBO);
        paperWidth = ItemText(dlg, IDC_PAPER_WIDTH);
        drawingWidth = ItemText(dlg, IDC_DRAWING_WIDTH);
        ClickButton(dlg, IDOK);
    });
    EXPECT_EQ(0, driver.Run([&] { return RunCreateZumenDlg(&m_info); }));
    EXPECT_EQ("A2", paper);
    EXPECT_EQ("縦", orientation);
    EXPECT_EQ("1/100", scale);
    EXPECT_EQ("420", paperWidth);
    EXPECT_EQ("42000", drawingWidth);
    EXPECT_EQ(static_cast<int16_t>(g_paperSizeTable[RowOf("A2 縦")].code), m_info.paperKind);
}

TEST_F(NewDrawingDialogTest, EditModeShowsTheDrawingAndRetitles) {
    int row = RowOf("A1 横");
    m_info.paperKind = static_cast<int16_t>(g_paperSizeTable[row].code);
    m_info.paperWidth = 841;
    m_info.paperHeight = 594;
    m_info.scale = 0.02;
    m_info.extentX = 42050;
    m_info.extentY = 29700;
    m_info.originMode = 1;
    CopyTextBounded(m_info.drawingName, "空調設備図");
    std::string title, name, paper, scale;
    bool patternShown = true, lowerLeft = false;
    DialogDriver driver;
    driver.Then([&](HWND dlg) {
        // Id 0 makes ItemText read the dialog window itself, i.e. its title.
        title = ItemText(dlg, 0);
        name = ItemText(dlg, IDC_ZUMEN_NAME);
        paper = ItemText(dlg, IDC_PAPER_LIST);
        scale = ItemText(dlg, IDC_SCALE_COMBO);
        patternShown = IsWindowVisible(Item(dlg, IDC_LAYER_PATTERN)) != 0;
        lowerLeft = IsDlgButtonChecked(dlg, IDC_ORIGIN_LOWER_LEFT) == BST_CHECKED;
        SendMessageA(Item(dlg, IDC_ORIGIN_CENTRE), BM_CLICK, 0, 0);
        ClickButton(dlg, IDOK);
    });
    EXPECT_EQ(0, driver.Run([&] { return RunEditZumenDlg(&m_info); }));
    EXPECT_EQ(GetMsgText(5115), title);
    EXPECT_EQ("空調設備図", name);
    EXPECT_EQ("A1", paper);
    EXPECT_EQ("1/50", scale);
    EXPECT_FALSE(patternShown);
    EXPECT_TRUE(lowerLeft);
    EXPECT_EQ(0, m_info.originMode);
    EXPECT_STREQ("空調設備図", m_info.drawingName);
    // Editing a drawing also makes its values the defaults of the next new one.
    EXPECT_EQ(row, g_sysParam.iDefPaperType);
    EXPECT_STREQ("空調設備図", g_sysParam.szDefPaperStr1);
}

// A 400-character name must be cut to 256 characters with its terminator at index 256; scale "1"
// is typed so OK passes validation and the record is written.
TEST_F(NewDrawingDialogTest, LongTextsAreCutToTheirFields) {
    std::string longName(400, 'x');
    DialogDriver driver;
    driver.Then([&](HWND dlg) {
        SetDlgItemTextA(dlg, IDC_ZUMEN_NAME, longName.c_str());
        TypeText(Item(dlg, IDC_SCALE_COMBO), "1");
        ClickButton(dlg, IDOK);
    });
    EXPECT_EQ(0, driver.Run([&] { return RunCreateZumenDlg(&m_info); }));
    EXPECT_EQ(256u, std::strlen(m_info.drawingName));
    EXPECT_EQ(0, m_info.drawingName[256]);
}

// ---- start dialog -----------------------------------------------------------

TEST_F(NewDrawingDialogTest, StartDialogAnswers) {
    struct AnswerCase {
        int button;
        int result;
    };
    // The open button returns 100, whereas OK and Cancel return their own ids.
    const AnswerCase cases[] = {{IDOK, IDOK}, {IDCANCEL, IDCANCEL}, {IDC_START_OPEN, 100}};
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.button);
        SetUp();
        bool hiddenSizes = false, openOwnerDrawn = false;
        DialogDriver driver;
        driver.Then([&](HWND dlg) {
            // The start dialog hides the paper-size and layer-pattern controls and draws its open
            // button itself.
            hiddenSizes = !IsWindowVisible(Item(dlg, IDC_PAPER_WIDTH)) && !IsWindowVisible(Item(dlg, IDC_LAYER_PATTERN));
            openOwnerDrawn = (GetWindowLongA(Item(dlg, IDC_START_OPEN), GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW;
            ChooseComboItem(dlg, IDC_PAPER_LIST, "A4");
            ClickButton(dlg, c.button);
        });
        EXPECT_EQ(c.result, driver.Run([&] { return RunCreateOpenZumenDlg(&m_info); }));
        EXPECT_TRUE(hiddenSizes);
        EXPECT_TRUE(openOwnerDrawn);
        // The record is checked only on OK; 297 is the width expected for A4 after reset
        // parameters.
        if (c.result == IDOK) {
            EXPECT_DOUBLE_EQ(297, m_info.paperWidth);
        }
    }
}

// A stored custom paper row must show as "その他" and copy the stored 700 × 400 into the record with
// paper kind 0, keeping the custom row as default.
TEST_F(NewDrawingDialogTest, StartDialogKeepsAStoredCustomPaper) {
    g_sysParam.iDefPaperType = CCreateZumenDlg::kCustomPaperRow;
    g_sysParam.dDelPaperCx = 700;
    g_sysParam.dDelPaperCy = 400;
    g_sysParam.dDefPaperScale = 0.01;
    std::string paper;
    DialogDriver driver;
    driver.Then([&](HWND dlg) {
        paper = ItemText(dlg, IDC_PAPER_LIST);
        ClickButton(dlg, IDOK);
    });
    EXPECT_EQ(IDOK, driver.Run([&] { return RunCreateOpenZumenDlg(&m_info); }));
    EXPECT_EQ("その他", paper);
    EXPECT_EQ(0, m_info.paperKind);
    EXPECT_DOUBLE_EQ(700, m_info.paperWidth);
    EXPECT_DOUBLE_EQ(400, m_info.paperHeight);
    EXPECT_EQ(CCreateZumenDlg::kCustomPaperRow, g_sysParam.iDefPaperType);
}

TEST_F(NewDrawingDialogTest, StartDialogThatCannotBeCreatedEndsTheLoop) {
    // An owner that is no window makes the dialog fail every time; the loop must
    // give up at once instead of showing it again and again.
    HWND bogusOwner = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7ffe1234));
    // A handle that is no window makes creation fail, and the launcher must return -1 instead of
    // retrying; a null record must also return -1.
    EXPECT_EQ(-1, RunCreateOpenZumenDlg(&m_info, bogusOwner));
    EXPECT_EQ(-1, RunCreateOpenZumenDlg(nullptr));
}
