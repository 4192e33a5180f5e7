#pragma once
#include <windows.h>

#include <cstddef>
#include <ctime>
#include <string>

// The system log: a daily log file in the configured folder ("LOG" mode, "LOGDIR"
// folder) and a live copy of every line for the log viewer window.

// Only a virtual destructor; all state is the plain data below.
class CSystemLog {
public:
    virtual ~CSystemLog();
};
extern CSystemLog g_systemLog;

struct LogState {
    char path[256];        // the day's log file, empty until OpenLogFile
    struct tm lastTime;    // local time of the last line written
    time_t lastTimeValue;
    char prefix[32];       // "[hh:mm:ss] "
    char text[512];        // the formatted text of the last line
};
extern LogState g_logState;

// The message the viewer receives (registered as "CwEsLogMsg" at start-up; the
// log registers it itself when it is still 0).
extern UINT g_logViewerMsg;

// Title of the log viewer window that receives every line.
extern const char kLogViewerTitle[];

// Writes one line "[hh:mm:ss] text" to the day's log and to the viewer. The
// level does not change what is written. Texts longer than 511 bytes are cut.
void WriteLog(int level, const char* format, ...);

// Logs "[ERROR MSG   ] : text" and shows the text in a message box on the main
// window, titled with the application title.
int ShowErrorBox(const char* text);

// Chooses and creates the day's log file, writes its header and removes logs
// older than the kept days. 1 when written (or the log is off), 0 when the file
// cannot be created.
int OpenLogFile();

// Writes "[hh:mm:ss] " with the current local time into buffer and records the time.
void FormatLogTime(char* buffer, size_t size);

// Interval clocks: steadily increasing from an arbitrary origin, so a stored
// value stays comparable across midnight and month ends.
int GetClockSeconds();
double GetClockMillis();

// Parts of the log that the start-up code and tests reach directly.
namespace logdetail {
// Folder of the log files for the "LOGDIR" value and the program path.
std::string LogFolder(const char* logDir, const char* programPath);
// Days since 1970-01-01 of a proleptic Gregorian date.
long DaysFromCivil(int year, int month, int day);
// Whether a file name in the log folder is a log older than keepDays before
// today (y/m/d); other names never are.
bool IsExpiredLogName(const char* name, int year, int month, int day, int keepDays);
}  // namespace logdetail
