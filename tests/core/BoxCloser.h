#pragma once
// Presses OK on the next message box with the given title, from a Win32 thread
// (Wine's calls are not safe on threads it did not create), so that code that
// shows a box can run inside a test. The thread shares its state with the
// object: a thread still looking when the object goes keeps the state alive.
#include <windows.h>

#include <memory>
#include <string>

class BoxCloser {
public:
    explicit BoxCloser(const char* title) : m_state(std::make_shared<State>(title)) {
        auto* held = new std::shared_ptr<State>(m_state);  // the thread's own reference
        m_thread = CreateThread(nullptr, 0, Run, held, 0, nullptr);
        if (!m_thread) delete held;
    }
    ~BoxCloser() { Wait(); }
    BoxCloser(const BoxCloser&) = delete;
    BoxCloser& operator=(const BoxCloser&) = delete;
    // True when a box came and was answered.
    bool Wait() {
        if (m_thread) {
            WaitForSingleObject(m_thread, 10000);
            CloseHandle(m_thread);
            m_thread = nullptr;
        }
        return m_state->pressed != 0;
    }

private:
    struct State {
        explicit State(const char* t) : title(t) {}
        const std::string title;
        volatile LONG pressed = 0;
    };

    static DWORD WINAPI Run(void* p) {
        std::unique_ptr<std::shared_ptr<State>> held(static_cast<std::shared_ptr<State>*>(p));
        State& state = **held;
        for (int i = 0; i < 500; ++i) {
            HWND box = FindWindowA("#32770", state.title.c_str());
            if (box) {
                PostMessageA(box, WM_COMMAND, IDOK, 0);
                InterlockedExchange(&state.pressed, 1);
                return 0;
            }
            Sleep(10);
        }
        return 1;
    }
    std::shared_ptr<State> m_state;
    HANDLE m_thread = nullptr;
};
