#include "common/TestCommon.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cmdhost/CmdExecutor.h"
#include "cmdhost/InterruptCmdRun.h"
#include "view/ViewGrid.h"
#include "cmdhost/InterruptFixture.h"
#include "cmdhost/InterruptInputCmds.h"
#include "cmdhost/InterruptWait.h"
#include "cmdhost/MarkServices.h"
#include "core/MsgText.h"
#include "core/SettingsFolders.h"
#include "engine/EngineDb.h"
#include "engine/EngineFixture.h"
#include "view/CadStatusBar.h"
#include "view/ViewInput.h"
#include "view/ViewList.h"

namespace {

// Ends a wait that nothing answered, so that a failing test does not hang.
void CALLBACK EndWait(HWND, UINT, UINT_PTR, DWORD) { g_cmdEvent.event = PEV_END; }
// Ends an interrupt command that started again after the module's wait, once.
void CALLBACK EndRestarted(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (g_interruptActive) g_cmdEvent.event = PEV_END;
}

// The mask of the module command that waits while the interrupt commands run.
constexpr INT32 kModuleMask = PEV_GETPOS | PEV_ESC | PEV_PBOX | PEV_TRACK;

// The interactive interrupt commands, sent while a module command waits on the stand-in main
// window; the user's input comes as posted steps, one message at a time.
class InterruptInputTest : public cmdhosttest::InterruptFixture {
protected:
    void SetUp() override {
        InterruptFixture::SetUp();
        m_view = NewWindow();
        ASSERT_NE(m_view, nullptr);
        m_record = GetViewInfo(m_view);
        ASSERT_NE(m_record, nullptr);
        m_record->curSlot = 0;
        m_record->slot0 = ViewSlot{0.0, 0.0, 1.0};
        g_sysParam.LMsFg = SNAP_FREE;
        g_sysParam.RMOUSE = 0;
        g_sysParam.LANGUAGE = 0;
        g_sysParam.WAKUDSPMODE = 0;
        g_sysParam.iSnap2TenkanMode = 0;
        g_sysParam.bCurModeChk = 1;
        g_sysParam.iSnapShowMode = 3;
        g_gridOn = 0;
        g_interruptActive = 0;
        UnlockCommandView();
    }
    void TearDown() override {
        ClearPlacementMark(1);
        UnlockCommandView();
        g_interruptActive = 0;
        InterruptFixture::TearDown();
    }

    // The drawing point under a client pixel.
    CmdPoint3 PointAt(POINT px) {
        const MousePoint keep = g_lastMousePt;
        g_lastMousePt = MousePoint{static_cast<short>(px.x), static_cast<short>(px.y)};
        double x = 0.0, y = 0.0;
        GetCursorDrawPoint(&x, &y);
        g_lastMousePt = keep;
        return CmdPoint3{x, y, 0.0};
    }
    // Input steps, as a view raises them.
    std::function<void()> Click(POINT px) {
        return [px] {
            g_lastMousePt = MousePoint{static_cast<short>(px.x), static_cast<short>(px.y)};
            g_cmdEvent.event = PEV_LDOWN;
        };
    }
    static std::function<void()> Raise(INT32 event) {
        return [event] { g_cmdEvent.event = event; };
    }
    static std::function<void()> Box(INT32 kind, INT32 id, INT_PTR value) {
        return [=] {
            g_cmdEvent.event = PEV_PBOX;
            g_cmdEvent.pboxKind = kind;
            g_cmdEvent.pboxId = id;
            g_cmdEvent.pboxValue = value;
        };
    }
    std::string Bar(int pane) { return m_main->Bar().Pane(pane).text; }

