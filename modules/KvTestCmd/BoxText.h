#pragma once
// The text the host gives back for an item of a box (its label, its edit text).
#include <windows.h>

#include <string>

#include "cmdhost/HostInterface.h"

inline std::string BoxText(HWND main, UINT msg, int box, int id)
{
    static char text[5000];
    text[0] = '\0';
    PBoxRequest req = {};
    req.box = box;
    req.id = id;
    req.text = text;
    SendMessageA(main, msg, 0, reinterpret_cast<LPARAM>(&req));
    return text;
}
