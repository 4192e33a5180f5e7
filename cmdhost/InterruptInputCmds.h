#pragma once
// The interrupt commands that collect input of their own through the interrupt
// wait loop while the module command stays suspended: zoom (1205), pan (1206),
// zoom by box (1210), window selection (1235), loupe (1300), attribute get
// (1304), two-point midpoint (1332), erase elements (1336) and grid centre (1350).
//
// Each saves the shared event record, takes over the prompt bar, waits through
// CWM_INTERRUPT_WAIT until it is finished and puts the record back, so that the
// suspended command goes on as before; a parameter-box event that ends one is
// handed on to the suspended command.
#include <windows.h>

#include "cmdhost/HostInterface.h"
#include "engine/ElementRecords.h"

// Runs one of them; 1 when handled, 0 for any other id.
int RunInputInterruptCmd(HWND window, LPARAM lParam, int id);

// The rubber callback of the box zoom and the window selection: the rectangle
// between the running command's first corner and the point, drawn in XOR into
// its rubber view through the drag preview. 1.
int DrawRubberRectangle(const CmdPoint3& point, int flag);

// The search-filter record that 1235, 1304 and 1336 fill before their searches;
// the words a command does not set keep what an earlier one left (0 at start).
SearchFilter& InterruptSearchFilter();
