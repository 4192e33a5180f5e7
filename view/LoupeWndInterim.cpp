// Interim: the loupe state without a loupe window.
#include "view/LoupeWnd.h"

LoupeState g_loupeState = {0, 0, 0, 0, 0, 0, 0, 0.05};

int g_keyClick = 0;
