#pragma once
// Names of the DDEML error codes 0x4000 to 0x4011, shared by the host's log and the test client.
#include <windows.h>
#include <ddeml.h>

inline const char* DdeErrorName(UINT code)
{
    static const char* const kNames[] = {
        "DMLERR_ADVACKTIMEOUT",     "DMLERR_BUSY",           "DMLERR_DATAACKTIMEOUT",
        "DMLERR_DLL_NOT_INITIALIZED", "DMLERR_DLL_USAGE",    "DMLERR_EXECACKTIMEOUT",
        "DMLERR_INVALIDPARAMETER",  "DMLERR_LOW_MEMORY",     "DMLERR_MEMORY_ERROR",
        "DMLERR_NOTPROCESSED",      "DMLERR_NO_CONV_ESTABLISHED", "DMLERR_POKEACKTIMEOUT",
        "DMLERR_POSTMSG_FAILED",    "DMLERR_REENTRANCY",     "DMLERR_SERVER_DIED",
        "DMLERR_SYS_ERROR",         "DMLERR_UNADVACKTIMEOUT", "DMLERR_UNFOUND_QUEUE_ID",
    };
    static_assert(sizeof kNames / sizeof kNames[0] == DMLERR_LAST - DMLERR_FIRST + 1, "one name per code");
    if (code < DMLERR_FIRST || code > DMLERR_LAST)
        return nullptr;
    return kNames[code - DMLERR_FIRST];
}
