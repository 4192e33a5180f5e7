// Interim: the command-host services that the drawing views call, until they
// arrive in their own sources (each definition here is weak and gives way to
// the real one): no link elements.
#include <windows.h>

#include "cmdhost/TagServices.h"

#define KV_INTERIM __attribute__((weak))

KV_INTERIM int HitTestLinkElement(HWND, double, double, double, int) { return 0; }
