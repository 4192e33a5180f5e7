/*
 * Numbers the dialog templates, icons and controls of the layer dialogs, so that the code and the
 * resource script name them alike; a control id only has to be unique inside its own template.
 */
#pragma once
// Resource ids of the layer dialogs (resources/layerdlg.rc).

#define IDD_LAYER_MANAGER 225
#define IDD_ADD_LAYER 226
#define IDD_LAYER_SET_CURR 246
#define IDI_LAYER_DLG 247
#define IDI_LAYER_MISSING 216

// add / edit layer
#define IDC_AL_NUMBER 300
#define IDC_AL_PAGE 301
#define IDC_AL_NAME 302
#define IDC_AL_GROUP 303
#define IDC_AL_PAGE_LABEL 304

// layer manager
#define IDC_LM_ADD 200
#define IDC_LM_PATTERN 202
#define IDC_LM_ALL_ON 203
#define IDC_LM_EDIT 204
#define IDC_LM_ALL_OFF 207
// 1000 is one of the two button ids that the dialog base paints with its colour-button painters.
#define IDC_LM_DELETE 1000
#define IDC_LM_TREE 1131
#define IDC_LM_PAGES 1136
#define IDC_LM_FRAME 1153
#define IDC_LM_SPLIT 1803
#define IDC_LM_HEAD_DISP 501
#define IDC_LM_HEAD_DISP2 503
#define IDC_LM_HEAD_INPUT 504
#define IDC_LM_HEAD_PAGE 505
#define IDC_LM_HEAD_NO 506
#define IDC_LM_HEAD_NAME 507
#define IDC_LM_HEAD_GROUP 515
#define IDC_LM_LEG_USED 508
#define IDC_LM_LEG_INPUT 509
#define IDC_LM_LEG_BOTH 510
#define IDC_LM_LEG_DISP 511
#define IDC_LM_LEG_LOCK 512
#define IDC_LM_LEG_UNLOCK 513
#define IDC_LM_LEG_UNUSED 514
#define IDC_LM_LEG_HIDDEN 516

// current layer selector
#define IDC_LS_HEADER 1812
// Shares 1136 with IDC_LM_PAGES; the two controls sit in different templates.
#define IDC_LS_LIST 1136
