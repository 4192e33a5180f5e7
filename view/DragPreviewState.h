#pragma once
// The pending transform drag preview: the arguments of the last drawing pass,
// replayed once by the next drag-preview update to erase it.
#include <windows.h>

struct ElementMark;

struct DragPreviewArgs {
    HWND view;
    ElementMark* mark;
    double scale;
    double angle;
    double target[3];
    double base[3];
};

// Elements drawn by the last pass; 0 when no preview is pending.
extern int g_dragPreviewCount;
extern DragPreviewArgs g_dragPreviewArgs;
