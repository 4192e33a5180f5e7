#include "common/TestCommon.h"

#include <cstring>
#include <string>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "cmdhost/PickerInterface.h"
#include "common/ProgramRun.h"
#include "core/MsgText.h"
#include "view/CadStatusBar.h"

using testutil::Ask;
using testutil::AskUntil;
using testutil::kProgramBound;
using testutil::WaitUntil;
using testutil::FindDrawingView;
using testutil::WaitForBox;

namespace {

// The program with a new drawing, free points and the grid off; the frame, or 0.
struct Program : testutil::RunningProgram {
    HWND view = nullptr;
    RECT client = {};

    bool Start() {
        if (!RunningProgram::Start()) return false;
        if (Ask(frame, CWM_DB_NEW_WINDOW) != 1) return false;
        view = FindDrawingView(frame, 5000);
        if (!view) return false;
        // The whole view on the screen: the frame and the drawing window maximised.
        Ask(frame, CWM_MAXIMIZE_VIEW);
        if (!IsZoomed(frame)) ShowWindow(frame, SW_MAXIMIZE);
        if (!testutil::WaitUntil([this] { return IsZoomed(frame); }, testutil::kProgramBound)) return false;
        if (!testutil::BringToFront(frame)) return false;
        PostMessageA(frame, WM_COMMAND, 1215, 0);  // free points only
        // The view's size once the maximizing and the command are handled.
        if (!testutil::WaitHandled(frame, view)) return false;
        GetClientRect(view, &client);
        return guard.process != nullptr;
    }
    // A click as a user makes it: the pointer moved there, then the button.
    void Click(POINT p) { testutil::ClickAt(view, p); }
    void Escape() {
        PostMessageA(view, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageA(view, WM_KEYUP, VK_ESCAPE, 0);
    }
    // The screen pixels of a small square around a client point (a click's drawing point may lie
    // half a pixel off before a zoom, several pixels after it).
    std::vector<COLORREF> PixelsAround(POINT p) {
        ClientToScreen(view, &p);
        HDC dc = GetDC(nullptr);
        std::vector<COLORREF> pixels;
        for (int dy = -7; dy <= 7; ++dy)
            for (int dx = -7; dx <= 7; ++dx) pixels.push_back(GetPixel(dc, p.x + dx, p.y + dy));
        ReleaseDC(nullptr, dc);
        return pixels;
    }
    // Starts the line command, takes its first point and starts the box zoom inside it; returns
    // once the box zoom asks for its first corner.
    void LineThenBoxZoom(POINT a) {
        PostMessageA(frame, WM_COMMAND, 5101, 0);
        Click(a);
        PostMessageA(frame, WM_COMMAND, 1210, 0);
        WaitBarText(1, "拡大");
    }
    bool Ended(DWORD ms) { return WaitForSingleObject(guard.process, ms) == WAIT_OBJECT_0; }
};

std::string Shown(const char* prompt) { return CCadStatusBar::PromptDisplayText(prompt); }

}  // namespace

// A box zoom inside the line command, as a user does it: the line's first point, the box zoom
// with its own prompts, a box around the first point (which goes to the view's centre), Esc back
// to the line, and the end point: the line runs from the centre to the last click. The end point
// lies up and to the right, so that the line the two clicks would make without the zoom (from the
// first click to the last) runs far from the zoomed one: the centre and the zoomed line's middle
// lie on the zoomed line only, the unzoomed line's middle on that one only.
TEST(InterruptEndToEndTest, BoxZoomInsideTheLineCommand) {
    Program p;
    ASSERT_TRUE(p.Start());
    const RECT& rc = p.client;
    const POINT centre = {rc.right / 2, rc.bottom / 2};
    const POINT a = {rc.right / 2 - 150, rc.bottom / 2 - 90};
    const POINT b = {rc.right / 2 + 160, rc.bottom / 2 - 110};
    const POINT middle = {(centre.x + b.x) / 2, (centre.y + b.y) / 2};
    const POINT unzoomedMiddle = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    // The empty drawing there, before anything is drawn or zoomed.
    const std::vector<COLORREF> before[3] = {p.PixelsAround(centre), p.PixelsAround(middle), p.PixelsAround(b)};

    p.LineThenBoxZoom(a);
    EXPECT_EQ("拡大", p.BarText(1));
    EXPECT_EQ(Shown(GetMsgText(4005)), p.WaitBarText(0, Shown(GetMsgText(4005))));
    p.Click(POINT{a.x - 60, a.y - 40});
    EXPECT_EQ(Shown(GetMsgText(4006)), p.WaitBarText(0, Shown(GetMsgText(4006)))) << "the box's second corner is asked";
    p.Click(POINT{a.x + 60, a.y + 40});
    EXPECT_EQ(Shown(GetMsgText(4005)), p.WaitBarText(0, Shown(GetMsgText(4005)))) << "the next box can start";
    EXPECT_EQ("拡大", p.BarText(1));
    p.Escape();
    EXPECT_EQ(Shown("線分の終点を指示してください。"), p.WaitBarText(0, Shown("線分の終点を指示してください。")))
        << "the line's prompt is back";
    EXPECT_EQ(0, Ask(p.frame, CWM_GET_ELEMENT_COUNT));
    // The unzoomed line's middle as the view shows it now, zoomed (whatever the zoom moved there:
    // the paper's edge, grid points), before the end point is given, once it holds still.
    std::vector<COLORREF> emptyAtUnzoomedMiddle;
    ASSERT_TRUE(testutil::WaitStill([&] { return p.PixelsAround(unzoomedMiddle); }, emptyAtUnzoomedMiddle, 300))
        << "the zoomed view holds still";

    p.Click(b);
    p.Escape();
    EXPECT_EQ(1, AskUntil(p.frame, CWM_GET_ELEMENT_COUNT, 1)) << "one line";
    // The view still fills its drawing window (within the window's frame of 2 pixels a side). The
    // window manager may move the maximized frame by a few pixels after it is activated, which
    // changes the view's size; the zoom must not.
    RECT now = {}, window = {};
    WaitUntil([&] {
        GetClientRect(p.view, &now);
        GetClientRect(GetParent(p.view), &window);
        return now.right == window.right - 4 && now.bottom == window.bottom - 4;
    }, kProgramBound);
    EXPECT_EQ(window.right - 4, now.right);
    EXPECT_EQ(window.bottom - 4, now.bottom);
    WaitUntil([&] {
        return p.PixelsAround(centre) != before[0] && p.PixelsAround(middle) != before[1] && p.PixelsAround(b) != before[2];
    }, kProgramBound);
    EXPECT_NE(before[0], p.PixelsAround(centre)) << "the line starts at the view's centre";
    EXPECT_NE(before[1], p.PixelsAround(middle)) << "the line passes the middle";
    EXPECT_NE(before[2], p.PixelsAround(b)) << "the line ends at the last click";
    // Read once the line is painted at the three points above.
    EXPECT_EQ(emptyAtUnzoomedMiddle, p.PixelsAround(unzoomedMiddle)) << "the line does not run from the first click's pixel";

    // The drawing holds the line: the close asks to save it.
    EXPECT_NE(-1, p.Close({{testutil::kSaveQuestion, IDNO}})) << "the process did not end";
}

// Closing the program during a box zoom inside the line command ends the box zoom, the line
// command and the program (no save), with exit code 0; a quit message during a box zoom ends
// the process too.
TEST(InterruptEndToEndTest, CloseAndQuitDuringABoxZoom) {
    {
        Program p;
        ASSERT_TRUE(p.Start());
        p.LineThenBoxZoom(POINT{p.client.right / 2, p.client.bottom / 2});
        p.Click(POINT{p.client.right / 2 - 50, p.client.bottom / 2 - 50});  // the box's first corner
        ASSERT_EQ(Shown(GetMsgText(4006)), p.WaitBarText(0, Shown(GetMsgText(4006))));
        ASSERT_EQ("拡大", p.BarText(1));
        EXPECT_EQ(0, p.Close()) << "the process ends with exit code 0";
    }
    {
        Program p;
        ASSERT_TRUE(p.Start());
        p.LineThenBoxZoom(POINT{p.client.right / 2, p.client.bottom / 2});
        ASSERT_EQ("拡大", p.BarText(1));
        PostMessageA(p.frame, WM_QUIT, 0, 0);
        EXPECT_TRUE(p.Ended(kProgramBound)) << "the quit did not end the process";
    }
}

namespace {

// The tool panel's colour (number) and line type, as its two choosers show them.
struct PanelAttr {
    int color = 0, lineType = 0;
    bool operator==(const PanelAttr& o) const { return color == o.color && lineType == o.lineType; }
};

struct ToolPanelChoosers {
    HWND panel = nullptr, color = nullptr, lineType = nullptr;
    explicit ToolPanelChoosers(HWND frame) {
        color = FindChild(frame, "LineAttrColorCombo");
        lineType = FindChild(frame, "LineTypeCombo");
        panel = color ? GetParent(color) : nullptr;
    }
    PanelAttr Shown() const {
        return {static_cast<int>(Ask(color, CWM_ATTR_GETSEL)) + 1, static_cast<int>(Ask(lineType, CWM_ATTR_GETSEL))};
    }
    // A choice as the choosers report it to their panel.
    void Choose(const PanelAttr& a) const {
        Ask(color, CWM_ATTR_SETSEL, 0, a.color - 1);
        Ask(panel, WM_COMMAND, 5001, reinterpret_cast<LPARAM>(color));
        Ask(lineType, CWM_ATTR_SETSEL, 0, a.lineType);
        Ask(panel, WM_COMMAND, 5002, reinterpret_cast<LPARAM>(lineType));
    }
    static HWND FindChild(HWND parent, const char* cls) {
        for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char name[64] = {};
            GetClassNameA(c, name, sizeof name);
            if (strcmp(name, cls) == 0) return c;
            if (HWND inner = FindChild(c, cls)) return inner;
        }
        return nullptr;
    }
};

}  // namespace

