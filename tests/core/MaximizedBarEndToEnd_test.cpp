// The menu bar of the running program while a drawing window is maximised, used as a user uses
// it: a double click on the drawing's caption, then the close button at the bar's right end.
#include "common/TestCommon.h"

#include <commctrl.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "common/CommandBarLayout.h"
#include "common/ProgramRun.h"

using testutil::CommandBarLayout;
using testutil::WaitUntil;

namespace {

HWND CommandBar(HWND frame) {
    HWND rebar = FindWindowExA(frame, nullptr, REBARCLASSNAMEA, nullptr);
    return rebar ? FindWindowExA(rebar, nullptr, TOOLBARCLASSNAMEA, nullptr) : nullptr;
}

// A double click as a user's mouse makes it, at a screen point; whether it got to the display.
bool PointerDoubleClick(POINT screen) {
    return testutil::PointerMoveTo(screen) && std::system("xdotool click --repeat 2 --delay 100 1 >/dev/null 2>&1") == 0;
}

// The screen point in the middle of a button of the bar.
POINT Middle(HWND bar, const RECT& button) {
    POINT p = {(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    ClientToScreen(bar, &p);
    return p;
}

// The close button of the bar clicked, and the save question that follows answered; whether the
// question came and went, and what the drawing was while the question stood (the box holds the
// close until it is answered).
bool CloseFromTheBar(const testutil::RunningProgram& program, HWND bar, WPARAM answer,
                     const std::function<bool()>& whileAsked = [] { return true; }) {
    const CommandBarLayout now = testutil::ReadCommandBar(program.guard.process, bar);
    // The pointer comes to the button from beside it, as a user's does.
    if (IsRectEmpty(&now.close) || !testutil::PointerMoveTo(Middle(bar, now.restore)) ||
        !testutil::PointerClick(Middle(bar, now.close)))
        return false;
    HWND question = testutil::WaitForBox(program.pid, testutil::kProgramBound);
    if (!question || !whileAsked()) return false;
    EXPECT_NE(std::string::npos, testutil::BoxText(question).find(testutil::kSaveQuestion)) << testutil::BoxText(question);
    // The user's click on the box's button.
    RECT button = {};
    HWND item = GetDlgItem(question, static_cast<int>(answer));
    if (!item || !GetWindowRect(item, &button) ||
        !testutil::PointerClick(POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2}))
        return false;
    return testutil::WaitGone(question, testutil::kProgramBound);
}

}  // namespace

// A drawing maximised with a double click on its caption puts its icon at the left end of the
// menu bar and its minimise, restore and close buttons at the right end, under the frame's own
// buttons, while the menu titles keep their widths and gaps. Its close button asks about the
// changed drawing: "Cancel" keeps it, "No" closes it, and the bar is as it was without it.
TEST(EndToEndTest, TheMenuBarsButtonsOfAMaximizedDrawing) {
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    testutil::FreshUserSettings();
    testutil::RunningProgram program;
    ASSERT_TRUE(program.Start()) << "no frame window";
    const HWND drawing = program.startDrawing;
    ASSERT_NE(nullptr, drawing);
    const HWND bar = CommandBar(program.frame);
    ASSERT_NE(nullptr, bar);
    ASSERT_TRUE(testutil::BringToFront(program.frame));
    ASSERT_FALSE(IsZoomed(drawing));
    CommandBarLayout restored;
    ASSERT_TRUE(WaitUntil([&] {
        restored = testutil::ReadCommandBar(program.guard.process, bar);
        return !restored.titles.empty();
    }, testutil::kProgramBound));

    const RECT caption = testutil::StillRect(drawing);
    const POINT onCaption = {(caption.left + caption.right) / 2, caption.top + GetSystemMetrics(SM_CYFRAME) +
                                                                     GetSystemMetrics(SM_CYCAPTION) / 2};
    ASSERT_TRUE(PointerDoubleClick(onCaption));
    ASSERT_TRUE(WaitUntil([drawing] { return IsZoomed(drawing) != FALSE; }, testutil::kProgramBound))
        << "a double click on the caption maximises the drawing";
    CommandBarLayout maximized;
    ASSERT_TRUE(WaitUntil([&] {
        maximized = testutil::ReadCommandBar(program.guard.process, bar);
        return !IsRectEmpty(&maximized.close);
    }, testutil::kProgramBound)) << "the drawing's buttons come onto the bar";
    EXPECT_EQ("", testutil::MaximizedBarFaults(restored, maximized));
    RECT frame = {};
    GetWindowRect(program.frame, &frame);
    POINT closeRight = {maximized.close.right, maximized.close.top};
    ClientToScreen(bar, &closeRight);
    EXPECT_LT(frame.right - closeRight.x, 3 * GetSystemMetrics(SM_CXSIZE))
        << "the close button stands under the frame's caption buttons";

    ASSERT_TRUE(CloseFromTheBar(program, bar, IDCANCEL));
    // The second question is the drawing's own: "Cancel" kept it, maximised, with its buttons.
    ASSERT_TRUE(CloseFromTheBar(program, bar, IDNO, [drawing] { return IsZoomed(drawing) != FALSE; }))
        << "\"Cancel\" keeps the drawing";
    EXPECT_TRUE(testutil::WaitGone(drawing, testutil::kProgramBound)) << "\"No\" closes the drawing";
    CommandBarLayout after;
    EXPECT_TRUE(WaitUntil([&] {
        after = testutil::ReadCommandBar(program.guard.process, bar);
        return IsRectEmpty(&after.close) && IsRectEmpty(&after.icon);
    }, testutil::kProgramBound)) << "the drawing's buttons leave the bar";
    EXPECT_NE(-1, program.Close()) << "the process did not end";
}
