#include "cmdhost/WaitFixture.h"

#include "cmdhost/TempDbService.h"

using enginetest::Line;

namespace {

class TempDbTest : public waittest::WaitFixture {
protected:
    void TearDown() override
    {
        ReleaseCmdTempDbs();
        waittest::WaitFixture::TearDown();
    }
    LRESULT Op(int op, WPARAM w, CmdRequest r = CmdRequest())
    {
        r.nMode = op;
        return SendMessageA(m_main, CWM_TEMP_DB, w, reinterpret_cast<LPARAM>(&r));
    }
    CmdRequest ForView() const
    {
        CmdRequest r = {};
        r.hView = m_view;
        return r;
    }
};

// Before it is created, the temporary database answers nothing; after it is deleted again.
TEST_F(TempDbTest, OperationsNeedACreatedDatabase)
{
    ElementRecord line = Line(1, 2, 3, 4);
    ElementRecord buffer = {};
    CmdRequest r = ForView();
    r.pElement = reinterpret_cast<INT_PTR>(&line);
    r.pMember = reinterpret_cast<INT_PTR>(&buffer);
    EXPECT_EQ(Op(1, 1), 0);
    for (int op = 3; op <= 9; ++op)
        EXPECT_EQ(Op(op, 0, r), 0) << op;
    EXPECT_EQ(SendMessageA(m_main, CWM_GET_TEMP_DB, 0, 0), 0);

    ASSERT_EQ(Op(1, 0, ForView()), 1);
    EXPECT_EQ(Op(1, 1), 1);
    EXPECT_EQ(reinterpret_cast<DrawingDb*>(SendMessageA(m_main, CWM_GET_TEMP_DB, 0, 0)), GetTempDb());
    EXPECT_EQ(IsTempDbOfDrawing(m_db), 1);
    EXPECT_EQ(Op(2, 0), 1);
    EXPECT_EQ(Op(1, 1), 0);
    EXPECT_EQ(IsTempDbOfDrawing(m_db), 0);
}

// An appended record lands on page 0; the module's record stays as it was.
TEST_F(TempDbTest, AppendedElementsGoToPageZero)
{
    ASSERT_EQ(Op(1, 0, ForView()), 1);
    ElementRecord line = Line(1, 2, 3, 4);
    line.page = 5;
    CmdRequest r = ForView();
    r.pElement = reinterpret_cast<INT_PTR>(&line);
    ElementRecord* added = reinterpret_cast<ElementRecord*>(Op(3, 0, r));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->page, 0);
    EXPECT_EQ(line.page, 5);
    EXPECT_EQ(MZioGetElmNum(GetTempDb()), 1);
    EXPECT_EQ(MZioGetElmNum(m_db), 0);

    // A second creation starts over with an empty database.
    ASSERT_EQ(Op(1, 0, ForView()), 1);
    EXPECT_EQ(MZioGetElmNum(GetTempDb()), 0);
}

// The command's end and the closing of the reference window both let the database go.
TEST_F(TempDbTest, CommandEndAndClosedWindowReleaseIt)
{
    ASSERT_EQ(Op(1, 0, ForView()), 1);
    DrawingDb* moduleDb = reinterpret_cast<DrawingDb*>(0x1234);
    CmdRequest pair = ForView();
    pair.pElement = reinterpret_cast<INT_PTR>(moduleDb);
    EXPECT_EQ(Op(100, 0, pair), 1);
    EXPECT_EQ(GetFirstTempOverlayDb(m_db), moduleDb);
    ReleaseCmdTempDbs();
    EXPECT_EQ(GetTempDb(), nullptr);
    EXPECT_EQ(GetFirstTempOverlayDb(m_db), nullptr);

    ASSERT_EQ(Op(1, 0, ForView()), 1);
    SendMessageA(GetMDIClientWnd(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(GetParent(m_view)), 0);
    EXPECT_EQ(GetTempDb(), nullptr);
    EXPECT_EQ(Op(1, 1), 0);
}

// Two pairs for one window, one removed by its database: one stays and the list stays on; the
// explicit switch turns it off although it holds a pair.
TEST_F(TempDbTest, TheOverlayList)
{
    DrawingDb* a = reinterpret_cast<DrawingDb*>(0x1000);
    DrawingDb* b = reinterpret_cast<DrawingDb*>(0x2000);
    CmdRequest r = ForView();
    r.pElement = reinterpret_cast<INT_PTR>(a);
    EXPECT_EQ(Op(100, 0, r), 1);
    r.pElement = reinterpret_cast<INT_PTR>(b);
    EXPECT_EQ(Op(100, 0, r), 2);
    EXPECT_EQ(GetFirstTempOverlayDb(m_db), a);
    EXPECT_EQ(GetNextTempOverlayDb(m_db), b);
    EXPECT_EQ(GetNextTempOverlayDb(m_db), nullptr);
    r.pElement = reinterpret_cast<INT_PTR>(a);
    EXPECT_EQ(Op(100, 1, r), 1);
    EXPECT_EQ(GetFirstTempOverlayDb(m_db), b);
    EXPECT_EQ(GetFirstTempOverlayDb(nullptr), nullptr);
    r.pElement = 0;
    EXPECT_EQ(Op(100, 3, r), 1);
    EXPECT_EQ(GetFirstTempOverlayDb(m_db), nullptr);
    EXPECT_EQ(Op(100, 2, r), 1);
}

}  // namespace
