#pragma once
// Presses OK on the next message box with the given title, from a Win32 thread
// (Wine's calls are not safe on threads it did not create), so that code that
// shows a box can run inside a test.
#include <windows.h>

#include <string>

class BoxCloser {
public:
    explicit BoxCloser(const char* title) : m_title(title), m_pressed(false) {
        m_thread = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    }
    ~BoxCloser() { Wait(); }
    // True when a box came and was answered.
    bool Wait() {
        if (m_thread) {
            WaitForSingleObject(m_thread, 10000);
            CloseHandle(m_thread);
            m_thread = nullptr;
        }
        return m_pressed;
    }

private:
    static DWORD WINAPI Run(void* self) {
        BoxCloser* me = static_cast<BoxCloser*>(self);
        for (int i = 0; i < 500; ++i) {
            HWND box = FindWindowA("#32770", me->m_title.c_str());
            if (box) {
                PostMessageA(box, WM_COMMAND, IDOK, 0);
                me->m_pressed = true;
                return 0;
            }
            Sleep(10);
        }
        return 1;
    }
    std::string m_title;
    volatile bool m_pressed;
    HANDLE m_thread;
};
