// Interim: the shared input state of the views and the cursor setting, until
// the view's input handling lands; see ViewInput.h.
#include "view/ViewInput.h"

ViewMouseState g_viewMouse = {};
MousePoint g_lastMousePt = {0, 0};

void ApplyMouseCursorSetting(int mouse) { SetCursor(mouse == 2 ? LoadCursor(nullptr, IDC_ARROW) : nullptr); }
