#include "document/TallyLink.h"

// Interim: see the header.
int ReadTallyLinkMode(int) { return -1; }
