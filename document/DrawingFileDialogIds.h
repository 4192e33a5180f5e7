#pragma once
// Resource ids of the drawing open dialog, its settings box and the raster
// rotation box.
#define IDD_OPEN_DRAWING_CHILD      229
#define IDD_FILE_OPEN_SETTINGS      235
#define IDC_OPEN_PREVIEW            6000
#define IDC_OPEN_TAB                6010
#define IDC_OPEN_EDIT               6050
#define IDC_OPEN_X                  6071
#define IDC_OPEN_Y                  6072
#define IDC_OPEN_STATIC1            6073
#define IDC_OPEN_STATIC4            6076
#define IDC_OPEN_LIST               6090
#define IDC_OPEN_SETTINGS           6091
#define IDC_OPEN_PLACEHOLDER        1119
#define IDC_SETTINGS_JWC            1001
#define IDC_SETTINGS_JWW            1002
#define IDC_SETTINGS_DWG            7002
#define IDC_ROTATE_RIGHT            1000
#define IDC_ROTATE_LEFT             1001
#define IDC_ROTATE_HALF             1002
