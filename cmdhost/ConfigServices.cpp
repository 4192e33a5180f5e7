#include "cmdhost/ConfigServices.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cmdhost/CmdExecutor.h"
#include "cmdhost/HostInterface.h"
#include "cmdhost/RequestCheck.h"
#include "core/CadSystem.h"
#include "core/ProfileAccess.h"
#include "core/StrUtil.h"

namespace {

// The out buffer of the settings messages that give no size.
constexpr size_t kCfgOutSize = 257;
// The longest section, key, value or file name a module may hand in.
constexpr size_t kCfgTextMax = 4095;

CmdConfigRequest* Request(LPARAM lParam) { return reinterpret_cast<CmdConfigRequest*>(lParam); }

bool Text(const char* p) { return p && IsReadableText(p, kCfgTextMax); }
bool Out(char* p, size_t size = kCfgOutSize) { return p && size > 0 && IsWritableBlock(p, size); }
char* OutArg(INT_PTR p) { return reinterpret_cast<char*>(p); }

// Copies a read value into a module's 257-byte buffer, cut at a character boundary.
void PutText(char* out, const std::string& text) { CopyTextBounded(out, kCfgOutSize, text); }

}  // namespace

LRESULT ServeCfgRead(HWND, WPARAM, LPARAM lParam)
{
    CmdConfigRequest* r = Request(lParam);
    char* out = OutArg(r->pValueOrSize);
    if (!Text(r->pszSection) || !Text(r->pszKeyOrValue) || !Out(out))
        return 0;
    std::string value;
    GetAppProfileString(r->pszSection, r->pszKeyOrValue, "", value);
    PutText(out, value);
    return 1;
}

// The write's own result: a write the file system refuses is not reported as saved.
LRESULT ServeCfgWrite(HWND, WPARAM, LPARAM lParam)
{
    CmdConfigRequest* r = Request(lParam);
    const char* value = OutArg(r->pValueOrSize);
    if (!Text(r->pszSection) || !Text(r->pszKeyOrValue) || !Text(value))
        return 0;
    return WriteAppProfileString(r->pszSection, r->pszKeyOrValue, value);
}

// A path that does not fit the 257-byte buffer gives an empty text and 0, never a cut path.
LRESULT ServeCfgGetPath(HWND, WPARAM, LPARAM lParam)
{
    CmdConfigRequest* r = Request(lParam);
    char* out = r->pszSection;
    if (!Text(r->pszKeyOrValue) || !Out(out))
        return 0;
    std::string path;
    if (!GetAppProfilePath(path, "CONFIG", r->pszKeyOrValue, "") || path.size() >= kCfgOutSize) {
        out[0] = '\0';
        return 0;
    }
    PutText(out, path);
    return 1;
}

LRESULT ServeCfgReadKeys(HWND, WPARAM, LPARAM lParam)
{
    CmdConfigRequest* r = Request(lParam);
    char* out = r->pszSection;
    if (!Text(r->pszKeyOrValue) || !Out(out))
        return 0;
    GetAppProfileKeys(r->pszKeyOrValue, out, kCfgOutSize);
    return 1;
}

LRESULT ServeCfgReadCmd(HWND, WPARAM, LPARAM lParam)
{
    CmdConfigRequest* r = Request(lParam);
    char* out = r->pszKeyOrValue;
    if (!Text(r->pszSection) || !Text(r->pszKey) || !Text(r->pszDefault) || !Out(out))
        return 0;
    std::string value;
    GetCmdIniProfileString(r->pszSection, r->pszKey, r->pszDefault, value);
    PutText(out, value);
    return 1;
}

LRESULT ServeCfgWriteCmd(HWND, WPARAM, LPARAM lParam)
{
    CmdConfigRequest* r = Request(lParam);
    if (!Text(r->pszSection) || !Text(r->pszKey) || !Text(r->pszKeyOrValue))
        return 0;
    return WriteCmdIniProfileString(r->pszSection, r->pszKey, r->pszKeyOrValue);
}

// The pattern-save flag of command wParam, read only while a command that keeps one runs.
LRESULT ServeCfgGetPtnsave(HWND, WPARAM wParam, LPARAM)
{
    if (!g_saveFlagCmd)
        return 0;
    char key[24];
    std::snprintf(key, sizeof key, "%ld", static_cast<long>(wParam));
    std::string value;
    GetCmdIniProfileString("PTNSAVE", key, "1", value);
    return std::atoi(value.c_str());
}

LRESULT ServeCfgGetSystem(HWND, WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(&GetCadSystem());
}

// Any settings file by name: the value is cut at a character boundary within the given size.
LRESULT ServeCfgGetProfile(HWND, WPARAM, LPARAM lParam)
{
    CmdConfigRequest* r = Request(lParam);
    const INT_PTR size = r->pValueOrSize;
    char* out = r->pszKeyOrValue;
    if (size <= 0 || size > 0x7FFFFFFF - 2 || !Text(r->pszKey) || !Text(r->pszDefault) ||
        !Text(r->pszSection) || !Text(r->pszFile) || !Out(out, static_cast<size_t>(size)))
        return 0;
    std::vector<char> value(static_cast<size_t>(size) + 2, '\0');
    const int result = GetPrivateProfileStringEx(r->pszKey, r->pszDefault, r->pszSection, value.data(),
                                                 static_cast<DWORD>(value.size()), r->pszFile);
    if (!result) {
        CopyTextBounded(out, static_cast<size_t>(size), r->pszSection);
        return 0;
    }
    CopyTextBounded(out, static_cast<size_t>(size), value.data());
    // An ini read answers the length it read; it is that of the text the module got.
    const int length = static_cast<int>(std::strlen(out));
    return result > 1 && result > length ? length : result;
}

LRESULT ServeCfgWriteProfile(HWND, WPARAM, LPARAM lParam)
{
    CmdConfigRequest* r = Request(lParam);
    if (!Text(r->pszKey) || !Text(r->pszDefault) || !Text(r->pszSection) || !Text(r->pszKeyOrValue))
        return 0;
    return WritePrivateProfileStringEx(r->pszKey, r->pszDefault, r->pszSection, r->pszKeyOrValue) ? 1 : 0;
}
