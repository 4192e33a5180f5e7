#pragma once
// Dialog templates of the command-menu and shortcut-key editors.
#define IDD_CUSTCMDPANEL 238
#define IDD_CUSTCMDKEY 244
