#pragma once
// The point-input dialog: a temporary point (an offset typed after a picked
// point) or a typed coordinate for the waiting command.
// Interim: the dialog is not built yet; the temporary point dialog changes
// nothing and reports a cancel.

// The shared point-input record: the last typed pair, the typed point and its flag.
struct InputPointRecord {
    double lastX;
    double lastY;
    double x, y, z;   // the typed point
    int typed;        // 1 while a typed point waits for the command
};
extern InputPointRecord g_inputPoint;

// Adds the typed offset to the point (x, y) on OK and returns 1; 0 on cancel or without a view.
int RunTempPointDialog(double point[2]);
// The coordinate input dialog for the waiting command; 1 when a point was typed.
// Interim: nothing is shown and nothing typed (0).
int RunCoordInputDialog();
