// A small DDE client for trying the program's DDE server from a shell:
//   kvddeclient.exe SERVICE TOPIC TEXT
// connects to SERVICE on TOPIC (an empty name connects to any), sends TEXT as an execute and
// prints the result and the DDEML error. Exit code 0 processed, 1 refused, 2 no conversation,
// 3 bad use.
#include <windows.h>
#include <ddeml.h>

#include <cstdio>
#include <cstring>

#include "cmdhost/DdeErrorNames.h"

namespace {

HDDEDATA CALLBACK Callback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

const char* ErrorName(DWORD instance)
{
    const char* name = DdeErrorName(DdeGetLastError(instance));
    return name ? name : "";
}

HSZ Handle(DWORD instance, const char* text)
{
    return *text ? DdeCreateStringHandleA(instance, text, CP_WINANSI) : nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: kvddeclient SERVICE TOPIC TEXT\n");
        return 3;
    }
    DWORD instance = 0;
    if (DdeInitializeA(&instance, Callback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
        printf("init: failed\n");
        return 3;
    }
    HSZ service = Handle(instance, argv[1]);
    HSZ topic = Handle(instance, argv[2]);
    int code = 2;
    HCONV conv = DdeConnect(instance, service, topic, nullptr);
    if (!conv) {
        printf("connect: failed %s\n", ErrorName(instance));
    } else {
        DWORD result = 0;
        const DWORD size = static_cast<DWORD>(strlen(argv[3]) + 1);
        HDDEDATA done = DdeClientTransaction(reinterpret_cast<LPBYTE>(argv[3]), size, conv, nullptr, 0, XTYP_EXECUTE,
                                             30000, &result);
        if (done) {
            printf("execute: 1\n");
            code = 0;
        } else {
            printf("execute: 0 %s\n", ErrorName(instance));
            code = 1;
        }
        DdeDisconnect(conv);
    }
    if (service)
        DdeFreeStringHandle(instance, service);
    if (topic)
        DdeFreeStringHandle(instance, topic);
    DdeUninitialize(instance);
    return code;
}
