#pragma once
// The calculator pop-up's window class "DENTAKU".
// Interim: the class is registered with a default procedure; the calculator
// itself comes with its own issue.
#include <windows.h>

int RegisterDentaku(HINSTANCE hInstance);
int UnregisterDentaku(HINSTANCE hInstance);
