// Interim: construction and destruction of the command table until its own
// source lands (the table stays empty; nothing here loads "CadAppCmd.def").
#include "cmdhost/CadAppCmd.h"

CCadAppCmd::CCadAppCmd() = default;
CCadAppCmd::~CCadAppCmd() = default;

int CCadAppCmd::LoadDefFile() { return -1; }
