// Interim: see AttachServices.h.
#include "document/AttachServices.h"

// IsFileReadable is built with the open road (OpenDrawing.cpp).

int ChooseMemoFile() { return 0; }
