// Interim: the command stack and the popup items that the executor and the
// recent-command list call, until the parameter boxes and the popup bring them.
#include "pbox/PBoxClasses.h"

int ResetStackCommands(int) { return 1; }
int AddRightPopupItem(HMENU menu, int, int id, const char* caption)
{
    return AppendMenuA(menu, MF_STRING, id, caption) ? 1 : 0;
}
