#pragma once
// The grid control of the command-menu editor, window class "CustCmdPanelList".
// Interim: the class is registered with the default procedure; the grid itself comes with the
// command-menu editor.
#include <windows.h>

constexpr char kCustCmdPanelListClass[] = "CustCmdPanelList";

// Registers the class; 0 when it cannot be registered.
int RegisterCustCmdPanelList(HINSTANCE instance);