    // Runs the command while a module command waits with kModuleMask; the steps run inside,
    // then Esc is raised for the module. The module wait's result.
    LRESULT RunInsideWait(int id, std::vector<std::function<void()>> steps, CmdWaitRequest& req,
                          LPARAM lParam = 0) {
        memset(&req, 0, sizeof req);
        g_cmdEvent.event = 0;
        g_cmdEvent.mask = m_moduleMask;
        PostMessageA(m_main->Frame(), WM_COMMAND, id, lParam);
        for (auto& s : steps) Later(s);
        // Esc for the module once every step has run and no interrupt command runs any more.
        int tries = 0;
        m_end = [this, &tries] {
            if ((m_open > 0 || g_interruptActive) && ++tries < 200) {
                PostStep(m_end);
                return;
            }
            if (g_cmdEvent.event == 0) g_cmdEvent.event = PEV_ESC;
        };
        PostStep(m_end);
        const UINT_PTR guard = SetTimer(nullptr, 0, 4000, EndWait);
        const LRESULT r = SendMessageA(m_main->Frame(), CWM_WAIT_EVENT, 0, reinterpret_cast<LPARAM>(&req));
        KillTimer(nullptr, guard);
        SetTimer(nullptr, 0, 300, EndRestarted);
        m_main->Pump();
        m_steps.clear();
        return r;
    }

    ElementRecord* AddLine(double x1, double y1, double x2, double y2, int colour = 5) {
        ElementRecord r = enginetest::Line(x1, y1, x2, y2);
        r.line.s.color = static_cast<int16_t>(colour);
        return MZioAppendElement(&r, m_record->pDb);
    }
    int Count() { return MZioGetElmNum(m_record->pDb); }

    HWND m_view = nullptr;
    PDBINFO* m_record = nullptr;
    INT32 m_moduleMask = kModuleMask;
    int m_open = 0;  // steps posted and not yet run
    std::function<void()> m_end;

