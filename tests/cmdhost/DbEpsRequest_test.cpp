// Tolerance requests (CWM_DB_TOLERANCE) sent to the host-message chain of the main window.
#include <cmath>

#include "cmdhost/InterruptFixture.h"

#include <cstring>

#include "engine/EngineDb.h"
#include "view/DbEpsRequest.h"

namespace {

using cmdhosttest::InterruptFixture;

// Each test gets a fresh drawing view whose modified mark is cleared, so any request that marks
// the drawing changed can be seen.
class DbEpsRequestTest : public InterruptFixture {
protected:
    void SetUp() override {
        InterruptFixture::SetUp();
        m_view = NewWindow();
        ASSERT_NE(nullptr, m_view);
        GetViewInfo(m_view)->modified = 0;
    }
    // Requests in global mode change the engine's tolerances, which later databases inherit. The
    // saved values are put back before the base fixture ends.
    void TearDown() override {
        MZioSetEps(m_savedParam.dEps, m_savedParam.dEpsAngle);
        InterruptFixture::TearDown();
    }
    LRESULT Send(CmdRequest& r) { return SendReq(&r); }
    // Takes a bare pointer so tests can send null or odd addresses. The request's address travels
    // in lParam to the main frame.
    LRESULT SendReq(void* r) {
        return SendMessageA(m_main->Frame(), CWM_DB_TOLERANCE, 0, reinterpret_cast<LPARAM>(r));
    }
    // The value to set goes in pt1.x. Replies are written through pnValue and pdValue1 into this
    // fixture's members.
    CmdRequest Request(int kind, double value = 0) {
        CmdRequest r = {};
        r.nMode = kind;
        r.pt1.x = value;
        r.pnValue = &m_int;
        r.pdValue1 = &m_double;
        return r;
    }
    PageInfo* Info() { return MZioGetDbInfoPtr(0, GetViewDb(m_view)); }

