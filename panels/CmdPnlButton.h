#pragma once
// A command button of the command panels: the face pictures of the program
// folder, the caption over them, the running face while its command runs.
// A press and a release on the same button notify the parent.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "platform/Handles.h"
#include "platform/Window.h"

// The button notifies its parent: wParam the command id, lParam the button.
constexpr UINT CWM_PANEL_BUTTON = 33768;

// The face pictures "Images\Button1\001.bmp" to "004.bmp" of the program
// folder: normal left part, running left part, normal right end, running
// right end; white is transparent.
class CCmdButtonImageList {
public:
    static constexpr int kWidth = 76;
    static constexpr int kHeight = 32;
    ~CCmdButtonImageList();
    // Builds the list from the folder (the program folder when null); false
    // when a picture is missing (the buttons then draw a plain face).
    bool Build(const char* programFolder = nullptr);
    void Destroy();
    HIMAGELIST Get() const { return m_hImageList; }
    bool IsComplete() const { return m_hImageList && ImageList_GetImageCount(m_hImageList) == 4; }

private:
    HIMAGELIST m_hImageList = nullptr;
};
extern CCmdButtonImageList g_cmdButtonImages;

class CCmdPnlButton : public CMsgWindow {
public:
    CCmdPnlButton(const std::string& caption, int id, const std::string& toolTip);

    HWND CreateButton(HWND parent, int width, int height);
    // The natural size: the face height, and the face width plus 8 pixels for
    // every shown caption byte beyond 8.
    SIZE GetSize() const;
    // Draws face and caption into rc (the client rectangle when null).
    void Draw(HDC dc, const RECT* rc, const char* caption);
    void Redraw();
    void SetRunning(bool running);

    const std::string& GetCaption() const { return m_caption; }
    const std::string& GetToolTip() const { return m_toolTip; }
    int GetId() const { return m_id; }
    bool IsRunning() const { return m_running; }
    int m_width = CCmdButtonImageList::kWidth;
    int m_height = CCmdButtonImageList::kHeight;

    BEGIN_MESSAGE_TABLE(CCmdPnlButton)
        MSG_ENTRY(WM_CREATE, OnCreate)
        MSG_ENTRY(WM_PAINT, OnPaint)
        MSG_ENTRY(WM_ERASEBKGND, OnEraseBkgnd)
        MSG_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
        MSG_ENTRY(WM_LBUTTONUP, OnLButtonUp)
        MSG_ENTRY(WM_MOUSELEAVE, OnMouseLeave)
        MSG_ENTRY(WM_KEYDOWN, OnKeyDown)
        MSG_ENTRY(WM_KEYUP, OnKeyUp)
        MSG_ENTRY(WM_SETFOCUS, OnFocus)
        MSG_ENTRY(WM_KILLFOCUS, OnFocus)
    END_MESSAGE_TABLE()

protected:
    const char* GetWndClassName() const override { return "KvCmdPnlButton"; }
    HBRUSH GetClassBackground() const override { return nullptr; }
    int GetClassExtraBytes() const override { return 8; }
    void OnFinalMessage(HWND) override {}

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseLeave(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnKeyDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnKeyUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnFocus(UINT, WPARAM, LPARAM, BOOL&);
    void Notify();
    void DrawFace(HDC dc, const RECT& r) const;

    std::string m_caption;   // as the definition line has it
    std::string m_shown;     // at most 255 bytes of it
    int m_id;
    std::string m_toolTip;
    std::string m_faceName = "ＭＳ ゴシック";
    bool m_running = false;
    bool m_pressed = false;
};