    // Posts a step; the module's Esc waits for it.
    void Later(std::function<void()> step) {
        ++m_open;
        PostStep([this, step] {
            --m_open;
            step();
        });
    }
};

// Each command against a waiting module command: its texts and mask while it runs, what it
// does, how it ends; afterwards the module's wait goes on with its own mask, the command's
// events are not passed on and the prompt bar shows what it showed before.
TEST_F(InterruptInputTest, EachCommandRunsInsideAWaitAndGivesItBack) {
    RECT rc;
    GetClientRect(m_view, &rc);
    const POINT c = {rc.right / 2, rc.bottom / 2};
    const POINT p = {c.x + 40, c.y - 20};
    const POINT q = {c.x - 60, c.y + 30};
    const double scale0 = 1.0;
    struct Seen {
        std::string message, prompt;
        INT32 mask = 0;
        int active = 0;
    } seen;
    auto look = [&] {
        return [&] {
            seen.message = Bar(1);
            seen.prompt = Bar(0);
            seen.mask = g_cmdEvent.mask;
            seen.active = g_interruptActive;
        };
    };
    struct Row {
        int id;
        const char* message;
        const char* prompt;
        INT32 mask;
        std::vector<std::function<void()>> steps;
        LRESULT result;  // of the module's wait afterwards
        std::function<void(const CmdWaitRequest&)> check;
    };
    const CmdPoint3 pp = PointAt(p), pq = PointAt(q);
    std::vector<Row> rows = {
        {1205, GetMsgText(4000), GetMsgText(4001), 0x2502,
         {Click(c), [&] { EXPECT_DOUBLE_EQ(m_record->slot0.scale, scale0 * 2); }, Click(c),
          Raise(PEV_RDOWN), look(), Raise(PEV_ESC)},
         PEV_ESC, [&](const CmdWaitRequest&) { EXPECT_DOUBLE_EQ(m_record->slot0.scale, scale0 * 2); }},
        {1206, GetMsgText(4002), GetMsgText(4003), 0x2102, {Click(p), look(), Raise(PEV_ESC)}, PEV_ESC,
         [&](const CmdWaitRequest&) {
             EXPECT_NEAR(-m_record->slot0.ox, pp.x, 1e-9);
             EXPECT_NEAR(-m_record->slot0.oy, pp.y, 1e-9);
         }},
        {1300, "ルーペ", "中心の位置を指定してください", 0x2502, {Click(p), Raise(PEV_RDOWN), look(), Raise(PEV_ESC)},
         PEV_ESC, nullptr},
        {1350, "グリッド", "グリッド中心点を指示(ESC=取消)", 0x2202, {look(), Click(p)}, PEV_ESC,
         [&](const CmdWaitRequest&) {
             EXPECT_EQ(1, g_gridOn);
             EXPECT_NEAR(g_gridOrigin.x, pp.x, 1e-9);
             EXPECT_NEAR(g_gridOrigin.y, pp.y, 1e-9);
         }},
        // The midpoint reaches the module as its point.
        {1332, "２点間", GetMsgText(4006), 0x2202, {Click(p), look(), Click(q)}, PEV_GETPOS,
         [&](const CmdWaitRequest& req) {
             EXPECT_NEAR(req.pt.x, (pp.x + pq.x) / 2, 1e-9);
             EXPECT_NEAR(req.pt.y, (pp.y + pq.y) / 2, 1e-9);
         }},
        // Esc in phase 1 goes back to the first corner; Esc in phase 0 ends.
        {1210, GetMsgText(4004), GetMsgText(4006), 0x2212, {Click(q), look(), Raise(PEV_ESC), Raise(PEV_ESC)},
         PEV_REDRAW, [&](const CmdWaitRequest&) { EXPECT_DOUBLE_EQ(m_record->slot0.scale, scale0); }},
        {1304, "属性GET", "属性を取得したい要素を選択してください( ESC=取消 )", 0x803002, {look(), Raise(PEV_ESC)},
         PEV_ESC, nullptr},
        {1336, "要素消去", "消去する要素を指定してください。(ESC=取消)", static_cast<INT32>(0x80003002u),
         {look(), Raise(PEV_ESC)}, PEV_ESC, nullptr},
        // The window selection ends only with a box event, which the module then gets.
        {1235, "", GetMsgText(5000), 0x2202, {look(), Raise(PEV_ESC), Box(PBOX_EVENT_PUSH, 77, 5)}, PEV_PBOX,
         [&](const CmdWaitRequest& req) {
             EXPECT_EQ(PBOX_EVENT_PUSH, req.itemKind);
             EXPECT_EQ(77, req.itemId);
             EXPECT_EQ(5, req.itemValue);
         }},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.id);
        m_record->slot0 = ViewSlot{0.0, 0.0, scale0};
        m_main->Bar().SendMessage(CWM_STATUS_TEXT, kStatusPrompt, reinterpret_cast<LPARAM>("モジュールの指示"));
        m_main->Bar().SendMessage(CWM_STATUS_TEXT, kStatusMessage, reinterpret_cast<LPARAM>("線分"));
        seen = Seen();
        CmdWaitRequest req;
        EXPECT_EQ(row.result, RunInsideWait(row.id, row.steps, req));
        EXPECT_EQ(row.message, seen.message);
        EXPECT_EQ(CCadStatusBar::PromptDisplayText(row.prompt), seen.prompt);
        EXPECT_EQ(row.mask, seen.mask);
        EXPECT_EQ(1, seen.active);
        if (row.check) row.check(req);
        EXPECT_EQ(kModuleMask, g_cmdEvent.mask) << "the module keeps its mask";
        EXPECT_EQ(0, g_interruptActive);
        EXPECT_EQ("線分", Bar(1));
        EXPECT_EQ("モジュールの指示", Bar(0));
    }
}

// Box zoom: box after box until Esc with "WAKUDSPMODE" 0 and lParam 0; one box with lParam 1
// or "WAKUDSPMODE" 1. The box's centre goes to the view's centre; the snap label setting and
// free-point acceptance are back afterwards.
TEST_F(InterruptInputTest, BoxZoomOnceOrRepeatedly) {
    RECT rc;
    GetClientRect(m_view, &rc);
    const POINT a = {rc.right / 2 - 100, rc.bottom / 2 - 50};
    const POINT b = {rc.right / 2 + 20, rc.bottom / 2 + 30};
    struct Case {
        int waku;
        LPARAM lParam;
        int boxes;  // zooms before the command ends by itself (0: it waits on)
    } cases[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.waku * 10 + k.lParam);
        g_sysParam.WAKUDSPMODE = k.waku;
        m_record->slot0 = ViewSlot{0.0, 0.0, 1.0};
        const CmdPoint3 pa = PointAt(a), pb = PointAt(b);
        int free = -1, label = -1;
        CmdWaitRequest req;
        RunInsideWait(1210,
                      {Click(a), [&] { free = g_interruptFreePoint, label = g_sysParam.iSnapShowMode; }, Click(b),
                       [&] {
                           EXPECT_NEAR(-m_record->slot0.ox, (pa.x + pb.x) / 2, 1e-9);
                           EXPECT_NEAR(-m_record->slot0.oy, (pa.y + pb.y) / 2, 1e-9);
                           EXPECT_EQ(k.boxes == 0 ? 1 : 0, g_interruptActive);
                           m_record->slot0 = ViewSlot{0.0, 0.0, 1.0};
                       },
                       Click(a), Click(b), Raise(PEV_ESC)},
                      req, k.lParam);
        EXPECT_EQ(1, free);
        EXPECT_EQ(0, label);
        EXPECT_EQ(0, g_interruptFreePoint);
        EXPECT_EQ(3, g_sysParam.iSnapShowMode);
        // A second box was zoomed only when the command waited on.
        EXPECT_EQ(k.boxes == 0, m_record->slot0.scale != 1.0);
    }
}

