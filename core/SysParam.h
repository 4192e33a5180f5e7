#pragma once
// Interim: only the parameter words the log reads; the settings model brings
// the full table of words and fills them from the settings files.
struct SysParam {
    char TT[257];
    int LOG;
    char LOGDIR[257];
    int nLogKeepDays;
};
extern SysParam g_sysParam;
