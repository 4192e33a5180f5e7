#include "common/TestCommon.h"

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/Dentaku.h"
#include "dialogs/DentakuCalc.h"

namespace {

// Presses the keys of a sequence: digits, 'Z' "00", 'Y' "000", '.', '/', '*', '-', '+', '=',
// 'C' clear, 'O' "設定". Returns the outcome of the last key.
CDentakuCalc::Outcome Type(CDentakuCalc& calc, const std::string& keys)
{
    CDentakuCalc::Outcome last = CDentakuCalc::kNone;
    for (char k : keys) {
        int command = 0;
        switch (k) {
        case 'Z': command = kCalcDigit00; break;
        case 'Y': command = kCalcDigit000; break;
        case '.': command = kCalcPoint; break;
        case '/': command = kCalcDivide; break;
        case '*': command = kCalcMultiply; break;
        case '-': command = kCalcMinus; break;
        case '+': command = kCalcPlus; break;
        case '=': command = kCalcEquals; break;
        case 'C': command = kCalcClear; break;
        case 'O': command = kCalcOk; break;
        default: command = kCalcDigit0 + (k - '0'); break;
        }
        last = calc.Press(command);
    }
    return last;
}

struct CalcCase {
    const char* keys;
    const char* display;
    int kind;
    CDentakuCalc::Outcome outcome;
};

}  // namespace

// What the display shows after a sequence of keys, and what the last key did.
TEST(DentakuCalcTest, KeySequences)
{
    const CalcCase cases[] = {
        {"7/2=", "3.5", 1, CDentakuCalc::kNone},
        {"1/3=", "0.333333", 1, CDentakuCalc::kNone},
        {"-5=", "-5", 1, CDentakuCalc::kNone},
        {"-5+3=", "-2", 1, CDentakuCalc::kNone},
        {"5/0=", "5", 1, CDentakuCalc::kDivideByZero},
        {"123456789012345", "12345678901234", 1, CDentakuCalc::kNone},
        {"000", "0", 1, CDentakuCalc::kNone},
        {"12Y", "12000", 1, CDentakuCalc::kNone},
        {"12.5*2=", "25", 1, CDentakuCalc::kNone},
        {"0.5+.5=", "1", 1, CDentakuCalc::kNone},
        {"1+2C", "0", 1, CDentakuCalc::kNone},
        {"3=", "3", 1, CDentakuCalc::kNone},
        // A minus after a result is an operator, not the sign of what follows.
        {"2-2-5=", "-5", 1, CDentakuCalc::kNone},
        {"1-1-1=", "-1", 1, CDentakuCalc::kNone},
        {"2-2=-5=", "-5", 1, CDentakuCalc::kNone},
        // A typed 0 is an operand.
        {"3*0-4=", "-4", 1, CDentakuCalc::kNone},
        {"0+5=", "5", 1, CDentakuCalc::kNone},
        {"05", "5", 1, CDentakuCalc::kNone},
        // A second operator replaces the first, for "＝" and for the next operator alike.
        {"5*-3=", "2", 1, CDentakuCalc::kNone},
        {"5*-3+1=", "3", 1, CDentakuCalc::kNone},
        // Kinds: 2 and 5 refuse a negative value, 3 and 6 a value that is not positive.
        {"O", "0", 3, CDentakuCalc::kRefused},
        {"-1=O", "-1", 2, CDentakuCalc::kRefused},
        {"O", "0", 2, CDentakuCalc::kConfirmed},
        {"-1=O", "-1", 1, CDentakuCalc::kConfirmed},
        {"4O", "4", 6, CDentakuCalc::kConfirmed},
    };
    for (const CalcCase& c : cases) {
        CDentakuCalc calc(c.kind);
        EXPECT_EQ(c.outcome, Type(calc, c.keys)) << c.keys;
        EXPECT_STREQ(c.display, calc.Display()) << c.keys;
    }
    CDentakuCalc three(3);
    Type(three, "O");
    EXPECT_EQ(7116, three.RefusalText());
    CDentakuCalc two(2);
    Type(two, "-1=O");
    EXPECT_EQ(7118, two.RefusalText());
}

// Results too long for the 31 characters of the display show in exponent form.
TEST(DentakuCalcTest, LongResultsFitTheDisplay)
{
    CDentakuCalc calc;
    Type(calc, "99999999999999*99999999999999=");
    const std::string shown = calc.Display();
    EXPECT_LT(shown.size(), CDentakuCalc::kDisplaySize);
    EXPECT_NEAR(1e28, std::atof(shown.c_str()), 1e19);
    Type(calc, "*99999999999999=");
    const std::string longer = calc.Display();
    EXPECT_LT(longer.size(), CDentakuCalc::kDisplaySize);
    EXPECT_NE(std::string::npos, longer.find('e')) << longer;
    EXPECT_NEAR(1e42, std::atof(longer.c_str()), 1e33);
}