// Right after start with a new user's settings: a line drawn in another colour and line type
// than the panel's, then "属性取込" and a click on the line: the panel takes the line's colour
// and line type, and the prompt of the pick-up is gone.
TEST(InterruptEndToEndTest, AttributePickUpRightAfterStart) {
    testutil::FreshUserSettings();
    Program p;
    ASSERT_TRUE(p.Start());
    ToolPanelChoosers choosers(p.frame);
    ASSERT_TRUE(choosers.panel && choosers.lineType);
    const PanelAttr current = choosers.Shown();
    const PanelAttr lineAttr = {current.color % 200 + 3, current.lineType == 2 ? 3 : 2};
    choosers.Choose(lineAttr);
    ASSERT_EQ(lineAttr, choosers.Shown());

    const POINT a = {p.client.right / 2 - 150, p.client.bottom / 2}, b = {p.client.right / 2 + 150, p.client.bottom / 2};
    PostMessageA(p.frame, WM_COMMAND, 5101, 0);
    ASSERT_EQ(5101, AskUntil(p.frame, CWM_GET_RUNNING_CMD, 5101)) << "the line command";
    p.Click(a);
    p.Click(b);
    p.Escape();
    ASSERT_EQ(1, AskUntil(p.frame, CWM_GET_ELEMENT_COUNT, 1));
    ASSERT_EQ(0, AskUntil(p.frame, CWM_GET_RUNNING_CMD, 0)) << "the line command ends";
    choosers.Choose(current);
    ASSERT_EQ(current, choosers.Shown());

    HWND button = FindWindowExA(choosers.panel, nullptr, "PanelCheckButton", "属性取込");
    ASSERT_NE(nullptr, button);
    RECT br;
    GetWindowRect(button, &br);
    ASSERT_TRUE(testutil::PointerClick(POINT{(br.left + br.right) / 2, (br.top + br.bottom) / 2}));
    const std::string prompt = Shown("属性を取得したい要素を選択してください( ESC=取消 )");
    ASSERT_TRUE(testutil::WaitUntil([&] { return p.BarText(0) == prompt; }, 5000)) << p.BarText(0);
    p.Click(POINT{p.client.right / 2 + 40, p.client.bottom / 2});
    EXPECT_TRUE(testutil::WaitUntil([&] { return choosers.Shown() == lineAttr; }, 5000))
        << "colour " << choosers.Shown().color << " line type " << choosers.Shown().lineType;
    EXPECT_NE(prompt, p.BarText(0)) << "the pick-up ended";
    // The drawing holds the line: the close asks to save it.
    EXPECT_NE(-1, p.Close({{testutil::kSaveQuestion, IDNO}})) << "the process did not end";
}
