#pragma once
// The prompt bar along the bottom of the main frame: the running command's
// prompt (pane 0), a short message (pane 1) and the number typed on the
// keyboard as a numeric argument (pane 2), with a size grip. Everybody but the
// frame reaches it through its window handle and the messages below.
#include <windows.h>

#include <string>

#include "platform/Handles.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"

// Messages to the bar.
constexpr UINT CWM_STATUS_TEXT = WM_USER;         // wParam a kind below, lParam text/character/number
constexpr UINT CWM_STATUS_SAVE = WM_USER + 1;     // keep the prompt and message
constexpr UINT CWM_STATUS_RESTORE = WM_USER + 2;  // bring them back

// Kinds of CWM_STATUS_TEXT.
constexpr WPARAM kStatusMessage = 1;    // pane 1: a text (appended in append mode) or null
constexpr WPARAM kStatusPrompt = 2;     // pane 0: a prompt, null/empty = the default prompt
constexpr WPARAM kStatusTyped = 3;      // pane 2: one typed character, 0 starts a new input
constexpr WPARAM kStatusCount = 5;      // element count: repaint only
constexpr WPARAM kStatusBackspace = 6;  // pane 2: remove the last byte

// WM_COMMAND ids the bar answers (high word: pane index where it applies).
constexpr UINT kStatusCmdReset = 100;       // empty message, default prompt
constexpr UINT kStatusCmdAbort = 1000;      // end the running command
constexpr UINT kStatusCmdToggleMsg = 1010;  // flip the MsgFg setting word
constexpr UINT kStatusCmdGetText = 2000;    // copy a pane's text to lParam (kStatusTextSize bytes)
constexpr UINT kStatusCmdVisible = 2001;    // pane visible := lParam != 0
constexpr UINT kStatusCmdAppend = 2002;     // pane append flag := lParam != 0

// The message a frame forwards to its children before translating it.
constexpr UINT kForwardMsg = 0x037F;

constexpr int kStatusPaneCount = 3;
constexpr int kStatusBarHeight = 26;
// Every pane text stays below this many bytes, so that a reader's buffer of
// kStatusTextSize bytes always holds it with its terminating zero.
constexpr size_t kStatusTextSize = 256;
// The prompt's working buffer (a longer prompt is cut at a character boundary).
constexpr size_t kPromptBufferSize = 255;
// Longest typed input of pane 2 (holding a digit key down stops growing there).
constexpr size_t kTypedInputMax = 64;

struct StatusPane {
    int width = 0;
    int align = 0;  // 0 left-aligned, TA_RIGHT right-aligned
    std::string text;
    std::string saved;
    COLORREF textColor = 0;
    COLORREF bkColor = GetSysColor(COLOR_BTNFACE);
    int visible = 1;
    int append = 0;
};

class CCadStatusBar : public CMsgWindow, public CMessageFilter, public CIdleHandler {
public:
    CCadStatusBar() = default;
    ~CCadStatusBar() override;

    // Creates the bar as a child of the frame.
    HWND Create(HWND parent, const RECT& rect);

    BOOL PreTranslateMessage(MSG*) override { return FALSE; }
    BOOL OnIdle() override { return FALSE; }

    // The text a prompt shows: the text before a trailing "(name=value)" group.
    static std::string PromptDisplayText(const char* prompt);

    const StatusPane& Pane(int index) const { return m_panes[index]; }

    BEGIN_MESSAGE_TABLE(CCadStatusBar)
        MSG_ENTRY(WM_CREATE, OnCreate)
        MSG_ENTRY(WM_SIZE, OnSize)
        MSG_ENTRY(WM_ERASEBKGND, OnEraseBkgnd)
        MSG_ENTRY(WM_PAINT, OnPaint)
        MSG_ENTRY(CWM_STATUS_TEXT, OnStatusText)
        MSG_ENTRY(CWM_STATUS_SAVE, OnStatusSave)
        MSG_ENTRY(CWM_STATUS_RESTORE, OnStatusRestore)
        MSG_ENTRY(WM_COMMAND, OnCommand)
        MSG_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
        MSG_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
        MSG_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
        MSG_ENTRY(WM_CHAR, OnChar)
        MSG_ENTRY(kForwardMsg, OnForwardMsg)
    END_MESSAGE_TABLE()

protected:
    const char* GetWndClassName() const override { return "CadStatusBar"; }
    UINT GetClassStyle() const override { return CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS; }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnStatusText(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnStatusSave(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnStatusRestore(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCommand(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnRButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSysKeyDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnChar(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnForwardMsg(UINT, WPARAM, LPARAM, BOOL&);

    void SetMessage(const char* text);
    void SetPrompt(const char* text);
    void TypeCharacter(char ch);
    void Backspace();
    void Layout();
    void DrawPane(HDC hDC, int index, const RECT& client);
    static void ToggleMsgFg();

    HWND m_hWndGrip = nullptr;
    SIZE m_gripSize = {};
    bool m_inLayout = false;
    int m_height = kStatusBarHeight;
    StatusPane m_panes[kStatusPaneCount];
    int m_paneCount = kStatusPaneCount;
    CFontHandle m_font;
};

// The typed input of the prompt bar (pane 2).
double GetStatusBarInputDouble();
// -1 for an empty input; a typed "-1" gives -1 too, so ask HasStatusBarInput first.
long GetStatusBarInputLong();
int HasStatusBarInput();
// Repaints the band of the bar where the key sequence was echoed.
void ClearKeySequenceEcho(HWND bar);
