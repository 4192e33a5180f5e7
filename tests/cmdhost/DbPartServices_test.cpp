#include "cmdhost/ServicesFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "common/MainWindows.h"

using servicetest::ServicesTest;

namespace {

using DbPartServicesTest = ServicesTest;

void LockLayer(DrawingDb* db, int page, int layer)
{
    std::unique_ptr<PageLayerBlock> block(new PageLayerBlock());
    ASSERT_NE(0, MZioGetLayerInfo(page, block.get(), db));
    SetLayerBit(block->lockMask, layer, true);
    ASSERT_NE(0, MZioSetLayerInfo(page, block.get(), db));
}

}  // namespace

// Clear-all asks first, with a note when elements lie on lock layers; it then deletes every
// element that is not on a lock layer (a run of deletable elements included), marks the drawing
// modified and keeps the pages and the undo data, so that one undo brings everything back.
TEST_F(DbPartServicesTest, ClearAllAsksDeletesAndCanBeUndone)
{
    for (bool withLock : {true, false}) {
        HWND view = NewDrawing();
        DrawingDb* db = Db(view);
        ASSERT_NE(0, MZioAddPage(1, nullptr, db));
        if (withLock)
            LockLayer(db, 0, 5);
        CmdRequest pass = Req(view);
        for (int layer : {0, 0, 5, 0, 0})
            ASSERT_NE(nullptr, Add(Line(0, 0, 1, 1, 0, layer)));
        Send(CWM_DB_UNDO_PASS, 0, &pass);
        Saved(view);
        std::vector<std::string> texts;
        {
            testutil::BoxAnswerer ok("全消去設定");
            EXPECT_EQ(1, Send(CWM_DB_CLEAR_ALL));
            texts = ok.Texts();
        }
        ASSERT_EQ(1u, texts.size());
        EXPECT_EQ(withLock, texts[0].find("ロックレイヤは消去しません") != std::string::npos);
        EXPECT_EQ(withLock ? 1 : 0, Count(view));
        EXPECT_EQ(1, Modified(view));
        EXPECT_EQ(1, MZioGetPageCount(db)) << "pages stay";
        Send(CWM_DB_UNDO_PASS, 0, &pass);
        EXPECT_EQ(1, Send(CWM_DB_UNDO));
        EXPECT_EQ(5, Count(view));
        TearDown();
        SetUp();
    }
}

// The drawing information travels field by field: a text is copied up to its zero and never
// beyond its field; a module text without its zero is cut to the field and the next field keeps
// its own text; bytes after a copied zero keep what the module's record held.
TEST_F(DbPartServicesTest, DrawingInformationStaysWithinItsFields)
{
    HWND view = NewDrawing();
    std::unique_ptr<DrawingInfo> info(new DrawingInfo());
    std::memset(static_cast<void*>(info.get()), 'x', sizeof *info);
    ASSERT_EQ(1, Send(CWM_DB_GET_DRAWING_INFO, 0, info.get()));
    const size_t nameLen = strlen(info->drawingName);
    ASSERT_LT(nameLen, sizeof info->drawingName);
    if (nameLen + 1 < sizeof info->drawingName) {
        EXPECT_EQ('x', info->drawingName[nameLen + 1]);
    }

    std::memset(info->drawingName, 'A', sizeof info->drawingName);  // no terminating zero
    strcpy(info->text1322, "second");
    strcpy(info->author, "author");
    Saved(view);
    ASSERT_EQ(1, Send(CWM_DB_SET_DRAWING_INFO, 0, info.get()));
    EXPECT_EQ(1, Modified(view));

    std::unique_ptr<DrawingInfo> back(new DrawingInfo());
    std::memset(static_cast<void*>(back.get()), 0, sizeof *back);
    ASSERT_EQ(1, Send(CWM_DB_GET_DRAWING_INFO, 0, back.get()));
    EXPECT_EQ(std::string(sizeof back->drawingName - 1, 'A'), std::string(back->drawingName));
    EXPECT_STREQ("second", back->text1322);
    EXPECT_STREQ("author", back->author);
}

// A new drawing window that cannot be made, or a file that cannot be opened, is reported as a
// failure, not as success.
TEST_F(DbPartServicesTest, NewWindowAndOpenReportFailure)
{
    for (HWND& slot : g_viewList)
        slot = Main();  // no free drawing-window slot
    EXPECT_EQ(0, Send(CWM_DB_NEW_WINDOW));
    EXPECT_EQ(0, Send(CWM_DB_NEW_WINDOW_DB));
    ClearViewList();
    EXPECT_EQ(nullptr, GetActiveView());

    EXPECT_EQ(1, Send(CWM_DB_NEW_WINDOW));
    HWND first = GetActiveView();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(0, Modified(first));
    LRESULT db = Send(CWM_DB_NEW_WINDOW_DB);
    ASSERT_NE(0, db);
    EXPECT_EQ(reinterpret_cast<DrawingDb*>(db), GetActiveDb());
    EXPECT_EQ(1, Modified(GetActiveView()));

    EXPECT_EQ(0, Send(CWM_DB_OPEN_FILE, 0, "C:\\no\\such\\drawing.tcf"));
}

// Services that take a window or a database from the module check it: only drawing views have a
// database, the database of an open drawing is never reset, the layer index stays within the
// layer table, and the modified mark is set and cleared only for a drawing view.
TEST_F(DbPartServicesTest, WindowsDatabasesAndLayersAreChecked)
{
    HWND view = NewDrawing();
    EXPECT_EQ(reinterpret_cast<LRESULT>(Db(view)), Send(CWM_DB_GET_VIEW_DB, 0, reinterpret_cast<LPARAM>(view)));
    EXPECT_EQ(0, Send(CWM_DB_GET_VIEW_DB, 0, reinterpret_cast<LPARAM>(Main())));
    EXPECT_EQ(0, Send(CWM_DB_GET_VIEW_DB, 0, reinterpret_cast<LPARAM>(GetParent(view))));

    ASSERT_NE(nullptr, Add(Line(0, 0, 1, 1)));
    EXPECT_EQ(0, Send(CWM_DB_RESET_DB, 0, Db(view)));
    EXPECT_EQ(1, Count(view));

    CmdRequest req = Req(nullptr);
    req.nMode = 1;
    Saved(view);
    EXPECT_EQ(0, Send(CWM_DB_SET_MODIFIED, 0, &req));
    req.hView = Main();
    EXPECT_EQ(0, Send(CWM_DB_SET_MODIFIED, 0, &req));
    EXPECT_EQ(0, Modified(view));
    req.hView = view;
    EXPECT_EQ(1, Send(CWM_DB_SET_MODIFIED, 0, &req));
    EXPECT_EQ(1, Modified(view));
    req.nMode = 0;
    EXPECT_EQ(1, Send(CWM_DB_SET_MODIFIED, 0, &req));
    EXPECT_EQ(0, Modified(view));

    ASSERT_NE(0, MZioSetLayerName(0, 3, "walls", Db(view)));
    CmdRequest layer = Req(view);
    for (INT_PTR bad : {INT_PTR(-1), INT_PTR(1024), INT_PTR(5000)}) {
        layer.nArg1 = bad;
        EXPECT_EQ(0, Send(CWM_DB_GET_LAYER_NAME, 1, &layer)) << bad;
    }
    layer.nArg1 = 3;
    const char* name = reinterpret_cast<const char*>(Send(CWM_DB_GET_LAYER_NAME, 1, &layer));
    ASSERT_NE(nullptr, name);
    EXPECT_STREQ("walls", name);
}
