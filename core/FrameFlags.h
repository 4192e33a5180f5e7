#pragma once
// Flags of the main frame that the rest of the program sets.

// Something a drawing shows changed: the frame's timer repaints the layout and
// loupe windows at its next tick and clears the flag. 1 at start.
extern int g_viewsDirty;
