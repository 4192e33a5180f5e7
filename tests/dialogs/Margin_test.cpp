/*
 * Tests the margin pattern store and its dialogs. CMargin::Load reads a header line, then one
 * pattern per line (a name and eight values), keeping good lines and counting refused ones in
 * m_refused. Save writes the header and CRLF lines that Load takes back. CMarginListDlg shows each
 * pattern as a fixed-column row and rewrites the file at opening and after each change. The dialog
 * tests queue DialogDriver steps, each handed the next window in order (a dialog or a message
 * box), so the steps must match the exact sequence of windows the code opens.
 */
#include "common/TestCommon.h"

#include <string>
#include <vector>

#include "DialogDriver.h"
#include "dialogs/Margin.h"
#include "dialogs/MarginListDlg.h"
#include "dialogs/MarginListNewDlg.h"

using dlgtest::ClickButton;
using dlgtest::DialogDriver;
using dlgtest::ItemText;
using dlgtest::MessageBoxText;
using testutil::ReadFileBytes;
using testutil::TempDir;
using testutil::WriteFileBytes;

namespace {

// Load compares the first line with this text. Trailing blanks after it are accepted; a leading
// blank is refused.
const std::string kHeader = "Kelvora Margin Data Ver.1.0";
const std::string kGood1 = "標準, 20, 20, 25, 20, 25, 25, 20, 20";
// A quoted name; Load drops the quotes, as the name test expects.
const std::string kGood2 = "\"狭い\", 5.5, 5, 5, 5, 5, 5, 5, 99.75";

// Every line, the last included, gets the ending, so the file ends with a line end. Pass "\n" for
// LF files.
std::string File(const std::vector<std::string>& lines, const char* end = "\r\n") {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + end;
    return bytes;
}

// result is Load's return value, patterns the number of kept lines and refused the m_refused
// count.
struct LoadCase {
    const char* what;
    std::string bytes;  // "<missing>" for no file
    int result;
    size_t patterns;
    int refused;
};

}  // namespace

// Load returns -1 for a missing or empty file, -2 for a wrong header and 0 otherwise, even when
// lines are refused. The refused count of 14 is the thirteen listed bad lines plus the
// unterminated last line.
TEST(MarginFileTest, LoadTakesOnlyWholeGoodLines) {
    // More than a thousand bytes long and ending in a comma.
    const std::string longLine = "長い, 1, 2, 3, 4, 5, 6, 7, 8" + std::string(1020, ' ') + ",";
    const LoadCase cases[] = {
        {"missing file", "<missing>", -1, 0, 0},
        {"empty file", "", -1, 0, 0},
        {"wrong header", File({"Other Data", kGood1}), -2, 0, 0},
        {"header with a leading blank", File({" " + kHeader, kGood1}), -2, 0, 0},
        {"header with trailing blanks, LF ends", File({kHeader + "  \t", kGood1, kGood2}, "\n"), 0, 2, 0},
        {"header only", File({kHeader}), 0, 0, 0},
        {"header only without a line end", kHeader, 0, 0, 0},
        {"blank lines are not patterns", File({kHeader, "", "   ", kGood1}), 0, 1, 0},
        {"refused lines",
         File({kHeader, kGood1,
               "八つ, 1, 2, 3, 4, 5, 6, 7",                                 // 8 fields
               "十, 1, 2, 3, 4, 5, 6, 7, 8, 9",                             // 10 fields
               std::string(31, 'n') + ", 1, 2, 3, 4, 5, 6, 7, 8",          // name of 31 bytes
               "\"a,b\", 1, 2, 3, 4, 5, 6, 7, 8",                           // a comma in the name
               ", 1, 2, 3, 4, 5, 6, 7, 8",                                  // no name
               "文字, 1, 2, x, 4, 5, 6, 7, 8",                              // not a number
               "後ろ, 1, 2, 3abc, 4, 5, 6, 7, 8",                           // text after the number
               "空, 1, 2, , 4, 5, 6, 7, 8",                                 // empty value
               "非数, nan, 2, 3, 4, 5, 6, 7, 8",                            // NaN
               "百, 1, 2, 3, 4, 5, 6, 7, 100",                              // 100
               "丸め, 1, 2, 3, 4, 5, 6, 7, 99.996",                         // shows as 100.00
               "負, -0.5, 2, 3, 4, 5, 6, 7, 8",                             // below 0
               longLine, kGood2}) +
             "切れ, 1, 2, 3",                                               // cut last line
         0, 2, 14},
    };
    TempDir dir;
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.File("m.dat");
        // Each case starts without m.dat, so the missing-file case really has no file. The result
        // is ignored when there is nothing to delete.
        DeleteFileA(path.c_str());
        if (c.bytes != "<missing>") { ASSERT_TRUE(WriteFileBytes(path, c.bytes)); }
        // A new CMargin for each case, so the list and the refused count start empty.
        CMargin margin;
        EXPECT_EQ(c.result, margin.Load(path.c_str()));
        EXPECT_EQ(c.patterns, margin.m_list.size());
        EXPECT_EQ(c.refused, margin.m_refused);
    }
}

