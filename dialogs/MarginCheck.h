#pragma once
// The rule every paper margin entered by the user must pass.
#include <windows.h>

// 1 when 0 <= value < 100 (a value within 1e-8 of 100 counts as 100); otherwise
// the message "マージンの値が異常です 0以上100未満の値を入力してください" (caption
// "入力チェック") over the owner and 0. A value that is not finite is refused.
int CheckMarginValue(double value, HWND owner);
