// The wait of an interrupt command for its own input (CWM_INTERRUPT_WAIT), served by
// CCadInterruptCmd::WaitEvent while the module command stays suspended in its wait.
#pragma once

#include "cmdhost/HostInterface.h"

// The midpoint left by the two-point interrupt command; both wait loops answer
// PEV_MIDPOINT with it.
extern CmdPoint3 g_midPoint;
// 1 while a free point is accepted on a left click under PEV_GETPOS even when no
// snap finds a point and the free-point snap is off (box zoom).
extern int g_interruptFreePoint;

// SendMessage(main window, CWM_INTERRUPT_WAIT, wParam, request): one event for an
// interrupt command.
int SendInterruptWait(WPARAM wParam, CmdWaitRequest* request);
// The exit code of the quit message that the last interrupt wait consumed (its result 1), for
// the command that posts the quit again.
int GetInterruptQuitCode();
