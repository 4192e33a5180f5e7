#pragma once
// Interim: the input-scale window is not built yet; closing it does nothing.
inline int CloseInputScaleWindow() { return 1; }
