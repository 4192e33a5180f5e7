#pragma once
// Positions of the line-end types in the line-end pickers' list, which shows
// only the enabled types (g_lineEndEnabled).

// The number of enabled types below t when t is enabled, one less when it is
// disabled; 0 when t is not below 16.
int LineEndListPosFromType(int t);
// The type at which the count of enabled types reaches n + 1; 0 when fewer
// than n + 1 types are enabled.
int LineEndTypeFromListPos(int n);

// The same on a picker's own table of 16 enable flags.
int LineEndListPosFromTypeIn(int t, const int* enabled);
int LineEndTypeFromListPosIn(int n, const int* enabled);
