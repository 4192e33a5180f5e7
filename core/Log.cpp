/*
 * Keeps the program's log. OpenLogFile chooses the folder from LOGDIR, deletes logs older than the
 * keep period, picks the first unused name of the form "@YYYYMMDD_NN.LOG" and starts that file
 * with a header of machine facts. WriteLog formats each message into g_logState.text, appends it
 * with a time prefix to that file, and posts it to a running log viewer window as a global atom.
 * The file half works only once OpenLogFile has set a path of at least three characters. The clock
 * helpers stand apart.
 */
#include "core/Log.h"

#include <winnetwk.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/CadSystem.h"
#include "core/FormatText.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"

CSystemLog g_systemLog;
// Shared by WriteLog, FormatLogTime and OpenLogFile. It holds the open path, the last message, its
// time prefix and the time it was written.
LogState g_logState;
// Registered on the first post and cached; it stays 0 until then.
UINT g_logViewerMsg = 0;
const char kLogViewerTitle[] = "OKAVI_LOGVIEWER";

CSystemLog::~CSystemLog() = default;

namespace {

const int kDefaultKeepDays = 7;
const size_t kAtomTextMax = 255;  // a global atom holds at most 255 bytes

SYSTEMTIME LocalNow() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return st;
}

// Writes text in text mode (line feeds become CR LF) at the end of the file.
bool AppendText(const char* path, const std::string& text, bool truncate) {
    // Appending uses FILE_APPEND_DATA, so each write lands at the current end even while another
    // process holds the file through the shared modes. The truncating mode is used only for the
    // header, which starts a new file.
    HANDLE h = CreateFileA(path, truncate ? GENERIC_WRITE : FILE_APPEND_DATA,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           truncate ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    std::string bytes;
    bytes.reserve(text.size() + 16);
    for (char c : text) {
        // For example, "a\nb" is written as "a\r\nb".
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    DWORD written = 0;
    BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    // A short write counts as a failure.
    return ok && written == bytes.size();
}

void PostToViewer(HWND viewer, const char* text) {
    if (!g_logViewerMsg) g_logViewerMsg = RegisterWindowMessageA("CwEsLogMsg");
    // The buffer holds the most that a global atom can take, plus its terminating zero.
    char atomText[kAtomTextMax + 1];
    CopyTextBounded(atomText, text);
    ATOM atom = GlobalAddAtomA(atomText);
    if (!atom) return;
    // The atom number travels in lParam. If the first post fails, one retry follows after 50 ms.
    if (PostMessageA(viewer, g_logViewerMsg, 0, atom)) return;
    Sleep(50);
    if (PostMessageA(viewer, g_logViewerMsg, 0, atom)) return;
    GlobalDeleteAtom(atom);  // nobody took it over
}

std::string ProgramPath() {
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A return of MAX_PATH means the name was cut, so an empty path is returned instead.
    return std::string(path, n < MAX_PATH ? n : 0);
}

int KeepDays() {
    // A negative setting falls back to seven days. A setting of 0 removes every log dated before
    // today.
    return g_sysParam.nLogKeepDays >= 0 ? g_sysParam.nLogKeepDays : kDefaultKeepDays;
}

void RemoveExpiredLogs(const std::string& folder, const SYSTEMTIME& today) {
    WIN32_FIND_DATAA fd;
    // Only names starting with "@" and ending in ".LOG" are listed, and IsExpiredLogName rejects
    // any other shape among them.
    HANDLE find = FindFirstFileA((folder + "\\@*.LOG").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (logdetail::IsExpiredLogName(fd.cFileName, today.wYear, today.wMonth, today.wDay, KeepDays())) {
            DeleteFileA((folder + "\\" + fd.cFileName).c_str());
        }
    } while (FindNextFileA(find, &fd));
    FindClose(find);
}

std::string Line(const char* format, ...) {
    // 600 bytes bound one header line, and FormatTextV cuts a longer line.
    char buf[600];
    va_list args;
    va_start(args, format);
    FormatTextV(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

std::string HeaderText(const SYSTEMTIME& now) {
    static const char* const kWeekdays[7] = {"日", "月", "火", "水", "木", "金", "土"};
    const char* rule = "-------------------------------------------------------\n";
    std::string h = rule;
    h += Line("[ FileName  ]  %s\n", g_logState.path);
    char when[128];
    // wDayOfWeek % 7 keeps the index inside the seven-entry table.
    FormatText(when, "%04d年%02d月%02d日(%2s)  %02d時%02d分%02d秒", now.wYear, now.wMonth, now.wDay,
               kWeekdays[now.wDayOfWeek % 7], now.wHour, now.wMinute, now.wSecond);
    h += Line("[ Time      ]  %s\n", when);

    char computer[250] = {};
    DWORD size = sizeof computer;
    if (!GetComputerNameA(computer, &size)) computer[0] = '\0';
    char user[250] = {};
    size = sizeof user;
    if (WNetGetUserA(nullptr, user, &size) != NO_ERROR) user[0] = '\0';
    h += Line("[ UserName  ]  \\\\%s\\%s\n", computer, user);

    MEMORYSTATUSEX mem = {};
    mem.dwLength = sizeof mem;
    // The memory figures are 64-bit byte counts. They are printed with snprintf because FormatText
    // reads integer arguments as int.
    if (GlobalMemoryStatusEx(&mem)) {
        const struct {
            const char* label;
            DWORDLONG value;
        } figures[] = {
            {"物理メモリ（全体）   ", mem.ullTotalPhys},
            {"物理メモリ（空き）   ", mem.ullAvailPhys},
            {"ﾍﾟｰｼﾞﾝｸﾞﾌｧｲﾙ（全体） ", mem.ullTotalPageFile},
            {"ﾍﾟｰｼﾞﾝｸﾞﾌｧｲﾙ（空き） ", mem.ullAvailPageFile},
        };
        for (const auto& f : figures) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "[ Memory    ]  %s%llu\n", f.label, static_cast<unsigned long long>(f.value));
            h += buf;
        }
    }

    SYSTEM_INFO si;
    GetSystemInfo(&si);
    switch (si.dwProcessorType) {
        case 386: h += "[ Processor ]\tINTEL_386\n"; break;
        case 486: h += "[ Processor ]  INTEL_486\n"; break;
        case 586: h += "[ Processor ]  INTEL_PENTIUM\n"; break;
        // Any other processor type is printed as its raw number.
        default: h += Line("[ Processor ]  Type = %ld\n", static_cast<int>(si.dwProcessorType)); break;
    }

    OSVERSIONINFOA os = {};
    os.dwOSVersionInfoSize = sizeof os;
    if (GetVersionExA(&os)) {
        static const char* const kPlatforms[3] = {
            "[ os info   ]  Win32s on Windows 3.1 Version %ld.%ld  Build %ld\n",
            "[ os info   ]  Windows 95 Version %ld.%ld  Build %ld\n",
            "[ os info   ]  Windows NT Version %ld.%ld  Build %ld\n"};
        // Only platform ids 0..2 have a line of their own. Other ids still get the service-pack
        // line below.
        if (os.dwPlatformId <= 2) {
            h += Line(kPlatforms[os.dwPlatformId], static_cast<int>(os.dwMajorVersion),
                      static_cast<int>(os.dwMinorVersion), static_cast<int>(os.dwBuildNumber));
        }
        h += Line("[ os info   ]  %s\n", os.szCSDVersion);
    }

    // UNC paths, which start with a backslash, get no free-space line. A drive path is cut to its
    // root, so C:\logs\x.LOG queries C:\.
    if (g_logState.path[0] != '\\') {
        std::string root = g_logState.path;
        size_t colon = root.find(':');
        if (colon != std::string::npos) root = root.substr(0, colon + 1) + "\\";
        DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
        // A failed query gives no line rather than a line of junk.
        if (GetDiskFreeSpaceA(root.c_str(), &sectors, &bytes, &freeClusters, &clusters)) {
            // The product is taken in double, so sectors × bytes × free clusters cannot overflow
            // 32 bits.
            double kbytes = static_cast<double>(sectors) * bytes * freeClusters / 1024.0;
            h += Line("[ freespace ]  %gkbyte\n", kbytes);
        }
    }
    h += rule;
    return h;
}

}  // namespace

namespace logdetail {

std::string LogFolder(const char* logDir, const char* programPath) {
    std::string dir = logDir ? logDir : "";
    std::string program = programPath ? programPath : "";
    std::string probe;
    // An absolute folder (a leading backslash, or a drive such as C:\Logs) is used as it stands. A
    // relative folder is placed beside the program, and a folder of one character or none falls
    // back to the program's own folder. "dummy" gives every case a last component to strip. For
    // example, "log" with C:\App\cad.exe gives C:\App\log.
    if (dir.size() > 1 && (dir[0] == '\\' || (dir.size() > 2 && dir[2] == '\\'))) {
        probe = dir + "\\dummy";
    } else if (dir.size() > 1) {
        size_t slash = program.find_last_of('\\');
        probe = (slash == std::string::npos ? std::string() : program.substr(0, slash + 1)) + dir + "\\dummy";
    } else {
        probe = program;
    }
    size_t slash = probe.find_last_of('\\');
    // No backslash, or one before index 2, leaves no usable folder and gives an empty result.
    if (slash == std::string::npos || slash < 2) return std::string();
    std::string folder = probe.substr(0, slash);
    while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    return folder;
}

// Counts days from the Unix epoch, which gives 0, using 400-year eras of 146097 days and years
// that start in March, so each leap day falls at the end of a year. IsExpiredLogName uses only
// differences between two results.
long DaysFromCivil(int year, int month, int day) {
    year -= month <= 2;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yoe = year - era * 400;
    const long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool IsExpiredLogName(const char* name, int year, int month, int day, int keepDays) {
    // The name must be exactly 16 characters: "@", eight digits, "_", two characters, then ".LOG"
    // in any case.
    if (!name || std::strlen(name) != 16 || name[0] != '@' || name[9] != '_') return false;
    if (lstrcmpiA(name + 12, ".LOG") != 0) return false;
    int y = 0, m = 0, d = 0;
    for (int i = 1; i <= 8; ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    y = (name[1] - '0') * 1000 + (name[2] - '0') * 100 + (name[3] - '0') * 10 + (name[4] - '0');
    m = (name[5] - '0') * 10 + (name[6] - '0');
    d = (name[7] - '0') * 10 + (name[8] - '0');
    // Months and days are only range-checked, not checked against the length of the month.
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    // With keepDays 7, a log dated eight days back is expired and one dated seven days back is
    // kept.
    return DaysFromCivil(y, m, d) < DaysFromCivil(year, month, day) - keepDays;
}

}  // namespace logdetail

void FormatLogTime(char* buffer, size_t size) {
    SYSTEMTIME st = LocalNow();
    // Besides writing the prefix, this keeps the moment in g_logState as both a time_t and a
    // struct tm, whose year counts from 1900 and whose month counts from 0.
    g_logState.lastTimeValue = time(nullptr);
    struct tm& t = g_logState.lastTime;
    t = {};
    t.tm_year = st.wYear - 1900;
    t.tm_mon = st.wMonth - 1;
    t.tm_mday = st.wDay;
    t.tm_hour = st.wHour;
    t.tm_min = st.wMinute;
    t.tm_sec = st.wSecond;
    t.tm_wday = st.wDayOfWeek;
    FormatText(buffer, size, "[%02d:%02d:%02d] ", st.wHour, st.wMinute, st.wSecond);
}

void WriteLog(int /*level*/, const char* format, ...) {
    HWND viewer = FindWindowA(nullptr, kLogViewerTitle);
    bool haveFile = std::strlen(g_logState.path) >= 3;
    // Nothing is formatted unless a viewer window exists, or file logging above level 2 has a
    // file.
    if (!viewer && !(g_sysParam.LOG > 2 && haveFile)) return;

    va_list args;
    va_start(args, format);
    FormatTextV(g_logState.text, sizeof g_logState.text, format, args);
    va_end(args);

    // With a viewer present, any LOG above 0 also writes the file. Without a viewer, only LOG
    // above 2 reaches this point.
    if (g_sysParam.LOG > 0 && haveFile) {
        FormatLogTime(g_logState.prefix, sizeof g_logState.prefix);
        AppendText(g_logState.path, std::string(g_logState.prefix) + g_logState.text + "\n", false);
    }
    if (viewer) PostToViewer(viewer, g_logState.text);
}

int ShowErrorBox(const char* text) {
    WriteLog(2, "[ERROR MSG   ] : %s", text);
    const char* title = g_sysParam.TT[0] ? g_sysParam.TT : "???";
    return MessageBoxA(GetMainWnd(), text, title, MB_OK);
}

int OpenLogFile() {
    // With logging off, this returns 1 without touching the path.
    if (g_sysParam.LOG == 0) return 1;
    std::string folder = logdetail::LogFolder(g_sysParam.LOGDIR, ProgramPath().c_str());
    SYSTEMTIME now = LocalNow();
    char prefix[32];
    FormatText(prefix, "@%04d%02d%02d_", now.wYear, now.wMonth, now.wDay);

    RemoveExpiredLogs(folder, now);

    std::string path;
    // Numbers run from 00 to 63 in hexadecimal, and the first name that has no file is taken.
    for (int n = 0; n < 100; ++n) {
        char name[32];
        FormatText(name, "%s%02X.LOG", prefix, n);
        path = folder + "\\" + name;
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) break;
    }
    // A path that does not fit is refused rather than cut into another file's name.
    if (!CopyTextBounded(g_logState.path, path)) {
        g_logState.path[0] = '\0';
        return 0;
    }
    // Writing the header with truncate creates the file anew; a failed write returns 0.
    if (!AppendText(g_logState.path, HeaderText(now), true)) return 0;
    return 1;
}

int GetClockSeconds() {
    // GetTickCount64 does not wrap, and the seconds are cut to int.
    return static_cast<int>(GetTickCount64() / 1000);
}

double GetClockMillis() {
    // The frequency is queried once. A value of 0 marks it as unavailable and switches to tick
    // milliseconds.
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        if (!QueryPerformanceFrequency(&f) || f.QuadPart <= 0) f.QuadPart = 0;
        return f;
    }();
    LARGE_INTEGER count;
    if (frequency.QuadPart > 0 && QueryPerformanceCounter(&count)) {
        return static_cast<double>(count.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
    }
    // This fallback has the resolution of the system tick.
    return static_cast<double>(GetTickCount64());
}
