#pragma once
// The owner-drawn button items of a shown parameter box: push (type 10), check (12) and radio
// (11). Each paints the rounded face and reports its use as a box event; a popup copy mirrors
// checks and radio picks into the docked box's window it is linked to.
#include <algorithm>
#include <string>
#include <vector>

#include "pbox/PanelItem.h"

class CAppPanelButton : public CPanelItem<CAppPanelButton> {
public:
    static constexpr const char* kClassName = "KvPanelPush";
    using CPanelItem<CAppPanelButton>::CPanelItem;

    BEGIN_MESSAGE_TABLE(CAppPanelButton)
        MSG_ENTRY(WM_CREATE, OnCreate)
        MSG_ENTRY(WM_PAINT, OnPaint)
        MSG_ENTRY(WM_ERASEBKGND, OnEraseBkgnd)
        MSG_ENTRY(WM_SETFOCUS, OnFocus)
        MSG_ENTRY(WM_KILLFOCUS, OnFocus)
        MSG_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
        MSG_ENTRY(WM_LBUTTONUP, OnLButtonUp)
        MSG_ENTRY(WM_KEYDOWN, OnKeyDown)
        MSG_ENTRY(WM_KEYUP, OnKeyUp)
        MSG_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
        MSG_ENTRY(WM_RBUTTONUP, OnRButtonUp)
        MSG_ENTRY(WM_NCMOUSEMOVE, OnNcMouseMove)
        MSG_ENTRY(WM_MOUSEMOVE, OnAccept)
        MSG_ENTRY(WM_INITDIALOG, OnAccept)
    END_MESSAGE_TABLE()

    // The pressed state: the state word here, the check state of a check item. -1 without item.
    virtual int GetState();
    // Sets it; returns the old state.
    virtual int SetState(int state);
    virtual int ToggleState();

    std::string m_faceName = "ＭＳ ゴシック";
    COLORREF m_pressedColor = RGB(255, 222, 0);

protected:
    // The face and caption over rc, pressed or not.
    void PaintFace(HDC dc, const RECT& rc, const char* text, bool pressed);

    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnFocus(UINT, WPARAM wParam, LPARAM, BOOL&);
    virtual LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    virtual LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL&);
    LRESULT OnKeyUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnRButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnRButtonUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnNcMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnAccept(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
    virtual void Paint(HDC dc);
    // Mouse released on a check or radio item: capture released, popup closed.
    void EndToggle();

    int m_state = 0;
};

class CAppPanelCheckButton : public CAppPanelButton {
public:
    using CAppPanelButton::CAppPanelButton;
    int GetState() override;
    int SetState(int state) override;
    int ToggleState() override;

protected:
    const char* GetWndClassName() const override { return "KvPanelCheck"; }
    LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&) override;
    LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&) override;
};

class CAppPanelRadioButton : public CAppPanelButton {
public:
    CAppPanelRadioButton(CmdEvent* event, PBoxItem* item);

    // The option under client x for a window of the given width: 0 with fewer than two options.
    static int OptionAt(int x, int width, int count);
    // The option width for a window of the given width (0 when it is too narrow).
    static int OptionWidth(int width, int count);
    int OptionCount() const { return static_cast<int>(m_captions.size()); }

protected:
    const char* GetWndClassName() const override { return "KvPanelRadio"; }
    LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&) override;
    LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&) override;
    void Paint(HDC dc) override;

private:
    std::vector<std::string> m_captions;
};
