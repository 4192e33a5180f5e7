#pragma once
// The nearest element in a screen direction from the cursor of the active view.
// Interim: the search is not built yet; nothing is ever found.

// direction "UP", "DOWN", "LEFT" or "RIGHT"; 1 with the point found, 0 when
// none (point then holds the cursor point; untouched without a view).
int FindElementInDirection(const char* direction, double point[3]);
