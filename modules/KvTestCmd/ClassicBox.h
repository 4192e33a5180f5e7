#pragma once
// The "classic" word of the test module: a box whose items are shown by the host's classic
// controls in a window of the module's own ("KvClassicBox"), each event written into its
// caption as "kind:id:value".
#include <windows.h>

// Runs until "終了" or Esc; 1.
int RunClassicBox(HWND main);
