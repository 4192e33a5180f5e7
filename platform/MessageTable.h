#pragma once
// Message tables: a window class lists the messages it handles, one entry per
// line, and chains what it leaves to members and bases.
//
//   BEGIN_MESSAGE_TABLE(CMyWindow)
//       MSG_ENTRY(WM_CREATE, OnCreate)
//       CMD_ENTRY(4006, OnExit)
//       CHAIN_ENTRY(m_helper)
//       CHAIN_BASE_ENTRY(CMsgWindow)
//   END_MESSAGE_TABLE()
//
// Message handler:  LRESULT OnX(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled)
// Command handler:  LRESULT OnX(WORD code, WORD id, HWND control, BOOL& handled)
// A handler that clears `handled` lets the search go on with the next entry.
// A chained object only needs a member
//   BOOL ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&)
// that answers TRUE when it handled the message.
#include <windows.h>

#define BEGIN_MESSAGE_TABLE(theClass)                                                        \
public:                                                                                      \
    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,           \
                              LRESULT& lResult) {                                            \
        BOOL bHandled = TRUE;                                                                \
        (void)hWnd;                                                                          \
        (void)bHandled;

#define MSG_ENTRY(msg, func)                                                                 \
    if (uMsg == (msg)) {                                                                     \
        bHandled = TRUE;                                                                     \
        lResult = func(uMsg, wParam, lParam, bHandled);                                      \
        if (bHandled) return TRUE;                                                           \
    }

#define MSG_RANGE_ENTRY(first, last, func)                                                   \
    if (uMsg >= (first) && uMsg <= (last)) {                                                 \
        bHandled = TRUE;                                                                     \
        lResult = func(uMsg, wParam, lParam, bHandled);                                      \
        if (bHandled) return TRUE;                                                           \
    }

#define CMD_ENTRY(id, func)                                                                  \
    if (uMsg == WM_COMMAND && LOWORD(wParam) == (id)) {                                      \
        bHandled = TRUE;                                                                     \
        lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam),      \
                       bHandled);                                                            \
        if (bHandled) return TRUE;                                                           \
    }

#define CMD_RANGE_ENTRY(first, last, func)                                                   \
    if (uMsg == WM_COMMAND && LOWORD(wParam) >= (first) && LOWORD(wParam) <= (last)) {       \
        bHandled = TRUE;                                                                     \
        lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam),      \
                       bHandled);                                                            \
        if (bHandled) return TRUE;                                                           \
    }

// Chains to an object (a member, or anything with ProcessWindowMessage).
#define CHAIN_ENTRY(object)                                                                  \
    if ((object).ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult)) return TRUE;

// Chains to a base class's table.
#define CHAIN_BASE_ENTRY(baseClass)                                                          \
    if (baseClass::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult)) return TRUE;

#define END_MESSAGE_TABLE()                                                                  \
    return FALSE;                                                                            \
    }

// A WM_NOTIFY entry by notification code (any sender):
//   LRESULT OnX(int idCtrl, NMHDR* header, BOOL& handled)
#define NOTIFY_CODE_ENTRY(notifyCode, func)                                                  \
    if (uMsg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == (UINT)(notifyCode)) { \
        bHandled = TRUE;                                                                     \
        lResult = func(static_cast<int>(wParam), reinterpret_cast<NMHDR*>(lParam), bHandled); \
        if (bHandled) return TRUE;                                                           \
    }
