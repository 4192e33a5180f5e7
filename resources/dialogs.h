#pragma once
// Resource ids of the new-drawing, start and yes/no dialogs (resources/dialogs.rc).

// Templates.
#define IDD_CREATE_ZUMEN 221       // new drawing / drawing information
#define IDD_YESNOCAN 231           // three-button yes/no/cancel question
#define IDD_CREATE_OPEN_ZUMEN 232  // start dialog: new or open
#define IDD_YESNO 233              // compact question with one answer button
#define IDD_YESNO0_NAME "YesNo0"   // plain yes/no question of the host message

#define IDI_YESNO 247              // icon of the yes/no dialogs (icon-file bytes, RCDATA)

// Buttons shared by the dialogs.
#define IDC_COLOR_BUTTON 1000      // second colour button of the dialog base

// New-drawing and start dialogs.
#define IDC_ZUMEN_NAME 1300
#define IDC_ZUMEN_AUTHOR 1301
#define IDC_ZUMEN_COMMENT 1302
#define IDC_PAPER_WIDTH 1303
#define IDC_PAPER_HEIGHT 1304
#define IDC_DRAWING_WIDTH 802
#define IDC_DRAWING_HEIGHT 803
#define IDC_PAPER_LIST 1400
#define IDC_ORIENT_LIST 502
#define IDC_SCALE_COMBO 1401
#define IDC_LAYER_PATTERN 1402
#define IDC_LAYER_PATTERN_LABEL 1601
#define IDC_ORIGIN_LOWER_LEFT 1200
#define IDC_ORIGIN_CENTRE 1201
#define IDC_HISTORY_NAME 1001
#define IDC_HISTORY_AUTHOR 1002
#define IDC_HISTORY_COMMENT 7002
#define IDC_HISTORY_SCALE 1003
#define IDC_START_PICTURE 1807
#define IDC_START_OPEN 1803

// Yes/no dialogs.
#define IDC_YNC_YES 6
#define IDC_YNC_NO 1001
#define IDC_YNC_CANCEL 2
#define IDC_YN_ANSWER 1803
#define IDC_YESNO0_YES 100
#define IDC_YESNO0_NO 102

// Memo data dialog (interrupt command 1318).
#define IDD_MEMODATA_NAME "MEMODATA"
#define IDC_MEMO_FILE 200          // the memo's source file
#define IDC_MEMO_COLOR 400         // colour of the memo (owner-drawn list of 14)
#define IDC_MEMO_COUNT 600         // the memo's element count
