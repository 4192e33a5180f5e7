#pragma once
// The flat edge buttons of a drawing window: an arrow or a short caption,
// painted by the button itself, repeating its command while held down.
#include <windows.h>

#include <string>

#include "platform/Window.h"

// Style flags.
constexpr int kSbHover = 0x01;        // tracks the pointer and sends its own click
constexpr int kSbSingleEdge = 0x02;
constexpr int kSbDoubleEdge = 0x04;
constexpr int kSbFocusRect = 0x10;
constexpr int kSbAutoRepeat = 0x20;
constexpr int kSbKindFace = 0x40;     // default face colour by kind

// Kinds.
constexpr int kSbCaption = 0;
constexpr int kSbCaptionVertical = 1;
constexpr int kSbArrowDown = 2;
constexpr int kSbArrowUp = 3;
constexpr int kSbArrowLeft = 4;
constexpr int kSbArrowRight = 5;

// State bits.
constexpr int kSbStateHover = 1;
constexpr int kSbStateFocus = 2;
constexpr int kSbStatePressed = 4;

// Timers of the auto-repeat.
constexpr UINT_PTR kSbDelayTimer = 1000;
constexpr UINT_PTR kSbRepeatTimer = 1001;

class CCadwinScrollButton : public CMsgWindow {
public:
    CCadwinScrollButton();
    CCadwinScrollButton(int kind, int style, const char* caption, COLORREF face);
    ~CCadwinScrollButton() override;

    // Creates the button as a child with the given control id.
    HWND Create(HWND parent, const RECT& rc, int id, DWORD style);

    void SetKind(int kind) { m_kind = kind; }
    void SetStyle(int style) { m_style = style; }
    void SetColors(COLORREF face, COLORREF text) {
        m_face = face;
        m_text = text;
    }
    void SetCaption(const char* caption) { m_caption = caption ? caption : ""; }
    void SetToolTipText(const char* text) { m_tipText = text ? text : ""; }

    int Kind() const { return m_kind; }
    int Style() const { return m_style; }
    int State() const { return m_state; }
    COLORREF Face() const { return m_face; }
    const std::string& Caption() const { return m_caption; }

    // The three corners of the arrow of a kind around the centre (pressed moves it
    // one pixel up and left); false for the caption kinds.
    static bool GetArrowPoints(int kind, POINT centre, bool pressed, POINT out[3]);
    // The repeat delays, in milliseconds, for the keyboard delay (0..3) and speed
    // (0..31); a negative value means the query failed.
    static UINT FirstRepeatDelay(int keyboardDelay);
    static UINT RepeatInterval(int keyboardSpeed);
    // The face colour that style flag 0x40 gives a kind (the given face otherwise).
    static COLORREF KindFace(int kind, COLORREF face);

    BEGIN_MESSAGE_TABLE(CCadwinScrollButton)
        MSG_ENTRY(WM_DESTROY, OnDestroy)
        MSG_RANGE_ENTRY(WM_MOUSEFIRST, WM_MOUSELAST, OnMouseRelay)
        MSG_ENTRY(WM_SETFOCUS, OnFocus)
        MSG_ENTRY(WM_KILLFOCUS, OnFocus)
        MSG_ENTRY(WM_ENABLE, OnEnable)
        MSG_ENTRY(WM_PAINT, OnPaint)
        MSG_ENTRY(WM_PRINTCLIENT, OnPaint)
        MSG_ENTRY(WM_ERASEBKGND, OnEraseBkgnd)
        MSG_ENTRY(WM_UPDATEUISTATE, OnUpdateUiState)
        MSG_ENTRY(WM_KEYDOWN, OnKey)
        MSG_ENTRY(WM_KEYUP, OnKey)
        MSG_ENTRY(WM_TIMER, OnTimer)
        MSG_ENTRY(WM_MOUSEMOVE, OnMouseMove)
        MSG_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
        MSG_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
        MSG_ENTRY(WM_LBUTTONUP, OnLButtonUp)
        MSG_ENTRY(WM_CAPTURECHANGED, OnCaptureChanged)
        MSG_ENTRY(WM_MOUSELEAVE, OnMouseLeave)
    END_MESSAGE_TABLE()

    void DoPaint(HDC dc);

protected:
    const char* GetWndClassName() const override { return "CadWinScrollButton"; }

private:
    void Init();
    void Repaint();
    void SetPressed(bool on);
    bool HasCapture() const { return GetCapture() == m_hWnd; }
    void SendClick(WORD code);

    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnMouseRelay(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnFocus(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnEnable(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnUpdateUiState(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnKey(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnLButtonDblClk(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnMouseLeave(UINT, WPARAM, LPARAM, BOOL& handled);

    int m_style;
    int m_kind;
    HWND m_tip = nullptr;
    std::string m_tipText;
    int m_state = 0;
    COLORREF m_face;
    COLORREF m_text;
    std::string m_caption;
    int m_fontSize = 10;
    std::string m_fontFace = "ＭＳ ゴシック";
};
