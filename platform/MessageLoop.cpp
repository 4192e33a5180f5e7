/*
 * Keeps, for each thread, a message loop with lists of message filters and idle handlers, and a
 * module object that maps thread ids to their loops under a lock. Run takes each message and lets
 * filters claim it before translation and dispatch. It calls the idle handlers once when the queue
 * runs empty after activity. Filters and handlers are walked from copies, so one may remove itself
 * during its call.
 */
#include "platform/MessageLoop.h"

#include <algorithm>

CWindowModule g_windowModule;

// Duplicates are kept; each RemoveMessageFilter call takes out one occurrence.
BOOL CMessageLoop::AddMessageFilter(CMessageFilter* filter) {
    if (!filter) return FALSE;
    m_filters.push_back(filter);
    return TRUE;
}

BOOL CMessageLoop::RemoveMessageFilter(CMessageFilter* filter) {
    auto it = std::find(m_filters.begin(), m_filters.end(), filter);
    if (it == m_filters.end()) return FALSE;
    m_filters.erase(it);
    return TRUE;
}

BOOL CMessageLoop::AddIdleHandler(CIdleHandler* handler) {
    if (!handler) return FALSE;
    m_idleHandlers.push_back(handler);
    return TRUE;
}

BOOL CMessageLoop::RemoveIdleHandler(CIdleHandler* handler) {
    auto it = std::find(m_idleHandlers.begin(), m_idleHandlers.end(), handler);
    if (it == m_idleHandlers.end()) return FALSE;
    m_idleHandlers.erase(it);
    return TRUE;
}

// The newest filter is asked first: with A added before B, B goes first. A filter removed during
// the walk is skipped.
BOOL CMessageLoop::PreTranslateMessage(MSG* msg) {
    // A filter may remove itself (its window closing): walk a copy.
    std::vector<CMessageFilter*> filters(m_filters.rbegin(), m_filters.rend());
    for (CMessageFilter* f : filters) {
        if (std::find(m_filters.begin(), m_filters.end(), f) == m_filters.end()) continue;
        if (f->PreTranslateMessage(msg)) return TRUE;
    }
    return FALSE;
}

BOOL CMessageLoop::OnIdle() {
    std::vector<CIdleHandler*> handlers(m_idleHandlers);
    for (CIdleHandler* h : handlers) {
        if (std::find(m_idleHandlers.begin(), m_idleHandlers.end(), h) == m_idleHandlers.end()) continue;
        h->OnIdle();
    }
    return FALSE;
}

bool CMessageLoop::IsIdleMessage(const MSG& msg) {
    // Messages that come by themselves and change nothing a user sees.
    switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_PAINT:
    case WM_TIMER:
    case 0x0118:  // the caret blink timer
        return false;
    default:
        return true;
    }
}

// idle turns false after one idle pass and turns true again only after a message that
// IsIdleMessage accepts, so mouse moves, paints and timers start no new pass. A GetMessage error
// (-1) is skipped; WM_QUIT ends the loop, and its wParam is the return value.
int CMessageLoop::Run() {
    bool idle = true;
    MSG msg = {};
    for (;;) {
        while (idle && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            OnIdle();
            idle = false;
        }
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == -1) continue;
        if (!got) break;
        if (!PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (IsIdleMessage(msg)) idle = true;
    }
    return static_cast<int>(msg.wParam);
}

void CWindowModule::Init(HINSTANCE hInstance) { m_hInstance = hInstance; }

void CWindowModule::Term() {
    CLock lock(m_lock);
    m_loops.clear();
}

BOOL CWindowModule::AddMessageLoop(CMessageLoop* loop) {
    CLock lock(m_lock);
    // A second loop for the same thread is refused, and the first one stays.
    return m_loops.emplace(GetCurrentThreadId(), loop).second;
}

BOOL CWindowModule::RemoveMessageLoop() {
    CLock lock(m_lock);
    return m_loops.erase(GetCurrentThreadId()) > 0;
}

CMessageLoop* CWindowModule::GetMessageLoop(DWORD threadId) {
    CLock lock(m_lock);
    auto it = m_loops.find(threadId);
    return it == m_loops.end() ? nullptr : it->second;
}
