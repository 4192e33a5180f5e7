// Benchmark of the thumbnail file list: the list dialog on a folder of 2,000
// small drawings from its start (WM_INITDIALOG: layout, scan) up to the first
// paint of its grid (information of the visible drawings, pictures), as a ratio to loading the information of
// the same visible drawings directly in the same run. Then the grid is
// scrolled to the end and back row by row, and the loads of each entry are
// counted. Run under an X display (xvfb-run).
//   bench_filelist.exe             the benchmark
//   bench_filelist.exe DIR N       only writes N drawings with pictures into DIR
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "document/FileList.h"
#include "document/FileListDlg.h"
#include "document/FileListDlgIds.h"
#include "engine/EngineDb.h"

namespace {

constexpr int kDrawings = 2000;
constexpr int kRuns = 5;
const char kFilter[] = "図面ファイル\0*.tcf;*.otcf\0\0";

bool WriteDrawing(const std::string& path, COLORREF colour, double length) {
    DrawingDb db;
    std::memset(&db, 0, sizeof db);
    if (!MZioCreateDB(&db)) return false;
    ElementRecord r = {};
    r.type = ELT_LINE;
    r.line.x2 = length;
    MZioAppendElement(&r, &db);
    HDC screen = GetDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 176, 126);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT rc = {0, 0, 176, 126};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(mem, &rc, brush);
    DeleteObject(brush);
    MoveToEx(mem, 10, 110, nullptr);
    LineTo(mem, 10 + int(length) % 150, 20);
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    db.previewBitmap = bmp;
    int flags = 0;
    const int saved = MZioSaveFileOfCWX(path.c_str(), &db, &flags);
    db.previewBitmap = nullptr;
    DeleteObject(bmp);
    MZioDeleteDB(&db);
    return saved == SAVE_WRITTEN;
}

bool WriteDrawings(const std::string& folder, int n) {
    CreateDirectoryA(folder.c_str(), nullptr);
    for (int i = 0; i < n; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "\\plan%04d.tcf", i);
        const COLORREF colour = RGB(120 + (i * 37) % 136, 120 + (i * 59) % 136, 120 + (i * 83) % 136);
        if (!WriteDrawing(folder + name, colour, 10 + i % 140)) return false;
    }
    return true;
}

void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// The first paint of the grid ends the dialog: the hook sees the grid's
// WM_DRAWITEM come back and notes the time.
double g_painted = 0;
double g_started = 0;
HHOOK g_startHook = nullptr;

// The dialog's start: its WM_INITDIALOG (the window itself is made before).
LRESULT CALLBACK BeforeMessage(int code, WPARAM w, LPARAM l) {
    const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(l);
    if (code == HC_ACTION && m->message == WM_INITDIALOG) g_started = BenchNow();
    return CallNextHookEx(g_startHook, code, w, l);
}
bool g_bare = false;

INT_PTR CALLBACK BareProc(HWND dialog, UINT msg, WPARAM w, LPARAM) {
    if (msg == WM_COMMAND && LOWORD(w) == IDCANCEL) EndDialog(dialog, 0);
    return msg == WM_INITDIALOG;
}
int g_paintedLoaded = 0;
HHOOK g_hook = nullptr;
LRESULT CALLBACK AfterMessage(int code, WPARAM w, LPARAM l) {
    const CWPRETSTRUCT* m = reinterpret_cast<const CWPRETSTRUCT*>(l);
    // Only a paint of the filled list counts.
    if (code == HC_ACTION && m->message == WM_DRAWITEM && m->wParam == IDC_FILE_GRID && g_painted == 0 &&
        (GetFileListCount() > 0 || g_bare)) {
        if (!g_bare) g_paintedLoaded = 0;
        for (int n = 0; n < GetFileListCount(); ++n)
            g_paintedLoaded += GetFileListEntryDb(n) && GetFileListEntryDb(n)->engine;
        g_painted = BenchNow();
        PostMessageA(m->hwnd, WM_COMMAND, IDCANCEL, 0);
    }
    return CallNextHookEx(g_hook, code, w, l);
}

struct Stats {
    double median, low, high;
};
Stats Measure(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return {t[t.size() / 2], t.front(), t.back()};
}