// A module that locked its view keeps that lock after the commands that lock and unlock it.
TEST_F(InterruptInputTest, TheModulesViewLockSurvives) {
    RECT rc;
    GetClientRect(m_view, &rc);
    const POINT a = {rc.right / 2 - 30, rc.bottom / 2 - 30};
    const POINT b = {rc.right / 2 + 30, rc.bottom / 2 + 30};
    for (int id : {1210, 1235, 1332}) {
        SCOPED_TRACE(id);
        LockCommandView();
        ASSERT_TRUE(IsCommandView(m_view));
        CmdWaitRequest req;
        RunInsideWait(id, {Click(a), Click(b), Raise(PEV_ESC), Box(PBOX_EVENT_PUSH, 1, 0)}, req);
        EXPECT_EQ(1, IsCommandViewLocked());
        EXPECT_TRUE(IsCommandView(m_view));
        ClearPlacementMark(1);
        UnlockCommandView();
    }
}

// Window selection: Esc before a first corner empties the selection and waits on; each box
// adds to the placement selection, highlighted while the command runs and plain afterwards;
// the selection stays for the suspended command.
TEST_F(InterruptInputTest, WindowSelectionCollectsBoxes) {
    RECT rc;
    GetClientRect(m_view, &rc);
    const POINT c = {rc.right / 2, rc.bottom / 2};
    const CmdPoint3 pc = PointAt(c);
    ElementRecord* left = AddLine(pc.x - 50, pc.y, pc.x - 40, pc.y);
    ElementRecord* right = AddLine(pc.x + 40, pc.y, pc.x + 50, pc.y);
    ElementRecord* distant = AddLine(pc.x, pc.y + 100, pc.x + 5, pc.y + 100);
    ElementMark* old = CreateMark(m_record->pDb);
    SetMark(old, distant);
    g_placementMark = old;
    int highlighted = -1;
    CmdWaitRequest req;
    RunInsideWait(1235,
                  {Raise(PEV_ESC), [&] { EXPECT_EQ(nullptr, g_placementMark) << "Esc empties the selection"; },
                   Click(POINT{c.x - 60, c.y - 10}), Click(POINT{c.x - 30, c.y + 10}),
                   Click(POINT{c.x + 60, c.y + 10}), Click(POINT{c.x + 30, c.y - 10}),
                   [&] { highlighted = (left->displayFlags & 1) + (right->displayFlags & 1); },
                   Box(PBOX_EVENT_PUSH, 3, 0)},
                  req);
    EXPECT_EQ(2, highlighted);
    ElementMark* selection = static_cast<ElementMark*>(g_placementMark);
    ASSERT_NE(nullptr, selection);
    EXPECT_EQ(2, GetMarkNum(selection));
    EXPECT_TRUE(ChkMark(selection, left));
    EXPECT_TRUE(ChkMark(selection, right));
    EXPECT_EQ(0, left->displayFlags & 1);
    EXPECT_EQ(0, right->displayFlags & 1);
    // The window selection leaves its filter in force: words 0 to 2 and 4 are its own.
    EXPECT_EQ(1, g_searchFilter.kind);
    EXPECT_EQ(0x87FFFu, g_searchFilter.words[0]);
}

