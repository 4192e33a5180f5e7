#pragma once
// The engine tolerance requests of command modules.
#include <windows.h>

// Reads or writes the tolerances by the request's kind (nMode 1 to 10): length tolerance,
// angle tolerance, the number of digits, the zero flag and a third tolerance value. With
// g_sysParam.iEpsMode 1 and a listed drawing view in hView, kinds 1 to 4 work on that
// drawing's own tolerances (a change marks it modified); otherwise on the global words, and
// a change is passed on to the engine. The kind's result; 0 for a request that cannot be read
// or written, a missing or unwritable output, or a drawing without its information block.
int ServeDbEpsRequest(WPARAM wParam, LPARAM request);
