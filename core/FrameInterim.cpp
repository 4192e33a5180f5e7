// The frame's own flag of the views.
#include "core/FrameDeps.h"

int g_viewsDirty = 1;