    HWND m_view = nullptr;
    // Both start at -1 so a reply that wrote nothing is visible.
    int m_int = -1;
    double m_double = -1;
};

TEST_F(DbEpsRequestTest, GlobalModeSetsTheWordsAndTellsTheEngine) {
    g_sysParam.iEpsMode = 0;
    CmdRequest r = Request(2, 1e-6);
    r.hView = m_view;   // a view does not matter in global mode
    // Kind 2 sets the length tolerance and kind 1 reads it back through pdValue1.
    ASSERT_EQ(1, Send(r));
    EXPECT_EQ(1e-6, g_sysParam.dEps);
    r = Request(1);
    ASSERT_EQ(1, Send(r));
    EXPECT_EQ(1e-6, m_double);
    // A database created afterwards carries the engine's new tolerance.
    DrawingDb db;
    std::memset(&db, 0, sizeof db);
    ASSERT_TRUE(MZioCreateDB(&db));
    EXPECT_EQ(1e-6, MZioGetDbInfoPtr(0, &db)->lengthEps);
    MZioDeleteDB(&db);
    // Changing the global tolerance does not mark the drawing modified.
    EXPECT_EQ(0, GetViewInfo(m_view)->modified);

    r = Request(4, 0.01);
    ASSERT_EQ(1, Send(r));
    EXPECT_EQ(0.01, g_sysParam.dEpsAngle);
    // Kind 6 stores nPage and kind 5 reads it into m_int. Kind 8 stores nPage, and kind 7 returns
    // it as the send's result.
    r = Request(6);
    r.nPage = 7;
    ASSERT_EQ(1, Send(r));
    r = Request(5);
    ASSERT_EQ(1, Send(r));
    EXPECT_EQ(7, m_int);
    r = Request(8);
    r.nPage = 3;
    Send(r);
    r = Request(7);
    EXPECT_EQ(3, Send(r));
    r = Request(10, 42.5);
    Send(r);
    r = Request(9);
    ASSERT_EQ(1, Send(r));
    EXPECT_EQ(42.5, m_double);
    // An unknown kind is still answered with 1.
    r = Request(99);
    EXPECT_EQ(1, Send(r));
}

TEST_F(DbEpsRequestTest, PerDrawingModeChangesThatDrawingOnlyAndSurvivesSaving) {
    g_sysParam.iEpsMode = 1;
    const double globalEps = g_sysParam.dEps;
    HWND other = NewWindow();
    // A second drawing shows that the per-drawing change stays with the drawing in the request.
    const double otherEps = MZioGetDbInfoPtr(0, GetViewDb(other))->lengthEps;
    CmdRequest r = Request(2, 2.5e-4);
    r.hView = m_view;
    ASSERT_EQ(1, Send(r));
    EXPECT_EQ(2.5e-4, Info()->lengthEps);
    EXPECT_EQ(otherEps, MZioGetDbInfoPtr(0, GetViewDb(other))->lengthEps);
    EXPECT_EQ(globalEps, g_sysParam.dEps);
    EXPECT_EQ(1, GetViewInfo(m_view)->modified);   // saved with the drawing: a change to keep

    r = Request(4, 0.3);
    r.hView = m_view;
    ASSERT_EQ(1, Send(r));
    r = Request(3);
    r.hView = m_view;
    ASSERT_EQ(1, Send(r));
    EXPECT_NEAR(0.3, m_double, 1e-12);

    testutil::TempDir dir;
    const std::string path = dir.File("eps.tcf");
    int flags = 0;
    // Saving and reloading shows that both tolerances are stored with the drawing. The angle comes
    // back as its cosine, cos(0.3).
    ASSERT_TRUE(MZioSaveFileOfCWX(path.c_str(), GetViewDb(m_view), &flags));
    DrawingDb db;
    std::memset(&db, 0, sizeof db);
    MZioCreateDB(&db);
    flags = 0;
    ASSERT_TRUE(MZioLoadFileOfCWX(path.c_str(), &db, &flags));
    EXPECT_EQ(2.5e-4, MZioGetDbInfoPtr(0, &db)->lengthEps);
    EXPECT_NEAR(std::cos(0.3), MZioGetDbInfoPtr(0, &db)->angleEpsCos, 1e-12);
    MZioDeleteDB(&db);

    // A window that is not a drawing view is served in global mode.
    r = Request(1);
    r.hView = m_main->Frame();
    ASSERT_EQ(1, Send(r));
    EXPECT_EQ(g_sysParam.dEps, m_double);
}

TEST_F(DbEpsRequestTest, BadRequestsAreRefusedAndWriteNothing) {
    g_sysParam.iEpsMode = 1;
    EXPECT_EQ(0, SendReq(nullptr));
    // A record cut short by the end of its memory.
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    // The second page is made inaccessible, and the record starts 64 bytes before it. Any field
    // past those bytes lies in memory that faults. The handler is called directly and must refuse
    // without touching dEps.
    char* pages = static_cast<char*>(VirtualAlloc(nullptr, 2 * si.dwPageSize, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(nullptr, pages);
    DWORD old = 0;
    VirtualProtect(pages + si.dwPageSize, si.dwPageSize, PAGE_NOACCESS, &old);
    auto* cut = reinterpret_cast<CmdRequest*>(pages + si.dwPageSize - 64);
    cut->nMode = 2;
    const double before = g_sysParam.dEps;
    EXPECT_EQ(0, ServeDbEpsRequest(0, reinterpret_cast<LPARAM>(cut)));
    EXPECT_EQ(before, g_sysParam.dEps);
    VirtualFree(pages, 0, MEM_RELEASE);
    for (int mode : {0, 1}) {
        g_sysParam.iEpsMode = mode;
        // These are the kinds that write a reply. In both modes, null outputs and pointers into a
        // string literal or into code must both be refused with 0.
        for (int kind : {1, 3, 5, 9}) {
            CmdRequest r = Request(kind);
            r.hView = m_view;
            r.pnValue = nullptr;
            r.pdValue1 = nullptr;
            EXPECT_EQ(0, Send(r)) << mode << " kind " << kind;
            r.pnValue = reinterpret_cast<int*>(const_cast<char*>("read-only"));
            r.pdValue1 = reinterpret_cast<double*>(reinterpret_cast<INT_PTR>(&GetModuleHandleA));
            EXPECT_EQ(0, Send(r)) << mode << " kind " << kind;
        }
    }
}

}  // namespace