// The filter words that a command does not set keep what the last one left: 0 before any
// erase, the erase's afterwards; attribute get and erase put the previous filter back.
TEST_F(InterruptInputTest, SearchFilterWordsCarryOver) {
    InterruptSearchFilter() = SearchFilter{};
    auto words = [] {
        const SearchFilter& f = g_searchFilter;
        return std::vector<UINT32>{f.words[2], f.words[4], f.words[5]};
    };
    std::vector<UINT32> during;
    RECT rc;
    GetClientRect(m_view, &rc);
    const POINT a = {rc.right / 2 - 30, rc.bottom / 2 - 30};
    const POINT b = {rc.right / 2 + 30, rc.bottom / 2 + 30};
    CmdWaitRequest req;
    RunInsideWait(1235, {Click(a), Click(b), Box(PBOX_EVENT_PUSH, 1, 0)}, req);
    EXPECT_EQ((std::vector<UINT32>{0, 0, 0}), words());
    const SearchFilter before = g_searchFilter;
    RunInsideWait(1336, {[&] { during = words(); }, Raise(PEV_ESC)}, req);
    EXPECT_EQ((std::vector<UINT32>{0xFFFF, 0xFF, 0xFF}), during);
    EXPECT_EQ(0, memcmp(&before, &g_searchFilter, sizeof before)) << "the erase puts the filter back";
    RunInsideWait(1304, {[&] { during = words(); }, Raise(PEV_ESC)}, req);
    EXPECT_EQ((std::vector<UINT32>{0xFFFF, 0xFF, 0xFF}), during);
    EXPECT_EQ(0, memcmp(&before, &g_searchFilter, sizeof before)) << "attribute get puts the filter back";
    RunInsideWait(1235, {Click(a), Click(b), Box(PBOX_EVENT_PUSH, 1, 0)}, req);
    EXPECT_EQ((std::vector<UINT32>{0xFFFF, 0xFF, 0xFF}), words());
}

// Erase: an untagged element goes as an undo step of its own, element after element until
// Esc; an element on a locked layer is never picked.
TEST_F(InterruptInputTest, EraseElementByElement) {
    RECT rc;
    GetClientRect(m_view, &rc);
    const POINT c = {rc.right / 2, rc.bottom / 2};
    const POINT d = {c.x, c.y + 40};
    const CmdPoint3 pc = PointAt(c), pd = PointAt(d);
    AddLine(pc.x - 20, pc.y, pc.x + 20, pc.y);
    AddLine(pd.x - 20, pd.y, pd.x + 20, pd.y);
    CmdRequest pass = {};
    SendMessageA(m_main->Frame(), CWM_DB_UNDO_PASS, 0, reinterpret_cast<LPARAM>(&pass));
    ASSERT_EQ(2, Count());
    CmdWaitRequest req;
    EXPECT_EQ(PEV_ESC, RunInsideWait(1336, {Click(c), Click(d), Raise(PEV_ESC)}, req));
    EXPECT_EQ(0, Count());
    EXPECT_EQ(1, SendMessageA(m_main->Frame(), CWM_DB_UNDO, 0, 0));
    EXPECT_EQ(1, Count()) << "one undo brings back one element";
    EXPECT_EQ(1, SendMessageA(m_main->Frame(), CWM_DB_UNDO, 0, 0));
    EXPECT_EQ(2, Count());
}

