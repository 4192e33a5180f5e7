// The page commands as a user reaches them: the program started on a drawing file, the
// page manager and the page editor opened by their command ids, a page added and named,
// the drawing saved on close and read back from the file.
#include "common/TestCommon.h"

#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "common/ProgramRun.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"

namespace {

using testutil::WaitForDialog;

const char kManageCaption[] = "ページ管理（指定後 [OK] ｸﾘｯｸしてください。）";

// Time to look at a dialog (screenshots of a manual run); 0 in the suite.
void Hold() {
    if (const char* ms = std::getenv("KELVORA_E2E_HOLD_MS")) Sleep(static_cast<DWORD>(std::atoi(ms)));
    Sleep(300);
}

void Click(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void Type(HWND dialog, int id, const char* text) {
    SendMessageA(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void Choose(HWND dialog, int id, int item) {
    HWND combo = GetDlgItem(dialog, id);
    SendMessageA(combo, CB_SETCURSEL, item, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// A drawing file with one line and named page 0, written by the engine.
bool WriteFixture(const std::string& path) {
    auto db = std::make_unique<DrawingDb>();
    std::memset(db.get(), 0, sizeof *db);
    if (!MZioCreateDB(db.get())) return false;
    ElementRecord r = {};
    r.type = ELT_LINE;
    r.line.x2 = 100.0;
    MZioAppendElement(&r, db.get());
    std::strcpy(MZioGetDbInfoPtr(0, db.get())->drawing.drawingName, "一階");
    int flags = 0;
    const int saved = MZioSaveFileOfCWX(path.c_str(), db.get(), &flags);
    MZioDeleteDB(db.get());
    return saved == SAVE_WRITTEN;
}

}  // namespace

TEST(PagesEndToEndTest, ManageAndEditPagesThenSave) {
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    testutil::TempDir dir;
    const std::string file = dir.File("plan.tcf");
    ASSERT_TRUE(WriteFixture(file));
    testutil::RunningProgram program;
    ASSERT_TRUE(program.Launch("\"" + file + "\""));
    const HWND frame = program.frame;
    const DWORD pid = program.pid;
    HWND view = testutil::FindDrawingView(frame, 10000);
    ASSERT_NE(view, nullptr) << "the drawing file opens";
    Sleep(500);

    // Cancel in the manager changes nothing.
    PostMessageA(frame, WM_COMMAND, 4037, 0);
    HWND manage = WaitForDialog(pid, kManageCaption, 10000);
    ASSERT_NE(manage, nullptr);
    Click(manage, 14);
    HWND add = WaitForDialog(pid, "ページ追加", 5000);
    ASSERT_NE(add, nullptr);
    PostMessageA(add, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(testutil::WaitGone(add, testutil::kProgramBound));
    testutil::WaitUntil([&] { return SendDlgItemMessageA(manage, 1146, LB_GETCOUNT, 0, 0) == 1; }, testutil::kProgramBound);
    EXPECT_EQ(SendDlgItemMessageA(manage, 1146, LB_GETCOUNT, 0, 0), 1);
    PostMessageA(manage, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(testutil::WaitGone(manage, testutil::kProgramBound));

    // The manager again: still no page; one is added with a typed name and confirmed.
    PostMessageA(frame, WM_COMMAND, 4037, 0);
    manage = WaitForDialog(pid, kManageCaption, 10000);
    ASSERT_NE(manage, nullptr);
    EXPECT_EQ(SendDlgItemMessageA(manage, 1146, LB_GETCOUNT, 0, 0), 0) << "cancel kept the pages";
    Click(manage, 14);
    add = WaitForDialog(pid, "ページ追加", 5000);
    ASSERT_NE(add, nullptr);
    Type(add, 101, "二階");
    Hold();
    PostMessageA(add, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(testutil::WaitGone(add, testutil::kProgramBound));
    testutil::WaitUntil([&] { return SendDlgItemMessageA(manage, 1146, LB_GETCOUNT, 0, 0) == 1; }, testutil::kProgramBound);
    EXPECT_EQ(SendDlgItemMessageA(manage, 1146, LB_GETCOUNT, 0, 0), 1);
    Hold();
    PostMessageA(manage, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(testutil::WaitGone(manage, testutil::kProgramBound));

    // The editor: the model page and the new page; a cancelled change is dropped.
    PostMessageA(frame, WM_COMMAND, 4038, 0);
    HWND edit = WaitForDialog(pid, "ページ情報設定", 10000);
    ASSERT_NE(edit, nullptr);
    HWND tree = GetDlgItem(edit, 1131);
    EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 2);
    auto selectPage = [&]() {
        LRESULT root = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
        LRESULT child = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, root);
        SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, child);
        Sleep(200);
    };
    selectPage();
    Type(edit, 101, "取り消される名前");
    PostMessageA(edit, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(testutil::WaitGone(edit, testutil::kProgramBound));

    PostMessageA(frame, WM_COMMAND, 4038, 0);
    edit = WaitForDialog(pid, "ページ情報設定", 10000);
    ASSERT_NE(edit, nullptr);
    tree = GetDlgItem(edit, 1131);
    selectPage();
    char shown[300] = {};
    GetDlgItemTextA(edit, 101, shown, sizeof shown);
    EXPECT_STREQ(shown, "二階") << "the cancelled name was not kept";
    Type(edit, 101, "二階平面");
    Choose(edit, 501, 4);   // A4 横
    Type(edit, 401, "1/50");
    Hold();
    PostMessageA(edit, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(testutil::WaitGone(edit, testutil::kProgramBound));

    // Closing asks to save; saved, the file holds the page as edited.
    const std::string before = testutil::ReadFileBytes(file);
    const HWND drawing = GetParent(view);
    PostMessageA(drawing, WM_CLOSE, 0, 0);
    HWND question = testutil::WaitForBox(pid, testutil::kProgramBound);
    ASSERT_NE(question, nullptr) << "closing the changed drawing asks to save it";
    Hold();
    ASSERT_TRUE(testutil::AnswerBox(question, IDYES));
    // Then the overwrite question (OK / Cancel), answered OK; the drawing closes with no other box.
    HWND overwrite = WaitForDialog(pid, "上書保存", testutil::kProgramBound);
    ASSERT_NE(overwrite, nullptr) << "the overwrite question";
    ASSERT_TRUE(testutil::AnswerBox(overwrite, IDOK));
    HWND other = nullptr;
    EXPECT_TRUE(testutil::WaitUntil(
        [&] { return !IsWindow(drawing) || (other = testutil::WaitForBox(pid, 0)) != nullptr; }, testutil::kProgramBound))
        << "the drawing closes";
    EXPECT_EQ(other, nullptr) << testutil::BoxText(other);
    EXPECT_NE(testutil::ReadFileBytes(file), before) << "the drawing was saved";
    EXPECT_NE(-1, program.Close());

    auto db = std::make_unique<DrawingDb>();
    std::memset(db.get(), 0, sizeof *db);
    ASSERT_TRUE(MZioCreateDB(db.get()));
    int flags = 0;
    ASSERT_TRUE(MZioLoadFileOfCWX(file.c_str(), db.get(), &flags));
    EXPECT_EQ(MZioGetPageCount(db.get()), 1);
    const PageRecord* page = MZioGetPtPage(1, db.get());
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(page->info.drawing.drawingName, "二階平面");
    EXPECT_DOUBLE_EQ(page->info.drawing.paperWidth, 297.0);
    EXPECT_DOUBLE_EQ(page->info.drawing.paperHeight, 210.0);
    EXPECT_DOUBLE_EQ(page->info.drawing.scale, 0.02);
    MZioDeleteDB(db.get());
}
