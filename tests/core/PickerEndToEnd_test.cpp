// The attribute pickers as a command module shows them, in a separate program
// driven from outside: the test module's "pickers" dialog (command 39911).
#include "common/TestCommon.h"

#include <string>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "cmdhost/PickerInterface.h"
#include "common/ProgramRun.h"

using testutil::Ask;
using testutil::WaitUntil;

namespace {

// Search state that travels through EnumWindows' LPARAM: the process and caption prefix to match,
// and the window that matched.
struct WindowSearch {
    DWORD pid;
    const char* title;   // a prefix of the caption
    HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND w, LPARAM l) {
    auto* s = reinterpret_cast<WindowSearch*>(l);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    char text[128] = {};
    GetWindowTextA(w, text, sizeof text);
    // The rfind(title, 0) == 0 call is a prefix test. Returning TRUE goes on to the next window,
    // and FALSE stops at the first visible window of the process whose caption, read up to 127
    // characters, starts with the prefix.
    if (pid != s->pid || !IsWindowVisible(w) || std::string(text).rfind(s->title, 0) != 0) return TRUE;
    s->found = w;
    return FALSE;
}

HWND FindTopLevel(DWORD pid, const char* title) {
    WindowSearch s{pid, title, nullptr};
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

std::string Caption(HWND w) {
    char text[128] = {};
    GetWindowTextA(w, text, sizeof text);
    return text;
}

std::string ClassOf(HWND w) {
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    return cls;
}

// Reads the pixel from the screen rather than from the window, so it checks what is actually shown
// at that client point.
COLORREF ScreenPixel(HWND w, int x, int y) {
    POINT p{x, y};
    ClientToScreen(w, &p);
    HDC dc = GetDC(nullptr);
    const COLORREF c = GetPixel(dc, p.x, p.y);
    ReleaseDC(nullptr, dc);
    return c;
}

// Opens a picker's drop-down with a click on its drop zone; the list's combo box once its list
// has dropped, or null.
HWND OpenDrop(HWND picker) {
    RECT rc;
    GetClientRect(picker, &rc);
    // The press lands 6 pixels in from the right edge at mid-height. The messages are posted
    // rather than sent, so the drop is waited for instead of assumed.
    PostMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.right - 6, rc.bottom / 2));
    PostMessageA(picker, WM_LBUTTONUP, 0, MAKELPARAM(rc.right - 6, rc.bottom / 2));
    HWND combo = nullptr;
    const bool dropped = WaitUntil([&] {
        HWND drop = GetWindow(picker, GW_CHILD);
        // The dropped list is the picker's first child, and its combo box is control id 1 inside
        // it.
        combo = drop ? GetDlgItem(drop, 1) : nullptr;
        return combo && SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0);
    }, testutil::kProgramBound);
    return dropped ? combo : nullptr;
}

// Posts one Down key for each step from the current index to the target, then Enter. For example,
// from 2 to 6 it posts four Downs, and when from >= to it posts only Enter.
void PickByKeys(HWND combo, int from, int to) {
    for (int i = from; i < to; ++i) PostMessageA(combo, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(combo, WM_KEYDOWN, VK_RETURN, 0);
}

}  // namespace

TEST(PickerEndToEnd, ModuleDialogOffersEveryPickerWithTheDrawingsAttributes) {
    // The frame class must be absent at the start so that window searches and posted messages
    // reach only the program this test launches.
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    testutil::RunningProgram program;
    ASSERT_TRUE(program.Start());
    const HWND frame = program.frame;
    const DWORD pid = program.pid;
    ASSERT_NE(nullptr, testutil::FindDrawingView(frame, 10000));

    PostMessageA(frame, WM_COMMAND, 39911, 0);
    HWND dlg = nullptr;
    // The predicate assigns dlg, so it holds the dialog once the wait succeeds.
    ASSERT_TRUE(WaitUntil([&] { return (dlg = FindTopLevel(pid, "属性ピッカー")) != nullptr; }, 10000));
    EXPECT_EQ(39911, Ask(frame, CWM_GET_RUNNING_CMD));

    const char* const classes[] = {"cmdcolorclass", "cmdcolorclass2", "cmdltermsclass",
                                   "cmdltermeclass", "cmdltypeclass", "cmdlwidclass"};
    std::vector<HWND> pickers;
    // Picker control ids run from 101 to 106 and are matched in order against the class list.
    for (int i = 0; i < 6; ++i) {
        HWND p = GetDlgItem(dlg, 101 + i);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(classes[i], ClassOf(p));
        pickers.push_back(p);
    }
    // The colour picker shows the drawing's current colour: its selection, and its swatch.
    HWND colour = pickers[1];
    // The selection is read first because it indexes the combo's item data, which holds each
    // entry's COLORREF.
    const LRESULT current = SendMessageA(colour, CWM_ATTR_GETSEL, 0, 0);
    ASSERT_GE(current, 0);
    RECT face;
    GetClientRect(colour, &face);
    const int swatchX = face.right / 2, swatchY = face.bottom / 2;
    HWND combo = OpenDrop(colour);
    ASSERT_NE(nullptr, combo);
    EXPECT_EQ(256, SendMessageA(combo, CB_GETCOUNT, 0, 0));
    const COLORREF drawingColour = static_cast<COLORREF>(SendMessageA(combo, CB_GETITEMDATA, current, 0));
    const COLORREF seventh = static_cast<COLORREF>(SendMessageA(combo, CB_GETITEMDATA, 6, 0));
    // Esc closes the list and keeps the colour; the swatch shows the drawing's colour.
    PostMessageA(combo, WM_KEYDOWN, VK_ESCAPE, 0);
    // The list is closed once the picker has no child window.
    ASSERT_TRUE(WaitUntil([&] { return GetWindow(colour, GW_CHILD) == nullptr; }, 5000));
    EXPECT_EQ(current, SendMessageA(colour, CWM_ATTR_GETSEL, 0, 0));
    EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(colour, swatchX, swatchY) == drawingColour; }, 3000))
        << "the swatch shows the drawing's colour " << current + 1;

    combo = OpenDrop(colour);
    ASSERT_NE(nullptr, combo);
    // Moves from the current index down to index 6, the seventh entry, and the dialog caption then
    // reports that colour.
    PickByKeys(combo, static_cast<int>(current), 6);
    ASSERT_TRUE(WaitUntil([&] { return Caption(dlg).rfind("色7 ", 0) == 0; }, 5000)) << Caption(dlg);
    EXPECT_EQ(nullptr, GetWindow(colour, GW_CHILD)) << "the list is gone";
    EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(colour, swatchX, swatchY) == seventh; }, 3000));

    // The line-type picker, type 2 from the list.
    HWND type = pickers[4];
    combo = OpenDrop(type);
    ASSERT_NE(nullptr, combo);
    // The line-type list holds 32 entries, and the pick moves from the current selection to index
    // 2.
    EXPECT_EQ(32, SendMessageA(combo, CB_GETCOUNT, 0, 0));
    PickByKeys(combo, static_cast<int>(SendMessageA(type, CWM_ATTR_GETSEL, 0, 0)), 2);
    ASSERT_TRUE(WaitUntil([&] { return Caption(dlg).find(" 線種2 ") != std::string::npos; }, 5000)) << Caption(dlg);

    // Closing the dialog ends the command.
    PostMessageA(dlg, WM_CLOSE, 0, 0);
    // Closing the dialog must bring the running-command query back to 0.
    EXPECT_TRUE(WaitUntil([&] { return Ask(frame, CWM_GET_RUNNING_CMD) == 0; }, 5000));

    EXPECT_NE(-1, program.Close());
}