// The title is cut on a character to 31 bytes; an empty one reads "数値入力".
TEST(DentakuTest, TitleAndPlacement)
{
    char out[32];
    DentakuTitle("", out);
    EXPECT_STREQ("数値入力", out);
    std::string title;
    for (int i = 0; i < 31; ++i)
        title += "長";  // 62 bytes of double-byte text
    title += "a";
    DentakuTitle(title.c_str(), out);
    EXPECT_EQ(30u, std::strlen(out));
    EXPECT_EQ(title.substr(0, 30), out);

    const int cx = GetSystemMetrics(SM_CXDLGFRAME), cy = GetSystemMetrics(SM_CYDLGFRAME);
    const RECT monitor = {0, 0, 1280, 1024};
    struct {
        POINT cursor;
        POINT at;
    } cases[] = {
        {{640, 512}, {640 - 88, 512 - 4 * (245 / 5)}},
        {{1270, 512}, {1280 - 176, 512 - 4 * (245 / 5)}},  // right edge
        {{5, 1020}, {cx, 1024 - 245}},                     // left and bottom edges
        {{640, 10}, {640 - 88, cy}},                        // top edge
    };
    for (const auto& c : cases) {
        const POINT at = PlaceDentaku(c.cursor, monitor, 176, 245);
        EXPECT_EQ(c.at.x, at.x) << c.cursor.x << "," << c.cursor.y;
        EXPECT_EQ(c.at.y, at.y) << c.cursor.x << "," << c.cursor.y;
    }
}

// Kinds 0 and 7 open nothing; the key at a point is the lower index when keys overlap.
TEST(DentakuTest, NoCalculatorAndKeyHits)
{
    char text[64] = "keep";
    EXPECT_EQ(0, RunDentaku(nullptr, 0, "x", text));
    EXPECT_EQ(0, RunDentaku(nullptr, 7, "x", text));
    EXPECT_STREQ("keep", text);
    EXPECT_EQ(0, IsDentakuActive());
    EXPECT_EQ(7, DentakuKeyAt({10, 40}));
    EXPECT_EQ(15, DentakuKeyAt({140, 130}));  // "＋" spans two rows
    EXPECT_EQ(17, DentakuKeyAt({70, 203}));   // inclusive edges
    EXPECT_EQ(-1, DentakuKeyAt({0, 0}));      // the empty key is not shown
}

namespace {

// Keys the running calculator gets, one step per timer tick; a message box the calculator opens
// is answered first.
std::vector<std::pair<UINT, WPARAM>> s_steps;
size_t s_step = 0;
int s_boxesAnswered = 0;

BOOL CALLBACK AnswerBox(HWND w, LPARAM)
{
    char cls[16] = "";
    GetClassNameA(w, cls, sizeof cls);
    if (std::strcmp(cls, "#32770") == 0 && IsWindowVisible(w)) {
        PostMessageA(w, WM_COMMAND, IDOK, 0);
        ++s_boxesAnswered;
    }
    return TRUE;
}

void CALLBACK Feed(HWND, UINT, UINT_PTR, DWORD)
{
    HWND calc = GetDentakuWnd();
    if (!calc)
        return;
    EnumThreadWindows(GetCurrentThreadId(), AnswerBox, 0);
    if (s_step < s_steps.size()) {
        PostMessageA(calc, s_steps[s_step].first, s_steps[s_step].second, 0);
        ++s_step;
    }
}

int RunWith(int kind, std::vector<std::pair<UINT, WPARAM>> steps, char (&text)[64])
{
    s_steps = std::move(steps);
    s_step = 0;
    s_boxesAnswered = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, Feed);
    const int result = RunDentaku(nullptr, kind, "長さ", text);
    KillTimer(nullptr, timer);
    return result;
}

}  // namespace

// The keyboard drives the running calculator: digits, typed operators, Enter confirms, Esc
// cancels; a refused value keeps it open; a held "+" counts once.
TEST(DentakuTest, KeyboardRuns)
{
    RegisterDentaku(GetModuleHandleA(nullptr));  // may be registered already
    char text[64] = "";
    EXPECT_EQ(1, RunWith(1, {{WM_KEYDOWN, '7'}, {WM_KEYUP, '7'}, {WM_CHAR, '/'}, {WM_KEYUP, VK_DIVIDE},
                             {WM_KEYDOWN, VK_NUMPAD2}, {WM_KEYUP, VK_NUMPAD2}, {WM_CHAR, '='}, {WM_KEYUP, VK_OEM_PLUS},
                             {WM_KEYDOWN, VK_RETURN}, {WM_KEYUP, VK_RETURN}},
                     text));
    EXPECT_STREQ("3.5", text);
    EXPECT_EQ(0, IsDentakuActive());

    EXPECT_EQ(0, RunWith(1, {{WM_KEYDOWN, '4'}, {WM_KEYDOWN, VK_ESCAPE}}, text));
    EXPECT_STREQ("4", text);

    // Kind 3 refuses 0 and stays open until a positive value is confirmed.
    EXPECT_EQ(1, RunWith(3, {{WM_KEYDOWN, VK_RETURN}, {WM_KEYUP, VK_RETURN}, {WM_KEYDOWN, '9'}, {WM_KEYUP, '9'},
                             {WM_KEYDOWN, VK_RETURN}, {WM_KEYUP, VK_RETURN}},
                     text));
    EXPECT_STREQ("9", text);
    EXPECT_EQ(1, s_boxesAnswered);

    // While a typed operator is held, further operator characters are ignored: the "-" typed
    // with "+" still down does not replace it.
    EXPECT_EQ(1, RunWith(1, {{WM_KEYDOWN, '5'}, {WM_KEYUP, '5'}, {WM_CHAR, '+'}, {WM_CHAR, '+'}, {WM_CHAR, '-'},
                             {WM_KEYUP, VK_ADD}, {WM_KEYDOWN, '3'}, {WM_KEYUP, '3'}, {WM_CHAR, '='},
                             {WM_KEYUP, VK_OEM_PLUS}, {WM_KEYDOWN, VK_RETURN}, {WM_KEYUP, VK_RETURN}},
                     text));
    EXPECT_STREQ("8", text);
}
