#pragma once
// Resource ids of the program itself (the main frame's title, menu and tool bar).
#define IDR_MAINFRAME 128
