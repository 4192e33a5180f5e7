// Interim: the host-wide flags with their initial values. The zoom and the unit value
// of a database live with the display commands (CadCmdDisp).
#include "cmdhost/HostState.h"

#include "cmdhost/HostInterface.h"
#include "view/Redraw.h"
#include "view/ViewInput.h"
#include "view/ViewList.h"

int g_interruptActive = 0;
int g_cmdOpenHidden = 0;
int g_viewNotifyOn = 0;
int g_gridOn = 0;
GridOrigin g_gridOrigin = {0.0, 0.0};
int g_gridPending = 0;
int g_rubberActive = 0;
RubberBase g_rubberBase = {0.0, 0.0, 0.0};
