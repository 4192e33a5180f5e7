#pragma once
// The drawing window: the MDI child that owns one drawing view, the view's
// database, its key assignments and twenty edge buttons, and that runs the close
// sequence with its save question.
#include <windows.h>

#include "document/CadDatabase.h"
#include "panels/MainAccelerator.h"
#include "platform/Window.h"
#include "view/CadwinScrollButton.h"
#include "view/CadwinView.h"
#include "view/ViewList.h"

// Edge bits of the edge buttons.
constexpr int kEdgeTop = 1;
constexpr int kEdgeBottom = 2;
constexpr int kEdgeLeft = 4;
constexpr int kEdgeRight = 8;
constexpr int kEdgeAll = 255;

// Commands of the frame (from its buttons, the view and the layer tiles).
constexpr int kCmdScrollUp = 1000;
constexpr int kCmdScrollDown = 1001;
constexpr int kCmdScrollLeft = 1002;
constexpr int kCmdScrollRight = 1003;
constexpr int kCmdZoomIn = 1004;
constexpr int kCmdZoomOut = 1005;
constexpr int kCmdStandardView = 1006;
constexpr int kCmdEnableEdgeButtons = 1050;
constexpr int kCmdSetEdgeBits = 1051;

// wParam of a WM_CLOSE whose lParam points at the caller's cancel flag.
constexpr WPARAM kCloseWithCancelFlag = 100;

// Drawings already asked about while all windows close.
struct SavePromptRow {
    int used;
    int drawingId;
    char path[MAX_PATH];
};
constexpr int kSavePromptRows = 256;
extern SavePromptRow g_savePromptTable[kSavePromptRows];

// Views closed since the last cancelled close.
constexpr int kClosedViews = 256;
extern HWND g_closedViews[kClosedViews];

// 1 while the session ends (set by the close for WM_QUERYENDSESSION).
extern int g_sessionEnding;

// 1 while a host service closes a drawing window by name: the close then goes
// on although a command runs.
extern int g_closingByCommand;

// How many times a close was deferred because a command would not end.
extern int g_closeRetryCount;
constexpr int kMaxViewCloseRetries = 10;

int NeedsSavePrompt(HWND view);

class CCadwinFrame : public CMdiChildWindow {
public:
    CCadwinFrame();
    ~CCadwinFrame() override;

    // Creates the window in the MDI client; the caption defaults to string 129
    // (at most 255 bytes). Returns the window or 0.
    HWND CreateEx(HWND mdiClient, const RECT* rect, const char* caption = nullptr, DWORD style = 0,
                  DWORD exStyle = 0, void* param = nullptr);
    // The MDI child creation itself (maximised like the active window).
    HWND Create(HWND mdiClient, const RECT* rect, const char* caption, DWORD style, DWORD exStyle,
                UINT menuId, void* param);

    void UpdateLayout(BOOL resizeBars = TRUE);
    void ShowEdgeButtons(BOOL show);

    HWND ViewWnd() const { return m_view.m_hWnd; }
    CCadwinView& View() { return m_view; }
    CCadDatabase& Database() { return m_database; }
    CCadwinScrollButton& Button(int index) { return m_buttons[index]; }
    int EdgeBits() const { return m_edgeBits; }
    int EdgeButtonsEnabled() const { return m_edgeEnabled; }
    HACCEL Accelerators() const { return m_hAccel; }

    // Index of a button in the member order: zoom in (4), standard view (4),
    // zoom out (4), up (2), down (2), left (2), right (2); edges in the order
    // top, bottom, left, right.
    static constexpr int kZoomIn = 0;
    static constexpr int kStandard = 4;
    static constexpr int kZoomOut = 8;
    static constexpr int kUp = 12;
    static constexpr int kDown = 14;
    static constexpr int kLeft = 16;
    static constexpr int kRight = 18;
    static constexpr int kButtonCount = 20;
    // The edge bit a button shows on.
    static int ButtonEdge(int index);

    BEGIN_MESSAGE_TABLE(CCadwinFrame)
        MSG_ENTRY(WM_QUERYENDSESSION, OnClose)
        MSG_ENTRY(WM_CLOSE, OnClose)
        MSG_ENTRY(WM_CREATE, OnCreate)
        MSG_ENTRY(WM_DESTROY, OnDestroy)
        MSG_ENTRY(WM_INITMENUPOPUP, OnInitMenuPopup)
        MSG_ENTRY(CWM_GET_VIEW, OnGetView)
        MSG_ENTRY(WM_MDIACTIVATE, OnMDIActivate)
        CMD_RANGE_ENTRY(kCmdScrollUp, kCmdScrollRight, OnScrollCommand)
        CMD_RANGE_ENTRY(kCmdZoomIn, kCmdStandardView, OnZoomCommand)
        CMD_ENTRY(kCmdEnableEdgeButtons, OnEnableEdgeButtons)
        CMD_ENTRY(kCmdSetEdgeBits, OnSetEdgeBits)
        MSG_ENTRY(WM_SIZE, OnSize)
    END_MESSAGE_TABLE()

    // Translates a key message through the frame's accelerators; 1 when translated.
    BOOL PreTranslateMessage(MSG* msg);

protected:
    const char* GetWndClassName() const override { return "CadwinFrame"; }
    HICON GetClassIcon() const override;
    void OnFinalMessage(HWND) override;

private:
    LRESULT OnClose(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnDestroy(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnInitMenuPopup(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnGetView(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnMDIActivate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnScrollCommand(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnZoomCommand(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnEnableEdgeButtons(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnSetEdgeBits(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnSize(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);

    // The save question and the save; false when the close must stop.
    bool AskAndSave(HWND view);
    void CancelClose(LPARAM cancelFlag);

    CCadwinView m_view;
    CMainAccelerator m_accel;  // the key assignments of "ZirIzeziz.key"
    HACCEL m_hAccel = nullptr;
    CCadwinScrollButton m_buttons[kButtonCount];
    CCadDatabase m_database;
    int m_edgeEnabled = 1;
    int m_edgeThickness = 40;
    int m_edgeBits = 0;
};
