#include "cmdhost/WaitFixture.h"

#include <string>
#include <vector>

#include "cmdhost/MarkServices.h"
#include "cmdhost/ElementServices.h"
#include "engine/EngineSupport.h"
#include "pbox/PushButtonKit.h"
#include "platform/Window.h"
#include "resources/dialogs.h"

using enginetest::Circle;
using enginetest::Line;

namespace {

class MarkServicesTest : public waittest::WaitFixture {
protected:
    void SetUp() override
    {
        waittest::WaitFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_line = Add(Line(10, 10, 110, 10));
        m_circle = Add(Circle(200, 10, 4));
        m_savedFilter = g_searchFilter;
    }
    void TearDown() override
    {
        SetSearchFilter(0, &m_savedFilter);
        TqSetLockLaySearchMode(0);
        waittest::WaitFixture::TearDown();
    }
    LRESULT Send(UINT msg, WPARAM w, const void* l)
    {
        return SendMessageA(m_main, msg, w, reinterpret_cast<LPARAM>(l));
    }

    ElementRecord* m_line = nullptr;
    ElementRecord* m_circle = nullptr;
    SearchFilter m_savedFilter = {};
};

// The mark messages pass (mark, element) to the engine as the engine wants them.
TEST_F(MarkServicesTest, MarksAreBuiltAndWalkedByMessage)
{
    ElementMark* mark = reinterpret_cast<ElementMark*>(Send(CWM_DB_CREATE_MARK, 0, m_db));
    ASSERT_NE(mark, nullptr);
    CmdRequest r = {};
    r.nArg1 = reinterpret_cast<INT_PTR>(mark);
    for (ElementRecord* e : {m_line, m_circle}) {
        r.nArg2 = reinterpret_cast<INT_PTR>(e);
        EXPECT_NE(Send(CWM_DB_SET_MARK, 0, &r), 0);
    }
    EXPECT_EQ(Send(CWM_DB_GET_MARK_NUM, 0, mark), 2);
    r.nArg2 = 0;
    EXPECT_EQ(reinterpret_cast<ElementRecord*>(Send(CWM_DB_GET_NEXT_MARK, 0, &r)), m_line);
    r.nArg2 = reinterpret_cast<INT_PTR>(m_line);
    EXPECT_EQ(reinterpret_cast<ElementRecord*>(Send(CWM_DB_GET_NEXT_MARK, 0, &r)), m_circle);
    EXPECT_NE(Send(CWM_DB_DEL_MARK, 0, &r), 0);
    CmdRequest check = {};
    check.nFlag = reinterpret_cast<INT_PTR>(mark);
    check.pElement = reinterpret_cast<INT_PTR>(m_line);
    EXPECT_EQ(Send(CWM_DB_CHECK_MARK, 0, &check), 0);
    check.pElement = reinterpret_cast<INT_PTR>(m_circle);
    EXPECT_NE(Send(CWM_DB_CHECK_MARK, 0, &check), 0);
    EXPECT_NE(Send(CWM_DB_DESTROY_MARK, 0, mark), 0);
}

// Highlighting a mark needs one; with one every element gets the flag and the colour.
TEST_F(MarkServicesTest, HighlightingAMarkNeedsAMark)
{
    EXPECT_EQ(Send(CWM_DB_HILITE_MARKED, 1, nullptr), 0);
    EXPECT_EQ(m_db->highlightPresent, 0);

    ElementMark* mark = MZioCreateMark(m_db);
    MZioSetMark(m_line, mark);
    g_hiliteColor = 7;
    EXPECT_EQ(Send(CWM_DB_HILITE_MARKED, 1, mark), 1);
    EXPECT_EQ(m_line->displayFlags & 1, 1);
    EXPECT_EQ(m_line->hiliteColor, 7);
    EXPECT_EQ(m_circle->displayFlags & 1, 0);
    EXPECT_EQ(m_db->highlightPresent, 1);
    EXPECT_EQ(Send(CWM_DB_HILITE_MARKED, 0, mark), 1);
    EXPECT_EQ(m_line->displayFlags & 1, 0);
    g_hiliteColor = 0;
    MZioDestroyMark(mark);
}

// The window search needs a rectangle; it finds under the current filter, and a search that
// finds nothing gives no mark.
TEST_F(MarkServicesTest, TheWindowSearchNeedsARectangleAndHonoursTheFilter)
{
    EXPECT_EQ(Send(CWM_DB_SET_SEARCH_FILTER, 0, nullptr), 0);

    const double all[4] = {0, 50, 250, -50};
    ElementMark* mark = reinterpret_cast<ElementMark*>(Send(CWM_DB_SET_SEARCH_FILTER, 0, all));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(MZioGetMarkNum(mark), 2);
    MZioDestroyMark(mark);

    const double none[4] = {300, 400, 350, 380};
    EXPECT_EQ(Send(CWM_DB_SET_SEARCH_FILTER, 0, none), 0);

    // Circles only.
    SearchFilter circles = {};
    circles.kind = 3;
    circles.words[0] = 1u << SearchClassBit(ELT_CIRCLE);
    circles.words[2] = 0xFFFFFFFFu;
    EXPECT_EQ(Send(CWM_DB_SET_SEARCH_MODE, 0, &circles), 1);
    SearchFilter back = {};
    EXPECT_EQ(Send(CWM_DB_GET_SEARCH_MODE, 0, &back), 1);
    EXPECT_EQ(std::memcmp(&back, &circles, sizeof back), 0);
    mark = reinterpret_cast<ElementMark*>(Send(CWM_DB_SET_SEARCH_FILTER, 0, all));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(MZioGetMarkNum(mark), 1);
    EXPECT_EQ(MZioGetNextMark(nullptr, mark), m_circle);
    MZioDestroyMark(mark);

    // The lock-layer search mode by op 100.
    int one = 1, mode = -1;
    EXPECT_EQ(Send(CWM_DB_SET_SEARCH_MODE, 100, &one), 1);
    EXPECT_EQ(Send(CWM_DB_GET_SEARCH_MODE, 100, &mode), 1);
    EXPECT_EQ(mode, 1);
}

// The elements near the cursor come as a mark of the caller's; none gives no mark.
TEST_F(MarkServicesTest, ElementsNearTheCursor)
{
    g_lastMousePt = MousePoint{0, 0};
    const POINT onLine = PixelOf(50, 12), empty = PixelOf(300, 250);
    g_lastMousePt = MousePoint{static_cast<short>(onLine.x), static_cast<short>(onLine.y)};
    ElementMark* mark = nullptr;
    ASSERT_EQ(GetElementsNearCursor(&mark), 1);
    EXPECT_EQ(MZioGetMarkNum(mark), 1);
    EXPECT_EQ(MZioGetNextMark(nullptr, mark), m_line);
    MZioDestroyMark(mark);
    g_lastMousePt = MousePoint{static_cast<short>(empty.x), static_cast<short>(empty.y)};
    mark = nullptr;
    EXPECT_EQ(GetElementsNearCursor(&mark), 0);
    EXPECT_EQ(mark, nullptr);
}

// One hit is taken at once; with the lock-layer search mode on, a hit on a locked layer leaves
// the other one, taken without a question; the screen cursor stays where it was.
TEST_F(MarkServicesTest, PickingTakesTheOneQualifyingHit)
{
    ElementRecord* picked = nullptr;
    SetCursorPos(321, 234);
    EXPECT_EQ(PickElementAt(&picked, 200, 13), 1);
    EXPECT_EQ(picked, m_circle);
    EXPECT_EQ(PickElementAt(&picked, 300, 250), 0);

    ElementRecord* locked = Add(Line(10, 12, 110, 12, 5));
    static PageLayerBlock layers;
    ASSERT_NE(MZioGetLayerInfo(0, &layers, m_db), 0);
    SetLayerBit(layers.lockMask, 5, true);
    ASSERT_NE(MZioSetLayerInfo(0, &layers, m_db), 0);
    TqSetLockLaySearchMode(1);
    picked = nullptr;
    EXPECT_EQ(PickElementAt(&picked, 50, 11), 1);
    EXPECT_EQ(picked, m_line);
    EXPECT_NE(picked, locked);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 321);
    EXPECT_EQ(cursor.y, 234);
}

