// Interim: the tolerance requests are not built yet; every request is refused.
#include "view/DbEpsRequest.h"

int ServeDbEpsRequest(WPARAM, LPARAM)
{
    return 0;
}