// Names come back without quotes, and the values as the numbers written.
TEST(MarginFileTest, LoadReadsNamesAndValues) {
    TempDir dir;
    const std::string path = dir.File("m.dat");
    ASSERT_TRUE(WriteFileBytes(path, File({kHeader, kGood1, kGood2})));
    CMargin margin;
    ASSERT_EQ(0, margin.Load(path.c_str()));
    ASSERT_EQ(2u, margin.m_list.size());
    EXPECT_EQ("標準", margin.m_list[0].m_name);
    EXPECT_EQ("狭い", margin.m_list[1].m_name);
    const double first[8] = {20, 20, 25, 20, 25, 25, 20, 20};
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(first[i], margin.m_list[0].m_values[i]);
    EXPECT_DOUBLE_EQ(5.5, margin.m_list[1].m_values[0]);
    EXPECT_DOUBLE_EQ(99.75, margin.m_list[1].m_values[7]);
}

TEST(MarginFileTest, FormatLineSaveAndLoadAgain) {
    CMarginData p;
    // -0.0 is written as plain 0.
    const double values[8] = {12.5, 10, -0.0, 0.125, 99.75, 0.5, 7, 99.99};
    p.Set("名前", values);
    // Fifteen decimals with the zeros at the end trimmed: 99.99 keeps its binary tail.
    EXPECT_EQ("名前, 12.5, 10, 0, 0.125, 99.75, 0.5, 7, 99.989999999999995", CMargin::FormatLine(p));

    TempDir dir;
    const std::string path = dir.File("margin.dat");
    CMargin out;
    out.m_list.push_back(p);
    // Set replaces both the name and the values of the reused record.
    p.Set("二つ目", values);
    out.m_list.push_back(p);
    ASSERT_EQ(0, out.Save(path.c_str()));
    // Save writes the header, then one CRLF line per pattern in list order.
    EXPECT_EQ(kHeader + "\r\n名前, 12.5, 10, 0, 0.125, 99.75, 0.5, 7, 99.989999999999995\r\n"
                        "二つ目, 12.5, 10, 0, 0.125, 99.75, 0.5, 7, 99.989999999999995\r\n",
              ReadFileBytes(path));
    CMargin in;
    ASSERT_EQ(0, in.Load(path.c_str()));
    ASSERT_EQ(2u, in.m_list.size());
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(out.m_list[k].m_name, in.m_list[k].m_name);
        for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(out.m_list[k].m_values[i], in.m_list[k].m_values[i]);
    }
}

// The name is padded to 30 bytes ("行" is 2 bytes plus 28 spaces), and each value takes 7 columns
// with two decimals. ParseRow reads the rounded text, so 12.345 comes back as 12.35.
TEST(MarginFileTest, RowsShowTwoDecimalsInFixedColumns) {
    CMarginData p;
    const double values[8] = {12.345, 0, 99.99, 5, 1, 2, 3, 4};
    p.Set("行", values);
    const std::string row = CMarginListDlg::FormatRow(p);
    EXPECT_EQ("行" + std::string(28, ' ') + "  12.35   0.00  99.99   5.00   1.00   2.00   3.00   4.00", row);
    CMarginData back;
    CMarginListDlg::ParseRow(row, back);
    EXPECT_EQ("行", back.m_name);
    EXPECT_DOUBLE_EQ(12.35, back.m_values[0]);
    EXPECT_DOUBLE_EQ(99.99, back.m_values[2]);
    EXPECT_DOUBLE_EQ(4, back.m_values[7]);
}

