#pragma once
// Resource ids of the point input dialog (resources/dialogs.rc).
#define IDD_INPUT_POINT 223
#define IDC_INPUT_X_LABEL 1600
#define IDC_INPUT_Y_LABEL 101
#define IDC_INPUT_X_EDIT 1300
#define IDC_INPUT_Y_EDIT 1301
#define IDC_INPUT_X_CALC 1001
#define IDC_INPUT_Y_CALC 1002
#define IDC_INPUT_X_BAR 500
#define IDC_INPUT_Y_BAR 501
#define IDC_INPUT_ONCE 1100
