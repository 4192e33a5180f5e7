#pragma once
// Resource ids of the parameter-box windows (resources/pbox.rc).
#define IDD_APPPANEL_DLG 230  // the floating form of a box: a child dialog without controls
