#pragma once
// The child side of a fuzz driver: one process that opens many mutants. It
// reads one request a line from stdin, "<seed name>\t<Windows path>", opens the
// file with the reader's adapter and answers one line on stdout:
//   "R <result> <boxes> <made> <first box text>"   the reader answered; <made>
//                                           is what the open made ("-" when the
//                                           reader does not say)
//   "CRASH <what>"                          an exception nobody caught
// Message boxes the reader shows are pressed away by a watcher thread and
// counted, so a damaged file that loads without a word can be told from one
// that was refused with a message. "--seeds <folder>" writes the reader's seed
// files instead (the files our own writers make).
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace fuzz {

// Presses every dialog box of this process away (OK, then No, then Cancel) and
// keeps the text of each.
class BoxPresser {
public:
    BoxPresser() { m_thread = CreateThread(nullptr, 0, Run, this, 0, nullptr); }
    ~BoxPresser() {
        InterlockedExchange(&m_stop, 1);
        if (m_thread) {
            WaitForSingleObject(m_thread, 5000);
            CloseHandle(m_thread);
        }
    }
    BoxPresser(const BoxPresser&) = delete;
    BoxPresser& operator=(const BoxPresser&) = delete;

    // The texts since the last call.
    std::vector<std::string> Take() {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<std::string> texts;
        texts.swap(m_texts);
        return texts;
    }

private:
    static BOOL CALLBACK Visit(HWND wnd, LPARAM self) {
        DWORD pid = 0;
        GetWindowThreadProcessId(wnd, &pid);
        char cls[16] = {};
        if (pid != GetCurrentProcessId() || !IsWindowVisible(wnd) || !GetClassNameA(wnd, cls, sizeof cls) ||
            strcmp(cls, "#32770") != 0)
            return TRUE;
        reinterpret_cast<BoxPresser*>(self)->Press(wnd);
        return TRUE;
    }
    void Press(HWND box) {
        char text[512] = {};
        if (!GetDlgItemTextA(box, 0xFFFF, text, sizeof text)) GetWindowTextA(box, text, sizeof text);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_texts.push_back(text);
        }
        const WPARAM answers[] = {IDOK, IDNO, IDCANCEL};
        for (WPARAM answer : answers) {
            PostMessageA(box, WM_COMMAND, answer, 0);
            for (int i = 0; i < 40 && IsWindow(box) && IsWindowVisible(box); ++i) Sleep(5);
            if (!IsWindow(box) || !IsWindowVisible(box)) return;
        }
        PostMessageA(box, WM_CLOSE, 0, 0);
    }
    static DWORD WINAPI Run(void* p) {
        BoxPresser* self = static_cast<BoxPresser*>(p);
        while (!self->m_stop) {
            EnumWindows(Visit, reinterpret_cast<LPARAM>(self));
            Sleep(10);
        }
        return 0;
    }

    HANDLE m_thread = nullptr;
    volatile LONG m_stop = 0;
    std::mutex m_lock;
    std::vector<std::string> m_texts;
};

// One reader: its seed writer and its opener. Open returns the reader's own
// result code, 1 for "loaded as a drawing" where the reader makes one.
struct Adapter {
    std::function<bool(const std::string& folder)> writeSeeds;
    std::function<int(const std::string& seedName, const std::string& path)> open;
    std::function<std::string()> made;  // what the open made, one word, before afterEach
    std::function<void()> afterEach;    // closes what the open left behind
};

// A box text on one line.
inline std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    return text;
}

inline LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
    std::printf("CRASH exception %08lx at %p\n", static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode),
                info->ExceptionRecord->ExceptionAddress);
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

inline void ReportTerminate() {
    std::string what = "?";
    try {
        if (std::exception_ptr e = std::current_exception()) std::rethrow_exception(e);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    std::printf("CRASH uncaught C++ exception: %s\n", OneLine(what).c_str());
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 3);
}

inline int RunChild(int argc, char** argv, const Adapter& adapter) {
    if (argc == 3 && strcmp(argv[1], "--seeds") == 0) return adapter.writeSeeds(argv[2]) ? 0 : 1;
    SetUnhandledExceptionFilter(ReportCrash);
    std::set_terminate(ReportTerminate);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    BoxPresser presser;
    std::printf("READY\n");
    std::fflush(stdout);
    std::string line;
    int c;
    while ((c = std::getchar()) != EOF) {
        if (c != '\n') {
            line += char(c);
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) {
            presser.Take();
            const int result = adapter.open(line.substr(0, tab), line.substr(tab + 1));
            const std::string made = adapter.made ? adapter.made() : "-";
            if (adapter.afterEach) adapter.afterEach();
            Sleep(0);
            const std::vector<std::string> boxes = presser.Take();
            std::printf("R %d %d %s %s\n", result, int(boxes.size()), made.c_str(),
                        boxes.empty() ? "" : OneLine(boxes[0]).c_str());
            std::fflush(stdout);
        }
        line.clear();
    }
    return 0;
}

// Writes bytes to a file (a Windows path); false when it cannot.
inline bool WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    const bool ok = WriteFile(h, bytes.data(), DWORD(bytes.size()), &done, nullptr) && done == bytes.size();
    return CloseHandle(h) && ok;
}

// The bytes of a file ("" when it cannot be read).
inline std::string ReadBytes(const std::string& path) {
    std::string bytes;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return bytes;
    char buf[65536];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) bytes.append(buf, n);
    CloseHandle(h);
    return bytes;
}

// The folder of this program, with a trailing backslash.
inline std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s = path;
    return s.substr(0, s.find_last_of("\\/") + 1);
}

// Copies shipped files of the program folder into the seed folder.
inline bool CopyShipped(const std::string& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const std::string bytes = ReadBytes(ProgramFolder() + name);
        const std::string base = name.substr(name.find_last_of("\\/") + 1);
        if (bytes.empty() || !WriteBytes(folder + "\\" + base, bytes)) {
            std::printf("cannot copy %s\n", name.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace fuzz
