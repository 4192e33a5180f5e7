#pragma once
// Window objects: a C++ object bound to one window, whose message table
// (platform/MessageTable.h) sees every message before the default procedure.
#include <windows.h>

#include <string>

#include "platform/MessageTable.h"

// The instance used for window classes and resources of the window layer
// (set by CWindowModule::Init; the running module when not set).
HINSTANCE GetWindowModuleInstance();

// A window of a registered class of its own, bound to this object from its
// first message to WM_NCDESTROY.
class CMsgWindow {
public:
    CMsgWindow() = default;
    virtual ~CMsgWindow();
    CMsgWindow(const CMsgWindow&) = delete;
    CMsgWindow& operator=(const CMsgWindow&) = delete;

    // The message table; the base handles nothing.
    virtual BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                      LRESULT& lResult);

    // The object bound to a window of this thread, or null.
    static CMsgWindow* FromHandle(HWND hWnd);

    // Registers the class (GetClassName/ClassStyle/...) on first use and creates
    // the window. menuOrId is the menu of a top-level window or the id of a child.
    HWND Create(HWND parent, const RECT* rect, const char* title, DWORD style, DWORD exStyle,
                HMENU menuOrId = nullptr, void* param = nullptr);
    // Binds an existing window (of any class) to this object by replacing its
    // procedure; messages the table leaves go to the old procedure.
    BOOL SubclassWindow(HWND hWnd);
    HWND UnsubclassWindow();

    BOOL DestroyWindow();
    operator HWND() const { return m_hWnd; }
    HWND m_hWnd = nullptr;

    // Convenience wrappers.
    BOOL IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }
    BOOL IsWindowVisible() const { return m_hWnd && ::IsWindowVisible(m_hWnd); }
    LRESULT SendMessage(UINT m, WPARAM w = 0, LPARAM l = 0) const { return ::SendMessageA(m_hWnd, m, w, l); }
    BOOL PostMessage(UINT m, WPARAM w = 0, LPARAM l = 0) const { return ::PostMessageA(m_hWnd, m, w, l); }
    BOOL ShowWindow(int cmd) const { return ::ShowWindow(m_hWnd, cmd); }
    RECT GetClientRect() const;
    RECT GetWindowRect() const;

protected:
    // Window class of this object: name, style, cursor, background, icon.
    virtual const char* GetWndClassName() const = 0;
    virtual UINT GetClassStyle() const { return CS_DBLCLKS; }
    virtual HBRUSH GetClassBackground() const { return reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1); }
    virtual HCURSOR GetClassCursor() const { return LoadCursor(nullptr, IDC_ARROW); }
    virtual HICON GetClassIcon() const { return nullptr; }
    virtual int GetClassExtraBytes() const { return 0; }

    // What the table leaves: DefWindowProc (MDI frames and children override).
    virtual LRESULT DefWindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // Called after WM_NCDESTROY, when the object is no longer bound and no message of
    // it is still being handled. Not for a window whose creation failed: the creator, who
    // sees the failure, still owns the object then.
    virtual void OnFinalMessage(HWND) {}

    // Creates with an explicit CreateWindowEx call (MDI children use this to
    // pass the MDI client); binds the window to this object.
    HWND CreateBound(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                     int y, int cx, int cy, HWND parent, HMENU menuOrId, void* param);
    BOOL RegisterOwnClass();

    // The message being dispatched (valid inside handlers).
    const MSG* GetCurrentMessage() const { return m_current; }

private:
    static LRESULT CALLBACK StartWindowProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT Dispatch(HWND, UINT, WPARAM, LPARAM);
    void Bind(HWND hWnd);

    WNDPROC m_oldProc = nullptr;  // set while subclassing
    const MSG* m_current = nullptr;
    bool m_finished = false;  // WM_NCDESTROY seen; OnFinalMessage once the outermost message returns
    bool m_creating = false;  // inside CreateBound: a window that fails its creation is not finished
};

// A window object over a window of a system class (a tool bar, the MDI client):
// the table sees its messages first.
class CHookedWindow : public CMsgWindow {
protected:
    const char* GetWndClassName() const override { return nullptr; }
};

// Dialogs from templates: modal (DoModal) or modeless (Create). The table
// answers like a dialog procedure: handled messages return their result.
class CDialogWindow {
public:
    explicit CDialogWindow(UINT templateId) : m_templateId(templateId) {}
    virtual ~CDialogWindow();
    CDialogWindow(const CDialogWindow&) = delete;
    CDialogWindow& operator=(const CDialogWindow&) = delete;

    virtual BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                      LRESULT& lResult);

    INT_PTR DoModal(HWND parent = ::GetActiveWindow(), LPARAM initParam = 0);
    HWND Create(HWND parent, LPARAM initParam = 0);
    BOOL EndDialog(int result);
    BOOL DestroyWindow();
    operator HWND() const { return m_hWnd; }
    HWND m_hWnd = nullptr;
    UINT m_templateId;

protected:
    virtual void OnFinalMessage(HWND) {}

private:
    static INT_PTR CALLBACK StartDialogProc(HWND, UINT, WPARAM, LPARAM);
    static INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
    bool m_modal = false;
};

// What a dialog procedure returns for a message its table handled with the
// result: the result itself for the messages that answer that way (WM_INITDIALOG,
// WM_CTLCOLOR..., ...), else TRUE with the result in DWLP_MSGRESULT.
INT_PTR AnswerDialogMessage(HWND hWnd, UINT uMsg, LRESULT result);

// The frame of a multiple-document interface: the MDI client, and the frame's
// default processing through DefFrameProc.
class CMdiFrameWindow : public CMsgWindow {
public:
    HWND m_hWndClient = nullptr;  // the MDI client

    // Creates the MDI client (with the given window menu and first child id).
    HWND CreateMDIClient(HMENU windowMenu, UINT idFirstChild, UINT clientId);
    HWND MDIGetActive(BOOL* maximized = nullptr) const;

protected:
    LRESULT DefWindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
};

// A child window of an MDI client; default processing through DefMDIChildProc.
// While it is the active child its menu (when it has one) is the frame's menu:
// its activation installs it with WM_MDISETMENU on the MDI client, together with
// its window submenu, where the client lists the children; the deactivation of the
// last child asks for the frame's own menu back with WM_MDISETMENU (0, 0). The
// child does not own the menu.
class CMdiChildWindow : public CMsgWindow {
public:
    // Creates the child inside the given MDI client.
    HWND CreateInClient(HWND mdiClient, const RECT* rect, const char* title, DWORD style = 0,
                        DWORD exStyle = 0, void* param = nullptr);
    HMENU m_hMenu = nullptr;
    HMENU m_hWindowMenu = nullptr;  // the submenu of m_hMenu that lists the children

protected:
    LRESULT DefWindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
};
