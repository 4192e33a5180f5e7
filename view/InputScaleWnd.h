#pragma once
// Interim: the input-scale window is not built yet; closing it does nothing, opening it
// does nothing and it is never active.
inline int CloseInputScaleWindow() { return 1; }
inline int OpenInputScaleWindow() { return 1; }
inline int IsInputScaleActive() { return 0; }
