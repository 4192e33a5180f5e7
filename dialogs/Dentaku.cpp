#include "dialogs/Dentaku.h"

// Interim: see the header.
int RegisterDentaku(HINSTANCE) { return 1; }

int UnregisterDentaku(HINSTANCE) { return 1; }

int RunDentaku(HWND, int, const char*, char*) { return 0; }

int IsDentakuActive() { return 0; }
