#pragma once
// The run mode read from the tally application's link file.
// Interim: the link file is not read yet; every start is a normal run (-1).
int ReadTallyLinkMode(int kind);
