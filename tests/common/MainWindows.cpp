#include "common/MainWindows.h"

#include "cmdhost/HostInterface.h"
#include "core/SysParam.h"

namespace testutil {

namespace {
// The constructor sets this and the destructor clears it.
StandInFrame* s_current = nullptr;

// Only this message has its lParam copied as a string when recorded.
bool CarriesText(UINT msg) { return msg == CWM_DB_OPEN_FILE; }
}  // namespace

StandInFrame::StandInFrame() {
    s_current = this;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KvTestStandInFrame";
    // For a later frame this registration fails because the class exists; the class registered
    // first, with the same Proc, stays in use.
    RegisterClassA(&wc);
    m_frame = CreateWindowA("KvTestStandInFrame", "frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 800, 600,
                            nullptr, nullptr, wc.hInstance, nullptr);
    m_bar.Create(m_frame, RECT{0, 0, 200, 30});
    MakeMain();
    // Messages raised while the frame becomes main are dispatched here and then dropped by Clear.
    Pump();
    Clear();
}

void StandInFrame::MakeMain() {
    if (GetMainWnd() == m_frame && GetStatusBarWnd() == static_cast<HWND>(m_bar)) return;
    // The second start-up step records both windows first; a failing recent-command
    // list ends it right after, before it creates anything more.
    const auto savedHook = g_cadSystemTestHooks.loadRecentCmdList;
    // The hook is swapped only around this call and then restored.
    g_cadSystemTestHooks.loadRecentCmdList = [] { return 0; };
    GetCadSystem().InitMainWindow(m_frame, m_bar, "");
    g_cadSystemTestHooks.loadRecentCmdList = savedHook;
}

StandInFrame::~StandInFrame() {
    if (m_bar.IsWindow()) m_bar.DestroyWindow();
    if (m_frame) DestroyWindow(m_frame);
    s_current = nullptr;
}

void StandInFrame::Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

int StandInFrame::Count(UINT msg, int id) const {
    int n = 0;
    for (const FrameMessage& m : m_seen)
        if (m.msg == msg && (id < 0 || (msg == WM_COMMAND && LOWORD(m.wParam) == id))) ++n;
    return n;
}

LRESULT CALLBACK StandInFrame::Proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    StandInFrame* self = s_current;
    // During CreateWindowA m_frame is still null, so the creation messages go to DefWindowProcA.
    if (self && self->m_frame == h) {
        LRESULT result = 0;
        // A message the handler takes is recorded with empty text, whatever its kind.
        if (self->handler && self->handler(msg, w, l, result)) {
            self->m_seen.push_back({msg, w, l, ""});
            return result;
        }
        if (msg == WM_COMMAND || (msg >= 2000 && msg <= 2999) || (msg >= 33000 && msg <= 33999)) {
            self->m_seen.push_back({msg, w, l, CarriesText(msg) && l ? reinterpret_cast<const char*>(l) : ""});
            // Recorded messages never reach DefWindowProcA; CWM_DB_OPEN_FILE is answered 1 and
            // every other one 0.
            return msg == CWM_DB_OPEN_FILE ? 1 : 0;
        }
    }
    return DefWindowProcA(h, msg, w, l);
}

StandInFrame& SharedFrame() {
    // This frame is never deleted, and each later call reuses it.
    static StandInFrame* frame = new StandInFrame();  // lives to the end of the program
    frame->handler = nullptr;
    frame->MakeMain();
    frame->Pump();
    frame->Clear();
    return *frame;
}

struct BoxAnswerer::State {
    explicit State(const char* t) : title(t) { InitializeCriticalSection(&lock); }
    ~State() { DeleteCriticalSection(&lock); }
    const std::string title;
    volatile LONG stop = 0;
    CRITICAL_SECTION lock;
    std::vector<std::string> texts;
};

BoxAnswerer::BoxAnswerer(const char* title) : m_state(std::make_shared<State>(title)) {
    // The thread holds its own reference, released when it returns.
    auto* held = new std::shared_ptr<State>(m_state);
    m_thread = CreateThread(nullptr, 0, Run, held, 0, nullptr);
    // Without a thread, nothing else would free the copy.
    if (!m_thread) delete held;
}

BoxAnswerer::~BoxAnswerer() {
    InterlockedExchange(&m_state->stop, 1);
    if (m_thread) {
        WaitForSingleObject(m_thread, 10000);
        CloseHandle(m_thread);
    }
}

std::vector<std::string> BoxAnswerer::Texts() {
    EnterCriticalSection(&m_state->lock);
    std::vector<std::string> copy = m_state->texts;
    LeaveCriticalSection(&m_state->lock);
    return copy;
}

DWORD WINAPI BoxAnswerer::Run(void* p) {
    // This takes ownership of the copy the constructor passed in, so the State reference drops
    // when Run returns.
    std::unique_ptr<std::shared_ptr<State>> held(static_cast<std::shared_ptr<State>*>(p));
    State& state = **held;
    while (!state.stop) {
        HWND box = FindWindowA("#32770", state.title.c_str());
        if (box && IsWindowVisible(box)) {
            char text[1024] = {};
            GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
            EnterCriticalSection(&state.lock);
            state.texts.push_back(text);
            LeaveCriticalSection(&state.lock);
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            // This waits up to 200 x 5 ms = 1 s for the box to go, so one box is not read twice; a
            // box still open after that is read and answered again.
            for (int i = 0; i < 200 && IsWindow(box) && !state.stop; ++i) Sleep(5);
        }
        Sleep(5);
    }
    return 0;
}

}  // namespace testutil
