#pragma once
// The keyboard cursor: a crosshair moved by keys that stands in for the mouse
// while keyboard-cursor mode is on.
#include <windows.h>

struct KeyCursor {
    double x;
    double y;
    double z;
    int drawn;   // 1 while its crosshair is on screen
};

extern KeyCursor g_keyCursor;
extern double g_keyCursorStep;   // drawing units, 50.0 at start
extern HCURSOR g_hCursor1;       // the all-transparent cursor "CURSOR1" (loaded at start-up)

int IsKeyCursorMode();
int IsKeyCursorActive();
double GetKeyCursorStep();
int SetKeyCursorStep(double step);
int SetKeyCursorPoint(double x, double y, double z);
int ResetKeyCursor();
int MoveKeyCursor(int direction, double step);
int BlinkKeyCursor();
int ToggleKeyCursorMode();
int EnterKeyCursorMode();
void KeyCursorToScreen(POINT* pt);
int UpdateKeyMouseIndicator();
