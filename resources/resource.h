#pragma once
// Resource ids of the program itself (the main frame's title, menu, tool bar,
// icon and the version dialog).
#define IDR_MAINFRAME 128
#define IDD_ABOUTBOX 100
#define IDC_ABOUT_ICON 1001
#define IDC_ABOUT_TEXT 1002