// Attribute get by element type: lines give colour, type, width and ends; points the colour
// only when above 0; text its height and spacing times the drawing scale, its aspect ratio as
// it is. The module then learns of the change (PEV_INFO).
TEST_F(InterruptInputTest, AttributeGetByType) {
    InterruptSearchFilter().words[2] = 0xFFFF;  // every line type can be picked
    RECT rc;
    GetClientRect(m_view, &rc);
    const POINT c = {rc.right / 2, rc.bottom / 2};
    const CmdPoint3 pc = PointAt(c);
    m_moduleMask = kModuleMask | PEV_INFO;
    auto pick = [&](ElementRecord* e) {
        CmdWaitRequest req;
        const LRESULT r = RunInsideWait(1304, {Click(c)}, req);
        MZioDeleteElement(e, m_record->pDb);
        return r;
    };
    ElementRecord line = enginetest::Line(pc.x - 10, pc.y, pc.x + 10, pc.y);
    line.line.s.color = 7;
    line.line.s.lineType = 2;
    line.line.s.lineWidth = 3;
    line.line.s.lineEndStart = 4;
    line.line.s.lineEndEnd = 5;
    EXPECT_EQ(PEV_INFO, pick(MZioAppendElement(&line, m_record->pDb)));
    EXPECT_EQ(7, m_record->defColor);
    EXPECT_EQ(2, m_record->defLineType);
    EXPECT_EQ(3, m_record->defAttr[0]);
    EXPECT_EQ(4, m_record->defAttr[1]);
    EXPECT_EQ(5, m_record->defAttr[2]);

    ElementRecord point = {};
    point.type = ELT_POINT;
    point.point.x = pc.x;
    point.point.y = pc.y;
    point.point.s.color = 9;
    EXPECT_EQ(PEV_INFO, pick(MZioAppendElement(&point, m_record->pDb)));
    EXPECT_EQ(9, m_record->defColor);
    EXPECT_EQ(2, m_record->defLineType) << "a point gives its colour only";
    point.point.s.color = 0;
    pick(MZioAppendElement(&point, m_record->pDb));
    EXPECT_EQ(9, m_record->defColor) << "a point of colour 0 gives nothing";

    auto info = std::make_unique<PageInfo>();
    ASSERT_TRUE(MZioGetDBInfo(info.get(), m_record->pDb));
    info->drawing.scale = 0.02;
    MZioSetDBInfo(info.get(), m_record->pDb);
    ElementRecord text = {};
    text.type = ELT_TEXT;
    text.text.color = 11;
    text.text.x = pc.x - 5;
    text.text.y = pc.y - 1;
    text.text.width = 10;
    text.text.lineHeight = 3;
    text.text.height = 3;
    text.text.aspect = 0.8;
    text.text.spacing = 0.5;
    strcpy(text.text.fontName, "ＭＳ ゴシック");
    text.text.string = "abc";
    EXPECT_EQ(PEV_INFO, pick(MZioAppendElement(&text, m_record->pDb)));
    EXPECT_EQ(11, m_record->defColor);
    EXPECT_EQ(11, m_record->text.color);
    EXPECT_DOUBLE_EQ(3 * 0.02, m_record->text.height);
    EXPECT_DOUBLE_EQ(0.8, m_record->text.widthRatio);
    EXPECT_DOUBLE_EQ(0.5 * 0.02, m_record->text.spacing);
    EXPECT_STREQ("ＭＳ ゴシック", m_record->text.fontName);
}

// With "ViewDialog" 1 the pick-up asks first: the dialog shows the line's layer one higher;
// OK takes its colour and its layer, Cancel takes nothing.
struct PickUpAnswer {
    int button = IDOK;
    std::string caption, layer;
};
PickUpAnswer s_pickUpAnswer;

BOOL CALLBACK AnswerPickUp(HWND w, LPARAM found) {
    char cls[16] = {}, caption[128] = {}, layer[32] = {};
    GetClassNameA(w, cls, sizeof cls);
    if (strcmp(cls, "#32770") != 0 || !IsWindowVisible(w) || !IsWindowEnabled(w)) return TRUE;
    GetWindowTextA(w, caption, sizeof caption);
    GetDlgItemTextA(w, 1854, layer, sizeof layer);
    s_pickUpAnswer.caption = caption;
    s_pickUpAnswer.layer = layer;
    PostMessageA(w, WM_COMMAND, s_pickUpAnswer.button, 0);
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

void CALLBACK PickUpTimer(HWND, UINT, UINT_PTR id, DWORD) {
    bool found = false;
    EnumThreadWindows(GetCurrentThreadId(), AnswerPickUp, reinterpret_cast<LPARAM>(&found));
    if (found) KillTimer(nullptr, id);
}

TEST_F(InterruptInputTest, AttributeGetAsksWithTheDialog) {
    InterruptSearchFilter().words[2] = 0xFFFF;
    const std::string ini = GetLocalSettingsIniPath(false, false);
    WritePrivateProfileStringA("AttrSettings", "ViewDialog", "1", ini.c_str());
    WritePrivateProfileStringA("AttrSettings", "DlgChkLay", "1", ini.c_str());
    RECT rc;
    GetClientRect(m_view, &rc);
    const POINT c = {rc.right / 2, rc.bottom / 2};
    const CmdPoint3 pc = PointAt(c);
    ElementRecord line = enginetest::Line(pc.x - 10, pc.y, pc.x + 10, pc.y);
    line.layer = 3;
    line.line.s.color = 5;
    ElementRecord* e = MZioAppendElement(&line, m_record->pDb);
    m_record->defColor = 2;
    for (int button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button);
        s_pickUpAnswer = PickUpAnswer{button};
        const UINT_PTR timer = SetTimer(nullptr, 0, 100, PickUpTimer);
        CmdWaitRequest req;
        RunInsideWait(1304, {Click(c)}, req);
        KillTimer(nullptr, timer);
        EXPECT_EQ("線分の属性を取り込みます", s_pickUpAnswer.caption);
        EXPECT_EQ("4", s_pickUpAnswer.layer);
        EXPECT_EQ(button == IDOK ? 5 : 2, m_record->defColor);
    }
    MZioDeleteElement(e, m_record->pDb);
    WritePrivateProfileStringA("AttrSettings", nullptr, nullptr, ini.c_str());
}

}  // namespace

