/*
 * Defines the shared drag-preview state, starting with no pending preview.
 */
#include "view/DragPreviewState.h"

int g_dragPreviewCount = 0;
DragPreviewArgs g_dragPreviewArgs = {};