// The user's answers to the choice questions, and what was shown highlighted at each question.
std::vector<int> g_answers;
std::vector<ElementRecord*> g_asked;
std::vector<ElementRecord*> g_candidates;

BOOL CALLBACK FindQuestion(HWND window, LPARAM found)
{
    char cls[16] = {};
    GetClassNameA(window, cls, sizeof cls);
    if (std::string(cls) == "#32770" && IsWindowVisible(window) && IsWindowEnabled(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK AnswerQuestion(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dlg = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindQuestion, reinterpret_cast<LPARAM>(&dlg));
    const size_t question = g_asked.size();
    if (!dlg || question >= g_answers.size())
        return;
    ElementRecord* shown = nullptr;
    for (ElementRecord* e : g_candidates)
        if ((e->displayFlags & 1) && e->hiliteColor == EsGET_HILIGHT_COLOR() + 257)
            shown = e;
    g_asked.push_back(shown);
    const int id = g_answers[question];
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

// Two lines under the cursor are offered last-drawn first; No goes on to the next, Yes takes
// it, and neither keeps its question highlight.
TEST_F(MarkServicesTest, SeveralHitsAreOfferedOneByOne)
{
    RegisterPushButtonClasses(GetWindowModuleInstance());
    g_sysParam.YNCMSG = 0;
    g_sysParam.bElmHit = 0;
    ElementRecord* later = Add(Line(10, 12, 110, 12));
    g_candidates = {m_line, later};
    g_asked.clear();
    g_answers = {IDC_YNC_NO, IDC_YNC_YES};
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, AnswerQuestion);
    ElementRecord* picked = nullptr;
    EXPECT_EQ(PickElementAt(&picked, 50, 11), 1);
    KillTimer(nullptr, timer);
    ASSERT_EQ(g_asked.size(), 2u);
    EXPECT_EQ(g_asked[0], later);
    EXPECT_EQ(g_asked[1], m_line);
    EXPECT_EQ(picked, m_line);
    EXPECT_EQ(m_line->displayFlags & 1, 0);
    EXPECT_EQ(later->displayFlags & 1, 0);
}

}  // namespace
