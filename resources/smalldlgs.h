#pragma once
// Resource ids of the margin pattern list, the small settings dialogs, the version
// dialog, the line settings dialog and the attribute pick-up (resources/smalldlgs.rc).

#define IDD_MARGIN_LIST 213
#define IDD_MARGIN_LIST_NEW 214
#define IDD_SET_MARGIN 215
#define IDD_SET_CURSOR 216
#define IDD_SET_GRID 217
#define IDD_SET_COORD_DISP 222
#define IDD_VERSION_INFO 224
#define IDD_LINE_SETTINGS 236
#define IDD_ATTR_SETTINGS 245