namespace {

// Re-entry: a second command ends the running one and starts after it, the module still
// waiting; attribute get and erase do not start again. An abort ends only the interrupt
// command. Without a view every command does nothing.
TEST_F(InterruptInputTest, ReentryAbortAndNoView) {
    std::vector<std::string> prompts;
    auto prompt = [&] { prompts.push_back(Bar(0)); };
    CmdWaitRequest req;
    EXPECT_EQ(PEV_ESC, RunInsideWait(1205, {prompt,
                                            [&] {
                                                SendMessageA(m_main->Frame(), WM_COMMAND, 1206, 0);
                                                Later(prompt);
                                                Later(Raise(PEV_ESC));
                                            }},
                                     req));
    ASSERT_EQ(2u, prompts.size());
    EXPECT_EQ(CCadStatusBar::PromptDisplayText(GetMsgText(4001)), prompts[0]);
    EXPECT_EQ(CCadStatusBar::PromptDisplayText(GetMsgText(4003)), prompts[1]) << "the pan runs after the zoom";
    EXPECT_EQ(kModuleMask, g_cmdEvent.mask);

    for (int second : {1304, 1336}) {
        SCOPED_TRACE(second);
        int active = -1;
        EXPECT_EQ(PEV_ESC, RunInsideWait(1205, {[&] { SendMessageA(m_main->Frame(), WM_COMMAND, second, 0); },
                                                [&] { active = g_interruptActive; }},
                                         req));
        EXPECT_EQ(0, active) << "the zoom ended and nothing started again";
    }

    // An abort ends the interrupt command; the module waits on (the box zoom's finish asks it
    // to redraw).
    EXPECT_EQ(PEV_REDRAW, RunInsideWait(1210, {[&] { SendMessageA(m_main->Frame(), CWM_CMD_ABORT, 0, 0); },
                                               [&] { EXPECT_EQ(0, g_interruptActive); }},
                                        req));

    // Without a view: result 1 and nothing else.
    SendMessageA(GetMDIClientWnd(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(GetParent(m_view)), 0);
    ClearViewList();
    m_view = nullptr;
    for (int id : {1205, 1206, 1210, 1235, 1300, 1304, 1332, 1336, 1350}) {
        SCOPED_TRACE(id);
        m_main->Clear();
        EXPECT_EQ(1, RunInputInterruptCmd(m_main->Frame(), 0, id));
        EXPECT_EQ(0, g_interruptActive);
        EXPECT_EQ(0, m_main->Count(CWM_INTERRUPT_WAIT));
    }
}

// Midpoint: Esc in phase 1 returns to the first point; with "iSnap2TenkanMode" 1 it starts
// again after every midpoint.
TEST_F(InterruptInputTest, MidpointStartsAgainOrEndsAfterOne) {
    RECT rc;
    GetClientRect(m_view, &rc);
    const POINT a = {rc.right / 2 - 40, rc.bottom / 2};
    const POINT b = {rc.right / 2 + 10, rc.bottom / 2 + 20};
    const POINT d = {rc.right / 2 + 40, rc.bottom / 2 - 30};
    const CmdPoint3 pb = PointAt(b), pd = PointAt(d);
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        g_sysParam.iSnap2TenkanMode = mode;
        m_main->Clear();
        CmdWaitRequest req;
        // The first point a is given up with Esc; b and d make the midpoint.
        EXPECT_EQ(PEV_GETPOS, RunInsideWait(1332, {Click(a), Raise(PEV_ESC), Click(b), Click(d)}, req));
        EXPECT_NEAR((pb.x + pd.x) / 2, req.pt.x, 1e-9);
        EXPECT_NEAR((pb.y + pd.y) / 2, req.pt.y, 1e-9);
        EXPECT_EQ(mode == 1 ? 2 : 1, m_main->Count(WM_COMMAND, 1332)) << "posted again only in mode 1";
    }
}

}  // namespace

