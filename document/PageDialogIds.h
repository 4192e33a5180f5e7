#pragma once
// Resource ids of the page dialogs (resources/pages.rc).

#define IDD_PAGE_EDIT_NAME "PAGE_EDIT"
#define IDD_PAGE_APD_NAME "PAGE_APD"
#define IDD_NEWDB_NAME "NEWDB"

// Pictures of the page tree, 26 x 18 with magenta as the see-through colour.
#define IDB_PAGE_NONE 216       // neither displayed nor detectable
#define IDB_PAGE_DISPLAY 206    // displayed only
#define IDB_PAGE_BOTH 210       // displayed and detectable

// Shared page fields.
#define IDC_PF_NAME_LABEL 100
#define IDC_PF_NAME 101
#define IDC_PF_FILE 102
#define IDC_PF_AUTHOR_LABEL 200
#define IDC_PF_AUTHOR 201
#define IDC_PF_COMMENT_LABEL 300
#define IDC_PF_COMMENT 301
#define IDC_PF_SCALE_LABEL 400
#define IDC_PF_SCALE 401
#define IDC_PF_PLACE_SCALE 402
#define IDC_PF_PAPER_LABEL 500
#define IDC_PF_PAPER 501
#define IDC_PF_LEGEND_BOTH 510
#define IDC_PF_LEGEND_DISPLAY 511
#define IDC_PF_PATTERN_LABEL 656
#define IDC_PF_PAPER_X_LABEL 700
#define IDC_PF_PAPER_Y_LABEL 701
#define IDC_PF_DRAW_X_LABEL 702
#define IDC_PF_DRAW_Y_LABEL 703
#define IDC_PF_ORIGIN_LABEL 704
#define IDC_PF_TILT_LABEL 705
#define IDC_PF_D_LABEL 706
#define IDC_PF_E_LABEL 707
#define IDC_PF_PAGE_NAME_LABEL 708
#define IDC_PF_FILE_LABEL 709
#define IDC_PF_REFERENCE_LABEL 710
#define IDC_PF_SCALE_X_LABEL 711
#define IDC_PF_PAPER_W 800
#define IDC_PF_PAPER_H 801
#define IDC_PF_DRAW_W 802
#define IDC_PF_DRAW_H 803
#define IDC_PF_ORIGIN_X 804
#define IDC_PF_ORIGIN_Y 805
#define IDC_PF_TILT 806
#define IDC_PF_LAYER_LABEL 901
#define IDC_PF_LAYER_COMBO 902
#define IDC_PF_SCALE_Y 1049
#define IDC_PF_REFERENCE 1066
#define IDC_PF_TREE 1131
#define IDC_PF_ARRANGE_LABEL 1148
#define IDC_PF_TREE_FRAME 1153
#define IDC_PF_GEODETIC 1154
#define IDC_PF_PAPER_INFO_LABEL 1812
#define IDC_PF_HISTORY_FIRST 7000   // 7000..7004: histories of 101, 201, 301, 401, 402
#define IDC_PF_TRANSFORM 13

// The page list dialog.
#define IDC_PA_FILE_LABEL 100
#define IDC_PA_REFERENCE_LABEL 200
#define IDC_PA_ADD_REFERENCE 13
#define IDC_PA_ADD_PAGE 14
#define IDC_PA_DELETE 15
#define IDC_PA_LIST 1146
#define IDC_PA_ADD 1501
#define IDC_PA_DEL 1502