// Scrolls the running dialog to the end and back one row at a time; counts
// how often each entry's information was loaded.
std::vector<int> g_loads;
void CALLBACK ScrollAround(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    HWND dialog = GetActiveWindow();
    HWND grid = GetDlgItem(dialog, IDC_FILE_GRID);
    const int count = GetFileListCount();
    g_loads.assign(count, 0);
    std::vector<char> was(count, 0);
    auto note = [&] {
        for (int n = 0; n < count; ++n) {
            const bool now = GetFileListEntryDb(n) && GetFileListEntryDb(n)->engine;
            if (now && !was[n]) ++g_loads[n];
            was[n] = now;
        }
    };
    RedrawWindow(grid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    note();
    int columns, rows;
    FileGridShape(columns, rows);
    const int last = FileGridLastTopRow(count, columns, rows);
    for (int i = 0; i < last; ++i) {
        SendMessageA(grid, WM_VSCROLL, SB_LINEDOWN, 0);
        Pump();
        note();
    }
    for (int i = 0; i < last; ++i) {
        SendMessageA(grid, WM_VSCROLL, SB_LINEUP, 0);
        Pump();
        note();
    }
    EndDialog(dialog, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3) return WriteDrawings(argv[1], std::atoi(argv[2])) ? 0 : 1;
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string folder = std::string(temp) + "kv_bench_filelist_" + std::to_string(GetCurrentProcessId());
    if (!WriteDrawings(folder, kDrawings)) return std::printf("cannot write the drawings\n"), 1;
    folder += "\\";
    const FileListRequest request = {folder.c_str(), kFilter, 0, false};
    int columns, rows;
    FileGridShape(columns, rows);
    const int cells = columns * rows;

    g_hook = SetWindowsHookExA(WH_CALLWNDPROCRET, AfterMessage, nullptr, GetCurrentThreadId());
    g_startHook = SetWindowsHookExA(WH_CALLWNDPROC, BeforeMessage, nullptr, GetCurrentThreadId());
    std::vector<double> list, direct, bare;
    std::vector<std::string> visible;
    for (int run = 0; run < kRuns; ++run) {
        ClearFileList();
        g_painted = 0;
        const INT_PTR shown = RunFileListDialog(nullptr, request);
        if (shown < 0) return std::printf("the list dialog did not open (%lu)\n", static_cast<unsigned long>(GetLastError())), 1;
        list.push_back(g_painted - g_started);
        visible.clear();
        for (int n = 0; n < cells && n < GetFileListCount(); ++n) visible.push_back(GetFileListEntryPath(n));
        ClearFileList();

        // The list keeps what it loaded until it is cleared: so does the baseline.
        std::vector<DrawingDb> dbs(visible.size());
        const double t1 = BenchNow();
        for (size_t i = 0; i < visible.size(); ++i) {
            std::memset(&dbs[i], 0, sizeof dbs[i]);
            int flags = 1;
            MZioLoadInfoOfCWX(visible[i].c_str(), &dbs[i], &flags);
        }
        direct.push_back(BenchNow() - t1);

        // The same template shown by a bare procedure: what any dialog costs here.
        g_bare = true;
        g_painted = 0;
        DialogBoxParamA(GetModuleHandleA(nullptr), "FLISTDLG", nullptr, BareProc, 0);
        bare.push_back(g_painted - g_started);
        g_bare = false;
        for (DrawingDb& db : dbs) {
            if (db.previewBitmap) DeleteObject(db.previewBitmap);
            db.previewBitmap = nullptr;
            MZioDeleteDB(&db);
        }
    }
    UnhookWindowsHookEx(g_hook);
    UnhookWindowsHookEx(g_startHook);

    SetTimer(nullptr, 0, 50, ScrollAround);
    RunFileListDialog(nullptr, request);
    int most = 0, never = 0;
    for (int n : g_loads) {
        most = (std::max)(most, n);
        never += n == 0;
    }
    ClearFileList();

    const Stats a = Measure(list), b = Measure(direct), c = Measure(bare);
    std::printf("screen %d x %d, grid %d x %d (%d cells), %d drawings\n", GetSystemMetrics(SM_CXSCREEN),
                GetSystemMetrics(SM_CYSCREEN), columns, rows, cells, kDrawings);
    std::printf("drawings with information at the first paint: %d\n", g_paintedLoaded);
    std::printf("list dialog from its start (WM_INITDIALOG) to the first paint of the grid: median %.2f ms (min %.2f, max %.2f)\n", a.median * 1e3, a.low * 1e3,
                a.high * 1e3);
    std::printf("information of the %zu visible drawings loaded directly: median %.2f ms (min %.2f, max %.2f)\n",
                visible.size(), b.median * 1e3, b.low * 1e3, b.high * 1e3);
    std::printf("the bare template shown: median %.2f ms (min %.2f, max %.2f)\n", c.median * 1e3, c.low * 1e3,
                c.high * 1e3);
    std::printf("ratio %.2f; beyond the bare dialog %.2f (target at most 1.5)\n", a.median / b.median,
                (a.median - c.median) / b.median);
    std::printf("scrolled to the end and back: each entry loaded at most %d times (target at most 2), %d never\n",
                most, never);

    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA((folder + "*.tcf").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE) {
        do DeleteFileA((folder + fd.cFileName).c_str());
        while (FindNextFileA(find, &fd));
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
    return 0;
}
