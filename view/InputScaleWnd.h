#pragma once
// Interim: the input-scale window is not built yet; closing it does nothing.
inline int CloseInputScaleWindow() { return 1; }
// Interim: with no input-scale window there is no scale list to enable and nothing to block.
inline int EnableInputScaleCombo(int) { return 0; }
inline int SetInputScaleBlocked(int) { return 1; }