namespace {

typedef int(WINAPI* StartProc)(HWND, LPSTR);

// A box zoom inside the line command module: the line starts at the first click's drawing
// point and ends at the drawing point of the last click under the zoomed view, whose centre
// now shows the first point.
TEST_F(InterruptInputTest, BoxZoomInsideTheLineModule) {
    HMODULE module = LoadLibraryA("KvLine.dll");
    ASSERT_NE(nullptr, module);
    StartProc start = reinterpret_cast<StartProc>(GetProcAddress(module, "StartCmd"));
    ASSERT_NE(nullptr, start);
    RECT rc;
    GetClientRect(m_view, &rc);
    const POINT centre = {rc.right / 2, rc.bottom / 2};
    const POINT a = {centre.x - 120, centre.y - 70};
    const POINT b = {centre.x + 90, centre.y + 60};
    const CmdPoint3 pa = PointAt(a);
    CmdPoint3 pb = {}, atCentre = {};
    g_cmdEvent = CmdEvent{};
    // Each step runs once the event before it has been taken.
    std::vector<std::function<void()>> actions = {
        Click(a),
        [this] { PostMessageA(m_main->Frame(), WM_COMMAND, 1210, 0); },
        Click(POINT{a.x - 60, a.y - 40}),
        Click(POINT{a.x + 60, a.y + 40}),
        Raise(PEV_ESC),
        [&] {
            pb = PointAt(b);
            atCentre = PointAt(centre);
            Click(b)();
        },
        Raise(PEV_ESC)};
    size_t next = 0;
    std::function<void()> feed = [&] {
        if (g_cmdEvent.event == 0 && next < actions.size()) actions[next++]();
        if (next < actions.size() || g_cmdEvent.event != 0) PostStep(feed);
    };
    PostStep(feed);
    const UINT_PTR guard = SetTimer(nullptr, 0, 5000, EndWait);
    char args[] = "";
    EXPECT_EQ(1, start(m_main->Frame(), args));
    KillTimer(nullptr, guard);
    m_steps.clear();
    EXPECT_EQ(actions.size(), next);
    FreeLibrary(module);

    ASSERT_EQ(1, Count());
    ElementRecord* e = MZioReadElement(nullptr, READ_FIRST_OR_THIS, nullptr, m_record->pDb);
    ASSERT_NE(nullptr, e);
    auto info = std::make_unique<PageInfo>();
    MZioGetDBInfo(info.get(), m_record->pDb);
    const double eps = 1e-9 * (info->drawing.extentX > 1.0 ? info->drawing.extentX : 1.0);
    EXPECT_NEAR(pa.x, e->line.x1, eps);
    EXPECT_NEAR(pa.y, e->line.y1, eps);
    EXPECT_NEAR(pb.x, e->line.x2, eps);
    EXPECT_NEAR(pb.y, e->line.y2, eps);
    const double pixel = 1.0 / m_record->slot0.scale;
    EXPECT_GT(m_record->slot0.scale, 1.0) << "the view was zoomed";
    EXPECT_NEAR(pa.x, atCentre.x, pixel) << "the first point sits at the view's centre";
    EXPECT_NEAR(pa.y, atCentre.y, pixel);
}

}  // namespace
