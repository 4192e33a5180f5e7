#pragma once
// Interim: the host-wide flags and grid state that the drawing views read,
// until the command host brings them with their writers.
#include <windows.h>

struct DrawingDb;
struct PDBINFO;

extern int g_interruptActive;   // an interrupt command collects input
extern int g_cmdOpenHidden;     // the open-by-name service keeps the drawing hidden
extern int g_viewNotifyOn;      // the view-notification service is latched on
extern int g_viewsDirty;        // the layout and loupe windows need a refresh (the frame's)

struct GridOrigin {
    double x;
    double y;
};
extern int g_gridOn;
extern GridOrigin g_gridOrigin;
// The grid dialog asked for a grid centre to be picked (the grid button posts 1350).
extern int g_gridPending;

struct RubberBase {
    double x;
    double y;
    double z;
};
extern int g_rubberActive;
extern RubberBase g_rubberBase;

// Zoom the active view in or out by the factor, the drawing point under
// g_lastMousePt going to the view's centre; 0 without an active view.
int ZoomInView(int moveCursor, double factor);
int ZoomOutView(int moveCursor, double factor);

// Runs the view-notification command of a kind (3: the last drawing window closed).
int RunViewNotifyCmd(PDBINFO* record, int kind);
// The database's unit value times 1e6 (flag non-zero) or 0.0001 (flag 0); 1.0
// without a record or database.
double GetDbUnitFactor(PDBINFO* record, int flag);
