#pragma once
// The thread's message loop with message filters (offered every message before
// it is translated and dispatched) and idle handlers (run when the queue
// empties), and the window module that knows the loop of each thread.
#include <windows.h>

#include <map>
#include <vector>

#include "platform/Handles.h"

class CMessageFilter {
public:
    // TRUE: the message was used and is neither translated nor dispatched.
    virtual BOOL PreTranslateMessage(MSG* msg) = 0;

protected:
    ~CMessageFilter() = default;
};

class CIdleHandler {
public:
    virtual BOOL OnIdle() = 0;

protected:
    ~CIdleHandler() = default;
};

class CMessageLoop {
public:
    BOOL AddMessageFilter(CMessageFilter* filter);
    BOOL RemoveMessageFilter(CMessageFilter* filter);
    BOOL AddIdleHandler(CIdleHandler* handler);
    BOOL RemoveIdleHandler(CIdleHandler* handler);

    // Runs until WM_QUIT; returns its exit code.
    int Run();

    // Offers the message to the filters, the latest added first.
    BOOL PreTranslateMessage(MSG* msg);
    // Runs every idle handler once.
    BOOL OnIdle();

private:
    static bool IsIdleMessage(const MSG& msg);
    std::vector<CMessageFilter*> m_filters;
    std::vector<CIdleHandler*> m_idleHandlers;
};

// The window module: the instance of the program's windows and the message
// loop of each thread, kept under its critical section.
class CWindowModule {
public:
    void Init(HINSTANCE hInstance);
    void Term();
    HINSTANCE GetInstance() const { return m_hInstance; }

    BOOL AddMessageLoop(CMessageLoop* loop);
    BOOL RemoveMessageLoop();
    CMessageLoop* GetMessageLoop(DWORD threadId = ::GetCurrentThreadId());

    CCriticalSection& Lock() { return m_lock; }

private:
    HINSTANCE m_hInstance = nullptr;
    CCriticalSection m_lock;
    std::map<DWORD, CMessageLoop*> m_loops;
};

extern CWindowModule g_windowModule;
