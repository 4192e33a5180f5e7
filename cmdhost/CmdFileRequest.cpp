/*
 * Holds the single command-host file request, zero-initialised at start-up.
 */
#include "cmdhost/CmdFileRequest.h"

CmdFileRequest g_cmdFileRequest = {};