// Each failing Save returns -1. The read-only case also shows the old bytes kept.
TEST(MarginFileTest, FailedSaveKeepsThePreviousFile) {
    TempDir dir;
    CMargin margin;
    CMarginData p;
    const double values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    p.Set("新", values);
    margin.m_list.push_back(p);

    const std::string readOnly = dir.File("margin.dat");
    const std::string before = File({kHeader, kGood1});
    ASSERT_TRUE(WriteFileBytes(readOnly, before));
    ASSERT_TRUE(SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(-1, margin.Save(readOnly.c_str())) << "a read-only file";
    EXPECT_EQ(before, ReadFileBytes(readOnly));
    // Clears the read-only flag so the temporary folder can be removed.
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);

    const std::string folder = dir.File("folder");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    EXPECT_EQ(-1, margin.Save(folder.c_str())) << "a folder of that name";
    // The parent folder does not exist, so the file cannot be created.
    EXPECT_EQ(-1, margin.Save(dir.File("no such folder\\x.mgn").c_str())) << "an uncreatable file";
}

// ---- the list dialog and the new-pattern dialog -----------------------------------------------

namespace {

// Fixture for the modal dialog tests.
class MarginListTest : public ::testing::Test {
protected:
    // The file chooser is a static hook, so it is reset after each test to keep it out of later
    // tests.
    void TearDown() override { CMarginListDlg::SetFileChooser(nullptr); }

    std::string DataPath() const { return m_dir.File("margin.dat"); }

    // Records the message box text, then closes the box by sending the given button id, IDOK by
    // default.
    static DialogDriver::Step Answer(std::vector<std::string>* texts, int button = IDOK) {
        return [texts, button](HWND box) {
            texts->push_back(MessageBoxText(box));
            SendMessageA(box, WM_COMMAND, button, 0);
        };
    }
    // Control 1300 holds the name and 1305 onward hold the values in order. Values not given keep
    // the dialog's own text, then OK is pressed.
    static DialogDriver::Step FillNew(const std::string& name, const std::vector<std::string>& values) {
        return [name, values](HWND dlg) {
            SetDlgItemTextA(dlg, 1300, name.c_str());
            for (size_t i = 0; i < values.size(); ++i) SetDlgItemTextA(dlg, 1305 + static_cast<int>(i), values[i].c_str());
            ClickButton(dlg, IDOK);
        };
    }
    // 1500 is the pattern list box.
    static int Rows(HWND dlg) { return static_cast<int>(SendDlgItemMessageA(dlg, 1500, LB_GETCOUNT, 0, 0)); }
    static void SelectRow(HWND dlg, int row) { SendDlgItemMessageA(dlg, 1500, LB_SETCURSEL, row, 0); }

    TempDir m_dir;
};

// The hook below hands back this path and always reports success, so export and import use it
// without a file dialog.
std::string s_chosenFile;
bool ChooseTestFile(HWND, bool, std::string& path) {
    path = s_chosenFile;
    return true;
}

}  // namespace

// A refused entry shows one message and leaves the dialog open, so the driver cancels next and the
// result is IDCANCEL. Fifteen double-byte characters make 30 bytes and pass, while 32 bytes are
// refused. Values must be at least 0 and below 100, and an empty value field is taken as 0.
TEST_F(MarginListTest, NewPatternDialogRefusesBadNamesAndValues) {
    struct Case {
        const char* what;
        std::string name;
        std::vector<std::string> values;
        const char* message;  // nullptr: registered
    };
    const std::string fifteen = "あいうえおかきくけこさしすせそ";
    const Case cases[] = {
        {"empty name", "", {}, "登録名称を入力してください"},
        {"32 bytes", fifteen + "た", {}, "登録名称は半角30文字（全角15文字）以内で入力してください"},
        {"comma", "a,b", {}, "登録名称に「,」と「\"」は使えません"},
        {"double quote", "a\"b", {}, "登録名称に「,」と「\"」は使えません"},
        {"100", "n", {"100"}, "マージンの値が異常です 0以上100未満の値を入力してください"},
        {"100.000000001", "n", {"1", "2", "100.000000001"}, "マージンの値が異常です 0以上100未満の値を入力してください"},
        {"-0.5", "n", {"1", "2", "3", "4", "5", "6", "7", "-0.5"}, "マージンの値が異常です 0以上100未満の値を入力してください"},
        {"30 bytes and good values", fifteen, {"99.99", "0", "", "1.5", "2", "3", "4", "5"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> messages;
        CMarginListNewDlg dlg;
        DialogDriver driver;
        driver.Then(FillNew(c.name, c.values));
        // Only refused cases queue the message answer and the cancel.
        if (c.message) driver.Then(Answer(&messages)).Then([](HWND d) { ClickButton(d, IDCANCEL); });
        const INT_PTR result = driver.Run([&] { return dlg.DoModal(nullptr); });
        EXPECT_FALSE(driver.TimedOut());
        if (c.message) {
            EXPECT_EQ(IDCANCEL, result);
            ASSERT_EQ(1u, messages.size());
            EXPECT_EQ(c.message, messages[0]);
        } else {
            EXPECT_EQ(IDOK, result);
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(fifteen, dlg.m_pattern.m_name);
            EXPECT_DOUBLE_EQ(99.99, dlg.m_pattern.m_values[0]);
            EXPECT_DOUBLE_EQ(0, dlg.m_pattern.m_values[2]);
            EXPECT_DOUBLE_EQ(5, dlg.m_pattern.m_values[7]);
        }
    }
}

// A file with lines the list cannot take: one message, the file untouched until the first
// change, which first keeps the file as ".bak".
TEST_F(MarginListTest, DamagedFileIsKeptAsBackupBeforeTheFirstChange) {
    // Two lines cannot be taken: the 8-field line and the over-long line. The message counts them,
    // and only two rows are shown.
    const std::string original = File({kHeader, kGood1, "八つ, 1, 2, 3, 4, 5, 6, 7", kGood2,
                                       "長い, 1, 2, 3, 4, 5, 6, 7, 8" + std::string(1100, ' ')});
    ASSERT_TRUE(WriteFileBytes(DataPath(), original));
    std::vector<std::string> messages;
    int rowsAtOpening = 0;
    std::string afterOpening;
    CMarginListDlg dlg(DataPath().c_str());
    DialogDriver driver;
    // The steps run in order: the load message at opening, then reading the rows and file and
    // clicking 1001 (add), the new-pattern dialog, and choosing row 1 with OK.
    driver.Then(Answer(&messages))
        .Then([&](HWND d) {
            rowsAtOpening = Rows(d);
            afterOpening = ReadFileBytes(DataPath());
            ClickButton(d, 1001);
        })
        .Then(FillNew("追加", {"1", "2", "3", "4", "5", "6", "7", "8"}))
        .Then([&](HWND d) {
            SelectRow(d, 1);
            ClickButton(d, IDOK);
        });
    // DoModal returns 1, the IDOK value. Result then holds the chosen row, "狭い".
    EXPECT_EQ(1, driver.Run([&] { return dlg.DoModal(nullptr); }));
    EXPECT_FALSE(driver.TimedOut());
    ASSERT_EQ(1u, messages.size());
    EXPECT_NE(std::string::npos, messages[0].find("2 行を読み込めませんでした")) << messages[0];
    EXPECT_EQ(2, rowsAtOpening);
    EXPECT_EQ(original, afterOpening) << "untouched until the first change";
    EXPECT_EQ(original, ReadFileBytes(DataPath() + ".bak"));
    // The rewrite keeps only the good rows plus the added one, with the quotes dropped from "狭い".
    EXPECT_EQ(File({kHeader, "標準, 20, 20, 25, 20, 25, 25, 20, 20", "狭い, 5.5, 5, 5, 5, 5, 5, 5, 99.75",
                    "追加, 1, 2, 3, 4, 5, 6, 7, 8"}),
              ReadFileBytes(DataPath()));
    EXPECT_EQ("狭い", dlg.Result().m_name);
    EXPECT_DOUBLE_EQ(5.5, dlg.ResultValues()[0]);
}

// A good file is brought to the row form at opening; delete asks first; the last row deleted
// leaves the header alone.
TEST_F(MarginListTest, OpeningRewritesAndDeletingTheLastRowLeavesTheHeader) {
    // A good LF file whose 12.345 is rewritten at opening as 12.35 with CRLF ends, the two-decimal
    // row form.
    ASSERT_TRUE(WriteFileBytes(DataPath(), File({kHeader, "丸め, 12.345, 1, 2, 3, 4, 5, 6, 7"}, "\n")));
    std::vector<std::string> messages;
    std::string afterOpening;
    CMarginListDlg dlg(DataPath().c_str());
    DialogDriver driver;
    // Delete (1000) with nothing selected gives one message. After selecting row 0 it asks first,
    // the answer deletes the row, and cancel returns 2.
    driver.Then([&](HWND d) {
              afterOpening = ReadFileBytes(DataPath());
              ClickButton(d, 1000);
          })
        .Then(Answer(&messages))
        .Then([&](HWND d) {
            SelectRow(d, 0);
            ClickButton(d, 1000);
        })
        .Then(Answer(&messages))
        .Then([&](HWND d) { ClickButton(d, IDCANCEL); });
    EXPECT_EQ(2, driver.Run([&] { return dlg.DoModal(nullptr); }));
    EXPECT_EQ(File({kHeader, "丸め, 12.35, 1, 2, 3, 4, 5, 6, 7"}), afterOpening);
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ("削除する項目が選択されていません", messages[0]);
    EXPECT_EQ("削除してもいいですか？", messages[1]);
    EXPECT_EQ(File({kHeader}), ReadFileBytes(DataPath()));
    // The file was good, so no ".bak" was made.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((DataPath() + ".bak").c_str()));
}

// Export (1004) writes the selected row with the header to the chosen file. Import (1003) into a
// dialog opened on a file that does not exist yet adds the pattern as one row and writes that
// file.
TEST_F(MarginListTest, ExportThenImportGivesTheSamePattern) {
    ASSERT_TRUE(WriteFileBytes(DataPath(), File({kHeader, kGood1, kGood2})));
    s_chosenFile = m_dir.File("one.mgn");
    CMarginListDlg::SetFileChooser(ChooseTestFile);
    {
        CMarginListDlg dlg(DataPath().c_str());
        DialogDriver driver;
        driver.Then([&](HWND d) {
            SelectRow(d, 1);
            ClickButton(d, 1004);
            ClickButton(d, IDCANCEL);
        });
        EXPECT_EQ(2, driver.Run([&] { return dlg.DoModal(nullptr); }));
    }
    EXPECT_EQ(File({kHeader, "狭い, 5.5, 5, 5, 5, 5, 5, 5, 99.75"}), ReadFileBytes(s_chosenFile));

    const std::string other = m_dir.File("other.dat");
    CMarginListDlg dlg(other.c_str());
    int rows = 0;
    DialogDriver driver;
    driver.Then([&](HWND d) {
        ClickButton(d, 1003);
        rows = Rows(d);
        SelectRow(d, 0);
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(1, driver.Run([&] { return dlg.DoModal(nullptr); }));
    EXPECT_EQ(1, rows);
    EXPECT_EQ("狭い", dlg.Result().m_name);
    const double expected[8] = {5.5, 5, 5, 5, 5, 5, 5, 99.75};
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(expected[i], dlg.ResultValues()[i]);
    EXPECT_EQ(File({kHeader, "狭い, 5.5, 5, 5, 5, 5, 5, 5, 99.75"}), ReadFileBytes(other));
}

// A change that cannot be written: one message, the rows and the file as they were.
TEST_F(MarginListTest, FailedRewriteTellsOnceAndKeepsTheFile) {
    // A read-only file makes the rewrite at opening fail as well as the rewrite after the add.
    const std::string original = File({kHeader, "標準, 20, 20, 25, 20, 25, 25, 20, 20"});
    ASSERT_TRUE(WriteFileBytes(DataPath(), original));
    ASSERT_TRUE(SetFileAttributesA(DataPath().c_str(), FILE_ATTRIBUTE_READONLY));
    std::vector<std::string> messages;
    int rows = -1;
    CMarginListDlg dlg(DataPath().c_str());
    DialogDriver driver;
    // The rewrite at opening fails first: one message.
    driver.Then(Answer(&messages))
        .Then([&](HWND d) { ClickButton(d, 1001); })
        .Then(FillNew("追加", {"1"}))
        .Then(Answer(&messages))
        .Then([&](HWND d) {
            // One row after the failed add, so the new pattern was not kept.
            rows = Rows(d);
            ClickButton(d, IDCANCEL);
        });
    EXPECT_EQ(2, driver.Run([&] { return dlg.DoModal(nullptr); }));
    // Cleared so the temporary folder can be removed.
    SetFileAttributesA(DataPath().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(driver.TimedOut());
    ASSERT_EQ(2u, messages.size());
    EXPECT_NE(std::string::npos, messages[1].find("に書き込めませんでした")) << messages[1];
    EXPECT_EQ(1, rows);
    EXPECT_EQ(original, ReadFileBytes(DataPath()));
}
